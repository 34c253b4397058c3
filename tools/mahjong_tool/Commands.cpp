#include "Commands.h"

#include <algorithm>
#include <sstream>

#include "ToolSupport.h"
#include "player/SaveInspector.h"
#include "utils/EscapeText.h"

namespace MahjongTool {

namespace {

// The save inspector's error lines quote the path as given: escaped here like every other
// error line of the tool.
int RunSave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::ostringstream lines;
    const int code = Mahjong::RunSaveCommand(args, out, lines);
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);) err << Mahjong::EscapeText(line) << "\n";
    return code;
}

}  // namespace

// One line per command.
const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table = {
        {"info", "FILE", "tile counts, time limit and goals of a level", &InfoCommand::Run},
        {"free", "FILE [--id ID]", "free and blocked tiles, or the free test of one tile", &FreeCommand::Run},
        {"pair", "FILE ID1 ID2", "whether two tiles form a pair", &PairCommand::Run},
        {"deal", "FILE --level N [--seed S]", "the level with its tile values dealt as for level N", &DealCommand::Run},
        {"shuffle", "FILE [--seed S]", "the level with the values on its board re-dealt", &ShuffleCommand::Run},
        {"roundtrip", "FILE", "the level written back as the game writes it", &RoundtripCommand::Run},
        {"validate", "FILE...", "checks levels; exit 0 when all are valid, 1 when any is not", &ValidateCommand::Run},
        {"solve", "FILE --level N [--seeds K] [--seed S] [--budget-ms B] [--moves]", "deals K times and asks the solver whether each deal can be won; --moves: the winning line of one deal", &SolveCommand::Run},
        {"save", "FILE", "the record held in a player's save file, field by field", &RunSave},
    };
    return table;
}

const Command* FindCommand(std::string_view name) {
    const auto& table = CommandTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
    return it == table.end() ? nullptr : &*it;
}

void PrintHelp(std::ostream& out) {
    out << "mahjong-tool: inspect, deal and validate Mahjong level files.\n"
           "Results are one line of JSON on standard output; bad input exits with 2 and one line on\n"
           "standard error. Tile IDs are layer * 10000 + column * 100 + row of the top-left cell.\n\n"
           "usage: mahjong-tool COMMAND ARGS...\n\n";
    std::size_t width = 0;
    for (const auto& c : CommandTable()) width = std::max(width, c.name.size() + 1 + c.usage.size());
    for (const auto& c : CommandTable()) {
        const std::string left = std::string(c.name) + " " + std::string(c.usage);
        out << "  " << left << std::string(width - left.size() + 2, ' ') << c.summary << "\n";
    }
    out << "\n  --help" << std::string(width - 4, ' ') << "this text\n";
    out << "  --version" << std::string(width - 7, ' ') << "the version of the tool\n";
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "mahjong-tool: no command given (see mahjong-tool --help)\n";
        return EXIT_BAD_INPUT;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return EXIT_OK;
    }
    if (args[0] == "--version") {
        out << "mahjong-tool " << MAHJONG_VERSION << "\n";
        return EXIT_OK;
    }
    const Command* command = FindCommand(args[0]);
    if (!command) {
        return FileError("unknown command \"" + args[0] + "\" (see mahjong-tool --help)", err);
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        out << "usage: mahjong-tool " << command->name << " " << command->usage << "\n  " << command->summary << "\n";
        return EXIT_OK;
    }
    return command->run(rest, out, err);
}

}  // namespace MahjongTool

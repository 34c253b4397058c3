#include "Commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include "ToolSupport.h"
#include "player/SaveInspector.h"
#include "rules/LevelInPlay.h"
#include "utils/FileIO.h"
#include "utils/EscapeText.h"

namespace MahjongTool {

namespace {

constexpr std::size_t HELP_COLUMNS = 100;
constexpr std::size_t HELP_USAGE_COLUMNS = 40;

// Writes `text` from column `indent` (where the line already stands), wrapped at word
// breaks within HELP_COLUMNS, each further line indented alike; ends the line.
void PrintWrapped(std::ostream& out, std::string_view text, std::size_t indent) {
    std::size_t column = indent;
    bool lineStart = true;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!lineStart && column + 1 + word.size() > HELP_COLUMNS) {
            out << "\n" << std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out << ' ';
            ++column;
        }
        out << word;
        column += word.size();
        lineStart = false;
    }
    out << "\n";
}

// Whether the bytes open as a JSON object does (the level in play); a BSON save opens with
// its length.
bool LooksLikeJson(std::string_view bytes) {
    const auto first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

// The level in play is kept as JSON beside the BSON save files: a file of that name, or
// one that reads as a level in play, is shown as {"type":"LevelInPlay","fields":{...}}.
// Anything else goes to the save inspector. Returns nullopt when the file is not a level
// in play.
std::optional<int> RunLevelInPlay(const std::string& file, std::ostream& out, std::ostream& lines) {
    using Mahjong::Gameplay::LevelInPlay;
    const bool named = std::filesystem::path(file).filename() == LevelInPlay::FILE_NAME;
    const auto bytes = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_SAVE_FILE_BYTES);
    if (!bytes || (!named && !LooksLikeJson(*bytes))) return std::nullopt;
    const auto record = LevelInPlay::FromJson(*bytes, file);
    if (!record) {
        if (!named) return std::nullopt;
        lines << "Load Error: " << file << ": " << record.error().problem << "\n";
        return EXIT_BAD_INPUT;
    }
    Json shown;
    shown["type"] = "LevelInPlay";
    shown["fields"] = Json::parse(record->ToJson());
    out << shown.dump() << "\n";
    return EXIT_OK;
}

// The save inspector's error lines quote the path as given: escaped here like every other
// error line of the tool.
int RunSave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("save", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("save", *parsed, 1, err)) return EXIT_BAD_INPUT;
    if (args[0].empty()) return ArgumentError("save", "needs a save file", err);
    std::ostringstream lines;
    const std::optional<int> levelInPlay = RunLevelInPlay(args[0], out, lines);
    const int code = levelInPlay ? *levelInPlay : Mahjong::RunSaveCommand(args, out, lines);
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);) err << Mahjong::EscapeText(line) << "\n";
    return code;
}

}  // namespace

// One line per command.
const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table = {
        {"info", "FILE [--level N]",
         "tile counts, time limit and goals of a level, and the scores its stars need as level N (default 1, as the "
         "game plays a level file)",
         &InfoCommand::Run},
        {"free", "FILE [--id ID]", "free and blocked tiles, or the free test of one tile", &FreeCommand::Run},
        {"pair", "FILE ID1 ID2", "whether two tiles form a pair", &PairCommand::Run},
        {"deal", "FILE --level N [--seed S]", "the level with its tile values dealt as for level N", &DealCommand::Run},
        {"shuffle", "FILE [--seed S]", "the level with the values on its board re-dealt", &ShuffleCommand::Run},
        {"roundtrip", "FILE", "the level written back as the game writes it", &RoundtripCommand::Run},
        {"validate", "FILE...", "checks levels; exit 0 when all are valid, 1 when any is not", &ValidateCommand::Run},
        {"solve", "FILE --level N [--seeds K] [--seed S] [--budget-ms B] [--moves]",
         "deals K times and asks the solver whether each deal can be won; --moves: the winning line of one deal",
         &SolveCommand::Run},
        {"save", "FILE", "the record held in a player's save file or level in play, field by field (dates in UTC)",
         &RunSave},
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
    // Two columns: a usage too wide for the left one gets a line of its own.
    std::size_t width = 0;
    for (const auto& c : CommandTable()) {
        const std::size_t left = c.name.size() + 1 + c.usage.size();
        if (left <= HELP_USAGE_COLUMNS) width = std::max(width, left);
    }
    const std::size_t indent = 2 + width + 2;
    const auto row = [&](const std::string& left, std::string_view text) {
        out << "  " << left;
        if (left.size() > width) out << "\n" << std::string(indent, ' ');
        else out << std::string(width - left.size() + 2, ' ');
        PrintWrapped(out, text, indent);
    };
    for (const auto& c : CommandTable()) row(std::string(c.name) + " " + std::string(c.usage), c.summary);
    out << "\n";
    row("--help", "this text");
    row("--version", "the version of the tool");
}

namespace {

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
        out << "usage: mahjong-tool " << command->name << " " << command->usage << "\n  ";
        PrintWrapped(out, command->summary, 2);
        return EXIT_OK;
    }
    return command->run(rest, out, err);
}

}  // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int code = RunCommandLine(args, out, err);
    // A result lost on its way out (a full disk, a closed pipe) is no result.
    errno = 0;
    out.flush();
    if (out) return code;
    const int error = errno;
    err << "mahjong-tool: the result cannot be written to standard output"
        << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return EXIT_WRITE_FAILED;
}

}  // namespace MahjongTool

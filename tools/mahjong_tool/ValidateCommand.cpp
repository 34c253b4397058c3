// mahjong-tool validate FILE...: checks level files as the editor and the game need them:
// the file reads, every record is one the board holds (a known kind on layers 0..9, its
// cells on the 24 by 24 grid, a value with a face), no tile record overlaps another, no
// more item tiles than normal tiles, an even number of normal and of golden tiles, a
// honey bag wherever there are honey tiles, and whatever else ValidateLevel asks of a
// level the game plays (the game reads its levels through the same checks). Exit 0 when
// every file is valid, 1 when any is not, 2 only for wrong arguments.

#include "Commands.h"
#include "ToolSupport.h"
#include "board/LevelValidation.h"
#include "utils/EscapeText.h"

namespace MahjongTool::ValidateCommand {

using Mahjong::Gameplay::Data::ValidateLevel;

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("validate", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (parsed->positional.empty()) return ArgumentError("validate", "no level files given", err);

    Json files = Json::array();
    bool allValid = true;
    for (const auto& file : parsed->positional) {
        const auto level = ReadLevelFile(file, false);
        std::vector<std::string> errors =
            level ? ValidateLevel(*level) : std::vector<std::string>{level.error().problem};
        allValid = allValid && errors.empty();
        // JSON holds text: a file name or a parse error quoting the file's bytes goes in
        // escaped.
        for (auto& e : errors) e = Mahjong::EscapeText(e);
        Json entry;
        entry["file"] = Mahjong::EscapeText(file);
        entry["ok"] = errors.empty();
        entry["errors"] = errors;
        files.push_back(std::move(entry));
    }
    out << Json{{"files", std::move(files)}}.dump() << "\n";
    return allValid ? EXIT_OK : EXIT_INVALID;
}

}  // namespace MahjongTool::ValidateCommand

// mahjong-tool roundtrip FILE: the level written back exactly as the game writes it.

#include "Commands.h"
#include "ToolSupport.h"

namespace MahjongTool::RoundtripCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("roundtrip", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("roundtrip", *parsed, 1, err)) return EXIT_BAD_INPUT;
    const auto level = ReadLevelArgument("roundtrip", parsed->positional[0], LevelChecks::Records, err);
    if (!level) return EXIT_BAD_INPUT;
    out << level->ToJson2() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::RoundtripCommand

// mahjong-tool roundtrip FILE: the level written back exactly as the game writes it.

#include "Commands.h"
#include "ToolSupport.h"

namespace MahjongTool::RoundtripCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("roundtrip", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("roundtrip", *parsed, 1, err)) return EXIT_BAD_INPUT;
    const auto level = ReadLevelFile(parsed->positional[0]);
    if (!level) return FileError(level.error().Message(), err);
    out << level->ToJson2() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::RoundtripCommand

// mahjong-tool shuffle FILE [--seed S]: the level file with the values on its board
// re-dealt as the shuffle booster does.

#include "Commands.h"
#include "ToolSupport.h"
#include "utils/RandomUtils.h"

namespace MahjongTool::ShuffleCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("shuffle", args, {"seed"}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("shuffle", *parsed, 1, err)) return EXIT_BAD_INPUT;
    std::optional<std::uint64_t> seed;
    if (const auto seedText = parsed->Option("seed")) {
        seed = ParseSeed(*seedText);
        if (!seed) return ArgumentError("shuffle", "--seed \"" + *seedText + "\" is not a whole number", err);
    }

    auto level = ReadLevelArgument("shuffle", parsed->positional[0], LevelChecks::Records, err);
    if (!level) return EXIT_BAD_INPUT;
    if (seed) com::tarnwick::utils::SeedAllGenerators(*seed);
    auto& board = level->parsedBoardData;
    const auto fileOrder = board.tilesList();
    board.ReassignValuesToTiles();
    out << LevelWithTileRecords(*level, fileOrder) << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::ShuffleCommand

// mahjong-tool deal FILE --level N [--seed S]: the level file with the values dealt as the
// game deals them at the start of level N. The same seed gives the same deal.

#include "Commands.h"
#include "ToolSupport.h"
#include "utils/RandomUtils.h"

namespace MahjongTool::DealCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("deal", args, {"level", "seed"}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("deal", *parsed, 1, err)) return EXIT_BAD_INPUT;
    const auto levelText = parsed->Option("level");
    if (!levelText) return ArgumentError("deal", "--level N is required", err);
    const auto levelNumber = ParseLevelNumber("deal", *levelText, err);
    if (!levelNumber) return EXIT_BAD_INPUT;
    std::optional<std::uint64_t> seed;
    if (const auto seedText = parsed->Option("seed")) {
        seed = ParseSeed(*seedText);
        if (!seed) return ArgumentError("deal", "--seed \"" + *seedText + "\" is not a whole number", err);
    }

    auto level = ReadLevelArgument("deal", parsed->positional[0], LevelChecks::Playable, err);
    if (!level) return EXIT_BAD_INPUT;
    if (seed) com::tarnwick::utils::SeedAllGenerators(*seed);
    auto& board = level->parsedBoardData;
    const auto fileOrder = board.tilesList();
    board.AssignValuesToTiles(*levelNumber, false);
    out << LevelWithTileRecords(*level, fileOrder) << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::DealCommand

// The solver on any level file: it must never crash, and a line it calls winning must win
// when played through the rules (a disagreement aborts).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/LevelData.h"
#include "rules/LevelAttempt.h"
#include "rules/Solver.h"
#include "utils/RandomUtils.h"

using namespace Mahjong::Gameplay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto level = Data::LevelData::ParseJson(text, "fuzz");
    if (!level || level->parsedBoardData.TileCount() > 200) return 0;
    com::tarnwick::utils::SeedAllGenerators(data[0]);
    Data::BoardData board = level->parsedBoardData;
    board.AssignValuesToTiles(1 + data[0] % 64, false);
    const LevelAttempt attempt = LevelAttempt::FromDealtLevel(*level, std::move(board));
    SolverOptions options;
    options.maxNodes = 3000;
    options.maxSeconds = 0;
    const SolveResult result = Solver::Solve(attempt, options);
    if (!result.verified) std::abort();
    return 0;
}

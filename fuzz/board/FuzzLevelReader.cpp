// Level files from outside (shipped, edited, hand-written): reading must refuse or accept
// without crashing, what is accepted must write back and read again to the same text, and
// the board it builds must stay on the board's grid and survive the free rule, the pair
// search and both deals.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/LevelData.h"
#include "board/LevelValidation.h"
#include "utils/EscapeText.h"
#include "utils/RandomUtils.h"

using namespace Mahjong::Gameplay::Data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The game's reader takes only what the checks pass, and says why in one line of text.
    const auto playable = ReadPlayableLevel(text, "fuzz");
    if (playable ? !ValidateLevel(*playable).empty()
                 : playable.error().Message() != Mahjong::EscapeText(playable.error().Message()) ||
                       playable.error().Message().find('\n') != std::string::npos)
        std::abort();
    auto level = LevelData::ParseJson(text, "fuzz");
    if (!level) {
        if (level.error().problem.empty()) std::abort();
        return 0;
    }
    const std::string written = level->ToJson2();
    const auto again = LevelData::ParseJson(written, "fuzz");
    if (!again || again->ToJson2() != written) std::abort();

    BoardData& board = level->parsedBoardData;
    const std::size_t tiles = board.TileCount();
    // An accepted level stays on the board: its layers and its 24 by 24 grid.
    for (const auto& tile : board.tilesList()) {
        if (tile->layerIndex < 0 || tile->layerIndex > BoardData::MAX_LAYER_INDEX || tile->x < 0 || tile->y < 0 ||
            tile->x + tile->width > BoardData::BOARD_WIDTH || tile->y + tile->height > BoardData::BOARD_HEIGHT)
            std::abort();
    }
    if (board.getFreeTiles(false).size() + board.getUnFreedTile(false).size() != tiles) std::abort();
    for (const auto& tile : board.tilesList()) {
        std::vector<int> collided;
        if (board.checkTileIsFree(tile->ID, collided) != board.checkTileIsFreeLite(tile->ID)) std::abort();
    }
    if (board.getMatchTiles(false).size() % 2 != 0) std::abort();
    com::tarnwick::utils::SeedAllGenerators(size);
    (void)board.GetRandomMatchFreeTiles();
    board.AssignValuesToTiles(40, false);
    board.ReassignValuesToTiles();
    if (board.TileCount() != tiles) std::abort();
    return 0;
}

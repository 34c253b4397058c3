/*
 * Checks the records of a level one by one, then the tile totals. CheckTileRecord judges a record
 * by itself; ValidateLevel runs it on the records that are long enough, places those that pass on
 * a board of its own to find overlaps, and takes the totals from that board. It goes on after a
 * problem and gathers the messages in one list. A refused record stays off the board, so it adds
 * to no total and cannot cause an overlap message for a later one.
 */
#include "board/LevelValidation.h"

namespace Mahjong::Gameplay::Data {

std::string TileRecordText(const RawTileRecord& record) {
    std::string text = "[";
    for (std::size_t i = 0; i < record.size(); ++i) text += (i ? "," : "") + std::to_string(record[i]);
    return text + "]";
}

// A record the board can hold: a known kind on a layer of the board, all its cells on the
// 24 by 24 grid, a value with a face, a known wrap where the record's wrap counts. Anything
// else would build views without end or leave the board where no touch reaches it.
std::optional<std::string> CheckTileRecord(const RawTileRecord& raw) {
    // These reads are unchecked: the caller must have made sure of at least five elements.
    const int layer = raw[0], x = raw[1], y = raw[2], kind = raw[3], value = raw[4];
    // Tested first, so that the cast and TileSizeOf below only get known kinds.
    if (!IsKnownTileType(kind)) return "has an unknown tile type " + std::to_string(kind);
    if (layer < 0 || layer > BoardData::MAX_LAYER_INDEX)
        return "is on layer " + std::to_string(layer) + ", outside layers 0.." + std::to_string(BoardData::MAX_LAYER_INDEX);
    const TileSize size = TileSizeOf(static_cast<TileType>(kind));
    // The end may touch the limit: a tile 2 cells wide fits at column 22 of 24 (22 + 2 = 24) but
    // not at 23. The sum is a long long because `at` can be close to the largest int.
    const auto leaves = [](int at, int extent, int limit) {
        return at < 0 || static_cast<long long>(at) + extent > limit;
    };
    if (leaves(x, size.width, BoardData::BOARD_WIDTH) || leaves(y, size.height, BoardData::BOARD_HEIGHT)) {
        return "has cells outside the " + std::to_string(BoardData::BOARD_WIDTH) + " by " +
               std::to_string(BoardData::BOARD_HEIGHT) + " board (columns " + std::to_string(x) + ".." +
               std::to_string(static_cast<long long>(x) + size.width - 1) + ", rows " + std::to_string(y) + ".." +
               std::to_string(static_cast<long long>(y) + size.height - 1) + "; a layout wider or taller than " +
               std::to_string(BoardData::BOARD_WIDTH) + " cells does not fit this game's board)";
    }
    if (value < 0 || value > BoardData::MAX_FACE_VALUE)
        return "has the value " + std::to_string(value) + ", outside 0.." + std::to_string(BoardData::MAX_FACE_VALUE);
    // The size test stands before the reads of raw[5], so a record too short to hold a wrap is not
    // read past its end.
    if (value >= RAW_RECORD_WRAP_KEPT_FROM_VALUE && raw.size() >= RAW_RECORD_SIZE &&
        (raw[5] < 0 || raw[5] > static_cast<int>(WrappedType::DoubleWrapped)))
        return "has an unknown wrap " + std::to_string(raw[5]);
    return std::nullopt;
}


std::vector<std::string> ValidateLevel(const LevelData& level) {
    std::vector<std::string> errors;
    if (!level.rawDataTileList) {
        errors.push_back("no \"datas\" list of tile records");
        return errors;
    }
    BoardData board;
    const auto& records = *level.rawDataTileList;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RawTileRecord& record = records[i];
        const std::string where = "record " + std::to_string(i) + " " + TileRecordText(record);
        if (record.size() < RAW_RECORD_MIN_SIZE) {
            errors.push_back(where + " has fewer than 5 elements");
            continue;
        }
        if (const auto problem = CheckTileRecord(record)) {
            errors.push_back(where + " " + *problem);
            continue;
        }
        const TileData tile(record);
        // The board holds only earlier accepted records, so of two overlapping records the later
        // one is reported.
        if (board.checkTileOverlapOccupiedCells(tile)) {
            // Name the first tile it runs into, in the order of its cells.
            int other = 0;
            // Zero means no hit yet. Both loop conditions test it, so the search stops at the
            // first covered cell, going row by row.
            for (int r = 0; r < tile.height && !other; ++r) {
                for (int c = 0; c < tile.width && !other; ++c) {
                    if (const auto hit = board.GetTileAt(tile.layerIndex, tile.x + c, tile.y + r)) other = hit->ID;
                }
            }
            errors.push_back(where + " overlaps tile " + std::to_string(other));
            continue;
        }
        board.AddTile(record);
    }

    const auto counts = board.CountEveryTileByType();
    const int normal = counts.at(TileType::normal);
    const int items =
        counts.at(TileType::bomb) + counts.at(TileType::time) + counts.at(TileType::hint) + counts.at(TileType::star);
    const int gold = counts.at(TileType::gold);
    const int honey = counts.at(TileType::cloth);
    const int bags = counts.at(TileType::luggage);
    // Equal numbers pass: 10 item tiles with 10 normal tiles are accepted, 11 are reported.
    if (normal < items) {
        errors.push_back("Total Item tiles must be less than total normal tiles (" + std::to_string(items) +
                         " item tiles, " + std::to_string(normal) + " normal tiles)");
    }
    if (normal % 2 != 0) errors.push_back("Total NORMAL tiles amount must be even (" + std::to_string(normal) + ")");
    if (gold % 2 != 0) errors.push_back("Total GOLD tiles amount must be even (" + std::to_string(gold) + ")");
    // Works one way only: a bag without honey tiles is not reported.
    if (honey > 0 && bags == 0) {
        errors.push_back("honey tiles (" + std::to_string(honey) + ") but no honey bag to pack them into");
    }
    return errors;
}

}  // namespace Mahjong::Gameplay::Data

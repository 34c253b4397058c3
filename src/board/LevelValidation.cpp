#include "board/LevelValidation.h"

#include <map>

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
    const int layer = raw[0], x = raw[1], y = raw[2], kind = raw[3], value = raw[4];
    if (!IsKnownTileType(kind)) return "has an unknown tile type " + std::to_string(kind);
    if (layer < 0 || layer > BoardData::MAX_LAYER_INDEX)
        return "is on layer " + std::to_string(layer) + ", outside layers 0.." +
               std::to_string(BoardData::MAX_LAYER_INDEX);
    const TileSize size = TileSizeOf(static_cast<TileType>(kind));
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
    // A wrap outside 0..2 is refused on every record, also where reading ignores it: no
    // editor writes one, so the file is damaged.
    if (raw.size() >= RAW_RECORD_SIZE && (raw[5] < 0 || raw[5] > static_cast<int>(WrappedType::DoubleWrapped)))
        return "has an unknown wrap " + std::to_string(raw[5]);
    return std::nullopt;
}

std::optional<std::string> UnpairedNormalTiles(const BoardData& board, bool presetOnly) {
    std::map<int, int> groups;  // value key -> normal tiles
    for (const auto& tile : board.tilesList()) {
        if (tile->type != TileType::normal || (presetOnly && tile->value == 0)) continue;
        ++groups[BoardData::getValueKey(tile->value)];
    }
    for (const auto& [key, count] : groups) {
        if (count % 2 == 0) continue;
        const std::string what = key == BoardData::SEASON_TILE_VALUE_FROM   ? "season values (38..41)"
                                 : key == BoardData::FLOWER_TILE_VALUE_FROM ? "flower values (42..45)"
                                                                            : "the value " + std::to_string(key);
        return std::to_string(count) + " normal tiles with " + what + " cannot all be paired";
    }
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
        if (board.checkTileOverlapOccupiedCells(tile)) {
            // Name the first tile it runs into, in the order of its cells.
            // (The tile at the board's corner has the ID 0.)
            int other = -1;
            for (int r = 0; r < tile.height && other < 0; ++r) {
                for (int c = 0; c < tile.width && other < 0; ++c) {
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
    if (normal < items) {
        errors.push_back("Total Item tiles must be less than total normal tiles (" + std::to_string(items) +
                         " item tiles, " + std::to_string(normal) + " normal tiles)");
    }
    if (normal % 2 != 0) errors.push_back("Total NORMAL tiles amount must be even (" + std::to_string(normal) + ")");
    if (gold % 2 != 0) errors.push_back("Total GOLD tiles amount must be even (" + std::to_string(gold) + ")");
    if (honey > 0 && bags == 0) {
        errors.push_back("honey tiles (" + std::to_string(honey) + ") but no honey bag to pack them into");
    }
    if (const auto unpaired = UnpairedNormalTiles(board, true)) errors.push_back("preset values: " + *unpaired);
    if (level.timeCondition < 0) {
        errors.push_back("\"time_limit\" is " + std::to_string(level.timeCondition) +
                         ": a time limit is a number of seconds, or 0 for none");
    }

    // What a level needs to be won at all.
    if (board.TileCount() == 0) {
        if (records.empty()) errors.push_back("no tiles: there is nothing to play");
        return errors;
    }
    const int bears = counts.at(TileType::smallBear) + counts.at(TileType::bigBear) + counts.at(TileType::bigBear2);
    if (normal + gold + honey + bears == 0) {  // the goals the game would derive: none but the time
        errors.push_back("no goal to meet: a level needs normal tiles, golden tiles, gummy bears or honey tiles "
                         "(stone walls, item tiles and honey bags are no goal)");
    }
    if (normal < 2 && gold < 2 && items == 0) {
        errors.push_back("nothing to match: a level needs a pair of normal or golden tiles or an item tile "
                         "(gummy bears and honey tiles leave the board only at the end of a turn)");
    } else {
        // The first touch needs two free tiles to pair, or a free item tile: the game looks
        // for moves only at the end of a turn, so a board that starts without one never
        // moves.
        int freeToPair = 0;
        bool freeItem = false;
        for (const auto& tile : board.getFreeTiles(false)) {
            if (tile->type == TileType::normal || tile->type == TileType::gold) ++freeToPair;
            freeItem = freeItem || IsItemTileType(tile->type);
        }
        if (freeToPair < 2 && !freeItem) {
            errors.push_back("no first move: at the start " + std::to_string(freeToPair) +
                             " normal or golden tiles are free and no item tile is, so no pair can be touched");
        }
    }
    // The tutorial points at tiles by ID: one that is not on the board is waited for forever.
    if (level.tutorialTileIds) {
        for (const int id : *level.tutorialTileIds) {
            if (!board.HasTile(id)) {
                errors.push_back("\"tutorial_tile_ids\" names " + std::to_string(id) +
                                 ", which is no tile of the level");
                break;
            }
        }
    }
    return errors;
}

ReadResult<LevelData> ReadPlayableLevel(std::string_view jsonString, std::string_view resource) {
    auto level = LevelData::ParseJson(jsonString, resource);
    if (!level) return level;
    const std::vector<std::string> errors = ValidateLevel(*level);
    if (errors.empty()) return level;
    std::string problem = errors.front();
    if (errors.size() > 1) problem += " (and " + std::to_string(errors.size() - 1) + " more problems)";
    return ReadError{std::string(resource), problem};
}

}  // namespace Mahjong::Gameplay::Data

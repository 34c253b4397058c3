#include "board/LevelValidation.h"

namespace Mahjong::Gameplay::Data {
namespace {

std::string recordText(const RawTileRecord& record) {
    std::string text = "[";
    for (std::size_t i = 0; i < record.size(); ++i) text += (i ? "," : "") + std::to_string(record[i]);
    return text + "]";
}

}  // namespace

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
        const std::string where = "record " + std::to_string(i) + " " + recordText(record);
        if (record.size() < RAW_RECORD_MIN_SIZE) {
            errors.push_back(where + " has fewer than 5 elements");
            continue;
        }
        if (!IsKnownTileType(record[3])) {
            errors.push_back(where + " has an unknown tile type " + std::to_string(record[3]));
        }
        const TileData tile(record);
        if (board.checkTileOverlapOccupiedCells(tile)) {
            // Name the first tile it runs into, in the order of its cells.
            int other = 0;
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
    if (normal < items) {
        errors.push_back("Total Item tiles must be less than total normal tiles (" + std::to_string(items) +
                         " item tiles, " + std::to_string(normal) + " normal tiles)");
    }
    if (normal % 2 != 0) errors.push_back("Total NORMAL tiles amount must be even (" + std::to_string(normal) + ")");
    if (gold % 2 != 0) errors.push_back("Total GOLD tiles amount must be even (" + std::to_string(gold) + ")");
    if (honey > 0 && bags == 0) {
        errors.push_back("honey tiles (" + std::to_string(honey) + ") but no honey bag to pack them into");
    }
    return errors;
}

}  // namespace Mahjong::Gameplay::Data

// mahjong-tool validate FILE...: checks level files as the editor and the game need them:
// the file reads, no tile record overlaps another, every record names a known kind, no
// more item tiles than normal tiles, an even number of normal and of golden tiles, and a
// honey bag wherever there are honey tiles. Exit 0 when every file is valid, 1 when any
// is not, 2 only for wrong arguments.

#include "Commands.h"
#include "ToolSupport.h"

namespace MahjongTool::ValidateCommand {

using namespace Mahjong::Gameplay::Data;

namespace {

std::string recordText(const RawTileRecord& record) {
    std::string text = "[";
    for (std::size_t i = 0; i < record.size(); ++i) text += (i ? "," : "") + std::to_string(record[i]);
    return text + "]";
}

std::vector<std::string> check(const LevelData& level) {
    std::vector<std::string> errors;
    BoardData board;
    const auto& records = *level.rawDataTileList;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RawTileRecord& record = records[i];
        const std::string where = "record " + std::to_string(i) + " " + recordText(record);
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
    const int items = counts.at(TileType::bomb) + counts.at(TileType::time) + counts.at(TileType::hint) +
                      counts.at(TileType::star);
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

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("validate", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (parsed->positional.empty()) return ArgumentError("validate", "no level files given", err);

    Json files = Json::array();
    bool allValid = true;
    for (const auto& file : parsed->positional) {
        const auto level = ReadLevelFile(file);
        const std::vector<std::string> errors = level ? check(*level) : std::vector<std::string>{level.error().problem};
        allValid = allValid && errors.empty();
        Json entry;
        entry["file"] = file;
        entry["ok"] = errors.empty();
        entry["errors"] = errors;
        files.push_back(std::move(entry));
    }
    out << Json{{"files", std::move(files)}}.dump() << "\n";
    return allValid ? EXIT_OK : EXIT_INVALID;
}

}  // namespace MahjongTool::ValidateCommand

// mahjong-tool free FILE [--id ID]: the free and blocked tiles of a level as read, or the
// free test of one tile with the tiles around it and its open sides.

#include "Commands.h"
#include "ToolSupport.h"

namespace MahjongTool::FreeCommand {

using Mahjong::Gameplay::Data::TilePtr;

namespace {

// Keeps the order in which the board returned the tiles. Starting from Json::array() makes an
// empty list print as [], where a default Json value would print as null.
Json idsOf(const std::vector<TilePtr>& tiles) {
    Json ids = Json::array();
    for (const auto& t : tiles) ids.push_back(t->ID);
    return ids;
}

}  // namespace

// The ID is parsed before the file is read, so a wrong argument is reported without touching the
// file. Output is written only at the end, which keeps `out` empty on each error return.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("free", args, {"id"}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("free", *parsed, 1, err)) return EXIT_BAD_INPUT;
    // An empty optional selects the two lists. No number is reserved for that, so --id 0 still
    // asks about a single tile.
    std::optional<std::int32_t> id;
    if (const auto text = parsed->Option("id")) {
        id = ParseInt(*text);
        if (!id) return ArgumentError("free", "--id \"" + *text + "\" is not a tile ID", err);
    }
    const std::string& file = parsed->positional[0];
    const auto level = ReadLevelArgument("free", file, LevelChecks::Playable, err);
    if (!level) return EXIT_BAD_INPUT;
    const auto& board = level->parsedBoardData;

    Json result;
    if (!id) {
        result["free"] = idsOf(board.getFreeTiles(false));
        result["blocked"] = idsOf(board.getUnFreedTile(false));
    } else {
        // The ID parsed as a number but may name no tile of this level, so it is looked up before
        // the two board queries use it.
        if (!board.HasTile(*id)) return FileError(file + ": no tile with ID " + std::to_string(*id), err);
        std::vector<int> collided;
        const bool free = board.checkTileIsFree(*id, collided);
        // The flags start as true, so a side that the call leaves alone is reported as open.
        bool left = true, right = true, top = true, bottom = true, above = true;
        board.checkOpenSideOfTile(*id, left, right, top, bottom, above);
        result["id"] = *id;
        result["free"] = free;
        result["collided"] = collided;
        result["open"] = Json{{"left", left}, {"right", right}, {"top", top}, {"bottom", bottom}, {"above", above}};
    }
    out << result.dump() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::FreeCommand

// mahjong-tool pair FILE ID1 ID2: whether two tiles of a level form a pair (freedom is
// not looked at; one tile named twice is no pair).

#include "Commands.h"
#include "ToolSupport.h"

namespace MahjongTool::PairCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("pair", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("pair", *parsed, 3, err)) return EXIT_BAD_INPUT;
    std::int32_t ids[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& text = parsed->positional[static_cast<std::size_t>(i + 1)];
        const auto id = ParseInt(text);
        if (!id) return ArgumentError("pair", "\"" + text + "\" is not a tile ID", err);
        ids[i] = *id;
    }
    const std::string& file = parsed->positional[0];
    const auto level = ReadLevelArgument("pair", file, LevelChecks::Playable, err);
    if (!level) return EXIT_BAD_INPUT;
    const auto& board = level->parsedBoardData;
    for (const std::int32_t id : ids) {
        if (!board.HasTile(id)) return FileError(file + ": no tile with ID " + std::to_string(id), err);
    }
    // As the game matches: a tile never pairs with itself.
    const bool match = ids[0] != ids[1] && Mahjong::Gameplay::Data::BoardData::isMatchedPair(*board.GetTile(ids[0]),
                                                                                             *board.GetTile(ids[1]));
    out << Json{{"match", match}}.dump() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::PairCommand

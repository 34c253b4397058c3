#pragma once
// A move of an attempt as the player makes it: two free tiles that form a pair, or one free
// item tile touched. The solver answers with a list of them, the demo player plays them and
// the level tools print them.

#include <string>
#include <vector>

namespace Mahjong::Gameplay {

struct Move {
    static constexpr int NO_TILE = -1;

    int tile1 = NO_TILE;
    int tile2 = NO_TILE;  // NO_TILE for an item tile

    static Move Pair(int id1, int id2) { return {id1, id2}; }
    static Move ItemTile(int id) { return {id, NO_TILE}; }
    bool IsItemTile() const { return tile2 == NO_TILE; }
    bool operator==(const Move&) const = default;
};

// "[id1,id2]" for a pair, "[id]" for an item tile.
std::string MoveToJson(const Move& move);
// "[[a,b],[c],...]".
std::string MovesToJson(const std::vector<Move>& moves);

}  // namespace Mahjong::Gameplay

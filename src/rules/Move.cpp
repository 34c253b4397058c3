/*
 * Builds JSON text by hand from tile IDs: the pair 5 and 9, then item tile 12, gives [[5,9],[12]];
 * no moves give [].
 */
#include "rules/Move.h"

namespace Mahjong::Gameplay {

std::string MoveToJson(const Move& move) {
    std::string text = "[" + std::to_string(move.tile1);
    if (!move.IsItemTile()) text += "," + std::to_string(move.tile2);
    return text + "]";
}

std::string MovesToJson(const std::vector<Move>& moves) {
    std::string text = "[";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (i) text += ",";
        text += MoveToJson(moves[i]);
    }
    return text + "]";
}

}  // namespace Mahjong::Gameplay

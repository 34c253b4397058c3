#pragma once
// What a player can see of each tile on the board, and where a finger can touch it.
//
// Each layer is drawn shifted up and left of the one below, and every picture has its
// thickness on the right and at the bottom, so a stack standing to the right of or below a
// tile leans over that tile's face: a tile the rules call free can lie partly (or wholly)
// under the pictures of tiles drawn in front of it, and a touch there finds the tile in
// front. This is the same geometry the board view draws and hit-tests with, as numbers
// alone (no engine), so the level tools and the data checks can ask it too.
//
// A finger needs room: the fingertip is a square of FINGERTIP_DESIGN_PX design pixels (48 of
// the 1080 across the portrait design: about 3 mm on a phone whose screen is 65 to 70 mm
// wide; the square holds a round fingertip of that size), measured at the scale at which
// the board is fitted between the bars when the level opens. A whole face on the fullest
// boards is about 75 design pixels wide (under 5 mm), so a fingertip as wide as a finger's
// pad (7 mm) would not fit on any tile there; 48 is two thirds of that narrowest face. The
// board is only ever fitted larger after the opening, as it empties, so room found at the
// opening's scale is there for the whole level.

#include <vector>

#include "board/BoardData.h"
#include "board/TileData.h"

namespace Mahjong::Gameplay {

// Placement numbers of the board, from the normal tile's face picture of a by b units:
// layers shift by a / 10 and b / 15, and a tile of w by h cells covers w and h cells.
struct BoardGeometry {
    float tileOffsetX = 0.14f;
    float tileOffsetY = 0.12f;
    float cellWidth = 0.63f;
    float cellHeight = 0.84f;
    static BoardGeometry FromFaceSize(float a, float b) {
        return {a / 10, b / 15, (a - a / 10) / 2, (b - b / 15) / 2};
    }
};

// A rectangle of the board's space (world units, y up).
struct SightRect {
    float left = 0, bottom = 0, right = 0, top = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    bool Overlaps(const SightRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// Where a tile view stands in its layer: the centre of its cell rectangle, rows downwards.
float TileCentreX(const BoardGeometry& g, int x, int width);
float TileCentreY(const BoardGeometry& g, int y, int height);
// The whole picture of a tile (face and thickness: what a touch hits) and its face (what
// shows its symbol), in the board's space, layer shift included.
SightRect PictureRect(const BoardGeometry& g, const Data::TileData& tile);
SightRect FaceRect(const BoardGeometry& g, const Data::TileData& tile);
// Whether tile `a` is drawn in front of tile `b`: a higher layer, or on one layer the one
// further right or further down; `aLater` settles a tie (the view added later is in front).
bool DrawnInFront(const BoardGeometry& g, const Data::TileData& a, const Data::TileData& b, bool aLater);

// The room a finger has on a face: the side of the largest axis-aligned square inside the
// face that none of the covering pictures overlaps, and where its centre lies (of the
// centres that fit the largest square, the one nearest the face's centre). 0 when the face
// is covered all over.
struct FingerRoom {
    float side = 0;
    float x = 0, y = 0;
};
FingerRoom LargestOpenSquare(const SightRect& face, const std::vector<SightRect>& covers);

// The pictures drawn in front of `tile` that reach over its face, among `others` (in the
// board's order, which is the order its views were added in; `tile` itself is passed over).
std::vector<SightRect> CoversOf(const BoardGeometry& g, const Data::TileData& tile,
                                const std::vector<Data::TilePtr>& others);
// The finger's room on a tile with every other tile of the board where it is now.
FingerRoom FingerRoomOn(const BoardGeometry& g, const Data::BoardData& board, const Data::TileData& tile);

// Whether the player ever touches a tile of this kind: normal, golden and item tiles (bears
// and honey tiles leave by themselves, the honey bag with its last honey tile, walls never).
bool IsTouchedByPlayer(Data::TileType type);
// The least room a finger has on `tile` in any position of play, of any deal, in which the
// tile is free. Covers only ever leave the board, so the position with the most tiles left
// is the worst: everything but what the free rule forces off first, which is the tiles on
// it (and the tiles on those), and for a tile with neighbours on both sides one side's
// neighbours with what lies on them (both sides for a wrapped tile, all four for a
// double-wrapped one). Of the two sides the one that leaves less room counts.
FingerRoom LeastFingerRoom(const BoardGeometry& g, const Data::BoardData& board, const Data::TileData& tile);

// The fingertip, and the scale at which the board is seen.
inline constexpr float FINGERTIP_DESIGN_PX = 48.f;
// The area between the gameplay bars at the design size, in design pixels.
inline constexpr float BOARD_AREA_DESIGN_WIDTH = 1080.f;
inline constexpr float BOARD_AREA_DESIGN_HEIGHT = 1920.f - 300.f - 290.f;
// Design pixels per world unit when a board whose fit rectangle is `fitWidth` by
// `fitHeight` units is fitted into an area of `areaWidth` by `areaHeight` design pixels.
inline float FittedScale(float fitWidth, float fitHeight, float areaWidth = BOARD_AREA_DESIGN_WIDTH,
                         float areaHeight = BOARD_AREA_DESIGN_HEIGHT) {
    const float sx = areaWidth / fitWidth, sy = areaHeight / fitHeight;
    return sx < sy ? sx : sy;
}
// The rectangle the camera is fitted to for the tiles of a board (their centres' box, the
// reach of tiles bigger than two cells, five cells of margin, at least 7 by 15 units).
SightRect FitRectOf(const BoardGeometry& g, const Data::BoardData& board);

}  // namespace Mahjong::Gameplay

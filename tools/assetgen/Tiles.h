// Tile pictures: the faces 1..66, the empty tile, the special tiles, the wrap
// pieces, the big bears and the honey bag.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <vector>

namespace assetgen {

// Geometry of the normal tile picture: the face plus its thickness on the right
// and bottom. The board overlaps neighbours by a tenth of the width and a
// fifteenth of the height, which is exactly the thickness.
constexpr int kTileW = 140;
constexpr int kTileH = 180;
constexpr int kDepthX = kTileW / 10;  // 14
constexpr int kDepthY = kTileH / 15;  // 12
constexpr int kFaceW = kTileW - kDepthX;
constexpr int kFaceH = kTileH - kDepthY;
constexpr int kLastFace = 66;

// Picture size of a tile covering (cols x rows) grid cells.
inline int tilePixelsW(int cols) { return kFaceW * cols / 2 + kDepthX; }
inline int tilePixelsH(int rows) { return kFaceH * rows / 2 + kDepthY; }

// Draws one face (value 1..66) as a whole tile picture.
CanvasPtr drawFace(int value);
// A blank ivory tile.
CanvasPtr drawEmptyTile();

struct TileOutputs {
    std::vector<CanvasPtr> faces;        // index 0 = empty tile, 1..66 the faces
    std::vector<std::pair<std::string, CanvasPtr>> specials;  // for the contact sheet
};

// Writes data/Gameplay/TileFront.* and data/Gameplay/Tiles.*; fills `out` for the sheet.
void generateTiles(const std::filesystem::path& dataDir, TileOutputs& out);
// Writes docs/tiles.png.
void generateTileSheet(const std::filesystem::path& docsDir, const TileOutputs& tiles);

}  // namespace assetgen

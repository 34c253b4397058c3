#include "board_view/BoardSight.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mahjong::Gameplay {

using Data::TileData;
using Data::TilePtr;

float TileCentreX(const BoardGeometry& g, int x, int width) {
    return g.cellWidth * float(x) + g.cellWidth * float(width) * 0.5f;
}

float TileCentreY(const BoardGeometry& g, int y, int height) {
    return -(g.cellHeight * float(y) + g.cellHeight * float(height) * 0.5f);
}

namespace {

// The centre of a tile's picture in the board's space: its place in the layer, shifted
// with its layer up and to the left.
void PictureCentre(const BoardGeometry& g, const TileData& t, float& cx, float& cy) {
    cx = TileCentreX(g, t.x, t.width) - g.tileOffsetX * float(t.layerIndex);
    cy = TileCentreY(g, t.y, t.height) + g.tileOffsetY * float(t.layerIndex);
}

}  // namespace

SightRect PictureRect(const BoardGeometry& g, const TileData& t) {
    float cx = 0, cy = 0;
    PictureCentre(g, t, cx, cy);
    const float hw = (g.cellWidth * float(t.width) + g.tileOffsetX) / 2;
    const float hh = (g.cellHeight * float(t.height) + g.tileOffsetY) / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

SightRect FaceRect(const BoardGeometry& g, const TileData& t) {
    // The face is the picture less its thickness, on the right and at the bottom.
    SightRect r = PictureRect(g, t);
    r.right -= g.tileOffsetX;
    r.bottom += g.tileOffsetY;
    return r;
}

bool DrawnInFront(const BoardGeometry& g, const TileData& a, const TileData& b, bool aLater) {
    if (a.layerIndex != b.layerIndex) return a.layerIndex > b.layerIndex;
    // Within a layer the depth is 1 - (px - py) / 1000: the larger px - py, the nearer.
    const float da = TileCentreX(g, a.x, a.width) - TileCentreY(g, a.y, a.height);
    const float db = TileCentreX(g, b.x, b.width) - TileCentreY(g, b.y, b.height);
    if (da != db) return da > db;
    return aLater;
}

namespace {

// Whether a square of side s fits the face without overlapping a cover, and where the
// fitting centre nearest the face's centre lies. The centres that fit are the face shrunk
// by s / 2 less every cover grown by s / 2 (open: touching a cover is fine). Cut along
// every edge of those rectangles, the room falls into pieces (corners, edges, open cells)
// on each of which a centre either fits everywhere or nowhere; each piece is tried at its
// middle, and the nearest point of a piece that fits is the face's centre moved into it.
bool SquareFits(const SightRect& face, const std::vector<SightRect>& covers, float s, float& bestX, float& bestY) {
    const float h = s / 2;
    const SightRect room{face.left + h, face.bottom + h, face.right - h, face.top - h};
    if (room.left > room.right || room.bottom > room.top) return false;
    std::vector<SightRect> grown;
    grown.reserve(covers.size());
    for (const SightRect& c : covers) grown.push_back({c.left - h, c.bottom - h, c.right + h, c.top + h});
    // The pieces along one axis, as closed ranges: points [v, v] and cells [v, w].
    struct Piece {
        float lo, hi;
    };
    auto pieces = [&](float lo, float hi, bool across) {
        std::vector<float> v{lo, hi};
        for (const SightRect& r : grown) {
            const float a = across ? r.left : r.bottom, b = across ? r.right : r.top;
            if (a > lo && a < hi) v.push_back(a);
            if (b > lo && b < hi) v.push_back(b);
        }
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        std::vector<Piece> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            out.push_back({v[i], v[i]});
            if (i + 1 < v.size()) out.push_back({v[i], v[i + 1]});
        }
        return out;
    };
    const std::vector<Piece> xs = pieces(room.left, room.right, true), ys = pieces(room.bottom, room.top, false);
    const float cx = (face.left + face.right) / 2, cy = (face.bottom + face.top) / 2;
    bool found = false;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Piece& px : xs) {
        for (const Piece& py : ys) {
            const float mx = (px.lo + px.hi) / 2, my = (py.lo + py.hi) / 2;
            bool fits = true;
            for (const SightRect& c : grown) {
                if (mx > c.left && mx < c.right && my > c.bottom && my < c.top) {
                    fits = false;
                    break;
                }
            }
            if (!fits) continue;
            // The covers are open, so the edges of a piece that fits fit as well.
            const float x = std::clamp(cx, px.lo, px.hi), y = std::clamp(cy, py.lo, py.hi);
            const float d = std::hypot(x - cx, y - cy);
            if (d < bestDistance) {
                bestDistance = d;
                bestX = x;
                bestY = y;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

FingerRoom LargestOpenSquare(const SightRect& face, const std::vector<SightRect>& covers) {
    FingerRoom room;
    float lo = 0, hi = std::min(face.Width(), face.Height());
    float x = 0, y = 0;
    if (hi <= 0 || !SquareFits(face, covers, 0, x, y)) return room;
    room = {0, x, y};
    if (SquareFits(face, covers, hi, x, y)) return {hi, x, y};
    // Halving to a thousandth of a cell is far finer than a pixel.
    for (int i = 0; i < 24 && hi - lo > 1e-4f; ++i) {
        const float mid = (lo + hi) / 2;
        if (SquareFits(face, covers, mid, x, y)) {
            lo = mid;
            room = {mid, x, y};
        } else {
            hi = mid;
        }
    }
    return room;
}

std::vector<SightRect> CoversOf(const BoardGeometry& g, const TileData& tile, const std::vector<TilePtr>& others) {
    const SightRect face = FaceRect(g, tile);
    std::vector<SightRect> covers;
    bool later = false;  // whether the tile looked at comes after `tile` in board order
    for (const TilePtr& o : others) {
        if (!o) continue;
        if (o->ID == tile.ID) {
            later = true;
            continue;
        }
        if (!DrawnInFront(g, *o, tile, later)) continue;
        const SightRect picture = PictureRect(g, *o);
        if (picture.Overlaps(face)) covers.push_back(picture);
    }
    return covers;
}

FingerRoom FingerRoomOn(const BoardGeometry& g, const Data::BoardData& board, const TileData& tile) {
    return LargestOpenSquare(FaceRect(g, tile), CoversOf(g, tile, board.tilesList()));
}

bool IsTouchedByPlayer(Data::TileType type) {
    return type == Data::TileType::normal || type == Data::TileType::gold || Data::IsItemTileType(type);
}

namespace {

bool FootprintsOverlap(const TileData& a, const TileData& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Adds to `gone` the tiles lying on `tile`, and the tiles lying on those, up to the top.
void AddTilesOn(const Data::BoardData& board, const TileData& tile, std::vector<int>& gone) {
    std::vector<const TileData*> todo{&tile};
    while (!todo.empty()) {
        const TileData* under = todo.back();
        todo.pop_back();
        for (const TilePtr& o : board.tilesList()) {
            if (o->layerIndex <= under->layerIndex || !FootprintsOverlap(*o, *under)) continue;
            if (std::find(gone.begin(), gone.end(), o->ID) != gone.end()) continue;
            gone.push_back(o->ID);
            todo.push_back(o.get());
        }
    }
}

// The tiles touching one side of a tile on its own layer (dx, dy: -1 or 1 towards it).
std::vector<TilePtr> SideOf(const Data::BoardData& board, const TileData& t, int dx, int dy) {
    std::vector<TilePtr> side;
    const int n = dx != 0 ? t.height : t.width;
    for (int i = 0; i < n; ++i) {
        const int cx = dx < 0 ? t.x - 1 : dx > 0 ? t.x + t.width : t.x + i;
        const int cy = dy < 0 ? t.y - 1 : dy > 0 ? t.y + t.height : t.y + i;
        TilePtr o = board.GetTileAt(t.layerIndex, cx, cy);
        if (o && std::find(side.begin(), side.end(), o) == side.end()) side.push_back(o);
    }
    return side;
}

}  // namespace

FingerRoom LeastFingerRoom(const BoardGeometry& g, const Data::BoardData& board, const TileData& tile) {
    // The pictures in front that reach the face now: the most there can ever be.
    const SightRect face = FaceRect(g, tile);
    std::vector<std::pair<int, SightRect>> reach;
    bool later = false;
    for (const TilePtr& o : board.tilesList()) {
        if (o->ID == tile.ID) {
            later = true;
            continue;
        }
        if (!DrawnInFront(g, *o, tile, later)) continue;
        const SightRect picture = PictureRect(g, *o);
        if (picture.Overlaps(face)) reach.push_back({o->ID, picture});
    }
    if (reach.empty()) return LargestOpenSquare(face, {});
    std::vector<int> onTop;
    AddTilesOn(board, tile, onTop);
    const std::vector<TilePtr> left = SideOf(board, tile, -1, 0), right = SideOf(board, tile, 1, 0);
    // The ways the tile can become free, each as the sides that must have gone.
    std::vector<std::vector<std::vector<TilePtr>>> ways;
    switch (tile.wrappedType) {
        case Data::WrappedType::Wrapped: ways = {{left, right}}; break;
        case Data::WrappedType::DoubleWrapped:
            ways = {{left, right, SideOf(board, tile, 0, -1), SideOf(board, tile, 0, 1)}};
            break;
        default:
            if (left.empty() || right.empty())
                ways = {{}};
            else
                ways = {{left}, {right}};
            break;
    }
    FingerRoom least;
    bool first = true;
    for (const auto& way : ways) {
        std::vector<int> gone = onTop;
        for (const auto& side : way) {
            for (const TilePtr& o : side) {
                if (std::find(gone.begin(), gone.end(), o->ID) == gone.end()) gone.push_back(o->ID);
                AddTilesOn(board, *o, gone);
            }
        }
        std::vector<SightRect> covers;
        for (const auto& [id, picture] : reach)
            if (std::find(gone.begin(), gone.end(), id) == gone.end()) covers.push_back(picture);
        const FingerRoom room = LargestOpenSquare(face, covers);
        if (first || room.side < least.side) least = room;
        first = false;
    }
    return least;
}

SightRect FitRectOf(const BoardGeometry& g, const Data::BoardData& board) {
    if (board.tilesList().empty()) return {-3.5f, -7.5f, 3.5f, 7.5f};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const TilePtr& t : board.tilesList()) {
        float cx = 0, cy = 0;
        PictureCentre(g, *t, cx, cy);
        const float ex = g.cellWidth * std::max(0.0f, float(t->width) / 2 - 1);
        const float ey = g.cellHeight * std::max(0.0f, float(t->height) / 2 - 1);
        minX = std::min(minX, cx - ex);
        maxX = std::max(maxX, cx + ex);
        minY = std::min(minY, cy - ey);
        maxY = std::max(maxY, cy + ey);
    }
    const float w = std::max(maxX - minX + 5 * g.cellWidth, 7.f), h = std::max(maxY - minY + 5 * g.cellHeight, 15.f);
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

}  // namespace Mahjong::Gameplay

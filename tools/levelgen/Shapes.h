#pragma once
// The layout shapes of the level generator, as pure geometry: where the 2 by 2 tiles of a
// board lie on the 24 by 24 cell grid of each layer. A tile may sit half a tile (one cell)
// off its neighbours or off the tiles under it. Shapes are symmetric about the middle
// column unless they say otherwise.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace LevelGen {

struct Spot {
    int layer = 0;
    int x = 0;  // top-left cell
    int y = 0;
    bool operator==(const Spot&) const = default;
};

// Tiles of one board, without overlaps, every tile inside the grid and below layer 10.
class Layout {
public:
    static constexpr int GRID = 24;
    static constexpr int LAYERS = 10;

    // False (and nothing added) when the tile would leave the grid or overlap a tile.
    bool Add(int layer, int x, int y);
    bool Has(int layer, int x, int y) const;  // a tile with this top-left cell
    bool Covered(int layer, int cx, int cy) const;  // some tile covers this cell
    void Remove(int layer, int x, int y);
    const std::vector<Spot>& Spots() const { return spots_; }
    std::size_t Size() const { return spots_.size(); }
    int Layers() const;
    // Adds the mirror image of every tile about the middle column.
    void Mirror();

private:
    std::array<std::array<std::int16_t, GRID * GRID>, LAYERS> cells_{};  // tile index + 1
    std::vector<Spot> spots_;
    void rebuild();
};

// --- Primitives -------------------------------------------------------------------

// cols by rows tiles from (x0, y0).
void Rect(Layout& l, int layer, int x0, int y0, int cols, int rows);
// A pyramid whose every layer sits half a tile in on each side (one tile fewer each way).
void HalfPyramid(Layout& l, int layer, int x0, int y0, int cols, int rows, int layers);
// A pyramid whose every layer is a whole tile in on each side.
void StepPyramid(Layout& l, int layer, int x0, int y0, int cols, int rows, int layers);
void Tower(Layout& l, int layer, int x, int y, int height);
// The outline of a cols by rows rectangle, `thick` tiles wide.
void Ring(Layout& l, int layer, int x0, int y0, int cols, int rows, int thick);
// Rows of 1, 2, ..., r + 1, ..., 2, 1 tiles centred on column cx: every row half a tile
// off the next.
void Diamond(Layout& l, int layer, int cx, int y0, int r);
// Rows alternately half a tile in: a honeycomb.
void Honeycomb(Layout& l, int layer, int x0, int y0, int cols, int rows);
// Tiles whose centres lie within radius r (in cells) of (cx, cy), rows alternately half a
// tile off when `offsetRows`.
void Disc(Layout& l, int layer, double cx, double cy, double r, bool offsetRows);
// A square spiral of n tiles from the middle outwards.
void Spiral(Layout& l, int layer, int cx, int cy, int n);
// Half a tile in and down from every tile of `layer`, a tile on the next layer wherever all
// four of its cells rest on tiles.
void RaiseHalf(Layout& l, int layer);
// Over every tile of `layer` with tiles on all four sides, the same tile one layer up.
void RaiseInner(Layout& l, int layer);

// --- Whole boards -------------------------------------------------------------------

// The shape families; size grows with `size` (1, 2, 3, ...).
enum class Family {
    Pyramid, StepTemple, Diamond, Honeycomb, Rings, Butterfly, Spiral, BearHead, Bridge, Cross, Heart,
    Towers, Turtle, Arena, Count
};
std::string FamilyName(Family family);
Layout MakeShape(Family family, int size, int maxLayers, std::uint64_t variant);

}  // namespace LevelGen

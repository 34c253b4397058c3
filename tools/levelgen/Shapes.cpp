/*
 * Builds mahjong layouts on a grid of half-tile cells, where a tile fills two by two cells of one
 * layer. A layout keeps its tiles twice, as a list of spots and as per-layer cells holding each
 * covering tile's place in that list, and the two must always agree. MakeShape turns a family, a
 * size and a layer limit into tiles by calling the primitives, which all place through
 * Layout::Add. Add refuses a tile that leaves the grid or overlaps another, so pieces may be drawn
 * over each other and the one drawn first stays. That makes the order of the drawing calls part of
 * each shape.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace LevelGen {

// --- Layout ---------------------------------------------------------------------------

bool Layout::Add(int layer, int x, int y) {
    // A tile is two cells wide, so the last corner that fits is GRID - 2. Nothing here asks for a
    // tile underneath: support is up to the caller.
    if (layer < 0 || layer >= LAYERS || x < 0 || y < 0 || x + 2 > GRID || y + 2 > GRID) return false;
    auto& cells = cells_[static_cast<std::size_t>(layer)];
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            // All four cells are tested before anything is written, so a refused tile leaves the
            // layout unchanged.
            if (cells[static_cast<std::size_t>((x + dx) * GRID + y + dy)]) return false;
        }
    }
    // The spot goes in first so that size() is its 1-based number: the first tile writes 1 into
    // its four cells, and 0 is left to mean an empty cell.
    spots_.push_back({layer, x, y});
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            cells[static_cast<std::size_t>((x + dx) * GRID + y + dy)] = static_cast<std::int16_t>(spots_.size());
        }
    }
    return true;
}

// True only for a tile's own corner. A tile at (4, 6) also covers (5, 7), where Covered is true
// but Has is false.
bool Layout::Has(int layer, int x, int y) const {
    // Besides the bounds, this rules out a 0 cell, which would turn into index -1 below.
    if (!Covered(layer, x, y)) return false;
    const Spot& s = spots_[static_cast<std::size_t>(cells_[static_cast<std::size_t>(layer)]
                                                          [static_cast<std::size_t>(x * GRID + y)] - 1)];
    return s.x == x && s.y == y;
}

// Cells off the grid count as uncovered, which lets RaiseInner probe past the edge without a check
// of its own.
bool Layout::Covered(int layer, int cx, int cy) const {
    if (layer < 0 || layer >= LAYERS || cx < 0 || cy < 0 || cx >= GRID || cy >= GRID) return false;
    return cells_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(cx * GRID + cy)] != 0;
}

void Layout::Remove(int layer, int x, int y) {
    const auto it = std::find(spots_.begin(), spots_.end(), Spot{layer, x, y});
    if (it == spots_.end()) return;
    spots_.erase(it);
    // Erasing moves every later spot down by one, so the numbers stored in the cells are stale
    // until they are rewritten.
    rebuild();
}

void Layout::rebuild() {
    for (auto& layer : cells_) layer.fill(0);
    for (std::size_t i = 0; i < spots_.size(); ++i) {
        const Spot& s = spots_[i];
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                cells_[static_cast<std::size_t>(s.layer)][static_cast<std::size_t>((s.x + dx) * GRID + s.y + dy)] =
                    static_cast<std::int16_t>(i + 1);
            }
        }
    }
}

// Counts up to the highest layer in use, including empty layers below it; an empty layout gives 0.
int Layout::Layers() const {
    int top = -1;
    for (const Spot& s : spots_) top = std::max(top, s.layer);
    return top + 1;
}

// Adds the reflection of every layer and keeps the originals. The corner is a tile's left cell,
// hence GRID - 2 - x rather than GRID - 1 - x. A reflection that lands on an existing tile is
// refused, so mirroring twice adds nothing new.
void Layout::Mirror() {
    // Add appends to spots_, so the loop has to run over a copy.
    const std::vector<Spot> copy = spots_;
    for (const Spot& s : copy) Add(s.layer, GRID - 2 - s.x, s.y);
}

// --- Primitives -----------------------------------------------------------------------

void Rect(Layout& l, int layer, int x0, int y0, int cols, int rows) {
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) l.Add(layer, x0 + 2 * i, y0 + 2 * j);
    }
}

// Each layer loses one column and one row and moves in by one cell, which keeps it centred with
// its tiles resting across four below. A 4 by 3 base with three layers gives 12 + 6 + 2 = 20
// tiles.
void HalfPyramid(Layout& l, int layer, int x0, int y0, int cols, int rows, int layers) {
    for (int k = 0; k < layers && cols - k > 0 && rows - k > 0; ++k)
        Rect(l, layer + k, x0 + k, y0 + k, cols - k, rows - k);
}

// Each layer moves in by a whole tile on every side, so tiles stand squarely on those below: 6 by
// 5, then 4 by 3, then 2 by 1, and a fourth layer would have no columns.
void StepPyramid(Layout& l, int layer, int x0, int y0, int cols, int rows, int layers) {
    for (int k = 0; k < layers && cols - 2 * k > 0 && rows - 2 * k > 0; ++k) {
        Rect(l, layer + k, x0 + 2 * k, y0 + 2 * k, cols - 2 * k, rows - 2 * k);
    }
}

// A height of zero or less adds nothing; callers rely on this when they pass maxLayers - 1 with a
// single layer.
void Tower(Layout& l, int layer, int x, int y, int height) {
    for (int k = 0; k < height; ++k) l.Add(layer + k, x, y);
}

void Ring(Layout& l, int layer, int x0, int y0, int cols, int rows, int thick) {
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const bool edge = i < thick || j < thick || i >= cols - thick || j >= rows - thick;
            if (edge) l.Add(layer, x0 + 2 * i, y0 + 2 * j);
        }
    }
}

// Here cx is the middle in cells and y0 the top row. Widths change by one tile a row, so
// neighbouring rows sit half a tile apart: r = 2 gives 1, 2, 3, 2, 1.
void Diamond(Layout& l, int layer, int cx, int y0, int r) {
    for (int j = -r; j <= r; ++j) {
        const int width = r + 1 - std::abs(j);
        for (int i = 0; i < width; ++i) l.Add(layer, cx - width + 2 * i, y0 + 2 * (j + r));
    }
}

// Odd rows start half a tile in and are one tile shorter, so they stay inside the even rows'
// width: 4 columns and 3 rows give 4 + 3 + 4 tiles.
void Honeycomb(Layout& l, int layer, int x0, int y0, int cols, int rows) {
    for (int j = 0; j < rows; ++j) {
        const int shift = j % 2;
        for (int i = 0; i < cols - shift; ++i) l.Add(layer, x0 + shift + 2 * i, y0 + 2 * j);
    }
}

// Tiles stay on a fixed lattice of even cells; the centre and radius only choose which are kept,
// by the distance of each tile's middle (x + 1, y + 1).
void Disc(Layout& l, int layer, double cx, double cy, double r, bool offsetRows) {
    for (int y = 0; y + 2 <= Layout::GRID; y += 2) {
        const int shift = offsetRows && (y / 2) % 2 ? 1 : 0;
        for (int x = shift; x + 2 <= Layout::GRID; x += 2) {
            const double dx = x + 1 - cx, dy = y + 1 - cy;
            if (dx * dx + dy * dy <= r * r) l.Add(layer, x, y);
        }
    }
}

// Walks right, down, left and up, using each leg length twice before it grows. Only tiles really
// placed count towards n, while the position moves on even when a tile is refused. Legs of 4, 8
// and 12 place nothing, and the walk ends after the legs of 12, so fewer than n tiles may result.
void Spiral(Layout& l, int layer, int cx, int cy, int n) {
    int x = cx, y = cy, placed = 0, leg = 1, dir = 0;
    const int dx[4] = {2, 0, -2, 0}, dy[4] = {0, 2, 0, -2};
    if (l.Add(layer, x, y)) ++placed;
    for (int guard = 0; placed < n && guard < 400; ++guard) {
        for (int rep = 0; rep < 2 && placed < n; ++rep) {
            for (int k = 0; k < leg && placed < n; ++k) {
                x += dx[dir];
                y += dy[dir];
                // Every second ring of the spiral is left open so that the path shows.
                if (leg % 4 != 0 && l.Add(layer, x, y)) ++placed;
            }
            dir = (dir + 1) % 4;
        }
        ++leg;
        if (leg > 12) break;
    }
}

// A full block of 4 by 3 tiles yields 3 by 2 above it. The copied list keeps the loop apart from
// the tiles Add appends.
void RaiseHalf(Layout& l, int layer) {
    const std::vector<Spot> spots = l.Spots();
    for (const Spot& s : spots) {
        if (s.layer != layer) continue;
        // Half a tile in and down from this tile, resting on cells that are all covered.
        const int x = s.x + 1, y = s.y + 1;
        if (l.Covered(layer, x, y) && l.Covered(layer, x + 1, y) && l.Covered(layer, x, y + 1) &&
            l.Covered(layer, x + 1, y + 1)) {
            l.Add(layer + 1, x, y);
        }
    }
}

// Raises a tile straight above each one that has neighbours on all four sides, so a 3 by 3 block
// yields only its centre. One cell is probed per side, so a neighbour shifted by half a tile can
// count too.
void RaiseInner(Layout& l, int layer) {
    const std::vector<Spot> spots = l.Spots();
    for (const Spot& s : spots) {
        if (s.layer != layer) continue;
        if (l.Covered(layer, s.x - 1, s.y) && l.Covered(layer, s.x + 2, s.y) && l.Covered(layer, s.x, s.y - 1) &&
            l.Covered(layer, s.x, s.y + 2)) {
            l.Add(layer + 1, s.x, s.y);
        }
    }
}

// --- Families -------------------------------------------------------------------------

std::string FamilyName(Family family) {
    switch (family) {
        case Family::Pyramid: return "pyramid";
        case Family::StepTemple: return "temple";
        case Family::Diamond: return "diamond";
        case Family::Honeycomb: return "honeycomb";
        case Family::Rings: return "rings";
        case Family::Butterfly: return "butterfly";
        case Family::Spiral: return "spiral";
        case Family::BearHead: return "bear's head";
        case Family::Bridge: return "bridge";
        case Family::Cross: return "cross";
        case Family::Heart: return "heart";
        case Family::Towers: return "towers";
        case Family::Turtle: return "turtle";
        case Family::Arena: return "arena";
        case Family::Count: break;
    }
    return "shape";
}

namespace {

// If lo is above hi, lo wins; std::clamp would be undefined there.
int clampi(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Works upwards because each pass stands on the layer the previous one made: from 0 with maxLayers
// 3 it raises layer 0, then layer 1, and the top index is 2.
void raiseHalfUpTo(Layout& l, int from, int maxLayers) {
    for (int k = from; k + 1 < maxLayers; ++k) RaiseHalf(l, k);
}

}  // namespace

// The size s widens a shape until its clamps hold it. Only Diamond, BearHead and Towers read the
// variant, and only whether it is odd, so the other families repeat the same layout. Starting at
// 12 - cols centres a row on cell 12, as each tile is two cells wide.
Layout MakeShape(Family family, int s, int maxLayers, std::uint64_t variant) {
    Layout l;
    const int v = static_cast<int>(variant % 4);
    maxLayers = clampi(maxLayers, 1, Layout::LAYERS);
    switch (family) {
        case Family::Pyramid: {
            // With s = 6 this is 9 columns by 6 rows from cell 3, filling cells 3 to 20.
            const int cols = clampi(3 + s, 3, 12), rows = clampi(2 + (s * 2) / 3, 2, 11);
            HalfPyramid(l, 0, 12 - cols, 12 - rows, cols, rows, std::min(maxLayers, std::min(cols, rows)));
            break;
        }
        case Family::StepTemple: {
            const int cols = clampi(4 + s, 4, 12), rows = clampi(3 + (s * 2) / 3, 3, 11);
            const int x0 = 12 - cols, y0 = 12 - rows;
            StepPyramid(l, 0, x0, y0, cols, rows, std::min(maxLayers, 4));
            // Corner towers start on layer 1, where the step pyramid has already moved in by a
            // tile and left the corners free.
            if (s > 3) {
                const int h = std::min(maxLayers - 1, 1 + s / 3);
                Tower(l, 1, x0, y0, h);
                Tower(l, 1, x0 + 2 * (cols - 1), y0, h);
                Tower(l, 1, x0, y0 + 2 * (rows - 1), h);
                Tower(l, 1, x0 + 2 * (cols - 1), y0 + 2 * (rows - 1), h);
            }
            break;
        }
        case Family::Diamond: {
            // With s = 6 and an even variant, r is 5 and base 3, so rows widen from 3 tiles to 8
            // and narrow back to 3.
            const int r = clampi(2 + s / 2, 2, 5), base = clampi(1 + s / 3 + v % 2, 1, 6);
            for (int j = -r; j <= r; ++j) {
                const int width = std::min(12, base + r - std::abs(j));
                for (int i = 0; i < width; ++i) l.Add(0, 12 - width + 2 * i, 1 + 2 * (j + r));
            }
            raiseHalfUpTo(l, 0, maxLayers);
            break;
        }
        case Family::Honeycomb: {
            const int cols = clampi(4 + s, 4, 12), rows = clampi(3 + s / 2, 3, 11);
            const int x0 = 12 - cols, y0 = 12 - rows;
            for (int k = 0; k < maxLayers && cols - k > 1 && rows - k > 1; ++k) {
                Honeycomb(l, k, x0 + k, y0 + k, cols - k, rows - k);
            }
            break;
        }
        case Family::Rings: {
            const int cols = clampi(5 + s / 2, 5, 12), rows = clampi(4 + s / 2, 4, 11);
            const int x0 = 12 - cols, y0 = 12 - rows;
            Ring(l, 0, x0, y0, cols, rows, 1 + (s > 8));
            if (maxLayers > 1) Ring(l, 1, x0, y0, cols, rows, 1);
            // The core is four tiles narrower than the ring, which leaves a gap one tile wide
            // inside a ring of thickness 1: 7 by 6 around 3 by 2.
            const int ic = cols - 4, ir = rows - 4;
            if (ic > 0 && ir > 0) HalfPyramid(l, 0, 12 - ic, 12 - ir, ic, ir, std::min(maxLayers, 1 + s / 3));
            break;
        }
        case Family::Butterfly: {
            const int rows = clampi(5 + s / 2, 5, 11), y0 = 12 - rows;
            const int span = clampi(2 + s / 2, 2, 5);
            for (int j = 0; j < rows; ++j) {
                // Two lobes: a large upper wing and a smaller lower one.
                const double t = static_cast<double>(j) / std::max(1, rows - 1);
                // One sine hump spans the top 60% of the rows and a second, 0.7 as high, the rest.
                // With s = 4, row 2 of 7 has t = 0.33 and a sine near 0.98, so w is 4; where the
                // sine falls to 0, w stays at 1.
                const double lobe = t < 0.6 ? std::sin(t / 0.6 * 3.14159) : 0.7 * std::sin((t - 0.6) / 0.4 * 3.14159);
                const int w = std::max(1, static_cast<int>(std::lround(span * lobe + 0.4)));
                for (int i = 0; i < w; ++i) l.Add(0, 9 - 2 * i, y0 + 2 * j);
            }
            l.Mirror();
            // The body must stand before RaiseInner runs, since the innermost wing tiles at column
            // 9 find their right neighbour in it.
            for (int j = 1; j < rows - 1; ++j) Tower(l, 0, 11, y0 + 2 * j, std::min(maxLayers, 2 + (j % 2)));
            if (maxLayers > 1) RaiseInner(l, 0);
            break;
        }
        case Family::Spiral: {
            Spiral(l, 0, 11, 11, 12 + 7 * s);
            // Both spirals take the same path from the same start, so the shorter upper one lies
            // on the lower one's beginning.
            if (maxLayers > 1) Spiral(l, 1, 11, 11, 4 + 2 * s);
            Tower(l, 2, 11, 11, std::max(0, std::min(maxLayers - 2, 1 + s / 3)));
            break;
        }
        case Family::BearHead: {
            const double r = std::min(9.5, 4.5 + 0.6 * s);
            Disc(l, 0, 12, 13.5, r, v % 2 == 1);
            // One ear up and left of the head, its size tied to r; the mirror makes the other.
            Disc(l, 0, 12 - 0.8 * r, 13.5 - 0.85 * r, std::max(2.0, r * 0.42), false);
            l.Mirror();
            if (maxLayers > 1) {
                Disc(l, 1, 12, 16, std::max(2.2, r * 0.45), false);  // the snout
                l.Add(1, 12 - static_cast<int>(r * 0.45) - 2, 10);  // the eyes
                l.Mirror();
            }
            // Placed before the raise below, which would otherwise be free to take these cells
            // with a half-shifted tile.
            if (maxLayers > 2) l.Add(2, 11, 15);  // the nose
            if (maxLayers > 3) RaiseHalf(l, 1);
            break;
        }
        case Family::Bridge: {
            const int h = clampi(2 + s / 2, 2, maxLayers);
            const int span = clampi(2 + s / 2, 2, 6);
            // The road's span is centred on cell 12, and the 4 leaves room for a pier two tiles
            // wide at its left end: span 5 gives x0 = 3 and a road from cell 7.
            const int x0 = 12 - span - 4;
            for (int k = 0; k < h; ++k) Rect(l, k, x0, 6, 2, 2 + (k == 0));  // the left pier
            Rect(l, 0, x0 + 4, 8, span, 1);  // the road
            if (maxLayers > 1) Rect(l, 1, x0 + 5, 8, span - 1, 1);  // the deck, half a tile in
            l.Mirror();
            Honeycomb(l, 0, 12 - std::min(12, 4 + s), 14, std::min(12, 4 + s), clampi(1 + s / 3, 1, 4));  // the river
            break;
        }
        case Family::Cross: {
            const int arm = clampi(4 + s / 2, 4, 11), w = clampi(1 + s / 4, 1, 3);
            Rect(l, 0, 12 - w, 12 - arm, w, arm);
            // The upright bar is already down, so where the bars cross its tiles stay and
            // overlapping ones from this bar are refused.
            Rect(l, 0, 12 - arm, 12 - w, arm, w);
            const int c = clampi(2 + s / 3, 2, 5);
            HalfPyramid(l, 1, 12 - c, 12 - c, c, c, std::min(maxLayers - 1, c));
            break;
        }
        case Family::Heart: {
            const double r = std::min(6.0, 2.5 + 0.45 * s);
            Disc(l, 0, 12 - r * 0.9, 9, r, false);
            l.Mirror();
            const int tip = clampi(3 + s / 2, 3, 8);
            for (int j = 0; j < tip; ++j) {
                // Narrows from 12 tiles towards the point, with one tile less on odd rows: a tip
                // of 5 rows gives 12, 9, 7, 4, 2.
                const int width = std::max(1, static_cast<int>(std::lround((tip - j) * 12.0 / tip)) - (j % 2));
                for (int i = 0; i < width; ++i) l.Add(0, 12 - width + 2 * i, 9 + static_cast<int>(r) / 2 * 2 + 2 * j);
            }
            raiseHalfUpTo(l, 0, std::min(maxLayers, 3));
            break;
        }
        case Family::Towers: {
            const int cols = clampi(3 + s / 2, 3, 6), rows = clampi(3 + s / 3, 3, 5);
            const int x0 = 12 - 2 * cols + 1, y0 = 12 - 2 * rows + 1;
            // The base has two by two tiles for every tower, and the towers' one-cell shift sets
            // each across the middle of its four.
            Rect(l, 0, x0 - 1, y0 - 1, 2 * cols, 2 * rows);
            for (int j = 0; j < rows; ++j) {
                for (int i = 0; i < cols; ++i) {
                    const int di = std::min(i, cols - 1 - i), dj = std::min(j, rows - 1 - j);
                    // Heights grow towards the centre, with a chequered extra tile that the
                    // variant flips. On 3 by 3 towers with an even variant, a corner gets 1 and
                    // the centre 3, before the layer limit.
                    const int h = std::min(maxLayers - 1, 1 + di + dj + (v + i + j) % 2);
                    Tower(l, 1, x0 + 4 * i, y0 + 4 * j, h);
                }
            }
            break;
        }
        case Family::Turtle: {
            const int rowTiles[8] = {12, 8, 10, 12, 12, 10, 8, 12};
            const int rows = clampi(3 + s / 2, 3, 8);
            // The extra 1 makes room for the short row of three added below the body, so that the
            // whole stays centred.
            const int y0 = 12 - rows - 1;
            for (int r = 0; r < rows; ++r) {
                const int n = std::min(rowTiles[r], 4 + s);
                for (int i = 0; i < n; ++i) l.Add(0, 12 - n + 2 * i, y0 + 2 * r);
            }
            for (int x : {9, 11, 13}) l.Add(0, x, y0 + 2 * rows);
            for (int layer = 1; layer <= 3 && layer < maxLayers; ++layer) {
                // Upper layers are square and shrink by two: with 8 rows they are 6, 4 and 2 tiles
                // wide. On a small body n can reach zero or less, and the layer is skipped.
                const int n = std::min(8 - 2 * layer, rows - 2 * layer + 2);
                for (int i = 0; i < n; ++i) {
                    for (int j = 0; j < std::min(n, rows - layer); ++j)
                        l.Add(layer, 12 - n + 2 * i, y0 + 2 * layer + 2 * j);
                }
            }
            // Layer 3 is at most 2 by 2, so this adds at most a single tile on top.
            if (maxLayers > 4) RaiseHalf(l, 3);
            break;
        }
        case Family::Arena: {
            const int cols = clampi(6 + s / 2, 6, 12), rows = clampi(6 + s / 3, 6, 11);
            const int x0 = 12 - cols, y0 = 12 - rows;
            Ring(l, 0, x0, y0, cols, rows, 1);
            const int h = std::min(maxLayers, 2 + s / 2);
            Tower(l, 1, x0, y0, h - 1);
            Tower(l, 1, x0 + 2 * (cols - 1), y0, h - 1);
            Tower(l, 1, x0, y0 + 2 * (rows - 1), h - 1);
            Tower(l, 1, x0 + 2 * (cols - 1), y0 + 2 * (rows - 1), h - 1);
            // Three tiles narrower than the ring, so half a tile stays open all round: with 8
            // columns the ring fills cells 4 and 5, cell 6 is free and the court starts at 7.
            const int ic = cols - 3, ir = rows - 3;
            StepPyramid(l, 0, 12 - ic, 12 - ir, ic, ir, std::min(maxLayers, 3));
            break;
        }
        case Family::Count: break;
    }
    // The number of tiles is whatever Add accepted and may be odd: Diamond with s = 0, variant 0
    // and one layer gives 9.
    return l;
}

}  // namespace LevelGen

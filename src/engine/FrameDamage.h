#pragma once
// Where two frames' pictures may differ, told from their draw calls alone: a frame drawn
// over the last one needs to redraw only there.
//
// A pixel outside every rectangle of the damage is touched by the same calls, in the same
// order, in both frames (the calls left out are those that changed, and each of them is
// inside the damage), so it comes out the same. A call whose pixels would change under a
// clip (a picture stretched as it is drawn) is never cut by the damage's edge: the damage
// grows to hold it whole.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// One draw call of a frame, as far as its pixels go: every argument bit for bit, the
// texture's Id and the renderer's way of drawing it (the key), and the output pixels it
// may touch, its clip included (bounds; w == 0: none).
struct DrawnCall {
    std::array<std::uint32_t, 26> key{};
    std::uint64_t hash = 0;
    RectI bounds;
    bool exactInClip = true;
    // Fills in the hash from the key, once the key is written.
    void Seal();
    bool operator==(const DrawnCall& o) const { return hash == o.hash && key == o.key; }
};

// The output pixels a draw may touch: dst (before a rotation of degrees clockwise about
// center, relative to dst's top-left) with a pixel of margin, within the clip and output.
RectI DrawBounds(const Rect& dst, float degrees, Vec2 center, const RectI* clip, RectI output);

bool Intersects(const RectI& a, const RectI& b);
RectI Intersection(const RectI& a, const RectI& b);
bool ContainsRect(const RectI& outer, const RectI& inner);

// Disjoint rectangles of the output that cover every pixel where the picture of `next`
// may differ from that of `shown`, drawn into the same output; empty when the pictures are
// the same. False when so much differs that the frame is better drawn whole.
bool FrameDamage(const std::vector<DrawnCall>& shown, const std::vector<DrawnCall>& next, RectI output,
                 std::vector<RectI>& damage);

}  // namespace engine

/*
 * Limits drawing and touches below a node to its rectangle. BeginSubtree pushes a clip on a stack
 * shared by all masks and EndSubtree pops it and restores the one before, so the two calls must
 * come in nested pairs.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace engine::ui {

namespace {
std::vector<RectI>& ClipStack() {
    static std::vector<RectI> stack;
    return stack;
}
// The clip the engine draws canvases with: the letterboxed area, or none.
bool BaseClip(RectI& out) {
    const Rect vp = Screen::Viewport();
    // Borders narrower than two pixels on both axes count as no letterbox.
    if (vp.x < 2 && vp.y < 2) return false;
    out = {int(std::lround(vp.x)), int(std::lround(vp.y)), int(std::lround(vp.w)), int(std::lround(vp.h))};
    return true;
}
}  // namespace

void RectMask::BeginSubtree(DrawContext& ctx) {
    const Rect r = RectTransform::On(GetNode())->WorldRect();
    // Output y runs downwards, so the top left corner comes from the rectangle's upper edge.
    const Vec2 a = ctx.ToOutput({r.x, r.y + r.h}), b = ctx.ToOutput({r.x + r.w, r.y});
    RectI clip{int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x - a.x)), int(std::lround(b.y - a.y))};
    RectI outer;
    bool hasOuter = false;
    if (!ClipStack().empty()) {
        outer = ClipStack().back();
        hasOuter = true;
    } else {
        hasOuter = BaseClip(outer);
    }
    if (hasOuter) {
        const int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        const int x1 = std::min(clip.x + clip.w, outer.x + outer.w), y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        // A nested mask can only narrow the clip. Rectangles that do not meet give a size of 0
        // rather than a negative one, so nothing shows.
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    ClipStack().push_back(clip);
    ctx.Backend().SetClip(&ClipStack().back());
}

void RectMask::EndSubtree(DrawContext& ctx) {
    if (!ClipStack().empty()) ClipStack().pop_back();
    if (!ClipStack().empty()) {
        ctx.Backend().SetClip(&ClipStack().back());
        return;
    }
    RectI base;
    if (BaseClip(base)) ctx.Backend().SetClip(&base);
    else ctx.Backend().SetClip(nullptr);
}

bool RectMask::SubtreeHittable(Vec2 p) const {
    return RectTransform::On(GetNode())->WorldRect().Contains(p);
}

}  // namespace engine::ui

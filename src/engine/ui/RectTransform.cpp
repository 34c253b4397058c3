/*
 * Turns anchors, pivot and offsets into a node position and a local rectangle, and lines children
 * up in groups. A setter stores its value and calls Apply, which places this rectangle through
 * ApplyOwn, then its children, and rebuilds the node's LayoutGroup if the size changed. The group
 * writes its children's anchors, sizes and positions directly and applies each one. Parents must
 * be placed before children, since a child reads its parent's finished rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace engine::ui {

namespace {
bool Same(const Rect& a, const Rect& b) {
    // Compares sizes only. A new pivot shifts rect_ without resizing it, and then neither
    // onRectChanged nor a group rebuild is wanted.
    return std::fabs(a.w - b.w) < 1e-4f && std::fabs(a.h - b.h) < 1e-4f;
}
}  // namespace

RectTransform* RectTransform::On(Node* node) {
    if (auto* rt = node->Get<RectTransform>()) return rt;
    return node->AddBehaviour<RectTransform>();
}

void RectTransform::Awake() {
    static bool listening = false;
    if (!listening) {
        // A screen that changes shape places every screen layout again.
        Screen::AddDesignChangedListener([] { RectTransform::RefreshAll(); });
        listening = true;
    }
    ApplyOwn();
    NotifyLayoutChanged(GetNode());
}

Rect RectTransform::ParentRect() const {
    Node* p = GetNode()->Parent();
    if (p)
        if (auto* prt = p->Get<RectTransform>()) return prt->LocalRect();
    const float w = Screen::DesignWidth(), h = Screen::DesignHeight();
    return {-w / 2, -h / 2, w, h};
}

Rect RectTransform::WorldRect() const {
    const Affine& m = GetNode()->WorldTransform();
    const Vec2 a = m.Apply(Vec2{rect_.x, rect_.y});
    const Vec2 b = m.Apply(Vec2{rect_.x + rect_.w, rect_.y + rect_.h});
    // A negative scale swaps the corners, hence the minimum and the absolute size.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchor_min_ = min;
    anchor_max_ = max;
    Apply();
}
void RectTransform::SetPivot(Vec2 p) {
    pivot_ = p;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchored_ = p;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 d) {
    size_delta_ = d;
    Apply();
}
// Undoes the sum in ApplyOwn: with anchors spanning 400 of the parent's width, a width of 600
// stores a delta of 200. The anchors are read now, so set them first; changing them later keeps
// the delta and may alter the size.
void RectTransform::SetSize(Vec2 size) {
    const Rect p = ParentRect();
    size_delta_ = {size.x - (anchor_max_.x - anchor_min_.x) * p.w, size.y - (anchor_max_.y - anchor_min_.y) * p.h};
    Apply();
}
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchor_min_ = {0, 0};
    anchor_max_ = {1, 1};
    SetOffsets({left, bottom}, {-right, -top});
}
void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // offsetMin = anchored - size * pivot (relative to the anchor span), offsetMax likewise.
    size_delta_ = offsetMax - offsetMin;
    // Stretch with 20 on the left and 30 on the right gives a delta of -50 and, with a centred
    // pivot, an anchored x of -5. In a parent 1000 wide that is a width of 950 from -480 to 470.
    anchored_ = {offsetMin.x + size_delta_.x * pivot_.x, offsetMin.y + size_delta_.y * pivot_.y};
    Apply();
}

// Places this rectangle alone, without children or group, which lets a group resize itself in the
// middle of its own layout. The listener is called last, when position, rectangle and collider
// already agree.
void RectTransform::ApplyOwn() {
    const Rect p = ParentRect();
    const float ax0 = p.x + anchor_min_.x * p.w, ax1 = p.x + anchor_max_.x * p.w;
    const float ay0 = p.y + anchor_min_.y * p.h, ay1 = p.y + anchor_max_.y * p.h;
    const float w = std::max(0.f, ax1 - ax0 + size_delta_.x);
    const float h = std::max(0.f, ay1 - ay0 + size_delta_.y);
    const Vec2 pivotAt{Lerp(ax0, ax1, pivot_.x) + anchored_.x, Lerp(ay0, ay1, pivot_.y) + anchored_.y};
    Node* n = GetNode();
    const Vec3 old = n->LocalPosition();
    if (old.x != pivotAt.x || old.y != pivotAt.y) n->SetLocalPosition({pivotAt.x, pivotAt.y, old.z});
    const Rect before = rect_;
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    if (auto* box = n->Get<BoxCollider>()) {
        box->SetSize({w, h});
        box->SetOffset(rect_.Center());
    }
    if (!Same(before, rect_) && onRectChanged) onRectChanged();
}

// applying_ ends the loop when a listener or a layout comes back to this rectangle while it is
// being placed.
void RectTransform::Apply() {
    if (applying_) return;
    applying_ = true;
    const Rect before = rect_;
    ApplyOwn();
    Node* n = GetNode();
    for (std::size_t i = 0; i < n->ChildCount(); ++i)
        if (auto* c = n->Child(i)->Get<RectTransform>()) c->Apply();
    // Children are placed first. A move alone needs no rebuild, as the children's anchors follow
    // the rectangle.
    if (!Same(before, rect_))
        if (auto* g = n->Get<LayoutGroup>()) g->Rebuild();
    applying_ = false;
}

void RectTransform::RefreshAll() {
    World* w = World::Current();
    if (!w) return;
    for (Node* root : w->Roots()) {
        if (auto* rt = root->Get<RectTransform>()) {
            rt->Apply();
            continue;
        }
        // A canvas root without a rectangle of its own: its children are the roots.
        for (Node* c : root->Children())
            if (auto* rt = c->Get<RectTransform>()) rt->Apply();
    }
}

// ---- LayoutGroup

void NotifyLayoutChanged(Node* child) {
    if (!child || !child->Parent()) return;
    if (auto* g = child->Parent()->Get<LayoutGroup>()) g->MarkDirty();
}

void LayoutGroup::Awake() {
    RectTransform::On(GetNode());
    MarkDirty();
}

// Putting the layout off to Update lets several changes share one rebuild.
void LayoutGroup::MarkDirty() {
    dirty_ = true;
    SetWantsUpdate(true);
}

void LayoutGroup::Update(float) {
    if (dirty_) Rebuild();
    SetWantsUpdate(false);
}

void LayoutGroup::Rebuild() {
    dirty_ = false;
    Node* n = GetNode();
    auto* self = RectTransform::On(n);
    std::vector<RectTransform*> items;
    for (std::size_t i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        if (!c->ActiveSelf() || c->IsDestroyed()) continue;
        if (auto* rt = c->Get<RectTransform>()) items.push_back(rt);
    }
    // Takes the child's left and top edges in the group's space; area is the group's whole
    // rectangle, not the padded one. In a centred 400 by 300 group, a 100 by 50 child at left -190
    // and top 140 is 10 in and 10 down, so a centred pivot is anchored at (60, -35).
    auto placeAt = [](RectTransform* rt, float left, float top, float w, float h, const Rect& area) {
        // Children are anchored to the group's top-left corner.
        rt->anchor_min_ = rt->anchor_max_ = {0, 1};
        rt->size_delta_ = {w, h};
        const float px = left - area.x, py = top - (area.y + area.h);
        rt->anchored_ = {px + w * rt->pivot_.x, py - h * (1 - rt->pivot_.y)};
        rt->Apply();
    };
    auto alignOffset = [](Align a, float free) {
        // Children too big for the group start at its edge instead of spilling over on both sides.
        if (free <= 0) return 0.f;
        return a == Align::Start ? 0.f : a == Align::Center ? free / 2 : free;
    };

    // Main-axis extent of the children, to fit the content first.
    const bool horizontal = kind_ == Kind::Horizontal;
    if (kind_ != Kind::Grid) {
        float total = 0;
        for (auto* rt : items) total += horizontal ? rt->Size().x : rt->Size().y;
        if (!items.empty()) total += spacing * float(items.size() - 1);
        if (fitContent) {
            Vec2 size = self->Size();
            if (horizontal) size.x = total + padLeft + padRight;
            else size.y = total + padTop + padBottom;
            if (size.x != self->Size().x || size.y != self->Size().y) {
                // Without triggering a layout from inside this one.
                const Rect p = self->ParentRect();
                self->size_delta_ = {size.x - (self->anchor_max_.x - self->anchor_min_.x) * p.w,
                                     size.y - (self->anchor_max_.y - self->anchor_min_.y) * p.h};
                self->ApplyOwn();
            }
        }
        // Read after the fit, which may have changed the rectangle.
        const Rect r = self->LocalRect();
        const Rect area{r.x + padLeft, r.y + padBottom, r.w - padLeft - padRight, r.h - padTop - padBottom};
        float cursor = alignOffset(childAlign, (horizontal ? area.w : area.h) - total);
        for (auto* rt : items) {
            Vec2 s = rt->Size();
            const float cross = horizontal ? area.h : area.w;
            if (expandCross) (horizontal ? s.y : s.x) = cross;
            const float crossOff = alignOffset(crossAlign, cross - (horizontal ? s.y : s.x));
            if (horizontal) placeAt(rt, area.x + cursor, area.y + area.h - crossOff, s.x, s.y, r);
            else placeAt(rt, area.x + crossOff, area.y + area.h - cursor, s.x, s.y, r);
            cursor += (horizontal ? s.x : s.y) + spacing;
        }
        return;
    }
    // Grid: rows of fixed cells, left to right, top to bottom.
    const Rect r0 = self->LocalRect();
    const float innerW = r0.w - padLeft - padRight;
    int cols = columns;
    // n columns need only n - 1 gaps, so one gap is added to the width: 430 with cells of 100 and
    // gaps of 10 gives 440 / 110 = 4. At least one column is kept, since cols is a divisor below.
    if (cols <= 0) cols = std::max(1, int(std::floor((innerW + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
    const int rows = items.empty() ? 0 : (int(items.size()) + cols - 1) / cols;
    if (fitContent) {
        const float h = padTop + padBottom + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * gridSpacing.y;
        const Rect p = self->ParentRect();
        self->size_delta_.y = h - (self->anchor_max_.y - self->anchor_min_.y) * p.h;
        self->ApplyOwn();
    }
    const Rect r = self->LocalRect();
    const Rect area{r.x + padLeft, r.y + padBottom, r.w - padLeft - padRight, r.h - padTop - padBottom};
    // A single short row is aligned by the cells it has: 2 children in 4 columns make a block two
    // cells wide.
    const int usedCols = std::min<int>(cols, int(items.size()));
    const float blockW = float(usedCols) * cellSize.x + float(std::max(0, usedCols - 1)) * gridSpacing.x;
    const float blockH = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * gridSpacing.y;
    const float offX = alignOffset(childAlign, area.w - blockW);
    // Center is the default of crossAlign, and a grid of fixed height takes it as Start, so its
    // rows begin at the top; End moves them to the bottom.
    const float offY = alignOffset(crossAlign == Align::Center && !fitContent ? Align::Start : crossAlign,
                                   area.h - blockH);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int col = int(i) % cols, row = int(i) / cols;
        placeAt(items[i], area.x + offX + float(col) * (cellSize.x + gridSpacing.x),
                area.y + area.h - offY - float(row) * (cellSize.y + gridSpacing.y), cellSize.x, cellSize.y, r);
    }
}

}  // namespace engine::ui

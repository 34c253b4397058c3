#pragma once
// Screen layout: a rectangle placed in its parent's rectangle by anchors, a pivot and
// offsets, so a screen laid out once fits any portrait shape; and layout groups that line
// their children up in a row, a column or a grid.
//
//   auto* rt = engine::ui::RectTransform::On(node);
//   rt->SetAnchors({0.5f, 1}, {0.5f, 1});      // top centre of the parent
//   rt->SetPivot({0.5f, 1});
//   rt->SetSize({600, 120});
//   rt->SetAnchoredPosition({0, -40});         // 40 below the parent's top edge
//   rt->Stretch();                             // or: fill the parent
//
// Units are the parent's local units (design pixels under a canvas). A rectangle whose
// parent has none is placed in the screen's design area, centred on the origin (a
// canvas). Setting any value places the node (its local position) and every rectangle
// below it at once; a BoxCollider on the same node is kept the size of the rectangle.

#include <functional>

#include "engine/Components.h"
#include "engine/Node.h"

namespace engine::ui {

class RectTransform : public Behaviour {
public:
    // The node's RectTransform, added when it has none.
    static RectTransform* On(Node* node);

    Vec2 AnchorMin() const { return anchor_min_; }
    Vec2 AnchorMax() const { return anchor_max_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchored_; }
    Vec2 SizeDelta() const { return size_delta_; }

    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchor(Vec2 both) { SetAnchors(both, both); }
    void SetPivot(Vec2 p);
    void SetAnchoredPosition(Vec2 p);
    // The size beyond the anchors' span (the whole size when both anchors are the same).
    void SetSizeDelta(Vec2 d);
    // Sets the size delta so the rectangle has this size.
    void SetSize(Vec2 size);
    // Fill the parent, with insets from its edges (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Offsets of the corners from the anchors (as edited in a layout tool).
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // The rectangle in the node's own space (the pivot at the origin).
    Rect LocalRect() const { return rect_; }
    Vec2 Size() const { return {rect_.w, rect_.h}; }
    // The rectangle in world (canvas) units, ignoring rotation.
    Rect WorldRect() const;
    // The parent's rectangle this one is placed in.
    Rect ParentRect() const;

    // Places the node and everything below it again (after the screen changed shape).
    void Apply();
    // Applies every root rectangle of the current world.
    static void RefreshAll();

    // Told after the rectangle changed size (text re-wraps, layouts re-run).
    std::function<void()> onRectChanged;

    void Awake() override;

private:
    friend class LayoutGroup;
    void ApplyOwn();
    Vec2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchored_{};
    Vec2 size_delta_{100, 100};
    Rect rect_{-50, -50, 100, 100};
    bool applying_ = false;
};

// Lines up the direct children that have a RectTransform (and are active). Children are
// placed from the top-left corner of the padded rectangle. A group lays out when it is
// told to (Rebuild), and by itself on the next frame after a child was added or the group
// changed.
class LayoutGroup : public Behaviour {
public:
    enum class Kind { Horizontal, Vertical, Grid };
    // Where the block of children sits inside the rectangle when it is smaller.
    enum class Align { Start, Center, End };

    explicit LayoutGroup(Kind kind = Kind::Vertical) : kind_(kind) {}
    Kind GetKind() const { return kind_; }

    float spacing = 0;          // between children (grid: spacingY as well unless set)
    Vec2 gridSpacing{0, 0};     // grid: between columns, between rows
    float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    Align childAlign = Align::Start;       // along the main axis
    Align crossAlign = Align::Center;      // across it
    // Horizontal and vertical: stretch children across the group (their cross size).
    bool expandCross = false;
    // Grid: fixed cell size and column count (0: as many as fit).
    Vec2 cellSize{100, 100};
    int columns = 0;
    // Resize this rectangle to fit the children along the main axis (a scroll view's
    // content).
    bool fitContent = false;

    void SetPadding(float all) { padLeft = padRight = padTop = padBottom = all; }
    void Rebuild();
    void MarkDirty();

    void Awake() override;
    void Update(float) override;

private:
    Kind kind_;
    bool dirty_ = true;
};

// Finds the RectTransform parent's group and marks it for a new layout.
void NotifyLayoutChanged(Node* child);

}  // namespace engine::ui

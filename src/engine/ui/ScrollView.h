#pragma once

#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Drag to scroll the content (with inertia after a flick), held inside its limits,
// clipped to the view. The content is a child whose size is the scrollable area (a
// layout group with fitContent makes it the size of its children).
class ScrollView : public Behaviour {
public:
    // Makes the view (stretching to its parent unless resized) and its content node.
    static ScrollView* Create(Node* parent, bool vertical = true);

    bool horizontal = false, vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float dragThreshold = 20;         // design pixels before a press becomes a drag
    std::vector<std::function<void(Vec2)>> onValueChanged;

    Node* Content() const { return content_.Get(); }
    void SetContent(Node* content);
    // 0 to 1 on each axis: x 0 is the left end, y 1 the top (as a list starts).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);
    // Scrolls smoothly to a normalised position.
    TweenPtr ScrollTo(Vec2 normalized, float duration);
    // Scrolls so a descendant of the content is in view (centred where the limits allow).
    void ScrollToShow(Node* item, float duration = 0);
    // How far the content can move, in its units.
    Vec2 ScrollRange() const;
    Vec2 Velocity() const { return velocity_; }
    // A drag is moving the content (or, for a view that hands some drags on, them).
    virtual bool Dragging() const { return dragging_; }
    void StopMovement();

    void Awake() override;
    void Update(float dt) override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerMove(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;

    // Children that take presses (buttons) hand their drags here.
    void ChildPress(PointerEvent& e) { OnPointerDown(e); }

private:
    // The content's scroll offset: x from the left end, y from the top, both >= 0.
    Vec2 Offset() const;
    void SetOffset(Vec2 o);
    Vec2 Clamp(Vec2 o) const;
    float WorldScale() const;
    NodeRef content_;
    bool down_ = false, dragging_ = false;
    Vec2 press_screen_{}, press_offset_{};
    Vec2 velocity_{};
    struct Sample {
        double t;
        Vec2 offset;
    };
    std::vector<Sample> samples_;
};

// The scroll view above a node that forwards its drags (a button inside a list).
ScrollView* ScrollViewAbove(const Node* node);

}  // namespace engine::ui

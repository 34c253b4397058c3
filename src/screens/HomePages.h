#pragma once
// The home screen's paging: three pages side by side (shop, map, challenges) that a
// horizontal drag turns, the map's vertical scroll inside the map page, the router that
// hands each drag to one of the two by its first movement, and the highlight under the
// bottom tabs.

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::Screens {

// The paged container: its content holds the pages, each as wide as the view.
class ScrollSnapRect : public engine::Behaviour {
public:
    int startingPage = 1;
    float fastSwipeThresholdTime = 0.3f;      // seconds
    float fastSwipeThresholdDistance = 100;   // design units
    float decelerationRate = 10;
    engine::Node* content = nullptr;
    int pageCount = 3;
    // A picture behind the pages that one page covers wholly (the map): not drawn while
    // that page alone is on screen.
    engine::Node* backdrop = nullptr;
    int coveringPage = -1;
    // Told the new page at the start of each move.
    std::vector<std::function<void(int)>> onPageChanged;

    float PageWidth() const;
    int CurrentPage() const { return page_; }
    bool Moving() const { return moving_; }
    bool Dragging() const { return dragging_; }
    void SetPage(int index);        // at once
    void SetPageSmooth(int index);  // with the deceleration

    // A drag handed over by a router (screen points).
    void BeginDrag(engine::Vec2 at);
    void Drag(engine::Vec2 at);
    void EndDrag(engine::Vec2 at);

    void Start() override;
    void Update(float dt) override;

private:
    float ContentX() const;
    void SetContentX(float x);
    void MoveTo(int index);
    int page_ = 1;
    bool moving_ = false, dragging_ = false;
    float target_ = 0;
    engine::Vec2 dragStart_{};
    float contentAtStart_ = 0;
    double dragStartTime_ = 0;
};

// Which of two receivers a drag goes to: a first movement strictly more horizontal than
// vertical goes to the pages, any other (ties included) to the map.
enum class DragRoute { None, Pages, Map };
DragRoute RouteOf(engine::Vec2 firstMove);

// The map's vertical scroll view: hands drags that start sideways to the pages.
class ScrollRectEx : public engine::ui::ScrollView {
public:
    ScrollSnapRect* pages = nullptr;
    float routeThreshold = 8;  // design units of movement before the route is chosen

    bool Dragging() const override { return route_ == DragRoute::Pages || ScrollView::Dragging(); }
    DragRoute Route() const { return route_; }
    bool OnPointerDown(engine::PointerEvent& e) override;
    bool OnPointerMove(engine::PointerEvent& e) override;
    bool OnPointerUp(engine::PointerEvent& e) override;

private:
    bool down_ = false;
    engine::Vec2 start_{};
    DragRoute route_ = DragRoute::None;
};

// The router on the screen's touch area (drags that start beside the map).
class ScrollController : public engine::Behaviour {
public:
    ScrollSnapRect* pages = nullptr;
    ScrollRectEx* map = nullptr;
    float routeThreshold = 8;

    DragRoute Route() const { return route_; }
    bool OnPointerDown(engine::PointerEvent& e) override;
    bool OnPointerMove(engine::PointerEvent& e) override;
    bool OnPointerUp(engine::PointerEvent& e) override;

private:
    bool down_ = false;
    engine::Vec2 start_{};
    DragRoute route_ = DragRoute::None;
};

// The highlight under the bottom tab bar; "onPage:N" is broadcast when it arrives.
class BottomSlider : public engine::Behaviour {
public:
    static constexpr float SLIDE_SECONDS = 0.5f;
    std::vector<engine::Node*> locations;  // 0 shop, 1 map, 2 challenges
    engine::Node* slider = nullptr;
    void SlideTo(int index);
};

}  // namespace Mahjong::Screens

/*
 * Moves the home screen between side-by-side pages and decides whether a finger drag turns the
 * page or scrolls the map. The two pointer handlers hold back movement until the finger has gone
 * routeThreshold, then keep one route until release. A sideways drag becomes BeginDrag, Drag and
 * EndDrag on the page scroller, which then glides to a page through Update; other drags go to
 * ScrollView. The bottom slider is moved separately and broadcasts its page once its tween
 * completes.
 */
#include "screens/HomePages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
double Now() { return Engine::HasInstance() ? Engine::Instance().Time() : 0; }
}  // namespace

// An exact diagonal goes to the map: (30, 30) gives Map, (31, 30) gives Pages.
DragRoute RouteOf(Vec2 d) { return std::fabs(d.x) > std::fabs(d.y) ? DragRoute::Pages : DragRoute::Map; }

// ---- ScrollSnapRect

float ScrollSnapRect::PageWidth() const { return RectTransform::On(GetNode())->Size().x; }

float ScrollSnapRect::ContentX() const { return content ? RectTransform::On(content)->AnchoredPosition().x : 0; }

void ScrollSnapRect::SetContentX(float x) {
    if (!content) return;
    auto* rt = RectTransform::On(content);
    rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
    // Pages wholly beside the view are not drawn.
    const float w = PageWidth();
    // With w = 1000 and x = -300, page 0 spans -300 to 700 and page 1 starts at 700, so both are
    // active; page 2 starts at 1700 and is switched off.
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        const float left = x + float(i) * w;
        content->Child(i)->SetActive(left < w && left + w > 0);
    }
    // The exact float comparison works because SetPage and the end of a glide set this same
    // product, so the backdrop goes off only when the covering page is at rest in place.
    if (backdrop && coveringPage >= 0) backdrop->SetActive(x != -float(coveringPage) * w);
}

void ScrollSnapRect::Start() {
    SetPage(startingPage);
    SetWantsUpdate(false);
}

void ScrollSnapRect::SetPage(int index) {
    // pageCount must be at least 1, since clamp needs its upper bound not below its lower one.
    // Unlike MoveTo, this jump tells no listeners.
    page_ = std::clamp(index, 0, pageCount - 1);
    moving_ = false;
    SetContentX(-float(page_) * PageWidth());
}

void ScrollSnapRect::MoveTo(int index) {
    page_ = std::clamp(index, 0, pageCount - 1);
    target_ = -float(page_) * PageWidth();
    moving_ = true;
    SetWantsUpdate(true);
    // Iterating a copy lets a listener change onPageChanged during the call. Listeners hear the
    // page as the glide starts, even if it is the same page as before.
    auto listeners = onPageChanged;
    for (auto& fn : listeners)
        if (fn) fn(page_);
}

void ScrollSnapRect::SetPageSmooth(int index) { MoveTo(index); }

void ScrollSnapRect::BeginDrag(Vec2 at) {
    dragging_ = true;
    // Stops a running glide, so the finger catches the content where it is.
    moving_ = false;
    dragStart_ = at;
    contentAtStart_ = ContentX();
    dragStartTime_ = Now();
}

void ScrollSnapRect::Drag(Vec2 at) {
    if (!dragging_) return;
    const float w = PageWidth();
    // Held inside the first and last page, with a little give at the ends.
    const float x = contentAtStart_ + (at.x - dragStart_.x);
    // With three pages of width 1000 the content stays between -2200 and 200.
    SetContentX(std::clamp(x, -float(pageCount - 1) * w - w * 0.2f, w * 0.2f));
}

void ScrollSnapRect::EndDrag(Vec2 at) {
    if (!dragging_) return;
    Drag(at);
    dragging_ = false;
    const float w = PageWidth();
    const float dx = at.x - dragStart_.x;
    const double took = Now() - dragStartTime_;
    // A quick swipe turns one page from page_, which dragging leaves unchanged, however short the
    // move. Otherwise the nearest page wins: content at -600 with width 1000 rounds to page 1.
    if (took < fastSwipeThresholdTime && std::fabs(dx) > fastSwipeThresholdDistance && std::fabs(dx) < w) {
        MoveTo(page_ + (dx < 0 ? 1 : -1));
    } else {
        MoveTo(int(std::lround(-ContentX() / w)));
    }
}

void ScrollSnapRect::Update(float dt) {
    if (!moving_ || dragging_) {
        SetWantsUpdate(false);
        return;
    }
    const float x = ContentX();
    // Each frame covers a share of the remaining distance; the cap at 1 keeps a long frame from
    // overshooting.
    const float step = std::min(decelerationRate * dt, 1.f);
    const float next = x + (target_ - x) * step;
    // The steps shrink with the distance, so the last half unit is closed in one go to end the
    // glide.
    if (std::fabs(target_ - next) < 0.5f) {
        SetContentX(target_);
        moving_ = false;
        SetWantsUpdate(false);
        return;
    }
    SetContentX(next);
}

// ---- ScrollRectEx

bool ScrollRectEx::OnPointerDown(PointerEvent& e) {
    down_ = true;
    start_ = e.position;
    route_ = DragRoute::None;
    return ScrollView::OnPointerDown(e);
}

bool ScrollRectEx::OnPointerMove(PointerEvent& e) {
    if (!down_) return true;
    if (route_ == DragRoute::None) {
        const Vec2 d{e.position.x - start_.x, e.position.y - start_.y};
        if (d.x * d.x + d.y * d.y < routeThreshold * routeThreshold) return true;
        route_ = pages ? RouteOf(d) : DragRoute::Map;
        if (route_ == DragRoute::Pages) {
            // ScrollView already received the press, so its movement is stopped before the pages
            // take over.
            StopMovement();
            pages->BeginDrag(start_);
        }
    }
    if (route_ == DragRoute::Pages) {
        pages->Drag(e.position);
        return true;
    }
    return ScrollView::OnPointerMove(e);
}

bool ScrollRectEx::OnPointerUp(PointerEvent& e) {
    if (!down_) return true;
    down_ = false;
    const DragRoute route = route_;
    route_ = DragRoute::None;
    if (route == DragRoute::Pages) {
        pages->EndDrag(e.position);
        return true;
    }
    // A tap that never chose a route also ends here, pairing the press ScrollView was given.
    return ScrollView::OnPointerUp(e);
}

// ---- ScrollController

bool ScrollController::OnPointerDown(PointerEvent& e) {
    down_ = true;
    start_ = e.position;
    route_ = DragRoute::None;
    return true;
}

bool ScrollController::OnPointerMove(PointerEvent& e) {
    if (!down_) return true;
    if (route_ == DragRoute::None) {
        const Vec2 d{e.position.x - start_.x, e.position.y - start_.y};
        if (d.x * d.x + d.y * d.y < routeThreshold * routeThreshold) return true;
        route_ = RouteOf(d);
        // The chosen one hears the drag from its start.
        PointerEvent begin = e;
        begin.position = start_;
        begin.phase = PointerEvent::Phase::Down;
        if (route_ == DragRoute::Pages && pages) pages->BeginDrag(start_);
        // The qualified call runs ScrollView's own handler, bypassing any override that would
        // choose a route again.
        if (route_ == DragRoute::Map && map) map->ScrollView::OnPointerDown(begin);
    }
    if (route_ == DragRoute::Pages && pages) pages->Drag(e.position);
    if (route_ == DragRoute::Map && map) map->ScrollView::OnPointerMove(e);
    return true;
}

bool ScrollController::OnPointerUp(PointerEvent& e) {
    if (!down_) return true;
    down_ = false;
    if (route_ == DragRoute::Pages && pages) pages->EndDrag(e.position);
    if (route_ == DragRoute::Map && map) map->ScrollView::OnPointerUp(e);
    route_ = DragRoute::None;
    return true;
}

// ---- BottomSlider

void BottomSlider::SlideTo(int index) {
    if (!slider || index < 0 || index >= int(locations.size()) || !locations[std::size_t(index)]) return;
    const float x = locations[std::size_t(index)]->LocalPosition().x;
    // Ends the earlier slide so two tweens don't pull the slider at once.
    Tweens::Kill(slider);
    Tween::LocalMoveX(slider, x, SLIDE_SECONDS)->SetEase(Ease::OutQuad)->SetTarget(slider)->OnComplete([index] {
        MessageEventSystem::Broadcast(GameEvents::OnPage(index));
    });
}

}  // namespace Mahjong::Screens

/*
 * Moves a content node inside a clipped view by drag, flick or call. The pointer handlers, the
 * inertia in Update and the normalised setters all end in SetOffset, which shifts the content's
 * anchored position and tells the listeners. The position isn't stored: Offset reads it back from
 * the content's rectangle and ScrollRange from the two sizes, so resizing either needs no
 * bookkeeping. A press records the starting state, moves add samples, and the release turns them
 * into a velocity that Update spends.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

using detail::EnsureRectAndCollider;

ScrollView* ScrollViewAbove(const Node* node) {
    for (const Node* n = node ? node->Parent() : nullptr; n; n = n->Parent())
        if (auto* sv = n->Get<ScrollView>()) return sv;
    return nullptr;
}

ScrollView* ScrollView::Create(Node* parent, bool isVertical) {
    Node* view = CreateNode("ScrollView", parent);
    RectTransform::On(view)->Stretch();
    view->AddBehaviour<RectMask>();
    auto* sv = view->AddBehaviour<ScrollView>();
    sv->vertical = isVertical;
    sv->horizontal = !isVertical;
    Node* content = CreateNode("Content", view);
    auto* rt = RectTransform::On(content);
    if (isVertical) {
        // Pinned along the view's top edge with the pivot there too, so added height grows
        // downwards and the list starts at its top.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, 0});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({0, 0});
    }
    rt->SetAnchoredPosition({0, 0});
    sv->SetContent(content);
    return sv;
}

void ScrollView::Awake() {
    EnsureRectAndCollider(GetNode());
    SetWantsUpdate(false);
}

void ScrollView::SetContent(Node* content) { content_ = content ? content->Ref() : NodeRef(); }

Vec2 ScrollView::ScrollRange() const {
    Node* c = content_.Get();
    if (!c) return {0, 0};
    const Vec2 view = RectTransform::On(GetNode())->Size();
    const Vec2 size = RectTransform::On(c)->Size();
    // Content smaller than the view gives 0, which pins it to the start; a 300 high content in a
    // 100 high view can move 200.
    return {horizontal ? std::max(0.f, size.x - view.x) : 0, vertical ? std::max(0.f, size.y - view.y) : 0};
}

// The offset is measured from the content's resting place: its top edge at the view's top
// (scrolled down is positive), its left edge at the view's left (scrolled right positive).
Vec2 ScrollView::Offset() const {
    Node* c = content_.Get();
    if (!c) return {0, 0};
    const Rect view = RectTransform::On(GetNode())->LocalRect();
    auto* rt = RectTransform::On(c);
    const Rect cr = rt->LocalRect();
    const Vec3 p = c->LocalPosition();
    const float top = p.y + cr.y + cr.h, left = p.x + cr.x;
    return {view.x - left, top - (view.y + view.h)};
}

void ScrollView::SetOffset(Vec2 o) {
    Node* c = content_.Get();
    if (!c) return;
    const Vec2 now = Offset();
    const Vec2 d{o.x - now.x, o.y - now.y};
    if (d.x == 0 && d.y == 0) return;
    auto* rt = RectTransform::On(c);
    const Vec2 a = rt->AnchoredPosition();
    // Offset y grows as the content rises, while x grows as it moves left, hence the opposite
    // signs.
    rt->SetAnchoredPosition({a.x - d.x, a.y + d.y});
    const Vec2 np = NormalizedPosition();
    // Listeners run from a copy, so one may add or remove listeners during the loop.
    auto copy = onValueChanged;
    for (auto& fn : copy)
        if (fn) fn(np);
}

Vec2 ScrollView::Clamp(Vec2 o) const {
    const Vec2 r = ScrollRange();
    return {std::clamp(o.x, 0.f, r.x), std::clamp(o.y, 0.f, r.y)};
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 r = ScrollRange(), o = Offset();
    // With 200 to scroll, an offset of 50 gives y 0.75. An axis with nothing to scroll reports its
    // start, 0 or 1, instead of dividing by zero.
    return {r.x > 0 ? o.x / r.x : 0, r.y > 0 ? 1 - o.y / r.y : 1};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    const Vec2 r = ScrollRange();
    SetOffset(Clamp({std::clamp(p.x, 0.f, 1.f) * r.x, (1 - std::clamp(p.y, 0.f, 1.f)) * r.y}));
}
void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

TweenPtr ScrollView::ScrollTo(Vec2 normalized, float duration) {
    StopMovement();
    ScrollView* self = this;
    NodeRef node = GetNode()->Ref();
    const Vec2 from = NormalizedPosition();
    auto t = Tween::Value(0, 1, duration, [self, node, from, normalized](float k) {
        // The tween may outlive the view, so the node reference is tested before self is used.
        if (node) self->SetNormalizedPosition(Lerp(from, normalized, k));
    });
    // Lets OnPointerDown end the scroll with Tweens::Kill on this node.
    t->SetTarget(GetNode());
    return t;
}

void ScrollView::ScrollToShow(Node* item, float duration) {
    Node* c = content_.Get();
    if (!c || !item || !item->IsDescendantOf(c)) return;
    const Vec2 range = ScrollRange();
    const Rect view = RectTransform::On(GetNode())->LocalRect();
    // The item's centre in the view's space, then the offset that centres it.
    const Vec3 world = item->WorldPosition();
    const Vec3 inView = GetNode()->WorldToLocal(world);
    const Vec2 o = Offset();
    // For an item 30 below the view's centre the y difference is -30, so the offset grows by 30
    // and the content rises.
    Vec2 want{o.x + (inView.x - view.Center().x), o.y - (inView.y - view.Center().y)};
    want = Clamp(want);
    const Vec2 n{range.x > 0 ? want.x / range.x : 0, range.y > 0 ? 1 - want.y / range.y : 1};
    if (duration > 0) ScrollTo(n, duration);
    else SetNormalizedPosition(n);
}

void ScrollView::StopMovement() {
    velocity_ = {0, 0};
    SetWantsUpdate(false);
}

float ScrollView::WorldScale() const {
    const Affine& m = GetNode()->WorldTransform();
    const float s = std::sqrt(std::fabs(m.Det()));
    // OnPointerMove divides by this, so a collapsed transform counts as scale 1.
    return s > 1e-6f ? s : 1;
}

bool ScrollView::OnPointerDown(PointerEvent& e) {
    if (!GroupsAllowInteraction(GetNode())) return true;
    Tweens::Kill(GetNode());
    StopMovement();
    down_ = true;
    dragging_ = false;
    press_screen_ = e.position;
    press_offset_ = Offset();
    samples_.clear();
    return true;
}

bool ScrollView::OnPointerMove(PointerEvent& e) {
    if (!down_) return true;
    // Screen points to the content's units (a canvas is one to one unless scaled).
    const float k = (ScreenToSpace(GetNode(), {1, 0}).x - ScreenToSpace(GetNode(), {0, 0}).x) / WorldScale();
    const Vec2 d{(e.position.x - press_screen_.x) * k, (e.position.y - press_screen_.y) * k};
    if (!dragging_) {
        // Only enabled axes count: in a vertical view, 50 sideways and 3 down gives 9, below the
        // 400 of threshold 20 at k 1, so it is still a press.
        const float along = (horizontal ? d.x * d.x : 0) + (vertical ? d.y * d.y : 0);
        if (along < dragThreshold * dragThreshold * k * k) return true;
        dragging_ = true;
        press_screen_ = e.position;  // no jump by the threshold
        press_offset_ = Offset();
        return true;
    }
    // The whole drag since it began is applied to the starting offset, so after overshooting a
    // limit the finger has to come back to it before the content moves.
    const Vec2 target = Clamp({horizontal ? press_offset_.x - d.x : press_offset_.x,
                               vertical ? press_offset_.y + d.y : press_offset_.y});
    SetOffset(target);
    // Without an engine every sample is at 0, and OnPointerUp then finds no time span and starts
    // no flick.
    const double now = Engine::HasInstance() ? Engine::Instance().RealTime() : 0;
    samples_.push_back({now, target});
    while (samples_.size() > 8) samples_.erase(samples_.begin());
    return true;
}

bool ScrollView::OnPointerUp(PointerEvent&) {
    if (!down_) return true;
    down_ = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (!wasDragging || !inertia || samples_.size() < 2) return true;
    // Velocity over the last tenth of a second of the drag.
    const Sample last = samples_.back();
    Sample first = samples_.front();
    for (const Sample& s : samples_)
        if (last.t - s.t <= 0.1) {
            first = s;
            break;
        }
    const double dt = last.t - first.t;
    if (dt <= 1e-6) return true;
    // 40 units in 0.05 s gives 800 a second.
    velocity_ = {float((last.offset.x - first.offset.x) / dt), float((last.offset.y - first.offset.y) / dt)};
    SetWantsUpdate(true);
    return true;
}

void ScrollView::Update(float) {
    const float dt = Engine::Instance().UnscaledDeltaTime();
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) {
        SetWantsUpdate(false);
        return;
    }
    const Vec2 o = Offset();
    Vec2 next{o.x + velocity_.x * dt, o.y + velocity_.y * dt};
    const Vec2 clamped = Clamp(next);
    // An axis that hit its limit stops there, while the other may coast on.
    if (clamped.x != next.x) velocity_.x = 0;
    if (clamped.y != next.y) velocity_.y = 0;
    SetOffset(clamped);
    // A power of the frame time makes the slowdown independent of the frame rate: two steps of 0.5
    // s keep 0.135 in total, as one of 1 s does.
    const float keep = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * keep;
    if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) StopMovement();
}

}  // namespace engine::ui

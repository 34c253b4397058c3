#include "services/game/TutorialPresenter.h"

#include <algorithm>
#include <cmath>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "utils/Log.h"

namespace Mahjong {

using namespace engine;
using engine::ui::RectTransform;

namespace {

constexpr float kHolePadding = 14;      // design pixels of room around a spotlit element
constexpr float kRimWidth = 7;          // the bright rim around a hole
constexpr float kBubbleWidth = 920;
constexpr float kBubblePadX = 44, kBubblePadY = 26;  // the text's margins in the bubble
// The top and bottom anchors hug the gameplay HUD's bars (300 and 290 high): a bubble there
// hangs from under the top bar or stands on the bottom bar, over the board's margin.
constexpr float kTopAnchorFromEdge = 310, kBottomAnchorFromEdge = 300;
constexpr float kTextSize = 50;
constexpr Color kRimColor{1.0f, 0.93f, 0.62f, 0.95f};
constexpr Color kTextColor = Color::Hex(0x4a2c14);
// Where the finger's tip lies on the hand picture, from its centre (design pixels, y up):
// the glove points up and to the left.
constexpr Vec2 kFingerTip{-30, 43};
constexpr float kHandSize = 160;   // the hand's picture, square
constexpr float kBesideGap = 36;  // between a message and what it is placed beside

Vec2 Canvas(Vec2 screen) { return {screen.x - Screen::DesignWidth() / 2, screen.y - Screen::DesignHeight() / 2}; }

bool UnderCanvas(const Node* n) {
    for (const Node* p = n; p; p = p->Parent())
        if (p->EnabledCanvas()) return true;
    return false;
}

// The first node at or below n with something that has a size, and that size's rectangle
// in the node's own space.
bool LocalBounds(Node* n, Node*& owner, Rect& local) {
    if (!n) return false;
    if (auto* rt = n->Get<RectTransform>()) {
        owner = n;
        local = rt->LocalRect();
        return true;
    }
    if (auto* box = n->Get<BoxCollider>()) {
        owner = n;
        const Vec2 s = box->Size(), o = box->Offset();
        local = {o.x - s.x / 2, o.y - s.y / 2, s.x, s.y};
        return true;
    }
    if (auto* sprite = n->Get<SpriteRenderer>()) {
        owner = n;
        local = sprite->LocalBounds();
        return true;
    }
    for (std::size_t i = 0; i < n->ChildCount(); ++i)
        if (n->Child(i)->ActiveSelf() && LocalBounds(n->Child(i), owner, local)) return true;
    return false;
}

Node* Part(const char* name, Node* parent) { return ui::CreateNode(name, parent); }

ui::Image* Solid(Node* n, Color c) {
    auto* img = ui::AddImage(n, nullptr);
    img->color = c;
    return img;
}

void PlaceAt(Node* n, Rect r) {
    auto* rt = RectTransform::On(n);
    rt->SetAnchor({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSize({r.w, r.h});
    rt->SetAnchoredPosition(r.Center());
}

bool SameRects(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 0.5f || std::fabs(a[i].y - b[i].y) > 0.5f ||
            std::fabs(a[i].w - b[i].w) > 0.5f || std::fabs(a[i].h - b[i].h) > 0.5f)
            return false;
    return true;
}

}  // namespace

// ---- the blocker's touches

// Catches every touch on the blocker except those in a spotlight's hole, which go on to
// the element below.
class TutorialBlockerInput : public Behaviour {
public:
    explicit TutorialBlockerInput(TutorialPresenter* presenter) : presenter_(presenter) { MarkSubtreeHook(); }
    bool SubtreeHittable(Vec2 canvasPoint) const override { return !presenter_->InHole(canvasPoint); }
    bool OnPointerDown(PointerEvent&) override { return true; }
    bool OnPointerMove(PointerEvent&) override { return true; }
    bool OnPointerUp(PointerEvent&) override {
        presenter_->OnBlockerClick();
        return true;
    }

private:
    TutorialPresenter* presenter_;
};

namespace {
// The message box's touch-to-close area.
class HideButtonInput : public Behaviour {
public:
    explicit HideButtonInput(TutorialPopup* popup) : popup_(popup) {}
    bool OnPointerDown(PointerEvent&) override { return true; }
    bool OnPointerUp(PointerEvent&) override {
        if (popup_->onHideButton) popup_->onHideButton();
        return true;
    }

private:
    TutorialPopup* popup_;
};
}  // namespace

// ---- TutorialPopup

bool TutorialPopup::IsShown() const { return GetNode()->ActiveSelf() && !hiding_; }

void TutorialPopup::FitToText() {
    // The bubble grows with the text. Until the text has been laid out once, its height is
    // estimated from its length; the laid-out height corrects it on the next frame.
    const Vec2 laid = tutorialText->PreferredSize();
    float textHeight = laid.y;
    if (laid.x <= 0) {
        const float lineWidth = kBubbleWidth - 2 * kBubblePadX;
        const float charWidth = kTextSize * 0.56f;
        int lines = 0;
        std::size_t start = 0;
        const std::string& t = tutorialText->GetText();
        while (start <= t.size()) {
            std::size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            lines += std::max(1, int(std::ceil(float(end - start) * charWidth / lineWidth)));
            start = end + 1;
        }
        textHeight = float(lines) * kTextSize * 1.2f;
    }
    // Snug around the text: a line or two should not cover more of the board than needed.
    const float h = std::clamp(textHeight + 2 * kBubblePadY, 120.f, 720.f);
    auto* rt = RectTransform::On(GetNode());
    if (std::fabs(rt->Size().y - h) > 1) {
        rt->SetSize({kBubbleWidth, h});
        if (onResized) onResized();
    }
}

void TutorialPopup::Update(float) {
    if (GetNode()->ActiveSelf()) FitToText();
    // While the box grows its text is laid out at smaller sizes, where it breaks into other
    // lines: done once the text has been laid out at the box's full size (or the box went away).
    ++frames_;
    if (std::fabs(GetNode()->LocalScale().x - 1) < 1e-3f && std::fabs(GetNode()->LocalScale().y - 1) < 1e-3f) ++fitted_;
    const bool laidOut = tutorialText->PreferredSize().x > 0 && fitted_ > 2;
    if (!GetNode()->ActiveSelf() || laidOut || frames_ > 240) SetWantsUpdate(false);
}

void TutorialPopup::Show(const std::string& text, bool touchToClose) {
    Node* n = GetNode();
    if (hiding_) {
        // A new message while the last one shrinks away: that one finishes first.
        Tweens::Kill(n, true);
    }
    tutorialText->SetText(text);
    n->SetActive(true);
    FitToText();
    fitted_ = 0;
    frames_ = 0;
    SetWantsUpdate(true);
    Tweens::Kill(n);
    n->SetLocalScale({0, 0, 1});
    Tween::Scale(n, Vec3{1, 1, 1}, 1.0f)->SetEase(Ease::OutElastic)->SetUnscaled()->SetTarget(n);
    hideTutButton->SetActive(touchToClose);
}

void TutorialPopup::Hide(std::function<void()> done) {
    Node* n = GetNode();
    if (!n->ActiveSelf()) {
        if (done) done();
        return;
    }
    if (hiding_) {
        // Already on its way out: the caller is told together with the first one.
        auto first = std::move(hideDone_);
        hideDone_ = [first = std::move(first), done = std::move(done)] {
            if (first) first();
            if (done) done();
        };
        return;
    }
    hiding_ = true;
    hideDone_ = std::move(done);
    hideTutButton->SetActive(false);
    Tweens::Kill(n);
    NodeRef self = n->Ref();
    Tween::Scale(n, Vec3{0, 0, 1}, 0.2f)
        ->SetEase(Ease::InBack)
        ->SetUnscaled()
        ->SetTarget(n)
        ->OnComplete([this, self] {
            if (!self) return;
            self->SetActive(false);
            hiding_ = false;
            if (onResized) onResized();
            if (auto fn = std::exchange(hideDone_, nullptr)) fn();
        });
}

// ---- TutorialPresenter: building

TutorialPresenter* TutorialPresenter::Create(Node* parent, int sortOrder) {
    Node* root = nullptr;
    if (parent) {
        root = Part("TutorialPresenter", parent);
    } else {
        root = Node::Create("TutorialPresenter");
        root->AddBehaviour<engine::Canvas>()->sortOrder = sortOrder;
    }
    RectTransform::On(root)->Stretch();
    auto* self = root->AddBehaviour<TutorialPresenter>();
    self->SetWantsUpdate(false);
    auto& res = Resources::Instance();

    // The blocker: a full-screen touch catcher, and the dimming drawn as pieces around
    // the holes.
    self->blocker = Part("Blocker", root);
    RectTransform::On(self->blocker)->Stretch();
    self->blocker->AddBehaviour<BoxCollider>();
    RectTransform::On(self->blocker)->Apply();
    self->blocker->AddBehaviour<TutorialBlockerInput>(self);
    self->dim_ = Part("Dim", self->blocker);
    RectTransform::On(self->dim_)->Stretch();
    self->blocker->SetActive(false);

    self->spotlightsLayer = Part("Spotlights", root);
    RectTransform::On(self->spotlightsLayer)->Stretch();
    self->spotlightsLayer->SetActive(false);

    // The three anchors of the message box: under the top bar (the box hangs from it),
    // the middle, above the bottom bar (the box stands on it); anchored to the screen's
    // edges so a taller screen keeps them there.
    auto anchor = [root](const char* name, float y, float offset) {
        Node* n = Part(name, root);
        auto* rt = RectTransform::On(n);
        rt->SetAnchor({0.5f, y});
        rt->SetSize({kBubbleWidth, 10});
        rt->SetAnchoredPosition({0, offset});
        return n;
    };
    self->messagePosTop = anchor("MessagePosTop", 1, -kTopAnchorFromEdge);
    self->messagePosMid = anchor("MessagePosMid", 0.5f, 0);
    self->messagePosBottom = anchor("MessagePosBottom", 0, kBottomAnchorFromEdge);

    // The message box.
    Node* box = Part("TutorialPopup", root);
    PlaceAt(box, {-kBubbleWidth / 2, -100, kBubbleWidth, 200});
    auto* popup = box->AddBehaviour<TutorialPopup>();
    popup->SetWantsUpdate(false);
    popup->background = ui::AddImage(box, res.Load("UI/Widgets", "bubble"), ui::Image::Type::Sliced);
    Node* text = Part("tutorialText", box);
    RectTransform::On(text)->Stretch(kBubblePadX, kBubblePadY, kBubblePadX, kBubblePadY);
    popup->tutorialText = ui::AddText(text, "", kTextSize, kTextColor);
    popup->hideTutButton = Part("hideTutButton", box);
    RectTransform::On(popup->hideTutButton)->Stretch();
    popup->hideTutButton->AddBehaviour<BoxCollider>();
    RectTransform::On(popup->hideTutButton)->Apply();
    popup->hideTutButton->AddBehaviour<HideButtonInput>(popup);
    popup->hideTutButton->SetActive(false);
    popup->onHideButton = [self] { self->Close(); };
    popup->onResized = [self] {
        if (self->onMessagePlaced) self->onMessagePlaced();
    };
    box->SetActive(false);
    self->tutorialPopup = popup;
    // On a screen that changes shape (a turned phone, a resized window) the anchors move
    // with the edges; the message follows them on the next frame, once they are laid out.
    NodeRef overlay = root->Ref();
    self->designListener_ = Screen::AddDesignChangedListener([overlay] {
        if (!overlay) return;
        if (auto* presenter = overlay->Get<TutorialPresenter>(); presenter && presenter->MessageShown()) {
            presenter->replaceMessage_ = true;
            presenter->RefreshWantsUpdate();
        }
    });

    // The hand: its node sits on the finger's tip; the picture bobs towards the target.
    self->tutorialHand = Part("TutorialHand", root);
    RectTransform::On(self->tutorialHand)->SetSize({10, 10});
    Node* picture = Part("Picture", self->tutorialHand);
    auto* prt = RectTransform::On(picture);
    prt->SetSize({kHandSize, kHandSize});
    prt->SetAnchoredPosition(Vec2{0, 0} - kFingerTip);
    ui::AddImage(picture, res.Load("UI/Widgets", "tutHand"))->preserveAspect = true;
    self->tutorialHand->SetActive(false);
    return self;
}

// ---- showing

void TutorialPresenter::BringToFront() {
    // Inside a screen's canvas the overlay is its last child; an overlay on a canvas of its
    // own keeps its place among the roots (popups opened later stay above it).
    if (GetNode()->Parent()) GetNode()->SetAsLastSibling();
}

void TutorialPresenter::FinishPendingClose() {
    // A close still shrinking its box away ends now (and is announced) before the next
    // step shows anything.
    if (tutorialPopup->IsHiding()) Tweens::Kill(tutorialPopup->GetNode(), true);
    closing_ = false;
}

TutorialPresenter& TutorialPresenter::Show(const std::string& message, const std::optional<Element>& position) {
    BringToFront();
    FinishPendingClose();
    tutorialPopup->Show(message, false);
    Node* at = position ? position->Get() : nullptr;
    messageAnchor_ = at ? at->Ref() : NodeRef{};
    PlaceMessage();
    return *this;
}

void TutorialPresenter::PlaceMessage() {
    Rect r{};
    Node* at = messageAnchor_.Get();
    auto* box = RectTransform::On(tutorialPopup->GetNode());
    if (at && ElementRect(at, r)) {
        // Copy the anchor's position, kept inside the screen. At the top anchor the box
        // hangs from its top edge, at the bottom one it stands on its bottom edge, so its
        // growing with the text never pushes it over the bars.
        const bool beside = at == besideAnchor_.Get();
        const bool hangs = at == messagePosTop || (beside && besideHangs_);
        const bool stands = at == messagePosBottom || (beside && !besideHangs_);
        box->SetPivot({0.5f, hangs ? 1.0f : stands ? 0.0f : 0.5f});
        const float halfW = Screen::DesignWidth() / 2, halfH = Screen::DesignHeight() / 2;
        const Vec2 size = box->Size();
        Vec2 c = r.Center();
        c.x = std::clamp(c.x, -halfW + size.x / 2, halfW - size.x / 2);
        const float below = hangs ? size.y : stands ? 0 : size.y / 2;  // from the pivot down
        const float above = size.y - below;
        c.y = std::clamp(c.y, -halfH + below, halfH - above);
        box->SetAnchoredPosition(c);
    } else {
        box->SetPivot({0.5f, 0.5f});
        box->SetAnchoredPosition({0, 0});
    }
    if (onMessagePlaced) onMessagePlaced();
}

Node* TutorialPresenter::MessageAnchorBeside(const Rect& target, bool above) {
    Node* at = besideAnchor_.Get();
    if (!at) {
        at = Part("MessagePosBeside", GetNode());
        RectTransform::On(at)->SetSize({kBubbleWidth, 10});
        besideAnchor_ = at->Ref();
    }
    besideHangs_ = !above;
    // Above, the box stands a gap over the target; below, it hangs under the hand that
    // points up at the target from below (the picture reaches about its size under it).
    const float y = above ? target.y + target.h + kBesideGap : target.y - kHandSize - kBesideGap;
    RectTransform::On(at)->SetAnchoredPosition({target.Center().x, y});
    return at;
}

void TutorialPresenter::OnDestroy() { Screen::RemoveDesignChangedListener(designListener_); }

void TutorialPresenter::SetBlockerColor(Color c) {
    blockerColor_ = c;
    for (std::size_t i = 0; i < dim_->ChildCount(); ++i)
        if (auto* img = dim_->Child(i)->Get<ui::Image>()) img->color = c;
}

TutorialPresenter& TutorialPresenter::SetAllowClickAnywhereToClose(bool allow, bool invisible) {
    FinishPendingClose();
    SetBlockerColor(invisible ? _blockerInvisibleColor : _blockerDefaultColor);
    blocker->SetActive(allow);
    _allowClickToClose = allow;
    tutorialPopup->hideTutButton->SetActive(allow && tutorialPopup->IsShown());
    if (allow) RebuildDim();
    return *this;
}

TutorialPresenter& TutorialPresenter::ShowSpotlight(const std::vector<Element>& targets, bool invisible) {
    if (targets.empty()) return *this;
    BringToFront();
    FinishPendingClose();
    blocker->SetActive(true);
    if (invisible) SetBlockerColor(_blockerInvisibleColor);
    spotlightsLayer->SetActive(true);
    for (Spot& s : spots_)
        if (Node* n = s.node.Get()) n->Destroy();
    spots_.clear();
    for (const Element& target : targets) {
        // The spotlight: a bright rim around the hole cut in the dimming.
        Node* spot = Part("Spotlight", spotlightsLayer);
        for (const char* edge : {"Left", "Right", "Top", "Bottom"}) Solid(Part(edge, spot), kRimColor);
        spots_.push_back({target, spot->Ref(), {}});
        FitTo(spot, target.Get());
    }
    FollowTargets();
    RebuildDim();
    RefreshWantsUpdate();
    return *this;
}

void TutorialPresenter::FitTo(Node* spotlight, Node* element) {
    Rect r{};
    if (!spotlight || !element || !ElementRect(element, r)) {
        if (spotlight) spotlight->SetActive(false);
        return;
    }
    r = {r.x - kHolePadding, r.y - kHolePadding, r.w + 2 * kHolePadding, r.h + 2 * kHolePadding};
    spotlight->SetActive(true);
    spotlight->SetRotation(0);
    PlaceAt(spotlight, r);
    for (Spot& s : spots_)
        if (s.node.Get() == spotlight) s.rect = r;
    // The rim, just outside the hole.
    const float w = r.w, h = r.h, k = kRimWidth;
    const Rect edges[4] = {{-w / 2 - k, -h / 2 - k, k, h + 2 * k},
                           {w / 2, -h / 2 - k, k, h + 2 * k},
                           {-w / 2, h / 2, w, k},
                           {-w / 2, -h / 2 - k, w, k}};
    for (std::size_t i = 0; i < 4 && i < spotlight->ChildCount(); ++i) PlaceAt(spotlight->Child(i), edges[i]);
}

TutorialPresenter& TutorialPresenter::ShowHand(const std::optional<Element>& target, float degrees) {
    if (!target || !target->Get()) return *this;
    BringToFront();
    FinishPendingClose();
    handTarget_ = *target;
    handRotation_ = degrees;
    tutorialHand->SetActive(true);
    tutorialHand->SetRotation(degrees);
    PlaceHand();
    // The picture nudges towards the target and back.
    Node* picture = tutorialHand->Child(0);
    Tweens::Kill(picture);
    const Vec2 rest = Vec2{0, 0} - kFingerTip;
    RectTransform::On(picture)->SetAnchoredPosition(rest);
    const Vec3 from = picture->LocalPosition();
    const Vec3 to{from.x * 0.72f, from.y * 0.72f, from.z};
    Tween::LocalMove(picture, to, 0.45f)
        ->SetEase(Ease::InOutSine)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetUnscaled()
        ->SetTarget(picture);
    RefreshWantsUpdate();
    return *this;
}

void TutorialPresenter::HideHand() {
    if (tutorialHand->ChildCount() > 0) Tweens::Kill(tutorialHand->Child(0));
    tutorialHand->SetActive(false);
    handTarget_ = NodeRef();
    RefreshWantsUpdate();
}

void TutorialPresenter::HideBlocker() {
    // Without the blocker its holes mean nothing: the lights go with it (a touched tile
    // flying off would otherwise drag a rim across the board).
    blocker->SetActive(false);
    spotlightsLayer->SetActive(false);
    RefreshWantsUpdate();
}

void TutorialPresenter::Close() {
    spotlightsLayer->SetActive(false);
    for (Spot& s : spots_)
        if (Node* n = s.node.Get()) n->Destroy();
    spots_.clear();
    HideHand();
    if (closing_) return;  // one close at a time: its end is announced once
    closing_ = true;
    NodeRef self = GetNode()->Ref();
    tutorialPopup->Hide([this, self] {
        if (self) CloseFinished();
    });
}

void TutorialPresenter::CloseFinished() {
    if (!closing_) return;  // a new step was shown meanwhile
    closing_ = false;
    blocker->SetActive(false);
    _allowClickToClose = false;
    RefreshWantsUpdate();
    MessageEventSystem::Broadcast(GameEvents::ON_TUTORIAL_CLOSE);
}

void TutorialPresenter::RunAfter(float seconds, std::function<void()> call) {
    auto seq = Sequence::Create();
    seq->AppendInterval(seconds).AppendCallback(std::move(call));
    seq->SetTarget(GetNode());
}

void TutorialPresenter::OnBlockerClick() {
    Log::Info("BlockerClicked");
    if (_allowClickToClose) Close();
}

// ---- following the targets

bool TutorialPresenter::ElementRect(Node* element, Rect& out) {
    Node* owner = nullptr;
    Rect local{};
    if (!element || element->IsDestroyed() || !LocalBounds(element, owner, local)) return false;
    const Affine& m = owner->WorldTransform();
    const Vec2 corners[4] = {m.Apply(Vec2{local.x, local.y}), m.Apply(Vec2{local.x + local.w, local.y}),
                             m.Apply(Vec2{local.x, local.y + local.h}),
                             m.Apply(Vec2{local.x + local.w, local.y + local.h})};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    const bool screenSpace = UnderCanvas(owner);
    Camera* camera = screenSpace ? nullptr : Camera::Main();
    if (!screenSpace && !camera) return false;
    for (Vec2 c : corners) {
        const Vec2 p = screenSpace ? c : Canvas(camera->WorldToScreenPoint(Vec3{c.x, c.y, 0}));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (!std::isfinite(lo.x) || !std::isfinite(hi.y)) return false;
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void TutorialPresenter::FollowTargets() {
    for (Spot& s : spots_) {
        Node* spot = s.node.Get();
        Node* target = s.target.Get();
        if (!spot) continue;
        if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) {
            // The element went (a matched tile): so does its light, not left as a rim.
            spot->SetActive(false);
            s.rect = {};
            continue;
        }
        FitTo(spot, target);
    }
}

void TutorialPresenter::PlaceHand() {
    Rect r{};
    Node* target = handTarget_.Get();
    if (!target || !ElementRect(target, r)) return;
    RectTransform::On(tutorialHand)->SetAnchoredPosition(HandTipFor(r, handRotation_));
}

Vec2 TutorialPresenter::HandTipFor(const Rect& target, float degrees) {
    // The hand lies beyond its fingertip (the picture's centre is at -kFingerTip from the
    // tip, turned with the hand): the tip goes where that line leaves the target, so the
    // finger touches the target's edge and the hand covers none of it.
    const float a = degrees * 3.14159265f / 180.f;
    const Vec2 back = Vec2{0, 0} - kFingerTip;
    Vec2 u{back.x * std::cos(a) - back.y * std::sin(a), back.x * std::sin(a) + back.y * std::cos(a)};
    const float len = std::sqrt(u.x * u.x + u.y * u.y);
    if (len <= 0) return target.Center();
    u = {u.x / len, u.y / len};
    const float hw = target.w / 2, hh = target.h / 2;
    const float tx = std::fabs(u.x) > 1e-4f ? hw / std::fabs(u.x) : 1e30f;
    const float ty = std::fabs(u.y) > 1e-4f ? hh / std::fabs(u.y) : 1e30f;
    const float t = std::min(tx, ty);
    return {target.Center().x + u.x * t, target.Center().y + u.y * t};
}

Vec2 TutorialPresenter::HandTargetPoint() const {
    Rect r{};
    Node* target = handTarget_.Get();
    if (!target || !ElementRect(target, r)) return HandPoint();
    return r.Center();
}

Rect TutorialPresenter::HandRect() const {
    Rect r{};
    if (tutorialHand->ChildCount() == 0 || !ElementRect(tutorialHand->Child(0), r)) return {};
    return r;
}

bool TutorialPresenter::InHole(Vec2 p) const {
    if (!spotlightsLayer->ActiveSelf()) return false;
    for (const Spot& s : spots_)
        if (s.node && s.node->ActiveSelf() && s.rect.Contains(p)) return true;
    return false;
}

void TutorialPresenter::RebuildDim() {
    std::vector<Rect> holes;
    if (spotlightsLayer->ActiveSelf())
        for (const Spot& s : spots_)
            if (s.node && s.node->ActiveSelf() && s.rect.w > 0 && s.rect.h > 0) holes.push_back(s.rect);
    if (dim_->ChildCount() > 0 && SameRects(holes, dimHoles_)) return;
    dimHoles_ = holes;
    for (Node* c : dim_->Children()) c->Destroy();
    // Cut the screen into a grid along every hole's edges and dim each run of cells that
    // lies outside every hole.
    const float halfW = Screen::DesignWidth() / 2, halfH = Screen::DesignHeight() / 2;
    std::vector<float> xs{-halfW, halfW}, ys{-halfH, halfH};
    for (const Rect& h : holes) {
        xs.push_back(std::clamp(h.x, -halfW, halfW));
        xs.push_back(std::clamp(h.x + h.w, -halfW, halfW));
        ys.push_back(std::clamp(h.y, -halfH, halfH));
        ys.push_back(std::clamp(h.y + h.h, -halfH, halfH));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        const float y0 = ys[j], y1 = ys[j + 1];
        std::size_t i = 0;
        while (i + 1 < xs.size()) {
            auto covered = [&](std::size_t k) {
                const Vec2 c{(xs[k] + xs[k + 1]) / 2, (y0 + y1) / 2};
                return std::any_of(holes.begin(), holes.end(), [c](const Rect& h) { return h.Contains(c); });
            };
            if (covered(i)) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end + 1 < xs.size() && !covered(end)) ++end;
            Node* piece = Part("Piece", dim_);
            PlaceAt(piece, {xs[i], y0, xs[end] - xs[i], y1 - y0});
            Solid(piece, blockerColor_);
            i = end;
        }
    }
}

void TutorialPresenter::RefreshWantsUpdate() {
    SetWantsUpdate(replaceMessage_ || tutorialHand->ActiveSelf() || (spotlightsLayer->ActiveSelf() && !spots_.empty()));
}

void TutorialPresenter::Update(float) {
    if (replaceMessage_) {
        // The screen changed shape: the message goes back to its anchor, which followed
        // the screen's edge, and the screen keeps clear of it there.
        replaceMessage_ = false;
        if (MessageShown()) PlaceMessage();
        RefreshWantsUpdate();
    }
    FollowTargets();
    if (blocker->ActiveSelf()) RebuildDim();
    if (tutorialHand->ActiveSelf()) PlaceHand();
}

// ---- what is shown

bool TutorialPresenter::BlockerActive() const { return blocker->ActiveSelf(); }

std::size_t TutorialPresenter::SpotlightCount() const {
    if (!spotlightsLayer->ActiveSelf()) return 0;
    std::size_t n = 0;
    for (const Spot& s : spots_)
        if (s.node && s.node->ActiveSelf()) ++n;
    return n;
}

std::vector<Rect> TutorialPresenter::SpotlightRects() const {
    std::vector<Rect> out;
    if (!spotlightsLayer->ActiveSelf()) return out;
    for (const Spot& s : spots_)
        if (s.node && s.node->ActiveSelf()) out.push_back(s.rect);
    return out;
}

bool TutorialPresenter::HandShown() const { return tutorialHand->ActiveSelf(); }

Vec2 TutorialPresenter::HandPoint() const { return RectTransform::On(tutorialHand)->AnchoredPosition(); }

float TutorialPresenter::HandRotation() const { return tutorialHand->Rotation(); }

bool TutorialPresenter::MessageShown() const { return tutorialPopup->IsShown(); }

std::string TutorialPresenter::MessageText() const { return tutorialPopup->tutorialText->GetText(); }

Vec2 TutorialPresenter::MessagePoint() const {
    return RectTransform::On(tutorialPopup->GetNode())->AnchoredPosition();
}

Rect TutorialPresenter::MessageRestRect() const {
    if (!MessageShown() || tutorialPopup->IsHiding()) return {};
    const auto* box = RectTransform::On(tutorialPopup->GetNode());
    const Vec2 at = box->AnchoredPosition(), size = box->Size(), pivot = box->Pivot();
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

Rect TutorialPresenter::MessageRect() const {
    Rect r{};
    if (!MessageShown() || !ElementRect(tutorialPopup->GetNode(), r)) return {};
    return r;
}

bool TutorialPresenter::Active() const {
    return blocker->ActiveSelf() || tutorialPopup->GetNode()->ActiveSelf() || HandShown() || SpotlightCount() > 0;
}

}  // namespace Mahjong

#include "screens/Toaster.h"

#include <algorithm>

#include "engine/Screen.h"
#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {

// What the player touched in this frame, on screen in canvas units: the widget that took
// the touch (or the nearest one holding what was hit); empty when nothing was touched.
Rect JustTouched() {
    const auto& events = Engine::Instance().GetInput().PointerEvents();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        for (Node* n = it->pressTarget ? it->pressTarget.Get() : it->hit.Get(); n; n = n->Parent())
            if (auto* rt = n->Get<RectTransform>()) return rt->WorldRect();
        // A touch on the board: the finger's own patch.
        constexpr float finger = 120;
        const Vec2 at{it->position.x - Screen::DesignWidth() / 2, it->position.y - Screen::DesignHeight() / 2};
        return {at.x - finger / 2, at.y - finger / 2, finger, finger};
    }
    return {};
}

bool Crosses(const Rect& a, const Rect& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

// The node owns the toaster, which registers itself as it is added.
std::unique_ptr<Toaster> Toaster::MakeInstance() {
    {
        Node* root = Node::Create("Toaster");
        root->AddBehaviour<Canvas>()->sortOrder = SORT_ORDER;
        root->SurviveSceneChanges();
        Node* view = Kit::Box("Toast", root, {820, 150}, {0, 260});
        AddImage(view, Kit::Widget("toastPanel"), Image::Type::Sliced);
        engine::ui::Text* text = Kit::Label("Text", view, "", 50, {760, 120}, {0, 0}, Kit::kTitleText);
        view->SetColor(Color{1, 1, 1, 0});
        auto* t = root->AddBehaviour<Toaster>();
        t->Text = text;
        t->animator = view->AddBehaviour<anim::Animator>();
        // Pops in, stays, fades away.
        t->animator->AddClip(anim::Clip("ShowToast")
                                 .Fade("", 0, 0.2f, 0, 1)
                                 .Scale("", 0, 0.25f, 0.7f, 1, Ease::OutBack)
                                 .Fade("", 1.7f, 0.3f, 1, 0));
        t->ShowToastHash = anim::StateId("ShowToast");
    }
    return nullptr;
}

void Toaster::OnDestroy() {
    Withdraw();
    if (&GameHooks::Toaster() == this) GameHooks::SetToaster(nullptr);
}

void Toaster::ShowToast(const std::string& text) {
    if (Text) Text->SetText(text);
    // Clear of the button or row the player just pressed, which the message speaks of.
    if (Node* view = animator ? animator->GetNode() : nullptr) {
        auto* rt = RectTransform::On(view);
        const Rect touched = JustTouched();
        const float limit = (Screen::DesignHeight() - rt->Size().y) / 2;
        for (float y : PLACES) {
            const float at = std::clamp(y, -limit, limit);
            rt->SetAnchoredPosition({0, at});
            if (!Crosses(ToastRect(), touched)) break;
        }
        if (Crosses(ToastRect(), touched)) rt->SetAnchoredPosition({0, PLACES[0]});
    }
    GetNode()->SetAsLastSibling();
    ++shown_;
    if (animator) animator->Play(ShowToastHash);
}

const std::string& Toaster::CurrentText() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return Text ? Text->GetText() : none;
}

Rect Toaster::ToastRect() const {
    Node* view = animator ? animator->GetNode() : nullptr;
    if (!view) return {};
    // At its full size (the pop-in grows it from smaller).
    const Vec2 size = RectTransform::On(view)->Size();
    const Vec2 at = RectTransform::On(view)->AnchoredPosition();
    return {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
}

bool Toaster::Showing() const { return animator && animator->IsPlaying(); }

}  // namespace Mahjong::Screens

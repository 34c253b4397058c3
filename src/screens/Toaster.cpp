#include "screens/Toaster.h"

#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
Toaster* g_toaster = nullptr;
}

Toaster& Toaster::Instance() {
    if (!g_toaster) {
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
    return *g_toaster;
}

bool Toaster::HasInstance() { return g_toaster != nullptr; }

void Toaster::Awake() { g_toaster = this; }

void Toaster::OnDestroy() {
    if (g_toaster == this) g_toaster = nullptr;
    if (&Gameplay::GameplayServices::Toaster() == this) Gameplay::GameplayServices::SetToaster(nullptr);
}

void Toaster::ShowToast(const std::string& text) {
    if (Text) Text->SetText(text);
    GetNode()->SetAsLastSibling();
    ++shown_;
    if (animator) animator->Play(ShowToastHash);
}

const std::string& Toaster::CurrentText() const {
    static const std::string none;
    return Text ? Text->GetText() : none;
}

bool Toaster::Showing() const { return animator && animator->IsPlaying(); }

}  // namespace Mahjong::Screens

#include "screens/LevelChanger.h"

#include <memory>

#include "engine/ui/RectTransform.h"
#include "screens/PopupKit.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

// The node owns the changer, which registers itself as it is added.
std::unique_ptr<LevelChanger> LevelChanger::MakeInstance() {
    {
        Node* root = Node::Create("LevelChanger");
        root->AddBehaviour<Canvas>()->sortOrder = 2000;
        root->SurviveSceneChanges();
        // The curtain reaches past the design area, so a taller screen is covered too.
        Node* curtain = CreateNode("Curtain", root);
        RectTransform::On(curtain)->Stretch(-300, -400, -300, -400);
        // Drawn over a scene change only, while both scenes' pictures are in memory: it is
        // stretched as it is drawn rather than kept in a copy the size of the screen.
        const SpritePtr picture = Resources::Instance().Load("Backgrounds/Curtain");
        if (picture && picture->texture) picture->texture->DrawWithoutCopies();
        AddImage(curtain, picture)->preserveAspect = false;
        curtain->SetAlpha(0);
        Node* blocker = CreateNode("Blocker", root);
        RectTransform::On(blocker)->Stretch(-300, -400, -300, -400);
        blocker->AddBehaviour<TouchBlocker>();
        blocker->SetActive(false);
        Text* loading = Kit::Label("LoadingText", root, "Loading...", 64, {800, 100}, {0, -300}, Kit::kTitleText);
        loading->outlineWidth = 4;
        loading->outlineColor = Color::Hex(Kit::kTitleOutline);
        loading->GetNode()->SetActive(false);
        auto* changer = root->AddBehaviour<LevelChanger>();
        changer->LoadingText = loading;
        changer->blocker = blocker;
        changer->animator = curtain->AddBehaviour<anim::Animator>();
        changer->animator->AddClip(anim::Clip("Close").Fade("", 0, CURTAIN_SECONDS, 0, 1).Unscaled());
        changer->animator->AddClip(anim::Clip("Open").Fade("", 0, CURTAIN_SECONDS, 1, 0).Unscaled());
        changer->AnimationCloseHash = anim::StateId("Close");
        changer->AnimationOpenHash = anim::StateId("Open");
    }
    return nullptr;
}

void LevelChanger::Awake() {
    if (SceneFlow::HasInstance()) SceneFlow::Instance().SetChanger(this);
}

void LevelChanger::OnDestroy() {
    Withdraw();
    if (SceneFlow::HasInstance()) SceneFlow::Instance().SetChanger(nullptr);
}

void LevelChanger::LoadScene(std::string_view sceneName, bool skipCloseAnim) {
    sceneToLoad = std::string(sceneName);
    if (phase_ == Phase::Closing) return;  // the curtain is on its way: it loads the newest name
    if (phase_ == Phase::Loading) {
        loadAgain_ = true;  // the scene loading now is followed by this one, still covered
        return;
    }
    if (skipCloseAnim) {
        OnAnimCloseFinish();
        return;
    }
    phase_ = Phase::Closing;
    if (blocker) blocker->SetActive(true);
    ++closePlays_;
    animator->Play(AnimationCloseHash)->OnEnd([this] { OnAnimCloseFinish(); });
}

void LevelChanger::DropPending() {
    if (phase_ != Phase::Closing && phase_ != Phase::Loading) return;
    ++loadSerial_;  // a load under way reports to nobody
    loadAgain_ = false;
    OpenCurtain();
}

void LevelChanger::OpenCurtain() {
    if (blocker) blocker->SetActive(false);
    if (LoadingText) LoadingText->GetNode()->SetActive(false);
    phase_ = Phase::Opening;
    ++openPlays_;
    animator->Play(AnimationOpenHash)->OnEnd([this] {
        if (phase_ == Phase::Opening) phase_ = Phase::Idle;
    });
}

void LevelChanger::OnAnimCloseFinish() {
    phase_ = Phase::Loading;
    loadAgain_ = false;
    // Covered while the scene loads: without the closing curtain the screen would show the
    // new scene, unfinished, for the frame before its completion.
    if (animator) {
        animator->Stop();
        animator->GetNode()->SetAlpha(1);
    }
    if (LoadingText) LoadingText->GetNode()->SetActive(true);
    const int serial = ++loadSerial_;
    auto load = Engine::Instance().Scenes().LoadSceneAsync(sceneToLoad);
    NodeRef self = GetNode()->Ref();
    load->OnCompleted([this, self, serial](SceneLoad& done) {
        if (!self || serial != loadSerial_) return;  // gone, or a newer change took over
        if (done.Failed()) Log::Error("the scene \"" + done.Name() + "\" did not load; staying on this screen");
        if (loadAgain_) {
            OnAnimCloseFinish();  // a newer request came while this scene loaded
            return;
        }
        OpenCurtain();
    });
}

}  // namespace Mahjong::Screens

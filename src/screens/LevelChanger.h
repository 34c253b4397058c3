#pragma once
// The scene changer: one for the whole run, on a canvas of its own above every screen.
// A change closes a curtain over the screen ("Close"), loads the next scene in the
// background with a loading label showing, and opens the curtain again ("Open"). While the
// curtain closes and the scene loads, a blocker swallows every touch. The screen is covered
// while a scene loads, also when the closing curtain was skipped (the first scene). A
// request made while a change is under way wins: asked for while the curtain closes, it
// replaces the name of the scene still to load; asked for while a scene loads, that
// scene is followed by it behind the closed curtain.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Widgets.h"
#include "screens/SceneFlow.h"

namespace Mahjong::Screens {

class LevelChanger : public engine::Behaviour,
                     public ISceneChanger,
                     public SingleInstance<LevelChanger, WhenMissing::MakeOnFirstUse> {
public:
    static constexpr float CURTAIN_SECONDS = 0.35f;

    engine::ui::Text* LoadingText = nullptr;
    std::string sceneToLoad;
    std::uint32_t AnimationCloseHash = 0;
    std::uint32_t AnimationOpenHash = 0;
    engine::anim::Animator* animator = nullptr;
    engine::Node* blocker = nullptr;

    // Instance(): made on first use, installed in the scene flow; it survives scene changes.

    void OnAnimCloseFinish();

    enum class Phase { Idle, Closing, Loading, Opening };
    Phase CurrentPhase() const { return phase_; }
    bool Busy() const { return phase_ == Phase::Closing || phase_ == Phase::Loading; }
    // How many times each curtain state was played (for tests and the demo's log).
    int ClosePlays() const { return closePlays_; }
    int OpenPlays() const { return openPlays_; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class SingleInstance<LevelChanger, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<LevelChanger> MakeInstance();
    // The flow's requests (SceneFlow::Go, the one door for a scene change).
    void LoadScene(std::string_view sceneName, bool skipCloseAnim) override;
    // A scene loaded at once, past the changer: the change under way loads nothing more
    // and the curtain opens on that scene.
    void DropPending() override;
    void OpenCurtain();
    Phase phase_ = Phase::Idle;
    int closePlays_ = 0, openPlays_ = 0;
    int loadSerial_ = 0;
    // A request came while a scene was loading: load sceneToLoad when that load is done.
    bool loadAgain_ = false;
};

}  // namespace Mahjong::Screens

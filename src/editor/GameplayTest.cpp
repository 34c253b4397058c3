#include "editor/GameplayTest.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/GameplaySeams.h"
#include "gameplay/GameplayUI.h"

namespace Mahjong::LevelEditor {

using Gameplay::GameplayServices;
using Gameplay::GameplayUI;

namespace {

// The level's panels in a play test: the result and the way back, no rewards, no hearts,
// and item offers that are free.
class PlayTestPopups : public Gameplay::IGameplayPopups {
public:
    void ShowWinPopup(float score, float, std::function<void()> onNextBtnClick) override {
        if (auto* ui = GameplayUI::Current())
            ui->ShowOverlay("Level complete!", "Score " + std::to_string(static_cast<int>(score)),
                            {{"Back to the editor", std::move(onNextBtnClick)}});
    }
    void ShowLosePopup(std::function<void()> onRetry, std::function<void()> onClose) override {
        if (auto* ui = GameplayUI::Current())
            ui->ShowOverlay("Level failed", "Try again or go back to the editor.",
                            {{"Retry", std::move(onRetry)}, {"Editor", std::move(onClose)}});
    }
    void ShowLevelStartPopup(int, std::function<void()> onPlayClick, std::function<void()>) override {
        if (onPlayClick) onPlayClick();
    }
    void ShowOutOfHeartPopup(std::function<void()> onBuy, std::function<void()>) override {
        if (onBuy) onBuy();
    }
    void ShowPauseMenu(std::function<void()> giveUp, std::function<void()> resume) override {
        if (auto* ui = GameplayUI::Current())
            ui->ShowOverlay("Play test", "", {{"Resume", std::move(resume)}, {"Editor", std::move(giveUp)}});
    }
    void ShowItemOffer(ItemType, int, std::function<bool(bool)> onUseItem, std::function<void()> onClose,
                       bool) override {
        if (auto* ui = GameplayUI::Current())
            ui->ShowOverlay("No more moves", "Use the item (free in a play test) or give up?",
                            {{"Use", [onUseItem] { onUseItem(true); }}, {"Give up", std::move(onClose)}});
    }
};

PlayTestPopups g_playTestPopups;
// The popups that were installed before the play test, put back after it.
Gameplay::IGameplayPopups* g_before = nullptr;

}  // namespace

void GameplayTest::Awake() {
    toolTest = true;
    if (&GameplayServices::Popups() != &g_playTestPopups)
        g_before = GameplayServices::HasPopups() ? &GameplayServices::Popups() : nullptr;
    GameplayServices::SetPopups(&g_playTestPopups);
    GamePlay::Awake();
}

void GameplayTest::OnDestroy() {
    if (&GameplayServices::Popups() == &g_playTestPopups) GameplayServices::SetPopups(g_before);
    g_before = nullptr;
    GamePlay::OnDestroy();
}

void GameplayTest::Back() {
    toolTest = true;
    GamePlay::Back();
}

void BuildPlayTestScene() {
    // The gameplay scene is laid out for a phone held upright.
    engine::Screen::SetDesignResolution(1080, 1920);
    Gameplay::GamePlay::toolTest = true;
    Gameplay::GamePlay::level = 0;  // a level of no number
    Gameplay::GamePlay::preStartItems.reset();
    Gameplay::BuildGamePlayScene([](engine::Node* node) { return node->AddBehaviour<GameplayTest>(); });
}

GameplayTest* FindGameplayTest() {
    Gameplay::GamePlay* g = Gameplay::FindGamePlay();
    return dynamic_cast<GameplayTest*>(g);
}

}  // namespace Mahjong::LevelEditor

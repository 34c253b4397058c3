#include "editor/GameplayTest.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "gameplay/GamePlayScene.h"
#include "screens/GameplayPopups.h"
#include "screens/MessageConfirmPopup.h"
#include "services/game/GameHooks.h"

namespace Mahjong::LevelEditor {


namespace {

// The level's panels in a play test: the result and the way back, no rewards, no hearts,
// and item offers that are free.
class PlayTestPopups : public IGameplayPopups {
public:
    static void Ask(const std::string& title, const std::string& message, std::function<void()> yes,
                    std::function<void()> no, bool yesOnly) {
        engine::Node* layer = Screens::GameplayPopups::PopupLayer();
        if (!layer) return;
        Screens::MessageConfirmPopup::Show(layer, title, message, std::move(yes), std::move(no), false, yesOnly);
    }
    void ShowWinPopup(float score, float, std::function<void()> onNextBtnClick) override {
        Ask("Level complete!", "Score " + std::to_string(static_cast<int>(score)) + "\nBack to the editor.",
            onNextBtnClick, onNextBtnClick, true);
    }
    void ShowLosePopup(std::function<void()> onRetry, std::function<void()> onClose) override {
        Ask("Level failed", "Try again? No goes back to the editor.", std::move(onRetry), std::move(onClose), false);
    }
    void ShowLevelStartPopup(int, std::function<void()> onPlayClick, std::function<void()>) override {
        if (onPlayClick) onPlayClick();
    }
    void ShowOutOfHeartPopup(std::function<void()> onBuy, std::function<void()>) override {
        if (onBuy) onBuy();
    }
    void ShowPauseMenu(std::function<void()>, std::function<void()> resume) override {
        // Yes goes straight back: giving up would only ask again through the lost level's panel.
        Ask("Play test", "Back to the editor?", [] {
            if (auto* test = FindGameplayTest()) test->Back();
        }, std::move(resume), false);
    }
    void ShowItemOffer(ItemType, int, std::function<bool(bool)> onUseItem, std::function<void()> onClose,
                       bool) override {
        Ask("No more moves", "Use the item (free in a play test)? No gives up.", [onUseItem] { onUseItem(true); },
            std::move(onClose), false);
    }
};

PlayTestPopups g_playTestPopups;
// The popups that were installed before the play test, put back after it.
IGameplayPopups* g_before = nullptr;

}  // namespace

void GameplayTest::Awake() {
    toolTest = true;
    // The toaster and the popup templates of the game, with the play test's own panels.
    if (!GameHooks::HasPopups()) Screens::InstallGameplayPopups();
    if (&GameHooks::Popups() != &g_playTestPopups)
        g_before = GameHooks::HasPopups() ? &GameHooks::Popups() : nullptr;
    GameHooks::SetPopups(&g_playTestPopups);
    GamePlay::Awake();
}

void GameplayTest::OnDestroy() {
    if (&GameHooks::Popups() == &g_playTestPopups) GameHooks::SetPopups(g_before);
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
    // Whatever level was handed is played as a play-test.
    if (!Gameplay::GamePlay::toolTest)
        Gameplay::GamePlay::Hand(Gameplay::LevelRequest::PlayTest(Gameplay::GamePlay::levelData));
    Gameplay::BuildGamePlayScene([](engine::Node* node) { return node->AddBehaviour<GameplayTest>(); });
}

GameplayTest* FindGameplayTest() {
    Gameplay::GamePlay* g = Gameplay::FindGamePlay();
    return dynamic_cast<GameplayTest*>(g);
}

}  // namespace Mahjong::LevelEditor

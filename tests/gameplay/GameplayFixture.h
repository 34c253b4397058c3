#pragma once
// A headless engine on the shipped pictures with a fixed step of 1/60 s, a fresh player in
// a temporary save folder, and the gameplay scene of a level given as a JSON string.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LevelSummary.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

namespace Mahjong::Gameplay {
class BoardView;
class GameplayUI;
}  // namespace Mahjong::Gameplay

namespace gameplaytest {

using Mahjong::Gameplay::GamePlay;
using Mahjong::Gameplay::GameplayState;

// A level file: {"datas":[...records...],"is_hard_level":false,"time_limit":T,...}.
std::string LevelJson(const std::vector<std::vector<int>>& records, int timeLimit = 0);

// Stands in for the scene flow: keeps the summary of every level left.
class LevelExitRecorder : public Mahjong::ILevelExit {
public:
    void LeaveLevel(const Mahjong::Gameplay::LevelSummary& summary) override { left.push_back(summary); }
    std::vector<Mahjong::Gameplay::LevelSummary> left;
};

// Stands in for the level's popups: keeps what each one was asked to do, and the test
// answers for the player.
class ScriptedPopups : public Mahjong::IGameplayPopups {
public:
    using Action = std::function<void()>;
    void ShowWinPopup(float, float, Action onNext) override { next = std::move(onNext); }
    void ShowLosePopup(Action onRetry, Action onClose) override {
        retry = std::move(onRetry);
        close = std::move(onClose);
    }
    void ShowLevelStartPopup(int, Action onPlay, Action onClose) override {
        play = std::move(onPlay);
        close = std::move(onClose);
    }
    void ShowOutOfHeartPopup(Action, Action onClose) override { close = std::move(onClose); }
    void ShowPauseMenu(Action onGiveUp, Action onResume) override {
        ++pauses;
        giveUp = std::move(onGiveUp);
        resume = std::move(onResume);
    }
    // The player's answer: runs it once, as the popup closes.
    static void Answer(Action& action) {
        Action run = std::exchange(action, nullptr);
        if (run) run();
    }
    Action next, retry, close, play, giveUp, resume;
    int pauses = 0;
};

class GameplayTest : public enginetest::EngineTest {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    void SetUp() override;
    void TearDown() override;

    // Loads the gameplay scene for the level (level number n) and steps until play starts.
    void StartLevel(const std::string& levelJson, int levelNumber = 7, bool waitForPlay = true);
    // The engine made anew with a window of w by h pixels, the back key on it as the start
    // path installs it.
    void RestartEngineAt(int w, int h);
    void StepSeconds(double seconds);
    // Steps until the condition holds (at most `seconds` of game time); false if it never did.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 30);
    // A touch on the tile's face through the real pointer path, and the frame that takes it.
    void TapTile(int id);
    // A touch at a point of the HUD canvas (design pixels from the screen's centre).
    void TapCanvas(engine::Vec2 canvasPoint);
    void TapItem(Mahjong::ItemType type);

    GamePlay& gp() { return *gp_; }
    Mahjong::Gameplay::BoardView& view();
    Mahjong::Gameplay::GameplayUI& ui();
    // A pair of free tiles that match, or {-1, -1}.
    std::pair<int, int> FreePair();

    GamePlay* gp_ = nullptr;
    // The sound controller, as the start path makes it.
    std::unique_ptr<Mahjong::SoundController> sound_;
    // The levels left during the test, in order.
    LevelExitRecorder exits_;
};

}  // namespace gameplaytest

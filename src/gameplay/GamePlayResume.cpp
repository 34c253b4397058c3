// A level in play, kept and continued: the capture of the whole state after every turn and
// its restore when the player continues. The rules' part (board, counters) is the
// attempt's own Capture and Restore; this file adds the scene's counters around them.

#include <algorithm>

#include "board_view/BoardView.h"
#include "board_view/Tile.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GameplayUI.h"
#include "player/PlayerManager.h"
#include "utils/Log.h"
#include "utils/RandomUtils.h"

namespace Mahjong::Gameplay {

using com::tarnwick::utils::ListExtension;
using com::tarnwick::utils::RandomUtils;

LevelInPlay GamePlay::CaptureInPlay() const {
    LevelInPlay s;
    s.level = level;
    if (levelData) s.levelHash = levelHash_;
    if (attempt_) s.attempt = attempt_->Capture();
    s.selectedTile = currentSelectedTile_ ? currentSelectedTile_->ID : -1;
    s.score = score.Value();
    s.comboMultiplier = comboSystem_.Multiplier();
    s.comboMeter = comboSystem_.MeterValue();
    s.comboDepletionRate = comboSystem_.DepletionRate();
    s.comboDepleting = comboSystem_.IsDepleting();
    s.comboBoosting = comboSystem_.IsBoosting();
    s.timeLeft = timeLimit.Value();
    s.timerRunning = userTouchedTile_;
    s.usedLightItem = usedLightItem_;
    s.hintTurns = hintEffectRemainTurn.Value();
    s.turns = stepCounter.Value();
    s.touches = clickCounter.Value();
    s.itemsBought = itemBoughtTimes_;
    s.shuffles = shufflesUsed_;
    s.bombs = bombsUsed_;
    if (playStartedAt_ >= 0 && engine::Engine::HasInstance())
        s.secondsPlayed = std::max(0.0, engine::Engine::Instance().Time() - playStartedAt_) + resumedSeconds_;
    s.random = RandomUtils::Generator().GetState();
    s.shuffleRandom = ListExtension::Generator().GetState();
    return s;
}

void GamePlay::SaveInPlay() {
    if (toolTest || !attempt_ || gameplayState_ == GameplayState::EndGame || gameplayState_ == GameplayState::Init)
        return;
    // The items and gold spent in the level go to disk with it, so a continued level can
    // neither lose them nor spend them twice.
    PlayerManager& player = PlayerManager::Instance();
    if (player.SaveLevelInPlay(CaptureInPlay().ToJson())) player.SavePlayerInfo();
}

bool GamePlay::RestoreInPlay(const LevelInPlay& state) {
    static const Data::LevelData empty;
    const Data::LevelData& data = levelData ? *levelData : empty;
    if (state.levelHash != levelHash_) {
        Log::Info("the level in play was saved on another version of level " + std::to_string(level) +
                  "; it starts afresh");
        return false;
    }
    std::string problem;
    auto restored = LevelAttempt::Restore(data, state.attempt, &problem);
    if (!restored) {
        Log::Info("the level in play does not fit level " + std::to_string(level) + " (" + problem +
                  "); it starts afresh");
        return false;
    }
    attempt_ = std::make_unique<LevelAttempt>(std::move(*restored));
    gameConditions_ = attempt_->goals();
    SyncCounters();
    score.SetValue(state.score);
    comboSystem_.Restore(state.comboMultiplier, state.comboMeter, state.comboDepletionRate, state.comboDepleting,
                         state.comboBoosting);
    timeLimit.SetValue(state.timeLeft);
    // The clock waits for the player's first touch, as at the start of a level: nobody
    // loses time finding their way back into the board.
    userTouchedTile_ = false;
    usedLightItem_ = state.usedLightItem;
    stepCounter.SetValue(state.turns);
    clickCounter.SetValue(state.touches);
    for (auto& [type, bought] : itemBoughtTimes_) {
        for (const auto& [savedType, n] : state.itemsBought)
            if (savedType == type) bought = n;
    }
    shufflesUsed_ = state.shuffles;
    bombsUsed_ = state.bombs;
    currentSelectedTile_ = state.selectedTile >= 0 ? attempt_->board().GetTile(state.selectedTile) : nullptr;
    Log::Info("continuing level " + std::to_string(level) + " at turn " + std::to_string(state.turns));
    return true;
}

void GamePlay::FinishResume(const LevelInPlay& state) {
    // A tile's picture is made above its place for the opening's fall; a continued level
    // has no opening, so the board falls into place at once, without the opening's wait.
    if (boardView) {
        for (Tile* view : boardView->tilesList) {
            if (view) view->PlayAnimationMoveIn();
        }
    }
    if (boardView) boardView->SetCollectedCloth(maxCloth_ - totalCloth.Value(), maxCloth_);
    if (currentSelectedTile_) {
        if (Tile* view = ViewOf(currentSelectedTile_->ID)) view->PlayVisualSelect();
    }
    UpdatePriceAndItemAmount();
    SetState(GameplayState::WaitingUserInput);
    ShowFreeTiles();
    hintEffectRemainTurn.SetValue(state.hintTurns);
    playStartedAt_ = engine::Engine::Instance().Time();
    resumedSeconds_ = state.secondsPlayed;
    // Last, so that the draws from here on are the ones the level would have made.
    RandomUtils::Generator().SetState(state.random);
    ListExtension::Generator().SetState(state.shuffleRandom);

    // What the level was waiting on when it was left.
    if (HasGoal(GameCondition::timeLimit) && state.timerRunning && timeLimit.Value() <= 0) {
        ShowPopupItem(ItemType::Time, "Time's up!");
    } else if (attempt_->status() == AttemptStatus::NoMoreMoves) {
        const std::size_t free = attempt_->board().getFreeTiles(false).size();
        ShowPopupItem(free > 6 ? ItemType::Shuffle : ItemType::Bomb, "No more moves!");
    }
}

}  // namespace Mahjong::Gameplay

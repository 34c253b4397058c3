#pragma once
// The game playing itself, for people watching and for CI: it picks its moves from the
// solver (or greedily, when the solver finds no line) and touches the tiles through the
// same pointer path as a finger, at a human pace. It also answers the level's popups as a
// player would: it takes an offered item, goes on from the win popup and closes the lose
// popup.

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "rules/LevelAttempt.h"
#include "rules/Move.h"
#include "services/game/GameHooks.h"

namespace Mahjong::Gameplay {

class GamePlay;

class DemoPlayer : public engine::Behaviour, public IGameplayPopups {
public:
    // Seconds between the two touches of a pair, and after a move before the next.
    static constexpr float TAP_INTERVAL = 0.3f;
    static constexpr float MOVE_INTERVAL = 0.4f;
    static constexpr float POPUP_DELAY = 0.8f;
    static constexpr double SOLVER_SECONDS = 0.5;
    // While the level opens, the first line is looked for in slices of this many seconds,
    // one a frame, at most PLAN_AHEAD_TRIES times: the search's cost is spread over the
    // opening's frames instead of landing on the frame of the first move (in a browser, the
    // first search of a page runs code the browser has not yet compiled for speed).
    static constexpr double PLAN_AHEAD_SECONDS = 0.003;
    static constexpr int PLAN_AHEAD_TRIES = 30;

    GamePlay* game = nullptr;
    // Answers the level's popups itself (set before it is added); when clear, the real
    // popups show and someone else answers them (the career demo, by touch).
    static inline bool answersPopups = true;
    float tapInterval = TAP_INTERVAL;
    float moveInterval = MOVE_INTERVAL;

    // Installs itself as the popup service while it lives.
    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    int TapsMade() const { return taps_; }
    int Replans() const { return replans_; }

    void ShowWinPopup(float score, float maxScore, std::function<void()> onNextBtnClick) override;
    void ShowLosePopup(std::function<void()> onRetry, std::function<void()> onClose) override;
    void ShowLevelStartPopup(int level, std::function<void()> onPlayClick, std::function<void()> onCloseClick) override;
    void ShowOutOfHeartPopup(std::function<void()> onBuyHeartSuccess, std::function<void()> onClose) override;
    void ShowPauseMenu(std::function<void()> OnGiveUp, std::function<void()> OnResume) override;
    void ShowItemOffer(ItemType type, int boughtTimes, std::function<bool(bool)> onUseItem,
                       std::function<void()> onClose, bool isFree) override;

private:
    bool Tap(int tileID);
    // Touches what an open tutorial asks for; false when none asks for anything.
    bool FollowTutorial();
    bool MoveIsLegal(const Move& move) const;
    Move NextMove();
    void PlanAhead();
    void Later(float seconds, std::function<void()> fn);

    std::vector<Move> plan_;
    std::vector<Move> ahead_;  // the line found while the level opened, for the board below
    std::vector<Data::RawTileRecord> aheadBoard_;
    int aheadTries_ = 0;
    std::size_t next_ = 0;
    float wait_ = 0;
    int secondTap_ = -1;  // the pair's second tile, waiting to be touched
    int firstTap_ = -1;
    int taps_ = 0;
    int replans_ = 0;
    bool installed_ = false;
    struct Pending {
        float at;
        std::function<void()> fn;
    };
    std::vector<Pending> later_;
    float clock_ = 0;
};

}  // namespace Mahjong::Gameplay

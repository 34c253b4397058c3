#include "gameplay/DemoPlayer.h"

#include "board_view/BoardView.h"
#include "gameplay/GamePlay.h"
#include "rules/Solver.h"
#include "services/game/TutorialPresenter.h"
#include "utils/Log.h"

namespace Mahjong::Gameplay {

void DemoPlayer::Awake() {
    if (!answersPopups) return;
    GameHooks::SetPopups(this);
    installed_ = true;
}

void DemoPlayer::OnDestroy() {
    if (installed_ && GameHooks::HasPopups() && &GameHooks::Popups() == this) {
        GameHooks::SetPopups(nullptr);
    }
    installed_ = false;
}

void DemoPlayer::Later(float seconds, std::function<void()> fn) { later_.push_back({clock_ + seconds, std::move(fn)}); }

bool DemoPlayer::Tap(int tileID) {
    if (!game || !game->boardView) return false;
    engine::Vec2 point;
    if (!game->boardView->TileTouchPoint(tileID, point)) return false;
    ++taps_;
    return engine::Engine::Instance().InjectTapAtWorld(point);
}

bool DemoPlayer::MoveIsLegal(const Move& move) const {
    const LevelAttempt* attempt = game ? game->attempt() : nullptr;
    if (!attempt) return false;
    // An item tile is played alone, so there is no partner to test: the touch check decides.
    // CanMatch is for pairs.
    if (move.IsItemTile()) return attempt->CheckTouch(move.tile1).kind == TouchKind::ItemTile;
    return attempt->CanMatch(move.tile1, move.tile2);
}

void DemoPlayer::PlanAhead() {
    const LevelAttempt* attempt = game->attempt();
    if (!attempt || !ahead_.empty() || aheadTries_ >= PLAN_AHEAD_TRIES) return;
    ++aheadTries_;
    SolverOptions options;
    options.maxSeconds = PLAN_AHEAD_SECONDS;
    const SolveResult solved = Solver::Solve(*attempt, options);
    // A proof that the board cannot be won will not change with another slice, so the remaining
    // tries are used up at once. A search that merely ran out of time leaves them for later
    // frames.
    if (solved.verdict == SolveVerdict::Unwinnable) aheadTries_ = PLAN_AHEAD_TRIES;
    if (solved.verdict != SolveVerdict::Winnable || solved.moves.empty()) return;
    ahead_ = solved.moves;
    aheadBoard_ = attempt->Capture().tiles;
}

Move DemoPlayer::NextMove() {
    // The line found while the level opened is the one the search finds now, as long as
    // the board is still the one it was found for (the search is deterministic).
    aheadTries_ = PLAN_AHEAD_TRIES;  // the first move is made: nothing more to plan ahead
    if (plan_.empty() && !ahead_.empty()) {
        std::vector<Move> ahead = std::move(ahead_);
        ahead_.clear();
        // The board is compared tile by tile with the one the line was found for, since pre-start
        // boosters may have replaced tiles after the search. On a mismatch the line is dropped and
        // the normal search below takes over.
        if (game->attempt()->Capture().tiles == aheadBoard_ && MoveIsLegal(ahead[0])) {
            ++replans_;
            plan_ = std::move(ahead);
            next_ = 0;
            return plan_[next_++];
        }
    }
    if (next_ < plan_.size() && MoveIsLegal(plan_[next_])) return plan_[next_++];
    // The plan no longer fits the board (a shuffle, a bomb): ask the solver again.
    ++replans_;
    plan_.clear();
    next_ = 0;
    SolverOptions options;
    options.maxSeconds = SOLVER_SECONDS;
    const SolveResult solved = Solver::Solve(*game->attempt(), options);
    if (solved.verdict == SolveVerdict::Winnable && !solved.moves.empty()) {
        plan_ = solved.moves;
        if (MoveIsLegal(plan_[0])) return plan_[next_++];
    }
    // No line found: any legal move, item tiles first.
    const std::vector<Move> moves = game->attempt()->AvailableMoves();
    if (!moves.empty()) return moves.front();
    return Move{};
}

bool DemoPlayer::FollowTutorial() {
    TutorialPresenter* t = game->tutPresenter;
    if (!t || !t->BlockerActive() || game->gameplayState() == GameplayState::EndGame) return false;
    // Tutorial points are measured from the middle of the canvas and pointer events from a corner,
    // so half the design size is added: canvas (0, 0) becomes the centre of the screen.
    auto tap = [](engine::Vec2 canvas) {
        const engine::Vec2 screen{canvas.x + engine::Screen::DesignWidth() / 2,
                                  canvas.y + engine::Screen::DesignHeight() / 2};
        auto& e = engine::Engine::Instance();
        e.InjectPointer(engine::PointerEvent::Phase::Down, screen);
        e.InjectPointer(engine::PointerEvent::Phase::Up, screen);
    };
    if (t->_allowClickToClose) {
        // A message that a touch closes: touch beside every spotlight.
        for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{0, -400}, engine::Vec2{0, 400}}) {
            bool inHole = false;
            for (const engine::Rect& r : t->SpotlightRects()) inHole = inHole || r.Contains(p);
            if (!inHole) {
                tap(p);
                return true;
            }
        }
    }
    if (t->HandShown() && game->gameplayState() == GameplayState::WaitingUserInput) {
        tap(t->HandTargetPoint());  // what the hand points at: a tile or an item button
        return true;
    }
    return false;
}

void DemoPlayer::Update(float dt) {
    clock_ += dt;
    for (std::size_t i = 0; i < later_.size();) {
        if (later_[i].at <= clock_) {
            // The entry leaves the list before its callback runs, because the callback may lead to
            // another popup and so to Later, which grows this same vector. The index stays put, as
            // the next entry has moved into its place.
            auto fn = std::move(later_[i].fn);
            later_.erase(later_.begin() + static_cast<std::ptrdiff_t>(i));
            fn();
        } else {
            ++i;
        }
    }
    // A tutorial on screen: do what it asks, as a player would (also while it pauses play).
    if (game && game->gameplayState() != GameplayState::WaitingUserInput && wait_ > 0) wait_ -= dt;
    if (game && wait_ <= 0 && FollowTutorial()) {
        secondTap_ = -1;
        wait_ = moveInterval;
        return;
    }
    if (!game || game->gameplayState() != GameplayState::WaitingUserInput || !game->attempt()) {
        // Any interruption between the two touches of a pair forgets the second one; after it, the
        // move is chosen afresh from the board as it then is.
        secondTap_ = -1;
        if (game && game->gameplayState() != GameplayState::EndGame) PlanAhead();
        return;
    }
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    if (secondTap_ >= 0) {
        const int second = secondTap_;
        secondTap_ = -1;
        // Touch the partner only while the first tile is still the selection.
        if (game->currentSelectedTile() && game->currentSelectedTile()->ID == firstTap_) Tap(second);
        wait_ = moveInterval;
        return;
    }
    const Move move = NextMove();
    if (move.tile1 == Move::NO_TILE) {
        wait_ = moveInterval;  // nothing to play: the no-move offer is on its way
        return;
    }
    if (!Tap(move.tile1)) {
        wait_ = moveInterval;
        return;
    }
    if (move.IsItemTile()) {
        wait_ = moveInterval;
    } else {
        firstTap_ = move.tile1;
        secondTap_ = move.tile2;
        wait_ = tapInterval;
    }
}

void DemoPlayer::ShowWinPopup(float, float, std::function<void()> onNextBtnClick) {
    Later(POPUP_DELAY, std::move(onNextBtnClick));
}

void DemoPlayer::ShowLosePopup(std::function<void()>, std::function<void()> onClose) {
    Later(POPUP_DELAY, std::move(onClose));
}

void DemoPlayer::ShowLevelStartPopup(int, std::function<void()>, std::function<void()> onCloseClick) {
    Later(POPUP_DELAY, std::move(onCloseClick));
}

void DemoPlayer::ShowOutOfHeartPopup(std::function<void()>, std::function<void()> onClose) {
    Later(POPUP_DELAY, std::move(onClose));
}

void DemoPlayer::ShowPauseMenu(std::function<void()>, std::function<void()> OnResume) {
    Later(POPUP_DELAY, std::move(OnResume));
}

void DemoPlayer::ShowItemOffer(ItemType type, int, std::function<bool(bool)> onUseItem, std::function<void()> onClose,
                               bool isFree) {
    Later(POPUP_DELAY, [type, onUseItem, onClose, isFree] {
        // A false return means the item could not be used or paid for, for example with too little
        // gold. The offer is then closed, which the level takes as a loss; without that the demo
        // would wait forever.
        if (!onUseItem(isFree)) {
            Log::Info("demo: cannot take the offered " + std::string(ItemTypeName(type)) + "; the level is lost");
            onClose();
        }
    });
}

}  // namespace Mahjong::Gameplay

#pragma once
// The tutorials of the levels that bring in a rule, a tile kind or an item: built by the
// gameplay controller at set-up (GamePlay::initTutorial) as a queue of steps on the
// tutorial overlay, driven by the level's events. Two relays turn play into events: every
// value of the turn counter is broadcast as "gameplayStep:<n>" and every value of the
// tile-click counter as "gameplayClick:<n>" (each also once with 0 at set-up).
//
// Levels 1, 3, 5, 6, 8, 13, 23, 29, 32, 35, 61, 121 and 181 have one; levels 5 and 13
// only once per player (their gift of items comes with it).

#include <memory>
#include <vector>

#include "services/game/TutorialPresenter.h"
#include "utils/Observable.h"

namespace Mahjong::Gameplay {

class GamePlay;

class GameplayTutorial {
public:
    // The HUD's order: the overlay, made after the HUD, is drawn above it, and the popups,
    // made when they open, above the overlay (pause or an item offer over a tutorial).
    static constexpr int kSortOrder = 0;

    GameplayTutorial(GamePlay& game, TutorialPresenter& presenter);
    ~GameplayTutorial();
    GameplayTutorial(const GameplayTutorial&) = delete;
    GameplayTutorial& operator=(const GameplayTutorial&) = delete;

    // The relays, then the level's steps.
    void Build(int level);

    TutorialManager& manager() { return *manager_; }
    TutorialPresenter& presenter() { return presenter_; }

    // The texts, as the players read them.
    static constexpr const char* kLevel1Select =
        "Select free tiles with identical symbols to remove them from the board!";
    static constexpr const char* kLevel1Free =
        "A tile is 'free' when there is no other tile on top and no other tile is touching it's left or right side.";

private:
    class Overlay;
    void AddStep(TutorialStep step) { manager_->addTutorialStep(std::move(step)); }
    engine::NodeRef Anchor(int which) const;
    engine::NodeRef TileTarget(int id) const;
    engine::NodeRef ItemTarget(int type) const;
    engine::NodeRef ComboRing() const;
    void BuildLevel1();
    void BuildLevel5();
    void BuildLevel6();
    void BuildLevel13();
    void BuildLevel35();
    void BuildMessageOnly(const char* trigger, const char* text, int anchor, bool closable, bool invisible,
                          float delay);

    GamePlay& game_;
    TutorialPresenter& presenter_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<TutorialManager> manager_;
    std::vector<Subscription> relays_;
};

}  // namespace Mahjong::Gameplay

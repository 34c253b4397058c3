#pragma once
// The career demo (--demo --career N): the game played as a new player would, through
// the real touch path, from the main menu to the home screen, each level's start popup,
// the level (the demo player picks the tiles), the win or lose popup with its gift boxes,
// the adverts, and every guided step and popup that comes up on the way, until level N is
// won (or the last level the game ships) or nothing moves any more. When hearts run out
// it closes the out-of-heart popup and lets the wall clock of the run jump to the next
// heart, as a player who waits would see.
//
// On the home screen it also does what a player does each day: collects the daily reward
// when its popup shows (and visits the map list once a day to bring it up), claims the
// finished daily challenges, turns the daily spin when one is earned, and buys a refill in
// the shop when the hearts have run out and the gold allows.
//
// It prints one JSON line per level played, one per daily reward, challenge, spin or
// purchase ({"event":"spin","got":{"Gold":40},"gold":1040}, with what it got and the
// gold after), and a last line
// {"career":N,"reached":L,"result":"done"|"stuck","stuck_at":"..."}.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "utils/Clock.h"

namespace Mahjong::Screens {
class SceneFlow;
class HomeController;
class ShopHeartItemButton;
}

namespace Mahjong::App {

class CareerDemo : public engine::Behaviour {
public:
    static constexpr float ACT_INTERVAL = 0.25f;   // seconds between two touches on the screens
    static constexpr float TAP_INTERVAL = 0.15f;   // a quick player's pace on the board
    static constexpr float MOVE_INTERVAL = 0.2f;
    static constexpr float STUCK_SECONDS = 600;    // game time without a new win
    int target = 1;
    int lastLevel = 0;  // the last level the game ships; winning it ends the career too
    std::function<void(const std::string&)> print;  // one line of output

    // The levels the game ships, from the data root: those of the maps of the map list
    // whose files are there, counted from level 1 up to the first one missing. 0 when the
    // map list cannot be read. A career cannot reach past the last of them.
    static int ShippedLevels();

    // Made once, surviving scene changes; installs the clock it moves.
    static CareerDemo* Create(Screens::SceneFlow& flow, int target, std::function<void(const std::string&)> print);

    void Update(float dt) override;
    void OnDestroy() override;
    int Reached() const { return reached_; }

private:
    void Act();
    bool TapNode(engine::Node* n);
    bool TapCanvasPoint(engine::Vec2 canvas);
    bool AnswerPopup();
    bool FollowTutorial();
    void OnHome();
    // The home page the daily business wants: 2 for a challenge or spin to take, 0 for a
    // refill to buy, 1 (the map) for nothing.
    int WantedPage() const;
    bool DailyBusiness() const;
    bool RewardTripDue() const;
    Screens::ShopHeartItemButton* RefillPack(Screens::HomeController* home) const;
    bool OnChallengesPage(Screens::HomeController* home);
    bool OnShopPage(Screens::HomeController* home);
    // A line printed once an action has landed (or forgotten when it never does).
    void Expect(std::function<bool()> done, std::function<std::string()> line, float seconds);
    void Finish(const std::string& result, const std::string& where);
    void LevelEnded(int level, const std::string& result, int stars, double seconds);

    float wait_ = 1.0f;
    float sinceProgress_ = 0;
    int reached_ = 0;
    bool finished_ = false;
    std::string lastWhat_;
    struct Watch {
        std::function<bool()> done;
        std::function<std::string()> line;
        float seconds = 0;
    };
    std::optional<Watch> watch_;
    DateTime rewardTrip_;  // the day the demo last went round the map list for the reward
    std::shared_ptr<class OffsetClock> clock_;
    std::shared_ptr<const IClock> previousClock_;
};

}  // namespace Mahjong::App

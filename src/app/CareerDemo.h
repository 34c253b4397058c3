#pragma once
// The career demo (--demo --career N): the game played as a new player would, through
// the real touch path, from the main menu to the home screen, each level's start popup,
// the level (the demo player picks the tiles), the win or lose popup with its gift boxes,
// the adverts, and every guided step and popup that comes up on the way, until level N is
// won or nothing moves any more. When hearts run out it closes the out-of-heart popup and
// lets the wall clock of the run jump to the next heart, as a player who waits would see.
//
// It prints one JSON line per level played and a last line
// {"career":N,"reached":L,"result":"done"|"stuck","stuck_at":"..."}.

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "utils/Clock.h"

namespace Mahjong::Screens {
class SceneFlow;
}

namespace Mahjong::App {

class CareerDemo : public engine::Behaviour {
public:
    static constexpr float ACT_INTERVAL = 0.25f;   // seconds between two touches on the screens
    static constexpr float TAP_INTERVAL = 0.15f;   // a quick player's pace on the board
    static constexpr float MOVE_INTERVAL = 0.2f;
    static constexpr float STUCK_SECONDS = 600;    // game time without a new win
    int target = 1;
    std::function<void(const std::string&)> print;  // one line of output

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
    void Finish(const std::string& result, const std::string& where);
    void LevelEnded(int level, const std::string& result, int stars, double seconds);

    float wait_ = 1.0f;
    float sinceProgress_ = 0;
    int reached_ = 0;
    bool finished_ = false;
    std::string lastWhat_;
    std::shared_ptr<class OffsetClock> clock_;
    std::shared_ptr<const IClock> previousClock_;
};

}  // namespace Mahjong::App

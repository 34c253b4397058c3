#pragma once

#include <functional>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "player/TimeUtils.h"

namespace Mahjong::Screens {

// A countdown shown as a draining image and the whole seconds left (the item offer's
// ring). Its timer is the time utilities' countdown, stepped here once a frame with the
// frame's real duration, so a paused game does not stop it.
class ImageTimer : public engine::Behaviour {
public:
    engine::ui::Image* Image = nullptr;     // filled with the remaining fraction
    engine::ui::Text* TimerText = nullptr;  // the whole seconds left, fraction dropped
    std::function<void()> OnFinished;       // the countdown reached zero

    // The timer is made here with 1 second, bound to the image and the text.
    void Awake() override;
    // Passes on to the timer (0 or less becomes 1 second) and shows the full countdown.
    void SetDuration(float seconds);
    void StartTime();
    // Stops the countdown without the end call and empties the image.
    void StopTimer();
    bool Running() const { return timer.IsStart(); }
    float Remaining() const { return timer.Remaining(); }
    void Update(float deltaTime) override;

    // "{0}" of the whole seconds, fraction dropped (a step below zero reads 0).
    static std::string SecondsText(float remaining);

private:
    Mahjong::Timer timer{1.0f};
};

}  // namespace Mahjong::Screens

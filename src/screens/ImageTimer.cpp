/*
 * Shows a countdown by forwarding the timer's callbacks, bound once in Awake, to the image's fill
 * and the text.
 */
#include "screens/ImageTimer.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

std::string ImageTimer::SecondsText(float remaining) {
    // Dropping the fraction shows 2.9 as 2 and 0.4 as 0; -0.1 floors to -1, which the test turns
    // into 0.
    const float whole = std::floor(remaining);
    return std::to_string(whole > 0 ? static_cast<long long>(whole) : 0LL);
}

void ImageTimer::Awake() {
    timer.OnUpdatePercentage = [this](float fraction) {
        if (Image) Image->SetFillAmount(fraction);
    };
    timer.OnUpdate = [this](float remaining) {
        if (TimerText) TimerText->SetText(SecondsText(remaining));
    };
    // OnFinished is read when the countdown ends, so it may be set after Awake.
    timer.OnFinished = [this] {
        if (OnFinished) OnFinished();
    };
}

void ImageTimer::SetDuration(float seconds) {
    timer.SetDuration(seconds);
    if (Image) Image->SetFillAmount(1);
    if (TimerText) TimerText->SetText(SecondsText(timer.Duration()));
}

void ImageTimer::StartTime() {
    timer.StartTimer();
    SetWantsUpdate(true);
}

void ImageTimer::StopTimer() {
    timer.StopTimer();
    if (Image) Image->SetFillAmount(0);
}

void ImageTimer::Update(float) { timer.Update(Engine::Instance().UnscaledDeltaTime()); }

}  // namespace Mahjong::Screens

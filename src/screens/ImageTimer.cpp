/*
 * Counts a set time down and draws it as a ring and whole seconds; SetTime loads the time, and it
 * runs only after StartTimer.
 */
#include "screens/ImageTimer.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void ImageTimer::SetTime(float seconds) {
    total_ = left_ = std::max(seconds, 0.0f);
    Show();
}

void ImageTimer::StartTimer() {
    running_ = true;
    SetWantsUpdate(true);
}

void ImageTimer::Update(float dt) {
    if (!running_) return;
    left_ -= dt;
    if (left_ <= 0) {
        left_ = 0;
        // Stopped before the callback, so onTimeUp can set and start the timer again.
        running_ = false;
        Show();
        if (onTimeUp) onTimeUp();
        return;
    }
    Show();
}

void ImageTimer::Show() {
    if (fill) fill->SetFillAmount(total_ > 0 ? left_ / total_ : 0);
    if (secondsText) secondsText->SetText(std::to_string(static_cast<int>(std::ceil(left_))));
}

}  // namespace Mahjong::Screens

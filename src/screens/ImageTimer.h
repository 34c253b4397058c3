#pragma once

#include <functional>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::Screens {

// The countdown of the item offer: a ring that empties and the seconds left.
class ImageTimer : public engine::Behaviour {
public:
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* secondsText = nullptr;
    std::function<void()> onTimeUp;
    void SetTime(float seconds);
    void StartTimer();
    void StopTimer() { running_ = false; }
    bool Running() const { return running_; }
    float Remaining() const { return left_; }
    void Update(float dt) override;

private:
    void Show();
    float total_ = 0, left_ = 0;
    bool running_ = false;
};

}  // namespace Mahjong::Screens

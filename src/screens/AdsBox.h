#pragma once
// The level start popup's box that sells a booster for gold or for a video.

#include <functional>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::Screens {

class AdsBox : public engine::Behaviour {
public:
    engine::ui::Button* PriceButton = nullptr;
    engine::ui::Button* WatchAdsButton = nullptr;
    std::function<void()> OnPriceButtonClick, OnWatchAdsButtonClick;
    void SetPrice(int price);
    void Start() override;
};

}  // namespace Mahjong::Screens

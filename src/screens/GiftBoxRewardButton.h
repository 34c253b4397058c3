#pragma once
// A gift box that opens to show its rewards.

#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "screens/GiftBoxAnimObject.h"
#include "screens/RewardObject.h"
#include "utils/ItemBundle.h"

namespace Mahjong::Screens {

class GiftBoxRewardButton : public engine::Behaviour {
public:
    GiftBoxAnimObject* giftBoxAnim = nullptr;
    engine::Node* rewardsContainer = nullptr;
    engine::ui::Button* button = nullptr;
    std::vector<RewardObject*> shown;
    void showReward(const ItemBundle& rewards);
    void Start() override;
};

}  // namespace Mahjong::Screens

#pragma once
// One reward on show (an item and its amount), and the fan in which rewards come out.

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "utils/ItemType.h"

namespace Mahjong::Screens {

class RewardObject : public engine::Behaviour {
public:
    engine::ui::Image* ItemImage = nullptr;
    engine::Node* InfiniteIcon = nullptr;
    engine::ui::Text* amountText = nullptr;
    float scale = 1;
    void SetItemSpriteAndAmount(engine::SpritePtr sprite, int amount);
    void SetupForHeartItem(ItemType type, int amount);
    // Shows the view (with a pop) and stands its icon upright.
    void ShowView();
};

// Builds a hidden reward view under parent (the template of the reward views).
// The view stands `radius` above the fan's pivot, at the given size.
RewardObject* CreateRewardObject(engine::Node* parent, float radius = 190, float scale = 1);

// Places the reward views in a fan (k-th of n at (1 - n) x 15 + 30 x k degrees) and shows
// them one by one with the reward sound; done runs after the last.
void FanOutRewards(engine::Node* owner, const std::vector<RewardObject*>& views, std::function<void()> done);
float FanAngle(int k, int n);

}  // namespace Mahjong::Screens

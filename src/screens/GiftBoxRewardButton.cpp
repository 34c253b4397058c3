#include "screens/GiftBoxRewardButton.h"

#include "board_view/ResourcesController.h"
#include "screens/RewardObject.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
constexpr float kFanRadius = 190;
constexpr float kFanScale = 0.7f;
}  // namespace

void GiftBoxRewardButton::Start() {
    if (giftBoxAnim) giftBoxAnim->PlayAnimAppear();
}

void GiftBoxRewardButton::showReward(const ItemBundle& rewards) {
    std::vector<RewardObject*> views;
    for (const auto& [type, count] : rewards) {
        // Small and close enough that a fan of three stays over its own box: the fans of
        // the boxes beside it (300 apart) never meet it.
        RewardObject* view = CreateRewardObject(rewardsContainer ? rewardsContainer : GetNode(), kFanRadius, kFanScale);
        view->SetItemSpriteAndAmount(ResourcesController::Instance().GetItemSprite(type), count);
        view->SetupForHeartItem(type, count);
        views.push_back(view);
    }
    shown.insert(shown.end(), views.begin(), views.end());
    if (giftBoxAnim) giftBoxAnim->PlayAnimOpen();
    FanOutRewards(GetNode(), views, nullptr);
}

}  // namespace Mahjong::Screens

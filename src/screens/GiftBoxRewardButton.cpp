/*
 * Fades the gift box in at Start; showReward then makes one view per reward, opens the box and
 * fans the views out.
 */
#include "screens/GiftBoxRewardButton.h"

#include "board_view/ResourcesController.h"
#include "screens/RewardObject.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void GiftBoxRewardButton::Start() {
    if (giftBoxAnim) giftBoxAnim->PlayAnimAppear();
}

void GiftBoxRewardButton::showReward(const ItemBundle& rewards) {
    std::vector<RewardObject*> views;
    for (const auto& [type, count] : rewards) {
        RewardObject* view = CreateRewardObject(rewardsContainer ? rewardsContainer : GetNode(), 230, 0.8f);
        view->SetItemSpriteAndAmount(ResourcesController::Instance().GetItemSprite(type), count);
        view->SetupForHeartItem(type, count);
        views.push_back(view);
    }
    // `shown` gathers the views of successive calls, while the fan-out below gets only this
    // call's.
    shown.insert(shown.end(), views.begin(), views.end());
    if (giftBoxAnim) giftBoxAnim->PlayAnimOpen();
    FanOutRewards(GetNode(), views, nullptr);
}

}  // namespace Mahjong::Screens

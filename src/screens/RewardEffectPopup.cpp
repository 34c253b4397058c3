/*
 * Shows a bundle of rewards coming out of a gift box. Init builds a hidden view per reward and
 * calls ShowReward, which opens the box the first time; once the fan has finished, another call
 * closes the popup and runs onClose.
 */
#include "screens/RewardEffectPopup.h"

#include "board_view/ResourcesController.h"
#include "screens/RewardObject.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

RewardEffectPopup* RewardEffectPopup::ShowRewardEffectPopup(Node* parent, const ItemBundle& rewardsList,
                                                            std::function<void()> onClose) {
    auto* p = ShowPopup<RewardEffectPopup>("RewardEffectPopup", parent);
    if (!p) return nullptr;
    p->SetRewards(rewardsList);
    p->onClose = std::move(onClose);
    return p;
}

// Reads rewardsList, so SetRewards has to come first.
void RewardEffectPopup::Init() {
    if (giftbox) giftbox->PlayAnimAppear();
    for (const auto& [type, count] : rewardsList) {
        RewardObject* view = CreateRewardObject(rewardsContainer ? rewardsContainer : GetNode(), 480, 1.1f);
        view->SetItemSpriteAndAmount(ResourcesController::Instance().GetItemSprite(type), count);
        // Must follow the plain amount, since heart items replace that text: three of AddHeart
        // read "3" first and then "+3".
        view->SetupForHeartItem(type, count);
        rewardObjects.push_back(view);
    }
    ShowReward();
}

void RewardEffectPopup::ShowReward() {
    if (!isOpen) {
        isOpen = true;
        if (giftbox) giftbox->PlayAnimOpen();
        // The fan ends later, when the popup may be gone; the reference is tested before any
        // member is touched.
        NodeRef self = GetNode()->Ref();
        FanOutRewards(GetNode(), rewardObjects, [this, self] {
            if (!self) return;
            canClose = true;
            if (text) text->SetText("Touch to continue");
        });
        return;
    }
    if (canClose) {
        // Cleared at once, so a further call while the popup closes does nothing.
        canClose = false;
        Close([done = onClose] {
            if (done) done();
        });
    }
}

}  // namespace Mahjong::Screens

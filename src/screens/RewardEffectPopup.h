/*
 * Keeps the progress of a reward popup in two flags: isOpen lets the box open once, and canClose
 * is set when the fan has finished, so that the next ShowReward closes the popup.
 */
#pragma once
// The reward popup: a gift box that opens on a fan of rewards.

#include <functional>
#include <vector>

#include "screens/BasicPopup.h"
#include "screens/GiftBoxAnimObject.h"
#include "screens/RewardObject.h"
#include "utils/ItemBundle.h"

namespace Mahjong::Screens {

class RewardEffectPopup : public BasicPopup {
public:
    static constexpr float ANGLE_BETWEEN_OBJECT = 30.0f;
    // The box, the container and the text may each stay null; the code tests them before use.
    GiftBoxAnimObject* giftbox = nullptr;
    engine::Node* rewardsContainer = nullptr;
    engine::ui::Text* text = nullptr;
    ItemBundle rewardsList;
    std::vector<RewardObject*> rewardObjects;
    bool isOpen = false;
    bool canClose = false;
    std::function<void()> onClose;

    static RewardEffectPopup* ShowRewardEffectPopup(engine::Node* parent, const ItemBundle& rewardsList,
                                                    std::function<void()> onClose);
    void SetRewards(const ItemBundle& rewardList) { rewardsList = rewardList; }
    void Init() override;
    void ShowReward();
    // The back button does nothing, so it cannot cut the show short.
    void OnBackBtn() override {}
};

}  // namespace Mahjong::Screens

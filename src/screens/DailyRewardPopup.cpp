/*
 * Shows the streak's rewards for one fixed calendar day and passes the claim to a callback. Init
 * makes sure there is a day, fills the row of days from the reward list and then wires the two
 * buttons. Both presses end in collect, which closes the popup and reports whether a video was
 * watched. The gold itself is granted by whoever set the callback.
 */
#include "screens/DailyRewardPopup.h"

#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/PopupKit.h"
#include "services/game/GameHooks.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

DailyRewardPopup* DailyRewardPopup::Show(Node* parent) {
    auto* popup = ShowPopup<DailyRewardPopup>("DailyRewardPopup", parent);
    // The offer is made now, for today.
    if (popup) popup->ForDay = Clock::Now().Date();
    return popup;
}

void DailyRewardPopup::Init() {
    // Whichever of Show and Init comes first, loadInfo has a day to ask about.
    if (ForDay.IsNever()) ForDay = Clock::Now().Date();
    loadInfo();
    if (collectBtn) collectBtn->AddListener([this] { OnCollectClick(); });
    if (videoBtn) videoBtn->AddListener([this] { OnVideoCollectClick(); });
}

void DailyRewardPopup::loadInfo() {
    const auto& rewards = DataManager::Instance().DailyRewards.rewardsList;
    const std::int64_t d = PlayerManager::Instance().GetDailyRewardIndexOn(ForDay);
    // The size is unsigned, so an empty list must not reach the subtraction: it would wrap to a
    // huge number.
    const std::size_t last = rewards.empty() ? 0 : rewards.size() - 1;
    const auto goldText = [](std::int32_t g) { return g > 0 ? std::to_string(g) : std::string(); };
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const std::int32_t g = rewards[i].Get(ItemType::Gold);
        Text* price = i < DaysPricesText.size() ? DaysPricesText[i] : nullptr;
        Image* picture = i < daysImages.size() ? daysImages[i] : nullptr;
        if (price) price->SetText(i == last ? std::string() : goldText(g));
        const auto at = static_cast<std::int64_t>(i);
        // With d = 2, entries 0 and 1 are ticked off, entry 2 is lit and the later ones keep just
        // their price.
        if (at < d) {
            if (picture && claimSprite) picture->SetSprite(claimSprite);
            if (price) price->SetText("");
        } else if (at == d) {
            if (lightImage && picture) {
                lightImage->SetActive(true);
                const Vec3 p = picture->GetNode()->WorldPosition();
                // The light moves in x and y but keeps its own depth.
                lightImage->SetWorldPosition({p.x, p.y, lightImage->WorldPosition().z});
            }
            if (i < DaysText.size() && DaysText[i]) DaysText[i]->SetText("Today");
            const bool shows = g > 0 && i != last;
            // The amounts (and their icons) show only for a gold day before the last.
            for (auto [text, amount] : {std::pair{ButtonCollectText, g}, std::pair{ButtonVideoCollectText, 2 * g}}) {
                if (!text) continue;
                text->SetText(shows ? goldText(amount) : std::string());
                text->GetNode()->SetActive(shows);
            }
        }
    }
}

void DailyRewardPopup::collect(bool watched) {
    // The claim is made at the press, so the closing animation can lose nothing.
    const auto done = OnCollectButtonClick;
    // The callback was copied above, so the call below does not read a member of a popup that is
    // already closing.
    Close();
    if (done) done(watched);
}

void DailyRewardPopup::OnCollectClick() {
    if (IsClosing()) return;
    collect(false);
}

void DailyRewardPopup::OnVideoCollectClick() {
    if (IsClosing()) return;
    // The video can outlast the popup. The reference is tested before IsClosing, which would
    // otherwise run on a destroyed popup.
    NodeRef self = GetNode()->Ref();
    GameHooks::Ads().ShowVideoAds([this, self] {
        if (self && !IsClosing()) collect(true);
    });
}

}  // namespace Mahjong::Screens

/*
 * Builds a row of the challenges page and fills it with the progress of a challenge or of the
 * daily spin. BuildChallengeItem makes the widgets and stores them in the item; SetInfo or
 * SetInfoDailySpin then writes text and bar through ShowProgress and chooses what is visible. A
 * press goes from the button's listener through onClaimeButtonClick to the OnClaimButtonClick
 * callback.
 */
#include "screens/ChallengeItem.h"

#include "engine/ui/RectTransform.h"
#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

// The fill is the share of the target reached: 3 of 12 shows "3 / 12" and fills 0.25. A target of
// zero or less fills nothing, which avoids a division by zero.
void ChallengeItem::ShowProgress(const std::string& description, int current, int target) {
    if (descriptionText) descriptionText->SetText(description);
    if (ProgressText) ProgressText->SetText(std::to_string(current) + " / " + std::to_string(target));
    if (ProgressBar) ProgressBar->SetFillAmount(target > 0 ? float(double(current) / double(target)) : 0.f);
}

// The row has two faces: below the target the bar shows and the button is hidden; from the target
// on they swap. Both are set on each call, so a row can be refilled. A true `claim` leaves the
// button visible but not pressable.
void ChallengeItem::SetInfo(int id, ChallengeType type, const std::string& description, int current, int target,
                            bool claim) {
    challengeId = id;
    const auto index = static_cast<std::size_t>(type);
    // A type past the end of the sprite list keeps the picture already there.
    if (challengeAvatar && index < challengesAvatarSprites.size())
        challengeAvatar->SetSprite(challengesAvatarSprites[index]);
    ShowProgress(description, current, target);
    const bool done = current >= target;
    if (claimButton) {
        claimButton->GetNode()->SetActive(done);
        claimButton->SetInteractable(!claim);
    }
    if (ProgressBar && ProgressBar->GetNode()->Parent()) ProgressBar->GetNode()->Parent()->SetActive(!done);
}

// Once the target is reached the bar goes; a claimed spin also loses its caption and gets the dark
// layer, while the button itself stays.
void ChallengeItem::SetInfoDailySpin(const std::string& description, int current, int target, bool claimed) {
    ShowProgress(description, current, target);
    if (current >= target) {
        if (ProgressBar && ProgressBar->GetNode()->Parent()) ProgressBar->GetNode()->Parent()->SetActive(false);
        if (claimText) claimText->GetNode()->SetActive(!claimed);
        if (layerDisabled) layerDisabled->SetActive(claimed);
    }
    // The spin row always offers its button; a press that cannot spin is answered by a toast.
    if (claimButton) claimButton->GetNode()->SetActive(true);
}

void ChallengeItem::onClaimeButtonClick() {
    if (OnClaimButtonClick) OnClaimButtonClick(challengeId);
}

ChallengeItem* BuildChallengeItem(Node* parent, Vec2 size, Vec2 at) {
    Node* row = Kit::Box("ChallengeItem", parent, size, at);
    Kit::Picture("Back", row, Kit::Widget("panel"), size, {0, 0}, true);
    auto* item = row->AddBehaviour<ChallengeItem>();
    item->challengesAvatarSprites = {Kit::Icon("goalTiles"), Kit::Icon("goalBear"), Kit::Icon("goalGold"),
                                     Kit::Icon("goalHoney"), Kit::Icon("starOn")};
    // Offsets count from the row's centre. In a row 900 wide the avatar is centred at -360, the
    // texts and bar, 480 wide, span -260 to 220, and the button, 200 wide, spans 220 to 420.
    const float left = -size.x / 2;
    item->challengeAvatar = Kit::Picture("Avatar", row, Kit::Icon("goalTiles"), {120, 120}, {left + 90, 0});
    // Two lines of text above the bar, never down into it.
    item->descriptionText = Kit::Label("Description", row, "", 34, {size.x - 420, 84}, {-20, 40});
    item->descriptionText->hAlign = Text::HAlign::Left;
    Node* bar = Kit::Box("Bar", row, {size.x - 420, 44}, {-20, -42});
    Kit::Picture("BarBack", bar, Kit::Widget("scoreBarBg"), {size.x - 420, 44}, {0, 0}, true);
    item->ProgressBar = Kit::Picture("BarFill", bar, Kit::Widget("scoreBarFill"), {size.x - 436, 32}, {0, 0});
    item->ProgressBar->preserveAspect = false;
    item->ProgressBar->SetFill(Image::FillMethod::Horizontal, 0);
    item->ProgressText = Kit::Label("Progress", bar, "0 / 0", 30, {size.x - 420, 44}, {0, 0}, 0xffffff);
    item->ProgressText->outlineWidth = 2;
    item->claimButton = Kit::MakeButton("ClaimButton", row, Kit::Widget("buttonGreen"), "Claim", {200, 96},
                                        {size.x / 2 - 130, 0}, 40);
    item->claimText = Kit::ButtonLabel(item->claimButton->GetNode());
    item->claimButton->AddListener([item] { item->onClaimeButtonClick(); });
    item->claimButton->GetNode()->SetActive(false);
    item->layerDisabled = Kit::Box("Disabled", row, size, {0, 0});
    AddImage(item->layerDisabled, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{0.3f, 0.3f, 0.3f, 0.5f};
    item->layerDisabled->SetActive(false);
    return item;
}

}  // namespace Mahjong::Screens

/*
 * Shows one pack on widgets that its builder supplies and passes taps on to its owner. SetInfo
 * stores the pack and draws it, and UpdateButton can redraw from that stored copy at any time,
 * which the shop does when the hearts change. Being disabled is kept apart from the drawing, so a
 * redraw does not lift the cover.
 */
#include "screens/ShopHeartItemButton.h"

#include "board_view/ResourcesController.h"
#include "player/PlayerManager.h"
#include "services/game/GameHooks.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {

}  // namespace

void ShopHeartItemButton::Awake() {
    // A button already assigned is kept; otherwise one on the item's own node is used.
    if (!button) button = GetNode()->Get<Button>();
}

void ShopHeartItemButton::SetInfo(const ItemsPack& pack) {
    _itemsPack = pack;
    UpdateButton();
}

void ShopHeartItemButton::UpdateButton() {
    const ItemsPack& pack = _itemsPack;
    if (PriceText) PriceText->SetText(std::to_string(pack.Price));
    if (FreeLabel) FreeLabel->SetActive(pack.IsVideoReward);
    // Both extras are cleared first and then switched on by the kind of pack that needs them, so
    // reusing the row for another pack leaves nothing behind.
    if (InfiniteIcon) InfiniteIcon->SetActive(false);
    if (TextOnHeart) TextOnHeart->SetText("");
    if (pack.IsVideoReward) {
        if (GoldVideoIcon && VideoIcon) GoldVideoIcon->SetSprite(VideoIcon);
        if (PriceText) PriceText->SetText("Video");
        if (DescriptionText) DescriptionText->SetText(pack.Name);
        return;
    }
    if (pack.Contents.Empty()) return;
    // The first entry alone decides the picture and the wording, even when a pack holds several
    // items. An empty pack has returned above, as front() needs an entry.
    const auto& [type, n] = pack.Contents.Entries().front();
    if (HeartImage) {
        if (auto sprite = ResourcesController::Instance().GetItemSprite(type)) HeartImage->SetSprite(sprite);
    }
    switch (type) {
        case ItemType::RefillHeart:
            if (DescriptionText) DescriptionText->SetText("Refill");
            break;
        case ItemType::AddHeart:
            if (DescriptionText) DescriptionText->SetText("+" + std::to_string(n) + (n == 1 ? " Heart" : " Hearts"));
            break;
        case ItemType::IncMaxHeart:
            if (DescriptionText) DescriptionText->SetText("+ Max heart");
            // Shows the cap the player would have after buying: with a cap of 5 the heart reads 6.
            // It depends on the player and not just the pack, so it must be redrawn when the cap
            // changes.
            if (TextOnHeart) TextOnHeart->SetText(std::to_string(PlayerManager::Instance().GetMaxHeart() + 1));
            break;
        case ItemType::InfiniteHeart:
            if (DescriptionText) DescriptionText->SetText(pack.Name);
            if (InfiniteIcon) InfiniteIcon->SetActive(true);
            break;
        default:
            break;
    }
}

void ShopHeartItemButton::SetDisable(bool disable) {
    disabled_ = disable;
    if (button) button->SetInteractable(!disable);
    if (LayerDisable) LayerDisable->SetActive(disable);
}

void ShopHeartItemButton::OnButtonClick() {
    // The flag is checked besides the button's own state, so a direct call cannot start a purchase
    // while the item is disabled.
    if (disabled_) return;
    if (onButtonClick) onButtonClick(_itemsPack);
}

void ShopHeartItemButton::OnCoverTouched() { GameHooks::Toaster().ShowToast(HEARTS_FULL_TEXT); }

bool ShopHeartItemButton::IsRefillHeartItem() const {
    return _itemsPack.IsPackOf(ItemType::RefillHeart);
}

bool ShopHeartItemButton::IsAddHeartItem() const {
    return _itemsPack.IsPackOf(ItemType::AddHeart);
}

}  // namespace Mahjong::Screens

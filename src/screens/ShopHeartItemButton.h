#pragma once
// One heart pack of the shop: what it gives, its price (gold, or a video for free packs),
// and a cover while it cannot be bought (a refill while the hearts are full).

#include <functional>

#include "player/EconomyData.h"
#include "screens/BasicPopup.h"

namespace Mahjong::Screens {

class ShopHeartItemButton : public engine::Behaviour {
public:
    static constexpr const char* HEARTS_FULL_TEXT = "Your hearts are full!";

    engine::Node* FreeLabel = nullptr;
    engine::Node* InfiniteIcon = nullptr;
    engine::ui::Image* GoldVideoIcon = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Text* TextOnHeart = nullptr;
    engine::ui::Text* PriceText = nullptr;
    engine::ui::Image* HeartImage = nullptr;
    engine::Node* LayerDisable = nullptr;
    engine::SpritePtr VideoIcon;
    engine::ui::Button* button = nullptr;
    std::function<void(const ItemsPack&)> onButtonClick;
    ItemsPack _itemsPack;

    void Awake() override;
    void SetInfo(const ItemsPack& pack);
    void UpdateButton();
    void SetDisable(bool disable);
    bool IsDisabled() const { return disabled_; }
    void OnButtonClick();
    // A touch on the cover of a disabled button.
    void OnCoverTouched();
    bool IsRefillHeartItem() const;
    bool IsAddHeartItem() const;

private:
    bool disabled_ = false;
};

}  // namespace Mahjong::Screens

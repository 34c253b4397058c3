#pragma once
// The shop page's heart packs: one button per pack of the shop file, in file order. A
// purchase goes through the player core's one purchase operation (which saves the profile
// and tells why it refuses, "Not enough gold!"); the page that hosts the
// shop (the home screen) sets the three hooks that show a confirmation, a refusal and a
// success.

#include <functional>
#include <string>
#include <vector>

#include "player/EconomyData.h"
#include "screens/ShopHeartItemButton.h"
#include "utils/Observable.h"

namespace Mahjong::Screens {

class ShopController : public engine::Behaviour {
public:
    static constexpr const char* UNLIMITED_TITLE = "Unlimited Hearts";

    engine::Node* HeartShop = nullptr;
    // Builds one pack button under the given parent.
    std::function<engine::Node*(engine::Node*)> buttonTemplate;
    std::function<void(const ItemsPack&)> OnBuySuccess;
    std::function<void(const std::string& title, const std::string& text, std::function<void()> yes,
                       std::function<void()> no)>
        ShowPopupBuyConfirm;
    std::function<void(const std::string& text)> ShowPopupBuyFailed;
    std::vector<ShopHeartItemButton*> refillItem;
    std::vector<ShopHeartItemButton*> buttons;

    static constexpr float ROW_STEP = 172;  // a pack's row and the gap to the next

    // Builds the shop page (title and the pack list) under a parent of the given size:
    // framed, with its own panel and ribbon, or bare, for a page that has its own.
    static ShopController* Create(engine::Node* parent, engine::Vec2 size, bool framed = true);

    // The packs of the shipped shop file, or the given ones.
    void LoadShop();
    void LoadShop(const std::vector<ItemsPack>& packs);
    // Disables the refill and extra-heart packs while the hearts are full or unlimited,
    // and redraws the packs (the cap pack's number). Runs whenever the player's hearts,
    // heart cap or unlimited hearts change, from the loading of the packs on.
    void Refresh();
    void OnDestroy() override { subscriptions_.clear(); }
    void BuyItem(const ItemsPack& pack);
    // "Get 1 day of unlimited hearts for 800<sprite ...>?"
    static std::string ConfirmText(const ItemsPack& pack);

private:
    void purchase(const ItemsPack& pack);
    std::vector<Subscription> subscriptions_;
};

}  // namespace Mahjong::Screens

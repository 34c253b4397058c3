/*
 * Builds the shop page and turns a list of packs into rows that can be bought. Create lays out the
 * page and installs the row builder, then LoadShop fills the list, sizes the rows to fit and
 * subscribes to the player's heart values, so the rows redraw themselves later. A tap travels from
 * the row's button through its item to BuyItem, which may put a video or a confirmation in
 * between, and ends in purchase. The host's hooks may be set after Create, but a pack of unlimited
 * hearts cannot be bought until the confirmation hook is there.
 */
#include "screens/ShopController.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "player/PlayerManager.h"
#include "player/Purchase.h"
#include "screens/PopupKit.h"
#include "services/game/GameHooks.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {

PlayerManager& Player() { return PlayerManager::Instance(); }

// One pack: the heart picture with its number, what it gives, the price on a button, the
// free badge and the cover.
Node* BuildHeartItem(Node* parent) {
    // The item's widget pointers are filled in here and its texts start empty; SetInfo writes them
    // once the row has its pack. The two callbacks hold the item as a bare pointer, which works
    // because the item, the button and the cover all belong to this row.
    Node* row = Kit::Box("ShopHeartItemButton", parent, {900, 160}, {0, 0});
    AddImage(row, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{0.98f, 0.92f, 0.78f, 1};
    auto* item = row->AddBehaviour<ShopHeartItemButton>();
    item->HeartImage = Kit::Picture("Heart", row, Kit::Icon("HeartSprite"), {125, 125}, {-350, 0});
    item->HeartImage->preserveAspect = true;
    item->TextOnHeart = Kit::Label("TextOnHeart", item->HeartImage->GetNode(), "", 56, {120, 80}, {0, 4}, 0xffffff);
    item->TextOnHeart->outlineWidth = 4;
    item->TextOnHeart->outlineColor = Color::Hex(0x8a1d1d);
    item->InfiniteIcon = Kit::Picture("Infinite", row, Kit::Icon("heartInfiniteSprite"), {90, 90}, {-290, -45})
                             ->GetNode();
    item->DescriptionText = Kit::Label("DescriptionText", row, "", 54, {400, 100}, {-60, 0});
    item->DescriptionText->hAlign = Text::HAlign::Left;
    item->button = Kit::MakeButton("BuyBtn", row, Kit::Widget("buttonGreen"), "", {280, 120}, {290, 0});
    item->GoldVideoIcon = Kit::Picture("PriceIcon", item->button->GetNode(), Kit::Icon("GoldSprite"), {64, 64},
                                       {-85, 2});
    item->PriceText = Kit::Label("PriceText", item->button->GetNode(), "", 48, {190, 80}, {35, 2}, 0xffffff);
    item->PriceText->outlineWidth = 3;
    item->VideoIcon = Kit::Icon("videoIcon");
    item->FreeLabel = Kit::Box("Free", row, {150, 64}, {160, 52});
    AddImage(item->FreeLabel, Kit::Widget("buttonOrange"), Image::Type::Sliced);
    Kit::Label("FreeText", item->FreeLabel, "FREE", 40, {150, 60}, {0, 0}, 0xffffff)->outlineWidth = 3;
    // The cover spans the full 900 by 160 of the row, so a touch anywhere on a disabled row gets
    // the explanation instead of a purchase. It starts hidden and SetDisable switches it.
    item->LayerDisable = Kit::Box("LayerDisable", row, {900, 160}, {0, 0});
    AddImage(item->LayerDisable, Kit::Widget("panel"), Image::Type::Sliced)->color = Color{0.25f, 0.2f, 0.2f, 0.55f};
    auto* cover = item->LayerDisable->AddBehaviour<TouchBlocker>();
    cover->onTouched = [item] { item->OnCoverTouched(); };
    item->LayerDisable->SetActive(false);
    item->button->AddListener([item] { item->OnButtonClick(); });
    return row;
}

}  // namespace

// Returns a page with a title and an empty list: the caller still has to call LoadShop. HeartShop
// and buttonTemplate are both set here, and LoadShop does nothing without them.
ShopController* ShopController::Create(Node* parent, Vec2 size, bool framed) {
    Node* page = Kit::Box("ShopPage", parent, size, {0, 0});
    if (framed) AddImage(page, Kit::Widget("popupFrame"), Image::Type::Sliced);
    auto* shop = page->AddBehaviour<ShopController>();
    if (framed) Kit::Ribbon(page, "Shop", 600);
    // The title under the ribbon, or at the top of a bare page; the packs fill the rest.
    const float titleAt = framed ? 130 : 50;
    Text* hearts = Kit::Label("Hearts", page, "Hearts", 60, {800, 90}, {0, size.y / 2 - titleAt}, Kit::kTitleText);
    hearts->outlineWidth = 4;
    hearts->outlineColor = Color::Hex(Kit::kTitleOutline);
    const float top = titleAt + 60, bottom = framed ? 30 : 10;
    // The list takes the height left between top and bottom, and its centre moves by half their
    // difference. A framed page 1000 high has top 190 and bottom 30, so the list is 780 high and
    // centred at -80: it runs from 310 down to -470, 30 above the page's lower edge at -500.
    shop->HeartShop = Kit::Box("HeartShop", page, {size.x, size.y - top - bottom}, {0, (bottom - top) / 2});
    shop->buttonTemplate = BuildHeartItem;
    return shop;
}

void ShopController::LoadShop() { LoadShop(DataManager::Instance().Shop.shopHeart); }

// May be called again with other packs: the old rows, both lists of item pointers and the
// subscriptions are all replaced, so a later Refresh does not reach a destroyed row.
void ShopController::LoadShop(const std::vector<ItemsPack>& packs) {
    if (!HeartShop || !buttonTemplate) return;
    for (Node* child : HeartShop->Children()) child->Destroy();
    refillItem.clear();
    buttons.clear();
    // Every pack in view: on a short page the rows shrink together to fit.
    const float room = RectTransform::On(HeartShop)->Size().y;
    // With room for 780 and five packs the step is 156 instead of 172 and the scale about 0.91;
    // the rows then sit at 312, 156, 0, -156 and -312, centred on the list. An empty list keeps
    // the full step, which avoids a division by zero.
    const float rowStep = packs.empty() ? ROW_STEP : std::min(ROW_STEP, room / static_cast<float>(packs.size()));
    const float scale = rowStep / ROW_STEP;
    const float top = static_cast<float>(packs.size() - 1) * rowStep / 2;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        Node* n = buttonTemplate(HeartShop);
        auto* item = n ? n->Get<ShopHeartItemButton>() : nullptr;
        if (!item) continue;
        // Placed through its rectangle, so a later layout pass keeps it in its row.
        RectTransform::On(n)->SetAnchoredPosition({0, top - rowStep * static_cast<float>(i)});
        n->SetLocalScale({scale, scale, 1});
        item->SetInfo(packs[i]);
        item->onButtonClick = [this](const ItemsPack& pack) { BuyItem(pack); };
        // These are the packs that Refresh may cover. Packs with only a higher heart cap or
        // unlimited hearts stay out of the list and are never disabled here.
        if (packs[i].Contents.Contains(ItemType::RefillHeart) || packs[i].Contents.Contains(ItemType::AddHeart))
            refillItem.push_back(item);
        buttons.push_back(item);
    }
    // The covers and the cap pack's number follow the hearts, whatever changes them.
    subscriptions_.clear();
    // The callbacks capture this page, so the subscriptions must not outlive it; OnDestroy drops
    // them.
    PlayerValues& values = Player().Values();
    for (ObservableInt* value : {&values.Heart, &values.MaxHeart, &values.InfiniteHeart})
        subscriptions_.push_back(value->Subscribe([this](int) { Refresh(); }));
}

void ShopController::Refresh() {
    for (auto* item : buttons) item->UpdateButton();
    // A heart pack is covered when the purchase would grant nothing now: the same rule
    // the player's trade refuses it by.
    for (auto* item : refillItem) item->SetDisable(!GrantsAnything(item->_itemsPack.Contents, Player().GetProfile()));
}

std::string ShopController::ConfirmText(const ItemsPack& pack) {
    // The coin is the icon atlas's gold picture, as on every other price of the game.
    return "Get " + pack.LongName + " for " + std::to_string(pack.Price) + Kit::GoldTag() + "?";
}

// The video case is tested first, so a video pack of unlimited hearts asks for no confirmation.
// Packs that are neither video nor unlimited are bought at once.
void ShopController::BuyItem(const ItemsPack& pack) {
    if (pack.IsVideoReward) {
        // The page may be closed while the video runs. The node reference tells whether it still
        // exists before the page is touched, and the pack is captured by value because the row
        // that owns it may be gone as well.
        NodeRef self = GetNode()->Ref();
        GameHooks::Ads().ShowVideoAds([this, self, pack] {
            if (self) purchase(pack);
        });
        return;
    }
    if (pack.Contents.Contains(ItemType::InfiniteHeart)) {
        if (!ShowPopupBuyConfirm) return;
        // The same guard as for the video, since the answer comes after this call has returned.
        // The "no" callback is empty because nothing has been taken yet.
        NodeRef self = GetNode()->Ref();
        ShowPopupBuyConfirm(UNLIMITED_TITLE, ConfirmText(pack),
                            [this, self, pack] {
                                if (self) purchase(pack);
                            },
                            [] {});
        return;
    }
    purchase(pack);
}

// Reports the result through the hooks, each of which may be unset. The rows are not redrawn from
// here: a purchase that changes the hearts reaches them through the subscriptions made in
// LoadShop.
void ShopController::purchase(const ItemsPack& pack) {
    const PurchaseResult result = Player().Buy(GoldPrice(pack.Price), pack.Contents);
    if (!result) {
        Log::Info("Buy failed");
        if (ShowPopupBuyFailed) ShowPopupBuyFailed(std::string(result.Text()));
        return;
    }
    Log::Info("Buy success");
    if (OnBuySuccess) OnBuySuccess(pack);
}

}  // namespace Mahjong::Screens

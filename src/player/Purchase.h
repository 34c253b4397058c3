#pragma once
// A trade of the economy: a price paid from the profile (gold, or items given up) for a
// grant (an item bundle, granted as AddItemsToProfile grants it). PlayerManager::Buy checks,
// spends, grants and saves as a unit; when it refuses, nothing has changed and the reason
// says what the screen shows as its toast.

#include <cstdint>
#include <string_view>

#include "utils/ItemBundle.h"

namespace Mahjong {

struct Profile;

enum class PurchaseRefusal {
    None,
    NotEnoughGold,
    NotEnoughItems,
    NotForSale,  // a price or grant that cannot be paid or granted (a negative count, a heart as a price)
    HeartsFull,  // a grant of hearts only, while the hearts are at the cap or unlimited
    SaveFailed,  // the profile could not be written; the trade was taken back
};

// The toast for a refusal ("Not enough gold!"); empty for None.
std::string_view PurchaseRefusalText(PurchaseRefusal refusal);

struct PurchaseResult {
    PurchaseRefusal refusal = PurchaseRefusal::None;
    bool ok() const { return refusal == PurchaseRefusal::None; }
    explicit operator bool() const { return ok(); }
    std::string_view Text() const { return PurchaseRefusalText(refusal); }
};

// Whether granting the bundle would give the player anything now. A refill or extra hearts
// give nothing while the hearts are at the cap or unlimited hearts run; gold, items, a
// higher cap and unlimited time always give something. A trade that gives nothing is
// refused (HeartsFull), so no price is paid for it.
bool GrantsAnything(const ItemBundle& grant, const Profile& profile);

// A price of gold only, the form most trades take.
inline ItemBundle GoldPrice(std::int32_t gold) { return ItemBundle{{ItemType::Gold, gold}}; }

}  // namespace Mahjong

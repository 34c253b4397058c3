/*
 * Changes the player's gold, hearts and item counts in memory; nothing here saves them. Spending
 * accepts zero but refuses a negative amount or one above the stock, while adding needs a positive
 * amount and goes through saturatingAdd. Hearts are also capped at MaxHeart. Infinite hearts are
 * just an end time compared with the UTC clock, and SpendHeart does not look at it.
 */
#include "player/Profile.h"

#include <algorithm>
#include <limits>

namespace Mahjong {
namespace {

// Counts never wrap around: a sum past the largest count stays at the largest count.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits, where two 32-bit values cannot overflow, and only then clamped.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ItemBundle Profile::NewInventory() {
    ItemBundle inventory;
    for (int i = 0; i < ITEM_TYPE_COUNT; ++i) inventory.Set(static_cast<ItemType>(i), Constant::DEFAULT_NUMBER_EACH_ITEM);
    return inventory;
}

std::int32_t Profile::GetItemAmount(ItemType type) const { return Inventory.Get(type); }

bool Profile::AddItem(ItemType type, std::int32_t amount) {
    if (amount <= 0) return false;
    Inventory.Set(type, saturatingAdd(Inventory.Get(type), amount));
    return true;
}

bool Profile::ConsumeItem(ItemType type, std::int32_t amount) {
    // TryGet tells a missing entry from a count of 0, so an item without an entry is refused even
    // for an amount of 0.
    const auto have = Inventory.TryGet(type);
    if (amount < 0 || !have || *have < amount) return false;
    Inventory.Set(type, *have - amount);
    return true;
}

bool Profile::SpendGold(std::int32_t amount) {
    if (amount < 0 || Gold < amount) return false;
    Gold -= amount;
    return true;
}

bool Profile::AddGold(std::int32_t amount) {
    if (amount <= 0) return false;
    Gold = saturatingAdd(Gold, amount);
    return true;
}

bool Profile::SpendHeart(std::int32_t amount) {
    if (amount < 0 || Heart < amount) return false;
    // The countdown to the next heart starts when a full stock is first broken into.
    if (Heart >= MaxHeart) _lifeChangeTimeStamp = Clock::UtcNow();
    Heart -= amount;
    return true;
}

bool Profile::AddHeart(std::int32_t amount) {
    if (amount <= 0) return false;
    // True means the amount was valid, not that all of it was added: with 4 of 5 hearts, adding 3
    // gives 5.
    Heart = std::min(MaxHeart, saturatingAdd(Heart, amount));
    return true;
}

void Profile::RefillHeart() { Heart = MaxHeart; }

void Profile::IncMaxHeart() {
    MaxHeart = saturatingAdd(MaxHeart, 1);
    Heart = MaxHeart;
}

void Profile::ActivateInfiniteHeart(TimeSpan span) {
    // Running time is extended and expired time starts from now: with 10 minutes left, a span of
    // 30 gives 40, not 30.
    InfiniteHeartEndTime = std::max(InfiniteHeartEndTime, Clock::UtcNow()) + span;
}

bool Profile::isInfiniteHeart() const { return InfiniteHeartEndTime > Clock::UtcNow(); }

// Negative once the end time has passed.
TimeSpan Profile::getRemainedTimeInfiniteHeart() const { return InfiniteHeartEndTime - Clock::UtcNow(); }

}  // namespace Mahjong

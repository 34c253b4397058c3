/*
 * Changes the player's record one rule at a time: grants stop at a cap through saturatingAdd,
 * while spends test first and return false with nothing changed. OutOfRange checks a whole record
 * against those limits and reports the first field that breaks one. The heart methods share
 * MaxHeart as their ceiling and read the clock for the countdown and for unlimited hearts. Nothing
 * here saves or tells a screen; the caller does that after a change.
 */
#include "player/Profile.h"

#include <algorithm>
#include <limits>

#include "player/DailyChallenge.h"

namespace Mahjong {
namespace {

// Counts never wrap around: a sum past the largest count stays at the largest count.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b,
                           std::int32_t most = std::numeric_limits<std::int32_t>::max()) {
    // Added in 64 bits, so the sum itself cannot overflow: gold 999,999,990 plus 20 gives
    // 1,000,000,010, which the clamp cuts to 999,999,999.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), most));
}

std::optional<std::string> outside(const std::string& field, std::int64_t value, std::int64_t lo, std::int64_t hi) {
    if (value >= lo && value <= hi) return std::nullopt;
    return field + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
}

}  // namespace

std::optional<std::string> Profile::OutOfRange() const {
    if (auto p = outside("Gold", Gold, 0, MAX_GOLD)) return p;
    if (auto p = outside("MaxHeart", MaxHeart, Constant::DEFAULT_MAX_HEART, MAX_HEART_CAP)) return p;
    // The upper limit is the record's own MaxHeart, which is why that field is checked first.
    if (auto p = outside("Heart", Heart, 0, MaxHeart)) return p;
    for (const auto& [type, count] : Inventory) {
        if (auto p = outside("Inventory." + std::string(ItemTypeName(type)), count, 0, MAX_ITEM_COUNT)) return p;
    }
    if (currentChallenges) {
        if (auto p = outside("currentChallenges count", static_cast<std::int64_t>(currentChallenges->size()), 0,
                             DailyChallenge::TIER_COUNT))
            return p;
        for (std::size_t i = 0; i < currentChallenges->size(); ++i) {
            const DailyChallengeItem& c = (*currentChallenges)[i];
            const std::string at = "currentChallenges." + std::to_string(i) + ".";
            if (auto p = outside(at + "tier", c.tier, 0, DailyChallenge::TIER_COUNT - 1)) return p;
            if (auto p = outside(at + "target", c.target, 1, MAX_CHALLENGE_TARGET)) return p;
            if (auto p = outside(at + "current", c.current, 0, std::numeric_limits<std::int32_t>::max())) return p;
        }
    }
    return std::nullopt;
}

ItemBundle Profile::NewInventory() {
    ItemBundle inventory;
    for (int i = 0; i < ITEM_TYPE_COUNT; ++i)
        inventory.Set(static_cast<ItemType>(i), Constant::DEFAULT_NUMBER_EACH_ITEM);
    return inventory;
}

std::int32_t Profile::GetItemAmount(ItemType type) const { return Inventory.Get(type); }

bool Profile::AddItem(ItemType type, std::int32_t amount) {
    if (amount <= 0) return false;
    Inventory.Set(type, saturatingAdd(Inventory.Get(type), amount, MAX_ITEM_COUNT));
    return true;
}

bool Profile::ConsumeItem(ItemType type, std::int32_t amount) {
    // TryGet tells a missing entry from a count of 0: a type without an entry is refused even for
    // amount 0.
    const auto have = Inventory.TryGet(type);
    if (amount < 0 || !have || *have < amount) return false;
    Inventory.Set(type, *have - amount);
    return true;
}

bool Profile::SpendGold(std::int32_t amount) {
    // A negative amount would raise the gold, so it is refused; 0 passes and changes nothing.
    if (amount < 0 || Gold < amount) return false;
    Gold -= amount;
    return true;
}

bool Profile::AddGold(std::int32_t amount) {
    if (amount <= 0) return false;
    Gold = saturatingAdd(Gold, amount, MAX_GOLD);
    return true;
}

bool Profile::SpendHeart(std::int32_t amount) {
    if (amount < 0 || Heart < amount) return false;
    // The countdown to the next heart starts when a full stock is first broken into.
    if (Heart >= MaxHeart) _lifeChangeTimeStamp = Clock::UtcNow();
    // Lowered only after the test above, which needs the old count to see that the stock was full.
    Heart -= amount;
    return true;
}

bool Profile::AddHeart(std::int32_t amount) {
    if (amount <= 0) return false;
    // Returns true even when the hearts were already full and nothing was gained.
    Heart = std::min(MaxHeart, saturatingAdd(Heart, amount));
    return true;
}

void Profile::RefillHeart() { Heart = MaxHeart; }

void Profile::IncMaxHeart() {
    MaxHeart = saturatingAdd(MaxHeart, 1, MAX_HEART_CAP);
    // A higher cap also fills the hearts, and so does a call made when the cap is already at its
    // limit.
    Heart = MaxHeart;
}

void Profile::ActivateInfiniteHeart(TimeSpan span) {
    // Running time is extended, lapsed time starts from now: 10 minutes left plus 30 gives 40,
    // while an end an hour ago gives 30.
    InfiniteHeartEndTime = std::max(InfiniteHeartEndTime, Clock::UtcNow()) + span;
}

bool Profile::isInfiniteHeart() const { return InfiniteHeartEndTime > Clock::UtcNow(); }

// Not cut at zero, so the result is a remaining time only while isInfiniteHeart is true.
TimeSpan Profile::getRemainedTimeInfiniteHeart() const { return InfiniteHeartEndTime - Clock::UtcNow(); }

}  // namespace Mahjong

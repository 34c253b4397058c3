#pragma once
// The player's values that screens show, as observable values: gold, hearts, the heart
// cap, whether unlimited hearts run, and the count of every item. PlayerManager writes
// them from the profile after each of its changes, each save, each load and each pass of
// the heart routine, so a bar or a count that subscribes never shows a figure the
// profile does not hold.

#include <array>
#include <cstddef>
#include <cstdint>

#include "player/Profile.h"
#include "utils/ItemType.h"
#include "utils/Observable.h"

namespace Mahjong {

struct PlayerValues {
    ObservableInt Gold{0};
    ObservableInt Heart{0};
    ObservableInt MaxHeart{0};
    ObservableInt InfiniteHeart{0};  // 1 while unlimited hearts run, else 0
    std::array<ObservableInt, ITEM_TYPE_COUNT> Items{};

    ObservableInt& Item(ItemType type) { return Items[static_cast<std::size_t>(type)]; }

    // Tells the subscribers of each value that differs from the profile's.
    void Take(const Profile& profile) {
        Gold.SetValue(profile.Gold);
        Heart.SetValue(profile.Heart);
        MaxHeart.SetValue(profile.MaxHeart);
        InfiniteHeart.SetValue(profile.isInfiniteHeart() ? 1 : 0);
        for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
            const auto type = static_cast<ItemType>(t);
            if (IsInventoryItem(type)) Item(type).SetValue(profile.GetItemAmount(type));
        }
    }
};

}  // namespace Mahjong

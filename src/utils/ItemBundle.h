#pragma once
// A map from item type to a count that remembers the order its entries were added:
// shop packs, daily rewards, gift boxes and prizes are granted in that order.

#include <cstdint>

#include "utils/InsertionOrderedMap.h"
#include "utils/ItemType.h"

namespace Mahjong {

using ItemBundle = InsertionOrderedMap<ItemType, std::int32_t>;

}  // namespace Mahjong

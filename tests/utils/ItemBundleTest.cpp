/*
 * Checks an ordered set of item amounts, and the names and kinds of the item types. One bundle is
 * filled by sets and adds, compared as a list so that order counts, and then emptied in part. The
 * type checks need no bundle.
 */
#include <gtest/gtest.h>

#include "utils/ItemBundle.h"

using Mahjong::ItemBundle;
using Mahjong::ItemType;

TEST(ItemBundle, KeepsInsertionOrderAndPlaceOnUpdate) {
    ItemBundle b;
    b.Set(ItemType::Gold, 50);
    b.Set(ItemType::Hint, 1);
    b.Add(ItemType::Bomb, 2);
    b.Set(ItemType::Gold, 70);  // known type keeps its first place
    // Hint holds 1 from its Set, so adding 2 makes 3.
    b.Add(ItemType::Hint, 2);
    ASSERT_EQ(b.Count(), 3u);
    const std::vector<ItemBundle::Entry> expected = {
        {ItemType::Gold, 70}, {ItemType::Hint, 3}, {ItemType::Bomb, 2}};
    EXPECT_EQ(b.Entries(), expected);
    EXPECT_EQ(b.Get(ItemType::Shuffle), 0);
    EXPECT_FALSE(b.TryGet(ItemType::Shuffle).has_value());
    EXPECT_TRUE(b.Remove(ItemType::Hint));
    EXPECT_FALSE(b.Remove(ItemType::Hint));
    EXPECT_EQ(b.Entries().back().first, ItemType::Bomb);
}

TEST(ItemType, NamesRoundTripAndRewardsAreNotInventory) {
    for (int i = 0; i < Mahjong::ITEM_TYPE_COUNT; ++i) {
        // The cast relies on the types being numbered from 0 without gaps.
        const auto t = static_cast<ItemType>(i);
        EXPECT_EQ(Mahjong::ParseItemType(Mahjong::ItemTypeName(t)), t) << i;
    }
    EXPECT_FALSE(Mahjong::ParseItemType("gold").has_value());
    EXPECT_EQ(Mahjong::ItemTypeName(static_cast<ItemType>(99)), "");
    EXPECT_FALSE(Mahjong::IsInventoryItem(ItemType::Gold));
    EXPECT_FALSE(Mahjong::IsInventoryItem(ItemType::InfiniteHeart));
    EXPECT_TRUE(Mahjong::IsInventoryItem(ItemType::Bee));
    EXPECT_TRUE(Mahjong::IsInventoryItem(ItemType::Light));
}

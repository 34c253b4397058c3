/*
 * Pins down two containers that keep their entries in the order they were first put in, and the
 * names and kinds of the item types. The bundle test mixes Set, Add and Remove, then compares the
 * entry list as a whole, so amounts and places are checked together. The map test does the same
 * with string keys and goes on past a removal and a clearing, where a lookup still holding an old
 * position would find the wrong entry. Each test builds its own containers and shares no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "utils/InsertionOrderedMap.h"
#include "utils/ItemBundle.h"

using Mahjong::ItemBundle;
using Mahjong::ItemType;

TEST(ItemBundle, KeepsInsertionOrderAndPlaceOnUpdate) {
    ItemBundle b;
    b.Set(ItemType::Gold, 50);
    b.Set(ItemType::Hint, 1);
    b.Add(ItemType::Bomb, 2);
    b.Set(ItemType::Gold, 70);  // known type keeps its first place
    // Adds to what is there: Hint goes from 1 to 3 in its second place, while Bomb, not yet
    // present above, started from nothing.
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
    // Walks the numbers from 0 up to the count, so the item types must stay numbered without gaps
    // for each to be tried.
    for (int i = 0; i < Mahjong::ITEM_TYPE_COUNT; ++i) {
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

// Lookups after a removal find the entries that moved up, and a later change keeps each
// entry in its place; equal maps are those with the same entries in the same order.
TEST(InsertionOrderedMap, LookupsStayRightAfterRemovalsAndClearing) {
    Mahjong::InsertionOrderedMap<std::string, int> m{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_TRUE(m.Remove("b"));
    // "c" and "d" stood at places 2 and 3 and now stand at 1 and 2.
    EXPECT_EQ(m.Get("c"), 3);
    EXPECT_EQ(m.Get("d"), 4);
    m.Set("d", 40);
    m.Add("c", 30);
    m.Set("e", 5);
    ASSERT_NE(m.Find("a"), nullptr);
    *m.Find("a") = 10;
    const std::vector<std::pair<std::string, int>> expected = {{"a", 10}, {"c", 33}, {"d", 40}, {"e", 5}};
    EXPECT_EQ(m.Entries(), expected);
    EXPECT_FALSE(m.Contains("b"));
    EXPECT_EQ(m.Find("b"), nullptr);

    const Mahjong::InsertionOrderedMap<std::string, int> same{{"a", 10}, {"c", 33}, {"d", 40}, {"e", 5}};
    const Mahjong::InsertionOrderedMap<std::string, int> reordered{{"c", 33}, {"a", 10}, {"d", 40}, {"e", 5}};
    EXPECT_EQ(m, same);
    EXPECT_FALSE(m == reordered);

    m.Clear();
    EXPECT_TRUE(m.Empty());
    EXPECT_FALSE(m.Contains("a"));
    m.Set("c", 1);  // a key that stood at another place before the clearing
    EXPECT_EQ(m.Entries(), (std::vector<std::pair<std::string, int>>{{"c", 1}}));
    EXPECT_EQ(m.Get("c"), 1);
}

/*
 * Checks the figures behind the economy: item prices, random gift boxes, what a granted bundle or
 * a bought pack does to a profile, and how the shop, daily reward and map data are read. Price and
 * gift tests call Constant directly, while grant tests share a fixture holding an in-memory
 * PlayerManager under a fake clock. Data tests either parse text through FromJsonText or point the
 * DataManager singleton at a folder. That singleton is shared by the whole process, so those tests
 * call SetDataRoot and ResetInstance before Instance, and reset once more at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/TempDir.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "utils/FileIO.h"
#include "utils/Log.h"
#include "utils/RandomUtils.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

TEST(Prices, InGameItemsGetDearerAndBoostersCostTheirPrice) {
    // The hint price rises in steps of 30, from 90 to 90 + 3 * 30 = 180. A fourth step would give
    // 210, so the price stops at 200, and the repeated 200s check that it stays there.
    const std::int32_t hint[] = {90, 120, 150, 180, 200, 200, 200};
    for (int times = 0; times < 7; ++times) {
        EXPECT_EQ(Constant::GetIngameItemPrice(ItemType::Hint, times), hint[times]) << times;
        EXPECT_EQ(Constant::GetIngameItemPrice(ItemType::Light, times), 100);
    }
    // Counts outside the table have a price too: a very large one costs the top price, and a
    // negative one costs the same 90 as zero.
    EXPECT_EQ(Constant::GetIngameItemPrice(ItemType::Hint, 1000), 200);
    EXPECT_EQ(Constant::GetIngameItemPrice(ItemType::Time, -4), 90);
    // The two price lists differ by item. Bee costs 0 in a game but 100 as a booster, and Hint is
    // the other way round: 90 or more in a game, 0 as a booster.
    EXPECT_EQ(Constant::GetIngameItemPrice(ItemType::Bee, 0), 0);
    EXPECT_EQ(Constant::GetBoosterItemPrice(ItemType::Hint), 0);
    for (ItemType t : {ItemType::BombTile, ItemType::Bee, ItemType::ComboTile, ItemType::Light})
        EXPECT_EQ(Constant::GetBoosterItemPrice(t), 100);
    EXPECT_EQ(Constant::GetLevelStartText(23), "New goal: Pair all golden tiles!");
    EXPECT_EQ(Constant::GetLevelStartText(24), "");
}

TEST(GiftBoxes, TiersHoldTheirGoldAndItems) {
    // A fixed seed gives the same draws on each run, so the range and frequency checks below do
    // not pass or fail by luck.
    com::tarnwick::utils::SeedAllGenerators(99);
    int withLight = 0;
    for (int i = 0; i < 400; ++i) {
        const ItemBundle tier0 = Constant::getRewardLevelComplete(0);
        ASSERT_EQ(tier0.Entries().front().first, ItemType::Gold);
        EXPECT_GE(tier0.Get(ItemType::Gold), 1);
        EXPECT_LE(tier0.Get(ItemType::Gold), 9);
        // The first tier holds gold and at most one more entry, which has to be a single Light.
        EXPECT_LE(tier0.Count(), 2u);
        if (tier0.Count() == 2) {
            EXPECT_EQ(tier0.Get(ItemType::Light), 1);
            ++withLight;
        }
        // Tiers 2 and 5 share the range of 20 to 49 gold, so a tier past 2 is held to the same
        // limits as tier 2. Tier 1 gives 10 to 19.
        for (int tier : {1, 2, 5}) {
            const ItemBundle gift = Constant::getRewardLevelComplete(tier);
            // An ASSERT, because entries 1 and 2 are indexed below and a shorter bundle would be
            // read past its end.
            ASSERT_EQ(gift.Count(), 3u);
            const auto gold = gift.Get(ItemType::Gold);
            EXPECT_GE(gold, tier == 1 ? 10 : 20);
            EXPECT_LE(gold, tier == 1 ? 19 : 49);
            // Gold and two gifts make up the three entries. The gifts have to be of different
            // kinds, one piece each, and neither may be more gold.
            EXPECT_NE(gift.Entries()[1].first, gift.Entries()[2].first);
            for (std::size_t k = 1; k < 3; ++k) {
                EXPECT_EQ(gift.Entries()[k].second, 1);
                EXPECT_NE(gift.Entries()[k].first, ItemType::Gold);
            }
        }
    }
    // About 21 in 100 first boxes hold a highlight.
    EXPECT_GT(withLight, 40);
    // At 21 in 100, 400 boxes give about 84 highlights. Bounds of 40 and 130 catch a chance that
    // is far off, not a small shift.
    EXPECT_LT(withLight, 130);
}

namespace {

// Fixture for grants. The empty path keeps the player in memory, so these tests neither read nor
// write a save.
class GrantTest : public ::testing::Test {
protected:
    GrantTest() : pm(std::filesystem::path{}) {}
    // Hands out a reference into the manager, so what a test writes here is what the next call on
    // pm works with.
    Profile& profile() { return pm.GetProfile(); }
    // Declared before pm on purpose: members are built in this order and destroyed in reverse, so
    // the fake time is in place for the manager's whole life.
    ScopedFakeClock clock{DateTime::FromCivil(2026, 2, 2, 20)};
    PlayerManager pm;
};

}  // namespace

TEST_F(GrantTest, BundlesGrantGoldHeartsAndItems) {
    // Hearts are the one figure set before the grant. Gold and the cap start from the defaults of
    // a new profile, 1000 and 5.
    struct Case {
        const char* what;
        ItemBundle bundle;
        std::int32_t heartBefore;
        std::int32_t goldAfter, heartAfter, maxAfter;
    };
    // Added hearts are cut at the cap: 4 + 3 gives 5, not 7. Raising the cap also fills the
    // hearts, so 2 of 5 becomes 6 of 6, and a count of 3 still raises it by one. In the last case
    // 0 hearts end at 6 although 9 more are granted, and the gold becomes 1001.
    const Case cases[] = {
        {"gold", {{ItemType::Gold, 50}}, 5, 1050, 5, 5},
        {"negative gold is ignored", {{ItemType::Gold, -50}}, 5, 1000, 5, 5},
        {"refill ignores its count", {{ItemType::RefillHeart, 0}}, 1, 1000, 5, 5},
        {"extra hearts stop at the cap", {{ItemType::AddHeart, 3}}, 4, 1000, 5, 5},
        {"extra hearts below the cap", {{ItemType::AddHeart, 2}}, 1, 1000, 3, 5},
        {"zero extra hearts", {{ItemType::AddHeart, 0}}, 1, 1000, 1, 5},
        {"a higher cap grows by one only", {{ItemType::IncMaxHeart, 3}}, 2, 1000, 6, 6},
        {"entries apply in order",
         {{ItemType::IncMaxHeart, 1}, {ItemType::AddHeart, 9}, {ItemType::Gold, 1}},
         0,
         1001,
         6,
         6},
    };
    for (const auto& c : cases) {
        // Assigns through the reference, which replaces the manager's profile in place and leaves
        // nothing over from the case before.
        profile() = Profile{};
        profile().Heart = c.heartBefore;
        pm.AddItemsToProfile(c.bundle);
        EXPECT_EQ(profile().Gold, c.goldAfter) << c.what;
        EXPECT_EQ(profile().Heart, c.heartAfter) << c.what;
        EXPECT_EQ(profile().MaxHeart, c.maxAfter) << c.what;
    }
}

TEST_F(GrantTest, BundlesGrantInventoryAndUnlimitedHearts) {
    // The amounts checked below equal what was granted, as the profile starts without these items.
    // The negative Bomb count has to leave 0 instead of taking the inventory below it.
    pm.AddItemsToProfile({{ItemType::Hint, 2}, {ItemType::Bee, 1}, {ItemType::Bomb, -1}, {ItemType::Hint, 1}});
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Hint), 1);  // the bundle holds Hint once, the last count
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Bee), 1);
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Bomb), 0);

    pm.AddItemsToProfile({{ItemType::InfiniteHeart, 1}});
    EXPECT_EQ(profile().InfiniteHeartEndTime, clock->Now() + TimeSpan::FromDays(1));
    // The clock stands still, so the second day has to be added to the end of the running period.
    // Counting from now again would leave the end at one day.
    pm.AddItemsToProfile({{ItemType::InfiniteHeart, 1}});
    EXPECT_EQ(profile().InfiniteHeartEndTime, clock->Now() + TimeSpan::FromDays(2));
    EXPECT_EQ(profile().Gold, 1000);
}

TEST_F(GrantTest, BuyingAPackTakesItsPriceOrNothing) {
    ItemsPack pack;
    // The price equals the gold of a new profile, so one purchase succeeds with nothing to spare
    // and leaves 0.
    pack.Price = 1000;
    pack.Contents = {{ItemType::AddHeart, 1}, {ItemType::Shuffle, 2}};
    profile().Heart = 3;
    EXPECT_TRUE(pm.ProcessBuyItemPack(pack));
    EXPECT_EQ(profile().Gold, 0);
    EXPECT_EQ(profile().Heart, 4);
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Shuffle), 2);
    // With 0 gold left the second purchase is refused as a whole: neither the heart nor the two
    // Shuffles may arrive.
    EXPECT_FALSE(pm.ProcessBuyItemPack(pack));
    EXPECT_EQ(profile().Heart, 4);
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Shuffle), 2);
    // A video pack costs its price too.
    pack.IsVideoReward = true;
    // Gold is still 0, so a price of 1 is just out of reach and a price of 0 can be paid.
    pack.Price = 1;
    EXPECT_FALSE(pm.ProcessBuyItemPack(pack));
    pack.Price = 0;
    EXPECT_TRUE(pm.ProcessBuyItemPack(pack));
    // Grants the contents once more. Shuffle adds up to 2 from the paid pack, 2 from the free one
    // and 2 from here, 6 in all.
    pm.AddItemPacksToProfile(pack);
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Shuffle), 6);
}

TEST(EconomyData, ShippedFilesReadAndMakeSense) {
    // Reads the data folder of the source tree, so an edit to the shipped files that breaks a rule
    // below fails this test.
    DataManager::SetDataRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
    DataManager::ResetInstance();
    // This reference and the ones taken from it below belong to the current instance, so they must
    // not be used after the reset at the end.
    const DataManager& data = DataManager::Instance();
    ASSERT_FALSE(data.Shop.shopHeart.empty());
    ASSERT_FALSE(data.Shop.shopItems.empty());
    std::set<ItemType> heartKinds;
    for (const auto& pack : data.Shop.shopHeart) {
        EXPECT_FALSE(pack.Name.empty());
        EXPECT_FALSE(pack.LongName.empty());
        // A pack counts by its first entry, so the order of Contents in the file decides which
        // kind it stands for.
        heartKinds.insert(pack.Contents.Entries().front().first);
        // A pack paid for by watching a video may have a price of 0. The others have to cost gold.
        if (!pack.IsVideoReward) {
            EXPECT_GT(pack.Price, 0) << pack.Name;
        }
    }
    // Comparing whole sets works both ways: each of these four kinds has to lead some pack, and no
    // pack in the heart list may lead with another kind.
    EXPECT_EQ(heartKinds, (std::set<ItemType>{ItemType::RefillHeart, ItemType::AddHeart, ItemType::IncMaxHeart,
                                              ItemType::InfiniteHeart}));
    for (const auto& pack : data.Shop.shopItems) {
        for (const auto& [type, count] : pack.Contents) {
            EXPECT_TRUE(IsInventoryItem(type)) << pack.Name;
            EXPECT_GT(count, 0) << pack.Name;
        }
    }
    const auto& days = data.DailyRewards.rewardsList;
    ASSERT_EQ(days.size(), 7u);
    for (std::size_t d = 0; d < days.size(); ++d) {
        ASSERT_TRUE(days[d].Contains(ItemType::Gold)) << "day " << d + 1;
        // The first day has nothing to be compared with. From the second on the gold has to rise
        // strictly, so two equal days in a row fail.
        if (d > 0) {
            EXPECT_GT(days[d].Get(ItemType::Gold), days[d - 1].Get(ItemType::Gold)) << "day " << d + 1;
        }
    }
    DataManager::ResetInstance();
}

TEST(EconomyData, ReadsTheFormInFileOrder) {
    // Hint is written before Gold and has to stay first, so Contents keeps the order of the text.
    // The unknown key Extra is passed over without an error.
    const auto shop = ShopData::FromJsonText(
        R"({"shopItems":[],"shopHeart":[{"Price":5,"IsVideoReward":true,"Contents":{"Hint":1,"Gold":50},"Name":"n","LongName":"l","Extra":1}]})",
        "test");
    ASSERT_EQ(shop.shopHeart.size(), 1u);
    EXPECT_EQ(shop.shopHeart[0].Price, 5);
    EXPECT_TRUE(shop.shopHeart[0].IsVideoReward);
    EXPECT_EQ(shop.shopHeart[0].Contents.Entries().front().first, ItemType::Hint);
    EXPECT_EQ(shop.shopHeart[0].Contents.Get(ItemType::Gold), 50);
    EXPECT_EQ(shop.shopHeart[0].LongName, "l");
}

TEST(EconomyData, BadFilesAreClearErrorsNamingTheFile) {
    const std::string pack = R"({"Price":5,"IsVideoReward":false,"Contents":{"Hint":1},"Name":"n","LongName":"l"})";
    // Six valid days. Alone they are one too few; with the 2.5 added below the count is right, so
    // the error has to come from the fraction.
    const std::string days = R"({"Gold":1},{"Gold":2},{"Gold":3},{"Gold":4},{"Gold":5},{"Gold":6})";
    const std::string missingPrice =
        R"({"shopItems":[],"shopHeart":[{"IsVideoReward":false,"Contents":{"Hint":1},"Name":"n","LongName":"l"}]})";
    const std::string badItem =
        R"({"shopItems":[],"shopHeart":[{"Price":1,"IsVideoReward":false,"Contents":{"Hearts":1},"Name":"n","LongName":"l"}]})";
    const std::string textPrice =
        R"({"shopItems":[],"shopHeart":[{"Price":"1","IsVideoReward":false,"Contents":{"Hint":1},"Name":"n","LongName":"l"}]})";
    // Uses the valid pack, so the absent shopHeart list is all that is wrong with this text.
    const std::string noHeartList = "{\"shopItems\":[" + pack + "]}";
    const std::string sixDays = "{\"rewardsList\":[" + days + "]}";
    const std::string floatCount = "{\"rewardsList\":[" + days + R"(,{"Gold":2.5}]})";
    // Each broken text comes with a word its error must contain, which ties the refusal to the
    // right cause. Price is named both when the field is absent and when it holds text instead of
    // a number.
    const std::pair<std::string, const char*> shopCases[] = {
        {"{\"shopItems\":[", "not valid JSON"},  {"[]", "object"},
        {missingPrice, "Price"},                  {badItem, "Hearts"},
        {textPrice, "Price"},                      {noHeartList, "shopHeart"},
    };
    for (const auto& [text, expected] : shopCases) {
        // A try block instead of EXPECT_THROW, because the message is examined too. ADD_FAILURE is
        // reached only when the broken text was accepted.
        try {
            (void)ShopData::FromJsonText(text, "Data/shop_data.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("Data/shop_data.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    for (const auto& [text, expected] : {std::pair<std::string, const char*>{sixDays, "7 daily rewards"},
                                         {floatCount, "whole number"}}) {
        try {
            (void)DailyRewardData::FromJsonText(text, "daily");
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(EconomyData, MissingShippedFileStopsTheDataManagerWithTheFileInTheLog) {
    // The data folder is filled one file at a time. Each call of Instance gets past what is
    // already there and stops at the next gap: daily rewards, then the map list, then its empty
    // contents.
    TempDir root;
    std::filesystem::create_directories(root / "Data");
    ASSERT_TRUE(FileIO::WriteFileAtomic(root / "Data/shop_data.json", R"({"shopItems":[],"shopHeart":[]})"));
    DataManager::SetDataRoot(root.path());
    DataManager::ResetInstance();
    LogCapture log;
    // A failed load leaves no instance behind, so the later calls try again from the start without
    // a reset in between.
    EXPECT_THROW(DataManager::Instance(), DataError);
    EXPECT_TRUE(log.Contains("daily_reward_data.json")) << log.Text();
    ASSERT_TRUE(FileIO::WriteFileAtomic(root / "Data/daily_reward_data.json",
                                        R"({"rewardsList":[{"Gold":1},{},{},{},{},{},{"Gold":9}]})"));
    // The map list is the third file: without it there is no data manager either.
    EXPECT_THROW(DataManager::Instance(), DataError);
    EXPECT_TRUE(log.Contains("infos.json")) << log.Text();
    std::filesystem::create_directories(root / "Data/MapData");
    ASSERT_TRUE(FileIO::WriteFileAtomic(root / "Data/MapData/infos.json", R"({"infos":[]})"));
    // A map list that parses is not enough: it needs at least one map.
    EXPECT_THROW(DataManager::Instance(), DataError);
    EXPECT_TRUE(log.Contains("the map list is empty")) << log.Text();
    ASSERT_TRUE(FileIO::WriteFileAtomic(
        root / "Data/MapData/infos.json",
        R"({"infos":[{"id":0,"name":"A","level_to_unlock":0},{"id":7,"name":"B","level_to_unlock":45}]})"));
    EXPECT_EQ(DataManager::Instance().DailyRewards.rewardsList[6].Get(ItemType::Gold), 9);
    EXPECT_EQ(DataManager::Instance().mapInfos.infos.at(1).name, "B");
    // One unlock level for each map, in list order. The second map is at position 1 although its
    // entry says id 7.
    EXPECT_EQ(DataManager::Instance().MapUnlockLevels(), (std::vector<std::int32_t>{0, 45}));
    DataManager::ResetInstance();
}

// Without a list handed in, the unlock of maps follows the data manager's map list: the
// list's position is the map id, whatever id the entry names.
TEST(EconomyData, MapsUnlockByTheDataManagersMapList) {
    // Both folders are declared before pm, so they are destroyed after it.
    TempDir root, saves;
    std::filesystem::create_directories(root / "Data/MapData");
    ASSERT_TRUE(FileIO::WriteFileAtomic(root / "Data/shop_data.json", R"({"shopItems":[],"shopHeart":[]})"));
    ASSERT_TRUE(FileIO::WriteFileAtomic(root / "Data/daily_reward_data.json",
                                        R"({"rewardsList":[{},{},{},{},{},{},{}]})"));
    // B and C carry the same id 9, so only their positions, 1 and 2, tell them apart. B opens at
    // level 3 and C at level 50.
    ASSERT_TRUE(FileIO::WriteFileAtomic(
        root / "Data/MapData/infos.json",
        R"({"infos":[{"id":0,"name":"A","level_to_unlock":0},{"id":9,"name":"B","level_to_unlock":3},{"id":9,"name":"C","level_to_unlock":50}]})"));
    DataManager::SetDataRoot(root.path());
    DataManager::ResetInstance();
    // Built after the reset, so that the map list it works with is the one written above.
    PlayerManager pm(saves.path());
    // Map 0 is open up to level 3 and that level is then won, which reaches the 3 that B asks for
    // but not the 50 of C.
    pm.GetProgress().SetUnlockedLevelsOfMap(0, 3);
    pm.SetCurrentPlayingLevel(3);
    pm.ProcessWinCurrentLevel(2);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(1), 1);
    EXPECT_EQ(pm.getJustUnlockedMap(), 1);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(2), 0);
    // The id from the file opens nothing: 9 is not a position in a list of three.
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(9), 0);
    DataManager::ResetInstance();
}

/*
 * Checks how a won level turns into stars, open levels and maps, challenge progress and a saved
 * file, and when boosters and items unlock. A win takes two calls in order: SetCurrentPlayingLevel
 * picks the level, then ProcessWinCurrentLevel records the stars and judges unlocks.
 * JustUnlockedLevels and JustUnlockedMaps tell what the last win opened, with -1 for nothing.
 * Level numbers run on across maps in blocks of 60, so level 61 is the first of map 1, while the
 * unlocked count is kept per map.
 */
#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "player/FileUtils.h"
#include "player/PlayerManager.h"
#include "utils/Log.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

namespace {

class ProgressionTest : public ::testing::Test {
protected:
    ProgressionTest() : pm(dir.path()) {
        // Three maps after the first, opening at levels 60, 60 and 150.
        pm.SetMapUnlockLevels({0, 60, 60, 150});
        // The collect-stars challenge starts at 1 and not 0, so a test can tell that stars are
        // added to it: a win with 2 gives 3.
        pm.GetProfile().currentChallenges = std::vector<DailyChallengeItem>{
            {ChallengeType::MatchTile, 0, 0, 30, false}, {ChallengeType::CollectStars, 1, 1, 9, false}};
    }
    void win(std::int32_t level, std::int32_t stars) {
        pm.SetCurrentPlayingLevel(level);
        pm.ProcessWinCurrentLevel(stars);
    }
    // Relies on collect-stars being second in the list, and must not be called once the list has
    // been reset.
    std::int32_t collectStarsProgress() { return (*pm.GetProfile().currentChallenges)[1].current; }

    // Declared before pm because the manager is built from its path; it is also destroyed after
    // the manager.
    TempDir dir;
    PlayerManager pm;
};

}  // namespace

TEST_F(ProgressionTest, NewProgressOpensOnlyTheFirstLevel) {
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 1);
    // A count of 0 means that the map is still locked.
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(1), 0);
    EXPECT_EQ(pm.GetLevelStars(1), 0);
    EXPECT_EQ(pm.GetLevelStars(77), 0);
    // Asking stored zero entries, as the records keep them.
    EXPECT_TRUE(pm.GetProgress().unlockedLevelsEachCity.Contains(1));
    EXPECT_TRUE(pm.GetProgress().collectedStarsEachLevel.Contains(77));
}

TEST_F(ProgressionTest, FirstWinRecordsStarsUnlocksNextLevelAndSaves) {
    LogCapture log;
    win(1, 2);
    EXPECT_EQ(pm.GetLevelStars(1), 2);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 2);
    EXPECT_EQ(pm.JustUnlockedLevels, 2);
    EXPECT_EQ(pm.JustUnlockedMaps, -1);
    EXPECT_TRUE(pm.GetProfile().unlockSpin);
    EXPECT_EQ(collectStarsProgress(), 3);
    EXPECT_EQ((*pm.GetProfile().currentChallenges)[0].current, 0);
    EXPECT_EQ(pm.HomeRecord().lastPlayedLevel, 1);
    // The home record keeps both the stars held before the win, 0, and those just earned, 2.
    EXPECT_EQ(pm.HomeRecord().lastPlayedLevelStar, 0);
    EXPECT_EQ(pm.HomeRecord().lastPlayedLevelCurrentStar, 2);
    EXPECT_TRUE(pm.HomeRecord().shouldPlayAnimUnlockNewLevel);
    EXPECT_TRUE(log.Contains("currentUnlockedLevel:1, currentPlayingLevel1"));
    EXPECT_TRUE(log.Contains("just unlocked level:Map0 2"));
    // The progress is saved, the profile is not.
    auto saved = FileUtils::Load<Progress>(pm.PlayerProgressPath());
    // Stops here if nothing was loaded, since the next check dereferences the result.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetStarsOfLevel(1), 2);
    EXPECT_FALSE(std::filesystem::exists(pm.PlayerInfoPath()));
}

TEST_F(ProgressionTest, ReplayingWithFewerStarsKeepsTheBestAndUnlocksNothing) {
    win(1, 2);
    // Clears what the first win set, so that the replay can be seen not to set it again.
    pm.GetProfile().unlockSpin = false;
    pm.HomeRecord().shouldPlayAnimUnlockNewLevel = false;
    win(1, 1);
    EXPECT_EQ(pm.GetLevelStars(1), 2);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 2);
    EXPECT_EQ(pm.JustUnlockedLevels, -1);
    EXPECT_FALSE(pm.GetProfile().unlockSpin);
    EXPECT_EQ(collectStarsProgress(), 3);
    // A replay that improves nothing sets the home record back to zeros instead of keeping the
    // first win's values.
    EXPECT_EQ(pm.HomeRecord().lastPlayedLevel, 0);
    EXPECT_EQ(pm.HomeRecord().lastPlayedLevelStar, 0);
    EXPECT_EQ(pm.HomeRecord().lastPlayedLevelCurrentStar, 0);
    EXPECT_FALSE(pm.HomeRecord().shouldPlayAnimUnlockNewLevel);
}

TEST_F(ProgressionTest, ZeroStarWinOnTheHighestLevelStillOpensTheNext) {
    win(1, 0);
    // Opening the next level depends on winning the highest open one, not on the stars, but the
    // spin stays locked without any.
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 2);
    EXPECT_FALSE(pm.GetProfile().unlockSpin);
}

TEST_F(ProgressionTest, MapBoundaries) {
    // Sets the count directly instead of winning 58 levels. Level 59 then opens 60, the last of
    // map 0, and is one short of the threshold for maps 1 and 2.
    pm.GetProgress().SetUnlockedLevelsOfMap(0, 59);
    win(59, 3);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 60);
    EXPECT_EQ(pm.JustUnlockedLevels, 60);
    EXPECT_EQ(pm.JustUnlockedMaps, -1);

    // The 60th level unlocks no level, but every still-locked map whose threshold it meets;
    // the highest id is the one announced.
    {
        LogCapture log;
        win(60, 1);
        EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 60);
        EXPECT_EQ(pm.JustUnlockedLevels, -1);
        EXPECT_EQ(pm.GetCurrentUnlockedLevel(1), 1);
        EXPECT_EQ(pm.GetCurrentUnlockedLevel(2), 1);
        EXPECT_EQ(pm.GetCurrentUnlockedLevel(3), 0);
        EXPECT_EQ(pm.JustUnlockedMaps, 2);
        EXPECT_TRUE(log.Contains("just unlocked Map:Map1 "));
        EXPECT_TRUE(log.Contains("just unlocked Map:Map2 "));
    }
    // Winning in the second map judges the next level on the current map.
    pm.SetCurrentMap(1);
    win(61, 2);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(1), 2);
    // The level is announced by its overall number, 60 + 2 = 62, while the count for map 1 reads
    // 2.
    EXPECT_EQ(pm.JustUnlockedLevels, 62);
    EXPECT_EQ(pm.JustUnlockedMaps, -1);  // maps 1 and 2 are open already
    // A lower level of the map unlocks nothing more.
    pm.GetProgress().SetUnlockedLevelsOfMap(1, 10);
    // Level 63 is only the third of map 1, below the 10 already open, so the count must not drop
    // or grow.
    win(63, 1);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(1), 10);
    // Map 3 opens from its threshold, whichever map the winning level is in.
    pm.SetCurrentMap(2);
    // Level 150 is the 30th of map 2, where only one level is open, yet it meets the threshold of
    // map 3.
    win(150, 1);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(3), 1);
    EXPECT_EQ(pm.JustUnlockedMaps, 3);
}

TEST_F(ProgressionTest, TotalsCountOnlyTheirMap) {
    auto& p = pm.GetProgress();
    // The levels sit on the block edges: 60 ends map 0, 61 and 120 are the first and last of map
    // 1, and 121 starts map 2. Map 1 must total 2 + 1 = 3, and a shifted edge would change that.
    p.SetStarsOfLevel(60, 3);
    p.SetStarsOfLevel(61, 2);
    p.SetStarsOfLevel(120, 1);
    p.SetStarsOfLevel(121, 3);
    const auto entries = p.collectedStarsEachLevel.Count();
    EXPECT_EQ(pm.GetTotalStars(1), 3);
    EXPECT_EQ(pm.GetTotalStars(0), 3);
    EXPECT_EQ(p.collectedStarsEachLevel.Count(), entries);  // totals store nothing
    p.SetUnlockedLevelsOfMap(1, 12);
    // Map 0 has its first level open and map 1 has 12, which makes 13.
    EXPECT_EQ(p.TotalUnlockedLevels(), 13);
}

TEST_F(ProgressionTest, BoostersAndItemsUnlockAtTheirLevelsAndStayUnlocked) {
    pm.CheckUnlockBoostItem(0, 14);
    EXPECT_FALSE(pm.IsBoostItemUnlocked(0));
    pm.CheckUnlockBoostItem(0, 15);
    EXPECT_TRUE(pm.IsBoostItemUnlocked(0));
    // A lower level does not lock the slot again: it opened at 15 and stays open when checked with
    // 3.
    pm.CheckUnlockBoostItem(0, 3);
    EXPECT_TRUE(pm.IsBoostItemUnlocked(0));
    pm.CheckUnlockBoostItem(3, 2);
    EXPECT_TRUE(pm.IsBoostItemUnlocked(3));
    pm.CheckUnlockBoostItem(1, 29);
    EXPECT_FALSE(pm.IsBoostItemUnlocked(1));

    // In-game items have thresholds of their own: slot 4 opens at 13, and slot 0 is open from
    // level 1.
    pm.CheckUnlockIngameItem(4, 12);
    EXPECT_FALSE(pm.IsIngameItemUnlocked(4));
    pm.CheckUnlockIngameItem(4, 13);
    EXPECT_TRUE(pm.IsIngameItemUnlocked(4));
    pm.CheckUnlockIngameItem(0, 1);
    EXPECT_TRUE(pm.IsIngameItemUnlocked(0));
    // Out-of-range slots are ignored rather than read past the flags.
    pm.CheckUnlockBoostItem(4, 999);
    pm.CheckUnlockIngameItem(-1, 999);
    // A slot outside the range also reads as locked.
    EXPECT_FALSE(pm.IsBoostItemUnlocked(4));
    EXPECT_FALSE(pm.IsIngameItemUnlocked(5));
}

TEST_F(ProgressionTest, ChallengeProgressWithoutAListChangesNothing) {
    pm.GetProfile().currentChallenges.reset();
    // Progress must not create a list where there is none.
    pm.fulfillingChallenge(ChallengeType::MatchTile, 2);
    EXPECT_FALSE(pm.GetProfile().currentChallenges.has_value());
    win(1, 3);  // the collect-stars step has no list to advance
    EXPECT_EQ(pm.GetLevelStars(1), 3);
}

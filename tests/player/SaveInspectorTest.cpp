/*
 * Saves records with FileUtils::Save into a temporary folder, then runs RunSaveCommand on the path
 * and checks its exit code and the two streams. A readable save gives 0 and a single JSON line on
 * out, with its record type and fields. A bad file or a wrong number of arguments gives 2, nothing
 * on out and a message on err.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/TempDir.h"
#include "player/FileUtils.h"
#include "player/SaveInspector.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

TEST(SaveInspector, PrintsTheProfileOnOneLineInFieldOrder) {
    TempDir dir;
    Profile p;
    p.Gold = 42;
    // The last 123 ticks are a fraction of a second: the date text drops them, so only the Ticks
    // field can give the exact value back.
    p._lifeChangeTimeStamp = DateTime::FromTicks(638'000'000'000'000'123);
    p.lastTimeSpin = DateTime::FromCivil(2027, 1, 3, 4, 8, 18);
    p.dailyRewardStartDay = DateTime::MaxValue();
    p.Inventory = ItemBundle{{ItemType::Bee, 2}, {ItemType::Hint, 1}};
    p.currentChallenges = std::vector<DailyChallengeItem>{{ChallengeType::RescueBear, 1, 2, 8, true}};
    p.claimedRewardArray[0] = true;
    // A save that writes logs a line; capturing it keeps it out of the test's output.
    LogCapture quiet;
    ASSERT_TRUE(FileUtils::Save(dir / "playerInfo", p));
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveCommand({(dir / "playerInfo").string()}, out, err), 0);
    EXPECT_EQ(err.str(), "");
    const std::string line = out.str();
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // ordered_json keeps the keys as printed. Plain json would sort them, and the checks on the
    // first and last field would prove nothing.
    const auto json = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(json["type"], "Profile");
    const auto& fields = json["fields"];
    EXPECT_EQ(fields.begin().key(), "Gold");
    // The count includes the Ticks companions, which are fields of their own.
    EXPECT_EQ(fields.size(), 32u);
    EXPECT_EQ(fields["Gold"], 42);
    // Dates read as UTC date-times, the raw tick count beside each for scripts.
    EXPECT_EQ(fields["_lifeChangeTimeStamp"], "2022-09-28T22:13:20Z");
    EXPECT_EQ(fields["_lifeChangeTimeStampTicks"], 638'000'000'000'000'123);
    // Left at its default, tick 0, which prints as a word instead of a date.
    EXPECT_EQ(fields["InfiniteHeartEndTime"], "never");
    EXPECT_EQ(fields["InfiniteHeartEndTimeTicks"], 0);
    EXPECT_EQ(fields["lastTimeSpin"], "2027-01-03T04:08:18Z");
    EXPECT_EQ(fields["dailyRewardStartDay"], "9999-12-31T23:59:59Z");
    EXPECT_EQ(fields["Inventory"].dump(), R"({"Bee":2,"Hint":1})");
    EXPECT_EQ(fields["currentChallenges"].dump(),
              R"([{"challengeType":"RescueBear","tier":1,"current":2,"target":8,"claimed":true}])");
    EXPECT_EQ(fields["claimedRewardArray"].dump(), "[true,false,false,false,false,false,false]");
    EXPECT_EQ((--fields.end()).key(), "pendingSpinPrize");
}

TEST(SaveInspector, PrintsTheProgress) {
    TempDir dir;
    Progress p;
    // Key 2 goes in before key 1 and must print first: the map keeps insertion order.
    p.collectedStarsEachLevel = IntMap{{2, 3}, {1, 1}};
    LogCapture quiet;
    ASSERT_TRUE(FileUtils::Save(dir / "playerProgress", p));
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveCommand({(dir / "playerProgress").string()}, out, err), 0);
    EXPECT_EQ(
        out.str(),
        R"({"type":"Progress","fields":{"currentMapID":0,"currentPlayingLevel":0,"collectedStarsEachLevel":{"2":3,"1":1},)"
        R"("unlockedLevelsEachCity":{"0":1},"unlockedBoostItem":[false,false,false,false],)"
        R"("unlockedIngameItem":[false,false,false,false,false]}})"
        "\n");
}

TEST(SaveInspector, BadFilesExitTwoWithLoadError) {
    TempDir dir;
    ASSERT_TRUE(FileIO::WriteFileAtomic(dir / "junk", "not a save"));
    const std::vector<std::vector<std::string>> cases = {
        {(dir / "junk").string()}, {(dir / "missing").string()}, {}, {"a", "b"}};
    for (const auto& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunSaveCommand(args, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(err.str().empty());
        // Only one argument names a file to load; none or two need just some message.
        if (args.size() == 1) {
            // rfind from position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(err.str().rfind("Load Error: ", 0), 0u) << err.str();
            EXPECT_NE(err.str().find(args[0]), std::string::npos) << err.str();
        }
    }
}

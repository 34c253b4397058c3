// The checks a level must pass before it ships, and before the game plays it.

#include <gtest/gtest.h>

#include "board/LevelValidation.h"

using namespace Mahjong::Gameplay::Data;

namespace {

// Runs ValidateLevel on levels built from raw records and compares its whole list of messages, so
// a missing message, an extra one or a changed order fails a case. ReadPlayableLevel is then given
// level text and must refuse broken levels with the first problem and the source name it was
// passed. The constants hold messages that more than one case expects. Records read layer, column,
// row, type, value and wrap.
const std::string kOddNormal = "Total NORMAL tiles amount must be even (1)";
const std::string kNoGoal =
    "no goal to meet: a level needs normal tiles, golden tiles, gummy bears or honey tiles (stone walls, item tiles "
    "and honey bags are no goal)";
// A level can have a goal and still get this one: with gummy bears alone there is something to
// rescue but no tile to touch.
const std::string kNothingToMatch =
    "nothing to match: a level needs a pair of normal or golden tiles or an item tile (gummy bears and honey tiles "
    "leave the board only at the end of a turn)";

}  // namespace

TEST(LevelValidation, Cases) {
    struct Case {
        const char* name;
        std::vector<RawTileRecord> datas;
        std::vector<std::string> errors;
        // Last and with a default, so a case that is not about time can leave it out.
        int timeLimit = 0;
    };
    // Item tiles may equal the normal tiles in number, though the message says "less than": 2
    // against 2 passes and 3 against 2 does not. A record refused for its wrap or an overlap is
    // not counted: three normal records with one refused leave 2, so no odd-count message follows.
    // In the stacked pair just the upper tile is free, and one free tile makes no pair. Season
    // values 38 to 41 pair with one another, while 47 needs a second 47.
    const Case cases[] = {
        {"two normal tiles", {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}}, {}},
        {"honey with its bag, gold in pairs",
         {{0, 0, 0, 7, 0, 0}, {0, 0, 2, 8, 0, 0}, {0, 8, 0, 6, 0, 0}, {0, 10, 0, 6, 0, 0}},
         {}},
        {"item tiles up to the normal count",
         {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 9, 0, 0}, {0, 6, 0, 12, 0, 0}},
         {}},
        {"more item tiles than normal tiles",
         {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 9, 0, 0}, {0, 6, 0, 10, 0, 0}, {0, 8, 0, 11, 0, 0}},
         {"Total Item tiles must be less than total normal tiles (3 item tiles, 2 normal tiles)"}},
        {"odd normal count",
         {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 1, 0, 0}},
         {"Total NORMAL tiles amount must be even (3)"}},
        {"a single golden tile", {{0, 0, 0, 6, 0, 0}}, {"Total GOLD tiles amount must be even (1)", kNothingToMatch}},
        {"a single normal tile", {{0, 0, 0, 1, 0, 0}}, {kOddNormal, kNothingToMatch}},
        {"honey without a bag",
         {{0, 0, 4, 7, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 1, 0, 0}},
         {"honey tiles (1) but no honey bag to pack them into"}},
        {"overlap names both",
         {{0, 4, 6, 1, 0, 0}, {0, 6, 6, 1, 0, 0}, {0, 5, 7, 1, 0, 0}},
         {"record 2 [0,5,7,1,0,0] overlaps tile 406"}},
        {"an overlap on the corner tile",
         {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 1, 1, 1, 0, 0}},
         {"record 2 [0,1,1,1,0,0] overlaps tile 0"}},
        {"a hundred tiles in one cell", std::vector<RawTileRecord>(100, RawTileRecord{0, 4, 6, 1, 0, 0}), {}},
        {"the same cell on another layer is fine",
         {{0, 4, 6, 1, 0, 0}, {1, 4, 6, 1, 0, 0}, {0, 10, 6, 1, 0, 0}, {1, 10, 6, 1, 0, 0}},
         {}},
        {"unknown kinds",
         {{0, 0, 0, 0, 0, 0}, {0, 4, 0, 13, 0, 0}},
         {"record 0 [0,0,0,0,0,0] has an unknown tile type 0", "record 1 [0,4,0,13,0,0] has an unknown tile type 13"}},
        // Levels that read but can never be won.
        {"no tiles", {}, {"no tiles: there is nothing to play"}},
        {"only stone walls", {{0, 0, 0, 5, 0, 0}, {0, 2, 0, 5, 0, 0}}, {kNoGoal, kNothingToMatch}},
        {"only a honey bag", {{0, 0, 0, 8, 0, 0}}, {kNoGoal, kNothingToMatch}},
        {"only gummy bears", {{0, 0, 0, 2, 0, 0}, {0, 2, 0, 3, 0, 0}}, {kNothingToMatch}},
        {"gummy bears and one pair", {{0, 0, 0, 2, 0, 0}, {0, 4, 0, 1, 0, 0}, {0, 6, 0, 1, 0, 0}}, {}},
        {"only a time limit and stones", {{0, 0, 0, 5, 0, 0}}, {kNoGoal, kNothingToMatch}, 60},
        {"no free pair: two tiles walled in by stones",
         {{0, 0, 0, 5, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 1, 0, 0}, {0, 6, 0, 5, 0, 0}},
         {"no first move: at the start 0 normal or golden tiles are free and no item tile is, so no pair can be "
          "touched"}},
        {"no free pair: one tile on the other",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}},
         {"no first move: at the start 1 normal or golden tiles are free and no item tile is, so no pair can be "
          "touched"}},
        {"a free item tile is a first move", {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}, {0, 4, 0, 9, 0, 0}}, {}},
        // Damage no editor writes.
        {"a wrap of 7 on a dealt tile",
         {{0, 0, 0, 1, 0, 7}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 1, 0, 0}},
         {"record 0 [0,0,0,1,0,7] has an unknown wrap 7"}},
        {"a wrap of -1 on a preset tile",
         {{0, 0, 0, 1, 48, -1}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 1, 0, 0}},
         {"record 0 [0,0,0,1,48,-1] has an unknown wrap -1"}},
        {"a negative time limit",
         {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}},
         {"\"time_limit\" is -5: a time limit is a number of seconds, or 0 for none"},
         -5},
        // Preset values must pair up, or their tiles stay on the board.
        {"preset pair", {{0, 0, 0, 1, 47, 0}, {0, 2, 0, 1, 47, 0}}, {}},
        {"two seasons pair", {{0, 0, 0, 1, 38, 0}, {0, 2, 0, 1, 41, 0}}, {}},
        {"a lone preset value",
         {{0, 0, 0, 1, 47, 0}, {0, 2, 0, 1, 0, 0}},
         {"preset values: 1 normal tiles with the value 47 cannot all be paired"}},
        {"a season and a flower",
         {{0, 0, 0, 1, 38, 0}, {0, 2, 0, 1, 42, 0}},
         {"preset values: 1 normal tiles with season values (38..41) cannot all be paired"}},
    };
    for (const auto& c : cases) {
        LevelData level;
        // The records go in directly, with no board built, so ValidateLevel has to work from them
        // alone.
        level.rawDataTileList = c.datas;
        level.timeCondition = c.timeLimit;
        std::vector<std::string> expected = c.errors;
        // The 101 messages of this case are built here, as checking goes on after an overlap:
        // records 1 to 99 each hit the first tile. Just that first one counts as placed, which
        // gives the odd total of 1 and no pair to match.
        if (std::string(c.name) == "a hundred tiles in one cell") {
            for (int i = 1; i < 100; ++i)
                expected.push_back("record " + std::to_string(i) + " [0,4,6,1,0,0] overlaps tile 406");
            expected.push_back(kOddNormal);
            expected.push_back(kNothingToMatch);
        }
        EXPECT_EQ(ValidateLevel(level), expected) << c.name;
    }
    // A level without a record list gets one message and no checks of its counts; an empty list is
    // the separate case "no tiles" above.
    EXPECT_EQ(ValidateLevel(LevelData{}), (std::vector<std::string>{"no \"datas\" list of tile records"}));

    // The tutorial points at tiles that are there.
    LevelData tutorial;
    tutorial.rawDataTileList = {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}};
    // Tile 200 is the second record: layer 0, column 2, row 0 gives 0 + 200 + 0.
    tutorial.tutorialTileIds = std::vector<int>{0, 200};
    EXPECT_EQ(ValidateLevel(tutorial), std::vector<std::string>{});
    tutorial.tutorialTileIds = std::vector<int>{0, 999999};
    EXPECT_EQ(ValidateLevel(tutorial),
              std::vector<std::string>{"\"tutorial_tile_ids\" names 999999, which is no tile of the level"});
}

// The game reads its levels through the same checks as the tool: a file the tool refuses
// is never played.
TEST(LevelValidation, TheGameReadsOnlyLevelsThatPassTheChecks) {
    struct Case {
        const char* text;
        const char* problem;  // empty: played
    };
    // Just the first problem is given, with the number of the others: a single normal tile is both
    // odd and without a partner, hence "and 1 more problems". In the last case the overlapping
    // record drops out, which leaves an even four normal tiles.
    const Case cases[] = {
        {R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0]],"time_limit":0})", ""},
        {R"({"datas":[]})", "no tiles: there is nothing to play"},
        {R"({"datas":[[0,0,0,1,0,0]]})", "Total NORMAL tiles amount must be even (1) (and 1 more problems)"},
        {R"({"datas":[[0,0,0,6,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0]]})", "Total GOLD tiles amount must be even (1)"},
        {R"({"datas":[[0,0,0,5,0,0],[0,2,0,5,0,0]]})", "no goal to meet"},
        {R"({"datas":[[0,0,0,2,0,0],[0,4,0,2,0,0]]})", "nothing to match"},
        {R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0]],"time_limit":-5})", "\"time_limit\" is -5"},
        {R"({"datas":[[0,0,0,1,0,7],[0,2,0,1,0,0]]})", "record 0 [0,0,0,1,0,7] has an unknown wrap 7"},
        {R"({"datas":[[0,0,0,5,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0],[0,6,0,5,0,0]]})", "no first move"},
        {R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0]],"tutorial_tile_ids":[999999]})", "names 999999"},
        {R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,1,1,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0]]})",
         "record 2 [0,1,1,1,0,0] overlaps tile 0"},
    };
    for (const auto& c : cases) {
        const auto level = ReadPlayableLevel(c.text, "try.json");
        if (std::string(c.problem).empty()) {
            // GoogleTest evaluates the streamed text just when the check fails, which is when
            // there is an error to read.
            EXPECT_TRUE(level.ok()) << c.text << ": " << level.error().Message();
            // A level that was read has no error, so the checks below are for refused texts.
            continue;
        }
        ASSERT_FALSE(level.ok()) << c.text;
        EXPECT_EQ(level.error().resource, "try.json");
        // The problem is searched for a part, since the number of further problems may follow it.
        EXPECT_NE(level.error().problem.find(c.problem), std::string::npos) << level.error().problem;
        EXPECT_EQ(level.error().Message().find('\n'), std::string::npos);
    }
}

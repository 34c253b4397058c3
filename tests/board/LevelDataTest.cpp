// Level files: reading, character-exact writing, the derived counts and goals, and the
// errors for damaged files.

#include <gtest/gtest.h>

#include <string>

#include "BoardFixtures.h"
#include "board/LevelData.h"

using namespace Mahjong::Gameplay;
using namespace Mahjong::Gameplay::Data;
using namespace BoardFixtures;

namespace {

// Checks how level text becomes a LevelData and goes back to text, how counts and goals follow
// from the records, and how damaged text is refused. Records writes runs of tiles, Join puts runs
// together and LevelText wraps them into a level for Parse. When the text is refused, Parse
// records a failure but returns an empty LevelData, so the calling test still runs on. A record is
// layer, column, row, type, value and wrap, and a tile's ID is layer * 10000 + column * 100 + row:
// [0,4,6,1,0,0] is tile 406.
LevelData Parse(const std::string& json) {
    auto level = LevelData::ParseJson(json, "test level");
    EXPECT_TRUE(level.ok()) << (level.ok() ? "" : level.error().Message());
    return level.ok() ? std::move(level).value() : LevelData{};
}

// A level text with the given tile records and time limit.
std::string LevelText(const std::string& datas, int timeLimit) {
    return "{\"datas\":[" + datas + "],\"is_hard_level\":false,\"time_limit\":" + std::to_string(timeLimit) +
           ",\"tutorial_tile_ids\":[]}";
}

// n tiles of one kind in a row of rows, two cells apart.
std::string Records(int type, int n, int layer = 0) {
    std::string out;
    // Twelve tiles fill a row: i = 13 lands on column 2, row 2, and 72 tiles take columns 0 to 22
    // on rows 0 to 10. Tiles wider or taller than two cells would overlap at this spacing.
    for (int i = 0; i < n; ++i) {
        if (!out.empty()) out += ',';
        out += "[" + std::to_string(layer) + "," + std::to_string(i % 12 * 2) + "," + std::to_string(i / 12 * 2) + "," +
               std::to_string(type) + ",0,0]";
    }
    return out;
}

std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) {
        // An empty part, such as Records with n = 0, is skipped, since its comma would leave two
        // in a row and spoil the JSON.
        if (p.empty()) continue;
        if (!out.empty()) out += ',';
        out += p;
    }
    return out;
}

}  // namespace

TEST(LevelData, TwoTileLevelIsWrittenCharacterForCharacter) {
    BoardData board;
    board.AddTile(0, 4, 6, TileType::normal, 0);
    board.AddTile(0, 6, 6, TileType::normal, 0);
    LevelData level;
    level.rawDataTileList = board.ToRawData();
    // An empty list is written as [], while a member left unset is written as null, so the
    // expected text depends on this line.
    level.tutorialTileIds = std::vector<int>{};
    EXPECT_EQ(level.ToJson2(),
              R"({"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":[]})");
}

TEST(LevelData, CompactFilesRoundTripExactly) {
    // ToJson2 writes records as they were read: five elements stay five and seven stay seven. The
    // time limits and tutorial IDs include negative numbers and both ends of the 32-bit range,
    // which must pass through unchanged.
    const std::string texts[] = {
        R"({"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":[]})",
        R"({"datas":[[0,4,6,1,0],[1,5,7,6,3,1],[0,8,6,1,50,2,9]],"is_hard_level":true,"time_limit":-5,"tutorial_tile_ids":[406,10507]})",
        R"({"datas":[],"is_hard_level":false,"time_limit":2147483647,"tutorial_tile_ids":[-2147483648]})",
    };
    for (const auto& text : texts) EXPECT_EQ(Parse(text).ToJson2(), text);
}

TEST(LevelData, MissingMembersKeepTheirDefaults) {
    const LevelData level = Parse(R"({"datas":[[0,4,6,1,0,0]],"unknown":{"x":[1,2]}})");
    EXPECT_FALSE(level.isHardLevel);
    EXPECT_EQ(level.timeCondition, 0);
    EXPECT_FALSE(level.tutorialTileIds.has_value());
    EXPECT_EQ(level.ToJson2(),
              R"({"datas":[[0,4,6,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":null})");
    // Members out of order and spaced out read the same and are written in order.
    const LevelData spaced = Parse(
        " {\n \"time_limit\" : 30, \"datas\" : [ [0,0,0,1,0,0] ], \"is_hard_level\": true }");
    EXPECT_EQ(spaced.ToJson2(),
              R"({"datas":[[0,0,0,1,0,0]],"is_hard_level":true,"time_limit":30,"tutorial_tile_ids":null})");
}

TEST(LevelData, ReadingBuildsTheBoardAndItsCounts) {
    // Types 2, 3 and 4 all count as bears, hence 3. The item tile of type 9 is in no count but the
    // total: 6 normal, 3 bears, 1 gold, 2 honey, 1 bag and 1 item make 14.
    const LevelData level = Parse(LevelText(
        Join({Records(1, 6), Records(2, 1, 1), "[2,0,0,3,0,0]", "[3,0,0,4,0,0]", "[4,0,0,6,0,0]",
              "[4,8,0,7,0,0]", "[4,12,0,7,0,0]", "[5,0,0,9,0,0]", "[5,4,0,8,0,0]"}),
        0));
    EXPECT_EQ(level.parsedBoardData.TileCount(), 14u);
    EXPECT_EQ(level.countNormal, 6);
    EXPECT_EQ(level.countBears, 3);
    EXPECT_EQ(level.countGold, 1);
    EXPECT_EQ(level.countCloth, 2);
    EXPECT_EQ(level.countLuggage, 1);
    EXPECT_EQ(level.parsedBoardData.GetTile(20000)->type, TileType::bigBear);
}

TEST(LevelData, AnOverlappingRecordEndsTheBoardButNotTheFile) {
    // The third record starts at column 5, row 7, a cell that tile 406 already covers with columns
    // 4 and 5 on rows 6 and 7. Building the board stops there, so the golden tile after it is
    // never placed, though all four raw records are kept for writing.
    const std::string text = LevelText("[0,4,6,1,0,0],[0,8,6,1,0,0],[0,5,7,1,0,0],[0,12,6,6,0,0]", 0);
    const LevelData level = Parse(text);
    EXPECT_EQ(Ids(level.parsedBoardData.tilesList()), (std::vector<int>{406, 806}));
    EXPECT_EQ(level.countGold, 0);
    EXPECT_EQ(level.rawDataTileList->size(), 4u);
    EXPECT_EQ(level.ToJson2(), text);
}

TEST(LevelData, GoalsInTheirOrder) {
    using Goals = std::vector<GameConditions::Entry>;
    struct Case {
        const char* name;
        std::string datas;
        int timeLimit;
        Goals goals;
    };
    // Each group has a layer of its own, so joining groups causes no overlap that would cut the
    // board short and lower the counts.
    const std::string bears3 = Records(2, 3, 1);
    const std::string gold4 = Records(6, 4, 2);
    const std::string cloth5 = Records(7, 5, 3);
    const std::string normal72 = Records(1, 72);
    // Goals come in the order time, bears, gold, honey, and these cases hold at most two: with a
    // time limit and bears, four golden tiles are not listed. Normal tiles become a goal where
    // there are no bears, gold or honey to ask for.
    const Case cases[] = {
        {"timed, bears and gold",
         Join({bears3, gold4}),
         90,
         {{GameCondition::timeLimit, 90}, {GameCondition::rescueBear, 3}}},
        {"untimed, bears and gold",
         Join({bears3, gold4}),
         0,
         {{GameCondition::rescueBear, 3}, {GameCondition::collectGold, 4}}},
        {"timed normal", normal72, 120, {{GameCondition::timeLimit, 120}, {GameCondition::normal, 72}}},
        {"untimed normal", normal72, 0, {{GameCondition::normal, 72}}},
        {"negative time is no limit", normal72, -1, {{GameCondition::normal, 72}}},
        {"honey is one bag however many", Join({normal72, cloth5}), 0, {{GameCondition::luggage, 1}}},
        {"untimed bears, gold and honey",
         Join({bears3, gold4, cloth5}),
         0,
         {{GameCondition::rescueBear, 3}, {GameCondition::collectGold, 4}}},
        {"untimed gold and honey",
         Join({gold4, cloth5, normal72}),
         0,
         {{GameCondition::collectGold, 4}, {GameCondition::luggage, 1}}},
        {"timed honey", Join({cloth5, normal72}), 60, {{GameCondition::timeLimit, 60}, {GameCondition::luggage, 1}}},
        {"timed and nothing to clear", "", 60, {{GameCondition::timeLimit, 60}}},
        {"empty", "", 0, {}},
        {"item tiles are not normal tiles", Records(9, 4), 0, {}},
    };
    for (const auto& c : cases) {
        const LevelData level = Parse(LevelText(c.datas, c.timeLimit));
        EXPECT_EQ(level.gameConditions.Entries(), c.goals) << c.name;
    }
    const LevelData honey = Parse(LevelText(Join({normal72, cloth5}), 0));
    EXPECT_EQ(honey.countCloth, 5);
}

TEST(LevelData, DamagedFilesAreRefusedWithTheirProblem) {
    struct Case {
        std::string text;
        std::string problem;  // part of the message
    };
    // Record and element numbers in the messages start at 0. 2147483648 and -2147483649 are one
    // step outside the 32-bit range, and 0.5, "6" and true show that no other JSON type is
    // converted to an integer.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"datas\":[[0,4,6,1,0,0]]", "not JSON"},
        {"[[0,4,6,1,0,0]]", "not a JSON object"},
        {"{}", "no \"datas\""},
        {"{\"datas\":null}", "no \"datas\""},
        {"{\"datas\":{}}", "\"datas\" is not a list"},
        {"{\"datas\":[[0,4,6,1]]}", "record 0 has 4 elements"},
        {"{\"datas\":[[0,4,6,1,0,0],7]}", "record 1 is not a list"},
        {"{\"datas\":[[0,4,6,1,0,0],[0,8,6,1,0.5,0]]}", "record 1 element 4 is not a 32-bit integer"},
        {"{\"datas\":[[0,4,\"6\",1,0,0]]}", "record 0 element 2"},
        {"{\"datas\":[[0,4,6,1,0,true]]}", "record 0 element 5"},
        {"{\"datas\":[[0,4,6,1,2147483648,0]]}", "record 0 element 4"},
        {"{\"datas\":[[0,4,6,1,-2147483649,0]]}", "record 0 element 4"},
        {"{\"datas\":[],\"is_hard_level\":1}", "\"is_hard_level\""},
        {"{\"datas\":[],\"time_limit\":90.5}", "\"time_limit\""},
        {"{\"datas\":[],\"time_limit\":\"90\"}", "\"time_limit\""},
        {"{\"datas\":[],\"tutorial_tile_ids\":[406,\"x\"]}", "\"tutorial_tile_ids\" element 1"},
        {"{\"datas\":[],\"tutorial_tile_ids\":5}", "\"tutorial_tile_ids\" is not a list"},
    };
    for (const auto& c : cases) {
        const auto level = LevelData::ParseJson(c.text, "Data/LevelData/level7");
        ASSERT_FALSE(level.ok()) << c.text;
        EXPECT_EQ(level.error().resource, "Data/LevelData/level7");
        EXPECT_NE(level.error().Message().find(c.problem), std::string::npos)
            << c.text << " -> " << level.error().Message();
        EXPECT_EQ(level.error().Message().find('\n'), std::string::npos) << "one line";
    }
}

TEST(LevelData, RegeneratedRecordsHaveSixElements) {
    const LevelData level = Parse(LevelText("[0,4,6,1,0],[0,8,6,1,50,1],[0,12,6,1,3,1]", 0));
    LevelData saved = level;
    // The records are built again from the board instead of the kept text: the missing sixth
    // element becomes 0, and wrap 1 stays on value 50 but turns into 0 on value 3.
    saved.rawDataTileList = level.parsedBoardData.ToRawData();
    EXPECT_EQ(saved.ToJson2(), LevelText("[0,4,6,1,0,0],[0,8,6,1,50,1],[0,12,6,1,3,0]", 0));
}

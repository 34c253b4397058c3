// The record of a level in play: what the attempt captures comes back exactly, through the
// file's text; a damaged file is refused with the reason, never half-read.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "RulesFixtures.h"
#include "rules/LevelInPlay.h"

namespace Mahjong::Gameplay::Testing {
namespace {

// A pair on the ground, a wrapped preset pair, a bear under nothing and one under a pair.
const char* kDatas =
    "[[0,0,0,1,5,0],[0,4,0,1,5,0],[0,8,0,1,47,2],[0,12,0,1,47,1],[0,0,4,2,0,0],"
    "[0,0,8,2,0,0],[1,0,8,1,6,0],[1,4,8,1,6,0]]";

// Plays the first pair for real, so that the captured attempt differs from a fresh deal, then
// fills in the fields around it by hand. Values such as score 120 or hintTurns 2 make a field lost
// on the way to the file show up in the comparison.
LevelInPlay played() {
    LevelAttempt attempt = AttemptFrom(kDatas);
    const TurnResult turn = attempt.Play(Move::Pair(Id(0, 0, 0), Id(0, 4, 0)));
    EXPECT_TRUE(turn.accepted);
    LevelInPlay s;
    s.level = 33;
    // Taken from the level's data, not from the attempt, so the moves played do not change it.
    s.levelHash = LevelInPlay::LevelHash(ReadLevel(kDatas));
    s.attempt = attempt.Capture();
    // The wrapped tile is still on the board after the pair has gone, so the selection refers to
    // an existing tile.
    s.selectedTile = Id(0, 8, 0);
    s.score = 120;
    s.comboMultiplier = 3;
    // 0.4 has no exact binary form; the later comparison needs the file's text to bring back the
    // very same float.
    s.comboMeter = 0.4f;
    s.comboDepletionRate = 0.25f;
    s.comboDepleting = true;
    s.timeLeft = 73.25f;
    s.timerRunning = true;
    s.usedLightItem = true;
    s.hintTurns = 2;
    s.turns = 1;
    s.touches = 5;
    s.itemsBought = {{ItemType::Light, 0}, {ItemType::Bomb, 2}};
    s.shuffles = 1;
    s.bombs = 2;
    s.secondsPlayed = 12.5;
    // The last number is the largest of 64 bits: reading it as signed or as a double would not
    // give it back.
    s.random = {1, 2, 3, 0xffffffffffffffffull};
    s.shuffleRandom = {9, 8, 7, 6};
    return s;
}

}  // namespace

TEST(LevelInPlay, EveryFieldComesBackThroughTheFile) {
    const LevelInPlay s = played();
    const auto back = LevelInPlay::FromJson(s.ToJson(), "levelInPlay");
    ASSERT_TRUE(back.ok()) << back.error().Message();
    EXPECT_EQ(*back, s);
    // The wraps are the tiles' own, whatever their values.
    ASSERT_EQ(back->attempt.tiles.size(), 5u);  // the pair went, and the bear it freed
    // Of the eight records the two matched tiles and one bear are gone, so the third record now
    // comes first. Its value 47 and wrap 2 are unchanged.
    EXPECT_EQ(back->attempt.tiles[0], (Data::RawTileRecord{0, 8, 0, 1, 47, 2}));

    // A record whose generators were never taken writes and reads back as it is.
    LevelInPlay plain = s;
    // Empty generators are a valid state of the record, although a list of four zeros in the file
    // is refused further down.
    plain.random = {};
    plain.shuffleRandom = {};
    const auto again = LevelInPlay::FromJson(plain.ToJson(), "levelInPlay");
    ASSERT_TRUE(again.ok()) << again.error().Message();
    EXPECT_EQ(*again, plain);
}

TEST(LevelInPlay, TheAttemptRestoresAndPlaysOnAsTheOriginal) {
    const Data::LevelData level = ReadLevel(kDatas);
    LevelAttempt original = AttemptFrom(kDatas);
    ASSERT_TRUE(original.Play(Move::Pair(Id(0, 0, 0), Id(0, 4, 0))).accepted);
    const AttemptState state = original.Capture();
    std::string error;
    // The state alone is not enough: the level is passed in again. A refusal gives an empty result
    // and puts the reason in error.
    auto restored = LevelAttempt::Restore(level, state, &error);
    ASSERT_TRUE(restored) << error;
    // Capturing again must give the same state, so repeated saving and restoring cannot drift.
    EXPECT_EQ(restored->Capture(), state);
    EXPECT_EQ(restored->board().GetTile(Id(0, 8, 0))->wrappedType, Data::WrappedType::DoubleWrapped);
    EXPECT_EQ(restored->goals(), original.goals());
    // Equal moves show that the restored board finds the same free tiles, which comparing the
    // stored fields would not prove.
    EXPECT_EQ(restored->AvailableMoves(), original.AvailableMoves());
    // The same next turn gives the same attempt.
    const auto moves = original.AvailableMoves();
    // The list is a copy made before either attempt moves, so both are given the same move.
    ASSERT_FALSE(moves.empty());
    original.Play(moves.front());
    restored->Play(moves.front());
    EXPECT_EQ(restored->Capture(), original.Capture());
}

// A record that reads but does not fit its level as the level's file now stands, or whose
// board could never be won, is not continued: a tile gone or changed, a counter that does
// not count the board, nothing left.
TEST(LevelInPlay, ARecordIsCheckedAgainstItsLevel) {
    const Data::LevelData level = ReadLevel(kDatas);
    EXPECT_EQ(played().CheckAgainst(level), std::nullopt);
    // Boosters turn pairs into star and bomb tiles or bees before play: that is a level's
    // own state, and it goes on.
    for (const ItemType booster : {ItemType::ComboTile, ItemType::BombTile, ItemType::Bee}) {
        LevelAttempt boosted = AttemptFrom(kDatas);
        ASSERT_FALSE(boosted.ReplaceTilesForBoosters({booster}).empty());
        LevelInPlay s = played();
        s.attempt = boosted.Capture();
        EXPECT_EQ(s.CheckAgainst(level), std::nullopt) << ItemTypeName(booster);
    }
    struct Case {
        const char* what;
        void (*change)(LevelInPlay&);
        const char* problem;
    };
    const Case cases[] = {
        {"the level's file changed", [](LevelInPlay& s) { s.levelHash = "0123456789abcdef"; },
         "saved on another version of level 33"},
        {"one tile removed", [](LevelInPlay& s) { s.attempt.tiles.erase(s.attempt.tiles.begin()); },
         "1 normal tiles with the value 47 cannot all be paired"},
        {"a tile changed to a bear", [](LevelInPlay& s) { s.attempt.tiles[3][3] = 2; },
         "tile 3 [1,0,8,2,6,0] is a smallBear where the level has a normal"},
        {"a stone in a normal tile's place", [](LevelInPlay& s) { s.attempt.tiles[4][3] = 5; }, "is a block"},
        {"a value changed", [](LevelInPlay& s) { s.attempt.tiles[4][4] = 7; }, "the value 6 cannot all be paired"},
        {"a wrap changed", [](LevelInPlay& s) { s.attempt.tiles[0][5] = 0; }, "is not wrapped as in the level"},
        {"no tiles", [](LevelInPlay& s) { s.attempt.tiles.clear(); }, "no tile is left"},
        {"bears counted that are not there", [](LevelInPlay& s) { s.attempt.counters.totalBear = 2; }, "bear counter"},
        {"a bear not counted", [](LevelInPlay& s) { s.attempt.counters.totalBear = 0; }, "bear counter"},
        {"a tile off the level", [](LevelInPlay& s) { s.attempt.tiles.push_back({0, 20, 20, 1, 6, 0}); },
         "is not a tile of this level"},
    };
    for (const auto& c : cases) {
        LevelInPlay s = played();
        c.change(s);
        const auto problem = s.CheckAgainst(level);
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
    }
}

TEST(LevelInPlay, DamagedFilesAreRefusedWithTheirProblem) {
    using Json = nlohmann::ordered_json;
    // The sound record from which the cases start; each changes one thing, so the reported problem
    // can have just one cause.
    const Json good = Json::parse(played().ToJson());
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*damage)(Json&);
        const char* problem;
    };
    // Each problem text is the part of the message that must appear. The huge element is 2 to the
    // power of 32, which would turn into a harmless 0 if it were cut to 32 bits before the range
    // check.
    const Case cases[] = {
        {"another file", [](Json& j) { j["format"] = "MahjongSave"; }, "not a level in play"},
        {"no level", [](Json& j) { j.erase("level"); }, "\"level\" is missing"},
        {"level 0", [](Json& j) { j["level"] = 0; }, "\"level\" is out of range"},
        {"tiles not a list", [](Json& j) { j["tiles"] = 3; }, "\"tiles\" is not a list"},
        {"a short tile", [](Json& j) { j["tiles"][0] = Json::array({0, 8, 0, 1, 47}); }, "six whole numbers"},
        {"a huge element", [](Json& j) { j["tiles"][0][0] = 4294967296ull; }, "out of range"},
        {"a negative score", [](Json& j) { j["score"] = -5; }, "\"score\" is out of range"},
        {"a multiplier of 50", [](Json& j) { j["combo"]["multiplier"] = 50; }, "\"multiplier\" is out of range"},
        {"time as text", [](Json& j) { j["timeLeft"] = "lots"; }, "\"timeLeft\" is not a number"},
        {"an unknown status", [](Json& j) { j["status"] = "Paused"; }, "unknown \"status\""},
        {"an item that is no in-game item", [](Json& j) { j["itemsBought"][0][0] = 9; }, "out of range"},
        {"a dead generator", [](Json& j) { j["random"] = Json::array({0, 0, 0, 0}); }, "\"random\" is all zero"},
        {"three numbers for a generator", [](Json& j) { j["shuffleRandom"].erase(0); }, "four numbers"},
    };
    for (const auto& c : cases) {
        // A fresh copy each time, or the damage of earlier cases would pile up and hide that of
        // the later ones.
        Json j = good;
        c.damage(j);
        const auto r = LevelInPlay::FromJson(j.dump(), "levelInPlay");
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().Message().find(c.problem), std::string::npos) << c.what << ": " << r.error().Message();
        // The message opens with the name passed to FromJson, so a log tells which file was
        // refused.
        EXPECT_EQ(r.error().Message().rfind("levelInPlay: ", 0), 0u) << r.error().Message();
    }
    // Text that breaks off is returned as an error, and so is valid JSON that is not an object.
    EXPECT_FALSE(LevelInPlay::FromJson("{\"format\":", "levelInPlay").ok());
    EXPECT_FALSE(LevelInPlay::FromJson("[]", "levelInPlay").ok());
    // Members of a later version are skipped; missing ones keep their defaults.
    Json later = good;
    later["pets"] = Json::array({1, 2});
    // Played with 2 and read back as 0: this member is optional, whereas a missing "level" is
    // refused above.
    later.erase("hintTurns");
    const auto r = LevelInPlay::FromJson(later.dump(), "levelInPlay");
    ASSERT_TRUE(r.ok()) << r.error().Message();
    EXPECT_EQ(r->hintTurns, 0);
    EXPECT_EQ(r->score, 120);
}

// Every value the scene takes from the file is held to the range play keeps it in: a value
// just inside is read, one just outside (or far outside) is refused, so a hand-made file
// never hands the scene a number it would count on from past its end.
TEST(LevelInPlay, ValuesOutsideTheirRangeAreRefused) {
    using Json = nlohmann::ordered_json;
    const Json good = Json::parse(played().ToJson());
    struct Case {
        const char* field;
        Json inside;
        std::vector<Json> outside;
    };
    const std::int64_t big = std::numeric_limits<int>::max();
    const Case cases[] = {
        {"level", 1'000'000, {0, -1, 1'000'001, big}},
        {"score", MAX_SCORE, {-1, MAX_SCORE + 1, big}},
        {"selectedTile", 92323, {-2, 92324, big}},
        {"turns", 1'000'000'000, {-1, 1'000'000'001, big}},
        {"touches", 1'000'000'000, {-1, 1'000'000'001, big}},
        {"shuffles", 1'000'000'000, {-1, 1'000'000'001, big}},
        {"bombs", 1'000'000'000, {-1, 1'000'000'001, big}},
        {"hintTurns", 1'000'000, {-1, 1'000'001, big}},
        {"timeLeft", 0, {-0.5, 1e8}},
        {"secondsPlayed", 0, {-1, 1e10}},
    };
    for (const auto& c : cases) {
        Json j = good;
        j[c.field] = c.inside;
        const auto in = LevelInPlay::FromJson(j.dump(), "levelInPlay");
        EXPECT_TRUE(in.ok()) << c.field << " " << c.inside.dump() << ": " << in.error().Message();
        for (const Json& bad : c.outside) {
            j[c.field] = bad;
            const auto r = LevelInPlay::FromJson(j.dump(), "levelInPlay");
            ASSERT_FALSE(r.ok()) << c.field << " " << bad.dump();
            EXPECT_NE(r.error().Message().find(std::string("\"") + c.field + "\" is out of range"), std::string::npos)
                << c.field << " " << bad.dump() << ": " << r.error().Message();
        }
    }
}

// The scene adds to the score through one rule that never leaves 0..MAX_SCORE: a score at
// the top takes no more, and nothing wraps around to a negative score.
TEST(LevelInPlay, TheScoreStaysWithinItsRange) {
    struct Case {
        int score, points, want;
    };
    const Case cases[] = {
        {0, 50, 50},
        {120, 500, 620},
        {MAX_SCORE - 100, 100, MAX_SCORE},
        {MAX_SCORE - 99, 100, MAX_SCORE},
        {MAX_SCORE, 10000, MAX_SCORE},
        {std::numeric_limits<int>::max(), 100, MAX_SCORE},
        {MAX_SCORE, std::numeric_limits<int>::max(), MAX_SCORE},
        {10, -50, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AddToScore(c.score, c.points), c.want) << c.score << " + " << c.points;
}

}  // namespace Mahjong::Gameplay::Testing

// mahjong-tool solve: the counts over several deals, the winning line of one deal (which
// must win when replayed), and its errors for bad arguments.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "RulesFixtures.h"
#include "utils/RandomUtils.h"
#include "common/TempDir.h"

namespace Mahjong::Gameplay {
namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

// Runs the command inside the test process, with string streams in place of the console, so a test
// can check the exit code, the output and the error text apart. The first argument is the command
// name, with no program name before it.
ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = ::MahjongTool::RunTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A small pyramid: twelve tiles under six under two.
const char* kPyramid =
    "{\"datas\":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0],[0,0,2,1,0,0],[0,2,2,1,0,0],"
    "[0,4,2,1,0,0],[0,6,2,1,0,0],[0,0,4,1,0,0],[0,2,4,1,0,0],[0,4,4,1,0,0],[0,6,4,1,0,0],[1,1,1,1,0,0],"
    "[1,3,1,1,0,0],[1,5,1,1,0,0],[1,1,3,1,0,0],[1,3,3,1,0,0],[1,5,3,1,0,0],[2,2,2,1,0,0],[2,4,2,1,0,0]],"
    "\"is_hard_level\":false,\"time_limit\":0,\"tutorial_tile_ids\":[]}";

class SolveCommandTest : public ::testing::Test {
protected:
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test has the tool open it.
    void SetUp() override { std::ofstream(path_) << kPyramid; }
    Mahjong::Testing::TempDir folder_{"solve"};
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string path_ = (folder_ / "pyramid.json").string();
};

TEST_F(SolveCommandTest, CountsTheDealsOfSeveralSeeds) {
    const ToolRun run = Tool({"solve", path_, "--level", "12", "--seeds", "20", "--seed", "5"});
    // Fatal, because parse would throw on output that is not JSON and hide the error text.
    ASSERT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // The ordered JSON type keeps the members as they were written, so this checks their order as
    // well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"seeds", "winnable", "unwinnable", "unknown", "medianMs", "maxMs"}));
    EXPECT_EQ(json["seeds"], 20);
    // Each deal must land in just one of the three counts, so they add up to the 20 deals asked
    // for.
    EXPECT_EQ(json["winnable"].get<int>() + json["unwinnable"].get<int>() + json["unknown"].get<int>(), 20);
    EXPECT_EQ(json["unknown"], 0);
    EXPECT_LE(json["medianMs"].get<double>(), json["maxMs"].get<double>());
}

TEST_F(SolveCommandTest, WinningLineOfOneDealReplaysToAWin) {
    const ToolRun run = Tool({"solve", path_, "--level", "12", "--seed", "3", "--moves"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto json = nlohmann::ordered_json::parse(run.out);
    ASSERT_EQ(json["verdict"], "winnable");
    // Deal the same board as the tool did, then play its line through the rules.
    auto level = Data::LevelData::ParseJson(kPyramid);
    ASSERT_TRUE(level.ok());
    // The deal draws on the shared generators, so they are seeded with the command's own seed
    // right before the values are assigned. Another seed, another level number below, or a draw in
    // between could give a different board, on which the tool's line need not fit.
    com::tarnwick::utils::SeedAllGenerators(3);
    BoardData board = level->parsedBoardData;
    board.AssignValuesToTiles(12, false);
    LevelAttempt attempt = LevelAttempt::FromDealtLevel(*level, std::move(board));
    // The pyramid has 12 + 6 + 2 = 20 tiles and each move takes two, so a full line is ten moves.
    ASSERT_EQ(json["moves"].size(), 10u);
    for (const auto& move : json["moves"]) {
        ASSERT_EQ(move.size(), 2u);
        // A move is two tile IDs, layer * 10000 + x * 100 + y: the top tile [2,4,2] is 20402. A
        // refused move ends the test, since the later ones count on its tiles being gone.
        ASSERT_TRUE(attempt.Play(Move::Pair(move[0], move[1])).accepted) << move.dump();
    }
    EXPECT_EQ(attempt.status(), AttemptStatus::Won);
}

TEST_F(SolveCommandTest, BadArgumentsAndFilesGiveOneErrorLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"solve", path_},                                        // no level
        {"solve", path_, "--level", "zero"},                     // not a number
        {"solve", path_, "--level", "3", "--seeds", "0"},        // no deals
        {"solve", path_, "--level", "3", "--seeds", "4", "--moves"},  // a line needs one deal
        {"solve", "/nonexistent/level.json", "--level", "3"},    // no such file
        {"solve", path_, "--level", "3", "--seeds", "100001"},   // hours of deals
        {"solve", path_, "--level", "3", "--seeds", "1000000000"},
        {"solve", path_, "--level", "3", "--budget-ms", "60001"},  // a minute per deal at most
    };
    for (const auto& args : cases) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.code, 2) << args.back();
        EXPECT_TRUE(run.out.empty()) << run.out;
        // One newline in the error text means one line, and that it is ended.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // One past the limit, so the message must name the largest number still allowed.
    EXPECT_NE(Tool({"solve", path_, "--level", "3", "--seeds", "100001"}).err.find("at most 100000"),
              std::string::npos);
    EXPECT_NE(Tool({"solve", path_, "--level", "3", "--budget-ms", "60001"}).err.find("at most 60000"),
              std::string::npos);
}

}  // namespace
}  // namespace Mahjong::Gameplay

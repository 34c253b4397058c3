// mahjong-tool's commands run in-process on small level files: the JSON they print, their
// exit codes, and the one-line errors for bad input.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "ToolSupport.h"
#include "board/LevelValidation.h"
#include "common/TempDir.h"
#include "rules/LevelInPlay.h"

namespace {

// Calls RunTool in the test process with string streams for its two outputs, so a run is judged by
// its exit code and both texts. A test writes level files into a temporary folder through File,
// runs a command through Tool, and passes the ToolRun to Json for a success or to ExpectBadInput
// for a refusal. Commands that cannot use their input exit with 2 and leave standard output empty,
// whereas validate reports a bad level file as JSON on standard output and exits with 1. The
// records of kLevel give the tile IDs 406, 606, 10506, 10, 210, 1010, 1410, 2020 and 1620.
struct ToolRun {
    int code;
    std::string out, err;
};

class MahjongToolCommands : public ::testing::Test {
protected:

    std::string File(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command reads it. A second call with the same name replaces the
        // content, which tests that loop over cases rely on.
        std::ofstream(path) << text;
        return path.string();
    }
    static ToolRun Tool(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int code = ::MahjongTool::RunTool(args, out, err);
        return {code, out.str(), err.str()};
    }
    // A successful run: exit 0, one line of JSON, nothing on stderr.
    static nlohmann::ordered_json Json(const ToolRun& run) {
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        // One newline means the whole result stands on a single line. ordered_json then keeps the
        // members in the order printed, so tests that compare dump() also check that order.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        return nlohmann::ordered_json::parse(run.out);
    }
    // Bad input: exit 2, nothing on stdout, one line on stderr holding each part.
    static void ExpectBadInput(const ToolRun& run, std::initializer_list<std::string> parts) {
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        // Counting newlines also catches a message that carries a raw line break from a file name
        // or a file's content.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        for (const auto& p : parts) EXPECT_NE(run.err.find(p), std::string::npos) << run.err << " lacks " << p;
    }

    Mahjong::Testing::TempDir folder_{"tool"};
    // Declared after folder_, because members are initialised in the order they are declared and
    // this one reads folder_.
    std::filesystem::path dir_ = folder_.path();
};

// Two normal tiles under a bear, four golden tiles and two normal tiles preset to 50; timed.
const char* kLevel =
    R"({"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0],[1,5,6,2,0,0],[0,0,10,6,3,0],[0,2,10,6,3,0],[0,10,10,6,0,0],)"
    R"([0,14,10,6,0,0],[0,20,20,1,50,1],[0,16,20,1,50,1]],)"
    R"("is_hard_level":true,"time_limit":90,"tutorial_tile_ids":[406]})";

}  // namespace

TEST_F(MahjongToolCommands, InfoReportsCountsAndGoalsInOrder) {
    // The time limit and the bear fill the goals, so the four golden tiles are counted but not
    // listed as a goal. The stars lie at a half, three quarters and all of the maximum, in whole
    // points: 290 gives 145, 217.5 as 218, and 290.
    const auto info = Json(Tool({"info", File("l.json", kLevel), "--level", "2"}));
    EXPECT_EQ(info.dump(),
              R"({"tiles":9,"countNormal":4,"countBears":1,"countGold":4,"countCloth":0,"countLuggage":1,)"
              R"("isHardLevel":true,"timeLimit":90,"gameConditions":[["timeLimit",90],["rescueBear",1]],)"
              R"("maxScore":290,"starScores":[145,218,290]})");
    // Level 1 has a three-star score of its own; a level file given without a number is
    // scored as the game plays it, as level 1.
    for (const auto& args : std::vector<std::vector<std::string>>{{"info", File("l.json", kLevel), "--level", "1"},
                                                                  {"info", File("l.json", kLevel)}}) {
        // The same file scores differently by level number: 70 gives 35, 52.5 as 53, and 70.
        const auto first = Json(Tool(args));
        EXPECT_EQ(first["maxScore"], 70) << args.size();
        EXPECT_EQ(first["starScores"].dump(), "[35,53,70]") << args.size();
    }
    ExpectBadInput(Tool({"info", File("l.json", kLevel), "--level", "first"}), {"info", "first"});
}

TEST_F(MahjongToolCommands, FreeListsAndOneTile) {
    const std::string file = File("l.json", kLevel);
    // Both lists follow the record order. The bear at column 5 on layer 1 lies over both 406 and
    // 606, so they are blocked.
    EXPECT_EQ(Json(Tool({"free", file})).dump(), R"({"free":[10506,10,210,1010,1410,2020,1620],"blocked":[406,606]})");
    // 406 has an open left side but is not free, since nothing may lie above it; collided names
    // the neighbour 606 on its right and the bear on top.
    EXPECT_EQ(Json(Tool({"free", file, "--id", "406"})).dump(),
              R"({"id":406,"free":false,"collided":[606,10506],)"
              R"("open":{"left":true,"right":false,"top":true,"bottom":true,"above":false}})");
    // The option may stand before the file. Tile 1620 ends at column 17, so columns 18 and 19 keep
    // it from touching 2020.
    EXPECT_EQ(
        Json(Tool({"free", "--id", "2020", file})).dump(),
        R"({"id":2020,"free":true,"collided":[],"open":{"left":true,"right":true,"top":true,"bottom":true,"above":true}})");
    // Tile 406 covers the cell at column 4, row 7, but no record starts there, so 407 is no ID.
    ExpectBadInput(Tool({"free", file, "--id", "407"}), {file, "no tile with ID 407"});
    ExpectBadInput(Tool({"free", file, "--id", "x"}), {"--id"});
    ExpectBadInput(Tool({"free", file, "--id"}), {"needs a value"});
    ExpectBadInput(Tool({"free", file, "--colour", "2"}), {"unknown option --colour"});
}

TEST_F(MahjongToolCommands, PairAsksTheMatchRule) {
    const std::string file = File("l.json", kLevel);
    // The command compares kinds and values and does not ask if the tiles are free: 406 and 606
    // match although both lie under the bear. Golden tiles 10 and 1010 match with the values 3 and
    // 0, while normal tiles with 0 and 50 do not.
    EXPECT_EQ(Json(Tool({"pair", file, "406", "606"})).dump(), R"({"match":true})");
    EXPECT_EQ(Json(Tool({"pair", file, "10", "1010"})).dump(), R"({"match":true})") << "golden tiles";
    EXPECT_EQ(Json(Tool({"pair", file, "406", "2020"})).dump(), R"({"match":false})");
    ExpectBadInput(Tool({"pair", file, "406", "9"}), {"no tile with ID 9"});
    ExpectBadInput(Tool({"pair", file, "406"}), {"missing argument", "usage"});
}

TEST_F(MahjongToolCommands, DealIsRepeatableWithASeedAndKeepsTheLevel) {
    const std::string file = File("l.json", kLevel);
    const ToolRun first = Tool({"deal", file, "--level", "3", "--seed", "77"});
    const auto dealt = Json(first);
    EXPECT_EQ(first.out, Tool({"deal", file, "--seed", "77", "--level", "3"}).out);
    ASSERT_EQ(dealt["datas"].size(), 9u);
    EXPECT_EQ(dealt["is_hard_level"], true);
    EXPECT_EQ(dealt["time_limit"], 90);
    EXPECT_EQ(dealt["tutorial_tile_ids"], nlohmann::ordered_json::array({406}));
    // The records keep the file's order; only values (and wraps below value 47) change.
    const auto original = nlohmann::ordered_json::parse(kLevel)["datas"];
    for (std::size_t i = 0; i < original.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(dealt["datas"][i][k], original[i][k]) << i;
    }
    std::map<int, int> valueOf;
    for (const auto& r : dealt["datas"]) {
        EXPECT_EQ(r.size(), 6u);
        valueOf[r[0].get<int>() * 10000 + r[1].get<int>() * 100 + r[2].get<int>()] = r[4].get<int>();
    }
    // 406 and 606 are the only normal tiles with the value 0 in kLevel, so they must be dealt the
    // same value to be a pair.
    EXPECT_EQ(valueOf[406], valueOf[606]);
    EXPECT_GE(valueOf[406], 1);
    EXPECT_LE(valueOf[406], 37);
    EXPECT_EQ(valueOf[2020], 50) << "preset";
    EXPECT_EQ(valueOf[10], 3) << "golden tiles keep their values";

    ExpectBadInput(Tool({"deal", file}), {"--level N is required"});
    ExpectBadInput(Tool({"deal", file, "--level", "3", "--seed", "-1"}), {"--seed"});
}

TEST_F(MahjongToolCommands, ShuffleKeepsTheValuesOnTheBoard) {
    const std::string file = File(
        "s.json",
        R"({"datas":[[0,0,0,1,3,0],[0,4,0,1,3,0],[0,8,0,1,9,0],[0,12,0,1,9,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":[]})");
    const auto shuffled = Json(Tool({"shuffle", file, "--seed", "4"}));
    // A shuffle may move the values between tiles, so they are sorted and compared without regard
    // to place: 3, 3, 9, 9.
    std::vector<int> values;
    for (const auto& r : shuffled["datas"]) values.push_back(r[4].get<int>());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{3, 3, 9, 9}));
}

TEST_F(MahjongToolCommands, RoundtripIsCharacterExact) {
    // The five-element record and the null are forms that a rebuilt record list or an empty ID
    // list would change, so equal text shows that the file's own data is written.
    const std::string text =
        R"({"datas":[[0,4,6,1,0],[0,6,6,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":null})";
    const ToolRun run = Tool({"roundtrip", File("r.json", text)});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, text + "\n");
}

TEST_F(MahjongToolCommands, DamagedFilesGiveOneLineNamingFileAndProblem) {
    const std::string notJson = File("broken.json", R"({"datas":[[0,4,6)");
    const std::string noDatas = File("nodatas.json", R"({"time_limit":5})");
    const std::string shortRecord = File("short.json", R"({"datas":[[0,4,6,1]]})");
    const std::string floatValue = File("float.json", R"({"datas":[[0,4,6,1,0.5,0]]})");
    // These commands need no more than a file, so one call suits them all; deal and pair are tried
    // after the loop with the level number and IDs they require.
    for (const char* command : {"info", "free", "roundtrip", "shuffle"}) {
        ExpectBadInput(Tool({command, notJson}), {"broken.json", "not JSON"});
        ExpectBadInput(Tool({command, noDatas}), {"nodatas.json", "no \"datas\""});
        ExpectBadInput(Tool({command, shortRecord}), {"short.json", "record 0 has 4 elements"});
        ExpectBadInput(Tool({command, floatValue}), {"float.json", "record 0 element 4"});
        ExpectBadInput(Tool({command, (dir_ / "missing.json").string()}), {"missing.json", "cannot be read"});
    }
    ExpectBadInput(Tool({"deal", noDatas, "--level", "1"}), {"nodatas.json"});
    ExpectBadInput(Tool({"pair", shortRecord, "406", "606"}), {"short.json"});
}

// What is not a level file is named for what it is, at once: a folder, a FIFO that would
// wait for a writer forever, an endless device, a file too large to be a level.
TEST_F(MahjongToolCommands, WhatIsNotARegularLevelFileIsRefusedForWhatItIs) {
    const auto fifo = dir_ / "level.fifo";
    // Opening a FIFO for reading normally waits until something opens it for writing, so a tool
    // that opened it plainly would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // One byte over the limit of 1048576, which is 1 << 20. The content is blanks, which would
    // also fail as JSON, so the check below that "not JSON" is absent shows that the size is what
    // stopped it.
    const std::string huge = File("huge.json", std::string((1 << 20) + 1, ' '));
    const std::string folder = (dir_ / "a-folder.json").string();
    std::filesystem::create_directories(folder);
    for (const char* command : {"info", "validate", "roundtrip"}) {
        for (const auto& [file, problem] : std::vector<std::pair<std::string, std::string>>{
                 {fifo.string(), "is not a regular file"},
                 {"/dev/zero", "is not a regular file"},
                 {huge, "is larger than 1048576 bytes"},
                 {folder, "is a directory"}}) {
            const ToolRun run = Tool({command, file});
            // validate puts a refused file in its list on standard output and exits with 1; the
            // other two commands stop with 2.
            if (std::string(command) == "validate") {
                EXPECT_EQ(run.code, 1) << file;
                EXPECT_NE(run.out.find(problem), std::string::npos) << command << " " << file << ": " << run.out;
            } else {
                ExpectBadInput(run, {file, problem});
                EXPECT_EQ(run.err.find("not JSON"), std::string::npos) << run.err;
            }
        }
    }
}

// Records the board cannot hold: refused by every command that reads the level, and by
// validate with the record and the reason.
TEST_F(MahjongToolCommands, RecordsOffTheBoardAreRefusedNamingTheRecord) {
    struct Case {
        const char* records;
        const char* problem;
    };
    // Columns and rows run from 0 to 23, so a two-cell tile at column 23 covers 23..24 and falls
    // off. The bag at column 20 covers 20..25, and type 4 at row 22 covers 22..26. Layer
    // 2147483647 times 10000 is far past what a 32-bit tile ID holds, so the layer has to be
    // checked before an ID is worked out from it.
    const Case cases[] = {
        {"[0,0,0,1,0,0],[2147483647,2,2,1,0,0]",
         "record 1 [2147483647,2,2,1,0,0] is on layer 2147483647, outside layers 0..9"},
        {"[-1,2,2,1,0,0]", "record 0 [-1,2,2,1,0,0] is on layer -1"},
        {"[0,-5,0,1,0,0]", "record 0 [0,-5,0,1,0,0] has cells outside the 24 by 24 board"},
        {"[0,23,0,1,0,0]", "has cells outside the 24 by 24 board (columns 23..24"},
        {"[0,20,0,8,0,0]", "(columns 20..25"},  // the honey bag is six cells wide
        {"[0,0,22,4,0,0]", "rows 22..26"},      // the big bear five high
        {"[0,30,0,1,0,0]", "a layout wider or taller than 24 cells does not fit"},
        {"[0,0,0,0,0,0]", "record 0 [0,0,0,0,0,0] has an unknown tile type 0"},
        {"[0,0,0,1,67,0]", "record 0 [0,0,0,1,67,0] has the value 67, outside 0..66"},
        {"[0,0,0,1,-3,0]", "has the value -3"},
        {"[0,0,0,1,48,7]", "has an unknown wrap 7"},
    };
    for (const auto& c : cases) {
        const std::string file = File("off.json", std::string(R"({"datas":[)") + c.records + "]}");
        ExpectBadInput(Tool({"info", file}), {"off.json", c.problem});
        const ToolRun run = Tool({"validate", file});
        EXPECT_EQ(run.code, 1) << c.records;
        EXPECT_NE(run.out.find(c.problem), std::string::npos) << c.records << ": " << run.out;
    }
    // The corners of the board are on it (read as records: the level is not one to play).
    const std::string corners = File(
        "corners.json", R"({"datas":[[0,0,0,1,0,0],[9,22,22,1,0,0],[0,0,19,4,0,0],[0,18,0,8,0,0],[1,0,0,1,66,0]]})");
    EXPECT_EQ(Tool({"roundtrip", corners}).code, 0);
}

TEST_F(MahjongToolCommands, DealRefusesLevelsBelowOneAndTheToolTellsItsVersion) {
    const std::string two = File("two.json", R"({"datas":[[0,4,6,1,0,0],[0,6,6,1,0,0]]})");
    for (const char* level : {"0", "-3"})
        ExpectBadInput(Tool({"deal", two, "--level", level}), {"is not a level number"});
    EXPECT_EQ(Tool({"deal", two, "--level", "1"}).code, 0);
    const ToolRun version = Tool({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("mahjong-tool ", 0), 0u) << version.out;
}

TEST_F(MahjongToolCommands, ValidateListsEveryProblemOfEveryFile) {
    const std::string good =
        File("good.json", R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,4,2,7,0,0],[0,0,4,8,0,0]]})");
    const std::string bad = File("bad.json",
                                 R"({"datas":[[0,0,0,1,0,0],[0,1,1,1,0,0],[0,4,0,9,0,0],[0,6,0,10,0,0],)"
                                 R"([0,8,0,6,0,0],[0,10,0,7,0,0],[0,12,0,13,0,0]]})");
    const std::string broken = File("broken.json", "[1,2");

    const ToolRun valid = Tool({"validate", good});
    EXPECT_EQ(valid.code, 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(valid.out).dump(),
              R"({"files":[{"file":")" + good + R"(","ok":true,"errors":[]}]})");

    const ToolRun run = Tool({"validate", good, bad, broken});
    // One bad file is enough for exit code 1, but the files before and after it are still
    // reported.
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.empty());
    const auto files = nlohmann::ordered_json::parse(run.out)["files"];
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0]["ok"], true);
    EXPECT_EQ(files[1]["ok"], false);
    const std::vector<std::string> errors = files[1]["errors"];
    // Problems of single records come first, then the totals. Records 1 and 6 are refused and not
    // counted, so one of the two normal records remains, against the item tiles in records 2 and
    // 3: 2 items, 1 normal.
    const std::vector<std::string> expected = {
        "record 1 [0,1,1,1,0,0] overlaps tile 0",
        "record 6 [0,12,0,13,0,0] has an unknown tile type 13",
        "Total Item tiles must be less than total normal tiles (2 item tiles, 1 normal tiles)",
        "Total NORMAL tiles amount must be even (1)",
        "Total GOLD tiles amount must be even (1)",
        "honey tiles (1) but no honey bag to pack them into",
    };
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(files[2]["file"], broken);
    EXPECT_EQ(files[2]["ok"], false);
    ASSERT_EQ(files[2]["errors"].size(), 1u);
    EXPECT_EQ(files[2]["errors"][0].get<std::string>().rfind("not JSON", 0), 0u);

    // With no file at all this is a usage mistake, so validate too exits with 2 and prints no
    // JSON.
    ExpectBadInput(Tool({"validate"}), {"no level files"});
}

// Files the game would refuse to play: validate refuses them too, for the same reasons.
TEST_F(MahjongToolCommands, ValidateRefusesLevelsTheGameCannotPlay) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"datas":[]})", "no tiles"},
        {R"({"datas":[[0,0,0,5,0,0],[0,2,0,5,0,0],[0,4,0,5,0,0]]})", "no goal to meet"},
        {R"({"datas":[[0,0,0,2,0,0],[0,2,0,2,0,0]]})", "nothing to match"},
        {R"({"datas":[[0,0,0,1,0,7],[0,2,0,1,0,0],[0,4,0,1,0,0]]})", "has an unknown wrap 7"},
        {R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0]],"time_limit":-5})", "\"time_limit\" is -5"},
        {R"({"datas":[[0,0,0,1,47,0],[0,2,0,1,0,0]]})", "1 normal tiles with the value 47 cannot all be paired"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool({"validate", File("level.json", c.text)});
        EXPECT_EQ(run.code, 1) << c.text;
        const auto files = nlohmann::ordered_json::parse(run.out)["files"];
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0]["ok"], false) << c.text;
        std::string errors;
        for (const auto& e : files[0]["errors"]) errors += e.get<std::string>() + "\n";
        EXPECT_NE(errors.find(c.problem), std::string::npos) << c.text << ": " << run.out;
    }
}

// A file name or a file's bytes that are not UTF-8 reach the output escaped: the JSON is
// valid, the error line is one line of text, and nothing fails inside the tool.
TEST_F(MahjongToolCommands, BytesThatAreNotTextAreEscaped) {
    // The name holds a byte that is not valid UTF-8 and a line break; the break alone would split
    // an error message in two.
    const std::string name = "bad\xff\nname.json";
    // The stray byte \xfe sits inside a string, so parsing stops there and the message quotes the
    // text last read; the \xff at the end is not reached.
    const std::string file = File(name, "{\"datas\":[[0,0,0,1,0,0]],\"x\":\"\xfe\"}\xff");
    const ToolRun validate = Tool({"validate", file});
    EXPECT_EQ(validate.code, 1) << validate.err;
    EXPECT_TRUE(validate.err.empty()) << validate.err;
    const auto files = nlohmann::ordered_json::parse(validate.out)["files"];
    // Each doubled backslash is one in the output: the two bytes appear as the eight characters
    // \xff\x0a.
    EXPECT_EQ(files[0]["file"], (dir_ / "bad\\xff\\x0aname.json").string());
    EXPECT_NE(files[0]["errors"][0].get<std::string>().find("last read: '\"\\xfe'"), std::string::npos) << validate.out;

    ExpectBadInput(Tool({"info", file}), {"bad\\xff\\x0aname.json", "last read: '\"\\xfe'"});
    ExpectBadInput(Tool({"info", (dir_ / "gone\xfe.json").string()}), {"gone\\xfe.json"});
    ExpectBadInput(Tool({"nonsense\xc3"}), {"nonsense\\xc3"});
    // The file is damaged as well, but the level number is what must be named; \x01 is a control
    // character and is escaped like the rest.
    ExpectBadInput(Tool({"deal", file, "--level", "x\x01"}), {"x\\x01"});
    ExpectBadInput(Tool({"save", (dir_ / "save\xff").string()}), {"save\\xff"});
    for (const auto& run : {Tool({"info", file}), Tool({"nonsense\xc3"})}) {
        for (const char raw : {'\xff', '\xfe', '\xc3'}) EXPECT_EQ(run.err.find(raw), std::string::npos) << run.err;
    }
}

TEST_F(MahjongToolCommands, HelpAndUnknownCommands) {
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.code, 0);
    // Names are looked for with a space after them, and the table drives the loop, so a command
    // added to it is checked with no change here.
    for (const auto& c : ::MahjongTool::CommandTable())
        EXPECT_NE(help.out.find(std::string(c.name) + " "), std::string::npos);
    EXPECT_EQ(Tool({"deal", "--help"}).code, 0);
    // Every line of the help fits 100 columns, each command's own help too, and each
    // command's usage is shown whole.
    std::vector<std::string> texts = {help.out};
    for (const auto& c : ::MahjongTool::CommandTable()) {
        EXPECT_NE(help.out.find(std::string(c.name) + " " + std::string(c.usage)), std::string::npos) << c.name;
        texts.push_back(Tool({std::string(c.name), "--help"}).out);
    }
    for (const auto& text : texts) {
        std::istringstream lines(text);
        // size() counts bytes, so a character outside ASCII would use up more than one of the 100.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
    }
    EXPECT_NE(help.out.find("info FILE [--level N]"), std::string::npos) << help.out;
    ExpectBadInput(Tool({}), {"no command"});
    ExpectBadInput(Tool({"solve-everything"}), {"unknown command"});
}

// The level in play is JSON beside the BSON saves: "save" shows it field by field, under
// its own name or another, and names the file when it is damaged.
TEST_F(MahjongToolCommands, SaveShowsTheLevelInPlay) {
    Mahjong::Gameplay::LevelInPlay state;
    state.level = 12;
    state.score = 340;
    state.turns = 9;
    state.levelHash = "00ff00ff00ff00ff";
    const std::string text = state.ToJson();
    // Reading the text back first keeps a fault in LevelInPlay itself apart from one in the save
    // command.
    ASSERT_TRUE(Mahjong::Gameplay::LevelInPlay::FromJson(text, "state"));
    // Under the name copy.json the kind of file has to be told from its content.
    for (const std::string name : {"levelInPlay", "copy.json"}) {
        const auto shown = Json(Tool({"save", File(name, text)}));
        EXPECT_EQ(shown["type"], "LevelInPlay") << name;
        EXPECT_EQ(shown["fields"]["level"], 12) << name;
        EXPECT_EQ(shown["fields"]["score"], 340) << name;
        EXPECT_EQ(shown["fields"]["turns"], 9) << name;
        EXPECT_EQ(shown["fields"]["levelHash"], "00ff00ff00ff00ff") << name;
    }
    // The text ends without its closing brace and has a string as the level, so it cannot be
    // loaded.
    ExpectBadInput(
        Tool({"save", File("levelInPlay", "{\"format\":\"MahjongLevelInPlay\",\"version\":1,\"level\":\"x\"")}),
        {"Load Error", "levelInPlay"});
    ExpectBadInput(Tool({"save", File("levelInPlay", "[1,2]")}), {"Load Error", "levelInPlay", "not a JSON object"});
    // A file that is neither is still told as the save it is not.
    ExpectBadInput(Tool({"save", File("junk.json", "{not json")}), {"Load Error", "junk.json"});
}

// A level number past the last shipped level is one the game never deals.
TEST_F(MahjongToolCommands, LevelNumbersPastTheLastLevelAreRefused) {
    const std::string file = File("l.json", kLevel);
    const std::string last = std::to_string(::MahjongTool::LAST_LEVEL);
    const std::string past = std::to_string(::MahjongTool::LAST_LEVEL + 1);
    // solve gets one seed and a budget of 50 ms to keep its accepted run at the end of the loop
    // short.
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"info", file}, {"deal", file}, {"solve", file, "--seeds", "1", "--budget-ms", "50"}}) {
        for (const std::string& level : {past, std::string("100000")}) {
            auto args = command;
            args.insert(args.end(), {"--level", level});
            ExpectBadInput(Tool(args), {command[0], "--level " + level, "past the last level", "ships " + last});
        }
        auto args = command;
        // The last level itself must work, which fixes the border between LAST_LEVEL and
        // LAST_LEVEL + 1.
        args.insert(args.end(), {"--level", last});
        EXPECT_EQ(Tool(args).code, 0) << command[0];
    }
}

// As the game matches: one tile named twice is no pair, golden tiles included.
TEST_F(MahjongToolCommands, ATileNeverPairsWithItself) {
    const std::string file = File("l.json", kLevel);
    // The three IDs stand for a normal tile without a value, a golden tile and a preset one. Kind
    // and value agree when a tile is compared with itself, so the match rule has to look at
    // identity too.
    for (const char* id : {"406", "10", "2020"}) {
        EXPECT_EQ(Json(Tool({"pair", file, id, id})).dump(), R"({"match":false})") << id;
    }
}

// The commands that look at a level as the game plays it refuse what the game refuses,
// with the game's own message; validate still lists the problems.
TEST_F(MahjongToolCommands, LevelsTheGameRefusesAreRefusedWithItsMessage) {
    const char* texts[] = {
        R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0]]})",                // an odd count
        R"({"datas":[[0,0,0,1,0,0],[0,1,1,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0]]})",  // an overlap
        R"({"datas":[[0,0,0,1,0,0]]})",                                            // one tile
        R"({"datas":[]})",                                                         // no tiles
        R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0]],"time_limit":-5})",              // a negative time
    };
    for (const char* text : texts) {
        const std::string file = File("refused.json", text);
        // The expected line comes from the game's own reader, given the same text and the same
        // path, so the two wordings cannot drift apart unnoticed.
        const auto game = Mahjong::Gameplay::Data::ReadPlayableLevel(text, file);
        ASSERT_FALSE(game) << text;
        const std::string line = "mahjong-tool: " + game.error().Message() + "\n";
        // The level is checked before the IDs: tile 200 is missing from some of these levels, yet
        // the message is still about the level.
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"info", file},
                 {"free", file},
                 {"pair", file, "0", "200"},
                 {"deal", file, "--level", "1"},
                 {"solve", file, "--level", "1", "--seeds", "1"}}) {
            const ToolRun run = Tool(args);
            EXPECT_EQ(run.code, 2) << args[0] << " " << text;
            EXPECT_TRUE(run.out.empty()) << args[0] << " " << text << ": " << run.out;
            EXPECT_EQ(run.err, line) << args[0] << " " << text;
        }
        EXPECT_EQ(Tool({"validate", file}).code, 1) << text;
    }
}

TEST_F(MahjongToolCommands, AnEmptyFileNameIsToldAsNoFile) {
    // The other arguments are in order, so the empty name is the sole thing to refuse.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", ""},
             {"free", ""},
             {"pair", "", "406", "606"},
             {"deal", "", "--level", "1"},
             {"shuffle", ""},
             {"roundtrip", ""},
             {"solve", "", "--level", "1"}}) {
        const ToolRun run = Tool(args);
        ExpectBadInput(run, {"mahjong-tool " + args[0] + ":", "needs a level file", "usage"});
        EXPECT_EQ(run.err.find("cannot be read"), std::string::npos) << run.err;
    }
}

TEST_F(MahjongToolCommands, SaveNamesWhatIsWrongWithItsArguments) {
    const std::string file = File("levelInPlay", "{}");
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    const Case cases[] = {
        {{"save", ""}, "needs a save file"},
        {{"save"}, "missing argument"},
        {{"save", file, "extra"}, "unexpected argument \"extra\""},
        {{"save", file, "--bogus"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) ExpectBadInput(Tool(c.args), {"mahjong-tool save: ", c.problem});
}

namespace {

// Standard output on a full disk or closed: every write fails.
class RefusingBuffer : public std::streambuf {
protected:
    // No buffer is set, so single characters end up here; eof tells the ostream that the write
    // failed, and it sets its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Returning fewer characters than were asked for marks a block write as failed in the same
    // way.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

}  // namespace

TEST_F(MahjongToolCommands, AResultThatCannotBeWrittenFailsTheRun) {
    const std::string file = File("l.json", kLevel);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"--version"}, {"info", file}, {"validate", file}, {"deal", file, "--help"}}) {
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        // The exit code is 1 and not 2, because the arguments were accepted and the output is what
        // failed.
        EXPECT_EQ(::MahjongTool::RunTool(args, out, err), 1) << args[0];
        const std::string line = err.str();
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_NE(line.find("cannot be written to standard output"), std::string::npos) << line;
    }
}

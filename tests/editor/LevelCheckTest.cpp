// The check panel: the solver on 50 deals of the level being edited, in the background,
// and the warning before saving a level that too few deals can win.

#include "EditorFixture.h"
#include "editor/LevelCheck.h"
#include "editor/SimpleDialogue.h"
#include "utils/RandomUtils.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::LevelData;
using Mahjong::Gameplay::Data::TileType;
using Mahjong::LevelEditor::CheckReport;
using Mahjong::LevelEditor::LevelCheck;

LevelData Level(const std::string& json) {
    auto parsed = LevelData::ParseJson(json, "check fixture");
    EXPECT_TRUE(parsed.ok());
    return std::move(*parsed);
}

// Two rows of four on the ground: every deal can be won.
const char* kOpenLevel =
    R"({"datas":[[0,0,0,1,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0],[0,0,2,1,0,0],[0,2,2,1,0,0],)"
    R"([0,4,2,1,0,0],[0,6,2,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":[]})";
// A normal tile between two stone walls can never be free: no deal can be won.
const char* kLockedLevel =
    R"({"datas":[[0,0,0,5,0,0],[0,2,0,1,0,0],[0,4,0,5,0,0],[0,8,0,1,0,0]],"is_hard_level":false,"time_limit":0,"tutorial_tile_ids":[]})";

TEST(LevelCheckReport, SharesMedianAndDifficulty) {
    const LevelData open = Level(kOpenLevel);
    const CheckReport r = LevelCheck::Run(open, 2);
    EXPECT_EQ(r.deals, 50);
    EXPECT_EQ(r.winnable, 50);
    EXPECT_EQ(r.unknown, 0);
    EXPECT_DOUBLE_EQ(r.WinnablePercent(), 100.0);
    EXPECT_TRUE(r.Acceptable());
    EXPECT_GE(r.Difficulty(), 0.0);
    EXPECT_LE(r.Difficulty(), 100.0);
    EXPECT_DOUBLE_EQ(r.Difficulty(), 100.0 - 2.0 * r.casualWins);
    EXPECT_NE(r.Summary().find("Winnable: 50 of 50 (100 %)"), std::string::npos) << r.Summary();

    const CheckReport locked = LevelCheck::Run(Level(kLockedLevel), 2);
    EXPECT_EQ(locked.winnable, 0);
    EXPECT_EQ(locked.unwinnable, 50);
    EXPECT_EQ(locked.casualWins, 0);
    EXPECT_DOUBLE_EQ(locked.Difficulty(), 100.0);
    EXPECT_FALSE(locked.Acceptable());

    CheckReport edge;
    edge.deals = 50;
    edge.winnable = 49;
    EXPECT_TRUE(edge.Acceptable());  // 98 % is enough
    edge.winnable = 48;
    EXPECT_FALSE(edge.Acceptable());
}

TEST(LevelCheckReport, SameDealsEveryTimeAndTheGameGeneratorsUntouched) {
    const LevelData open = Level(kOpenLevel);
    com::tarnwick::utils::SeedAllGenerators(99);
    const auto expectNext = com::tarnwick::utils::RandomUtils::Generator();
    const auto a = LevelCheck::Deal(open, 5);
    const auto b = LevelCheck::Deal(open, 5);
    auto after = com::tarnwick::utils::RandomUtils::Generator();
    auto want = expectNext;
    EXPECT_EQ(after.Next(), want.Next());
    ASSERT_EQ(a.size(), 5u);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].board().ToRawData(), b[i].board().ToRawData());
    EXPECT_NE(a[0].board().ToRawData(), a[1].board().ToRawData());
}

TEST_F(EditorTest, CheckPanelRunsInTheBackgroundAndShowsTheFigures) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 2}, {2, 2}, {4, 2}, {6, 2}});
    ed().OnCheckClick();
    EXPECT_NE(ed().checkText->GetText().find("Checking"), std::string::npos);
    game().Step();  // the editor goes on while the check runs
    ed().FinishCheck();
    ASSERT_TRUE(ed().LastCheck().has_value());
    EXPECT_TRUE(ed().CheckIsCurrent());
    EXPECT_EQ(ed().LastCheck()->winnable, 50);
    const std::string shown = ed().checkText->GetText();
    EXPECT_NE(shown.find("Winnable: 50 of 50"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Median solve:"), std::string::npos);
    EXPECT_NE(shown.find("Difficulty:"), std::string::npos);
    // An edit makes the figures old.
    ed().PlaceTileAt(10, 10);
    EXPECT_FALSE(ed().CheckIsCurrent());
}

TEST_F(EditorTest, SavingALevelTooFewDealsCanWinAsksFirst) {
    OpenEditor();
    // A first move, and two tiles shut in between stone walls for good.
    Place(0, TileType::block, {{12, 0}, {16, 0}, {20, 0}});
    Place(0, TileType::normal, {{2, 0}, {8, 0}, {14, 0}, {18, 0}});
    dialog_.answer = files_ / "locked.txt";
    ed().OnSaveClick();  // the check runs first
    ed().FinishCheck();
    EXPECT_TRUE(dialog_.saved.empty());
    ASSERT_TRUE(DialogueShown());
    EXPECT_NE(DialogueText().find("Winnable: 0 of 50"), std::string::npos) << DialogueText();
    ASSERT_NE(ed().messageBox->ConfirmButton(), nullptr);
    ed().messageBox->ConfirmButton()->Click();
    EXPECT_EQ(dialog_.saved.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(files_ / "locked.txt"));

    // Cancelled, nothing is saved.
    ed().OnSaveClick();  // checked already: asks at once
    ASSERT_TRUE(DialogueShown());
    ed().messageBox->CloseButton()->Click();
    EXPECT_EQ(dialog_.saved.size(), 1u);
}

}  // namespace
}  // namespace editortest

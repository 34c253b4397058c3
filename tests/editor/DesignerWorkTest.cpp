// A designer's work is never lost or written wrong without a word: the editor asks before
// replacing another file or throwing unsaved changes away, a save asked for is done or says
// why not, it writes only what the game can read, says what a damaged file loses, and its
// check speaks only of the level on screen. Everything through the editor's own input.

#include <fstream>

#include "EditorFixture.h"
#include "editor/LevelFileUtils.h"
#include "editor/UIController.h"
#include "utils/FileIO.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileType;
using Mahjong::LevelEditor::LevelFileUtils;
namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string Read(const fs::path& p) { return Mahjong::FileIO::ReadFile(p, 1u << 20).value_or("<missing>"); }

class DesignerWork : public EditorTest {
protected:
    // Ctrl+S, the check it waits for, and the frame that saves.
    void SaveWithKeys() {
        PressKey('s', engine::KeyModCtrl);
        ed().FinishCheck();
        game().Step();
    }
    void Cancel() {
        ASSERT_TRUE(DialogueShown());
        Tap(ed().messageBox->CloseButton()->GetNode());
    }
};

TEST_F(DesignerWork, SavingOverAnotherFileAsksFirstAndTheLevelsOwnFileDoesNot) {
    OpenEditor();
    for (int x : {0, 2, 4, 6, 8, 10}) ClickCell(x, 0);
    dialog_.answer = files_ / "level25.json";
    SaveWithKeys();
    ASSERT_FALSE(DialogueShown()) << DialogueText();
    const std::string big = Read(files_ / "level25.json");
    ASSERT_NE(big.find("\"datas\""), std::string::npos);

    // A new level of two tiles, saved with the same name: the old file stays until the
    // designer agrees to replace it.
    TapButton("New level");
    EXPECT_FALSE(DialogueShown()) << "the saved level had nothing to lose";
    ClickCell(0, 0);
    ClickCell(2, 0);
    SaveWithKeys();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Replace file?");
    EXPECT_NE(DialogueText().find("level25.json"), std::string::npos) << DialogueText();
    EXPECT_EQ(Read(files_ / "level25.json"), big);
    Cancel();
    EXPECT_EQ(Read(files_ / "level25.json"), big);
    EXPECT_TRUE(ed().HasUnsavedChanges());

    SaveWithKeys();
    Confirm();
    const std::string small = Read(files_ / "level25.json");
    EXPECT_NE(small, big);
    EXPECT_EQ(small, ed().generateLevelData()->ToJson2());
    EXPECT_FALSE(ed().HasUnsavedChanges());

    // Now it is this level's file: saved over without a question.
    ClickCell(4, 0);
    ClickCell(6, 0);
    SaveWithKeys();
    EXPECT_FALSE(DialogueShown()) << DialogueText();
    EXPECT_EQ(Read(files_ / "level25.json"), ed().generateLevelData()->ToJson2());

    // A file loaded is the level's own too.
    Write(files_ / "other.json", small);
    dialog_.answer = files_ / "other.json";
    PressKey('o', engine::KeyModCtrl);
    ASSERT_FALSE(DialogueShown()) << DialogueText();
    ClickCell(8, 0);
    ClickCell(10, 0);
    SaveWithKeys();
    EXPECT_FALSE(DialogueShown()) << DialogueText();
    EXPECT_EQ(ed().boardData.TileCount(), 4u);
    EXPECT_EQ(Read(files_ / "other.json"), ed().generateLevelData()->ToJson2());
}

TEST_F(DesignerWork, NewLevelLoadAndClosingTheWindowAskBeforeUnsavedChangesGo) {
    OpenEditor();
    Write(files_ / "two.json", "{\"datas\":[[0,0,0,1,0,0],[0,2,0,1,0,0]]}");
    ClickCell(0, 4);
    ClickCell(2, 4);
    ClickCell(4, 4);
    ASSERT_EQ(ed().boardData.TileCount(), 3u);

    struct Case {
        const char* what;
        std::function<void()> ask;
        std::size_t tilesAfter;
    };
    const Case cases[] = {
        {"New level", [&] { TapButton("New level"); }, 0},
        {"Load", [&] {
             dialog_.answer = files_ / "two.json";
             TapButton("Load");
         }, 2},
    };
    for (const auto& c : cases) {
        ClickCell(10, 10);  // a change not saved
        const std::size_t before = ed().boardData.TileCount();
        c.ask();
        ASSERT_TRUE(DialogueShown()) << c.what;
        EXPECT_EQ(DialogueTitle(), "Unsaved changes") << c.what;
        EXPECT_EQ(ed().boardData.TileCount(), before) << c.what;
        Cancel();
        EXPECT_EQ(ed().boardData.TileCount(), before) << c.what;
        c.ask();
        Confirm();
        EXPECT_EQ(ed().boardData.TileCount(), c.tilesAfter) << c.what;
        EXPECT_FALSE(ed().HasUnsavedChanges()) << c.what;
    }

    // The window's close asks too, and closes once the designer agrees.
    ClickCell(10, 10);
    engine::InputEvent quit;
    quit.type = engine::InputEvent::Type::Quit;
    game().InjectEvent(quit);
    game().Step();
    EXPECT_FALSE(game().Quitting());
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Unsaved changes");
    Confirm();
    EXPECT_TRUE(game().Quitting());
}

TEST_F(DesignerWork, ASaveAskedForWhileItsCheckRunsIsDoneOrSaysWhyNot) {
    OpenEditor();
    FillTiles(224);
    ed().UiController->SelectLayer(2);
    dialog_.answer = files_ / "big.json";
    PressKey('s', engine::KeyModCtrl);
    ASSERT_TRUE(ed().Check().Running());
    // The designer goes on while the check before saving runs.
    ClickCell(0, 0);
    ClickCell(2, 0);
    ed().FinishCheck();
    game().Step();
    ASSERT_TRUE(DialogueShown()) << "the save was dropped without a word";
    EXPECT_EQ(DialogueTitle(), "Not saved");
    EXPECT_NE(DialogueText().find("Save again"), std::string::npos) << DialogueText();
    EXPECT_FALSE(fs::exists(files_ / "big.json"));

    // Saving again saves the level as it is now.
    Cancel();
    SaveWithKeys();
    if (DialogueShown() && DialogueTitle() == "Check") Confirm();
    ASSERT_TRUE(fs::exists(files_ / "big.json"));
    EXPECT_EQ(Read(files_ / "big.json"), ed().generateLevelData()->ToJson2());
}

TEST_F(DesignerWork, OnlyWhatTheGameCanReadIsSaved) {
    OpenEditor();
    // The tile value field holds only faces the game has.
    const std::pair<const char*, int> values[] = {{"999", 66}, {"-5", 0}, {"0047", 47}, {"x", 0}};
    int x = 0;
    for (const auto& [typed, kept] : values) {
        TypeInto(ed().TileValue, typed);
        EXPECT_EQ(ed().TileValue->GetText(), std::to_string(kept)) << typed;
        ClickCell(x, 0);
        ASSERT_NE(ed().boardData.GetTileAt(0, x, 0), nullptr) << typed;
        EXPECT_EQ(ed().boardData.GetTileAt(0, x, 0)->value, kept) << typed;
        x += 2;
    }
    // Item amounts are never below zero: 4 tiles, Hint 4 and Bomb -4 is 4 items too many.
    TypeInto(ed().HintTileAmount, "4");
    TypeInto(ed().BombTileAmount, "-4");
    EXPECT_EQ(ed().BombTileAmount->GetText(), "0");
    dialog_.answer = files_ / "items.json";
    SaveWithKeys();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueText(), "Total Item tiles must be less than total normal tiles");
    EXPECT_FALSE(fs::exists(files_ / "items.json"));
    Cancel();

    // Honey tiles need a bag to be packed into: refused with the file rule's own words.
    TypeInto(ed().HintTileAmount, "0");
    ed().SetCurrentTileType(TileType::cloth);
    ClickCell(0, 6);
    ClickCell(2, 6);
    ASSERT_EQ(ed().boardData.CountEveryTileByType().at(TileType::cloth), 2);
    dialog_.answer = files_ / "honey.json";
    SaveWithKeys();
    ASSERT_TRUE(DialogueShown());
    EXPECT_NE(DialogueText().find("honey bag"), std::string::npos) << DialogueText();
    EXPECT_FALSE(fs::exists(files_ / "honey.json"));
    Cancel();

    // With its bag the level saves, and reads back as the game reads it.
    ed().SetCurrentTileType(TileType::luggage);
    ClickCell(10, 10);
    SaveWithKeys();
    if (DialogueShown() && DialogueTitle() == "Check") Confirm();
    EXPECT_FALSE(DialogueShown()) << DialogueText();
    const auto back = LevelFileUtils::ReadLevelFile(files_ / "honey.json");
    ASSERT_TRUE(back.level) << back.error;
}

TEST_F(DesignerWork, TimeTilesGoWhenTheTimeLimitIsSetBackToZero) {
    OpenEditor();
    for (int i = 0; i < 10; ++i) ClickCell(i * 2, 0);
    TypeInto(ed().TimeConditionInSeconds, "60");
    TypeInto(ed().TimeTileAmount, "2");
    ASSERT_EQ(ed().boardData.CountEveryTileByType().at(TileType::time), 2);
    TypeInto(ed().TimeConditionInSeconds, "0");
    EXPECT_EQ(ed().boardData.CountEveryTileByType().at(TileType::time), 0);
    EXPECT_EQ(ed().boardData.CountEveryTileByType().at(TileType::normal), 10);
    EXPECT_EQ(ed().TimeTileAmount->GetText(), "0");
    EXPECT_FALSE(ed().TimeTileAmount->interactable);
    for (const auto& t : ed().boardData.tilesList()) EXPECT_EQ(board().TemplateIndexOf(t->ID), 0);

    // A file with time tiles and no time limit is not saved again as it is.
    Write(files_ / "timed.json",
          "{\"datas\":[[0,0,0,10,0,0],[0,2,0,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0],[0,8,0,1,0,0]]}");
    dialog_.answer = files_ / "timed.json";
    PressKey('o', engine::KeyModCtrl);
    DiscardIfAsked();
    ASSERT_EQ(ed().boardData.CountEveryTileByType().at(TileType::time), 1);
    SaveWithKeys();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueText(), "Time tiles need a time limit");
}

TEST_F(DesignerWork, ADamagedFileSaysWhatItLosesBeforeTheBoardChanges) {
    OpenEditor();
    ClickCell(20, 20);
    ClickCell(18, 20);
    dialog_.answer = files_ / "first.json";
    SaveWithKeys();
    ASSERT_FALSE(DialogueShown()) << DialogueText();
    // Record 1 lies over record 0; the records after it are fine.
    Write(files_ / "damaged.json",
          "{\"datas\":[[0,0,0,1,0,0],[0,1,0,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0],[0,8,0,1,0,0]]}");
    dialog_.answer = files_ / "damaged.json";
    TapButton("Load");
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Damaged file");
    EXPECT_NE(DialogueText().find("damaged.json"), std::string::npos) << DialogueText();
    EXPECT_NE(DialogueText().find("1 of 5"), std::string::npos) << DialogueText();
    EXPECT_NE(DialogueText().find("record 1 [0,1,0,1,0,0]"), std::string::npos) << DialogueText();
    EXPECT_EQ(ed().boardData.TileCount(), 2u);
    Cancel();
    EXPECT_EQ(ed().boardData.TileCount(), 2u);
    EXPECT_EQ(ed().boardData.GetTileAt(0, 20, 20) != nullptr, true);

    TapButton("Load");
    Confirm();
    // Every record the board can hold is there, the ones after the damage too.
    EXPECT_EQ(ed().boardData.TileCount(), 4u);
    EXPECT_NE(ed().boardData.GetTileAt(0, 8, 0), nullptr);
    EXPECT_TRUE(ed().HasUnsavedChanges());
    // Saving it over the damaged file is a choice made again.
    const std::string damaged = Read(files_ / "damaged.json");
    SaveWithKeys();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Replace file?");
    EXPECT_EQ(Read(files_ / "damaged.json"), damaged);
}

TEST_F(DesignerWork, AFileOpenedAtTheStartSaysWhatItLost) {
    // As "--edit FILE" hands it over: the level read from the file, and the file.
    Write(files_ / "start.json", "{\"datas\":[[0,0,0,1,0,0],[0,1,0,1,0,0],[0,4,0,1,0,0],[0,6,0,1,0,0]]}");
    auto read = LevelFileUtils::ReadLevelFile(files_ / "start.json");
    ASSERT_TRUE(read.level) << read.error;
    Mahjong::LevelEditor::LevelToolController::levelData = *read.level;
    Mahjong::LevelEditor::LevelToolController::levelDataPath = files_ / "start.json";
    OpenEditor();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Damaged file");
    EXPECT_NE(DialogueText().find("1 of 4 tile records"), std::string::npos) << DialogueText();
    EXPECT_EQ(ed().boardData.TileCount(), 3u);
    EXPECT_TRUE(ed().HasUnsavedChanges());
    EXPECT_TRUE(ed().LevelPath().empty());
    Cancel();
    // Saving over it asks.
    dialog_.answer = files_ / "start.json";
    ClickCell(10, 10);
    SaveWithKeys();
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Replace file?");
}

TEST_F(DesignerWork, TheCheckPanelSpeaksOnlyOfTheLevelOnScreen) {
    OpenEditor();
    for (int i = 0; i < 6; ++i) ClickCell(i * 2, 0);
    TapButton("Check 50 deals");
    ed().FinishCheck();
    game().Step();
    ASSERT_TRUE(ed().LastCheck().has_value());
    ASSERT_NE(ed().checkText->GetText().find("Winnable"), std::string::npos);

    // A new level and a loaded one start unchecked.
    TapButton("New level");
    DiscardIfAsked();
    EXPECT_FALSE(ed().LastCheck().has_value());
    EXPECT_EQ(ed().checkText->GetText(), "Not checked yet");
    for (int i = 0; i < 6; ++i) ClickCell(i * 2, 0);
    TapButton("Check 50 deals");
    ed().FinishCheck();
    game().Step();
    ASSERT_TRUE(ed().LastCheck().has_value());
    Write(files_ / "two.json", "{\"datas\":[[0,0,0,1,0,0],[0,2,0,1,0,0]]}");
    dialog_.answer = files_ / "two.json";
    TapButton("Load");
    DiscardIfAsked();
    ASSERT_EQ(ed().boardData.TileCount(), 2u);
    EXPECT_FALSE(ed().LastCheck().has_value());
    EXPECT_EQ(ed().checkText->GetText(), "Not checked yet");

    // Beyond the solver's reach the panel says so, and Save does not warn of lost deals.
    TapButton("New level");
    DiscardIfAsked();
    FillTiles(520);
    TapButton("Check 50 deals");
    ed().FinishCheck();
    game().Step();
    EXPECT_NE(ed().checkText->GetText().find("Too big for the solver: 520 tiles"), std::string::npos)
        << ed().checkText->GetText();
    EXPECT_FALSE(ed().LastCheck().has_value());
    dialog_.answer = files_ / "huge.json";
    SaveWithKeys();
    EXPECT_FALSE(DialogueShown()) << DialogueText();
    const auto back = LevelFileUtils::ReadLevelFile(files_ / "huge.json");
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_EQ(back.level->rawDataTileList->size(), 520u);
}

}  // namespace
}  // namespace editortest

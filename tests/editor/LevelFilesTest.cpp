// Level files: saving writes exactly the level file text, atomically, through the file
// dialogue with its title, folder, proposed name and filter; loading shows the level,
// passes over files of five characters or fewer, and reports a damaged file without
// touching the board.

#include <fstream>

#include "EditorFixture.h"
#include "editor/LevelFileUtils.h"
#include "editor/SimpleDialogue.h"
#include "utils/FileIO.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::LevelData;
using Mahjong::Gameplay::Data::TileType;
using Mahjong::Gameplay::Data::WrappedType;
using Mahjong::LevelEditor::LevelFileUtils;

void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string Read(const std::filesystem::path& p) { return Mahjong::FileIO::ReadFile(p, 1u << 20).value_or("<missing>"); }

// A checked level (the check panel's gate) saves without asking.
void MarkChecked(Mahjong::LevelEditor::LevelToolController& c) {
    c.OnCheckClick();
    c.FinishCheck();
}

TEST_F(EditorTest, ALevelBuiltInTheEditorIsSavedAndReadBackEqual) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    Place(1, TileType::normal, {{1, 0}, {3, 0}}, 48);
    Place(0, TileType::gold, {{10, 0}, {12, 0}});
    ed().boardData.GetTileAt(1, 1, 0)->wrappedType = WrappedType::DoubleWrapped;
    ed().TimeConditionInSeconds->SetText("120");
    ed().OnTimeConditionEndEdit("120");
    ed().IsHardLevelToggle->SetIsOn(true);
    ed().listTileIdsHasTutPointer = {0, 200};
    ed().levelName = "mine.txt";
    MarkChecked(ed());

    dialog_.answer = files_ / "mine.txt";
    ed().OnSaveClick();
    ASSERT_EQ(dialog_.saved.size(), 1u);
    EXPECT_EQ(dialog_.saved[0].title, "Save level");
    EXPECT_EQ(dialog_.saved[0].folder.filename(), "Levels");
    EXPECT_EQ(dialog_.saved[0].proposedName, "mine.txt");
    ASSERT_EQ(dialog_.saved[0].filters.size(), 1u);
    EXPECT_EQ(dialog_.saved[0].filters[0].extensions, std::vector<std::string>{"txt"});

    auto expected = ed().generateLevelData();
    ASSERT_TRUE(expected);
    const std::string text = Read(files_ / "mine.txt");
    EXPECT_EQ(text, expected->ToJson2());
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(files_.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    auto back = LevelFileUtils::ReadLevelFile(files_ / "mine.txt");
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_EQ(back.level->name, "mine.txt");
    EXPECT_EQ(back.level->rawDataTileList, expected->rawDataTileList);
    EXPECT_EQ(back.level->timeCondition, 120);
    EXPECT_TRUE(back.level->isHardLevel);
    EXPECT_EQ(back.level->tutorialTileIds, (std::vector<int>{0, 200}));
    // The wrap of a preset value of 47 or more is kept in force.
    EXPECT_EQ(back.level->parsedBoardData.GetTileAt(1, 1, 0)->wrappedType, WrappedType::DoubleWrapped);

    // Loaded into a fresh board, it shows the same tiles and fields.
    ed().OnNewLevelClick();
    DiscardIfAsked();
    dialog_.answer = files_ / "mine.txt";
    ed().OnLoadLevelClick();
    ASSERT_EQ(dialog_.opened.size(), 1u);
    EXPECT_EQ(dialog_.opened[0].title, "Load Level");
    EXPECT_EQ(dialog_.opened[0].filters[0].extensions, std::vector<std::string>{"txt"});
    EXPECT_EQ(ed().levelName, "mine.txt");
    EXPECT_EQ(ed().boardData.ToRawData(), *expected->rawDataTileList);
    EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), "120");
    EXPECT_TRUE(ed().IsHardLevelToggle->IsOn());
    EXPECT_EQ(board().tiles.size(), 8u);
}

TEST_F(EditorTest, ShortDamagedOrMissingFilesLeaveTheBoardAlone) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}});
    const auto before = ed().boardData.ToRawData();
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
        bool reported;
        const char* mentions;
    };
    const Case cases[] = {
        {"short.txt", "{\"da\"", false, ""},  // five characters: passed over
        {"empty.txt", "", false, ""},
        {"broken.txt", "{\"datas\":[[0,0,0,1]]}", true, "broken.txt"},
        {"garbage.txt", "this is not a level", true, "garbage.txt"},
        {"missing.txt", nullptr, true, "missing.txt"},
    };
    for (const auto& c : cases) {
        if (c.content) Write(files_ / c.name, c.content);
        ed().messageBox->Hide();
        dialog_.answer = files_ / c.name;
        ed().OnLoadLevelClick();
        DiscardIfAsked();
        EXPECT_EQ(ed().boardData.ToRawData(), before) << c.name;
        EXPECT_EQ(board().tiles.size(), 2u) << c.name;
        EXPECT_EQ(DialogueShown(), c.reported) << c.name;
        if (c.reported) {
            EXPECT_EQ(DialogueTitle(), "Error!!!");
            EXPECT_NE(DialogueText().find(c.mentions), std::string::npos) << DialogueText();
        }
    }
    // A folder is no level file.
    std::filesystem::create_directories(files_ / "folder.txt");
    EXPECT_FALSE(LevelFileUtils::ReadLevelFile(files_ / "folder.txt").level);
    EXPECT_FALSE(LevelFileUtils::ReadLevelFile(files_ / "folder.txt").error.empty());
    // A cancelled dialogue does nothing either.
    ed().messageBox->Hide();
    dialog_.answer.reset();
    ed().OnLoadLevelClick();
    DiscardIfAsked();
    EXPECT_FALSE(DialogueShown());
    EXPECT_EQ(ed().boardData.ToRawData(), before);
}

TEST_F(EditorTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}});
    MarkChecked(ed());
    // Into a folder that does not exist: nothing is written, the dialogue says so.
    dialog_.answer = files_ / "no" / "such" / "folder" / "x.txt";
    ed().OnSaveClick();
    EXPECT_TRUE(DialogueShown());
    EXPECT_NE(DialogueText().find("x.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files_ / "no"));
    std::string error;

    // Never over a folder of that name.
    std::filesystem::create_directories(files_ / "taken.txt");
    error.clear();
    LevelData level0 = *ed().generateLevelData();
    EXPECT_FALSE(LevelFileUtils::WriteLevelFile(files_ / "taken.txt", level0, &error));
    EXPECT_NE(error.find("taken.txt"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(files_ / "taken.txt"));

    // Over an existing file, the level replaces it whole.
    Write(files_ / "kept.txt", "old level");
    LevelData level = *ed().generateLevelData();
    EXPECT_TRUE(LevelFileUtils::WriteLevelFile(files_ / "kept.txt", level, &error)) << error;
    EXPECT_EQ(Read(files_ / "kept.txt"), level.ToJson2());
}

}  // namespace
}  // namespace editortest

// Level files: saving writes exactly the level file text, atomically, through the file
// dialogue with its title, folder, proposed name and filter; loading shows the level,
// passes over files of five characters or fewer, and reports a damaged file without
// touching the board.

#include <fstream>

#include "EditorFixture.h"
#include "editor/LevelChooser.h"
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
std::string Read(const std::filesystem::path& p) {
    return Mahjong::FileIO::ReadFile(p, 1u << 20).value_or("<missing>");
}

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

TEST_F(EditorTest, TheLevelListShowsAFoldersFilesWithSizesAndDatesAndARowOpensItsLevel) {
    OpenEditor();
    namespace fs = std::filesystem;
    const fs::path mine = files_ / "mine";
    fs::create_directories(mine);
    LevelFileUtils::saveFolder = mine;
    // Fifteen levels of two to sixteen tiles, one not a level file at all, one folder.
    LevelData level;
    for (int n = 1; n <= 15; ++n) {
        Mahjong::Gameplay::Data::BoardData b;
        for (int i = 0; i <= n; ++i) b.AddTile(0, 2 * (i % 12), 2 * (i / 12), TileType::normal, 0);
        if (b.TileCount() % 2) b.RemoveTile(0, 0, 0);
        level.rawDataTileList = b.ToRawData();
        level.CalculateGameConditions();
        ASSERT_TRUE(LevelFileUtils::WriteLevelFile(mine / ("level" + std::to_string(n) + ".json"), level, nullptr));
    }
    Write(mine / "notes.md", "not a level");
    fs::create_directories(mine / "old.json");
    Write(mine / "broken.txt", "{ this is no level");
    // Mid-June at noon, UTC: the same date in every time zone of a designer's.
    const auto june = std::chrono::system_clock::from_time_t(1781524800);  // 2026-06-15 12:00 UTC
    fs::last_write_time(mine / "level3.json",
                        fs::file_time_type::clock::now() + std::chrono::duration_cast<fs::file_time_type::duration>(
                                                               june - std::chrono::system_clock::now()));

    TapButton("Levels");
    auto* chooser = ed().levelChooser;
    ASSERT_TRUE(chooser->IsShown());
    ASSERT_EQ(chooser->Files().size(), 16u);  // the levels and the broken one; no folder, no notes
    struct Row {
        int page, row;
        const char* name;
    };
    const Row rows[] = {{0, 0, "broken.txt"},    {0, 1, "level1.json"},  {0, 2, "level2.json"}, {0, 10, "level10.json"},
                        {0, 13, "level13.json"}, {1, 0, "level14.json"}, {1, 1, "level15.json"}};
    for (const auto& r : rows) {
        if (chooser->PageIndex() != r.page)
            TapButton(r.page > chooser->PageIndex() ? "ChooserNext" : "ChooserPrevious");
        ASSERT_EQ(chooser->PageIndex(), r.page);
        EXPECT_EQ(chooser->RowText(r.row).rfind(std::string(r.name) + " | ", 0), 0u) << chooser->RowText(r.row);
        EXPECT_TRUE(chooser->Row(r.row)->ActiveSelf());
    }
    EXPECT_FALSE(chooser->Row(2)->ActiveSelf()) << "page 2 holds two files";
    TapButton("ChooserPrevious");
    const std::string third = chooser->RowText(3);
    EXPECT_EQ(third, "level3.json | " + LevelFileUtils::SizeText(fs::file_size(mine / "level3.json")) +
                         " | 2026-06-15 " + third.substr(third.size() - 5));
    EXPECT_NE(LevelFileUtils::SizeText(fs::file_size(mine / "level3.json")).find(" B"), std::string::npos);

    // A row opens its level through the same path as the load dialogue.
    Tap(chooser->Row(3));
    EXPECT_FALSE(chooser->IsShown());
    EXPECT_EQ(ed().levelName, "level3.json");
    EXPECT_EQ(ed().boardData.TileCount(), 4u);
    EXPECT_EQ(ed().LevelPath(), mine / "level3.json");
    EXPECT_FALSE(ed().HasUnsavedChanges());

    // A file no level can be read from is told by name and leaves the board alone.
    TapButton("Levels");
    Tap(chooser->Row(0));
    ASSERT_TRUE(DialogueShown());
    EXPECT_NE(DialogueText().find("broken.txt"), std::string::npos) << DialogueText();
    EXPECT_EQ(ed().boardData.TileCount(), 4u);
    Tap(ed().messageBox->CloseButton()->GetNode());

    // The shipped levels on the other switch; the key opens the list too, Close shuts it.
    PressKey('l', engine::KeyModCtrl);
    ASSERT_TRUE(chooser->IsShown());
    TapButton("ChooserFolder1");
    EXPECT_EQ(chooser->FolderIndex(), 1u);
    EXPECT_GT(chooser->Files().size(), 100u);
    EXPECT_EQ(chooser->RowText(0).rfind("level1.json | ", 0), 0u);
    // Keys are the chooser's while it is shown: no tile kind changes under it.
    PressKey('g');
    EXPECT_EQ(ed().currentTileType, TileType::normal);
    TapButton("ChooserClose");
    EXPECT_FALSE(chooser->IsShown());
}

TEST(LevelFileList, NamesInTheOrderOfTheirNumbersAndSizesInUnits) {
    Mahjong::Testing::TempDir dir("level-list");
    const std::vector<std::string> names = {"b.json",     "level10.json", "Level2.json",
                                            "level1.txt", "a9.json",      "a09b.json"};
    for (const auto& n : names) Write(dir / n, "{}");
    std::vector<std::string> listed;
    for (const auto& f : LevelFileUtils::ListLevelFiles(dir.path())) listed.push_back(f.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"a9.json", "a09b.json", "b.json", "level1.txt", "Level2.json",
                                                "level10.json"}));
    EXPECT_TRUE(LevelFileUtils::ListLevelFiles(dir / "none").empty());
    struct Size {
        std::uintmax_t bytes;
        const char* text;
    };
    for (const Size& s : {Size{0, "0 B"}, Size{812, "812 B"}, Size{1024, "1.0 KB"}, Size{3482, "3.4 KB"},
                          Size{1258291, "1.2 MB"}})
        EXPECT_EQ(LevelFileUtils::SizeText(s.bytes), s.text);
}

}  // namespace
}  // namespace editortest

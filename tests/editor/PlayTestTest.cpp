// The play test: the editor's level played in "Gameplay" with no level number and the
// player's items left alone, and the way back to "LevelTool", which shows the level again.

#include "EditorFixture.h"

#include <algorithm>

#include "editor/GameplayTest.h"
#include "gameplay/GameplayUI.h"
#include "player/PlayerManager.h"
#include "screens/GameplayPopups.h"
#include "screens/MessageConfirmPopup.h"
#include "services/BackManager.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileType;
using Mahjong::LevelEditor::FindGameplayTest;
using Mahjong::LevelEditor::FindLevelToolController;
using Mahjong::LevelEditor::LevelToolController;

// The level crosses the scenes in the static LevelToolController::levelData, because each scene
// has a controller of its own. The test follows it there and back and compares it with the records
// taken at the start.
TEST_F(EditorTest, PlayTestPlaysTheEditedLevelAndReturnsToTheEditorShowingIt) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    Place(1, TileType::normal, {{1, 0}, {3, 0}});
    ed().levelName = "tested.txt";
    // A snapshot of the tiles as raw records. Comparing it after the return catches a moved or
    // changed tile, which a count would miss.
    const auto records = ed().boardData.ToRawData();
    Mahjong::PlayerManager& player = Mahjong::PlayerManager::Instance();
    // The player is given some hints so that a use wrongly charged to the profile would show as a
    // lower amount.
    player.AddItemToProfile(Mahjong::ItemType::Hint, 2);
    const int hints = player.GetCurrentItemAmount(Mahjong::ItemType::Hint);
    const int gold = player.GetProfile().Gold;

    ed().OnPlayTestClick();
    // The scene does not change inside the click handler. Two frames are stepped before the new
    // scene and its controller are looked up.
    game().Step();
    game().Step();
    EXPECT_EQ(game().Scenes().ActiveScene(), "Gameplay");
    auto* test = FindGameplayTest();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(Mahjong::Gameplay::GamePlay::toolTest);
    EXPECT_EQ(Mahjong::Gameplay::GamePlay::level, 0);
    ASSERT_TRUE(LevelToolController::levelData.has_value());
    EXPECT_EQ(LevelToolController::levelData->name, "tested.txt");
    // The board is counted and the items are used only once the level waits for input, after its
    // opening has run.
    ASSERT_TRUE(
        StepUntil([test] { return test->gameplayState() == Mahjong::Gameplay::GameplayState::WaitingUserInput; }));
    EXPECT_EQ(test->boardData()->TileCount(), records.size());

    // Every item is there, free, and costs the player nothing.
    for (auto type : Mahjong::Gameplay::GamePlay::ingameItemsType()) {
        auto* button = test->gameplayUI->ButtonFor(type);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->Locked()) << static_cast<int>(type);
    }
    // TapItem takes no gameplay argument, so the fixture's pointer has to be set to the play test
    // first.
    gp_ = test;
    TapItem(Mahjong::ItemType::Hint);
    // The hint must really take effect. Otherwise the unchanged amount and gold below would hold
    // simply because nothing was used.
    EXPECT_EQ(test->hintEffectRemainTurn.Value(), Mahjong::Gameplay::GamePlay::HINT_ITEM_TURNS);
    EXPECT_TRUE(test->CheckConditionUseItem(Mahjong::ItemType::Bomb));
    EXPECT_EQ(player.GetCurrentItemAmount(Mahjong::ItemType::Hint), hints);
    EXPECT_EQ(player.GetProfile().Gold, gold);
    EXPECT_FALSE(Mahjong::PlayerManager::Instance().IsIngameItemUnlocked(2));  // nothing unlocked for the player

    test->Back();
    game().Step();
    game().Step();
    EXPECT_EQ(game().Scenes().ActiveScene(), "LevelTool");
    // The editor from before belonged to the scene that was left. The fixture's pointer must be
    // renewed before ed() or board() is used again.
    editor_ = FindLevelToolController();
    ASSERT_NE(editor_, nullptr);
    // The whole records are compared, and the number of views after them, so both the data and the
    // drawn board have come back.
    EXPECT_EQ(ed().boardData.ToRawData(), records);
    EXPECT_EQ(board().tiles.size(), records.size());
    EXPECT_EQ(ed().levelName, "tested.txt");
    EXPECT_EQ(ed().UndoSteps(), 0u);  // showing the tested level is no edit
}

// The editor is the screen on the back-key stack: the back key closes its message box, the
// play test's level pauses on it, and back in the editor it closes the box again.
TEST_F(EditorTest, TheBackKeyClosesTheMessageBoxAndPausesThePlayTestAcrossTheChanges) {
    // The lambda reaches the editor through ed() on every call, so after the return it works on
    // the new controller. A failed ASSERT leaves only the lambda and not the test, and the text in
    // when tells which call it was.
    const auto backClosesTheBox = [&](const char* when) {
        ed().messageBox->Show("Note", "Something to read");
        game().Step();
        ASSERT_TRUE(DialogueShown()) << when;
        game().InjectBack();
        game().Step();
        EXPECT_FALSE(DialogueShown()) << when;
    };
    OpenEditor();
    backClosesTheBox("first opened");
    // Four normal tiles, because an odd number would be turned down by the level checks and the
    // play test would not start.
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});

    ed().OnPlayTestClick();
    game().Step();
    game().Step();
    auto* test = FindGameplayTest();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(
        StepUntil([test] { return test->gameplayState() == Mahjong::Gameplay::GameplayState::WaitingUserInput; }));
    // The same key as in the editor now reaches the level, which pauses and does not leave.
    game().InjectBack();
    game().Step();
    EXPECT_EQ(test->gameplayState(), Mahjong::Gameplay::GameplayState::Pause);

    // Leaves directly, without the question a player would get, since only the stack after the
    // return matters here.
    test->Back();
    game().Step();
    game().Step();
    ASSERT_EQ(game().Scenes().ActiveScene(), "LevelTool");
    editor_ = FindLevelToolController();
    ASSERT_NE(editor_, nullptr);
    backClosesTheBox("after the play test");
    // The editor is on the stack once, at its front.
    const auto& handlers = Mahjong::BackManager::Instance().Handlers();
    ASSERT_FALSE(handlers.empty());
    // Handlers are compared by address with the new controller. An entry left by the old editor at
    // the front would fail here, and a second registration of the new one would fail the count
    // below.
    EXPECT_EQ(handlers.front(), editor_);
    EXPECT_EQ(std::count(handlers.begin(), handlers.end(), editor_), 1);
}

TEST_F(EditorTest, TheEndOfAPlayTestLeadsBackToTheEditorAndRecordsNothing) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    Mahjong::PlayerManager& player = Mahjong::PlayerManager::Instance();
    const int unlockedBefore = player.GetCurrentUnlockedLevel(0);
    ed().OnPlayTestClick();
    game().Step();
    game().Step();
    auto* test = FindGameplayTest();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(
        StepUntil([test] { return test->gameplayState() == Mahjong::Gameplay::GameplayState::WaitingUserInput; }));
    // The win is triggered directly, without clearing the tiles, so the test covers what follows
    // the end of a level and not the play before it.
    test->PlayEndGameWin(false);
    Mahjong::Screens::MessageConfirmPopup* panel = nullptr;
    // The result panel comes some time after the win. The popup layer may not be there yet, hence
    // the null check before its children are searched.
    ASSERT_TRUE(StepUntil([&] {
        engine::Node* layer = Mahjong::Screens::GameplayPopups::PopupLayer();
        panel = layer ? layer->GetInChildren<Mahjong::Screens::MessageConfirmPopup>() : nullptr;
        return panel != nullptr;
    }, 10));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with "Score ", whatever number follows.
    EXPECT_EQ(panel->MessageText->GetText().rfind("Score ", 0), 0u) << panel->MessageText->GetText();
    panel->OnYesClick();
    ASSERT_TRUE(StepUntil([this] { return game().Scenes().ActiveScene() == "LevelTool"; }, 5));
    game().Step();  // the editor's start
    EXPECT_EQ(player.GetCurrentUnlockedLevel(0), unlockedBefore);  // a play test unlocks no level
    EXPECT_FALSE(player.LoadLevelInPlay().has_value());  // nor is it kept to be continued
    editor_ = FindLevelToolController();
    ASSERT_NE(editor_, nullptr);
    EXPECT_EQ(ed().boardData.TileCount(), 4u);
}

TEST_F(EditorTest, LeavingAPlayTestAsksOnceAndReturnsToTheEditor) {
    OpenEditor();
    // Real clicks make real edits, on which the check for unsaved changes at the end depends. The
    // four tiles are again an even number.
    for (int x : {0, 2, 4, 6}) ClickCell(x, 0);
    PressKey('p', engine::KeyModCtrl);
    game().Step();
    auto* test = FindGameplayTest();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(
        StepUntil([test] { return test->gameplayState() == Mahjong::Gameplay::GameplayState::WaitingUserInput; }));
    engine::InputEvent back;
    back.type = engine::InputEvent::Type::BackReleased;
    game().InjectEvent(back);
    // Looks the panel up afresh on every call and keeps no pointer, because the panel can be gone
    // by the time it is asked for again.
    auto panel = [] {
        engine::Node* layer = Mahjong::Screens::GameplayPopups::PopupLayer();
        return layer ? layer->GetInChildren<Mahjong::Screens::MessageConfirmPopup>() : nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return panel() != nullptr; }, 10));
    EXPECT_EQ(panel()->MessageText->GetText(), "Back to the editor?");
    game().StepFrames(30);  // the panel's opening
    Tap(panel()->yesBtn->GetNode());
    // Straight back: no second question on the way.
    ASSERT_TRUE(StepUntil([this] { return game().Scenes().ActiveScene() == "LevelTool"; }, 30))
        << (panel() ? panel()->MessageText->GetText() : std::string("no panel"));
    game().Step();
    editor_ = FindLevelToolController();
    ASSERT_NE(editor_, nullptr);
    EXPECT_EQ(ed().boardData.TileCount(), 4u);
    // The level's changes are still unsaved after the test, and no level is kept to be continued.
    EXPECT_TRUE(ed().HasUnsavedChanges());
    EXPECT_FALSE(Mahjong::PlayerManager::Instance().LoadLevelInPlay().has_value());
}

TEST_F(EditorTest, APlayTestWithAFailedCheckStaysInTheEditor) {
    OpenEditor();
    // Three normal tiles are an odd number, so the level check refuses and no level is handed
    // over.
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}});
    ed().OnPlayTestClick();
    // The frames are stepped although nothing should happen: a scene change started by mistake
    // would show only after them.
    game().Step();
    game().Step();
    EXPECT_EQ(game().Scenes().ActiveScene(), "LevelTool");
    EXPECT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueText(), "Total NORMAL tiles amount must be even");
    // The static level is filled only by a start that passes the checks, so after a refusal it
    // must still be empty.
    EXPECT_FALSE(LevelToolController::levelData.has_value());
}

}  // namespace
}  // namespace editortest

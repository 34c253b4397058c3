// Undo and redo of every edit, and the keyboard shortcuts.

#include "EditorFixture.h"
#include "editor/UIController.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileType;
using Mahjong::Gameplay::Data::WrappedType;
using Mahjong::LevelEditor::EditorState;

// states[i] is the editor after i edits, with the untouched editor at index 0. Undo walks this
// list down and redo walks it up, and every stop must equal the state recorded there.
TEST_F(EditorTest, UndoGoesBackThroughASequenceOfEditsToTheStartAndRedoForwardAgain) {
    OpenEditor();
    std::vector<EditorState> states{ed().Capture()};
    auto step = [&](auto edit) {
        edit();
        states.push_back(ed().Capture());
        // Compares with the state before the edit. An edit without effect would add a state but no
        // undo step, and the two lists would no longer match.
        ASSERT_NE(states.back(), states[states.size() - 2]) << "the edit changed nothing";
    };
    step([&] { ClickCell(0, 0); });
    step([&] { ClickCell(2, 0); });
    step([&] { ClickCell(4, 0); });
    step([&] { ClickCell(6, 0); });
    // The tool is switched off again inside the step, so that the following clicks place and
    // delete as usual.
    step([&] {
        ed().SetWrap->SetIsOn(true);
        ClickCell(2, 0);
        ed().SetWrap->SetIsOn(false);
    });
    step([&] { ClickCell(4, 0, 1); });
    // Two of the three tiles left become bombs at random, and the wrap is cleared. Redo must bring
    // back the same two, so the result has to be stored and not drawn again.
    step([&] {
        ed().BombTileAmount->SetText("2");
        ed().OnItemTilesEndEdit();
    });
    // Copying and changing the layer are no edits. Only the paste counts, so the three calls make
    // one step.
    step([&] {
        ed().OnCopyLayerButtonClick();
        ed().UiController->SelectLayer(1);
        ed().OnCopyLayerButtonClick();
    });
    step([&] { ed().IsHardLevelToggle->SetIsOn(true); });
    step([&] {
        ed().TimeConditionInSeconds->SetText("30");
        ed().OnTimeConditionEndEdit("30");
    });
    // The text is no number, so the limit falls from 30 to 0, which is a change and therefore a
    // step.
    step([&] {
        ed().TimeConditionInSeconds->SetText("abc");
        ed().OnTimeConditionEndEdit("abc");
    });
    // One step for each edit above: 11 edits, 12 states. Switching tools or layers has added none.
    ASSERT_EQ(ed().UndoSteps(), states.size() - 1);

    // Back to the start with Ctrl+Z, the view following the board.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        PressKey('z', engine::KeyModCtrl);
        EXPECT_EQ(ed().Capture(), states[i - 1]) << "undo to state " << i - 1;
        EXPECT_EQ(board().tiles.size(), ed().boardData.TileCount());
    }
    EXPECT_FALSE(ed().Undo());
    // And forward again with Ctrl+Shift+Z.
    for (std::size_t i = 1; i < states.size(); ++i) {
        PressKey('z', engine::KeyModCtrl | engine::KeyModShift);
        EXPECT_EQ(ed().Capture(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(ed().Redo());
    for (const auto& t : ed().boardData.tilesList()) {
        auto* view = board().GetTile(t->ID);
        ASSERT_NE(view, nullptr);
        // Holds both ways: an overlay shows exactly where the data has a wrap. Some views may have
        // no overlay node, hence the null check.
        EXPECT_EQ(view->WrappedLayer && view->WrappedLayer->ActiveSelf(), t->wrappedType != WrappedType::None);
    }

    // A new edit after an undo drops what could have been redone.
    ed().Undo();
    ClickCell(20, 20);
    EXPECT_EQ(ed().RedoSteps(), 0u);
}

TEST_F(EditorTest, AtLeastAHundredStepsAreKept) {
    OpenEditor();
    // Twelve tiles to a row, ten rows: the last, i = 119, lands at (22, 18).
    for (int i = 0; i < 120; ++i) ed().PlaceTileAt((i % 12) * 2, (i / 12) * 2);
    ASSERT_EQ(ed().boardData.TileCount(), 120u);
    int undone = 0;
    while (ed().Undo()) ++undone;
    EXPECT_EQ(undone, 120);
    EXPECT_TRUE(ed().boardData.Empty());
    // Refused placements are no steps.
    ed().PlaceTileAt(0, 0);
    // The tile at (0, 0) also covers (1, 1), so this one is refused.
    ed().PlaceTileAt(1, 1);
    // A tile at column 22 still fit above, covering 22 and 23. From column 23 it would need column
    // 24.
    ed().PlaceTileAt(23, 0);  // would hang over the grid's edge
    EXPECT_EQ(ed().UndoSteps(), 1u);
    EXPECT_EQ(ed().boardData.TileCount(), 1u);
}

TEST_F(EditorTest, ShortcutsPickKindsToolsAndLayers) {
    OpenEditor();
    struct Case {
        char key;
        TileType kind;
    };
    // Normal comes last on purpose of the checks below, which expect that kind to be current still
    // while the shortcuts are held back.
    const Case kinds[] = {{'g', TileType::gold},    {'k', TileType::block},   {'a', TileType::luggage},
                          {'b', TileType::bigBear}, {'o', TileType::bomb},    {'r', TileType::star},
                          {'h', TileType::cloth},   {'n', TileType::normal}};
    for (const auto& c : kinds) {
        PressKey(c.key);
        EXPECT_EQ(ed().currentTileType, c.kind) << c.key;
    }
    // The digit is the layer's index, counted from 0, so 3 picks the fourth layer.
    PressKey('3');
    EXPECT_EQ(ed().currentLayerIndex, 3);
    PressKey(0, 0, engine::Key::Up);
    EXPECT_EQ(ed().currentLayerIndex, 4);
    PressKey(0, 0, engine::Key::Down);
    PressKey(0, 0, engine::Key::Down);
    EXPECT_EQ(ed().currentLayerIndex, 2);
    PressKey('w');
    EXPECT_TRUE(ed().SetWrap->IsOn());
    EXPECT_EQ(ed().currentToolMode, Mahjong::LevelEditor::ToolMode::SetWrap);
    PressKey('w');
    EXPECT_EQ(ed().currentToolMode, Mahjong::LevelEditor::ToolMode::None);

    // Typing into a field is not a shortcut.
    ed().TileValue->Focus();
    PressKey('g');
    EXPECT_EQ(ed().currentTileType, TileType::normal);
    // Ending the edit gives the keyboard back to the shortcuts.
    ed().TileValue->EndEdit();
    // Nor is typing a path into the game's own file dialogue.
    {
        engine::services::DesktopFileDialog desktop;
        // With the external dialogue turned off, loading opens the game's own one, which lives in
        // the scene and receives the same key events as the editor.
        desktop.useZenity = false;
        ed().OnLoadLevelClick();
        ASSERT_NE(desktop.InGameDialog(), nullptr);
        PressKey('g');
        EXPECT_EQ(ed().currentTileType, TileType::normal);
        desktop.InGameDialog()->Destroy();
        // One more frame lets the destroyed dialogue go. The next key must work as a shortcut
        // again.
        game().Step();
    }
    PressKey('g');
    EXPECT_EQ(ed().currentTileType, TileType::gold);
    // The help line names them.
    const std::string help = Mahjong::LevelEditor::LevelToolController::HelpText();
    for (const char* part : {"Ctrl+Z", "Ctrl+Shift+Z", "0-9", "N S B D K G H A O T I R"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace editortest

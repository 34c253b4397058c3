// The editor's controls: layers, placing and deleting through the pointer, tools and
// their mode, copy and paste, the tile counter, the fields and the three checks.

#include <algorithm>

#include "EditorFixture.h"
#include "editor/UIController.h"
#include "editor/UILayerList.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileType;
using Mahjong::Gameplay::Data::WrappedType;
using Mahjong::LevelEditor::ToolMode;

// The limit is tried by both ways in: a tap on the button and a direct call of its handler. Board,
// layer counter and layer list are checked apart, as each could drift from the others.
TEST_F(EditorTest, TenLayersFromTheStartAndNeverAnEleventh) {
    OpenEditor();
    EXPECT_EQ(ed().currentLayerIndex, 0);
    EXPECT_EQ(board().layers.size(), 10u);
    engine::Node* add = game().GetWorld().FindByName("Add layer");
    Tap(add);
    ed().OnAddLayerButtonClick();
    EXPECT_EQ(ed().totalLayer, 10);
    EXPECT_EQ(board().layers.size(), 10u);
    EXPECT_EQ(ed().UiController->layerList->Count(), 10);
}

// A tile covers two by two cells from the cell it is placed at. The one at (5, 6) takes columns 5
// and 6 and rows 6 and 7, which is why a click at (6, 7) is refused on the left button and hits
// this tile on the right one.
TEST_F(EditorTest, LeftClickPlacesAndRightClickDeletesOnTheCurrentLayer) {
    OpenEditor();
    ed().UiController->SelectLayer(2);
    ClickCell(5, 6);
    // GetTileAt takes layer, x and y. The result is kept past the deletion further down, where
    // tile->ID is read again to show that the view has gone along with the data.
    auto tile = ed().boardData.GetTileAt(2, 5, 6);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->x, 5);
    EXPECT_EQ(tile->y, 6);
    EXPECT_EQ(tile->type, TileType::normal);
    EXPECT_NE(board().GetTile(tile->ID), nullptr);
    // The lines for normal and item tiles are written even at zero, while the gold line appears
    // once there is a golden tile. The text without gold therefore ends in a line break.
    EXPECT_EQ(ed().currentTileCountText->GetText(), "NormalTile: 1\nItemTile: 0\n");

    ClickCell(6, 7);  // overlaps the first: refused
    EXPECT_EQ(ed().boardData.TileCount(), 1u);

    // The tile kind and value come from the buttons and the value field.
    Tap(game().GetWorld().FindByName("Kind_gold"));
    EXPECT_EQ(ed().currentTileType, TileType::gold);
    ed().TileValue->SetText("12");
    // Column 9 is clear of the first tile, which ends at column 6, so this placement is not
    // refused.
    ClickCell(9, 6);
    auto gold = ed().boardData.GetTileAt(2, 9, 6);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->type, TileType::gold);
    EXPECT_EQ(gold->value, 12);
    EXPECT_EQ(ed().currentTileCountText->GetText(), "NormalTile: 1\nItemTile: 0\nGoldTile: 1");

    ClickCell(6, 7, 1);  // any cell of the tile deletes it
    EXPECT_EQ(ed().boardData.GetTileAt(2, 5, 6), nullptr);
    EXPECT_EQ(board().GetTile(tile->ID), nullptr);
    ClickCell(20, 20, 1);  // nothing there: nothing happens
    EXPECT_EQ(ed().boardData.TileCount(), 1u);

    // Another layer is not touched by a click on this one.
    ed().UiController->SelectLayer(0);
    // The golden tile covers this cell on layer 2, but layer 0 is now selected and holds nothing
    // here. Deleting looks at the current layer alone, not at the topmost tile under the pointer.
    ClickCell(9, 6, 1);
    EXPECT_NE(ed().boardData.GetTileAt(2, 9, 6), nullptr);
}

// When several switches are on, the wrap switch wins, then the tutorial pointer, then the double
// wrap. With double wrap and pointer both on, for example, the mode is SetTutPointer.
TEST_F(EditorTest, ToolModeFollowsTheSwitchesInTheirOrder) {
    OpenEditor();
    struct Case {
        bool wrap, doubleWrap, pointer;
        ToolMode mode;
    };
    const Case cases[] = {
        {false, false, false, ToolMode::None},         {true, true, true, ToolMode::SetWrap},
        {false, true, true, ToolMode::SetTutPointer},  {false, true, false, ToolMode::SetDoubleWrap},
        {false, false, true, ToolMode::SetTutPointer}, {true, false, false, ToolMode::SetWrap},
    };
    for (const auto& c : cases) {
        // All three switches are set in every round because the same editor serves all cases and a
        // switch left on would carry over. The handler is called after the last one, so the mode
        // is worked out from the final combination.
        ed().SetWrap->SetIsOn(c.wrap);
        ed().SetDoubleWrap->SetIsOn(c.doubleWrap);
        ed().SetTutPointer->SetIsOn(c.pointer);
        ed().OnToolToggleValueChange();
        EXPECT_EQ(ed().currentToolMode, c.mode) << c.wrap << c.doubleWrap << c.pointer;
    }
}

// Each tool is checked twice, on the tile's data and on its view, since the two are separate
// objects which every edit has to keep in step.
TEST_F(EditorTest, WrapToolsToggleTheWrapAndItsOverlay) {
    OpenEditor();
    ClickCell(4, 4);
    auto tile = ed().boardData.GetTileAt(0, 4, 4);
    ASSERT_NE(tile, nullptr);
    auto* view = board().GetTile(tile->ID);
    ed().SetDoubleWrap->SetIsOn(true);
    // The tile at (4, 4) also covers (5, 5), so this click reaches it from its far corner. With a
    // tool on, a left click on a tile changes that tile and places nothing.
    ClickCell(5, 5);
    EXPECT_EQ(tile->wrappedType, WrappedType::DoubleWrapped);
    EXPECT_TRUE(view->WrappedLayer->ActiveSelf());
    ed().SetDoubleWrap->SetIsOn(false);
    ed().SetWrap->SetIsOn(true);
    ClickCell(4, 4);  // wrapped in any way: unwrapped
    EXPECT_EQ(tile->wrappedType, WrappedType::None);
    EXPECT_FALSE(view->WrappedLayer->ActiveSelf());
    ClickCell(4, 4);  // then wrapped singly
    EXPECT_EQ(tile->wrappedType, WrappedType::Wrapped);
    // An active overlay only tells that there is some wrap. The sprite shows that it is the single
    // one, so the picture left by the earlier double wrap must have been replaced.
    EXPECT_EQ(view->WrappedLayer->Get<engine::SpriteRenderer>()->GetSprite(), view->singleWrappedSprite);
    ClickCell(12, 12);  // an empty cell: nothing
    EXPECT_EQ(ed().boardData.TileCount(), 1u);

    // The wrap switch has to go off first. It outranks the pointer switch, so with both on the
    // next click would unwrap the tile instead of marking it.
    ed().SetWrap->SetIsOn(false);
    ed().SetTutPointer->SetIsOn(true);
    ClickCell(4, 4);
    // The list holds tile IDs, not tiles. The first click adds the ID and the second takes it out
    // again, and the pointer on the view follows both times.
    EXPECT_EQ(ed().listTileIdsHasTutPointer, std::vector<int>{tile->ID});
    EXPECT_TRUE(view->TutorialPointer->ActiveSelf());
    ClickCell(4, 4);
    EXPECT_TRUE(ed().listTileIdsHasTutPointer.empty());
    EXPECT_FALSE(view->TutorialPointer->ActiveSelf());
    // A deleted tile leaves the tutorial list.
    ClickCell(4, 4);
    ed().SetTutPointer->SetIsOn(false);
    // The click before this one put the ID back on the list. Deleting must take it off as well, or
    // the list would name a tile that no longer exists.
    ClickCell(4, 4, 1);
    EXPECT_TRUE(ed().listTileIdsHasTutPointer.empty());
}

// One button does both jobs, and copiedTiles decides which: while it is empty a click copies the
// current layer, and while it holds something a click pastes into the current layer. The caption
// follows that state.
TEST_F(EditorTest, CopyAndPasteALayer) {
    OpenEditor();
    // Copying an empty layer holds nothing.
    ed().OnCopyLayerButtonClick();
    EXPECT_FALSE(ed().copiedTiles.has_value());
    EXPECT_EQ(ed().CopyLayerButtonText->GetText(), "Copy Layer");

    // Place takes the layer, the kind, the cells and an optional value. It also leaves its layer
    // selected: the copy below reports layer1 although the test has not called SelectLayer.
    Place(1, TileType::normal, {{0, 0}}, 7);
    Place(1, TileType::bomb, {{2, 0}}, 9);
    Place(1, TileType::luggage, {{0, 4}});
    Place(1, TileType::gold, {{6, 0}});
    ed().boardData.GetTileAt(1, 0, 0)->wrappedType = WrappedType::Wrapped;
    ed().OnCopyLayerButtonClick();
    ASSERT_TRUE(ed().copiedTiles.has_value());
    EXPECT_EQ(ed().CopyLayerStatusText->GetText(), "layer1 copied");
    EXPECT_EQ(ed().CopyLayerButtonText->GetText(), "Paste Layer");

    // Not into a layer that holds a tile; the copy is kept.
    Place(2, TileType::normal, {{10, 10}});
    // Layer 2 is current after the Place above, so this click tries to paste there. The refusal
    // must leave the copy alone, because the paste into layer 3 uses it without copying again.
    ed().OnCopyLayerButtonClick();
    EXPECT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueTitle(), "Error!!!");
    EXPECT_EQ(DialogueText(), "Current Layer is not empty");
    EXPECT_TRUE(ed().copiedTiles.has_value());
    ed().messageBox->Hide();

    ed().UiController->SelectLayer(3);
    ed().OnCopyLayerButtonClick();
    const auto pasted = ed().boardData.getTilesByLayer(3);
    ASSERT_EQ(pasted.size(), 3u);  // the honey bag is left out
    auto normal = ed().boardData.GetTileAt(3, 0, 0);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->value, 7);
    EXPECT_EQ(normal->wrappedType, WrappedType::None);  // wraps are not copied
    auto bomb = ed().boardData.GetTileAt(3, 2, 0);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->type, TileType::normal);  // an item tile comes as a normal tile
    EXPECT_EQ(bomb->value, 9);
    EXPECT_EQ(ed().boardData.GetTileAt(3, 6, 0)->type, TileType::gold);
    EXPECT_EQ(ed().boardData.GetTileAt(3, 0, 4), nullptr);
    // Pasted tiles need views of their own under their new IDs, not just entries in the board
    // data.
    for (const auto& t : pasted) EXPECT_NE(board().GetTile(t->ID), nullptr);
    // A successful paste uses up the copy, so the next click on the button copies again. Pasting
    // the same layer twice takes two copies.
    EXPECT_FALSE(ed().copiedTiles.has_value());
    EXPECT_EQ(ed().CopyLayerStatusText->GetText(), "");
    EXPECT_EQ(ed().CopyLayerButtonText->GetText(), "Copy Layer");
    // The counter covers all layers. The four normal tiles are one on layer 1, one on layer 2 and
    // two on layer 3, where the bomb arrived as a normal tile; the golden ones are the original
    // and its copy.
    EXPECT_EQ(ed().currentTileCountText->GetText(), "NormalTile: 4\nItemTile: 0\nGoldTile: 2");
}

// Places n normal and g golden tiles on layer 0, row by row.
void Fill(EditorTest& t, int n, int g, Mahjong::LevelEditor::LevelToolController& c) {
    (void)t;
    // PlaceTileAt works on the current layer and with the current kind, so both are set first. The
    // kind could still be gold from an earlier call.
    c.UiController->SelectLayer(0);
    c.SetCurrentTileType(TileType::normal);
    for (int i = 0; i < n + g; ++i) {
        // With n = 10 and g = 3 the tiles 0 to 9 are normal and 10 to 12 golden. With g = 0 the
        // loop ends before i reaches n, and the kind stays normal.
        if (i == n) c.SetCurrentTileType(TileType::gold);
        // Steps of two cells keep the tiles from overlapping, ten to a row. Tile 13, for example,
        // goes to column 3 of the second row, which is cell (6, 2).
        c.PlaceTileAt((i % 10) * 2, (i / 10) * 2);
    }
}

TEST_F(EditorTest, TheThreeChecksAtTheirBoundaries) {
    struct Case {
        int normal, gold;
        int time, bomb, hint, star;
        const char* message;  // null: accepted
    };
    // The item total is the sum of the four amounts and is held against the normal tiles alone:
    // 2+2+2+2 = 8 passes with 8 normal tiles, 3+2+2+2 = 9 does not. In the last case 10 items
    // exceed 9 normal tiles and both counts are odd as well, yet the item message comes, so that
    // check runs before the other two.
    const Case cases[] = {
        {10, 0, 2, 2, 2, 2, nullptr},
        {8, 0, 2, 2, 2, 2, nullptr},  // as many items as normal tiles is still fine
        {8, 0, 3, 2, 2, 2, "Total Item tiles must be less than total normal tiles"},
        {11, 0, 0, 0, 0, 0, "Total NORMAL tiles amount must be even"},
        {10, 3, 0, 0, 0, 0, "Total GOLD tiles amount must be even"},
        {10, 4, 0, 0, 0, 0, nullptr},
        {9, 3, 5, 5, 0, 0, "Total Item tiles must be less than total normal tiles"},  // the first failure only
    };
    OpenEditor();
    for (const auto& c : cases) {
        // All cases share one editor. A failed case leaves its message up, which would upset the
        // check that an accepted level shows none, and the tiles of the last case make the new
        // level ask about unsaved changes.
        ed().messageBox->Hide();
        ed().OnNewLevelClick();
        DiscardIfAsked();
        Fill(*this, c.normal, c.gold, ed());
        // Time tiles only with a time limit.
        ed().TimeConditionInSeconds->SetText("60");
        ed().TimeTileAmount->SetText(std::to_string(c.time));
        ed().BombTileAmount->SetText(std::to_string(c.bomb));
        ed().HintTileAmount->SetText(std::to_string(c.hint));
        ed().ComboTileAmount->SetText(std::to_string(c.star));
        // The amounts are read from the fields here; no end-of-edit handler has run, so the tiles
        // on the board are still plain normal and golden ones.
        auto level = ed().generateLevelData();
        if (!c.message) {
            ASSERT_TRUE(level.has_value()) << c.normal << " " << c.gold << " " << DialogueText();
            EXPECT_FALSE(DialogueShown());
            EXPECT_EQ(level->rawDataTileList->size(), static_cast<std::size_t>(c.normal + c.gold));
            // The count is taken before items replace tiles: the first case has 10 here although
            // it asks for 8 items.
            EXPECT_EQ(level->countNormal, c.normal);
        } else {
            EXPECT_FALSE(level.has_value());
            EXPECT_TRUE(DialogueShown());
            EXPECT_EQ(DialogueTitle(), "Error!!!");
            EXPECT_EQ(DialogueText(), c.message);
        }
    }
}

// Which tiles become items is random, so the test counts kinds and names no positions.
TEST_F(EditorTest, ItemAmountsTurnRandomNormalTilesIntoItemsAndClearEveryWrap) {
    OpenEditor();
    Fill(*this, 10, 0, ed());
    for (const auto& t : ed().boardData.tilesList()) {
        // The data and the overlay are set separately. Without the second call no overlay would be
        // on, and the later check that it is hidden would prove nothing.
        t->wrappedType = WrappedType::Wrapped;
        board().GetTile(t->ID)->ShowWrapped(false);
    }
    ed().BombTileAmount->SetText("4");
    ed().HintTileAmount->SetText("  ");  // blank becomes 0
    // One call reads all the amount fields, so the bombs and the blank hint field are handled
    // together.
    ed().OnItemTilesEndEdit();
    EXPECT_EQ(ed().HintTileAmount->GetText(), "0");
    int bombs = 0;
    for (const auto& t : ed().boardData.tilesList()) {
        bombs += t->type == TileType::bomb;
        EXPECT_EQ(t->wrappedType, WrappedType::None);
        EXPECT_FALSE(board().GetTile(t->ID)->WrappedLayer->ActiveSelf());
        if (t->type == TileType::bomb) {
            // The view has to change along with the kind: its template must be the bomb's, not the
            // one the tile was placed with.
            EXPECT_EQ(board().TemplateIndexOf(t->ID), 8);
        }
    }
    EXPECT_EQ(bombs, 4);
    EXPECT_EQ(ed().currentTileCountText->GetText(), "NormalTile: 6\nItemTile: 4\n");
    // A new amount starts again from normal tiles.
    ed().BombTileAmount->SetText("2");
    ed().OnItemTilesEndEdit();
    // The four bombs turn back into normal tiles before two are drawn from all ten, which leaves 8
    // normal. Adding to the old ones would give 6 bombs.
    EXPECT_EQ(ed().boardData.CountEveryTileByType().at(TileType::bomb), 2);
    EXPECT_EQ(ed().boardData.CountEveryTileByType().at(TileType::normal), 8);
}

// The typed text is cleaned to a plain number first, and the time tile field then follows the
// result: above zero it is open and keeps its amount, at zero it is locked and set to 0.
TEST_F(EditorTest, TimeLimitRulesForTheTimeTileField) {
    OpenEditor();
    struct Case {
        const char* typed;
        const char* timeAfter;
        bool timeTileEnabled;
        const char* timeTileAfter;
    };
    const Case cases[] = {
        {"90", "90", true, "3"},
        {"abc", "0", false, "0"},  // not a number: no time limit, so no time tiles
        {"-5", "0", false, "0"},
        {"0", "0", false, "0"},
        {" 45 ", "45", true, "3"},
        {"0180", "180", true, "3"},
    };
    for (const auto& c : cases) {
        // Filled in again each round, since a case without a time limit wipes it to 0 and the next
        // case may expect the 3 to be kept.
        ed().TimeTileAmount->SetText("3");
        ed().TimeConditionInSeconds->SetText(c.typed);
        ed().OnTimeConditionEndEdit(c.typed);
        EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), c.timeAfter) << c.typed;
        EXPECT_EQ(ed().TimeTileAmount->interactable, c.timeTileEnabled) << c.typed;
        EXPECT_EQ(ed().TimeTileAmount->GetText(), c.timeTileAfter) << c.typed;
    }
}

TEST_F(EditorTest, NewLevelClearsTheBoardAndTheFieldsButKeepsTheRest) {
    OpenEditor();
    // This leaves layer 4 selected, so the later check for layer 0 shows a real reset.
    Place(4, TileType::normal, {{0, 0}, {2, 0}});
    ed().TimeConditionInSeconds->SetText("60");
    ed().BombTileAmount->SetText("1");
    ed().IsHardLevelToggle->SetIsOn(true);
    ed().levelName = "level7.json";
    ed().OnNewLevelClick();
    DiscardIfAsked();
    EXPECT_TRUE(ed().boardData.Empty());
    EXPECT_TRUE(board().tiles.empty());
    EXPECT_EQ(ed().currentLayerIndex, 0);
    EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), "0");
    EXPECT_EQ(ed().BombTileAmount->GetText(), "0");
    // The hard level switch and the level name outlive a new level; only the tiles, the layer
    // choice and the number fields start over.
    EXPECT_TRUE(ed().IsHardLevelToggle->IsOn());
    EXPECT_EQ(ed().levelName, "level7.json");
    EXPECT_EQ(ed().currentTileCountText->GetText(), "NormalTile: 0\nItemTile: 0\n");
}

}  // namespace
}  // namespace editortest

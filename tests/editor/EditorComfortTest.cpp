// The small helps of a day's work: the cell under the pointer and the tile count in view,
// the whole board shifted a cell or mirrored with its marks following, the fields' texts
// kept as plain numbers.

#include "EditorFixture.h"
#include "editor/UIController.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileType;
using Mahjong::Gameplay::Data::WrappedType;

class EditorComfort : public EditorTest {
protected:
    // The pointer moved over the middle of a cell of the current layer, and a frame.
    void HoverCell(int x, int y) {
        auto* layer = board().layers[static_cast<std::size_t>(ed().currentLayerIndex)];
        const engine::Vec3 origin = layer->WorldPosition();
        const engine::Vec3 world{origin.x + board().cellWidth * (float(x) + 0.5f),
                                 origin.y - board().cellHeight * (float(y) + 0.5f), 0};
        game().InjectPointer(engine::PointerEvent::Phase::Move, ed().mainCamera->WorldToScreenPoint(world));
        game().Step();
    }
    // The keyboard's cursor taken to a cell with Alt+arrows.
    void CursorTo(int x, int y) {
        if (!ed().CursorCell()) PressKey(0, engine::KeyModAlt, engine::Key::Left);
        ASSERT_TRUE(ed().CursorCell().has_value());
        for (int guard = 0; guard < 60 && *ed().CursorCell() != std::pair{x, y}; ++guard) {
            const auto [cx, cy] = *ed().CursorCell();
            const engine::Key key = cx < x   ? engine::Key::Right
                                    : cx > x ? engine::Key::Left
                                    : cy < y ? engine::Key::Down
                                             : engine::Key::Up;
            PressKey(0, engine::KeyModAlt, key);
        }
        ASSERT_EQ(*ed().CursorCell(), (std::pair{x, y}));
    }
    std::vector<std::tuple<int, int, int>> Cells() const {
        std::vector<std::tuple<int, int, int>> cells;
        for (const auto& t : editor_->boardData.tilesList()) cells.emplace_back(t->layerIndex, t->x, t->y);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

TEST_F(EditorComfort, ThePositionUnderThePointerAndTheTileCountAreInView) {
    OpenEditor();
    ed().UiController->SelectLayer(3);
    HoverCell(7, 11);
    EXPECT_EQ(ed().positionText->GetText(), "Column 7  Row 11\nLayer 3");
    HoverCell(0, 0);
    EXPECT_EQ(ed().positionText->GetText(), "Column 0  Row 0\nLayer 3");

    EXPECT_EQ(ed().statusText->GetText().rfind("Tiles: 0", 0), 0u) << ed().statusText->GetText();
    ClickCell(0, 0);
    ClickCell(2, 0);
    ed().SetCurrentTileType(TileType::block);
    ClickCell(4, 0);
    EXPECT_EQ(ed().statusText->GetText().rfind("Tiles: 3 ", 0), 0u) << ed().statusText->GetText();
    ClickCell(4, 0, 1);
    EXPECT_EQ(ed().statusText->GetText().rfind("Tiles: 2 ", 0), 0u) << ed().statusText->GetText();
}

TEST_F(EditorComfort, AnOddTileCountIsToldBeforeSaveIsPressed) {
    OpenEditor();
    EXPECT_EQ(ed().saveWarningText->GetText(), "");
    ClickCell(0, 0);
    EXPECT_EQ(ed().saveWarningText->GetText(), "Save refused: an odd number of normal tiles (1)");
    ClickCell(2, 0);
    EXPECT_EQ(ed().saveWarningText->GetText(), "");
    ed().SetCurrentTileType(TileType::gold);
    ClickCell(4, 0);
    EXPECT_EQ(ed().saveWarningText->GetText(), "Save refused: an odd number of golden tiles (1)");
    // And Save says the same rule.
    dialog_.answer = files_ / "odd.json";
    PressKey('s', engine::KeyModCtrl);
    ASSERT_TRUE(DialogueShown());
    EXPECT_EQ(DialogueText(), "Total GOLD tiles amount must be even");
    EXPECT_FALSE(std::filesystem::exists(files_ / "odd.json"));
    Tap(ed().messageBox->CloseButton()->GetNode());
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(ed().saveWarningText->GetText(), "");
}

TEST_F(EditorComfort, TheWholeBoardShiftsACellAndMirrorsWithItsMarks) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 2}, {2, 2}});
    Place(1, TileType::bigBear, {{1, 2}});
    ed().boardData.GetTileAt(0, 2, 2)->wrappedType = WrappedType::Wrapped;
    ed().UiController->SelectLayer(0);
    ed().SetTutPointer->SetIsOn(true);
    ClickCell(2, 2);
    ed().SetTutPointer->SetIsOn(false);
    ASSERT_EQ(ed().listTileIdsHasTutPointer.size(), 1u);
    const auto before = Cells();

    struct Step {
        engine::Key key;
        int dx, dy;
    };
    const Step steps[] = {{engine::Key::Right, 1, 0}, {engine::Key::Down, 0, 1}, {engine::Key::Left, -1, 0},
                          {engine::Key::Up, 0, -1}};
    for (const auto& s : steps) {
        const auto was = Cells();
        PressKey(0, engine::KeyModCtrl, s.key);
        auto expected = was;
        for (auto& [l, x, y] : expected) x += s.dx, y += s.dy;
        EXPECT_EQ(Cells(), expected) << s.dx << "," << s.dy;
        EXPECT_EQ(board().tiles.size(), 3u);
        // The mark and the wrap went with their tile.
        const auto marked = ed().boardData.GetTile(ed().listTileIdsHasTutPointer.at(0));
        ASSERT_NE(marked, nullptr);
        EXPECT_EQ(marked->layerIndex, 0);
        EXPECT_EQ(marked->wrappedType, WrappedType::Wrapped);
        auto* view = board().GetTile(marked->ID);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->TutorialPointer && view->TutorialPointer->ActiveSelf());
    }
    EXPECT_EQ(Cells(), before);

    // Not past the grid's edge: the tiles at column 0 cannot go left.
    PressKey(0, engine::KeyModCtrl, engine::Key::Left);
    EXPECT_EQ(Cells(), before);
    EXPECT_NE(ed().statusText->GetText().find("would leave the grid"), std::string::npos);

    // Mirrored left to right: column x of a tile w wide goes to 24 - x - w.
    PressKey('m', engine::KeyModCtrl);
    const std::vector<std::tuple<int, int, int>> mirrored = {{0, 20, 2}, {0, 22, 2}, {1, 19, 2}};
    EXPECT_EQ(Cells(), mirrored);
    EXPECT_EQ(ed().boardData.GetTile(ed().listTileIdsHasTutPointer.at(0))->x, 20);
    // One step each, undone with Ctrl+Z.
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(Cells(), before);
}

TEST_F(EditorComfort, TabGoesFromFieldToFieldEndingEachEdit) {
    OpenEditor();
    for (int i = 0; i < 10; ++i) ClickCell(i * 2, 0);
    auto type = [&](const std::string& text) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::TextInput;
        e.text = text;
        game().InjectEvent(e);
        game().Step();
    };
    Tap(ed().TimeConditionInSeconds->GetNode());
    ASSERT_TRUE(ed().TimeConditionInSeconds->Focused());
    PressKey(0, 0, engine::Key::Backspace);
    type("0090");
    // Tab ends the time limit's edit, which lets the time tile field take part.
    PressKey('\t', 0, engine::Key::Tab);
    EXPECT_FALSE(ed().TimeConditionInSeconds->Focused());
    EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), "90");
    ASSERT_TRUE(ed().TimeTileAmount->Focused());
    PressKey(0, 0, engine::Key::Backspace);
    type("2");
    PressKey('\t', 0, engine::Key::Tab);
    EXPECT_EQ(ed().boardData.CountEveryTileByType().at(TileType::time), 2);
    EXPECT_TRUE(ed().BombTileAmount->Focused());
    // Shift+Tab goes back; a typed letter in a field is no shortcut.
    PressKey('\t', engine::KeyModShift, engine::Key::Tab);
    EXPECT_TRUE(ed().TimeTileAmount->Focused());
    EXPECT_FALSE(ed().BombTileAmount->Focused());
    PressKey('\t', engine::KeyModShift, engine::Key::Tab);
    PressKey('\t', engine::KeyModShift, engine::Key::Tab);
    EXPECT_TRUE(ed().TileValue->Focused()) << "round from the first field to the last";
}

TEST_F(EditorComfort, SelectAllAndTabLetTypingReplaceAFieldsText) {
    OpenEditor();
    auto type = [&](const std::string& text) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::TextInput;
        e.text = text;
        game().InjectEvent(e);
        game().Step();
    };
    TypeInto(ed().TimeConditionInSeconds, "120");
    ASSERT_EQ(ed().TimeConditionInSeconds->GetText(), "120");
    // A click puts the caret after the text; Ctrl+A selects it all, and typing replaces it.
    Tap(ed().TimeConditionInSeconds->GetNode());
    type("5");
    EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), "1205");
    PressKey('a', engine::KeyModCtrl);
    EXPECT_TRUE(ed().TimeConditionInSeconds->AllSelected());
    EXPECT_NE(ed().TimeConditionInSeconds->GetNode()->Get<engine::ui::Image>()->color.r, 1.f) << "shown selected";
    type("45");
    EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), "45");
    EXPECT_EQ(ed().boardData.TileCount(), 0u) << "Ctrl+A in a field is no shortcut";
    // Tab selects the next field's text: typed digits replace its "0", no leading zero.
    PressKey('\t', 0, engine::Key::Tab);
    ASSERT_TRUE(ed().TimeTileAmount->Focused());
    type("3");
    EXPECT_EQ(ed().TimeTileAmount->GetText(), "3");
    PressKey(0, 0, engine::Key::Return);
    EXPECT_EQ(ed().TimeConditionInSeconds->GetText(), "45");
    EXPECT_EQ(ed().TimeConditionInSeconds->GetNode()->Get<engine::ui::Image>()->color.r, 1.f);
}

TEST_F(EditorComfort, AFieldsCaretAndSelectionFollowTheArrowsAndTypingReplacesTheSelection) {
    OpenEditor();
    using engine::Key;
    constexpr int S = engine::KeyModShift;
    struct Press {
        Key key;
        int modifiers = 0;
    };
    struct Case {
        const char* before;
        std::vector<Press> keys;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"120", {{Key::Left}}, "5", "1250"},
        {"120", {{Key::Home}}, "9", "9120"},
        {"120", {{Key::Home}, {Key::Right}, {Key::Right, S}}, "7", "170"},
        {"120", {{Key::Left, S}, {Key::Left, S}}, "3", "13"},
        {"120", {{Key::Home}, {Key::End, S}}, "45", "45"},
        {"120", {{Key::Left, S}, {Key::Left}}, "9", "1290"},  // the selection gives way to the caret at its start
        {"120", {{Key::Left}, {Key::Backspace}}, "", "10"},
        {"120", {{Key::Home}, {Key::Delete}}, "", "20"},
        {"120", {{Key::Home}, {Key::Right, S}, {Key::Backspace}}, "", "20"},
        {"120", {{Key::Right}, {Key::Right}, {Key::Home}, {Key::Left}}, "8", "8120"},  // no step past the ends
        // No leading zeros: a number is shown as a number.
        {"0", {}, "5", "5"},
        {"120", {{Key::Home}}, "0", "120"},
        {"0", {{Key::Home}, {Key::End, S}}, "0180", "180"},
    };
    auto* field = ed().TimeConditionInSeconds;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.typed);
        TypeInto(field, c.before);
        ASSERT_EQ(field->GetText(), c.before);
        Tap(field->GetNode());
        ASSERT_TRUE(field->Focused());
        for (const auto& k : c.keys) PressKey(0, k.modifiers, k.key);
        if (*c.typed) {
            engine::InputEvent e;
            e.type = engine::InputEvent::Type::TextInput;
            e.text = c.typed;
            game().InjectEvent(e);
            game().Step();
        }
        EXPECT_EQ(field->GetText(), c.after);
        EXPECT_EQ(ed().boardData.TileCount(), 0u) << "keys in a field are no shortcuts";
        EXPECT_EQ(ed().currentLayerIndex, 0);
        PressKey(0, 0, Key::Return);
    }
    // The selection is shown between brackets, the caret at its end.
    TypeInto(field, "120");
    Tap(field->GetNode());
    PressKey(0, 0, Key::Home);
    PressKey(0, S, Key::Right);
    std::string shown = field->textComponent->GetText();
    shown.erase(std::remove(shown.begin(), shown.end(), '|'), shown.end());
    shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
    EXPECT_EQ(shown, "[1]20");
    PressKey(0, 0, Key::Return);
    EXPECT_EQ(field->textComponent->GetText(), "120");
}

TEST_F(EditorComfort, TheKeyboardAloneMovesACursorAndPlacesAndDeletesThere) {
    OpenEditor();
    using engine::Key;
    constexpr int A = engine::KeyModAlt;
    struct Step {
        Key key;
        int modifiers;
        char character;
        std::pair<int, int> cursor;
        std::vector<std::tuple<int, int, int>> tiles;
    };
    const std::vector<Step> steps = {
        {Key::Right, A, 0, {0, 0}, {}},  // the first press brings the cursor to the corner
        {Key::Return, 0, 0, {0, 0}, {{0, 0, 0}}},
        {Key::Right, A, 0, {1, 0}, {{0, 0, 0}}},
        {Key::Right, A, 0, {2, 0}, {{0, 0, 0}}},
        {Key::Return, 0, 0, {2, 0}, {{0, 0, 0}, {0, 2, 0}}},
        {Key::Return, 0, 0, {2, 0}, {{0, 0, 0}, {0, 2, 0}}},  // a tile is in the way
        {Key::Down, A, 0, {2, 1}, {{0, 0, 0}, {0, 2, 0}}},
        {Key::Up, 0, 0, {2, 1}, {{0, 0, 0}, {0, 2, 0}}},  // Up alone: the layer above
        {Key::Return, 0, 0, {2, 1}, {{0, 0, 0}, {0, 2, 0}, {1, 2, 1}}},
        {Key::Down, 0, 0, {2, 1}, {{0, 0, 0}, {0, 2, 0}, {1, 2, 1}}},
        {Key::Delete, 0, 0, {2, 1}, {{0, 0, 0}, {1, 2, 1}}},  // any cell of the tile there
        {Key::Up, A, 0, {2, 0}, {{0, 0, 0}, {1, 2, 1}}},
        {Key::Up, A, 0, {2, 0}, {{0, 0, 0}, {1, 2, 1}}},  // not past the grid's edge
        {Key::Left, A, 0, {1, 0}, {{0, 0, 0}, {1, 2, 1}}},
        {Key::Backspace, 0, 0, {1, 0}, {{1, 2, 1}}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        PressKey(s.character, s.modifiers, s.key);
        ASSERT_TRUE(ed().CursorCell().has_value()) << "step " << i;
        EXPECT_EQ(*ed().CursorCell(), s.cursor) << "step " << i;
        EXPECT_EQ(Cells(), s.tiles) << "step " << i;
        EXPECT_EQ(board().tiles.size(), s.tiles.size()) << "step " << i;
    }
    EXPECT_EQ(ed().positionText->GetText(), "Column 1  Row 0\nLayer 0");
    EXPECT_TRUE(ed().cursor->ActiveSelf());
    // With the wrap switch on, Return wraps the tile at the cursor.
    ed().UiController->SelectLayer(1);
    CursorTo(3, 2);
    PressKey('w');
    PressKey(0, 0, Key::Return);
    EXPECT_EQ(ed().boardData.GetTileAt(1, 2, 1)->wrappedType, WrappedType::Wrapped);
    // The pointer moved: the cursor is the pointer's again.
    HoverCell(8, 9);
    EXPECT_EQ(*ed().CursorCell(), (std::pair{8, 9}));
    // Undone a key at a time, as any edit.
    const std::size_t steps_ = ed().UndoSteps();
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(ed().UndoSteps(), steps_ - 1);
}

TEST_F(EditorComfort, ASelectedBlockMovesWithShiftArrowsAndIsUndoneInOneStep) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {5, 0}, {0, 3}});
    ed().UiController->SelectLayer(0);
    ed().SetWrap->SetIsOn(true);
    ClickCell(2, 0);
    ed().SetWrap->SetIsOn(false);
    // X over a tile selects it (and again lets it go); the selection is shown.
    CursorTo(0, 0);
    PressKey('x');
    CursorTo(3, 1);
    PressKey('x');
    ASSERT_EQ(ed().Selection().size(), 2u);
    EXPECT_EQ(game().GetWorld().FindByName("SelectionMarks")->ChildCount(), 2u);

    struct Step {
        engine::Key key;
        bool moved;
        std::vector<std::tuple<int, int, int>> cells;
    };
    using engine::Key;
    const Step steps[] = {
        {Key::Down, true, {{0, 0, 1}, {0, 0, 3}, {0, 2, 1}, {0, 5, 0}}},
        {Key::Right, true, {{0, 0, 3}, {0, 1, 1}, {0, 3, 1}, {0, 5, 0}}},
        {Key::Right, false, {{0, 0, 3}, {0, 1, 1}, {0, 3, 1}, {0, 5, 0}}},  // the tile at column 5 is in the way
        {Key::Down, false, {{0, 0, 3}, {0, 1, 1}, {0, 3, 1}, {0, 5, 0}}},   // and the one at row 3
        {Key::Up, true, {{0, 0, 3}, {0, 1, 0}, {0, 3, 0}, {0, 5, 0}}},
    };
    for (const auto& s : steps) {
        const std::size_t undo = ed().UndoSteps();
        PressKey(0, engine::KeyModShift, s.key);
        EXPECT_EQ(Cells(), s.cells);
        EXPECT_EQ(ed().UndoSteps(), undo + (s.moved ? 1 : 0));
        EXPECT_EQ(ed().currentLayerIndex, 0) << "Shift+arrows with a selection keep the layer";
        ASSERT_EQ(ed().Selection().size(), 2u) << "the selection goes with its tiles";
        if (!s.moved) {
            EXPECT_NE(ed().statusText->GetText().find("in the way"), std::string::npos);
        }
    }
    // The wrap went with its tile, and the view shows the tiles where they are.
    EXPECT_EQ(ed().boardData.GetTileAt(0, 3, 0)->wrappedType, WrappedType::Wrapped);
    EXPECT_EQ(board().tiles.size(), 4u);
    EXPECT_NE(board().GetTile(ed().boardData.GetTileAt(0, 1, 0)->ID), nullptr);
    // One Ctrl+Z a move.
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(Cells(), steps[1].cells);
    // X over an empty cell lets the selection go; Shift+Up then is the layer above again.
    CursorTo(12, 12);
    PressKey('x');
    EXPECT_TRUE(ed().Selection().empty());
    PressKey(0, engine::KeyModShift, Key::Up);
    EXPECT_EQ(ed().currentLayerIndex, 1);
}

TEST_F(EditorComfort, ASelectedBlockIsDraggedByAnyOfItsTilesAndDroppedAsOneStep) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {10, 0}});
    ed().UiController->SelectLayer(0);
    CursorTo(0, 0);
    PressKey('x');
    CursorTo(2, 0);
    PressKey('x');
    ASSERT_EQ(ed().Selection().size(), 2u);
    auto screenOf = [&](int x, int y) {
        const engine::Vec3 o = board().layers[0]->WorldPosition();
        return ed().mainCamera->WorldToScreenPoint(
            {o.x + board().cellWidth * (float(x) + 0.5f), o.y - board().cellHeight * (float(y) + 0.5f), 0});
    };
    auto drag = [&](std::pair<int, int> from, std::pair<int, int> to) {
        game().InjectPointer(engine::PointerEvent::Phase::Down, screenOf(from.first, from.second));
        game().Step();
        game().InjectPointer(engine::PointerEvent::Phase::Move, screenOf(to.first, to.second));
        game().Step();
        game().InjectPointer(engine::PointerEvent::Phase::Up, screenOf(to.first, to.second));
        game().Step();
    };
    struct Case {
        std::pair<int, int> from, to;
        std::vector<std::tuple<int, int, int>> cells;
        std::size_t steps;
    };
    const Case cases[] = {
        // By the second tile's lower right cell, three right and five down.
        {{3, 1}, {6, 6}, {{0, 3, 5}, {0, 5, 5}, {0, 10, 0}}, 1},
        {{3, 5}, {7, 0}, {{0, 3, 5}, {0, 5, 5}, {0, 10, 0}}, 0},  // onto the tile at column 10: refused
        {{5, 6}, {5, 6}, {{0, 3, 5}, {0, 5, 5}, {0, 10, 0}}, 0},  // let go where it was pressed: nothing
        {{3, 5}, {0, 10}, {{0, 0, 10}, {0, 2, 10}, {0, 10, 0}}, 1},
    };
    for (const auto& c : cases) {
        const std::size_t undo = ed().UndoSteps();
        drag(c.from, c.to);
        EXPECT_EQ(Cells(), c.cells) << c.to.first << "," << c.to.second;
        EXPECT_EQ(ed().UndoSteps(), undo + c.steps);
        EXPECT_EQ(ed().boardData.TileCount(), 3u) << "a drag places nothing";
    }
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(Cells(), cases[0].cells);
}

TEST_F(EditorComfort, ASelectedTileTakesTheChosenKindAndValueInPlace) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    ed().UiController->SelectLayer(0);
    auto tileAt = [&](int x, int y) { return ed().boardData.GetTileAt(0, x, y); };
    struct Step {
        char kind;
        const char* value;
        std::vector<std::pair<int, int>> select;
        TileType type;
        int tileValue;
    };
    const Step steps[] = {
        {'g', "0", {{0, 0}}, TileType::gold, 0},
        {'n', "12", {{0, 0}, {2, 0}}, TileType::normal, 12},
        {'o', "0", {}, TileType::bomb, 0},  // nothing selected: the tile at the cursor
        {'b', "0", {{4, 0}}, TileType::normal, 0},  // a big bear would cover the tile beside it: refused
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.kind);
        CursorTo(20, 20);
        PressKey('x');  // an empty cell: no selection
        for (auto [x, y] : s.select) {
            CursorTo(x, y);
            PressKey('x');
        }
        if (s.select.empty()) CursorTo(2, 0);
        TypeInto(ed().TileValue, s.value);
        PressKey(s.kind);
        const std::size_t undo = ed().UndoSteps();
        PressKey('v');
        const auto changed = s.select.empty() ? std::vector<std::pair<int, int>>{{2, 0}} : s.select;
        for (auto [x, y] : changed) {
            ASSERT_NE(tileAt(x, y), nullptr);
            const bool bigBear = s.kind == 'b';
            EXPECT_EQ(tileAt(x, y)->type, bigBear ? TileType::normal : s.type) << x;
            EXPECT_EQ(board().TemplateIndexOf(tileAt(x, y)->ID), static_cast<int>(tileAt(x, y)->type) - 1);
        }
        if (s.kind == 'n') {
            EXPECT_EQ(tileAt(0, 0)->value, 12);
            EXPECT_EQ(tileAt(2, 0)->value, 12);
        }
        EXPECT_EQ(ed().UndoSteps(), undo + (s.kind == 'b' ? 0 : 1)) << "one step for every tile changed";
    }
    EXPECT_EQ(Cells(), (std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}}));
    EXPECT_NE(ed().statusText->GetText().find("Cannot change 1 tiles"), std::string::npos);
    // Undone: the bomb is a normal tile again, then both tiles lose their face.
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(tileAt(2, 0)->type, TileType::normal);
    PressKey('z', engine::KeyModCtrl);
    EXPECT_EQ(tileAt(0, 0)->type, TileType::gold);
    EXPECT_EQ(tileAt(2, 0)->value, 0);
}

TEST_F(EditorComfort, QShowsTheCountsOfEveryKindAndFaceAsTheLevelChanges) {
    OpenEditor();
    EXPECT_FALSE(ed().countsPanel->ActiveSelf());
    Place(0, TileType::normal, {{0, 0}, {2, 0}}, 7);
    Place(0, TileType::normal, {{4, 0}}, 0);
    Place(0, TileType::gold, {{6, 0}, {8, 0}});
    ed().UiController->SelectLayer(0);
    PressKey('q');
    ASSERT_TRUE(ed().countsPanel->ActiveSelf());
    EXPECT_EQ(ed().countsText->GetText(),
              "Counts (Q hides)\nnormal: 3  (1 pairs, one odd)\ngold: 2  (1 pairs)\nPreset faces:\n  face 7: 2");
    // Kept up to date: a click and an undo change the figures shown.
    ed().SetCurrentTileType(TileType::normal);
    ed().TileValue->SetText("7");
    ClickCell(10, 0);
    EXPECT_EQ(ed().countsText->GetText(),
              "Counts (Q hides)\nnormal: 4  (2 pairs)\ngold: 2  (1 pairs)\nPreset faces:\n  face 7: 3  odd");
    PressKey('z', engine::KeyModCtrl);
    EXPECT_NE(ed().countsText->GetText().find("face 7: 2"), std::string::npos);
    PressKey('q');
    EXPECT_FALSE(ed().countsPanel->ActiveSelf());
}

TEST_F(EditorComfort, PlusAndMinusZoomTheBoardAboutTheCursorAndClicksStillFindTheirCell) {
    OpenEditor();
    auto screenOf = [&](int x, int y) {
        auto* layer = board().layers[static_cast<std::size_t>(ed().currentLayerIndex)];
        const engine::Vec3 o = layer->WorldPosition();
        return ed().mainCamera->WorldToScreenPoint(
            {o.x + board().cellWidth * (float(x) + 0.5f), o.y - board().cellHeight * (float(y) + 0.5f), 0});
    };
    auto cellWidthOnScreen = [&] { return screenOf(1, 0).x - screenOf(0, 0).x; };
    const float base = cellWidthOnScreen();
    CursorTo(15, 9);
    const engine::Vec2 focus = screenOf(15, 9);
    struct Step {
        char character;
        int modifiers;
        float zoom;
    };
    const Step steps[] = {
        {'+', 0, 1.25f}, {'+', 0, 1.5f}, {'+', engine::KeyModCtrl, 2.f}, {'-', 0, 1.5f}, {'+', 0, 2.f},
        {'+', 0, 2.5f},  {'+', 0, 3.f},  {'+', 0, 4.f},                  {'+', 0, 4.f},  // no further
        {'0', engine::KeyModCtrl, 1.f},  {'-', 0, 1.f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(1, s.character) + " to " + std::to_string(s.zoom));
        PressKey(s.character, s.modifiers);
        EXPECT_FLOAT_EQ(ed().ZoomFactor(), s.zoom);
        EXPECT_NEAR(cellWidthOnScreen(), base * s.zoom, base * 0.01f);
        // The cell under the cursor stays where it was.
        EXPECT_NEAR(screenOf(15, 9).x, focus.x, 1.f);
        EXPECT_NEAR(screenOf(15, 9).y, focus.y, 1.f);
        EXPECT_EQ(ed().currentLayerIndex, 0) << "Ctrl+0 is no layer key";
    }
    // The help line names the keys.
    const std::string help = Mahjong::LevelEditor::LevelToolController::HelpText();
    for (const char* part :
         {"+ - Ctrl+wheel: zoom", "Alt+arrows", "X: select", "Q: counts", "L: every layer", "Ctrl+L"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Zoomed in, a click places at the cell under it.
    PressKey('+');
    PressKey('+');
    ClickCell(14, 8);
    ASSERT_EQ(ed().boardData.TileCount(), 1u);
    EXPECT_NE(ed().boardData.GetTileAt(0, 14, 8), nullptr);
    EXPECT_EQ(ed().boardData.GetTileAt(0, 14, 8)->x, 14);
}

TEST_F(EditorComfort, ANewLevelKeepsNoTutorialMarkOfTheOldOne) {
    OpenEditor();
    Place(0, TileType::normal, {{0, 0}, {2, 0}});
    ed().UiController->SelectLayer(0);
    PressKey('p');
    ClickCell(0, 0);
    PressKey('p');
    ASSERT_EQ(ed().listTileIdsHasTutPointer.size(), 1u);
    TapButton("New level");
    DiscardIfAsked();
    EXPECT_TRUE(ed().boardData.Empty());
    EXPECT_TRUE(ed().listTileIdsHasTutPointer.empty());
    // A tile placed where the marked one stood is no tutorial tile.
    ClickCell(0, 0);
    ClickCell(2, 0);
    const auto level = ed().generateLevelData();
    ASSERT_TRUE(level.has_value()) << DialogueText();
    EXPECT_TRUE(!level->tutorialTileIds || level->tutorialTileIds->empty());
}

TEST_F(EditorComfort, FShowsTheTilesAPlayerCouldTouchNow) {
    OpenEditor();
    // A row of three: the middle one is held on both sides; one on top of the left end.
    Place(0, TileType::normal, {{0, 0}, {2, 0}, {4, 0}, {10, 0}});
    Place(1, TileType::normal, {{0, 0}});
    Place(0, TileType::block, {{14, 0}});
    ed().UiController->SelectLayer(0);
    auto id = [&](int layer, int x, int y) { return ed().boardData.GetTileAt(layer, x, y)->ID; };
    PressKey('f');
    ASSERT_TRUE(ed().FreeTilesShown());
    auto marks = ed().FreeTileMarks();
    std::sort(marks.begin(), marks.end());
    std::vector<int> expected = {id(0, 4, 0), id(0, 10, 0), id(1, 0, 0)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(game().GetWorld().FindByName("FreeMarks")->ChildCount(), 3u);
    // The marks follow the edits: the top tile gone, the left end is free.
    ed().UiController->SelectLayer(1);
    ClickCell(0, 0, 1);
    marks = ed().FreeTileMarks();
    EXPECT_NE(std::find(marks.begin(), marks.end(), id(0, 0, 0)), marks.end());
    EXPECT_EQ(marks.size(), 3u);
    PressKey('f');
    EXPECT_FALSE(ed().FreeTilesShown());
    EXPECT_TRUE(ed().FreeTileMarks().empty());
}

}  // namespace
}  // namespace editortest

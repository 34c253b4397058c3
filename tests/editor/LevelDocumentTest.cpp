// The level document on its own, with no engine and no screen: its edits, the undo history
// over them, block moves and in-place changes, the counts by kind, and what it tells a view.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "editor/LevelDocument.h"

namespace {

using Mahjong::Gameplay::Data::TileType;
using Mahjong::Gameplay::Data::WrappedType;
using Mahjong::LevelEditor::EditorState;
using Mahjong::LevelEditor::KindCount;
using Mahjong::LevelEditor::LevelDocument;

using Cells = std::vector<std::tuple<int, int, int>>;

// The triples are sorted so that two boards compare equal whatever order their tiles are held in.
// Kind, face and wrap are left out, so a test that cares about those must look at the tile itself.
Cells CellsOf(const LevelDocument& doc) {
    Cells cells;
    for (const auto& t : doc.Board().tilesList()) cells.emplace_back(t->layerIndex, t->x, t->y);
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Counts what a view is told.
struct Counter : LevelDocument::Listener {
    int added = 0, removed = 0, changed = 0, reloaded = 0, steps = 0;
    void TileAdded(const Mahjong::Gameplay::Data::TileData&) override { ++added; }
    void TileRemoved(int) override { ++removed; }
    void TileChanged(const Mahjong::Gameplay::Data::TileData&) override { ++changed; }
    void Reloaded() override { ++reloaded; }
    void HistoryChanged() override { ++steps; }
};

TEST(LevelDocument, PlacesOnlyWholeTilesOnTheGridAndNeverOverAnother) {
    struct Case {
        int layer, x, y;
        TileType type;
        bool placed;
    };
    // The rows share one document and build on each other, so their order matters. A normal tile
    // covers two cells each way: at column 22 it fills 22 and 23, the last of the grid, and at 23
    // it would need column 24. A bear is four wide, so 20 is its last column and 21 is refused.
    // Layers 10 and -1 lie outside the board.
    const Case cases[] = {
        {0, 0, 0, TileType::normal, true},    {0, 1, 1, TileType::normal, false},  // overlaps the first
        {0, 22, 22, TileType::normal, true},  {0, 23, 0, TileType::normal, false},  // half off the right edge
        {0, -1, 4, TileType::normal, false},  {1, 1, 1, TileType::normal, true},    // a layer up is free
        {0, 20, 0, TileType::bigBear, true},  {0, 21, 4, TileType::bigBear, false},
        {10, 4, 4, TileType::normal, false},  {-1, 4, 4, TileType::normal, false},
    };
    LevelDocument doc;
    std::size_t placed = 0;
    for (const auto& c : cases) {
        const bool ok = doc.Place(c.layer, c.x, c.y, c.type, 0) != nullptr;
        EXPECT_EQ(ok, c.placed) << c.layer << " " << c.x << "," << c.y;
        // The running count of accepted tiles is the expected value for both the board's size and
        // the undo history, so a refused place that left a tile or a step behind fails on its own
        // row.
        placed += ok;
        EXPECT_EQ(doc.Board().TileCount(), placed);
        EXPECT_EQ(doc.UndoSteps(), placed) << "a refused place is no step";
    }
}

TEST(LevelDocument, EveryEditIsOneStepUndoneAndRedoneInTurn) {
    LevelDocument doc;
    Counter view;
    doc.SetListener(&view);
    // The list starts with the untouched document, so states[i] is the document after i edits. The
    // undo and redo loops below rely on that index.
    std::vector<EditorState> states{doc.Capture()};
    // Runs one edit and keeps the state after it. An edit that changed nothing would make the undo
    // comparison meaningless, so neighbouring states must differ. The assertion leaves just this
    // lambda, not the whole test.
    auto step = [&](auto edit) {
        edit();
        states.push_back(doc.Capture());
        ASSERT_NE(states.back(), states[states.size() - 2]);
    };
    step([&] { doc.Place(0, 0, 0, TileType::normal, 3); });
    step([&] { doc.Place(0, 2, 0, TileType::normal, 3); });
    step([&] { doc.Place(1, 1, 0, TileType::gold, 0); });
    step([&] { EXPECT_TRUE(doc.ToggleWrap(0, 2, 0, true)); });
    step([&] { EXPECT_TRUE(doc.ToggleTutorialMark(1, 1, 0)); });
    step([&] { EXPECT_TRUE(doc.ChangeTile(doc.Board().GetTileAt(0, 0, 0)->ID, TileType::normal, 7)); });
    // The whole board moves by one cell each way, which takes the gold tile from 1,0 to 1 right
    // and 1 down of that. The next step therefore removes it at 2,1.
    step([&] { EXPECT_TRUE(doc.Shift(1, 1).moved); });
    step([&] { doc.Remove(1, 2, 1); });
    step([&] {
        // Edit joins the changed setting and the placed tile into one step. If the inner Place
        // made a step of its own, the count below would be ten instead of nine.
        doc.Edit([&] {
            doc.Settings().time = "60";
            doc.Place(2, 8, 8, TileType::normal, 0);
        });
    });
    EXPECT_EQ(doc.UndoSteps(), states.size() - 1);
    EXPECT_EQ(view.steps, static_cast<int>(states.size() - 1));
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.Capture(), states[i - 1]) << "undo to " << i - 1;
    }
    // The loop has gone back to states[0], so there is nothing left to undo.
    EXPECT_FALSE(doc.Undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.Capture(), states[i]) << "redo to " << i;
    }
    EXPECT_FALSE(doc.Redo());
    // A new edit after an undo drops what could have been redone.
    doc.Undo();
    // The one undo above leaves one step to redo. Layer 5 is still empty, so this place is
    // accepted and must clear that step.
    doc.Place(5, 0, 0, TileType::normal, 0);
    EXPECT_EQ(doc.RedoSteps(), 0u);
    EXPECT_TRUE(doc.Unsaved());
}

TEST(LevelDocument, TheHistoryKeepsItsLastTwoHundredSteps) {
    LevelDocument doc;
    // A layer holds 12 by 12 normal tiles, 144 in all, so none of these overlap. Tile 143 goes to
    // layer 0 at 22,22 and tile 144 starts layer 1 at 0,0.
    for (int i = 0; i < 230; ++i) doc.Place(i / 144, (i % 12) * 2, (i / 12 % 12) * 2, TileType::normal, 0);
    ASSERT_EQ(doc.Board().TileCount(), 230u);
    EXPECT_EQ(doc.UndoSteps(), LevelDocument::UNDO_STEPS);
    while (doc.Undo()) {}
    // Of 230 placements the last 200 can be undone; the oldest 30 have fallen out of the history
    // and their tiles stay.
    EXPECT_EQ(doc.Board().TileCount(), 30u);
}

TEST(LevelDocument, ABlockOfTilesMovesWithItsMarksOrNotAtAll) {
    LevelDocument doc;
    doc.Place(0, 0, 0, TileType::normal, 1);
    doc.Place(0, 2, 0, TileType::normal, 1);
    doc.Place(0, 6, 0, TileType::normal, 2);
    doc.ToggleWrap(0, 2, 0, false);
    doc.ToggleTutorialMark(0, 2, 0);
    const int a = doc.Board().GetTileAt(0, 0, 0)->ID, b = doc.Board().GetTileAt(0, 2, 0)->ID;
    // Taken after the set-up edits, so that the moves alone are counted further down.
    const std::size_t steps = doc.UndoSteps();

    struct Case {
        int dx, dy;
        bool moved;
        const char* refusal;
        Cells after;
    };
    // Each row starts where the one before left the block. From columns 1 and 3, a move by 2 would
    // put the second tile on columns 5 and 6, where the third tile begins. In the last row the
    // second tile enters column 2, which the first is just leaving, so the block's own tiles must
    // not count as obstacles.
    const Case cases[] = {
        {0, 2, true, "", {{0, 0, 2}, {0, 2, 2}, {0, 6, 0}}},
        {1, -2, true, "", {{0, 1, 0}, {0, 3, 0}, {0, 6, 0}}},
        {2, 0, false, "Cannot move the tiles: a tile is in the way", {{0, 1, 0}, {0, 3, 0}, {0, 6, 0}}},
        {0, -1, false, "Cannot move the tiles: a tile would leave the grid", {{0, 1, 0}, {0, 3, 0}, {0, 6, 0}}},
        {-1, 0, true, "", {{0, 0, 0}, {0, 2, 0}, {0, 6, 0}}},
    };
    std::vector<int> block{a, b};
    std::size_t moves = 0;
    for (const auto& c : cases) {
        const auto result = doc.ShiftTiles(block, c.dx, c.dy);
        EXPECT_EQ(result.moved, c.moved) << c.dx << "," << c.dy;
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(CellsOf(doc), c.after) << c.dx << "," << c.dy;
        if (!result.moved) continue;
        ++moves;
        // The block is followed by the ids the move returned, in the order they were given, so
        // block[1] remains the wrapped and marked tile.
        block = result.ids;
        ASSERT_EQ(block.size(), 2u);
        // The wrap and the tutorial mark went with the second tile.
        const auto second = doc.Board().GetTile(block[1]);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->wrappedType, WrappedType::Wrapped);
        EXPECT_EQ(doc.TutorialTiles(), std::vector<int>{block[1]});
    }
    EXPECT_EQ(doc.UndoSteps(), steps + moves);
    doc.Undo();
    EXPECT_EQ(CellsOf(doc), (Cells{{0, 1, 0}, {0, 3, 0}, {0, 6, 0}}));
}

TEST(LevelDocument, ATileChangesItsKindOrFaceInItsCell) {
    LevelDocument doc;
    Counter view;
    doc.SetListener(&view);
    doc.Place(0, 0, 0, TileType::normal, 5);
    doc.Place(0, 2, 0, TileType::normal, 5);
    doc.Place(0, 5, 0, TileType::normal, 0);
    const int id = doc.Board().GetTileAt(0, 0, 0)->ID;
    struct Case {
        TileType type;
        int value;
        bool ok;
    };
    // The rows act on the same tile in turn. The three refused ones find it gold with value 9 and
    // must leave it so, which makes the last row a real change back to normal.
    const Case cases[] = {
        {TileType::normal, 9, true},      {TileType::gold, 9, true},     {TileType::normal, 67, false},
        {TileType::normal, -1, false},    {TileType::bigBear, 0, false},  // 4 wide: the tile at column 2 is in the way
        {TileType::normal, 9, true},
    };
    for (const auto& c : cases) {
        const auto before = doc.Capture();
        EXPECT_EQ(doc.ChangeTile(id, c.type, c.value), c.ok) << static_cast<int>(c.type) << " " << c.value;
        const auto tile = doc.Board().GetTile(id);
        ASSERT_NE(tile, nullptr);
        if (c.ok) {
            EXPECT_EQ(tile->type, c.type);
            EXPECT_EQ(tile->value, c.value);
        } else {
            EXPECT_EQ(doc.Capture(), before);
        }
    }
    EXPECT_GE(view.changed, 3);
    // A kind of another size where it fits: the tile at column 5 becomes a bear.
    const int other = doc.Board().GetTileAt(0, 5, 0)->ID;
    // At column 5 a bear covers columns 5 to 8, all free. Column 7 then answers with the bear
    // because GetTileAt finds a tile by any cell it covers, and after the undo it is empty again.
    EXPECT_TRUE(doc.ChangeTile(other, TileType::bigBear, 0));
    EXPECT_EQ(doc.Board().GetTileAt(0, 7, 0)->type, TileType::bigBear);
    doc.Undo();
    EXPECT_EQ(doc.Board().GetTileAt(0, 5, 0)->type, TileType::normal);
    EXPECT_EQ(doc.Board().GetTileAt(0, 7, 0), nullptr);
}

TEST(LevelDocument, CountsEveryKindAndFaceAndWarnsOfAnOddPair) {
    LevelDocument doc;
    doc.Place(0, 0, 0, TileType::normal, 4);
    doc.Place(0, 2, 0, TileType::normal, 4);
    doc.Place(0, 4, 0, TileType::normal, 0);
    doc.Place(0, 6, 0, TileType::gold, 0);
    doc.Place(0, 8, 0, TileType::normal, 4);
    doc.Place(0, 10, 0, TileType::block, 0);
    doc.Place(0, 12, 0, TileType::gold, 0);
    const std::vector<KindCount> expected = {{TileType::normal, 0, 1}, {TileType::normal, 4, 3},
                                             {TileType::block, 0, 1},  {TileType::gold, 0, 2}};
    EXPECT_EQ(doc.KindCounts(), expected);
    // Pairs are judged by kind, not by face: three tiles of value 4 and one of value 0 make four
    // normal tiles. The single block tile gives no warning.
    EXPECT_EQ(doc.PairWarning(), "");
    doc.Remove(0, 12, 0);
    EXPECT_EQ(doc.PairWarning(), "Save refused: an odd number of golden tiles (1)");
    doc.Remove(0, 4, 0);
    // One gold tile is still left over here, but the normal tiles are named first.
    EXPECT_EQ(doc.PairWarning(), "Save refused: an odd number of normal tiles (3)");
}

TEST(LevelDocument, BuildsTheLevelOrSaysWhyNot) {
    struct Case {
        int normal;
        const char* time;
        const char* timeTiles;
        const char* problem;
    };
    const Case cases[] = {
        {4, "0", "0", ""},
        {3, "0", "0", "Total NORMAL tiles amount must be even"},
        {4, "0", "2", "Time tiles need a time limit"},
        {4, "60", "2", ""},
        {2, "60", "4", "Total Item tiles must be less than total normal tiles"},
    };
    for (const auto& c : cases) {
        LevelDocument doc;
        for (int i = 0; i < c.normal; ++i) doc.Place(0, 2 * i, 0, TileType::normal, 0);
        doc.Settings().time = c.time;
        doc.Settings().timeTile = c.timeTiles;
        std::string problem;
        const auto level = doc.Build(problem);
        EXPECT_EQ(problem, c.problem) << c.normal << " " << c.time << " " << c.timeTiles;
        // An empty problem text starts with its terminating zero, so this expects a level exactly
        // when no problem is named.
        EXPECT_EQ(level.has_value(), *c.problem == 0);
        if (level) {
            // The time tiles asked for in the settings add no records of their own; the list holds
            // just the placed tiles.
            EXPECT_EQ(level->rawDataTileList->size(), static_cast<std::size_t>(c.normal));
            EXPECT_EQ(level->timeCondition, LevelDocument::Amount(c.time));
        }
    }
}

TEST(LevelDocument, ALoadedLevelShowsItsTilesAndFiguresAndLeavesOutWhatCannotBePlaced) {
    Mahjong::Gameplay::Data::LevelData level;
    level.timeCondition = 90;
    level.isHardLevel = true;
    // The first four numbers are layer, column, row and kind. The second tile covers columns 2 and
    // 3, so the third, starting at 3, is dropped while the two before it stay.
    level.rawDataTileList = std::vector<Mahjong::Gameplay::Data::RawTileRecord>{
        {0, 0, 0, static_cast<int>(TileType::bomb), 0, 0},
        {0, 2, 0, static_cast<int>(TileType::normal), 0, 0},
        {0, 3, 0, static_cast<int>(TileType::normal), 0, 0},  // over the one before
    };
    LevelDocument doc;
    const auto dropped = doc.Load(level);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find("overlaps"), std::string::npos) << dropped[0];
    EXPECT_EQ(doc.Board().TileCount(), 2u);
    EXPECT_EQ(doc.Settings().time, "90");
    // The test sets no bomb figure on the level; the field follows from the one bomb tile among
    // the records.
    EXPECT_EQ(doc.Settings().bomb, "1");
    EXPECT_TRUE(doc.Settings().hardLevel);
    EXPECT_TRUE(doc.Settings().timeTileEnabled);
}

}  // namespace

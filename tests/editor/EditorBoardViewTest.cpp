// The editor's board view and layer list: geometry, the tint of the layers around the one
// being edited, the cell under a point, the template of each kind and the wrap overlay.

#include "EditorFixture.h"
#include "editor/UIController.h"
#include "editor/UILayerList.h"

namespace editortest {
namespace {

using Mahjong::Gameplay::Data::TileData;
using Mahjong::Gameplay::Data::TileType;
using Mahjong::Gameplay::Data::WrappedType;
using Mahjong::LevelEditor::BoardView;

// Works on a bare BoardView, without OpenEditor, so each expected number follows from the face
// size and the layer index alone.
TEST_F(EditorTest, GeometryFollowsTheFacePictureAndShowLayerKeepsTheEditedLayerInPlace) {
    engine::Node* n = engine::Node::Create("Board");
    auto* v = n->AddBehaviour<BoardView>();
    // The offsets come to 0.1 of the width and 0.05 of the height. A tile spans two cells each
    // way, so a cell is half of what the offset leaves: (1.0 - 0.1) / 2 = 0.45 and (1.5 - 0.075) /
    // 2 = 0.7125.
    v->SetFaceSize(1.0f, 1.5f);
    EXPECT_FLOAT_EQ(v->tileOffsetX, 0.1f);
    EXPECT_FLOAT_EQ(v->tileOffsetY, 0.075f);
    EXPECT_FLOAT_EQ(v->cellWidth, 0.45f);
    EXPECT_FLOAT_EQ(v->cellHeight, 0.7125f);
    // AddLayer returns the index of the layer it made, so 0 to 9 exist from here on and 10 is the
    // first index out of range.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(v->AddLayer(), i);

    // Each layer lies one offset further left and up than the one below, so the board node moves
    // the other way: 4 * 0.1 = 0.4 right and 4 * 0.075 = 0.3 down.
    v->ShowLayer(4);
    const engine::Vec3 at = n->WorldPosition();
    EXPECT_NEAR(at.x, 0.4f, 1e-5);
    EXPECT_NEAR(at.y, -0.3f, 1e-5);
    EXPECT_NEAR(at.z, 0.0f, 1e-5);
    // Layer 4's own shift is cancelled: its origin sits where layer 0's would with no shift.
    EXPECT_NEAR(v->layers[4]->WorldPosition().x, 0.0f, 1e-5);
    EXPECT_NEAR(v->layers[4]->WorldPosition().y, 0.0f, 1e-5);

    v->ShowLayer(10);  // no such layer: nothing moves
    EXPECT_EQ(v->ShownLayer(), 4);
    EXPECT_NEAR(n->WorldPosition().x, 0.4f, 1e-5);

    // One index below the range and one above it: both give the pair (-1, -1) instead of reaching
    // into the layers.
    EXPECT_EQ(v->GetCellPositionOnLayer(-1, {1, -1, 0}), std::make_pair(-1, -1));
    EXPECT_EQ(v->GetCellPositionOnLayer(10, {1, -1, 0}), std::make_pair(-1, -1));
}

TEST_F(EditorTest, CellUnderAPointIsTruncatedTowardZero) {
    engine::Node* n = engine::Node::Create("Board");
    auto* v = n->AddBehaviour<BoardView>();
    v->SetFaceSize(1.0f, 1.5f);
    for (int i = 0; i < 10; ++i) v->AddLayer();
    // With layer 0 shown the board is not shifted, so the points below can be written straight
    // from the grid's corner.
    v->ShowLayer(0);
    struct Case {
        engine::Vec3 point;
        std::pair<int, int> cell;
    };
    const Case cases[] = {
        {{0.01f, -0.01f, 0}, {0, 0}},                  // top-left cell
        {{-0.2f, 0.3f, 0}, {0, 0}},                    // a little left of and above the grid
        {{0.45f * 3.5f, -0.7125f * 7.2f, 0}, {3, 7}},  // inside cell (3, 7)
        {{-0.9f, -0.1f, 0}, {-2, 0}},                  // two cells left of the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(v->GetCellPositionOnLayer(0, c.point), c.cell) << c.point.x << "," << c.point.y;
    }
    // On layer 2 the same cell lies shifted up and left by two layer offsets.
    EXPECT_EQ(v->GetCellPositionOnLayer(2, {0.45f * 3.5f - 0.2f, -0.7125f * 7.2f + 0.15f, 0}), std::make_pair(3, 7));
}

// The template index follows the kind alone: a wrapped normal tile keeps template 0 and only gains
// the overlay.
TEST_F(EditorTest, EveryKindHasItsTemplateAndWrapsShowAsAnOverlay) {
    OpenEditor();
    struct Case {
        TileType type;
        WrappedType wrap;
        int templateIndex;
        bool overlay;
    };
    const Case cases[] = {
        {TileType::normal, WrappedType::Wrapped, 0, true},
        {TileType::normal, WrappedType::DoubleWrapped, 0, true},
        {TileType::gold, WrappedType::None, 5, false},
        {TileType::bigBear, WrappedType::None, 2, false},
        {TileType::luggage, WrappedType::None, 7, false},
        {TileType::star, WrappedType::None, 11, false},
    };
    int column = 0;
    for (const auto& c : cases) {
        TileData t(1, column, 0, c.type, 3);
        t.wrappedType = c.wrap;
        ASSERT_TRUE(board().AddTile(t));
        EXPECT_EQ(board().TemplateIndexOf(t.ID), c.templateIndex);
        auto* view = board().GetTile(t.ID);
        ASSERT_NE(view, nullptr);
        // A view may have no WrappedLayer at all, which counts as no overlay shown.
        const bool shown = view->WrappedLayer && view->WrappedLayer->ActiveSelf();
        EXPECT_EQ(shown, c.overlay) << static_cast<int>(c.type);
        if (c.overlay) {
            auto* r = view->WrappedLayer->Get<engine::SpriteRenderer>();
            // Both wraps switch on the same node, so only the sprite tells a double wrap from a
            // single one.
            EXPECT_EQ(r->GetSprite(),
                      c.wrap == WrappedType::DoubleWrapped ? view->doubleWrappedSprite : view->singleWrappedSprite);
        }
        // Keeps the tiles clear of each other. The last one lands in column 30, which the view
        // accepts.
        column += 6;
    }
    TileData outside(10, 0, 0, TileType::normal, 1);
    EXPECT_FALSE(board().AddTile(outside));  // the view never adds layers
    EXPECT_FALSE(board().RemoveTile(424242));
}

TEST_F(EditorTest, ClearKeepsTheLayersAndATileAddedAfterwardsIsShown) {
    OpenEditor();
    board().AddTile(TileData(0, 0, 0, TileType::normal, 1));
    board().Clear();
    EXPECT_TRUE(board().tiles.empty());
    ASSERT_EQ(board().layers.size(), 10u);
    TileData t(7, 4, 4, TileType::normal, 2);
    // Layer 7 must have survived Clear: AddTile returns false for a layer that does not exist.
    ASSERT_TRUE(board().AddTile(t));
    // A frame passes before the look, so a new tile lost or hidden during that frame would fail
    // here.
    game().Step();
    ASSERT_NE(board().GetTile(t.ID), nullptr);
    EXPECT_TRUE(board().GetTile(t.ID)->GetNode()->ActiveInHierarchy());
}

TEST_F(EditorTest, PickingALayerInTheListTintsTheOthers) {
    OpenEditor();
    auto* list = ed().UiController->layerList;
    ASSERT_EQ(list->Count(), 10);
    EXPECT_EQ(list->Item(3)->GetNode()->Name(), "Layer 3");
    EXPECT_EQ(list->Item(3)->layerName->GetText(), "Layer 3");
    // One tap has to reach three places: the editor's current layer, the list's selection and the
    // tint of the board's layers.
    Tap(list->Item(3)->GetNode());
    EXPECT_EQ(ed().currentLayerIndex, 3);
    EXPECT_EQ(list->SelectedIndex(), 3);
    int on = 0;
    for (int i = 0; i < list->Count(); ++i) on += list->Item(i)->IsSelected();
    EXPECT_EQ(on, 1);  // one entry on at a time
    for (int i = 0; i < 10; ++i) {
        const engine::Color c = board().layers[static_cast<std::size_t>(i)]->GetColor();
        // With layer 3 picked, layers 0 to 2 below it take colorDisable, 4 to 9 above it take
        // colorDisable2, and 3 itself stays white.
        const engine::Color want = i < 3    ? BoardView::colorDisable
                                   : i == 3 ? engine::Color::White()
                                            : BoardView::colorDisable2;
        EXPECT_FLOAT_EQ(c.r, want.r) << "layer " << i;
        EXPECT_FLOAT_EQ(c.a, want.a) << "layer " << i;
    }
}

}  // namespace
}  // namespace editortest

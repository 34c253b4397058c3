// The board view: placement in layers, depth order, touches, the camera fit, and the
// requests it passes on to the tile views.

#include <algorithm>
#include <cmath>

#include "BoardViewFixture.h"
#include "engine/Screen.h"

namespace boardviewtest {
namespace {

using namespace Mahjong::Gameplay;
using Data::TileType;
using Data::WrappedType;
using engine::Vec2;
using engine::Vec3;

constexpr int N = static_cast<int>(TileType::normal);

float worldZ(Tile* t) { return t->FaceNode()->WorldPosition().z; }

TEST_F(BoardViewTest, GeometryComesFromTheFacePicture) {
    EXPECT_FLOAT_EQ(view_->tileOffsetX, 0.14f);
    EXPECT_FLOAT_EQ(view_->tileOffsetY, 0.12f);
    EXPECT_FLOAT_EQ(view_->cellWidth, 0.63f);
    EXPECT_FLOAT_EQ(view_->cellHeight, 0.84f);

    // The board's own worked example: a face 1.0 by 1.5.
    view_->SetFaceSize(1.0f, 1.5f);
    EXPECT_FLOAT_EQ(view_->cellWidth, 0.45f);
    EXPECT_FLOAT_EQ(view_->cellHeight, 0.7f);
    ASSERT_TRUE(view_->AddTile(0, 0, 0, 0, 2, 2, TileType::normal, 1, WrappedType::None));
    const Vec3 p = view_->GetTile(0)->GetNode()->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 0.45f);
    EXPECT_FLOAT_EQ(p.y, -0.7f);
    EXPECT_FLOAT_EQ(p.z, 1 - 1.15f / 1000);
    // A tile on layer 2 of an empty board makes layers 0 to 2 first.
    ASSERT_TRUE(view_->AddTile(20000, 2, 0, 0, 2, 2, TileType::normal, 1, WrappedType::None));
    ASSERT_EQ(view_->layers.size(), 3u);
    const Vec3 l2 = view_->layers[2]->LocalPosition();
    EXPECT_FLOAT_EQ(l2.x, -0.2f);
    EXPECT_FLOAT_EQ(l2.y, 0.2f);
    EXPECT_FLOAT_EQ(l2.z, -2);
    // The visual part waits 24 units up for the opening.
    EXPECT_EQ(view_->GetTile(0)->Visual()->LocalPosition(), (Vec3{0, 24, 0}));
}

TEST_F(BoardViewTest, TilesGetTheirTemplateAndFace) {
    ShowBoard({{0, 0, 0, N, 5, 0},
               {0, 2, 0, static_cast<int>(TileType::gold), 1, 2},
               {0, 4, 0, N, 7, 1},
               {0, 0, 2, static_cast<int>(TileType::bigBear), 0, 0},
               {0, 4, 2, static_cast<int>(TileType::luggage), 0, 0},
               {0, 10, 2, static_cast<int>(TileType::bigBear2), 0, 0}});
    ASSERT_EQ(view_->tilesList.size(), 6u);
    auto* plain = view_->GetTile(0);
    EXPECT_EQ(plain->Template(), TileTemplate::Normal);
    EXPECT_EQ(plain->tileImage->GetSprite()->name, "5");
    auto* gold = dynamic_cast<WrappedTile*>(view_->GetTile(200));
    ASSERT_NE(gold, nullptr) << "a double-wrapped golden tile is a wrapped view";
    EXPECT_EQ(gold->Template(), TileTemplate::DoubleWrapped);
    EXPECT_TRUE(gold->IsDoubleWrapped());
    EXPECT_EQ(gold->tileImage->GetSprite()->name, "goldTileSprite");
    auto* wrapped = dynamic_cast<WrappedTile*>(view_->GetTile(400));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_FALSE(wrapped->IsDoubleWrapped());
    EXPECT_EQ(wrapped->closeTop, nullptr);
    EXPECT_EQ(view_->GetTile(2)->Template(), TileTemplate::BigBear);
    EXPECT_EQ(view_->GetTile(2)->tileImage->GetSprite()->name, "bigBearSprite");
    EXPECT_EQ(view_->GetTile(1002)->tileImage->GetSprite()->name, "bigBear2Sprite");
    EXPECT_NE(dynamic_cast<LuggageTile*>(view_->GetTile(402)), nullptr);
    EXPECT_EQ(view_->luggageTileID, 402);
    EXPECT_EQ(view_->GetTile(402)->tileImage->GetSprite()->name, "luggageSprite");
    // Refreshing keeps the pictures of the bag and the big bears.
    view_->reassignTileValue(board_);
    EXPECT_EQ(view_->GetTile(402)->tileImage->GetSprite()->name, "luggageSprite");
    EXPECT_EQ(view_->GetTile(2)->tileImage->GetSprite()->name, "bigBearSprite");
}

// Overlapping tiles on several layers: every overlapping pair is drawn with the nearer one
// in front (lower depth).
TEST_F(BoardViewTest, DepthOrderOfOverlappingTiles) {
    ShowBoard({{0, 0, 0, N, 1, 0},
               {0, 2, 0, N, 2, 0},
               {0, 0, 2, N, 3, 0},
               {0, 2, 2, N, 4, 0},
               {1, 1, 1, N, 5, 0},
               {1, 3, 1, N, 6, 0},
               {2, 2, 1, N, 7, 0},
               {0, 4, 0, static_cast<int>(TileType::bigBear), 0, 0}});
    struct Pair {
        int front, back;
    } pairs[] = {
        {200, 0},        // right neighbour in front of the left one
        {2, 0},          // the one below in front of the one above
        {202, 200},      {202, 2},
        {10101, 0},      {10101, 202},  // a higher layer in front of everything beneath
        {10301, 10101},  {20201, 10101}, {20201, 10301}, {20201, 202},
        {400, 200},      // the big bear right of a tile
    };
    for (const auto& p : pairs)
        EXPECT_LT(worldZ(view_->GetTile(p.front)), worldZ(view_->GetTile(p.back)))
            << p.front << " should be in front of " << p.back;
}

// What is drawn where two tiles overlap is the front one: the picture at that point is the
// same as with the front tile alone.
TEST_F(BoardViewTest, TheFrontTileIsWhatIsDrawn) {
    auto pixelAt = [&](Vec3 world) {
        game().Step();
        std::vector<std::uint32_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(game().ReadPixels(rgba, w, h));
        const Vec2 out = engine::Screen::ScreenToOutput(camera_->WorldToScreenPoint(world));
        const int x = std::clamp(int(out.x), 0, w - 1), y = std::clamp(int(out.y), 0, h - 1);
        return rgba[static_cast<std::size_t>(y * w + x)];
    };
    auto show = [&](std::vector<std::vector<int>> records) {
        ShowBoard(records);
        SettleViews();
    };
    // Tile 1 (the big red dot) under tile 32 (the red dragon) shifted by a cell; and a
    // right neighbour over its left one's thickness.
    camera_->SetOrthographicSize(2.5f);
    cameraNode_->SetLocalPosition({1, -1, -50});
    show({{0, 0, 0, N, 1, 0}, {1, 1, 1, N, 33, 0}});
    const Vec3 overlap = view_->GetTile(10101)->FaceWorldCenter() + Vec3{-0.2f, 0.3f, 0};
    const auto both = pixelAt(overlap);
    show({{1, 1, 1, N, 33, 0}});
    const auto frontAlone = pixelAt(overlap);
    show({{0, 0, 0, N, 1, 0}});
    const auto backAlone = pixelAt(overlap);
    EXPECT_EQ(both, frontAlone);
    EXPECT_NE(both, backAlone) << "the point must show something different on the tile beneath";

    // Same layer: where the right tile's face meets the left tile's thickness.
    show({{0, 0, 0, N, 28, 0}, {0, 2, 0, N, 34, 0}});
    const Vec3 seam = view_->GetTile(200)->FaceWorldCenter() + Vec3{-0.6f, 0.5f, 0};
    const auto pair = pixelAt(seam);
    show({{0, 2, 0, N, 34, 0}});
    EXPECT_EQ(pair, pixelAt(seam));
}

TEST_F(BoardViewTest, TouchFindsTheFrontmostTile) {
    camera_->SetOrthographicSize(4);
    cameraNode_->SetLocalPosition({1.5f, -1.5f, -50});
    ShowBoard({{0, 0, 0, N, 1, 0}, {0, 2, 0, N, 2, 0}, {0, 0, 2, N, 3, 0}, {1, 1, 1, N, 4, 0}, {0, 6, 0, N, 5, 0}});
    SettleViews();
    Tile* a = view_->GetTile(0);
    Tile* top = view_->GetTile(10101);
    // The face centre of a tile with nothing on it resolves to it; so does the part of a
    // tile that the upper one leaves visible.
    struct Touch {
        int id;
        Vec2 from;  // from the face centre
    } touches[] = {{10101, {0, 0}}, {600, {0, 0}}, {200, {0.3f, 0.5f}}, {2, {-0.3f, -0.5f}}};
    for (const auto& t : touches) {
        const Vec2 p = view_->GetTile(t.id)->FaceWorldCenter().xy();
        EXPECT_EQ(TouchAtWorld(p + t.from), view_->GetTile(t.id)) << t.id;
    }
    // The upper tile's thickness, drawn over tile 0, belongs to the upper tile.
    const Vec3 u = top->FaceWorldCenter();
    EXPECT_EQ(TouchAtWorld({u.x + 0.68f, u.y}), top);
    EXPECT_EQ(TouchAtWorld({u.x + 0.82f, u.y}), view_->GetTile(200)) << "past the thickness: the tile beneath";
    // The corner of tile 0 that the upper tile leaves free resolves to tile 0; a point of
    // tile 0 under the upper tile resolves to the upper one.
    const Vec3 c = a->FaceWorldCenter();
    EXPECT_EQ(TouchAtWorld({c.x - 0.5f, c.y + 0.7f}), a);
    EXPECT_EQ(TouchAtWorld({c.x + 0.45f, c.y - 0.6f}), top);
    // Empty space: the board hears the press, but there is no tile.
    const int presses = presses_;
    EXPECT_EQ(TouchAtWorld({c.x - 3, c.y + 3}), nullptr);
    EXPECT_EQ(presses_, presses + 1);

    // Once the upper tile has left the board, the same point finds the tile beneath even
    // while the upper view is still shrinking; twice removed is refused.
    ASSERT_TRUE(view_->RemoveTile(10101, true));
    EXPECT_FALSE(view_->RemoveTile(10101, true));
    EXPECT_EQ(view_->GetTile(10101), nullptr);
    EXPECT_EQ(TouchAtWorld({c.x + 0.45f, c.y - 0.6f}), a);
    // A removed view whose node still stands alone over empty space is not a tile either.
    ASSERT_TRUE(view_->RemoveTile(600, false));
    Vec3 f = engine::Engine::Instance().GetWorld().FindByName("Tile600")->Get<Tile>()->FaceWorldCenter();
    EXPECT_EQ(TouchAtWorld(f.xy()), nullptr);
}

// Where tall stacks lean over a free tile, its face's centre lies under their pictures: the
// place to touch it is the part of the face that still shows, and a touch there finds it.
TEST_F(BoardViewTest, TheTouchPointOfATileIsWhereItsFaceShows) {
    camera_->SetOrthographicSize(4);
    cameraNode_->SetLocalPosition({1.5f, -1.5f, -50});
    // Tile 0 at the left edge (free); a stack of six on its right neighbour; below it, a
    // stack of four standing on nothing of its layer; tile 400 right of the stack.
    std::vector<std::vector<int>> records{{0, 0, 0, N, 1, 0}, {0, 4, 0, N, 2, 0}};
    for (int layer = 0; layer <= 5; ++layer) records.push_back({layer, 2, 0, N, 3 + layer, 0});
    for (int layer = 1; layer <= 4; ++layer) records.push_back({layer, 0, 2, N, 10 + layer, 0});
    ShowBoard(records);
    SettleViews();
    Tile* free = view_->GetTile(0);
    ASSERT_TRUE(board_.checkTileIsFreeLite(0));
    EXPECT_EQ(view_->CheckForTouchAtWorld(free->FaceWorldCenter().xy()), view_->GetTile(50200))
        << "the stack's top is drawn over the face's centre";
    // Every tile on the board: its touch point, pressed through the input, finds it; on
    // the face where any of the face shows, else on the thickness that shows.
    for (Tile* t : view_->tilesList) {
        Vec2 p;
        ASSERT_TRUE(view_->TileTouchPoint(t->ID, p));
        EXPECT_EQ(TouchAtWorld(p), t) << "tile " << t->ID;
        const bool faceShows = t->ID == 0 || t->ID == 400 || t->ID == 50200 || t->ID == 40002;
        EXPECT_EQ(t->FaceWorldRect().Contains(p.x, p.y), faceShows) << "tile " << t->ID;
    }
    // A tile nothing leans over is touched at its face's centre.
    Vec2 top;
    ASSERT_TRUE(view_->TileTouchPoint(50200, top));
    EXPECT_NEAR(top.x, view_->GetTile(50200)->FaceWorldCenter().x, 1e-4f);
    EXPECT_NEAR(top.y, view_->GetTile(50200)->FaceWorldCenter().y, 1e-4f);
}

// The board's sight numbers are the view's: a tile's picture and face where the view puts
// them, and the tile they say is in front where the hit test finds it, point by point.
TEST_F(BoardViewTest, TheSightNumbersAgreeWithTheHitTest) {
    const int bigBear = static_cast<int>(TileType::bigBear);
    std::vector<std::vector<int>> records{{0, 0, 0, N, 1, 0}, {0, 2, 0, N, 2, 0}, {0, 0, 2, N, 3, 0},
                                          {1, 1, 1, N, 4, 0}, {2, 2, 2, N, 5, 0}, {3, 3, 0, N, 6, 0},
                                          {0, 4, 3, N, 7, 0}, {1, 4, 5, N, 8, 0}, {0, 6, 2, bigBear, 0, 0}};
    ShowBoard(records);
    SettleViews();
    const BoardGeometry& g = view_->Geometry();
    for (const auto& tile : board_.tilesList()) {
        Tile* t = view_->GetTile(tile->ID);
        const SightRect a = PictureRect(g, *tile), b = t->PictureWorldRect();
        EXPECT_NEAR(a.left, b.left, 1e-4f);
        EXPECT_NEAR(a.top, b.top, 1e-4f);
        EXPECT_NEAR(a.right, b.right, 1e-4f);
        EXPECT_NEAR(a.bottom, b.bottom, 1e-4f);
        const SightRect fa = FaceRect(g, *tile), fb = t->FaceWorldRect();
        EXPECT_NEAR(fa.Width(), fb.Width(), 1e-4f);
        EXPECT_NEAR(fa.bottom, fb.bottom, 1e-4f);
    }
    int hits = 0;
    for (float x = -0.5f; x < 6.f; x += 0.09f) {
        for (float y = 0.5f; y > -6.f; y -= 0.11f) {
            Data::TilePtr front;
            for (std::size_t i = 0; i < board_.tilesList().size(); ++i) {
                const auto& t = board_.tilesList()[i];
                if (!PictureRect(g, *t).Contains(x, y)) continue;
                if (!front) {
                    front = t;
                    continue;
                }
                if (DrawnInFront(g, *t, *front, true)) front = t;
            }
            Tile* hit = view_->CheckForTouchAtWorld({x, y});
            ASSERT_EQ(hit ? hit->ID : -1, front ? front->ID : -1) << "at " << x << ", " << y;
            hits += hit != nullptr;
        }
    }
    EXPECT_GT(hits, 500);
}

TEST_F(BoardViewTest, CenterAndSizeForTheCamera) {
    CenterAndSize empty = view_->GetCenterAndSize();
    EXPECT_EQ(empty.center, (Vec2{0, 0}));
    EXPECT_EQ(empty.size, (Vec2{7, 15}));
    ShowBoard({{0, 4, 6, N, 1, 0}});
    const Vec3 p = view_->GetTile(406)->GetNode()->WorldPosition();
    CenterAndSize one = view_->GetCenterAndSize();
    EXPECT_FLOAT_EQ(one.center.x, p.x);
    EXPECT_FLOAT_EQ(one.center.y, p.y);
    EXPECT_EQ(one.size, (Vec2{7, 15}));
    // A wide board: 24 columns of tiles, two layers.
    std::vector<std::vector<int>> wide;
    for (int x = 0; x < 24; x += 2) wide.push_back({0, x, 0, N, 1, 0});
    for (int y = 2; y < 24; y += 2) wide.push_back({0, 0, y, N, 1, 0});
    wide.push_back({1, 22, 22, N, 1, 0});
    ShowBoard(wide);
    CenterAndSize big = view_->GetCenterAndSize();
    // Tile centres run from column 0 to 22 and row 0 to 22 of layer 0.
    const float minX = 0.63f, maxX = 0.63f * 23, maxY = -0.84f, minY = -0.84f * 23;
    EXPECT_NEAR(big.center.x, (minX + maxX) / 2, 1e-4);
    EXPECT_NEAR(big.center.y, (minY + maxY) / 2, 1e-4);
    EXPECT_NEAR(big.size.x, maxX - minX + 5 * 0.63f, 1e-4);
    EXPECT_NEAR(big.size.y, maxY - minY + 5 * 0.84f, 1e-4);
}

// The honey bag (six cells by four) at the board's left edge stays inside the camera's fit
// and inside the tiles' extent, as a normal tile there does.
TEST_F(BoardViewTest, TheFitHoldsTheWholeHoneyBag) {
    ShowBoard({{0, 0, 0, static_cast<int>(TileType::luggage), 0, 0}, {0, 8, 0, N, 1, 0}, {0, 10, 6, N, 1, 0}});
    Tile* bag = view_->GetTile(0);
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->WidthCells(), 6);
    const Vec3 p = bag->GetNode()->WorldPosition();
    const float left = p.x - 3 * 0.63f, top = p.y + 2 * 0.84f;
    const CenterAndSize fit = view_->GetCenterAndSize(), tiles = view_->GetTilesExtent();
    for (const CenterAndSize& r : {fit, tiles}) {
        EXPECT_LE(r.center.x - r.size.x / 2, left + 1e-4f);
        EXPECT_GE(r.center.y + r.size.y / 2, top - 1e-4f);
    }
    // The fit keeps a margin round what the tiles cover.
    EXPECT_GT(fit.size.x, tiles.size.x);
    EXPECT_GT(fit.size.y, tiles.size.y);
}

TEST_F(BoardViewTest, HighlightHintAndClear) {
    ShowBoard({{0, 0, 0, N, 1, 0}, {0, 2, 0, N, 2, 0}, {0, 4, 0, static_cast<int>(TileType::luggage), 0, 0}});
    view_->HighlighFreeTiles({200});
    StepSeconds(0.6);
    EXPECT_EQ(view_->GetTile(0)->FaceColor(), Tile::DARKEN_COLOR);
    EXPECT_EQ(view_->GetTile(200)->FaceColor(), engine::Color::White());
    EXPECT_EQ(view_->GetTile(400)->FaceColor(), engine::Color::White()) << "the honey bag is never darkened";
    view_->HighlighFreeTiles({0, 200});
    StepSeconds(0.4);
    EXPECT_EQ(view_->GetTile(0)->FaceColor(), engine::Color::White());

    view_->ShowHint({0});
    EXPECT_TRUE(view_->GetTile(0)->IsHinted());
    EXPECT_TRUE(view_->GetTile(0)->hintImage->ActiveSelf());
    EXPECT_FALSE(view_->GetTile(200)->IsHinted());
    EXPECT_EQ(view_->GetTile(0)->LastState(), Tile::STATE_SHOW_HINT);
    EXPECT_EQ(view_->GetTile(200)->LastState(), Tile::STATE_HIDE_HINT);
    view_->UnHintAll();
    StepSeconds(0.4);
    EXPECT_FALSE(view_->GetTile(0)->IsHinted());
    EXPECT_FALSE(view_->GetTile(0)->hintImage->ActiveSelf());

    view_->SetCollectedCloth(2, 4);
    EXPECT_EQ(dynamic_cast<LuggageTile*>(view_->GetTile(400))->ShownJarCount(), 2);

    engine::NodeRef old = view_->GetTile(0)->GetNode()->Ref();
    view_->Clear();
    EXPECT_TRUE(view_->tiles.empty());
    EXPECT_TRUE(view_->tilesList.empty());
    EXPECT_TRUE(view_->layers.empty());
    EXPECT_EQ(view_->luggageTileID, 400) << "kept across a clear";
    game().Step();
    EXPECT_FALSE(old.Alive());
}

}  // namespace
}  // namespace boardviewtest

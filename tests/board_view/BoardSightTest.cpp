// What a player can see of a tile and where a finger can touch it, as numbers: the largest
// open square of a face, the covers of a tile, and the least room a tile has whenever it
// can be free.

#include <gtest/gtest.h>

#include "board_view/BoardSight.h"

namespace {

using namespace Mahjong::Gameplay;
using Data::BoardData;
using Data::TileType;
using Data::WrappedType;

constexpr float kEps = 2e-3f;

TEST(LargestOpenSquare, FindsTheRoomLeftBesideTheCovers) {
    const SightRect face{0, 0, 2, 3};
    struct Case {
        const char* what;
        std::vector<SightRect> covers;
        float side, x, y;
    } cases[] = {
        {"nothing over it: the face's width, at its centre", {}, 2, 1, 1.5f},
        {"the right half covered", {{1, -1, 5, 4}}, 1, 0.5f, 1.5f},
        {"the right half and the top covered", {{1, -1, 5, 4}, {-1, 2.5f, 5, 4}}, 1, 0.5f, 1.5f},
        {"the left strip and the bottom strip", {{-1, -1, 0.5f, 4}, {-1, -1, 3, 1.2f}}, 1.5f, 1.25f, 1.95f},
        {"a band across the middle leaves more room above", {{-1, 0.8f, 3, 1.9f}}, 1.1f, 1, 2.45f},
        {"covered all over", {{-1, -1, 1.2f, 4}, {0.8f, -1, 3, 4}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FingerRoom room = LargestOpenSquare(face, c.covers);
        EXPECT_NEAR(room.side, c.side, kEps);
        if (c.side > 0) {
            EXPECT_NEAR(room.x, c.x, kEps);
            EXPECT_NEAR(room.y, c.y, kEps);
            // The square there overlaps no cover.
            const float h = room.side / 2 - kEps;
            const SightRect square{room.x - h, room.y - h, room.x + h, room.y + h};
            for (const SightRect& cover : c.covers) EXPECT_FALSE(square.Overlaps(cover));
        }
    }
}

// A tile at column 0, row 0, and a stack standing on its right neighbour's place: each
// layer of the stack leans a layer's shift further over the tile's face, and stands a
// layer's shift higher, so that past five layers the bottom of the face is what is left.
TEST(FingerRoom, AStackOnTheRightLeansOverAFreeTile) {
    const BoardGeometry g;
    const float full = 2 * g.cellWidth, ox = g.tileOffsetX;
    const float expected[10] = {full,          full - ox,     full - 2 * ox, full - 3 * ox, full - 4 * ox,
                                full - 5 * ox, full - 5 * ox, full - 5 * ox, full - 5 * ox, full - 5 * ox};
    for (int height = 0; height <= 9; ++height) {
        SCOPED_TRACE("stack of " + std::to_string(height));
        BoardData board;
        const auto tile = board.AddTile(0, 0, 0, TileType::normal, 1);
        for (int layer = 0; layer <= height; ++layer) board.AddTile(layer, 2, 0, TileType::normal, 1);
        const FingerRoom room = FingerRoomOn(g, board, *tile);
        EXPECT_NEAR(room.side, expected[height], kEps);
        // The square lies on the face, left of every layer of the stack that reaches its height.
        const SightRect face = FaceRect(g, *tile);
        EXPECT_GE(room.x - room.side / 2, face.left - kEps);
        EXPECT_GE(room.y - room.side / 2, face.bottom - kEps);
        for (const SightRect& cover : CoversOf(g, *tile, board.tilesList())) {
            const float h = room.side / 2 - kEps;
            EXPECT_FALSE(cover.Overlaps({room.x - h, room.y - h, room.x + h, room.y + h}));
        }
        // The tile is free (its left is open) whatever stands beside it.
        EXPECT_TRUE(board.checkTileIsFreeLite(tile->ID));
        EXPECT_NEAR(LeastFingerRoom(g, board, *tile).side, room.side, kEps);
    }
}

TEST(FingerRoom, TilesDrawnBehindOrToTheLeftNeverCover) {
    const BoardGeometry g;
    BoardData board;
    const auto tile = board.AddTile(1, 4, 4, TileType::normal, 1);
    board.AddTile(0, 6, 4, TileType::normal, 1);  // lower layer: behind
    board.AddTile(5, 2, 4, TileType::normal, 1);  // higher, on the left: leans away
    board.AddTile(5, 4, 2, TileType::normal, 1);  // higher, above: leans away
    board.AddTile(1, 2, 4, TileType::normal, 1);  // same layer, left: its thickness is behind
    EXPECT_TRUE(CoversOf(g, *tile, board.tilesList()).empty());
    EXPECT_NEAR(FingerRoomOn(g, board, *tile).side, 2 * g.cellWidth, kEps);
    // A higher tile below it leans over its face's bottom by its layers' shift.
    board.AddTile(4, 4, 6, TileType::normal, 1);
    ASSERT_EQ(CoversOf(g, *tile, board.tilesList()).size(), 1u);
    EXPECT_NEAR(FingerRoomOn(g, board, *tile).side, 2 * g.cellWidth, kEps) << "a face is taller than wide";
    // Two stacks of nine below it lean over all but the top of its face.
    board.AddTile(9, 4, 6, TileType::normal, 1);
    board.AddTile(9, 6, 6, TileType::normal, 1);
    EXPECT_NEAR(FingerRoomOn(g, board, *tile).side, 2 * g.cellHeight - 8 * g.tileOffsetY, kEps);
}

// The least room counts the position with the most tiles still standing in which the tile
// is free: what lies on it has gone, and with neighbours on both sides one side has.
TEST(FingerRoom, TheLeastRoomIsTheWorstPositionInWhichTheTileIsFree) {
    const BoardGeometry g;
    const float full = 2 * g.cellWidth;
    const float stack5 = full - 5 * g.tileOffsetX;
    struct Case {
        const char* what;
        std::vector<std::vector<int>> records;  // {layer, x, y, wrap}; the tile looked at is the first
        float least;
    } cases[] = {
        // Tiles lying on it go first; so does a tall stack on those.
        {"a stack on the tile itself", {{0, 2, 0, 0}, {1, 3, 0, 0}, {2, 4, 0, 0}, {3, 4, 0, 0}}, full},
        // A neighbour on each side: the left one goes, the stack on the right stays.
        {"neighbours on both sides, a stack on the right",
         {{0, 2, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 0}, {3, 4, 0, 0}, {4, 4, 0, 0},
          {5, 4, 0, 0}},
         stack5},
        // Wrapped: both sides must go, the stack on the right with its base.
        {"wrapped, the same stack",
         {{0, 2, 0, 1}, {0, 0, 0, 0}, {0, 4, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 0}, {3, 4, 0, 0}, {4, 4, 0, 0},
          {5, 4, 0, 0}},
         full},
        // A stack on the right that stands on nothing of the tile's layer: no neighbour, and
        // it stays whatever goes.
        {"wrapped, a stack over the right neighbour's empty place",
         {{0, 2, 0, 1}, {1, 4, 0, 0}, {2, 4, 0, 0}, {3, 4, 0, 0}, {4, 4, 0, 0}, {5, 4, 0, 0}, {6, 4, 0, 0}},
         stack5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardData board;
        for (const auto& r : c.records) {
            auto t = board.AddTile(r[0], r[1], r[2], TileType::normal, 1);
            ASSERT_TRUE(t);
            t->wrappedType = static_cast<WrappedType>(r[3]);
        }
        const auto tile = board.tilesList().front();
        const FingerRoom least = LeastFingerRoom(g, board, *tile);
        EXPECT_NEAR(least.side, c.least, kEps);
        // A tile free already has no less room than that now (only fewer tiles can be left).
        if (board.checkTileIsFreeLite(tile->ID)) {
            EXPECT_LE(least.side, FingerRoomOn(g, board, *tile).side + kEps);
        }
    }
}

TEST(FingerRoom, OnlyTheTilesAPlayerTouchesNeedRoom) {
    EXPECT_TRUE(IsTouchedByPlayer(TileType::normal));
    EXPECT_TRUE(IsTouchedByPlayer(TileType::gold));
    for (TileType t : {TileType::bomb, TileType::time, TileType::hint, TileType::star})
        EXPECT_TRUE(IsTouchedByPlayer(t));
    for (TileType t : {TileType::smallBear, TileType::bigBear, TileType::bigBear2, TileType::block, TileType::cloth,
                       TileType::luggage})
        EXPECT_FALSE(IsTouchedByPlayer(t));
}

TEST(FingerRoom, TheFittedScaleIsTheNarrowerOfTheTwoFits) {
    EXPECT_FLOAT_EQ(FittedScale(10, 10, 1000, 500), 50);
    EXPECT_FLOAT_EQ(FittedScale(10, 5, 1000, 1000), 100);
    // An empty board is fitted as 7 by 15 units: 88.7 design pixels a unit between the bars.
    const SightRect fit = FitRectOf(BoardGeometry{}, BoardData{});
    EXPECT_FLOAT_EQ(fit.Width(), 7);
    EXPECT_FLOAT_EQ(fit.Height(), 15);
    EXPECT_NEAR(FittedScale(fit.Width(), fit.Height()), 1330.f / 15, 1e-3f);
}

}  // namespace

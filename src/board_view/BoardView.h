#pragma once
// The board on screen: one tile view per tile of the board, placed from the tile's cells
// in a container per layer, ordered in depth so that higher layers and tiles further
// right or further down are in front, and the tile view under a touch. It knows tiles by
// ID and by the fields handed to it; whether a tile is free or matches is the board
// model's business.
//
// Geometry: with the normal tile's face picture a by b units (1.4 by 1.8), each layer is
// shifted up and left of the one below by a / 10 and b / 15 (the picture's thickness), and
// a cell is (a - a / 10) / 2 by (b - b / 15) / 2, so neighbours overlap by the thickness.
// Depth: layer n sits at z = -n, a tile inside it at 1 - (px - py) / 1000.

#include <functional>
#include <map>
#include <vector>

#include "board/BoardData.h"
#include "board/TileData.h"
#include "board_view/Tile.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace Mahjong::Gameplay {

// The area the tiles cover, for fitting the camera.
struct CenterAndSize {
    engine::Vec2 center;
    engine::Vec2 size;
};

class BoardView : public engine::Behaviour {
public:
    static constexpr float MIN_FIT_WIDTH = 7.f;
    static constexpr float MIN_FIT_HEIGHT = 15.f;

    std::vector<engine::Node*> layers;
    std::map<int, Tile*> tiles;
    std::vector<Tile*> tilesList;  // in the order they were added
    float cellWidth = 0.63f, cellHeight = 0.84f;
    float tileOffsetX = 0.14f, tileOffsetY = 0.12f;
    int luggageTileID = -1;

    // Pointer presses on the board (on a tile or on the board's touch area) go here.
    std::function<void(engine::PointerEvent&)> onPointerDown;
    // Played when a tile view shows its selection.
    std::function<void()> playSelectSound;

    // Takes the geometry from the normal tile's face picture in the sprite store, and
    // makes the touch area behind the tiles.
    void Awake() override;
    // Sets the geometry from a face picture of a by b units (before any tile is added).
    void SetFaceSize(float a, float b);
    const BoardGeometry& Geometry() const { return geometry_; }

    void displayTile(const Data::BoardData& boardData);
    void Clear();
    int AddLayer();
    bool AddTile(const Data::TileData& tileData);
    bool AddTile(int ID, int layerIndex, int x, int y, int width, int height, Data::TileType type, int value,
                 Data::WrappedType wrappedType);
    bool RemoveTile(int TileID, bool playRemoveVisually);
    Tile* GetTile(int TileID) const;
    // The tile view under a press (its screen position through the main camera), or null.
    // Where views overlap it is the frontmost; views already taken off the board are
    // passed over, so a tile that is still shrinking does not hide the one beneath.
    Tile* CheckForTouch(const engine::PointerEvent& eventData) const;
    Tile* CheckForTouch(engine::Vec2 screenPoint) const;
    Tile* CheckForTouchAtWorld(engine::Vec2 worldPoint) const;
    CenterAndSize GetCenterAndSize() const;
    // What the tiles themselves cover, faces and thickness, without the fit's margin.
    CenterAndSize GetTilesExtent() const;

    void reassignTileValue(const Data::BoardData& boardData);
    void HighlighFreeTiles(const std::vector<int>& freeTilesIDs);
    void ShowHint(const std::vector<int>& tilesIDs);
    void UnHintAll();
    void RefreshWrappedTile(int id, bool openLeft, bool openRight, bool openTop, bool openBottom, bool openAbove);
    void SetCollectedCloth(int collectedClothes, int maxClothed);

    // The local position (px, py, pz) of a tile of w by h cells at column x, row y.
    engine::Vec3 TilePositionInLayer(int x, int y, int width, int height) const;
    // Where to touch a tile, in world space: the centre of its face, or where tiles drawn in
    // front lean over it, the middle of the largest square of the face that still shows
    // (false when there is no such tile view).
    bool TileTouchPoint(int TileID, engine::Vec2& worldPoint) const;

    bool OnPointerDown(engine::PointerEvent& e) override;

private:
    // The box of the tiles' centres, widened by what tiles bigger than two cells reach
    // past theirs: what the fit and the extent are both measured from.
    struct Reach {
        float minX, minY, maxX, maxY;
    };
    Reach TileCentresReach() const;

    BoardGeometry geometry_;
    engine::Node* touchArea_ = nullptr;
};

}  // namespace Mahjong::Gameplay

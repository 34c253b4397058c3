#pragma once
// The editor's board: every tile of the level being edited in a container per layer, the
// wraps as an overlay on the face, the layers other than the one being edited dimmed (grey
// below, nearly invisible above), and the cell of the current layer under a world point.
// It keeps the layer being edited at the same place on screen by moving the whole board.
//
// Geometry: with the normal tile's face picture a by b units, each layer is shifted up and
// left of the one below by a / 10 and b / 20, and a cell is (a - a / 10) / 2 by
// (b - b / 20) / 2. Cell coordinates are what it shares with the gameplay board, not
// screen positions.

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "board/TileData.h"
#include "board/TileType.h"
#include "board_view/Tile.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace Mahjong::LevelEditor {

namespace Data = Gameplay::Data;

class BoardView : public engine::Behaviour {
public:
    // Tint of the layers below the one being edited, and of those above it.
    static constexpr engine::Color colorDisable{0.7f, 0.7f, 0.7f, 1};
    static constexpr engine::Color colorDisable2{0.7f, 0.7f, 0.7f, 0.025f};

    std::vector<engine::Node*> layers;
    std::map<int, Gameplay::Tile*> tiles;
    float cellWidth = 0.63f, cellHeight = 0.855f;
    float tileOffsetX = 0.14f, tileOffsetY = 0.09f;

    // Presses on a tile view or on the grid of the current layer.
    std::function<void(engine::PointerEvent&)> onPointerDown;

    // The tile view template of a kind: one per kind, `normal` at 0 ... `star` at 11.
    static int TemplateIndex(Data::TileType type) { return static_cast<int>(type) - 1; }

    // Takes the geometry from the normal tile's face picture in the sprite store.
    void Awake() override;
    void SetFaceSize(float a, float b);

    // A layer container on top; its index.
    int AddLayer();
    // Shows every layer tinted relative to layerIndex and moves the board so that layer
    // stays in place; nothing for a layer that does not exist.
    void ShowLayer(int layerIndex);
    int ShownLayer() const { return shownLayer_; }
    // Every layer drawn at once, none tinted (false: the layers below grey, those above
    // not drawn); the layer being edited stays in place.
    void ShowAllLayers(bool all);
    bool AllLayersShown() const { return allLayers_; }
    // Whether the pictures of a layer are drawn now.
    bool LayerDrawn(int layerIndex) const;
    // The cell (x, y) under a world point on that layer, truncated toward zero, or
    // (-1, -1) for a layer that does not exist.
    std::pair<int, int> GetCellPositionOnLayer(int layerIndex, engine::Vec3 worldPosition) const;

    void AddTiles(const std::vector<Data::TilePtr>& datas);
    // The view of one tile; false when its layer does not exist.
    bool AddTile(const Data::TileData& tileData);
    bool AddTile(int ID, int layerIndex, int x, int y, int width, int height, Data::TileType type,
                 Data::WrappedType wrappedType, int value);
    // Destroys the view with that ID; false when there is none.
    bool RemoveTile(int TileID);
    // The face of every listed tile that has a view (the wrap overlay is left alone).
    void RefreshTiles(const std::vector<Data::TilePtr>& tilesData);
    Gameplay::Tile* GetTile(int id) const;
    // The template index a view was made from (-1 when there is no view).
    int TemplateIndexOf(int id) const;
    // Destroys every tile view; the layer containers stay.
    void Clear();

    // The local position (px, py, pz) of a tile of w by h cells at column x, row y.
    engine::Vec3 TilePositionInLayer(int x, int y, int width, int height) const;

    bool OnPointerDown(engine::PointerEvent& e) override;

private:
    std::map<int, int> templateOf_;
    int shownLayer_ = -1;
    bool allLayers_ = false;
    // The layers whose pictures are switched off.
    std::set<int> undrawnLayers_;
};

}  // namespace Mahjong::LevelEditor

/*
 * Builds the editor's board as one container node per layer with tile views inside, and keeps
 * track of the views by ID. The face size comes first, because the layer shifts, cell sizes and
 * tile positions are all computed from it. Layers must exist before tiles are added to them.
 * ShowLayer then sets tints, visibility and the board's position, and AddTile consults the same
 * shown-layer state so that a late tile matches its layer.
 */
#include "editor/BoardView.h"

#include "board_view/ResourcesController.h"

namespace Mahjong::LevelEditor {

using Data::TileType;
using Data::WrappedType;
using engine::Color;
using engine::Node;
using engine::Vec3;

// One face picture sets the geometry of the whole board. Without a face or an empty tile picture
// the size falls back to 1.4 by 1.8, which gives the same numbers as the header's defaults.
void BoardView::Awake() {
    auto& store = ResourcesController::Instance();
    engine::SpritePtr face = store.NormalSprites.empty() ? store.GetSprite("emptyTile")
                                                         : store.NormalSprites.begin()->second;
    if (face)
        SetFaceSize(face->Size().x, face->Size().y);
    else
        SetFaceSize(1.4f, 1.8f);
}

// For a face of 1.4 by 1.8 the offsets are 0.14 and 0.09, and a cell is (1.4 - 0.14) / 2 = 0.63 by
// (1.8 - 0.09) / 2 = 0.855. Containers and tiles already placed are not moved, so call this before
// adding any.
void BoardView::SetFaceSize(float a, float b) {
    tileOffsetX = a / 10;
    tileOffsetY = b / 20;
    cellWidth = (a - a / 10) / 2;
    cellHeight = (b - b / 20) / 2;
}

int BoardView::AddLayer() {
    const int n = static_cast<int>(layers.size());
    Node* layer = Node::Create("Layer" + std::to_string(n), GetNode());
    // The shift grows with the index: at the default offsets layer 2 sits at (-0.28, 0.18, -2).
    layer->SetLocalPosition({-tileOffsetX * float(n), tileOffsetY * float(n), -float(n)});
    layers.push_back(layer);
    return n;
}

namespace {
// Whether the pictures of a subtree are drawn; its nodes stay active (and touchable).
void SetDrawn(Node* node, bool drawn) {
    for (auto& b : node->Behaviours())
        if (b->IsDrawable()) b->SetEnabled(drawn);
    for (std::size_t i = 0; i < node->ChildCount(); ++i) SetDrawn(node->Child(i), drawn);
}
}  // namespace

bool BoardView::LayerDrawn(int layerIndex) const { return allLayers_ || layerIndex <= shownLayer_; }

// Before the first ShowLayer only the flag is stored; that call then applies it.
void BoardView::ShowAllLayers(bool all) {
    allLayers_ = all;
    if (shownLayer_ >= 0) ShowLayer(shownLayer_);
}

void BoardView::ShowLayer(int layerIndex) {
    // A bad index returns before shownLayer_ changes, so the previous layer stays the edited one.
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers.size())) return;
    shownLayer_ = layerIndex;
    // The tint of a layer container reaches every picture inside it. The layers above are
    // almost invisible: they are not drawn at all (a tinted picture costs the software
    // renderer six to eight times a plain one), unless every layer is shown, untinted.
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        Node* layer = layers[static_cast<std::size_t>(i)];
        layer->SetActive(true);
        layer->SetColor(allLayers_        ? Color::White()
                        : i < layerIndex  ? colorDisable
                        : i == layerIndex ? Color::White()
                                          : colorDisable2);
        const bool drawn = LayerDrawn(i);
        // Skips a layer whose pictures are already in the wanted state, so the walk over its
        // subtree runs only on a change.
        if (drawn == (undrawnLayers_.count(i) == 0)) continue;
        SetDrawn(layer, drawn);
        if (drawn)
            undrawnLayers_.erase(i);
        else
            undrawnLayers_.insert(i);
    }
    // Cancels the layer's own shift: layer 2 lies at (-0.28, 0.18) inside the board, so the board
    // goes to (0.28, -0.18).
    GetNode()->SetWorldPosition({tileOffsetX * float(layerIndex), -tileOffsetY * float(layerIndex), 0});
}

std::pair<int, int> BoardView::GetCellPositionOnLayer(int layerIndex, Vec3 worldPosition) const {
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers.size())) return {-1, -1};
    const Vec3 origin = layers[static_cast<std::size_t>(layerIndex)]->WorldPosition();
    const float dx = worldPosition.x - origin.x;
    const float dy = worldPosition.y - origin.y;
    // Rows count downward while world y grows upward, hence the minus. A point 1.5 right of and 2
    // below the origin gives cell (2, 2). One 0.3 left of it still gives column 0, and nothing
    // caps large values.
    return {static_cast<int>(dx / cellWidth), static_cast<int>(-dy / cellHeight)};
}

// Returns the tile's centre. A 2 by 2 tile at column 2, row 0 gets px 1.89, py -0.855 and z 1 -
// 2.745 / 1000 = 0.997255. The small z step orders tiles within a layer, falling to the right and
// downward.
Vec3 BoardView::TilePositionInLayer(int x, int y, int width, int height) const {
    const float px = cellWidth * float(x) + cellWidth * float(width) * 0.5f;
    const float py = -(cellHeight * float(y) + cellHeight * float(height) * 0.5f);
    return {px, py, 1 - (px - py) / 1000};
}

void BoardView::AddTiles(const std::vector<Data::TilePtr>& datas) {
    for (const auto& t : datas)
        if (t) AddTile(*t);
}

bool BoardView::AddTile(const Data::TileData& t) {
    return AddTile(t.ID, t.layerIndex, t.x, t.y, t.width, t.height, t.type, t.wrappedType, t.value);
}

bool BoardView::AddTile(int ID, int layerIndex, int x, int y, int width, int height, TileType type,
                        WrappedType wrappedType, int value) {
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers.size())) return false;
    RemoveTile(ID);  // a view per ID
    Node* node = Node::Create("Tile" + std::to_string(ID), layers[static_cast<std::size_t>(layerIndex)]);
    node->SetLocalPosition(TilePositionInLayer(x, y, width, height));
    auto* tile = node->AddBehaviour<Gameplay::Tile>();
    tile->ID = ID;
    // The editor draws every kind from its picture; wraps are an overlay, not the
    // gameplay's side pieces.
    const Gameplay::BoardGeometry geometry{tileOffsetX, tileOffsetY, cellWidth, cellHeight};
    tile->Build(Gameplay::TemplateFor(type, WrappedType::None), width, height, geometry);
    // Build leaves the visual part raised for the opening's move in, which is not played here.
    if (Node* visual = tile->Visual()) visual->SetLocalPosition({0, 0, 0});
    tile->RefreshImage(value, type);
    if (wrappedType == WrappedType::Wrapped || wrappedType == WrappedType::DoubleWrapped)
        tile->ShowWrapped(wrappedType == WrappedType::DoubleWrapped);
    // Runs after the face and wrap are set up, so their pictures are switched off too. Until a
    // layer has been shown shownLayer_ is -1 and LayerDrawn would refuse every layer, hence the
    // first test.
    if (shownLayer_ >= 0 && !LayerDrawn(layerIndex)) SetDrawn(node, false);
    tiles[ID] = tile;
    templateOf_[ID] = TemplateIndex(type);
    return true;
}

bool BoardView::RemoveTile(int TileID) {
    auto it = tiles.find(TileID);
    if (it == tiles.end()) return false;
    Node* node = it->second->GetNode();
    // Hidden at once; the node goes at the frame's end.
    node->SetActive(false);
    node->Destroy();
    // The entry goes at once, so the ID can be used again in the same frame.
    tiles.erase(it);
    templateOf_.erase(TileID);
    return true;
}

void BoardView::RefreshTiles(const std::vector<Data::TilePtr>& tilesData) {
    for (const auto& t : tilesData) {
        if (!t) continue;
        auto it = tiles.find(t->ID);
        if (it == tiles.end()) continue;
        it->second->RefreshImage(t->value, t->type);
        // The index follows the new type although the view itself is not rebuilt.
        templateOf_[t->ID] = TemplateIndex(t->type);
    }
}

Gameplay::Tile* BoardView::GetTile(int id) const {
    auto it = tiles.find(id);
    return it == tiles.end() ? nullptr : it->second;
}

int BoardView::TemplateIndexOf(int id) const {
    auto it = templateOf_.find(id);
    return it == templateOf_.end() ? -1 : it->second;
}

// The shown layer and the set of undrawn layers are kept too, so tiles added afterwards follow the
// same visibility.
void BoardView::Clear() {
    for (auto& [id, tile] : tiles) {
        Node* node = tile->GetNode();
        node->SetActive(false);
        node->Destroy();
    }
    tiles.clear();
    templateOf_.clear();
}

bool BoardView::OnPointerDown(engine::PointerEvent& e) {
    // The press is answered with true even when no callback is set.
    if (onPointerDown) onPointerDown(e);
    return true;
}

}  // namespace Mahjong::LevelEditor

/*
 * Builds and keeps the scene views of a board's tiles, and finds which tile a touch means. Tiles
 * hang under one node per layer, and both layers and tiles are placed from the geometry that
 * SetFaceSize sets, so that call has to come before tiles are added. The views on the board are
 * held twice, by ID in tiles and as a sequence in tilesList, and both must change together. Touch
 * lookup, hints and camera fitting work from these containers, so a view removed from them no
 * longer counts even while its node exists.
 */
#include "board_view/BoardView.h"

#include <algorithm>
#include <limits>

#include "board_view/ResourcesController.h"
#include "engine/Engine.h"
#include "utils/Log.h"

namespace Mahjong::Gameplay {

using Data::TileType;
using Data::WrappedType;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {
// Far behind every layer: a press that hits no tile still reaches the board.
constexpr float kTouchAreaDepth = 1000.f;
constexpr float kTouchAreaSize = 10000.f;
}  // namespace

void BoardView::Awake() {
    auto& store = ResourcesController::Instance();
    // One picture sets the cell size for the whole board, so the normal faces are expected to
    // share their dimensions.
    engine::SpritePtr face = store.NormalSprites.empty() ? store.GetSprite("emptyTile")
                                                         : store.NormalSprites.begin()->second;
    // Without a picture, 1.4 by 1.8 gives layer shifts of 0.14 and 0.12 and cells of 0.63 by 0.84,
    // the same as the defaults of BoardGeometry.
    if (face)
        SetFaceSize(face->Size().x, face->Size().y);
    else
        SetFaceSize(1.4f, 1.8f);
    // Its parent is the board and not a layer, so Clear leaves it in place.
    touchArea_ = Node::Create("TouchArea", GetNode());
    touchArea_->SetLocalPosition({0, 0, kTouchAreaDepth});
    touchArea_->AddBehaviour<engine::BoxCollider>(Vec2{kTouchAreaSize, kTouchAreaSize});
}

// The four separate numbers mirror geometry_ and must stay equal to it, because tiles are placed
// with the former and built with the latter. Views that already exist are not moved.
void BoardView::SetFaceSize(float a, float b) {
    geometry_ = BoardGeometry::FromFaceSize(a, b);
    tileOffsetX = geometry_.tileOffsetX;
    tileOffsetY = geometry_.tileOffsetY;
    cellWidth = geometry_.cellWidth;
    cellHeight = geometry_.cellHeight;
}

void BoardView::displayTile(const Data::BoardData& boardData) {
    Clear();
    for (const auto& tile : boardData.tilesList())
        if (tile) AddTile(*tile);
}

void BoardView::Clear() {
    // Destruction waits for the frame's end; hidden at once, the old views neither draw
    // nor take touches meanwhile.
    for (Node* layer : layers) {
        layer->SetActive(false);
        layer->Destroy();
    }
    layers.clear();
    tiles.clear();
    tilesList.clear();
}

int BoardView::AddLayer() {
    const int n = static_cast<int>(layers.size());
    Node* layer = Node::Create("Layer" + std::to_string(n), GetNode());
    // Layer 2 with the default geometry stands at (-0.28, 0.24, -2). The whole unit of depth per
    // layer outweighs the thousandths that order tiles within a layer, so a higher layer stays in
    // front.
    layer->SetLocalPosition({-tileOffsetX * float(n), tileOffsetY * float(n), -float(n)});
    layers.push_back(layer);
    return n;
}

bool BoardView::AddTile(const Data::TileData& tileData) {
    if (tileData.type == TileType::luggage) {
        luggageTileID = tileData.ID;
        Log::Info("luggage tile id: " + std::to_string(tileData.ID));
    }
    return AddTile(tileData.ID, tileData.layerIndex, tileData.x, tileData.y, tileData.width, tileData.height,
                   tileData.type, tileData.value, tileData.wrappedType);
}

// A 2 by 2 tile at (2, 1) with default cells gets px 1.89, py -1.68 and depth 0.99643. Smaller
// depth is nearer, so tiles further right or down are in front. TileCentreX, TileCentreY and
// DrawnInFront use the same formulas; change them together, or the computed covers stop matching
// the drawn board.
Vec3 BoardView::TilePositionInLayer(int x, int y, int width, int height) const {
    const float px = cellWidth * float(x) + cellWidth * float(width) * 0.5f;
    const float py = -(cellHeight * float(y) + cellHeight * float(height) * 0.5f);
    return {px, py, 1 - (px - py) / 1000};
}

bool BoardView::AddTile(int ID, int layerIndex, int x, int y, int width, int height, TileType type, int value,
                        WrappedType wrappedType) {
    // A negative layer falls back to the lowest one. The loop below also creates the layers in
    // between, so a layer's index always equals its place in layers.
    if (layerIndex < 0) layerIndex = 0;
    while (static_cast<int>(layers.size()) <= layerIndex) AddLayer();
    const TileTemplate kind = TemplateFor(type, wrappedType);
    Node* node = Node::Create("Tile" + std::to_string(ID), layers[static_cast<std::size_t>(layerIndex)]);
    Tile* view = nullptr;
    switch (kind) {
        case TileTemplate::Wrapped:
        case TileTemplate::DoubleWrapped: view = node->AddBehaviour<WrappedTile>(); break;
        case TileTemplate::Luggage: view = node->AddBehaviour<LuggageTile>(); break;
        default: view = node->AddBehaviour<Tile>(); break;
    }
    view->Build(kind, width, height, geometry_);
    node->SetLocalPosition(TilePositionInLayer(x, y, width, height));
    view->ID = ID;
    // The callback is looked up when the sound is due, so playSelectSound may be set or replaced
    // after the tiles are added. The lambda holds this, so the board must outlive its use.
    view->selectSound = [this] {
        if (playSelectSound) playSelectSound();
    };
    view->RefreshImage(value, type);
    if (auto old = tiles.find(ID); old != tiles.end()) {
        // A second view for the same ID replaces the first on the board.
        tilesList.erase(std::remove(tilesList.begin(), tilesList.end(), old->second), tilesList.end());
        old->second->GetNode()->Destroy();
    }
    tiles[ID] = view;
    tilesList.push_back(view);
    return true;
}

// Takes the view off the board's books first, so touches, hints and fitting ignore it while it
// animates away. Callers that still need the view must fetch it with GetTile beforehand. Without
// playRemoveVisually the node stays in the scene, only untouchable. An unknown ID returns false
// and changes nothing.
bool BoardView::RemoveTile(int TileID, bool playRemoveVisually) {
    auto it = tiles.find(TileID);
    if (it == tiles.end()) return false;
    Tile* view = it->second;
    tiles.erase(it);
    tilesList.erase(std::remove(tilesList.begin(), tilesList.end(), view), tilesList.end());
    view->SetTouchable(false);
    if (playRemoveVisually) view->RemoveVisually(0);
    return true;
}

Tile* BoardView::GetTile(int TileID) const {
    auto it = tiles.find(TileID);
    return it == tiles.end() ? nullptr : it->second;
}

Tile* BoardView::CheckForTouch(const engine::PointerEvent& eventData) const {
    return CheckForTouch(eventData.position);
}

Tile* BoardView::CheckForTouch(Vec2 screenPoint) const {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return nullptr;
    return CheckForTouchAtWorld(cam->ScreenToWorldPoint(screenPoint).xy());
}

Tile* BoardView::CheckForTouchAtWorld(Vec2 worldPoint) const {
    if (!engine::Engine::HasInstance()) return nullptr;
    for (Node* hit : engine::Engine::Instance().HitTestWorldAll(worldPoint)) {
        if (hit == touchArea_) return nullptr;
        if (Tile* view = hit->Get<Tile>()) {
            auto it = tiles.find(view->ID);
            // The ID alone is not enough: a replaced view keeps its ID until its node is gone at
            // the frame's end, and only the pointer tells it from its successor.
            if (it != tiles.end() && it->second == view) return view;
            continue;  // already taken off the board (flying or shrinking)
        }
        return nullptr;  // something else lies over the board here
    }
    return nullptr;
}

// Starting from the extreme values lets the first tile set all four bounds. With no tiles the
// bounds stay inverted, which is why both callers return early on an empty board.
BoardView::Reach BoardView::TileCentresReach() const {
    Reach r{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::lowest()};
    for (const auto& [id, view] : tiles) {
        // A tile bigger than two cells (the big bears, the honey bag) reaches past its
        // centre by what it has more than a normal tile.
        const Vec3 p = view->GetNode()->WorldPosition();
        // A tile 2 cells wide adds nothing, one of 4 adds one cell (0.63 by default) and one of 5
        // adds one and a half.
        const float ex = cellWidth * std::max(0.0f, float(view->WidthCells()) / 2 - 1);
        const float ey = cellHeight * std::max(0.0f, float(view->HeightCells()) / 2 - 1);
        r.minX = std::min(r.minX, p.x - ex);
        r.maxX = std::max(r.maxX, p.x + ex);
        r.minY = std::min(r.minY, p.y - ey);
        r.maxY = std::max(r.maxY, p.y + ey);
    }
    return r;
}

CenterAndSize BoardView::GetCenterAndSize() const {
    if (tiles.empty()) return {{0, 0}, {MIN_FIT_WIDTH, MIN_FIT_HEIGHT}};
    // The names bind by position, so their order must follow the fields of Reach.
    const auto [minX, minY, maxX, maxY] = TileCentresReach();
    return {
        {(minX + maxX) / 2, (minY + maxY) / 2},
        {std::max(maxX - minX + 5 * cellWidth, MIN_FIT_WIDTH), std::max(maxY - minY + 5 * cellHeight, MIN_FIT_HEIGHT)}};
}

CenterAndSize BoardView::GetTilesExtent() const {
    if (tiles.empty()) return {{0, 0}, {0, 0}};
    const auto [minX, minY, maxX, maxY] = TileCentresReach();
    // A face is two cells and the tenth (fifteenth) by which neighbours overlap; the
    // thickness shows on the right and at the bottom.
    const float faceW = 2 * cellWidth / 0.9f, faceH = 2 * cellHeight * 15 / 14;
    const float w = maxX - minX + faceW + geometry_.tileOffsetX, h = maxY - minY + faceH + geometry_.tileOffsetY;
    return {{(minX + maxX) / 2 + geometry_.tileOffsetX / 2, (minY + maxY) / 2 - geometry_.tileOffsetY / 2}, {w, h}};
}

// Only pictures change; positions and wrap states are left alone, and tiles without a view are
// skipped.
void BoardView::reassignTileValue(const Data::BoardData& boardData) {
    for (const auto& tile : boardData.tilesList())
        if (tile)
            if (Tile* view = GetTile(tile->ID)) view->RefreshImage(tile->value, tile->type);
}

void BoardView::HighlighFreeTiles(const std::vector<int>& freeTilesIDs) {
    for (const auto& [id, view] : tiles) {
        if (std::find(freeTilesIDs.begin(), freeTilesIDs.end(), id) != freeTilesIDs.end())
            view->ResetToNormal();
        else
            view->playVisualDarken();
    }
}

// Views not listed lose their hint, so a new hint replaces the old one without a call to
// UnHintAll.
void BoardView::ShowHint(const std::vector<int>& tilesIDs) {
    for (Tile* view : tilesList) {
        if (std::find(tilesIDs.begin(), tilesIDs.end(), view->ID) != tilesIDs.end())
            view->PlayVisualHint();
        else
            view->PlayVisualUnHint();
    }
}

void BoardView::UnHintAll() {
    for (Tile* view : tilesList) view->PlayVisualUnHint();
}

void BoardView::RefreshWrappedTile(int id, bool openLeft, bool openRight, bool openTop, bool openBottom,
                                   bool openAbove) {
    // GetTile may return null, and dynamic_cast passes null on, so one test covers both a missing
    // tile and one that is not wrapped.
    if (auto* wrapped = dynamic_cast<WrappedTile*>(GetTile(id)))
        wrapped->refreshWrapped(openLeft, openRight, openTop, openBottom, openAbove);
}

void BoardView::SetCollectedCloth(int collectedClothes, int maxClothed) {
    // Clear does not reset luggageTileID, but an ID that is gone or belongs to another kind of
    // tile fails the cast and nothing happens.
    if (auto* bag = dynamic_cast<LuggageTile*>(GetTile(luggageTileID)))
        bag->setCollectedCloth(collectedClothes, maxClothed);
}

// Returns false and leaves worldPoint untouched when the tile has no view on the board.
bool BoardView::TileTouchPoint(int TileID, Vec2& worldPoint) const {
    Tile* view = GetTile(TileID);
    if (!view) return false;
    // The pictures a touch would find before this tile's: nearer in depth, or as near and
    // made later (the hit test's order).
    const Node* self = view->GetNode();
    const float z = self->WorldTransform().z;
    const SightRect picture = view->PictureWorldRect();
    std::vector<SightRect> covers;
    for (const auto& [id, other] : tiles) {
        if (other == view) continue;
        const Node* node = other->GetNode();
        const float oz = node->WorldTransform().z;
        // At equal depth the higher serial is in front: against a tile with serial 9, one with 7
        // is skipped and one with 12 can cover it.
        if (oz > z || (oz == z && node->Serial() < self->Serial())) continue;
        const SightRect over = other->PictureWorldRect();
        // Covers are tested against the whole picture and not just the face, because the second
        // search below also needs those that reach only the thickness.
        if (over.Overlaps(picture)) covers.push_back(over);
    }
    // The face's centre when nothing leans over it, else the middle of the largest part of
    // the face that shows; for a face hidden all over (a tile deep in a stack), the largest
    // part of its thickness that shows; with nothing showing, the face's centre.
    FingerRoom room = LargestOpenSquare(view->FaceWorldRect(), covers);
    if (room.side <= 0) room = LargestOpenSquare(picture, covers);
    worldPoint = room.side > 0 ? Vec2{room.x, room.y} : view->FaceWorldCenter().xy();
    return true;
}

// Reports true even when no handler is set.
bool BoardView::OnPointerDown(engine::PointerEvent& e) {
    if (onPointerDown) onPointerDown(e);
    return true;
}

}  // namespace Mahjong::Gameplay

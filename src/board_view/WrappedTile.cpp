/*
 * Adds the side pieces and the lock mark of a wrapped tile on top of the plain tile view. Build
 * makes a closed and an open picture for each side, and refreshWrapped then shows one of each pair
 * and works out the lock.
 */
#include "board_view/ResourcesController.h"
#include "board_view/Tile.h"

namespace Mahjong::Gameplay {

void WrappedTile::Build(TileTemplate kind, int widthCells, int heightCells, const BoardGeometry& geometry) {
    // The base has to run first: it creates the face that the pieces hang from.
    Tile::Build(kind, widthCells, heightCells, geometry);
    auto& store = ResourcesController::Instance();
    engine::Node* face = FaceNode();
    // The pieces are tile-sized pictures drawn over the face, tinted with it.
    closeLeft = MakeSpriteChild(face, "closeLeft", store.GetSprite("closeLeft"), true);
    closeRight = MakeSpriteChild(face, "closeRight", store.GetSprite("closeRight"), true);
    openLeft = MakeSpriteChild(face, "openLeft", store.GetSprite("openLeft"), false);
    openRight = MakeSpriteChild(face, "openRight", store.GetSprite("openRight"), false);
    // Only a double wrap has top and bottom pieces. IsDoubleWrapped tests closeTop, so creating it
    // for a single wrap would change the lock rule below.
    if (kind == TileTemplate::DoubleWrapped) {
        closeTop = MakeSpriteChild(face, "closeTop", store.GetSprite("closeTop"), true);
        closeBottom = MakeSpriteChild(face, "closeBottom", store.GetSprite("closeBottom"), true);
        openTop = MakeSpriteChild(face, "openTop", store.GetSprite("openTop"), false);
        openBottom = MakeSpriteChild(face, "openBottom", store.GetSprite("openBottom"), false);
    }
    dot = MakeSpriteChild(face, "dot", store.GetSprite("dot"), true);
}

void WrappedTile::refreshWrapped(bool isOpenLeft, bool isOpenRight, bool isOpenTop, bool isOpenBottom,
                                 bool isOpenAbove) {
    // Covered, no side counts as open.
    const bool left = isOpenAbove && isOpenLeft;
    const bool right = isOpenAbove && isOpenRight;
    const bool top = isOpenAbove && isOpenTop;
    const bool bottom = isOpenAbove && isOpenBottom;
    // The null checks let a single wrap, which has no top or bottom pieces, go through the same
    // four calls.
    auto side = [](engine::Node* closed, engine::Node* open, bool isOpen) {
        if (closed) closed->SetActive(!isOpen);
        if (open) open->SetActive(isOpen);
    };
    side(closeLeft, openLeft, left);
    side(closeRight, openRight, right);
    side(closeTop, openTop, top);
    side(closeBottom, openBottom, bottom);
    // A single wrap is free when left and right are both open, whatever top and bottom say; a
    // double wrap needs all four. A covered tile has every side false and so is locked.
    bool locked = !left || !right;
    if (IsDoubleWrapped()) locked = locked || !top || !bottom;
    if (dot) dot->SetActive(locked);
}

}  // namespace Mahjong::Gameplay

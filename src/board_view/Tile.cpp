/*
 * Builds a tile's node tree and plays its effects. The tile's own node carries the collider, the
 * shake and the shrinking removal; its child "Visual" slides in and out, and under that sit the
 * face with its tint, the hint glow, the spark holder and the tutorial pointer. Because these
 * effects run on different nodes, one can be stopped by killing the tweens of its node without
 * halting the others. Build must come first, as the other methods use the nodes, cell counts and
 * geometry it stores. Callbacks that may run after a node is destroyed check a NodeRef before
 * touching it.
 */
#include "board_view/Tile.h"

#include <algorithm>
#include <cmath>

#include "board_view/ResourcesController.h"
#include "engine/Resources.h"

namespace Mahjong::Gameplay {

using Data::TileType;
using Data::WrappedType;
using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The tile type decides before the wrapping: a luggage tile marked Wrapped still gets the Luggage
// template.
TileTemplate TemplateFor(TileType type, WrappedType wrappedType) {
    switch (type) {
        case TileType::bigBear: return TileTemplate::BigBear;
        case TileType::bigBear2: return TileTemplate::BigBear2;
        case TileType::luggage: return TileTemplate::Luggage;
        default: break;
    }
    switch (wrappedType) {
        case WrappedType::DoubleWrapped: return TileTemplate::DoubleWrapped;
        case WrappedType::Wrapped: return TileTemplate::Wrapped;
        default: return TileTemplate::Normal;
    }
}

Node* Tile::MakeSpriteChild(Node* parent, const char* name, engine::SpritePtr sprite, bool active) {
    Node* n = Node::Create(name, parent);
    n->AddBehaviour<engine::SpriteRenderer>(std::move(sprite));
    n->SetActive(active);
    return n;
}

void Tile::Build(TileTemplate kind, int widthCells, int heightCells, const BoardGeometry& geometry) {
    template_ = kind;
    width_ = widthCells;
    height_ = heightCells;
    geometry_ = geometry;
    Node* self = GetNode();
    auto& store = ResourcesController::Instance();

    // The collider covers the whole picture, face and thickness: where pictures overlap
    // the one drawn in front is the one nearer in depth, so a touch finds the tile whose
    // pixels are under the finger.
    self->AddBehaviour<engine::BoxCollider>(
        Vec2{geometry.cellWidth * float(widthCells) + geometry.tileOffsetX,
             geometry.cellHeight * float(heightCells) + geometry.tileOffsetY});

    // This has to stay the first child of the tile's node, since Visual() fetches it as child 0.
    // It starts displaced by MOVE_IN_HEIGHT and stays there until PlayAnimationMoveIn brings it to
    // zero.
    Node* visual = Node::Create("Visual", self);
    visual->SetLocalPosition({0, MOVE_IN_HEIGHT, 0});
    if (kind == TileTemplate::BigBear) ownPicture_ = store.GetSprite("bigBearSprite");
    if (kind == TileTemplate::BigBear2) ownPicture_ = store.GetSprite("bigBear2Sprite");
    if (kind == TileTemplate::Luggage) ownPicture_ = store.GetSprite("luggageSprite");
    Node* face = Node::Create("Face", visual);
    // Only the two bears and the luggage have a picture of their own; for the other templates this
    // is null and the face stays empty until RefreshImage.
    tileImage = face->AddBehaviour<engine::SpriteRenderer>(ownPicture_);

    // Editor overlays: the wrap mark and the pointer of a tutorial.
    singleWrappedSprite = store.GetSprite("singleWrappedSprite");
    doubleWrappedSprite = store.GetSprite("doubleWrappedSprite");
    // The bears and the luggage have no wrap layer, which is why ShowWrapped and HideWrapped test
    // for null.
    if (kind == TileTemplate::Normal || kind == TileTemplate::Wrapped || kind == TileTemplate::DoubleWrapped)
        WrappedLayer = MakeSpriteChild(face, "WrappedLayer", singleWrappedSprite, false);

    // A luggage tile gets no glow, so the hint methods return at once for it.
    if (kind != TileTemplate::Luggage) {
        // The glow is drawn for a normal tile's picture; bigger tiles stretch it.
        hintImage = MakeSpriteChild(visual, "Hint", store.GetSprite("hintGlow"), false);
        // Two cells give a factor of 1. Four cells across, at 0.63 with offset 0.14, give 2.66 /
        // 1.4 = 1.9.
        const float sx = (geometry.cellWidth * float(widthCells) + geometry.tileOffsetX) /
                         (geometry.cellWidth * 2 + geometry.tileOffsetX);
        const float sy = (geometry.cellHeight * float(heightCells) + geometry.tileOffsetY) /
                         (geometry.cellHeight * 2 + geometry.tileOffsetY);
        hintImage->SetLocalScale({sx, sy, 1});
    }
    particle = Node::Create("Particle", visual);
    TutorialPointer = MakeSpriteChild(visual, "TutorialPointer", store.GetSprite("TutorialPointer"), false);
    // Right of and below the centre: 0.441 and 0.504 for 2 by 2 cells of 0.63 by 0.84.
    TutorialPointer->SetLocalPosition({geometry.cellWidth * float(widthCells) * 0.35f,
                                       -geometry.cellHeight * float(heightCells) * 0.3f, 0});
}

void Tile::RefreshImage(int value, TileType type) {
    if (!tileImage) return;
    // A tile with its own picture keeps it whatever the value, so dealing new values leaves it
    // unchanged.
    if (ownPicture_) {
        tileImage->SetSprite(ownPicture_);
        return;
    }
    tileImage->SetSprite(ResourcesController::Instance().GetTileSprite(value, type));
}

Node* Tile::Visual() const {
    Node* self = GetNode();
    return self && self->ChildCount() > 0 ? self->Child(0) : nullptr;
}

Color Tile::FaceColor() const {
    Node* face = FaceNode();
    return face ? face->GetColor() : Color::White();
}

// The real sprite's size when there is one, otherwise the size the picture should have by the
// geometry.
Vec2 Tile::SpriteSize() const {
    if (tileImage && tileImage->GetSprite()) return tileImage->GetSprite()->Size();
    return {geometry_.cellWidth * float(width_) + geometry_.tileOffsetX,
            geometry_.cellHeight * float(height_) + geometry_.tileOffsetY};
}

// The node sits at the centre of the whole picture, while the face leaves out the thickness at the
// right and bottom. Its centre is therefore half an offset to the left and up, (-0.07, 0.06) for
// offsets 0.14 and 0.12.
Vec3 Tile::FaceWorldCenter() const {
    Node* self = GetNode();
    return self->LocalToWorld({-geometry_.tileOffsetX / 2, geometry_.tileOffsetY / 2, 0});
}

namespace {

// Maps two opposite corners and sorts them, so a mirrored node still gives min before max. The
// result bounds the rectangle only while the node is not rotated.
SightRect WorldRectOf(const Node* node, float left, float bottom, float right, float top) {
    const Vec3 a = node->LocalToWorld({left, bottom, 0}), b = node->LocalToWorld({right, top, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// Measured from the tile's own node, not from Visual, so it gives the tile's place on the board
// even while the picture is still sliding in.
SightRect Tile::PictureWorldRect() const {
    const float hw = (geometry_.cellWidth * float(width_) + geometry_.tileOffsetX) / 2;
    const float hh = (geometry_.cellHeight * float(height_) + geometry_.tileOffsetY) / 2;
    return WorldRectOf(GetNode(), -hw, -hh, hw, hh);
}

SightRect Tile::FaceWorldRect() const {
    // The picture less its thickness, on the right and at the bottom.
    const float hw = (geometry_.cellWidth * float(width_) + geometry_.tileOffsetX) / 2;
    // For a 1.4 by 1.8 picture the face runs from -0.7 to 0.56 across and from -0.78 to 0.9 up,
    // which is 1.26 by 1.68.
    const float hh = (geometry_.cellHeight * float(height_) + geometry_.tileOffsetY) / 2;
    return WorldRectOf(GetNode(), -hw, -hh + geometry_.tileOffsetY, hw - geometry_.tileOffsetX, hh);
}

void Tile::SetTouchable(bool on) {
    if (auto* c = GetNode()->Get<engine::BoxCollider>()) c->SetEnabled(on);
}

void Tile::StopMotion() {
    engine::Tweens::Kill(GetNode());
    // Cleared here rather than left to the shake's completion callback, because PlayShakeEffect
    // refuses to start while it is set.
    isPlayingShake = false;
}

void Tile::KillFaceFades() {
    if (Node* face = FaceNode()) engine::Tweens::Kill(face);
}

// The sound plays before the face is looked up, so it does not depend on there being a face. The
// colour is set at once, and a fade left running would paint over it.
void Tile::PlayVisualSelect() {
    if (selectSound) selectSound();
    Node* face = FaceNode();
    if (!face) return;
    KillFaceFades();  // a running fade stops where it stands
    face->SetColor(SELECT_COLOR);
}

void Tile::PlayVisualUnSelect() {
    Node* face = FaceNode();
    if (!face) return;
    KillFaceFades();
    face->SetColor(Color::White());
}

void Tile::ResetToNormal() {
    Node* face = FaceNode();
    if (!face) return;
    KillFaceFades();
    // Tested after the fade is killed, so a face caught halfway still fades back, while one
    // already white starts no tween.
    if (face->GetColor() == Color::White()) return;
    engine::Tween::ColorTo(face, Color::White(), RESET_FADE_SECONDS);
}

// Leaves the face dark until PlayVisualSelect, PlayVisualUnSelect or ResetToNormal sets another
// colour.
void Tile::playVisualDarken() {
    Node* face = FaceNode();
    if (!face) return;
    KillFaceFades();
    engine::Tween::ColorTo(face, DARKEN_COLOR, DARKEN_FADE_SECONDS);
}

void Tile::PlayVisualHint() {
    if (!hintImage) return;
    lastState_ = STATE_SHOW_HINT;
    hinted_ = true;
    // Ends an earlier fade or pulse, so that a repeated hint starts again from transparent.
    engine::Tweens::Kill(hintImage);
    hintImage->SetActive(true);
    hintImage->SetAlpha(0);
    engine::NodeRef glow = hintImage->Ref();
    // The endless pulse between 1 and 0.45 is not kept in hintTween_, which holds just the
    // fade-in. It is stopped by killing the tweens of hintImage, as PlayVisualUnHint does.
    hintTween_ = engine::Tween::Fade(hintImage, 1, HINT_FADE_SECONDS)->OnComplete([glow] {
        // Then it breathes until hidden.
        if (glow) engine::Tween::Fade(glow.Get(), 0.45f, HINT_PULSE_SECONDS)
                      ->SetEase(engine::Ease::InOutSine)
                      ->SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void Tile::PlayVisualUnHint() {
    if (!hintImage) return;
    lastState_ = STATE_HIDE_HINT;
    // Read before it is cleared. A tile that was not hinted is hidden without a fade, and so is
    // one whose fade-out is still running when this is called a second time.
    const bool wasHinted = hinted_;
    hinted_ = false;
    engine::Tweens::Kill(hintImage);
    if (!wasHinted || !hintImage->ActiveSelf()) {
        hintImage->SetActive(false);
        return;
    }
    engine::NodeRef glow = hintImage->Ref();
    hintTween_ = engine::Tween::Fade(hintImage, 0, HINT_FADE_SECONDS)->OnComplete([glow] {
        if (glow) glow->SetActive(false);
    });
}

void Tile::PlayShakeEffect() {
    // A second shake started midway would take the displaced x as its resting place and leave the
    // tile shifted.
    if (isPlayingShake) return;
    isPlayingShake = true;
    Node* self = GetNode();
    const float x = self->WorldPosition().x;
    auto seq = engine::Sequence::Create();
    seq->Append(engine::Tween::MoveX(self, x + SHAKE_DISTANCE, SHAKE_STEP_SECONDS)->SetEase(engine::Ease::Linear));
    // Goes from one side to the other, twice the distance of the first step in the same time,
    // before the last step returns to the starting x.
    seq->Append(engine::Tween::MoveX(self, x - SHAKE_DISTANCE, SHAKE_STEP_SECONDS)->SetEase(engine::Ease::Linear));
    seq->Append(engine::Tween::MoveX(self, x, SHAKE_STEP_SECONDS)->SetEase(engine::Ease::Linear));
    // Ties the whole sequence to the tile's node, the target that StopMotion kills.
    seq->SetTarget(self);
    engine::NodeRef ref = self->Ref();
    seq->OnComplete([this, ref] {
        if (ref) isPlayingShake = false;
    });
}

// Starts the removal and returns its sequence. The tile is marked and made untouchable at once,
// before any delay, so it takes no presses while it waits or shrinks. The node is destroyed at the
// end of the sequence, so pointers to this tile must not be used after that.
engine::TweenPtr Tile::RemoveVisually(float delay) {
    ResetToNormal();
    removing_ = true;
    SetTouchable(false);
    Node* self = GetNode();
    auto seq = engine::Sequence::Create();
    if (delay > 0) seq->AppendInterval(delay);
    // Only x and y shrink to zero; z keeps its scale.
    seq->Append(engine::Tween::Scale(self, Vec3{0, 0, self->LocalScale().z}, REMOVE_SECONDS));
    engine::NodeRef ref = self->Ref();
    // Appended as a step of its own, which leaves the returned sequence's OnComplete unused here.
    seq->AppendCallback([ref] {
        if (ref) ref->Destroy();
    });
    return seq;
}

engine::TweenPtr Tile::PlayAnimationMoveIn() {
    Node* visual = Visual();
    if (!visual) return nullptr;
    lastState_ = STATE_MOVE_IN;
    // A move still running would pull the same position the other way. The slide then restarts
    // from the full displacement, wherever the last one had got to.
    engine::Tweens::Kill(visual);
    visual->SetLocalPosition({0, MOVE_IN_HEIGHT, 0});
    visualTween_ = engine::Tween::LocalMove(visual, {0, 0, 0}, MOVE_IN_SECONDS)->SetEase(engine::Ease::OutCubic);
    return visualTween_;
}

// The reverse of the move in: it snaps to the resting place first, then leaves. Only Visual moves,
// so the collider stays where it is, and the tile is neither hidden nor destroyed.
engine::TweenPtr Tile::PlayAnimationMoveOut() {
    Node* visual = Visual();
    if (!visual) return nullptr;
    lastState_ = STATE_MOVE_OUT;
    engine::Tweens::Kill(visual);
    visual->SetLocalPosition({0, 0, 0});
    visualTween_ =
        engine::Tween::LocalMove(visual, {0, MOVE_IN_HEIGHT, 0}, MOVE_OUT_SECONDS)->SetEase(engine::Ease::InCubic);
    return visualTween_;
}

void Tile::PlayAnimationReplaceTile() {
    if (!particle) return;
    auto sparkle = engine::Resources::Instance().Load("UI/Effects", "sparkle");
    const float w = geometry_.cellWidth * float(width_), h = geometry_.cellHeight * float(height_);
    constexpr int kPieces = 10;
    for (int i = 0; i < kPieces; ++i) {
        Node* p = Node::Create("Spark", particle);
        auto* r = p->AddBehaviour<engine::SpriteRenderer>(sparkle);
        // Without the sparkle picture the piece has no size of its own, so it is given a small
        // one.
        if (!sparkle) r->SetSize({0.2f, 0.2f});
        // Ten pieces lie 36 degrees apart on an ellipse. Piece 0 flies to (0.8w, 0) and piece 5 to
        // (-0.8w, 0), both starting from the centre of the face.
        const float angle = float(i) * 6.2831853f / float(kPieces);
        p->SetLocalPosition({-geometry_.tileOffsetX / 2, geometry_.tileOffsetY / 2, 0});
        p->SetLocalScale({0.6f, 0.6f, 1});
        p->SetColor(Color::Hex(0xffe27a));
        const Vec3 to{std::cos(angle) * w * 0.8f, std::sin(angle) * h * 0.7f, 0};
        engine::Tween::LocalMove(p, to, PARTICLE_SECONDS)->SetEase(engine::Ease::OutCubic);
        engine::Tween::Scale(p, 0.15f, PARTICLE_SECONDS)->SetEase(engine::Ease::InQuad);
        engine::NodeRef ref = p->Ref();
        // Move, shrink and fade last equally long, so the end of the fade can destroy the piece
        // for all three.
        engine::Tween::Fade(p, 0, PARTICLE_SECONDS)->SetEase(engine::Ease::InQuad)->OnComplete([ref] {
            if (ref) ref->Destroy();
        });
    }
}

void Tile::ShowWrapped(bool isDoubleWrapped) {
    if (!WrappedLayer) return;
    // One layer serves both marks, so the sprite is chosen anew on each call; going from double to
    // single wrapping needs no HideWrapped in between.
    if (auto* r = WrappedLayer->Get<engine::SpriteRenderer>())
        r->SetSprite(isDoubleWrapped ? doubleWrappedSprite : singleWrappedSprite);
    WrappedLayer->SetActive(true);
}

void Tile::HideWrapped() {
    if (WrappedLayer) WrappedLayer->SetActive(false);
}

void Tile::ShowTutPointer() {
    if (TutorialPointer) TutorialPointer->SetActive(true);
}

void Tile::HideTutPointer() {
    if (TutorialPointer) TutorialPointer->SetActive(false);
}

}  // namespace Mahjong::Gameplay

/*
 * Plays the board's motion and effects: it turns tile views into tweens, sequences and routines,
 * and sends sounds, toasts and score labels to a host. Awake builds whatever was not already set,
 * and later methods use topLayertransform without a null test, so it has to come first. Callbacks
 * run later than the call that made them, so they hold node references and test them before
 * touching a view or this object. The bomb, time, light and win effects share EffectCentre and
 * EffectScale, which follow the camera.
 */
#include "gameplay/anim/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Screen.h"

namespace Mahjong::Gameplay {

using engine::Node;
using engine::NodeRef;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;

namespace {

// A tile view that may be gone by the time a callback runs.
struct ViewRef {
    NodeRef node;
    Tile* tile = nullptr;
    explicit ViewRef(Tile* t) : node(t ? t->GetNode()->Ref() : NodeRef()), tile(t) {}
    // The raw pointer keeps its old address once the tile is destroyed, so the node reference
    // alone decides whether it may be used. A ViewRef made from null gives null here too.
    Tile* get() const { return node ? tile : nullptr; }
};

Node* spriteNode(const char* name, Node* parent, std::string_view atlas, std::string_view sprite) {
    Node* n = Node::Create(name, parent);
    n->AddBehaviour<engine::SpriteRenderer>(engine::Resources::Instance().Load(atlas, sprite));
    return n;
}

// Works on its own copy, drops null views first because the comparison reads ID, and keeps views
// with equal IDs in the order they came in.
std::vector<Tile*> sortedById(std::vector<Tile*> views, bool ascending) {
    views.erase(std::remove(views.begin(), views.end(), nullptr), views.end());
    std::stable_sort(views.begin(), views.end(),
                     [ascending](Tile* a, Tile* b) { return ascending ? a->ID < b->ID : a->ID > b->ID; });
    return views;
}

// Takes no nulls, since each view is dereferenced; callers pass the result of sortedById.
// References let a routine carry on when a view is destroyed between two of its steps.
std::vector<NodeRef> refsOf(const std::vector<Tile*>& views) {
    std::vector<NodeRef> refs;
    refs.reserve(views.size());
    for (Tile* v : views) refs.push_back(v->GetNode()->Ref());
    return refs;
}

// Null when the node is gone or carries no Tile, so the routines skip that view and go on.
Tile* tileOf(const NodeRef& ref) { return ref ? ref->Get<Tile>() : nullptr; }

}  // namespace

// Each part is made only while its field is null, so nodes assigned beforehand are kept. The
// effects made here start inactive and wait to be played.
void AnimationController::Awake() {
    Node* self = GetNode();
    if (!topLayertransform) {
        topLayertransform = Node::Create("TopLayer", self);
        topLayertransform->SetLocalPosition({0, 0, TOP_LAYER_DEPTH});
    }
    if (!EffectWin) {
        // PlayEffectWin picks the motion of each child by name: "Glow" and "Ring" have their own,
        // and a child of another name flies as confetti. Renaming a part here changes how it moves
        // there.
        EffectWin = Node::Create("EffectWin", self);
        Node* glow = spriteNode("Glow", EffectWin, "UI/Effects", "glowGold");
        glow->SetLocalScale({6, 6, 1});
        Node* ring = spriteNode("Ring", EffectWin, "UI/Effects", "burstRing");
        ring->SetLocalScale({2, 2, 1});
        // Forty pieces share six sprites: i % 6 runs from 0 to 5 and starts again, so piece 7
        // shows confetti1.
        for (int i = 0; i < 40; ++i) {
            Node* c = spriteNode("Confetti", EffectWin, "UI/Effects", "confetti" + std::to_string(i % 6));
            c->SetLocalScale({2.5f, 2.5f, 1});
        }
        EffectWin->SetActive(false);
    }
    if (!EffectBomb) {
        EffectBomb = Node::Create("EffectBomb", self);
        spriteNode("Explosion", EffectBomb, "UI/Effects", "explosion")->SetLocalScale({2.5f, 2.5f, 1});
        spriteNode("Smoke", EffectBomb, "UI/Effects", "smokePuff")->SetLocalScale({4, 4, 1});
        EffectBomb->SetActive(false);
    }
    if (!EffectStar) {
        EffectStar = spriteNode("EffectStar", self, "UI/Effects", "starParticle");
        EffectStar->SetLocalPosition({0, 0, TOP_LAYER_DEPTH - 2});
        EffectStar->SetActive(false);
    }
    if (!EffectTime) {
        Node* n = Node::Create("EffectTime", self);
        spriteNode("Glow", n, "UI/Effects", "glowBlue")->SetLocalScale({4, 4, 1});
        spriteNode("Clock", n, "UI/Icons", "itemTimeSprite")->SetLocalScale({1.6f, 1.6f, 1});
        EffectTime = n->AddBehaviour<ItemEffect>();
        n->SetActive(false);
    }
    if (!EffectLight) {
        Node* n = Node::Create("EffectLight", self);
        for (int i = 0; i < 6; ++i) {
            Node* beam = spriteNode("Beam", n, "UI/Effects", "lightBeam");
            // Six beams 60 degrees apart, at 0, 60 and so on to 300, fill the circle evenly.
            beam->SetRotation(float(i) * 60.f);
            beam->SetLocalScale({1.5f, 2.5f, 1});
        }
        spriteNode("Glow", n, "UI/Effects", "glowWhite")->SetLocalScale({4, 4, 1});
        EffectLight = n->AddBehaviour<LightItemEffect>();
        EffectLight->duration = 0.8f;
        n->SetActive(false);
    }
    // A host set before Awake could not reach the time and light effects, which did not exist yet,
    // so it is handed on again once they do.
    SetHost(host);
}

// Works before or after Awake, as effects not yet made are skipped. The pointer is kept and later
// called after a null test only, so a host that goes away must first be replaced here, by null if
// need be.
void AnimationController::SetHost(AnimationHost* h) {
    host = h;
    if (EffectTime) EffectTime->host = h;
    if (EffectLight) EffectLight->host = h;
}

// The main camera is looked up afresh on each call when none is assigned. The result can be null,
// and callers test for that.
engine::Camera* AnimationController::Cam() const { return cam ? cam : engine::Camera::Main(); }

Vec3 AnimationController::WorldPointOf(Node* node) const {
    if (!node) return {};
    const Vec3 p = node->WorldPosition();
    engine::Camera* camera = Cam();
    // Adding half the design size moves the origin from the centre to the corner: with a design
    // width of 1000, canvas x -100 becomes screen x 400. Without a camera the canvas position is
    // returned unconverted.
    if (node->GetInParent<engine::Canvas>() && camera) {
        // Canvas units are design pixels from the centre of the screen.
        const Vec2 screen{p.x + engine::Screen::DesignWidth() / 2, p.y + engine::Screen::DesignHeight() / 2};
        return camera->ScreenToWorldPoint(screen);
    }
    return p;
}

// Takes x and y from cameraPosition, else from the camera's node, else from the origin. Depth is
// always the top layer's less 1, whatever the depth of the node that gave the centre.
Vec3 AnimationController::EffectCentre() const {
    Node* centre = cameraPosition;
    engine::Camera* camera = Cam();
    if (!centre && camera) centre = camera->GetNode();
    const Vec3 p = centre ? centre->WorldPosition() : Vec3{};
    return {p.x, p.y, topLayertransform->WorldPosition().z - 1};
}

// Keeps effects the same share of the screen as the camera zooms: an orthographic size of 8 gives
// 1, and 12 gives 1.5.
float AnimationController::EffectScale() const {
    engine::Camera* camera = Cam();
    return camera ? camera->OrthographicSize() / 8.f : 1.f;
}

// ---- opening

void AnimationController::PlayAnimationBeginGame(std::vector<Tile*> tilesObject, std::function<void()> onComplete) {
    StartRoutine(BeginGameRoutine(refsOf(sortedById(std::move(tilesObject), true)), std::move(onComplete)));
}

// Starts one tile per frame, so thirty tiles take thirty frames before the closing wait. The click
// sounds on even indexes, which is every second tile. A view that is gone still uses up its frame,
// so the rhythm holds.
engine::Routine AnimationController::BeginGameRoutine(std::vector<NodeRef> views, std::function<void()> onComplete) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (Tile* view = tileOf(views[i])) view->PlayAnimationMoveIn();
        if (i % 2 == 0 && host) host->PlayClick();
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(BEGIN_GAME_END_WAIT);
    if (onComplete) onComplete();
}

// ---- a matched pair

void AnimationController::PlayMatchTileAnimation(Tile* tile1, Tile* tile2, int addScore, int scoreMultiplier,
                                                 std::function<void()> onComplete) {
    // Without a full pair no score is shown, but onComplete still runs, at once, so the caller is
    // not left waiting.
    if (!tile1 || !tile2) {
        if (onComplete) onComplete();
        return;
    }
    tile1->PlayVisualUnSelect();
    tile2->PlayVisualUnSelect();
    // Earlier motion is stopped before the positions are read, because the midpoint and the tween
    // targets are worked out from them just once.
    tile1->StopMotion();
    tile2->StopMotion();
    Node* n1 = tile1->GetNode();
    Node* n2 = tile2->GetNode();
    // From here on tile1 is the left one, whichever order the caller gave. The spread moves it
    // left and the slam puts its right edge on the midpoint, so without the swap the tiles would
    // cross.
    if (n1->WorldPosition().x >= n2->WorldPosition().x) {
        std::swap(tile1, tile2);
        std::swap(n1, n2);
    }
    const Vec3 p1 = n1->WorldPosition(), p2 = n2->WorldPosition();
    const Vec3 mid{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, topLayertransform->WorldPosition().z};
    // Half widths make the edges meet, not the centres: with tiles 2 wide at x 2 and 6 the
    // midpoint is 4, the centres end at 3 and 5, and the edges touch at 4.
    const float half1 = tile1->SpriteSize().x / 2, half2 = tile2->SpriteSize().x / 2;

    auto seq = engine::Sequence::Create();
    seq->Append(Tween::Move(n1, {p1.x - MATCH_SPREAD_DISTANCE, mid.y, mid.z}, MATCH_SPREAD_SECONDS));
    // Join runs this beside the move just appended. The tiles get depths 1 apart so that they do
    // not tie where they overlap.
    seq->Join(Tween::Move(n2, {p2.x + MATCH_SPREAD_DISTANCE, mid.y, mid.z - 1}, MATCH_SPREAD_SECONDS));
    seq->Append(Tween::MoveX(n1, mid.x - half1, MATCH_SLAM_SECONDS)->SetEase(engine::Ease::OutBounce));
    seq->Join(Tween::MoveX(n2, mid.x + half2, MATCH_SLAM_SECONDS)->SetEase(engine::Ease::OutBounce));
    NodeRef self = GetNode()->Ref();
    // Set at a fixed time in the sequence, so a change to the spread or slam seconds does not move
    // the sound with it. The host gets an index from zero: multiplier 1 passes 0.
    seq->InsertCallback(MATCH_COLLIDE_SOUND_AT, [this, self, scoreMultiplier] {
        if (self && host) host->PlayCollideTiles(scoreMultiplier - 1);
    });
    ViewRef v1(tile1), v2(tile2);
    // The tiles are removed before the test on self, since each has its own reference and needs
    // nothing from this object. Score and onComplete are dropped once this node is gone.
    seq->AppendCallback([this, self, v1, v2, mid, addScore, onComplete] {
        if (Tile* t = v1.get()) t->RemoveVisually(0);
        if (Tile* t = v2.get()) t->RemoveVisually(0);
        if (!self) return;  // the scene is gone
        ShowScore(addScore, mid);
        if (onComplete) onComplete();
    });
}

// ---- freed bears, honey tiles, the board at a win

engine::SequencePtr AnimationController::PlayFreeMultipleBearClothAnimation(const std::vector<Tile*>& list,
                                                                            int scoreEachTile, Tile* luggage,
                                                                            std::function<void()> onComplete,
                                                                            float delayEach) {
    auto seq = engine::Sequence::Create();
    NodeRef self = GetNode()->Ref();
    // A null entry is skipped but keeps its time slot: with a delay of 0.1 the entry at index 3
    // starts at 0.3 even if index 2 is null.
    for (std::size_t a = 0; a < list.size(); ++a) {
        Tile* view = list[a];
        if (!view) continue;
        view->ResetToNormal();
        ViewRef ref(view);
        // Remembered now because the view may be destroyed by the time done runs; the score then
        // appears where the tile stood at the start.
        const Vec3 fallback = view->GetNode()->WorldPosition();
        auto done = [this, self, ref, fallback, scoreEachTile] {
            // self is tested before anything reached through this, host included, because the
            // captured pointer cannot tell whether the controller still exists.
            if (!self) return;
            Tile* t = ref.get();
            ShowScore(scoreEachTile, t ? t->GetNode()->WorldPosition() : fallback);
            if (host) host->PlayFreeBear();
        };
        // Each tile's own sequence is nested at its start time. They overlap when delayEach is
        // shorter than one animation, and the outer sequence completes after the last of them.
        seq->Insert(float(a) * delayEach,
                    luggage ? PlayCollectClothAnimation(view, luggage, done) : PlayFreeTileAnimation(view, done));
    }
    seq->OnComplete([self, onComplete] {
        if (self && onComplete) onComplete();
    });
    return seq;
}

engine::SequencePtr AnimationController::PlayFreeTileAnimation(Tile* bearTile, std::function<void()> onComplete) {
    auto seq = engine::Sequence::Create();
    NodeRef self = GetNode()->Ref();
    // A null tile still yields a sequence that reports completion, so callers can nest or await
    // the result without a test of their own.
    if (!bearTile) {
        seq->AppendCallback([self, onComplete] {
            if (self && onComplete) onComplete();
        });
        return seq;
    }
    bearTile->StopMotion();
    Node* n = bearTile->GetNode();
    // Only z changes, so the tile rises to the top layer over its own place while it scales.
    seq->Append(Tween::MoveZ(n, topLayertransform->WorldPosition().z, FREE_TILE_SECONDS));
    seq->Join(Tween::Scale(n, FREE_TILE_SCALE, FREE_TILE_SECONDS));
    ViewRef ref(bearTile);
    seq->AppendCallback([self, ref, onComplete] {
        if (Tile* t = ref.get()) t->RemoveVisually(0);
        if (self && onComplete) onComplete();
    });
    return seq;
}

engine::SequencePtr AnimationController::PlayCollectClothAnimation(Tile* cloth, Tile* luggage,
                                                                   std::function<void()> onComplete) {
    // With no luggage the tile is freed where it stands; a null cloth is passed on too, as
    // PlayFreeTileAnimation accepts null.
    if (!cloth || !luggage) return PlayFreeTileAnimation(cloth, std::move(onComplete));
    auto seq = engine::Sequence::Create();
    NodeRef self = GetNode()->Ref();
    cloth->StopMotion();
    Node* n = cloth->GetNode();
    // Read once, so a luggage tile that moves during the flight is not followed.
    const Vec3 bag = luggage->GetNode()->WorldPosition();
    seq->Append(Tween::Move(n, {bag.x, bag.y, topLayertransform->WorldPosition().z}, FREE_TILE_SECONDS));
    seq->Join(Tween::Scale(n, FREE_TILE_SCALE, FREE_TILE_SECONDS));
    ViewRef ref(cloth);
    seq->AppendCallback([self, ref, onComplete] {
        if (Tile* t = ref.get()) t->RemoveVisually(0);
        if (self && onComplete) onComplete();
    });
    return seq;
}

engine::SequencePtr AnimationController::PlayFreeMultipleTileAnimation(const std::vector<Tile*>& list,
                                                                       int scoreEachTile,
                                                                       std::function<void()> onComplete,
                                                                       float delayEach) {
    auto seq = engine::Sequence::Create();
    NodeRef self = GetNode()->Ref();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Tile* view = list[i];
        if (!view) continue;
        const float at = float(i) * delayEach;
        // Taken before RemoveVisually is called, so the score does not depend on the view still
        // being there.
        const Vec3 position = view->GetNode()->WorldPosition();
        auto removal = view->RemoveVisually(0);
        removal->OnComplete([this, self] {
            if (self && host) host->PlayFreeBear();
        });
        seq->Insert(at, removal);
        // The score shows as a removal starts, while the host's sound waits for that removal to
        // complete.
        seq->InsertCallback(at, [this, self, position, scoreEachTile] {
            if (self) ShowScore(scoreEachTile, position);
        });
    }
    // Appended after the inserts, so the celebration begins when the last removal has ended. An
    // empty list goes straight to it, and onComplete still follows after WIN_WAIT_SECONDS.
    seq->AppendCallback([this, self] {
        if (self) PlayEffectWin();
    });
    seq->AppendInterval(WIN_WAIT_SECONDS);
    seq->OnComplete([self, onComplete] {
        if (self && onComplete) onComplete();
    });
    seq->SetTarget(GetNode());
    return seq;
}

// ---- shuffle

void AnimationController::PlayAnimationShuffle(std::vector<Tile*> tilesObject, std::function<void()> shuffleAction,
                                               std::function<void()> OnComplete) {
    // Descending ID is the order of leaving; the routine reads the same list backwards for the
    // return.
    StartRoutine(ShuffleRoutine(refsOf(sortedById(std::move(tilesObject), false)), std::move(shuffleAction),
                                std::move(OnComplete)));
}

engine::Routine AnimationController::ShuffleRoutine(std::vector<NodeRef> views, std::function<void()> shuffleAction,
                                                    std::function<void()> onComplete) {
    // Away one by one, then in fives.
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (Tile* view = tileOf(views[i])) view->PlayAnimationMoveOut();
        // The wait falls on multiples of the group size: with groups of five, after indexes 0, 5
        // and 10, so one tile leaves alone and then five at a time.
        if (i % SHUFFLE_GROUP == 0) co_await engine::WaitSeconds(SHUFFLE_STEP_WAIT);
    }
    co_await engine::WaitSeconds(SHUFFLE_AWAY_WAIT);
    if (host) {
        host->ShowToast("Shuffling...");
        host->PlayShuffleSound();
    }
    co_await engine::WaitSeconds(SHUFFLE_TOAST_WAIT);
    // Runs between the two passes, when the tiles have been sent away and not yet called back, so
    // the change of the board is not seen. It runs even if the list was empty.
    if (shuffleAction) shuffleAction();
    // Back in the other order: ascending ID.
    const std::size_t count = views.size();
    for (std::size_t j = 0; j < count; ++j) {
        // IDs 9, 4, 1 left in that order and come back as 1, 4, 9. The index cannot underflow,
        // because j stays below count.
        if (Tile* view = tileOf(views[count - 1 - j])) view->PlayAnimationMoveIn();
        if (j % SHUFFLE_GROUP == 0) {
            if (host) host->PlayClick();
            co_await engine::WaitSeconds(SHUFFLE_STEP_WAIT);
        }
    }
    if (onComplete) onComplete();
}

// ---- boosters and items

void AnimationController::PlayAnimationReplaceTile(const std::vector<Data::TilePtr>& list, BoardView& boardView,
                                                   std::function<void()> onComplete) {
    // Copies the tile data and drops null entries, so the other overload works on plain values.
    std::vector<Data::TileData> tiles;
    for (const auto& t : list)
        if (t) tiles.push_back(*t);
    PlayAnimationReplaceTile(tiles, boardView, std::move(onComplete));
}

void AnimationController::PlayAnimationReplaceTile(const std::vector<Data::TileData>& list, BoardView& boardView,
                                                   std::function<void()> onComplete) {
    auto seq = engine::Sequence::Create();
    NodeRef self = GetNode()->Ref();
    for (const auto& tile : list) {
        // GetTile may find no view; the ViewRef is then empty and that step plays only its sound
        // and its wait.
        ViewRef ref(boardView.GetTile(tile.ID));  // looked up once, now
        const int value = tile.value;
        const Data::TileType type = tile.type;
        // Value and type are captured by copy because list belongs to the caller and may be gone
        // when the step runs. Steps follow one another, REPLACE_TILE_WAIT apart.
        seq->AppendCallback([this, self, ref, value, type] {
            if (Tile* view = ref.get()) {
                view->RefreshImage(value, type);
                view->PlayAnimationReplaceTile();
            }
            if (self && host) host->PlayStarMap();
        });
        seq->AppendInterval(REPLACE_TILE_WAIT);
    }
    seq->AppendCallback([self, onComplete] {
        if (self && onComplete) onComplete();
    });
    seq->SetTarget(GetNode());
}

void AnimationController::PlayAnimationAddTime(std::function<void()> onComplete) {
    if (EffectTime) {
        EffectTime->scale = EffectScale();
        EffectTime->GetNode()->SetWorldPosition(EffectCentre());
        // Nothing waits for this effect: onComplete is timed by ADD_TIME_WAIT in the sequence
        // below, and so also runs when EffectTime is missing.
        EffectTime->PlayEffect(nullptr);
    }
    auto seq = engine::Sequence::Create();
    NodeRef self = GetNode()->Ref();
    seq->AppendCallback([this, self] {
        if (self) ShowText("+1 min");
    });
    seq->AppendInterval(ADD_TIME_WAIT);
    seq->AppendCallback([self, onComplete] {
        if (self && onComplete) onComplete();
    });
    seq->SetTarget(GetNode());
}

void AnimationController::PlayEffectBomb() {
    if (!EffectBomb) return;
    // An earlier run still going would reach its last callback and switch the effect off in the
    // middle of this one.
    if (bombTween_) bombTween_->Kill();
    const float s = EffectScale();
    EffectBomb->SetWorldPosition(EffectCentre());
    EffectBomb->SetLocalScale({0.3f * s, 0.3f * s, 1});
    // The previous run faded the node to 0, so alpha has to be restored before it shows again.
    EffectBomb->SetAlpha(1);
    EffectBomb->SetActive(true);
    auto seq = engine::Sequence::Create();
    seq->Append(Tween::Scale(EffectBomb, 1.2f * s, 0.5f)->SetEase(engine::Ease::OutExpo));
    seq->Append(Tween::Fade(EffectBomb, 0, 0.8f));
    // Growing takes 0.5 s and fading 0.8 s, 1.3 s together; the interval fills up the rest, so
    // BOMB_EFFECT_SECONDS must not be less than that.
    seq->AppendInterval(BOMB_EFFECT_SECONDS - 1.3f);
    NodeRef effect = EffectBomb->Ref();
    seq->AppendCallback([effect] {
        if (effect) effect->SetActive(false);
    });
    seq->SetTarget(EffectBomb);
    bombTween_ = seq;
}

// onFinish goes to the effect to be called, or runs at once when there is no effect, so the
// caller's flow goes on either way.
void AnimationController::playEffectLightFreeTiles(std::function<void()> onFinish) {
    if (!EffectLight) {
        if (onFinish) onFinish();
        return;
    }
    EffectLight->scale = EffectScale();
    EffectLight->GetNode()->SetWorldPosition(EffectCentre());
    EffectLight->PlayEffect(std::move(onFinish));
}

void AnimationController::PlayEffectStar(Node* tileTransform, Node* comboOrbTransform) {
    if (!tileTransform) return;
    Node* orbParent = comboOrbTransform ? comboOrbTransform->Parent() : nullptr;
    engine::Camera* camera = Cam();
    // An orb outside a canvas, or a missing camera or orb, falls back to the star in the world.
    // With no orb both ends are the tile, so the star grows there without flying.
    if (!orbParent || !comboOrbTransform->GetInParent<engine::Canvas>() || !camera) {
        PlayEffectStar(tileTransform->WorldPosition(),
                       comboOrbTransform ? WorldPointOf(comboOrbTransform) : tileTransform->WorldPosition());
        return;
    }
    // An orb on the HUD: the star flies on the HUD's canvas, in front of its bars, and
    // stays on the orb (canvas units do not move when the camera refits the board).
    if (EffectStar) EffectStar->SetActive(false);
    // One star is reused from flight to flight. It is made again when the reference is empty or
    // the orb has a new parent, since both ends of the flight are in that parent's units.
    if (!effectStarOnOrb_ || effectStarOnOrb_->Parent() != orbParent) {
        if (effectStarOnOrb_) effectStarOnOrb_->Destroy();
        Node* star = spriteNode("EffectStarOnOrb", orbParent, "UI/Effects", "starParticle");
        star->Get<engine::SpriteRenderer>()->SetSize({STAR_CANVAS_SIZE, STAR_CANVAS_SIZE});
        effectStarOnOrb_ = star->Ref();
    }
    Node* star = effectStarOnOrb_.Get();
    star->SetAsLastSibling();
    // A second match can come while the star is still flying; its old tweens would pull against
    // the new ones.
    engine::Tweens::Kill(star);
    // From the tile's point on screen, in the orb's parent's units.
    const Vec2 screen = camera->WorldToScreenPoint(tileTransform->WorldPosition());
    // The reverse of WorldPointOf: with a design width of 1000, screen x 400 becomes canvas x
    // -100.
    const Vec2 canvas{screen.x - engine::Screen::DesignWidth() / 2, screen.y - engine::Screen::DesignHeight() / 2};
    engine::Affine toLocal;
    Vec2 from = canvas;
    // A parent whose transform cannot be inverted, such as one scaled to zero, leaves the canvas
    // point as it is.
    if (orbParent->WorldTransform().Invert(toLocal)) from = toLocal.Apply(canvas);
    // Star and orb share a parent, so the orb's local position needs no conversion.
    const Vec3 to = comboOrbTransform->LocalPosition();
    star->SetLocalPosition({from.x, from.y, 0});
    star->SetLocalScale({0, 0, 1});
    star->SetActive(true);
    Tween::Scale(star, Vec3{1, 1, 1}, STAR_SECONDS)->SetEase(engine::Ease::OutBack, STAR_OVERSHOOT);
    starTween_ = Tween::LocalMove(star, {to.x, to.y, 0}, STAR_SECONDS);
}

Node* AnimationController::EffectStarOnOrb() const { return effectStarOnOrb_.Get(); }

// Flies the world star from tile to orb while it grows from nothing. Both tweens last
// STAR_SECONDS, and the star stays visible on arrival until HideEffectStar or a flight on the
// canvas hides it.
void AnimationController::PlayEffectStar(Vec3 tileWorld, Vec3 orbWorld) {
    if (!EffectStar) return;
    engine::Tweens::Kill(EffectStar);
    const float z = EffectStar->WorldPosition().z;  // keeps its own depth
    EffectStar->SetWorldPosition({tileWorld.x, tileWorld.y, z});
    EffectStar->SetLocalScale({0, 0, 1});
    EffectStar->SetActive(true);
    Tween::Scale(EffectStar, Vec3{1, 1, 1}, STAR_SECONDS)->SetEase(engine::Ease::OutBack, STAR_OVERSHOOT);
    starTween_ = Tween::Move(EffectStar, {orbWorld.x, orbWorld.y, z}, STAR_SECONDS);
}

// Hides both stars, as either may have flown last. The canvas one comes first so that a missing
// EffectStar does not cut it short.
void AnimationController::HideEffectStar() {
    if (Node* star = effectStarOnOrb_.Get()) {
        engine::Tweens::Kill(star);
        star->SetActive(false);
    }
    if (!EffectStar) return;
    engine::Tweens::Kill(EffectStar);
    EffectStar->SetActive(false);
}

void AnimationController::PlayEffectWin() {
    // Comes before the null test, so the celebration is heard even without the visual effect.
    if (host) host->PlayCelebrate();
    if (!EffectWin) return;
    const float s = EffectScale();
    EffectWin->SetWorldPosition(EffectCentre());
    EffectWin->SetLocalScale({s, s, 1});
    EffectWin->SetActive(true);
    EffectWin->SetAlpha(1);
    // The glow swells, the ring bursts and the confetti falls out of the centre.
    for (std::size_t i = 0; i < EffectWin->ChildCount(); ++i) {
        Node* c = EffectWin->Child(i);
        // A replay may begin while the parts still move or fade, so each one is stopped and reset
        // before its new tweens start.
        engine::Tweens::Kill(c);
        c->SetAlpha(1);
        if (c->Name() == "Glow") {
            c->SetLocalScale({2, 2, 1});
            Tween::Scale(c, 7.f, 0.6f)->SetEase(engine::Ease::OutCubic);
            Tween::Fade(c, 0, 1.2f)->SetDelay(1.2f);
        } else if (c->Name() == "Ring") {
            c->SetLocalScale({0.2f, 0.2f, 1});
            Tween::Scale(c, 4.f, 0.8f)->SetEase(engine::Ease::OutCubic);
            Tween::Fade(c, 0, 0.8f);
        } else {
            // 2.39996 radians is the golden angle, about 137.5 degrees, which keeps neighbouring
            // pieces from lining up. Child 2 gets angle 4.8 and radius 4.4, and lands near (0.4,
            // -5.9) once the 1.5 drop is taken off.
            const float angle = float(i) * 2.39996f;  // spread round the circle
            const float r = 3.f + float(i % 5) * 0.7f;
            c->SetLocalPosition({0, 0, -0.01f});
            c->SetRotation(0);
            Tween::LocalMove(c, {std::cos(angle) * r, std::sin(angle) * r - 1.5f, -0.01f}, 1.6f)
                ->SetEase(engine::Ease::OutCubic);
            Tween::Rotate(c, 360.f + float(i) * 30.f, 1.6f);
            Tween::Fade(c, 0, 0.6f)->SetDelay(1.6f);
        }
    }
    // The timer's target is the effect node, not its children, so the kills in the loop do not
    // stop it; left alone, it would hide this new run early.
    if (winTween_) winTween_->Kill();
    NodeRef effect = EffectWin->Ref();
    // A tween that changes nothing serves as the timer. Its 2.4 s match the slowest part, the
    // glow, with 1.2 s of delay and 1.2 s of fade; the confetti is done at 2.2 s.
    winTween_ = Tween::Value(0, 1, 2.4f, [](float) {})->SetTarget(EffectWin)->OnComplete([effect] {
        if (effect) effect->SetActive(false);
    });
}

// ---- floating labels

void AnimationController::ShowScore(int score, Vec3 position) {
    // Turns a world position into the screen point the host expects. Without a host or a camera
    // the label is dropped silently, and the animation goes on.
    engine::Camera* camera = Cam();
    if (!host || !camera) return;
    host->ShowScore(score, camera->WorldToScreenPoint(position));
}

void AnimationController::ShowText(const std::string& text) {
    engine::Camera* camera = Cam();
    if (!host || !camera) return;
    // Text has no tile to belong to, so it goes to the effects' centre.
    const Vec3 c = EffectCentre();
    host->ShowText(text, camera->WorldToScreenPoint({c.x, c.y, topLayertransform->WorldPosition().z}));
}

}  // namespace Mahjong::Gameplay

#pragma once
// Every multi-step animation of the gameplay screen: the opening of a level, a matched
// pair flying together, freed bears and honey tiles flying into the bag, the board cleared
// at a win, the shuffle, the tiles replaced by pre-start boosters, "+1 min", and the bomb,
// highlight, star and win effects. It decides the timing and order of the steps and asks
// the tile views for their own small animations; the gameplay controller starts these and
// goes on in their completion callbacks.
//
// It knows nothing of the gameplay controller: sounds, the toast and the floating labels
// go through an AnimationHost that the controller implements (every hook does nothing by
// default). Routines and sequences are bound to the controller's node and stop with it.

#include <functional>
#include <string>
#include <vector>

#include "board/TileData.h"
#include "board_view/BoardView.h"
#include "board_view/Tile.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace Mahjong::Gameplay {

// What the animations need from the scene around them.
class AnimationHost {
public:
    virtual ~AnimationHost() = default;
    // Sounds.
    virtual void PlayClick() {}
    virtual void PlayCollideTiles(int /*pitch*/) {}  // 0 at x1 .. 9 at x10
    virtual void PlayFreeBear() {}
    virtual void PlayCelebrate() {}
    virtual void PlayShuffleSound() {}
    virtual void PlayStarMap() {}
    virtual void PlayHighlightSound() {}
    // The one-line toast ("Shuffling...").
    virtual void ShowToast(const std::string& /*text*/) {}
    // Floating labels at a screen point (design pixels, origin bottom-left): the score
    // pool places them in the top effect layer.
    virtual void ShowScore(int /*score*/, engine::Vec2 /*screenPoint*/) {}
    virtual void ShowText(const std::string& /*text*/, engine::Vec2 /*screenPoint*/) {}
};

// An effect object that plays its own animation when shown and reports its end.
class ItemEffect : public engine::Behaviour {
public:
    static constexpr float DEFAULT_SECONDS = 1.0f;

    // Run when the effect ends.
    std::function<void()> onFinishEffect;
    AnimationHost* host = nullptr;
    float duration = DEFAULT_SECONDS;
    // The size the effect is drawn at (the controller sets it from the camera's zoom).
    float scale = 1;

    // Remembers onFinish, shows the object, plays its sound and its animation.
    void PlayEffect(std::function<void()> onFinish);
    // The end of the effect's animation: runs the remembered action, hides the object.
    void OnFinish();
    virtual void playSound() {}
    bool IsPlaying() const { return playing_; }

protected:
    // The look of the effect; the default grows a glow and fades it out.
    virtual void Animate();
    bool playing_ = false;
    engine::TweenPtr running_;
};

// The highlight booster's effect: its sound is the highlight sound.
class LightItemEffect : public ItemEffect {
public:
    void playSound() override;

protected:
    void Animate() override;
};

class AnimationController : public engine::Behaviour {
public:
    // Timings of the sequences.
    static constexpr float BEGIN_GAME_END_WAIT = 0.5f;
    static constexpr float MATCH_SPREAD_SECONDS = 0.3f;
    static constexpr float MATCH_SLAM_SECONDS = 0.3f;
    static constexpr float MATCH_SPREAD_DISTANCE = 2.f;
    static constexpr float MATCH_COLLIDE_SOUND_AT = 0.4f;
    static constexpr float FREE_TILE_SECONDS = 0.3f;
    static constexpr float FREE_TILE_SCALE = 2.f;
    static constexpr float WIN_WAIT_SECONDS = 2.f;
    static constexpr float SHUFFLE_STEP_WAIT = 0.048f;
    static constexpr float SHUFFLE_AWAY_WAIT = 0.48f;
    static constexpr float SHUFFLE_TOAST_WAIT = 0.5f;
    static constexpr int SHUFFLE_GROUP = 5;
    static constexpr float REPLACE_TILE_WAIT = 0.2f;
    static constexpr float ADD_TIME_WAIT = 1.f;
    static constexpr float BOMB_EFFECT_SECONDS = 2.f;
    static constexpr float STAR_SECONDS = 0.5f;
    static constexpr float STAR_OVERSHOOT = 5.f;
    static constexpr float STAR_CANVAS_SIZE = 150.f;  // design pixels, on a HUD orb
    // In front of every tile layer.
    static constexpr float TOP_LAYER_DEPTH = -100.f;

    // Set up with the scene; Awake makes what is missing (the top layer, the effects).
    engine::Node* topLayertransform = nullptr;
    engine::Node* cameraPosition = nullptr;  // the centre of the play area (the camera's node when null)
    engine::Camera* cam = nullptr;           // the main camera when null
    engine::Node* EffectWin = nullptr;
    engine::Node* EffectBomb = nullptr;
    engine::Node* EffectStar = nullptr;
    ItemEffect* EffectTime = nullptr;
    ItemEffect* EffectLight = nullptr;
    AnimationHost* host = nullptr;

    void Awake() override;
    void SetHost(AnimationHost* h);

    // Opening: views in ascending ID move in one per frame, every other one clicks; 0.5 s
    // after the last has started, onComplete.
    void PlayAnimationBeginGame(std::vector<Tile*> tilesObject, std::function<void()> onComplete);
    // The pair jumps to the top layer, spreads apart and slams together at its midpoint;
    // at 0.6 s both shrink away, the score floats up and onComplete runs.
    void PlayMatchTileAnimation(Tile* tile1, Tile* tile2, int addScore, int scoreMultiplier,
                                std::function<void()> onComplete);
    // Freed bears (or, with the honey bag given, honey tiles flying into it), one every
    // delayEach seconds, each with its floating score and the free-bear sound.
    engine::SequencePtr PlayFreeMultipleBearClothAnimation(const std::vector<Tile*>& list, int scoreEachTile,
                                                           Tile* luggage, std::function<void()> onComplete,
                                                           float delayEach);
    engine::SequencePtr PlayFreeTileAnimation(Tile* bearTile, std::function<void()> onComplete);
    engine::SequencePtr PlayCollectClothAnimation(Tile* cloth, Tile* luggage, std::function<void()> onComplete);
    // The board cleared at a win: one removal every delayEach seconds, the win effect, 2 s.
    engine::SequencePtr PlayFreeMultipleTileAnimation(const std::vector<Tile*>& list, int scoreEachTile,
                                                      std::function<void()> onComplete, float delayEach);
    // Tiles leave (descending ID, singly then in fives), "Shuffling...", shuffleAction
    // deals and shows the new values, tiles come back (ascending ID).
    void PlayAnimationShuffle(std::vector<Tile*> tilesObject, std::function<void()> shuffleAction,
                              std::function<void()> OnComplete);
    // Each listed tile's view gets its new face and a burst, 0.2 s apart.
    void PlayAnimationReplaceTile(const std::vector<Data::TilePtr>& list, BoardView& boardView,
                                  std::function<void()> onComplete);
    void PlayAnimationReplaceTile(const std::vector<Data::TileData>& list, BoardView& boardView,
                                  std::function<void()> onComplete);
    void PlayAnimationAddTime(std::function<void()> onComplete);
    void PlayEffectBomb();
    void playEffectLightFreeTiles(std::function<void()> onFinish);
    // The star flies from the tile to the combo orb (a world node, or a node under a
    // canvas, whose point is seen through the camera) and stays there until hidden.
    void PlayEffectStar(engine::Node* tileTransform, engine::Node* comboOrbTransform);
    void PlayEffectStar(engine::Vec3 tileWorld, engine::Vec3 orbWorld);
    void HideEffectStar();
    // The star on a HUD orb (made by the first PlayEffectStar to one), or null.
    engine::Node* EffectStarOnOrb() const;
    void PlayEffectWin();
    void ShowScore(int score, engine::Vec3 position);
    void ShowText(const std::string& text);

    // The camera in use and the world point of a node (canvas nodes through the camera).
    engine::Camera* Cam() const;
    engine::Vec3 WorldPointOf(engine::Node* node) const;

private:
    engine::Routine BeginGameRoutine(std::vector<engine::NodeRef> views, std::function<void()> onComplete);
    engine::Routine ShuffleRoutine(std::vector<engine::NodeRef> views, std::function<void()> shuffleAction,
                                   std::function<void()> onComplete);
    engine::Vec3 EffectCentre() const;
    float EffectScale() const;
    engine::TweenPtr winTween_, bombTween_, starTween_;
    engine::NodeRef effectStarOnOrb_;
};

}  // namespace Mahjong::Gameplay

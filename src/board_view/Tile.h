#pragma once
// What the player sees of one tile: its face, the selection tint, the darkened look of a
// tile the highlight booster shows as not free, the hint glow, the shake of a blocked
// tile, the move in and out of the opening and the shuffle, and the shrinking removal.
// A tile view knows its tile only by ID; the board view makes it and the gameplay
// controller and the animation sequences call it.
//
// The view's node holds the collider over its picture (face and thickness). Its first
// child, "Visual", is what moves in from 24 units above and out again; under it sit
// "Face" (the face picture,
// `tileImage`, whose colour tints the face and everything drawn on it), "Hint" (the glow),
// "Particle" (the burst of a replaced tile) and the editor's "TutorialPointer".

#include <functional>
#include <memory>
#include <string>

#include "board/TileType.h"
#include "board_view/BoardSight.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace Mahjong::Gameplay {

// Which of the six kinds of tile view a tile gets.
enum class TileTemplate { Normal, BigBear, BigBear2, Wrapped, DoubleWrapped, Luggage };
TileTemplate TemplateFor(Data::TileType type, Data::WrappedType wrappedType);

class Tile : public engine::Behaviour {
public:
    // Tints and timings of the visual states.
    static constexpr engine::Color SELECT_COLOR{0, 0.75f, 1};
    static constexpr engine::Color DARKEN_COLOR{0.5f, 0.5f, 0.5f};
    static constexpr float RESET_FADE_SECONDS = 0.3f;
    static constexpr float DARKEN_FADE_SECONDS = 0.5f;
    static constexpr float SHAKE_DISTANCE = 0.1f;
    static constexpr float SHAKE_STEP_SECONDS = 0.1f;
    static constexpr float REMOVE_SECONDS = 0.3f;
    // Where the visual part starts before the opening brings it down.
    static constexpr float MOVE_IN_HEIGHT = 24.f;
    static constexpr float MOVE_IN_SECONDS = 0.4f;
    static constexpr float MOVE_OUT_SECONDS = 0.35f;
    static constexpr float HINT_FADE_SECONDS = 0.25f;
    static constexpr float HINT_PULSE_SECONDS = 0.6f;
    static constexpr float PARTICLE_SECONDS = 0.5f;
    // The names of the animation states.
    static constexpr const char* STATE_MOVE_IN = "TileMoveIn";
    static constexpr const char* STATE_MOVE_OUT = "TileMoveOut";
    static constexpr const char* STATE_SHOW_HINT = "showHint";
    static constexpr const char* STATE_HIDE_HINT = "hideHint";

    // The tile's ID (layer * 10000 + column * 100 + row of its top-left cell).
    int ID = 0;
    // The face picture; its node's colour tints the face.
    engine::SpriteRenderer* tileImage = nullptr;
    // The hint glow; a view without one ignores hint requests.
    engine::Node* hintImage = nullptr;
    bool isPlayingShake = false;
    // The burst of a tile turned into a special tile.
    engine::Node* particle = nullptr;
    // The editor's wrap overlay and its two pictures, and its pointer mark.
    engine::Node* WrappedLayer = nullptr;
    engine::SpritePtr singleWrappedSprite;
    engine::SpritePtr doubleWrappedSprite;
    engine::Node* TutorialPointer = nullptr;
    // Played by PlayVisualSelect (the board view passes its own hook on).
    std::function<void()> selectSound;

    // Builds the view's parts under its node; called by the board view once, right after
    // the behaviour is added.
    virtual void Build(TileTemplate kind, int widthCells, int heightCells, const BoardGeometry& geometry);

    // The face of a kind and value (the sprite store's picture); the honey bag and the
    // big bears keep their own pictures.
    virtual void RefreshImage(int value, Data::TileType type);
    void PlayVisualSelect();
    void PlayVisualUnSelect();
    void ResetToNormal();
    virtual void playVisualDarken();
    void PlayVisualHint();
    void PlayVisualUnHint();
    void PlayShakeEffect();
    // Fades back to normal, waits delay seconds, shrinks to nothing in 0.3 s and destroys
    // the view. The returned sequence may be placed into another one (in the same frame)
    // or given a completion of its own; the destruction is part of it.
    engine::TweenPtr RemoveVisually(float delay);
    engine::TweenPtr PlayAnimationMoveIn();
    engine::TweenPtr PlayAnimationMoveOut();
    void PlayAnimationReplaceTile();
    void ShowWrapped(bool isDoubleWrapped);
    void HideWrapped();
    void ShowTutPointer();
    void HideTutPointer();

    // Reading the view (the animations, the HUD, tests).
    engine::Node* Visual() const;
    engine::Node* FaceNode() const { return tileImage ? tileImage->GetNode() : nullptr; }
    engine::Color FaceColor() const;
    // The world size of the face picture.
    engine::Vec2 SpriteSize() const;
    TileTemplate Template() const { return template_; }
    int WidthCells() const { return width_; }
    int HeightCells() const { return height_; }
    bool IsHinted() const { return hinted_; }
    bool IsRemoving() const { return removing_; }
    // The name of the animation state played last ("" before any).
    const std::string& LastState() const { return lastState_; }
    // The centre of the face in world space (where a finger would touch it).
    engine::Vec3 FaceWorldCenter() const;
    // Where the whole picture (face and thickness: what a touch hits) and the face alone
    // lie in world space.
    SightRect PictureWorldRect() const;
    SightRect FaceWorldRect() const;
    // Stops what moves the whole view (a shake) where it stands, before a flight.
    void StopMotion();
    // Taking the view off the board's touch: its collider stops answering.
    void SetTouchable(bool on);

protected:
    engine::Node* MakeSpriteChild(engine::Node* parent, const char* name, engine::SpritePtr sprite, bool active);
    void KillFaceFades();

    TileTemplate template_ = TileTemplate::Normal;
    int width_ = 2, height_ = 2;
    BoardGeometry geometry_;
    bool hinted_ = false;
    bool removing_ = false;
    std::string lastState_;
    // A picture of the template's own that RefreshImage keeps (big bears, honey bag).
    engine::SpritePtr ownPicture_;
    engine::TweenPtr hintTween_;
    engine::TweenPtr visualTween_;
};

// A wrapped or double-wrapped tile: the wrap pieces of each side, closed or open, and the
// lock mark that shows while the tile is not free.
class WrappedTile : public Tile {
public:
    engine::Node* closeLeft = nullptr;
    engine::Node* closeRight = nullptr;
    engine::Node* closeTop = nullptr;  // double-wrapped only
    engine::Node* closeBottom = nullptr;
    engine::Node* openLeft = nullptr;
    engine::Node* openRight = nullptr;
    engine::Node* openTop = nullptr;
    engine::Node* openBottom = nullptr;
    engine::Node* dot = nullptr;

    void Build(TileTemplate kind, int widthCells, int heightCells, const BoardGeometry& geometry) override;
    // Shows which sides are open; covered (not open above), every side counts as closed.
    void refreshWrapped(bool isOpenLeft, bool isOpenRight, bool isOpenTop, bool isOpenBottom, bool isOpenAbove);
    bool IsDoubleWrapped() const { return closeTop != nullptr; }
    bool LockShown() const { return dot && dot->ActiveSelf(); }
};

// The honey bag: a jar for each honey tile packed and the count "{collected}/{max}".
class LuggageTile : public Tile {
public:
    static constexpr int DEFAULT_JARS = 8;

    engine::Label* collectedTileText = nullptr;
    engine::Node* grid = nullptr;
    std::vector<engine::Node*> jars;

    void Build(TileTemplate kind, int widthCells, int heightCells, const BoardGeometry& geometry) override;
    void RefreshImage(int value, Data::TileType type) override;  // keeps the bag's picture
    void playVisualDarken() override;                            // the bag is never darkened
    void setCollectedCloth(int collected, int max);

    int ShownJarCount() const;
    int GridColumns() const { return columns_; }
    engine::Vec2 GridCellSize() const { return cell_; }

private:
    void EnsureJars(int count);
    void LayoutGrid(int max);
    int columns_ = 4;
    engine::Vec2 cell_{1, 1.53f};
    std::vector<engine::Node*> slots_;
};

}  // namespace Mahjong::Gameplay

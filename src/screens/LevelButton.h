#pragma once
// The level button of a map: the level number, one or two goal icons, the lock of a level
// not yet open, the face of a hard level, the glow of the level to play next, and the row
// of three stars, whose newly won stars fly in from a point of the screen.

#include <functional>
#include <vector>

#include "board/GameCondition.h"
#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::Screens {

// The star row of a level button.
class StarGroup : public engine::Behaviour {
public:
    engine::Node* parent = nullptr;
    std::vector<engine::ui::Image*> stars;  // three; a won star is tinted white
    engine::Node* StarStartPosition = nullptr;
    // The look of a star not won yet (the template's dim tint).
    engine::Color unwonColor{0.25f, 0.22f, 0.2f, 0.55f};

    // Lights the first `count` stars, dims the others.
    void ShowStars(int count);
    int LitStars() const;
};

class LevelButton : public engine::Behaviour {
public:
    static constexpr float STAR_INTERVAL = 0.3f;
    static constexpr float STAR_FLIGHT = 0.5f;
    static constexpr float STAR_START_SCALE = 12.f;

    engine::ui::Text* levelText = nullptr;
    engine::ui::Image* Image1 = nullptr;
    engine::ui::Image* Image2 = nullptr;
    engine::Node* LockImage = nullptr;
    engine::SpritePtr spriteNormal, spriteBear, spriteClock, spriteLuggage, spriteGold;
    StarGroup* starGroup = nullptr;
    engine::Node* groupObject = nullptr;
    engine::SpritePtr levelHardSprite;
    engine::SpritePtr levelCurrentSprite;  // the face of the level to play next
    engine::ui::Image* btnImg = nullptr;
    engine::ui::Button* button = nullptr;
    engine::Node* hardMark = nullptr;

    int _levelId = 0;
    std::function<void(int)> _onLevelButtonClick;

    // Names itself "level{n}" and shows n, its place among the level buttons beside it plus 1.
    void Awake() override;

    void setInfo(int level, const std::vector<Gameplay::GameCondition>& conditions,
                 std::function<void(int)> OnlevelButtonClick, bool locked, int star);
    void setLevelHard();
    void setCurrent();
    void setStarAnimBeginPositionTransform(engine::Node* t);
    // The stars from `lastStar` to `currentStar` fly in one after the other; the caller
    // places the timeline in its own.
    engine::SequencePtr playStarAnim(int lastStar, int currentStar);
    void setDisable(bool disable);
    void onLevelButtonClick();

    // The room the button takes about its centre, in design units: its touch area and
    // all it may draw (the star row under the face, the hard mark, the lock), whether shown
    // now or not, without the soft glow of the level to play next.
    engine::Rect Room() const;

    bool Locked() const { return locked_; }
    bool Hard() const { return hard_; }
    bool Current() const { return current_; }

private:
    void ShowIcon(engine::ui::Image* image, Gameplay::GameCondition kind);
    engine::SpritePtr IconOf(Gameplay::GameCondition kind) const;
    bool locked_ = false;
    bool hard_ = false;
    bool current_ = false;
};

// Builds one level button (its template) as the last child of parent, centred at `at`.
LevelButton* BuildLevelButton(engine::Node* parent, engine::Vec2 at);

}  // namespace Mahjong::Screens

#pragma once
// The map list ("MapSelectionScene"): a row per map with its name, picture, stars won of
// 180 and its lock; the highest map is at the top. Choosing an open map makes it the
// current one and goes back to the home screen. After a win that opened a new map, the
// list scrolls from the map before it to the new one, the lock fades and a hint points at
// it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "screens/BasicPopup.h"
#include "screens/SceneFlow.h"
#include "services/game/TutorialPresenter.h"

namespace Mahjong::Screens {

class MapItem : public engine::Behaviour {
public:
    static constexpr float UNLOCK_SECONDS = 1.0f;

    int mapID = 0;
    engine::ui::Text* mapName = nullptr;
    engine::ui::Image* thumbnail = nullptr;
    engine::Node* lockImage = nullptr;
    engine::ui::Image* StarFillBar = nullptr;
    engine::ui::Text* starText = nullptr;
    engine::ui::Button* selectButton = nullptr;
    std::function<void(int)> OnMapSelect;

    void SetInfo(int mapId, const std::string& name, engine::SpritePtr thumbnails, bool locked, int currentStar,
                 int totalStar);
    void setLock(bool locked);
    void unlockMapWithAnimation();
    void onButtonMapClick();
    bool Locked() const { return locked_; }

private:
    bool locked_ = false;
};

class MapSelectController : public engine::Behaviour, public IBackHandler {
public:
    static constexpr int STARS_EACH_MAP = 180;
    static constexpr float SCROLL_DELAY = 0.5f;
    static constexpr float SCROLL_SECONDS = 0.5f;

    bool dev_lock = true;
    engine::Node* listMap = nullptr;
    float rowHeight = 300;
    float spacing = 30;
    std::vector<engine::SpritePtr> mapThumbnails;
    TutorialPresenter* tutPresenter = nullptr;
    std::unique_ptr<TutorialManager> tutManager;
    engine::Node* blocker = nullptr;
    engine::ui::ScrollView* scrollRect = nullptr;
    std::vector<MapItem*> maps;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnMapSelect(int mapId);
    void Back();
    void OnBackBtn() override { Back(); }
    float getVerticalNomalizePos(int index) const;
    bool Unlocking() const { return unlocking_; }

private:
    void InitTutorial(int justUnlocked);
    // The step that points at the newly opened row, its message beside the row; queued
    // once the list has scrolled to the row.
    void QueueUnlockStep(int justUnlocked);
    // The rows sit close: the hint gets a room of its own in the list beside the row (above
    // or below it), so it covers none of the others, and the hand pointing up at the row has
    // its own room under it; the row keeps its place on screen.
    // Taken away again (the row still in its place) when the hint closes.
    void OpenHintRoom(engine::Node* row, bool above);
    void CloseHintRoom();
    // Scrolls the list by that much (down the list when positive), within its limits.
    void ScrollListBy(float units);
    void PlayUnlockMapAnimation(int justUnlocked);
    engine::NodeRef hintRoom_;
    engine::NodeRef handRoom_;  // under a row whose hint stands above it: the hand's room
    float hintRoomShift_ = 0;  // how far the room moved the row down the list
    int unlockStep_ = -1;  // the map whose step waits for the scroll (-1: none)
    bool registered_ = false;
    bool unlocking_ = false;
};

// Builds one row (its template) under the list.
MapItem* BuildMapItem(engine::Node* list, float height);
MapSelectController* BuildMapSelectScreen();
void RegisterMapSelectionScreen(SceneFlow& flow);

}  // namespace Mahjong::Screens

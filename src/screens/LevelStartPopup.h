#pragma once
// The level start popup: the level's goals, the four boosters from the inventory or for
// gold, and play, which spends a heart.

#include <array>
#include <functional>
#include <memory>

#include "board/LevelData.h"
#include "screens/AdsBox.h"
#include "screens/BasicPopup.h"
#include "services/game/TutorialPresenter.h"
#include "utils/ItemType.h"
#include "utils/Observable.h"

namespace Mahjong::Gameplay {
class GameplayMissionUI;
class ItemButton;
}  // namespace Mahjong::Gameplay

namespace Mahjong::Screens {

class LevelStartPopup : public BasicPopup {
public:
    static constexpr const char* popupName = "LevelStartPopup";
    static constexpr float LIGHT_PRESS_INTERVAL = 0.3f;
    static const std::array<ItemType, 4> itemTypes;

    engine::ui::Text* titleText = nullptr;
    engine::ui::Image* PopupPanel = nullptr;
    engine::SpritePtr hardSprite;
    engine::Node* MissionGroup = nullptr;
    Gameplay::GameplayMissionUI* TileMission = nullptr;
    Gameplay::GameplayMissionUI* TimeMission = nullptr;
    Gameplay::GameplayMissionUI* BearMission = nullptr;
    Gameplay::GameplayMissionUI* LuggageMission = nullptr;
    Gameplay::GameplayMissionUI* GoldMission = nullptr;
    Gameplay::Data::LevelData levelData;
    int level = 1;
    std::array<Gameplay::ItemButton*, 4> buttons{};
    std::array<engine::Node*, 4> checkedImages{};
    std::array<bool, 4> isCheckedArr{};
    std::array<bool, 4> isFree{};
    AdsBox* adsBox = nullptr;
    std::function<void()> onPlayBtnClick, onClose;
    engine::ui::Button* playButton = nullptr;
    engine::ui::Button* guideBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    double lastTimeStamp = -1000;
    // Anchors for the introduction's messages, and how to close its overlay (set by the
    // tutorial overlay when one is shown over this popup).
    engine::Node* TutPopupTopPosition = nullptr;
    engine::Node* TutPopupMidPosition = nullptr;
    engine::Node* TutPopupBottomPosition = nullptr;
    std::function<void()> closeTutorialOverlay;
    // The level's introduction: its step queue and the overlay over this popup (made
    // only for a level that has one).
    TutorialPresenter* tutPresenter = nullptr;
    std::unique_ptr<TutorialManager> tutManager;

    static LevelStartPopup* Show(engine::Node* parent, const Gameplay::Data::LevelData& levelData, int level,
                                 std::function<void()> onPlayButtonClick, std::function<void()> onClose);

    void Init() override;
    void OnTransitionInComplete() override;
    void OnBackBtn() override { OnCloseBtnClick(); }
    void OnDestroy() override;
    void OnPlayBtnClick();
    void OnCloseBtnClick();
    void OnItemBoostClick(int slot);
    void OnItemLightClick();
    void OnAdsPriceClick();
    void onAdsVideoClick();
    void RefreshSlot(int slot);
    void RefreshAllSlots();
    // The tutorial's hooks: the level's introduction marks a slot free.
    void setupTutorial();
    // Whether the first-time video question replaced this level's introduction.
    bool AskedWatchVideo() const { return askedVideo_; }

private:
    std::array<Subscription, 4> itemValues_;  // the player's count of each slot's item
    void SetChecked(int slot, bool on);
    void CloseTutorial();
    // The queue leaves the event bus (on play, on close, with the popup).
    void DisposeTutorial();
    TutorialManager& Tutorial();
    engine::NodeRef SlotTarget(int slot) const;
    engine::NodeRef PlayTarget() const;
    engine::NodeRef VideoTarget() const;
    void AddIntroduction(std::string_view text, engine::Node* anchor, engine::NodeRef target, bool spotlight,
                         bool thenPlay);
    bool askedVideo_ = false;
};

}  // namespace Mahjong::Screens

#pragma once
// The HUD of the gameplay screen, drawn on a canvas over the board: the top bar with the
// pause button, the score and its bar, the goal displays and the combo orb; the bottom bar
// with the five in-game item buttons. It holds no game logic: the controller subscribes
// its displays to the counters and calls it. It also fits the gameplay camera to the board
// and opens the pause popup (through the popup service).

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/GameCondition.h"
#include "engine/Engine.h"
#include "utils/ItemType.h"

namespace Mahjong::Gameplay {

class BoardView;

// One goal display: an icon and "x{n}", or a check mark once the goal is met.
class GameplayMissionUI : public engine::Behaviour {
public:
    engine::Label* number = nullptr;
    engine::Node* completeImage = nullptr;
    void setNumber(int value);
    void setTime(float time);
    // "{0:D2}:{1:D2}" of the minutes and seconds of a time span (whole hours dropped).
    static std::string FormatTime(float seconds);
};

// A button of an in-game item (also used by the level start popup): its icon, the owned
// amount or the gold price, the free badge, the lock, the grey-out while disabled.
class ItemButton : public engine::Behaviour {
public:
    engine::Node* groupItemAmount = nullptr;
    engine::Node* groupItemPrice = nullptr;
    engine::Label* priceText = nullptr;
    engine::Label* itemAmountText = nullptr;
    engine::Node* freeLabel = nullptr;
    engine::Node* groupAmountAndPrice = nullptr;
    engine::Node* lockObject = nullptr;
    engine::Node* Button = nullptr;  // the clickable part (icon and collider)
    std::function<void()> onClick;

    // The price text as the game writes it: an inline gold coin, a space, the price.
    static std::string PriceMarkup(int price);

    void ShowPrice(int price);
    void SetPrice(int price);
    void ShowAmount(int amount);
    void ShowFree(bool show);
    void HidePriceAndAmount();
    void SetDisable();
    void SetEnable();
    void SetLock();
    void SetUnlock();
    bool Interactable() const { return interactable_; }
    bool Locked() const { return lockObject && lockObject->ActiveSelf(); }
    // The text last given to the price ("<sprite name=\"gold\"> 90"); the label shows
    // the coin as a picture beside the number.
    const std::string& PriceString() const { return price_; }

    bool OnPointerDown(engine::PointerEvent& e) override;
    bool OnPointerUp(engine::PointerEvent& e) override;

private:
    bool interactable_ = true;
    std::string price_;
};

// The combo orb: a ring whose fill shows the meter, a tip at the ring's end, "x{n}".
class ComboPresenter : public engine::Behaviour {
public:
    engine::Node* comboOrb = nullptr;
    engine::SpriteRenderer* comboRing = nullptr;  // drawn as segments up to the fill
    engine::Node* comboRingTip = nullptr;
    engine::Label* multiplierText = nullptr;
    std::vector<engine::Node*> ringSegments;
    void UpdateComboRing(float fillAmount);
    void UpdateMultiplier(float multiplier);
    float FillAmount() const { return fill_; }

private:
    float fill_ = 0;
};

class GameplayUI : public engine::Behaviour {
public:
    // The HUD's layout in design pixels (1080 wide, 1920 or more high, origin at the
    // centre, y up); the bars keep to the top and bottom edges.
    static constexpr float TOP_BAR_HEIGHT = 300;
    static constexpr float BOTTOM_BAR_HEIGHT = 290;
    static constexpr float SCORE_COUNT_SECONDS = 0.3f;
    static constexpr float CAMERA_FIT_SECONDS = 1.0f;
    static constexpr float CAMERA_FIT_THRESHOLD = 0.25f;
    static constexpr float ZOOM_OUT_AMOUNT = 1.0f;
    static constexpr float ZOOM_OUT_SECONDS = 0.3f;
    // The combo orb's centre (from the screen's centre) and its ring's outer radius.
    static constexpr float COMBO_ORB_X = 410;
    static constexpr float COMBO_RING_RADIUS = 119;
    // The goal row: each display is an icon and its number; the widest numbers ("00:00",
    // "x144") fit in the widths given. The row lies between the score and the orb.
    static constexpr float GOAL_ICON_SIZE = 96;
    static constexpr float GOAL_TEXT_SIZE = 54;
    static constexpr float GOAL_TEXT_GAP = 10;
    static constexpr float GOAL_TIME_TEXT_WIDTH = 160;
    static constexpr float GOAL_COUNT_TEXT_WIDTH = 150;
    static constexpr float GOAL_GAP = 24;
    static constexpr float GOAL_ROW_LEFT = -110;
    static constexpr float GOAL_ORB_MARGIN = 16;
    static constexpr float GOAL_MIN_SCALE = 0.7f;
    static constexpr float GOAL_STACK_HEIGHT = 170;
    // The goal row's room, in canvas units from the screen's centre.
    static float GoalRowLeft();
    static float GoalRowRight();

    // Builds the HUD under a new canvas node; the camera is the one that shows the board.
    static GameplayUI* Create(engine::Camera* gameplayCamera);

    float maxScore = 1;
    engine::Label* scoreText = nullptr;
    engine::SpriteRenderer* scoreBar = nullptr;
    int lastScore = 0;
    engine::Camera* gameplayCamera = nullptr;
    engine::Rect gameplayArea;  // canvas units: x, y of the bottom-left corner, size
    GameplayMissionUI* missionNormal = nullptr;
    GameplayMissionUI* missionBear = nullptr;
    GameplayMissionUI* missionGold = nullptr;
    GameplayMissionUI* missionLuggage = nullptr;
    GameplayMissionUI* missionTime = nullptr;
    ItemButton* ItemHighLightFreeTilesBtn = nullptr;
    ItemButton* ItemHintBtn = nullptr;
    ItemButton* ItemBombBtn = nullptr;
    ItemButton* ItemShuffleBtn = nullptr;
    ItemButton* ItemAddTimeBtn = nullptr;
    engine::Node* pauseButton = nullptr;
    engine::Node* layerPopup = nullptr;
    engine::Node* effectLayer = nullptr;  // floating labels go here
    engine::Node* adsBox = nullptr;       // the free-highlight offer box, hidden at first
    engine::Label* adsBoxPrice = nullptr;

    // Called whenever the HUD moves or zooms the camera (the background follows it).
    std::function<void()> onCameraChanged;

    ComboPresenter& comboPresenter() { return *comboPresenter_; }

    void ConnectItemButtons(std::function<void()> light, std::function<void()> hint, std::function<void()> bomb,
                            std::function<void()> shuffle, std::function<void()> addTime,
                            std::function<void()> pause);

    // The offer box's video button and gold button.
    void ConnectAdsBox(std::function<void()> watchVideo, std::function<void()> buyWithGold);

    void setMaxScore(float value);
    void OnScoreChange(int score);
    float ScoreBarFill() const { return barFill_; }
    void SetMissionUIEnable(const std::vector<GameCondition>& listCondition);
    void UpdateTileCount(int i);
    void UpdateBearCount(int i);
    void UpdateGoldCount(int i);
    void UpdateLuggageCount(int i);
    void UpdateTimeLimit(float timeRemainingInSecs);
    GameplayMissionUI* MissionFor(GameCondition condition) const;

    // The camera shows the board in the area between the bars.
    void UpdateCameraPositionAndSize(const BoardView& board, bool withAnimation);
    void ZoomOutCamera();
    // The camera fit's numbers, without touching the camera (x, y, orthographic size).
    engine::Vec3 CameraFitFor(const BoardView& board) const;
    // A message resting at the top or the bottom of the screen (its rectangle in canvas
    // units; an empty one: none): when the board as fitted would reach under it, the board
    // is fitted to the room the message leaves, and back to the whole area once it goes.
    void KeepBoardClearOf(engine::Rect message);
    static constexpr float MESSAGE_BOARD_GAP = 16;

    ItemButton* ButtonFor(ItemType type) const;
    void SetItemDisable(ItemType type);
    void SetItemEnable(ItemType type);
    void LockItem(ItemType type);
    void SetUnlock(ItemType type);
    void ShowItemPrice(ItemType type, int price);
    void ShowItemAmount(ItemType type, int amount);
    void ShowItemFree(ItemType type, bool show);

    // The pause popup, through the popup service.
    void showPauseMenu(std::function<void()> OnResume, std::function<void()> OnGiveUp);
    // A one-line message over the board.
    void ShowToast(const std::string& text);
    // The HUD of the scene being played (null when none).
    static GameplayUI* Current();
    void OnDestroy() override;
    // The tutorial overlay's seams (set by the level's tutorial).
    void HideTutorialHand() {
        if (onHideTutorialHand) onHideTutorialHand();
    }
    void CloseTutorial() {
        if (onCloseTutorial) onCloseTutorial();
    }
    std::function<void()> onHideTutorialHand;
    std::function<void()> onCloseTutorial;

    void Update(float dt) override;
    // Places the bars on the screen's edges and the play area between them, for the
    // screen's current height (a tall phone's screen is taller than 1920), and fits the
    // board again.
    void Relayout();

private:
    void SetScoreBar(float fill);
    engine::Node* topAnchor_ = nullptr;
    engine::Node* goalRow_ = nullptr;
    std::array<engine::Node*, 3> starMarks_{};
    void PlaceStarMarks();
    engine::Node* bottomAnchor_ = nullptr;
    engine::NodeRef fittedBoard_;
    int designListener_ = 0;  // the screen's shape changes reach Relayout through it
    engine::Rect messageBox_{};  // the message the board keeps clear of (h == 0: none)
    bool boardMadeRoom_ = false;  // the board was fitted to the room a message left
    engine::Vec3 FitIn(const BoardView& board, const engine::Rect& area) const;
    ComboPresenter* comboPresenter_ = nullptr;
    engine::TweenPtr scoreTween_;
    engine::Node* scoreBarFillNode_ = nullptr;
    float scoreBarWidth_ = 0;
    float barFill_ = 0;
    engine::Node* toast_ = nullptr;
    engine::Label* toastText_ = nullptr;
    float toastLeft_ = 0;
};

}  // namespace Mahjong::Gameplay

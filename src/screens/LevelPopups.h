#pragma once
// The popups of a level: the level start popup with its boosters, the win popup with its
// stars and gift boxes, the lose popup, the out-of-heart popup, the reward popup, the pause
// popup, the item offer when the player is stuck, and the rate popup; with the auto-zoom
// setting and the feedback mail link.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "engine/anim/GiftBox.h"
#include "screens/BasicPopup.h"
#include "utils/ItemBundle.h"
#include "utils/ItemType.h"
#include "utils/Observable.h"

namespace Mahjong::Gameplay {
class GameplayMissionUI;
class ItemButton;
}  // namespace Mahjong::Gameplay

namespace Mahjong::Screens {

// The stored auto-zoom setting ("AUTOZOOM": 1 on, 0 off; on when absent).
struct AutoZoomConfig {
    static bool AutoZoom();
    static void SetAutoZoom(bool on);
};

struct MailUtils {
    // The feedback address of the rate popup's mail (the setting "FeedbackEmail" when set).
    static std::string FeedbackAddress();
    // "mailto:" + email + "?subject=" + the escaped subject; opened as a link.
    static std::string MailLink(const std::string& email, const std::string& subject);
    static void SendEmail(const std::string& email, const std::string& subject);
    // Form-encodes the text (a space becomes "+"), then writes every "+" as "%20".
    static std::string MyEscapeURL(const std::string& url);
};

// The sound and music switches of the pause popup. The default reads and writes the
// stored settings "Mute" and "MuteMusic" (1: muted) and saves them at once; the sound
// controller installs itself here to mute its players as well.
class ISoundSettings {
public:
    virtual ~ISoundSettings() = default;
    virtual bool IsMute() const = 0;
    virtual bool IsMuteMusic() const = 0;
    virtual void SetMuteSound(bool mute) = 0;
    virtual void SetMuteMusic(bool mute) = 0;
};
ISoundSettings& SoundSettings();
// Null puts the stored-settings default back.
void SetSoundSettings(ISoundSettings* settings);

// The opened links go through here, so tests can see them.
struct LinkOpener {
    static inline std::function<void(const std::string&)> open;
    static void Open(const std::string& url);
};

// ---- the level start popup ----

class AdsBox : public engine::Behaviour {
public:
    engine::ui::Button* PriceButton = nullptr;
    engine::ui::Button* WatchAdsButton = nullptr;
    std::function<void()> OnPriceButtonClick, OnWatchAdsButtonClick;
    void SetPrice(int price);
    void Start() override;
};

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

    static LevelStartPopup* Show(engine::Node* parent, const Gameplay::Data::LevelData& levelData, int level,
                                 std::function<void()> onPlayButtonClick, std::function<void()> onClose);

    void Init() override;
    void OnTransitionInComplete() override;
    void OnBackBtn() override { OnCloseBtnClick(); }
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
    void SetChecked(int slot, bool on);
    void CloseTutorial();
    bool askedVideo_ = false;
};

// ---- rewards and gift boxes ----

class RewardObject : public engine::Behaviour {
public:
    engine::ui::Image* ItemImage = nullptr;
    engine::Node* InfiniteIcon = nullptr;
    engine::ui::Text* amountText = nullptr;
    float scale = 1;
    void SetItemSpriteAndAmount(engine::SpritePtr sprite, int amount);
    void SetupForHeartItem(ItemType type, int amount);
    // Shows the view (with a pop) and stands its icon upright.
    void ShowView();
};

// Builds a hidden reward view under parent (the template of the reward views).
// The view stands `radius` above the fan's pivot, at the given size.
RewardObject* CreateRewardObject(engine::Node* parent, float radius = 190, float scale = 1);

class GiftBoxAnimObject : public engine::Behaviour {
public:
    std::string animAppear = "Closed", animIdle = "Closed", animOpen = "Opening", animOpenIdle = "Open";
    engine::anim::GiftBox* box = nullptr;
    void PlayAnimAppear();
    void PlayAnimOpen();
    bool Opened() const { return opened_; }

private:
    bool opened_ = false;
};

class GiftBoxRewardButton : public engine::Behaviour {
public:
    GiftBoxAnimObject* giftBoxAnim = nullptr;
    engine::Node* rewardsContainer = nullptr;
    engine::ui::Button* button = nullptr;
    std::vector<RewardObject*> shown;
    void showReward(const ItemBundle& rewards);
    void Start() override;
};

// Places the reward views in a fan (k-th of n at (1 - n) x 15 + 30 x k degrees) and shows
// them one by one with the reward sound; done runs after the last.
void FanOutRewards(engine::Node* owner, const std::vector<RewardObject*>& views, std::function<void()> done);
float FanAngle(int k, int n);

// ---- win and lose ----

class WinPopup : public BasicPopup {
public:
    static constexpr float ADS_BOX_DELAY = 3.0f;
    float score = 0, maxScore = 1;
    std::function<void()> onComplete;
    int tier = 0;
    int currentGoldOpenGift = 0;
    engine::ui::Button* NextBtn = nullptr;
    std::array<engine::ui::Image*, 3> stars{};
    engine::ui::Text* scoreText = nullptr;
    engine::ui::Image* scoreBar = nullptr;
    std::vector<GiftBoxRewardButton*> giftBoxes;
    std::vector<engine::ui::Button*> buyMoreBtns;
    GiftBoxRewardButton* giftBoxAds = nullptr;
    engine::ui::Button* adsBtn = nullptr;

    static WinPopup* Show(engine::Node* parent, float score, float maxScore, std::function<void()> onComplete);
    void SetInfo(float score, float maxScore);
    static int StarsFor(float score, float maxScore);
    int Stars() const { return stars_; }

    void Init() override;
    void OnBackBtn() override {}
    void onGiftBoxClicked(int i);
    void onBuyBtnClicked(int i);
    void OnAdsBtnClick();
    void OnNextBtnClick();
    bool AnyBoxOpened() const { return tier > 0; }

private:
    void openGiftBox(int i);
    void showGiftBoxAds(int i);
    int stars_ = 0;
};

class LosePopup : public BasicPopup {
public:
    engine::ui::Image* heartImg = nullptr;
    std::function<void()> onRetry, onClose;
    static LosePopup* Show(engine::Node* parent, std::function<void()> onRetry, std::function<void()> onClose);
    void Init() override;
    void OnRetryBtnClick();
    void OnCloseBtnClick();
    void OnBackBtn() override { OnCloseBtnClick(); }
};

// ---- hearts and rewards ----

class OutOfHeartPopup : public BasicPopup {
public:
    static constexpr int REFILL_PRICE = 90;
    std::function<void()> onAddHeartSuccess, onClose;
    engine::ui::Text* timeText = nullptr;
    engine::ui::Text* buttonText = nullptr;
    engine::ui::Text* heartsText = nullptr;
    engine::ui::Button* refillBtn = nullptr;
    engine::ui::Button* watchVideoBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    std::vector<Subscription> _disposables;

    static OutOfHeartPopup* Show(engine::Node* parent, std::function<void()> onBuyHeartSuccess,
                                 std::function<void()> onClose);
    static std::string NextHeartText(int seconds);
    void Init() override;
    void OnDestroy() override;
    void OnRefill();
    void OnWatchVideo();
    void OnCloseBtnClick();
    void OnBackBtn() override { OnCloseBtnClick(); }
};

class RewardEffectPopup : public BasicPopup {
public:
    static constexpr float ANGLE_BETWEEN_OBJECT = 30.0f;
    GiftBoxAnimObject* giftbox = nullptr;
    engine::Node* rewardsContainer = nullptr;
    engine::ui::Text* text = nullptr;
    ItemBundle rewardsList;
    std::vector<RewardObject*> rewardObjects;
    bool isOpen = false;
    bool canClose = false;
    std::function<void()> onClose;

    static RewardEffectPopup* ShowRewardEffectPopup(engine::Node* parent, const ItemBundle& rewardsList,
                                                    std::function<void()> onClose);
    void SetRewards(const ItemBundle& rewardList) { rewardsList = rewardList; }
    void Init() override;
    void ShowReward();
    void OnBackBtn() override {}
};

// ---- pause, item offer, rate ----

class PausePopup : public BasicPopup {
public:
    std::function<void()> _onGiveUpButtonPress, _onResumeButtonPress;
    engine::ui::Toggle* toggleSound = nullptr;
    engine::ui::Toggle* toggleMusic = nullptr;
    engine::ui::Toggle* toggleAutoZoom = nullptr;

    static PausePopup* Show(engine::Node* parent, std::function<void()> onGiveUpButtonPress,
                            std::function<void()> onResumeButtonPress);
    void Init() override;
    void OnResumeButtonPress();
    void OnGiveUpButtonPress();
    void OnHelpButtonPress();
    void OnBackBtn() override { OnResumeButtonPress(); }
};

// The countdown of the item offer: a ring that empties and the seconds left.
class ImageTimer : public engine::Behaviour {
public:
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* secondsText = nullptr;
    std::function<void()> onTimeUp;
    void SetTime(float seconds);
    void StartTimer();
    void StopTimer() { running_ = false; }
    bool Running() const { return running_; }
    float Remaining() const { return left_; }
    void Update(float dt) override;

private:
    void Show();
    float total_ = 0, left_ = 0;
    bool running_ = false;
};

class ShuffleMoreTimePopup : public BasicPopup {
public:
    static constexpr float COUNTDOWN_SECONDS = 10.0f;
    ImageTimer* Timer = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Image* ItemImage = nullptr;
    engine::ui::Text* ItemAmountText = nullptr;
    engine::ui::Text* ItemPrice = nullptr;
    engine::Node* timeText = nullptr;
    engine::Node* groupAmount = nullptr;
    engine::Node* groupPrice = nullptr;
    engine::Node* freeLabel = nullptr;
    engine::Node* hand = nullptr;  // points at the free offer
    engine::ui::Button* useBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    std::function<bool(bool)> onUseItem;
    std::function<void()> onClose;
    bool _isFree = false;
    ItemType type = ItemType::Shuffle;

    static ShuffleMoreTimePopup* Show(engine::Node* parent, ItemType type, int boughTimes,
                                      std::function<bool(bool)> onUseItem, std::function<void()> onClose, bool isFree);
    void SetType(ItemType type, int boughtTimes);
    void Init() override;
    void OnUseItem();
    void OnCloseBtnClick();
    void OnBackBtn() override {}
};

class RatePopup : public BasicPopup {
public:
    static std::string StoreLink();
    static RatePopup* Show(engine::Node* parent);
    void OnYesClick();
    void OnNoClick();
    void OnBackBtn() override { OnNoClick(); }
};

}  // namespace Mahjong::Screens

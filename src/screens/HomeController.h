#pragma once
// The home screen ("LevelSelect"): the current map with its 60 level buttons and the
// player's avatar on the newest level, the hearts and gold bars, the sound and music
// switches, the free-gold video, the button to the map list, and the shop and challenges
// pages beside the map. After a won level it plays the stars flying onto the level's
// button and the avatar walking to the newly opened level, then opens that level's start
// popup (or the guided step due at this level). Choosing a level checks the hearts first.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"
#include "player/EconomyData.h"
#include "screens/BasicPopup.h"
#include "screens/SceneFlow.h"
#include "screens/ChallengeItem.h"
#include "screens/HomePages.h"
#include "screens/LevelButton.h"
#include "screens/StatusBars.h"
#include "services/game/TutorialPresenter.h"

namespace Mahjong::Screens {

// The challenges page: a banner and a row per daily challenge, the daily spin's row, and
// the texts shown while they are still locked.
class ChallengeGroup : public engine::Behaviour {
public:
    // The challenge rows' slots under their banner (design units from the list's top).
    static constexpr float FIRST_CHALLENGE_Y = -390;
    static constexpr float CHALLENGE_STEP = 220;
    engine::Node* challengeBanner = nullptr;
    engine::Node* spinBanner = nullptr;
    std::vector<ChallengeItem*> challengesItems;
    ChallengeItem* spinItem = nullptr;
    engine::ui::Text* challengeTextLock = nullptr;
    engine::ui::Text* challengeResetNotice = nullptr;
    engine::Node* notificationGroup = nullptr;  // the badge on the challenges tab

    void showChallengeGroup(bool show);
    void showSpin(bool show);
    // The shown challenge rows fill the first slots, in order: a claimed one leaves no gap.
    void LineUpChallenges();
    // The badge shows the count, hidden at 0.
    void ShowNotif(int count);
};

class HomeController : public engine::Behaviour, public IBackHandler {
public:
    static constexpr int REFERENCE_SCREEN_HEIGHT = 1920;
    static constexpr int FREE_GOLD_VIDEO = 5;
    static constexpr int DESIGNER_GOLD = 1000;
    static constexpr float PASS_LEVEL_WAIT = 1.0f;
    static constexpr float AVATAR_WALK_SECONDS = 1.0f;
    static constexpr float AVATAR_ABOVE_BUTTON = 40;
    static constexpr float AVATAR_BESIDE_BUTTON = 125;

    // Level numbers the screen opens with: a level whose start popup opens as soon as the
    // screen is shown (the command line's --level N); 0 for none.
    static inline int openLevelOnEntry = 0;

    bool dev_lock = true;
    engine::Node* canvasPopup = nullptr;
    ScrollSnapRect* scrollSnapRect = nullptr;
    ScrollRectEx* mapParent = nullptr;
    engine::Node* mapObject = nullptr;
    engine::Node* Avatar = nullptr;
    std::vector<LevelButton*> _levelButtons;
    engine::Node* blocker = nullptr;
    HeartBar* heartBar = nullptr;
    GoldBar* goldBar = nullptr;
    engine::Node* shopPage = nullptr;  // the shop's content goes here
    ChallengeGroup* challengeGroup = nullptr;
    BottomSlider* bottomSlider = nullptr;
    TutorialPresenter* tutpresenter = nullptr;
    std::unique_ptr<TutorialManager> tutManager;
    engine::ui::Button* AdsBtn = nullptr;
    engine::Node* StarAnimBeginPositionTransform = nullptr;
    engine::ui::Toggle* toggleSound = nullptr;
    engine::ui::Toggle* toggleMusic = nullptr;
    engine::ui::Button* mapSelectBtn = nullptr;
    engine::ui::Button* addMoneyBtn = nullptr;  // a designer's build only
    std::vector<engine::ui::Button*> tabs;     // shop, map, challenges
    class ShopController* shop = nullptr;      // hosted on the shop page

    // Hooks of the daily features and the shop, which fill the pages: the challenges'
    // rows (after the locks are applied), the daily reward check (true when its popup
    // opened), and whether refills are offered.
    static inline std::function<void(HomeController&)> onLoadChallenge;
    static inline std::function<bool(HomeController&)> onLoadDailyReward;
    static inline std::function<void(HomeController&, bool disableRefill)> onRefreshShop;

    // The actions of the screen's buttons.
    void openShop() { OpenPage(0); }
    void openMap() { OpenPage(1); }
    void openDailyChallenge() { OpenPage(2); }
    void OnMapSelectButtonClick();
    void OnAdsBtnClick();
    void addMoneyClick();
    void ShowLevelStartPopup(int level);
    void PlayLevel(int level);
    void OnBackBtn() override;

    // The shop's callbacks.
    void OnBuySuccess(const ItemsPack& pack);
    void ShowPopupBuyConfirm(const std::string& title, const std::string& text, std::function<void()> yes,
                             std::function<void()> no);
    void ShowPopupBuyFailed(const std::string& reason);

    void LoadChallenge();
    // Opens the daily reward popup when today's reward is due and none is open.
    void LoadDailyReward();
    // The daily reward popup while it is open (for tests and the demo); null otherwise.
    class DailyRewardPopup* OpenDailyReward() const;
    // The challenges page's entries: a challenge's claim and the daily spin.
    void OnClaimChallenge(int position);
    void OnDailySpinClick();
    void RefreshCurrency();

    // What the entry did (for tests and the demo).
    bool PassLevelAnimationRunning() const { return passAnimRunning_; }
    int ScrolledToIndex() const { return scrolledTo_; }
    static constexpr float CULL_MARGIN = 300;  // design units beyond the view still drawn
    LevelButton* ButtonOfLevel(int level) const;
    int UnlockedLevels() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void InitShop();
    void FillChallenges();
    void LoadMap();
    void LoadAvatar();
    void InitTutorial();
    void playAnimationPassLevel();
    void FinishEntry(bool openNextLevel, int nextLevel);
    void OpenLevelStart(int level);
    void OpenPage(int page);
    engine::Vec3 AvatarPlace(int buttonIndex) const;
    void ScrollToButton(int index);
    // Only the buttons in or near the view are drawn.
    void CullButtons();
    void Leave();

    bool registered_ = false;
    bool passAnimRunning_ = false;
    int scrolledTo_ = -1;
    engine::NodeRef dailyReward_;
    std::vector<Subscription> subscriptions_;
};

// The screen's template: builds it under a fresh canvas and returns its controller.
HomeController* BuildHomeScreen();
void RegisterHomeScreen(SceneFlow& flow);
// The map view templates ("map0".."map9": the picture and 60 level buttons on its path).
void RegisterMapTemplates();
std::string MapTemplatePath(int mapId);

}  // namespace Mahjong::Screens

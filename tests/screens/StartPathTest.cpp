// The game's one start path: whatever scene comes first (the Entrance and the main menu
// as a player starts the game, or the home screen straight away), the home screen's
// refusals reach the player as toasts drawn over the screen, a save that could not be
// read is told on the first screen, and adverts hold what follows them until they close.

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "HomeFixture.h"
#include "WinScreen.h"
#include "engine/Settings.h"
#include "engine/services/Ads.h"
#include "engine/ui/Templates.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/Constant.h"
#include "screens/ChallengeItem.h"
#include "screens/GamePlayScreen.h"
#include "screens/LevelStartPopup.h"
#include "screens/MainMenuController.h"
#include "screens/MapSelectController.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/ShopController.h"
#include "screens/ShopHeartItemButton.h"
#include "screens/Toaster.h"
#include "screens/WinPopup.h"
#include "services/game/AdsManager.h"

using namespace engine;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Where a root canvas comes in the drawing order (the engine draws the roots' canvases by
// sort order, those of one order in the world's order); -1 when it is not drawn.
int DrawRank(const Node* canvasRoot) {
    std::vector<std::pair<const Node*, int>> canvases;
    for (Node* root : Engine::Instance().GetWorld().Roots())
        if (root->ActiveSelf())
            if (auto* c = root->Get<Canvas>()) canvases.emplace_back(root, c->sortOrder);
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.second < b.second; });
    for (std::size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i].first == canvasRoot) return int(i);
    return -1;
}

class StartPathTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The level's end goes to the game's flow, as in the game, and the player plays.
        GameHooks::SetLevelExit(&flow_);
        GamePlayScreen::autoPlay = false;
    }
    void TearDown() override {
        Settings::Instance().SetInt("HouseAdsNoFill", 0);
        HomeTest::TearDown();
    }
    // A returning player: eight levels open, today's reward collected, a little gold and
    // full hearts.
    void ReturningPlayer() {
        Progress(0, 8);
        RewardCollectedToday();
        Profile& p = Player().GetProfile();
        p.Gold = 10;
        p.Heart = Constant::DEFAULT_MAX_HEART;
        p.MaxHeart = Constant::DEFAULT_MAX_HEART;
        Player().Save();
    }
    // Steps until the home screen has settled after its entry.
    void WaitForHome() {
        ASSERT_TRUE(StepUntil([&] { return Home() && !Home()->PassLevelAnimationRunning() &&
                                           !LevelChanger::Instance().Busy(); },
                              8));
        StepSeconds(0.6);
    }
    void OnPage(int page) {
        TapNode(Home()->tabs[std::size_t(page)]->GetNode());
        StepSeconds(1.0);
        ASSERT_EQ(Home()->scrollSnapRect->CurrentPage(), page);
    }
    ShopHeartItemButton* Pack(const std::string& name) {
        for (auto* b : Home()->shop->buttons)
            if (b->_itemsPack.Name == name) return b;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The toast the player reads now: shown, and drawn over every screen and popup.
    void ExpectToast(const std::string& text) {
        ASSERT_TRUE(Toaster::HasInstance()) << "no toast at all";
        Toaster& toaster = Toaster::Instance();
        EXPECT_EQ(toaster.CurrentText(), text);
        EXPECT_TRUE(toaster.Showing()) << text;
        const Node* root = toaster.GetNode();
        int others = 0;
        for (Node* r : Engine::Instance().GetWorld().Roots())
            if (r->ActiveSelf() && r->Get<Canvas>()) ++others;
        EXPECT_EQ(DrawRank(root), others - 1) << "the toast is drawn under another canvas";
    }
    // Every refusal of the home screen, by a tap each, with the toast it shows.
    void TapTheRefusals() {
        OnPage(0);
        const int shown = Toaster::HasInstance() ? Toaster::Instance().ShownCount() : 0;
        // Hearts full: the refill is covered.
        TapNode(Pack("Refill")->GetNode());
        StepSeconds(0.2);
        ExpectToast("Your hearts are full!");
        // Too little gold for a day of unlimited hearts (asked first).
        TapNode(Pack("1 Day")->button->GetNode());
        StepSeconds(0.5);
        if (auto* ask = TopHandler<MessageConfirmPopup>()) {
            TapNode(ask->yesBtn->GetNode());
            StepSeconds(0.5);
        }
        ExpectToast("Not enough gold!");
        StepSeconds(2.5);
        // No star today: no spin.
        OnPage(2);
        TapNode(Home()->challengeGroup->spinItem->claimButton->GetNode());
        StepSeconds(0.2);
        ExpectToast("Collect one star each day \nto get free spin!");
        EXPECT_EQ(Toaster::Instance().ShownCount(), shown + 3);
    }
};

// Straight to the home screen (--scene LevelSelect).
TEST_F(StartPathTest, TheHomeScreenOpenedFirstShowsItsRefusals) {
    ReturningPlayer();
    ASSERT_TRUE(flow_.Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose));
    WaitForHome();
    TapTheRefusals();
}

// As a player starts the game: the Entrance, the main menu, its play button.
TEST_F(StartPathTest, TheHomeScreenReachedFromTheMainMenuShowsItsRefusals) {
    ReturningPlayer();
    ASSERT_TRUE(flow_.Go(SceneId::Entrance, SceneChange::AtOnce));
    ASSERT_TRUE(StepUntil([&] { return Find<MainMenuController>() && !LevelChanger::Instance().Busy(); }, 5));
    StepSeconds(1.0);
    TapNode(Find<MainMenuController>()->playButton->GetNode());
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(SceneId::LevelSelect); }, 5));
    WaitForHome();
    TapTheRefusals();
}

// The back key is installed once, by the start path: scene after scene, each change made
// by the player's own taps and keys, it reaches the topmost popup or screen.
TEST_F(StartPathTest, TheBackKeyReachesTheTopOfEverySceneAfterEachChange) {
    ReturningPlayer();
    ASSERT_TRUE(flow_.Go(SceneId::Entrance, SceneChange::AtOnce));
    ASSERT_TRUE(StepUntil([&] { return Find<MainMenuController>() && !LevelChanger::Instance().Busy(); }, 5));
    StepSeconds(1.0);
    // The quit question opens over the screen on the first press and goes on the second.
    const auto askAndAnswerNo = [&](const char* where) {
        Back();
        StepSeconds(0.5);
        MessageConfirmPopup* question = TopHandler<MessageConfirmPopup>();
        ASSERT_NE(question, nullptr) << where;
        EXPECT_EQ(question->MessageText->GetText(), "Would you like to quit the game?") << where;
        Back();
        StepSeconds(0.6);
        EXPECT_EQ(TopHandler<MessageConfirmPopup>(), nullptr) << where;
        EXPECT_FALSE(game().Quitting()) << where;
    };
    askAndAnswerNo("main menu");
    EXPECT_NE(TopHandler<MainMenuController>(), nullptr);

    TapNode(Find<MainMenuController>()->playButton->GetNode());
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(SceneId::LevelSelect); }, 5));
    WaitForHome();
    askAndAnswerNo("home");
    EXPECT_EQ(TopHandler<HomeController>(), Home());

    // The map list's back key takes the player home, where it asks to quit again.
    Open(SceneId::MapSelectionScene);
    ASSERT_NE(TopHandler<MapSelectController>(), nullptr);
    Back();
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(SceneId::LevelSelect); }, 5));
    WaitForHome();
    askAndAnswerNo("home after the map list");
    // Yes this time: the game ends.
    Back();
    StepSeconds(0.5);
    MessageConfirmPopup* question = TopHandler<MessageConfirmPopup>();
    ASSERT_NE(question, nullptr);
    TapNode(question->yesBtn->GetNode());
    ASSERT_TRUE(StepUntil([&] { return game().Quitting(); }, 2));
}

// No video to be had: the advert manager's toast on the home screen, and no gold.
TEST_F(StartPathTest, TheFreeGoldButtonWithoutAVideoSaysSoOnTheFirstScreen) {
    ReturningPlayer();
    Settings::Instance().SetInt("HouseAdsNoFill", 1);
    RestartServices();  // the adverts are asked for when the game starts
    ASSERT_TRUE(flow_.Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose));
    WaitForHome();
    const std::int32_t gold = Player().GetCurrentGold();
    TapNode(Home()->AdsBtn->GetNode());
    StepSeconds(0.2);
    ExpectToast(AdsManager::kNoVideoToast);
    EXPECT_EQ(Player().GetCurrentGold(), gold);
}

// The video's reward popup opens when the player has closed the video, in front of them.
TEST_F(StartPathTest, TheFreeGoldRewardPopupWaitsForTheVideoToClose) {
    ReturningPlayer();
    ASSERT_TRUE(flow_.Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose));
    WaitForHome();
    auto* house = dynamic_cast<services::HouseAdService*>(&services::AdService::Instance());
    ASSERT_NE(house, nullptr);
    const std::int32_t gold = Player().GetCurrentGold();
    TapNode(Home()->AdsBtn->GetNode());
    ASSERT_NE(house->Overlay(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return house->SecondsLeft() <= 0; }, 10));
    house->FinishReporting();  // the reward is on its way to the main thread
    StepSeconds(1.0);
    EXPECT_EQ(TopHandler<RewardEffectPopup>(), nullptr) << "no reward popup behind the video";
    EXPECT_EQ(Player().GetCurrentGold(), gold);
    ASSERT_TRUE(CloseAdvert());
    StepSeconds(0.5);
    EXPECT_NE(TopHandler<RewardEffectPopup>(), nullptr);
    EXPECT_EQ(Player().GetCurrentGold(), gold + HomeController::FREE_GOLD_VIDEO);
}

// A save that could not be read is told on the main menu of the normal start.
TEST_F(StartPathTest, ADamagedSaveIsToldOnTheMainMenuOfTheNormalStart) {
    {
        std::ofstream damaged(save_ / "playerInfo", std::ios::binary);
        damaged << "not a save at all, just some bytes that no reader takes";
    }
    PlayerManager::ResetInstance();
    RestartServices();
    ASSERT_TRUE(flow_.Go(SceneId::Entrance, SceneChange::AtOnce));
    ASSERT_TRUE(StepUntil([&] { return Find<MainMenuController>() && !LevelChanger::Instance().Busy(); }, 5));
    StepSeconds(0.3);
    ExpectToast("Your saved game could not be read.");
    EXPECT_EQ(Toaster::Instance().ShownCount(), 1);
    // Once: the home screen after it says nothing more.
    StepSeconds(2.0);
    TapNode(Find<MainMenuController>()->playButton->GetNode());
    ASSERT_TRUE(StepUntil([&] { return Home() != nullptr; }, 5));
    StepSeconds(1.0);
    EXPECT_EQ(Toaster::Instance().ShownCount(), 1);
}

// After a won level the interstitial opens over the level; the home screen, with its
// pass-level animation, comes when the player has closed it.
class AdvertFlowTest : public StartPathTest {
protected:
    void SetUp() override {
        StartPathTest::SetUp();
        GameHooks::SetAds(&ads_);
    }
    void TearDown() override {
        GameHooks::SetAds(nullptr);
        StartPathTest::TearDown();
    }
    FakeAds ads_;
};

TEST_F(AdvertFlowTest, ThePassLevelAnimationStartsOnlyWhenTheInterstitialCloses) {
    Progress(0, 3);
    RewardCollectedToday();
    Player().SetCurrentPlayingLevel(3);
    auto parsed = Gameplay::Data::LevelData::ParseJson(
        gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}), "fixture level");
    ASSERT_TRUE(parsed.ok());
    Gameplay::GamePlay::level = 3;
    Gameplay::GamePlay::levelData = std::move(*parsed);
    ASSERT_TRUE(flow_.Go(SceneId::GamePlay, SceneChange::CurtainSkipClose));
    ASSERT_TRUE(StepUntil([&] { return (gp_ = Gameplay::FindGamePlay()) != nullptr; }, 5));
    ASSERT_TRUE(StepUntil([&] { return gp().gameplayState() == gameplaytest::GameplayState::WaitingUserInput; }, 20));
    const auto pair = FreePair();
    TapTile(pair.first);
    TapTile(pair.second);
    ASSERT_TRUE(StepUntil([] { return TopHandler<WinPopup>() != nullptr; }, 15));
    StepSeconds(0.6);
    WinPopup* win = TopHandler<WinPopup>();
    TapNode(screenstest::winscreen::Box(win->GetNode(), 0));
    TapNode(win->NextBtn->GetNode());
    gp_ = nullptr;
    EXPECT_EQ(ads_.interstitials, 1);
    ASSERT_TRUE(ads_.interstitialOpen);
    // The advert stays as long as the player likes: nothing moves on behind it.
    StepSeconds(4.0);
    EXPECT_EQ(Home(), nullptr);
    EXPECT_EQ(game().Scenes().ActiveScene(), SceneName(SceneId::GamePlay));
    ads_.CloseInterstitial();
    ASSERT_TRUE(StepUntil([&] { return Home() && Home()->PassLevelAnimationRunning(); }, 5));
    EXPECT_EQ(Player().HomeRecord().lastPlayedLevel, 0) << "the animation took the level's record";
    ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 10));
    StepSeconds(0.5);
    EXPECT_NE(TopHandler<LevelStartPopup>(), nullptr) << "the next level's start popup follows the walk";
}

// A heart pack bought on the home screen's shop page: the trade is saved once, by the
// player's records, and the save file holds it.
TEST_F(StartPathTest, AShopPurchaseIsSavedOnceAndTheSaveHoldsIt) {
    ReturningPlayer();
    Player().GetProfile().Gold = 1000;
    Player().Save();
    ASSERT_TRUE(flow_.Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose));
    WaitForHome();
    for (int i = 0; i < 3; ++i) Player().ConsumeHeart();
    OnPage(0);
    const std::int32_t savesBefore = Player().SavesThisRun().playerInfo;
    ShopHeartItemButton* refill = Pack("Refill");
    ASSERT_NE(refill, nullptr);
    TapNode(refill->button ? refill->button->GetNode() : refill->GetNode());
    StepSeconds(0.5);
    if (Toaster::HasInstance()) {
        EXPECT_FALSE(Toaster::Instance().Showing()) << Toaster::Instance().CurrentText();
    }
    EXPECT_EQ(Player().GetCurrentHeart(), Player().GetMaxHeart());
    EXPECT_EQ(Player().GetCurrentGold(), 1000 - 450);
    EXPECT_EQ(Player().SavesThisRun().playerInfo, savesBefore + 1);
    PlayerManager next(save_);
    EXPECT_EQ(next.GetCurrentGold(), 1000 - 450);
    EXPECT_EQ(next.GetCurrentHeart(), next.GetMaxHeart());
}

// A won level is the player's when the level ends, whether or not its popup opens: the
// stars, the next level and the guide seen are in the save files, and the popup shows the
// figures that were recorded.
class WinRecordTest : public StartPathTest {
protected:
    // Level 7 of the first map, seven levels open, played from the flow to its one pair.
    void WinLevel7() {
        Progress(0, 7);
        RewardCollectedToday();
        Player().SetCurrentPlayingLevel(7);
        Player().Save();
        auto parsed = Gameplay::Data::LevelData::ParseJson(
            gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}), "fixture level");
        ASSERT_TRUE(parsed.ok());
        Gameplay::GamePlay::level = 7;
        Gameplay::GamePlay::levelData = std::move(*parsed);
        ASSERT_TRUE(flow_.Go(SceneId::GamePlay, SceneChange::CurtainSkipClose));
        ASSERT_TRUE(StepUntil([&] { return (gp_ = Gameplay::FindGamePlay()) != nullptr; }, 5));
        ASSERT_TRUE(
            StepUntil([&] { return gp().gameplayState() == gameplaytest::GameplayState::WaitingUserInput; }, 20));
        const auto pair = FreePair();
        TapTile(pair.first);
        TapTile(pair.second);
        ASSERT_TRUE(StepUntil([&] { return gp().gameplayState() == gameplaytest::GameplayState::EndGame; }, 5));
        score_ = gp().score.Value();
        stars_ = Gameplay::GamePlay::CalculateStars(score_, gp().maxScore());
        ASSERT_GT(stars_, 0);
    }
    // The save files as the next start of the game reads them.
    void ExpectSavedWin() {
        PlayerManager next(save_);
        EXPECT_EQ(next.GetLevelStars(7), stars_);
        EXPECT_EQ(next.GetCurrentUnlockedLevel(0), 8) << "the next level is open";
    }
    int score_ = 0, stars_ = 0;
};

TEST_F(WinRecordTest, AWinWhosePopupCannotOpenIsStillRecordedAndSaved) {
    engine::ui::Templates::Instance().Register(engine::ui::Templates::PopupPath("WinPopup"), [](Node*) -> Node* {
        throw std::runtime_error("the win popup's pictures are missing");
    });
    WinLevel7();
    StepSeconds(6.0);  // the end animation and the popup that does not come
    EXPECT_EQ(TopHandler<WinPopup>(), nullptr);
    EXPECT_EQ(Player().GetLevelStars(7), stars_);
    ASSERT_TRUE(Player().LastWin().has_value());
    EXPECT_EQ(Player().LastWin()->score, score_);
    EXPECT_TRUE(Player().LastWin()->saved);
    ExpectSavedWin();
}

TEST_F(WinRecordTest, ThePopupShowsTheRecordedWin) {
    WinLevel7();
    // Recorded at the end of the level, before the end animation is over.
    EXPECT_EQ(Player().GetLevelStars(7), stars_);
    ASSERT_TRUE(StepUntil([] { return TopHandler<WinPopup>() != nullptr; }, 15));
    WinPopup* win = TopHandler<WinPopup>();
    ASSERT_TRUE(Player().LastWin().has_value());
    const WinRecord recorded = *Player().LastWin();
    EXPECT_EQ(recorded.level, 7);
    EXPECT_EQ(recorded.stars, stars_);
    EXPECT_EQ(recorded.openedLevel, 8);
    StepSeconds(1.0 + 0.6 + 0.5 * 3 + 0.6);  // the wait, the score's count, the stars in turn
    EXPECT_EQ(win->Shown().stars, recorded.stars);
    EXPECT_EQ(win->scoreText->GetText(), std::to_string(recorded.score));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(win->stars[std::size_t(i)]->GetNode()->GetColor().r > 0.99f, i < recorded.stars) << "star " << i;
    // Opening a box and going on records nothing more about the level.
    TapNode(screenstest::winscreen::Box(win->GetNode(), 0));
    TapNode(win->NextBtn->GetNode());
    StepSeconds(0.5);
    ExpectSavedWin();
}

}  // namespace
}  // namespace screenstest

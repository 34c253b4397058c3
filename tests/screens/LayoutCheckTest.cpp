// Every scene and every popup of the game, in each state that changes its layout, at three
// phone sizes, looked over by the layout check (LayoutCheck.h): a text outside its box, an
// empty message bubble, a bubble over a title, touchable widgets on each other, under a bar
// or off the screen fail the case, naming the widget. One case per screen state and size, so
// they run side by side.

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "PlayerStates.h"
#include "ScreensFixture.h"
#include "WinScreen.h"
#include "board/ResourcesHelper.h"
#include "board_view/ResourcesController.h"
#include "engine/Engine.h"
#include "engine/ui/Templates.h"
#include "gameplay/GamePlay.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/BasicPopup.h"
#include "screens/ChallengeItem.h"
#include "screens/DailyRewardPopup.h"
#include "screens/GameplayPopups.h"
#include "screens/GuidePopup.h"
#include "screens/HomeController.h"
#include "screens/HomePages.h"
#include "screens/LevelButton.h"
#include "screens/LevelChanger.h"
#include "screens/LevelStartPopup.h"
#include "screens/LosePopup.h"
#include "screens/MapSelectController.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/PausePopup.h"
#include "screens/RatePopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/SceneFlow.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/SpinningWheelPopup.h"
#include "screens/WinPopup.h"
#include "services/MessageEventSystem.h"
#include "services/game/TutorialPresenter.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Runs the game's real scenes from a table of cases, where each case pairs a player state set
// before the scene loads with a script of touches and looks played after it. The fixture's Start
// restarts the game as a new player, applies that state and brings the scene up; the script then
// drives the widgets and calls Expect, which makes the layout check and counts the look.
// Hand-written cases come from Cases(), and GuidedLevels() adds generated ones for levels with a
// guide. The registry test holds that same list against the registered scenes and popup templates.
// Player state sits in singletons, so the order restart, state, load, steps matters.
PlayerManager& Player() { return PlayerManager::Instance(); }

// A player with `unlocked` levels open, every guide of the home screen and of the level
// start seen, and today's daily reward collected.
void PlayedWithEveryGuideSeen(int unlocked) {
    // Played comes first and the flags after it. A case that wants one of the guides to appear
    // clears its flag after calling this helper, as LevelStartVideoGuide does with
    // level4WatchAdsTutorialDone; cleared earlier, the flag would be set again here.
    Played(unlocked);
    Profile& p = Player().GetProfile();
    p.tutorialFreeHeartVideoAdsDone = true;
    p.level4WatchAdsTutorialDone = true;
}

// Walks the roots in order and returns the first T met, or null when no root has one. With two
// popups of one type open it cannot tell them apart, which is one reason the cases destroy a popup
// before opening the next of its kind.
template <typename T>
T* Find() {
    for (Node* root : Engine::Instance().GetWorld().Roots())
        if (auto* t = root->GetInChildren<T>()) return t;
    return nullptr;
}

// Null unless the home scene is loaded. Most callers use the result without a check, so call it
// from the steps of LevelSelect cases, after Start has brought the scene up.
HomeController* Home() { return Find<HomeController>(); }

// The map's own level buttons and their star rows are laid out with the map's data; the
// map's case looks at them, the others leave them out.
bool OnTheMap(const Node* n) { return n->Get<LevelButton>() != nullptr; }

// Declared ahead because the two types need each other: a Case's steps take the fixture by
// reference, and the fixture is parameterised by Case.
class LayoutCheckTest;

// One row of the table. Start calls `before` and the test body calls `steps` without testing them
// for empty, so a case with nothing to prepare still gives an empty lambda; a null std::function
// would throw when called.
struct Case {
    std::string name;
    SceneId scene;
    std::function<void()> before;                  // the player's state, before the scene loads
    // Has to reach Expect at least once, or the test body fails the case for never having looked.
    std::function<void(LayoutCheckTest&)> steps;   // presses on the screen, then the look
    // Read just for the GamePlay and LevelStart scenes. With 0, a GamePlay case gets the small
    // level built in Start instead of a shipped one.
    int level = 0;                                 // a shipped level, played through the flow
};

struct Size {
    int w, h;
};

// GoogleTest finds these two by argument-dependent lookup, so they must stay in the namespace of
// Case and Size. Without them it would print a failing parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// The steps are lambdas and free functions outside the class, so what they call is public here.
// GoogleTest makes a new fixture object for each test, so the look count and the flow start afresh
// every time.
class LayoutCheckTest : public ScreensTest, public ::testing::WithParamInterface<std::tuple<Case, Size>> {
public:
    void Wait(double seconds) { StepSeconds(seconds); }
    // A null node is a fatal failure, but the assertion returns from this function alone and the
    // steps carry on. Steps that use a pointer themselves therefore assert on it first.
    void Tap(Node* n) {
        ASSERT_NE(n, nullptr);
        TapNode(n);
    }
    // Takes a point on the canvas rather than a widget, for touches that must land where a
    // tutorial's hand points, whatever lies there.
    void TapAt(Vec2 canvasPoint) { TapCanvas(canvasPoint); }
    // Takes one of three paths: a shipped level through the scene flow, the small built-in level
    // without a flow, or any other scene through the flow. The assertions end just this function,
    // so the caller has to test HasFatalFailure before it runs the steps.
    void Start(const Case& c, Size s) {
        // First of all, since the profile changes below and in `before` must land on the new
        // player and not on one that the restart replaces.
        RestartAsNewPlayerAt(s.w, s.h);
        // Points the data manager at the source tree's own data folder before the current instance
        // is dropped, so what is loaded afterwards comes from the shipped data.
        DataManager::SetDataRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
        DataManager::ResetInstance();
        // Set for every case, including those whose `before` is empty. It precedes `before` on all
        // three paths, so a case can still change it.
        Player().GetProfile().tutorialFreeHeartVideoAdsDone = true;
        // LevelStartScene with level 7 and LevelGuide5 with level 5 come this way. The case named
        // Level has level 0 and falls through to the small level below.
        if ((c.scene == SceneId::GamePlay || c.scene == SceneId::LevelStart) && c.level > 0) {
            // A shipped level, through the flow as the home screen starts it.
            flow_ = std::make_unique<SceneFlow>();
            RegisterScreens(*flow_);
            c.before();
            auto data = ResourcesHelper::getLevelData(c.level);
            ASSERT_TRUE(data.ok()) << c.level;
            // The level's number and data are statics of GamePlay and must both be in place before
            // Go, because the scene is loaded from there on.
            Gameplay::GamePlay::level = c.level;
            Gameplay::GamePlay::levelData = std::move(*data);
            SceneFlow::Instance().Go(c.scene, SceneChange::CurtainSkipClose);
            // The scene change takes several frames, so the game is stepped until the scene is the
            // active one. The steps that follow give it time to settle before the first look.
            ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(c.scene); }, 5));
            StepSeconds(3.0);
            return;
        }
        // Reached by GamePlay cases with level 0. No SceneFlow is made here, so flow_ stays null
        // for the popup cases shown over this level.
        if (c.scene == SceneId::GamePlay) {
            // A small level with the gameplay popups over it.
            InstallGameplayPopups();
            c.before();
            StartLevel(gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}, {0, 8, 0, 3, 1, 0},
                                                {0, 12, 0, 3, 1, 0}, {1, 2, 0, 5, 1, 0}, {1, 6, 0, 5, 1, 0}},
                                               90),
                       12);
            StepSeconds(0.5);
            return;
        }
        flow_ = std::make_unique<SceneFlow>();
        RegisterScreens(*flow_);
        // The player's state must be ready before Go: a guide flag cleared or hearts emptied after
        // the scene has loaded could come too late for what the scene lays out as it opens.
        c.before();
        SceneFlow::Instance().Go(c.scene, SceneChange::CurtainSkipClose);
        ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(c.scene); }, 5));
        StepSeconds(1.5);
    }
    // The scene's faults now (the map's buttons left out unless the case looks at them).
    void Expect(const char* state, bool mapButtons = false) {
        // A fresh set of options for each look, so leaving out the map's level buttons in one look
        // does not carry over to the next. The skip drops a button's whole subtree, star row
        // included.
        layoutcheck::Options o;
        if (!mapButtons) o.skip = OnTheMap;
        const auto faults = layoutcheck::Check(o);
        // A non-fatal check: the steps go on after a fault, so one run can report several states
        // of the same screen, each under its own heading.
        EXPECT_TRUE(faults.empty()) << state << ":\n" << layoutcheck::Describe(faults);
        // Counted whether or not faults were found, because the test body asks just that a look
        // was made. It comes before the picture is saved, so the first picture is number 1.
        ++looks_;
        // Pictures are saved when this environment variable names a folder, for clean looks as
        // well as faulty ones. The second look of HomePages at the smallest size, the shop page,
        // becomes "HomePages-2-720x1280.png".
        if (const char* folder = std::getenv("MAHJONG_LAYOUT_SHOTS")) {
            const auto& [c, s] = GetParam();
            const auto file = std::filesystem::path(folder) / (c.name + "-" + std::to_string(looks_) + "-" +
                                                              std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
            game().SaveScreenshot(file.string());
        }
    }
    void TearDown() override {
        // Released before the base class tears the game down, the reverse of the order in which
        // they were set up. For cases on the small level it is null and this does nothing.
        flow_.reset();
        ScreensTest::TearDown();
    }
    int looks_ = 0;

private:
    // Owned here so that it outlives Start and lasts through all of the steps.
    std::unique_ptr<SceneFlow> flow_;
};

// Null when the home screen or its slider is missing, or the index is out of range. A negative
// index turns into a huge std::size_t and fails the same size test. Tap then reports the null as a
// failure.
Node* Tab(int i) {
    HomeController* h = Home();
    return h && h->bottomSlider && h->bottomSlider->locations.size() > std::size_t(i)
               ? h->bottomSlider->locations[std::size_t(i)]
               : nullptr;
}

// The home screen's three pages as they are now.
void EveryPage(LayoutCheckTest& t) {
    // Looks at the page the scene opens on without a touch, then moves by the first and third
    // tabs. The wait after each touch lets the page change finish, so that a page still on its way
    // is not taken for a misplaced one. The challenges page is left showing at the end.
    t.Expect("the map page");
    t.Tap(Home()->tabs[0]->GetNode());
    t.Wait(1.0);
    t.Expect("the shop page");
    t.Tap(Home()->tabs[2]->GetNode());
    t.Wait(1.0);
    t.Expect("the challenges page");
}

// A level start popup opened from the home screen, by its level's button.
void OpenLevelStart(LayoutCheckTest& t, int level) {
    // Calls the controller directly, so the level's button need not be scrolled into view, and a
    // touch on that button is not part of what the case shows.
    Home()->ShowLevelStartPopup(level);
    t.Wait(1.2);
}

// A popup opened over the level, and a while for it to settle.
void OverTheLevel(LayoutCheckTest& t, const std::function<void(Node*)>& open, double seconds = 1.0) {
    Node* layer = GameplayPopups::PopupLayer();
    // Ends this helper alone when there is no layer, leaving `open` uncalled. A caller that fills
    // a pointer inside `open` sees it still null and has to assert on it.
    ASSERT_NE(layer, nullptr);
    // Runs before the helper returns, which is why callers can capture their own locals by
    // reference.
    open(layer);
    t.Wait(seconds);
}

// Built on first use and kept. Building the table runs none of its lambdas, so it can be read with
// no game running, as happens when the tests are registered and in the registry test.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"Level", SceneId::GamePlay, [] {}, [](LayoutCheckTest& t) { t.Expect("the level"); }},
        {"WinGiftBoxes", SceneId::GamePlay, [] { Player().GetProfile().Gold = 99999; },
         [](LayoutCheckTest& t) {
             // Set before the popup is shown, so that the popup opens for level 12. WinEarlyLevel
             // differs here by choosing level 3.
             Player().SetCurrentPlayingLevel(12);
             WinPopup* p = nullptr;
             OverTheLevel(t, [&](Node* layer) { p = WinPopup::Show(layer, 950, 1000, nullptr); }, 2.5);
             ASSERT_NE(p, nullptr);
             t.Expect("the win popup");
             // Box 0 is opened by a touch, which leaves boxes 1 and 2 to be bought; hence the
             // buttons with indices 1 and 2 below. The 99999 gold from the case's setup is there
             // to pay for both. Each look also checks that the rewards of neighbouring boxes stay
             // apart.
             t.Tap(screenstest::winscreen::Box(p->GetNode(), 0));
             t.Wait(2.0);
             t.Expect("the first gift box opened");
             t.Tap(p->buyMoreBtns[1]->GetNode());
             t.Wait(2.0);
             t.Expect("the second gift box bought");
             t.Tap(p->buyMoreBtns[2]->GetNode());
             t.Wait(2.0);
             t.Expect("the third gift box bought");
         }},
        {"WinEarlyLevel", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             Player().SetCurrentPlayingLevel(3);
             WinPopup* p = nullptr;
             OverTheLevel(t, [&](Node* layer) { p = WinPopup::Show(layer, 400, 1000, nullptr); }, 2.5);
             ASSERT_NE(p, nullptr);
             t.Tap(screenstest::winscreen::Box(p->GetNode(), 1));
             t.Wait(2.0);
             t.Expect("a gift box opened on an early level");
         }},
        {"Lose", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) { LosePopup::Show(layer, nullptr, nullptr); });
             t.Expect("the lose popup");
         }},
        {"Pause", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) { PausePopup::Show(layer, nullptr, nullptr); });
             t.Expect("the pause popup");
         }},
        {"ItemOffers", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) {
                 ShuffleMoreTimePopup::Show(layer, ItemType::Shuffle, 0, [](bool) { return true; }, nullptr, false);
             }, 1.6);
             t.Expect("the shuffle offer");
             // The first offer is destroyed before the second opens. Otherwise the next look would
             // take in two offers lying over each other.
             Find<ShuffleMoreTimePopup>()->GetNode()->Destroy();
             OverTheLevel(t, [](Node* layer) {
                 ShuffleMoreTimePopup::Show(layer, ItemType::Time, 0, [](bool) { return true; }, nullptr, true);
             });
             t.Expect("the free time offer");
         }},
        {"Rate", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) { RatePopup::Show(layer); });
             t.Expect("the rate popup");
         }},
        {"Reward", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) {
                 ItemBundle b;
                 b.Add(ItemType::Gold, 50);
                 b.Add(ItemType::Shuffle, 1);
                 b.Add(ItemType::InfiniteHeart, 1);
                 RewardEffectPopup::ShowRewardEffectPopup(layer, b, nullptr);
             }, 2.0);
             t.Expect("the reward popup");
         }},
        {"OutOfHeart", SceneId::GamePlay, [] { Player().GetProfile().Heart = 0; },
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) { OutOfHeartPopup::Show(layer, nullptr, nullptr); });
             t.Expect("the out-of-heart popup");
         }},
        {"Confirm", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             OverTheLevel(t, [](Node* layer) {
                 MessageConfirmPopup::Show(layer, "Quit game?", "Would you like to quit the game?", nullptr, nullptr,
                                           false, false);
             });
             t.Expect("the confirm popup");
             // Clears the way for the second form of the popup. The registry test maps both
             // confirm templates to this case, so it has to keep showing the two forms.
             Find<MessageConfirmPopup>()->GetNode()->Destroy();
             OverTheLevel(t, [](Node* layer) {
                 MessageConfirmPopup::Show(layer, "", "Do you want to watch a video to get a heart for FREE?", nullptr,
                                           nullptr, true, false);
             });
             t.Expect("the small confirm popup");
         }},
        {"Guide", SceneId::GamePlay, [] {},
         [](LayoutCheckTest& t) {
             GuidePopup* g = nullptr;
             OverTheLevel(t, [&](Node* layer) { g = GuidePopup::Show(layer, false); });
             ASSERT_NE(g, nullptr);
             // The count comes from the popup itself, so a page added to the guide is looked at
             // without a change here. Pages are switched by ShowPage and not by a touch.
             for (int page = 0; page < int(g->pages.size()); ++page) {
                 g->ShowPage(page);
                 t.Wait(0.6);
                 t.Expect(("the guide's page " + std::to_string(page)).c_str());
             }
             g->GetNode()->Destroy();
             OverTheLevel(t, [](Node* layer) { GuidePopup::Show(layer, true); });
             t.Expect("the level start guide");
         }},
        {"MainMenu", SceneId::MainMenu, [] {}, [](LayoutCheckTest& t) { t.Expect("the main menu"); }},
        {"LevelStartScene", SceneId::LevelStart, [] {}, [](LayoutCheckTest& t) { t.Expect("a level file's start"); },
         7},
        {"LevelStartSceneNoHeart", SceneId::LevelStart,
         [] {
             Player().GetProfile().Heart = 0;
             // The time of the last life change moves to now together with the count, so the empty
             // hearts are not paired with an older change time. HomeHeartsEmptyGoldZero does the
             // same.
             Player().GetProfile()._lifeChangeTimeStamp = Clock::UtcNow();
         },
         [](LayoutCheckTest& t) { t.Expect("a level file's start without a heart"); }, 7},
        {"HomeFirstLevel", SceneId::LevelSelect, [] {},
         [](LayoutCheckTest& t) { t.Expect("the first level's guide"); }},
        {"HomePages", SceneId::LevelSelect, [] { PlayedWithEveryGuideSeen(14); }, EveryPage},
        {"HomeHeartsEmptyGoldZero", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(14);
             Player().GetProfile().Heart = 0;
             Player().GetProfile()._lifeChangeTimeStamp = Clock::UtcNow();
             Player().GetProfile().Gold = 0;
         },
         EveryPage},
        {"HomeHeartsUnlimitedGoldMost", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(14);
             // With HomeHeartsEmptyGoldZero this covers both ends of the home screen's figures:
             // gold at one digit there and at five here, hearts at zero there and unlimited here.
             Player().GetProfile().ActivateInfiniteHeart(TimeSpan::FromHours(23));
             Player().GetProfile().Gold = 99999;
         },
         EveryPage},
        {"HomeSpinGuide", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(6);
             // Cleared after the helper has prepared the player, so that this one guide shows
             // while the others stay seen. HomeChallengesGuide does the same with its own flag.
             Player().GetProfile().tutorialSpinDone = false;
         },
         [](LayoutCheckTest& t) {
             t.Expect("the spin guide's first step");
             t.Tap(Tab(2));
             t.Wait(1.5);
             t.Expect("the spin guide's second step");
         }},
        {"HomeChallengesGuide", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(12);
             Player().GetProfile().tutorialDailyChallengeDone = false;
         },
         [](LayoutCheckTest& t) {
             t.Expect("the challenges guide's first step");
             t.Tap(Tab(2));
             t.Wait(1.5);
             t.Expect("the challenges guide's second step");
         }},
        {"HomeNewMapGuide", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(60);
             // The win applies to the current level, so that is set first. Winning level 60
             // through the player's own call, rather than just unlocking more levels, leaves the
             // state a real win would leave for the home screen. MapSelectUnlock prepares its
             // player the same way.
             Player().SetCurrentPlayingLevel(60);
             Player().ProcessWinCurrentLevel(3);
         },
         [](LayoutCheckTest& t) { t.Expect("the new map's guide"); }},
        {"HomeClaimedChallenge", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(14);
             const auto list = Player().GetCurrentChallenges();
             // Progress equal to the full target completes the first challenge in one call,
             // whichever kind the player was given.
             Player().fulfillingChallenge(list[0].challengeType, list[0].target);
         },
         [](LayoutCheckTest& t) {
             t.Tap(Home()->tabs[2]->GetNode());
             t.Wait(1.0);
             t.Expect("a challenge to claim");
             ChallengeGroup* g = Home()->challengeGroup;
             ASSERT_NE(g, nullptr);
             // Fatal, because the code below indexes the first row and later expects exactly two
             // rows to be left of these three.
             ASSERT_EQ(g->challengesItems.size(), 3u);
             // The rows' slots as the list first shows them.
             std::vector<Rect> slots;
             for (ChallengeItem* item : g->challengesItems)
                 slots.push_back(RectTransform::On(item->GetNode())->WorldRect());
             t.Tap(g->challengesItems[0]->claimButton->GetNode());
             t.Wait(3.0);
             t.Expect("the challenge claimed");
             auto* reward = Find<RewardEffectPopup>();
             ASSERT_NE(reward, nullptr);
             // The touch goes to the popup's own node and not to a button in it; the look after it
             // expects the reward to be taken.
             t.Tap(reward->GetNode());
             t.Wait(1.5);
             t.Expect("the reward taken");
             // The rows left fill the first slots: no empty slot where the claimed one was.
             std::vector<Rect> shown;
             // Rows are kept in list order and hidden ones are passed over. If the claimed row 0
             // goes, `shown` holds rows 1 and 2, which are compared with slots 0 and 1. Had the
             // list not closed up, row 1 would still be at the height of slot 1 and the first
             // comparison would fail.
             for (ChallengeItem* item : g->challengesItems)
                 if (item->GetNode()->ActiveInHierarchy())
                     shown.push_back(RectTransform::On(item->GetNode())->WorldRect());
             // Must hold before the loop: it proves that one row went away, and it keeps the index
             // within the recorded slots.
             ASSERT_EQ(shown.size(), 2u);
             for (std::size_t i = 0; i < shown.size(); ++i)
                 EXPECT_NEAR(shown[i].y, slots[i].y, 1) << "the challenge row " << i << " is not in slot " << i;
         }},
        {"DailyRewardDay1", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(3);
             // The day is counted from zero: 0 gives day 1 here, and 6 gives day 7 in the next
             // case.
             StreakOnDay(0);
         },
         [](LayoutCheckTest& t) { t.Expect("the daily reward on day 1"); }},
        {"DailyRewardDay7", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(20);
             StreakOnDay(6);
         },
         [](LayoutCheckTest& t) { t.Expect("the daily reward on day 7"); }},
        {"Spin", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(8);
             // Called for its effect on the player, as the result is dropped: the challenges are
             // fetched before the spin is unlocked.
             Player().GetCurrentChallenges();
             Player().unlockSpin();
         },
         [](LayoutCheckTest& t) {
             t.Tap(Home()->tabs[2]->GetNode());
             t.Wait(1.0);
             t.Tap(Home()->challengeGroup->spinItem->claimButton->GetNode());
             t.Wait(1.0);
             t.Expect("the spin wheel");
             auto* wheel = Find<SpinningWheelPopup>();
             ASSERT_NE(wheel, nullptr);
             // Halfway through a turn, the prizes on the lower half read upright too.
             wheel->spinWheel->duration = 4;
             t.Tap(wheel->buttonSpin->GetNode());
             // The turn's duration was set to 4 before the button was pressed, so a look 1.3
             // seconds later still finds the wheel moving.
             t.Wait(1.3);
             t.Expect("the spin wheel turning");
         }},
        {"LevelStart", SceneId::LevelSelect, [] { PlayedWithEveryGuideSeen(45); },
         [](LayoutCheckTest& t) {
             // Level 42 lies within the 45 that the setup unlocks, so the popup is that of an open
             // level.
             OpenLevelStart(t, 42);
             t.Expect("the level start popup");
         }},
        {"LevelStartGuides", SceneId::LevelSelect, [] { PlayedWithEveryGuideSeen(45); },
         [](LayoutCheckTest& t) {
             for (int level : {1, 2, 3, 12, 15, 23, 30, 36}) {
                 OpenLevelStart(t, level);
                 t.Expect(("the level start guide of level " + std::to_string(level)).c_str());
                 Find<LevelStartPopup>()->GetNode()->Destroy();
                 // The popup was destroyed and not closed by a touch, so the tutorial is told by
                 // hand to close. Left open, its overlay would lie over the next level's popup and
                 // spoil that look.
                 MessageEventSystem::Broadcast("onTutorialClose");
                 t.Wait(0.6);
             }
         }},
        {"LevelStartVideoGuide", SceneId::LevelSelect,
         [] {
             PlayedWithEveryGuideSeen(5);
             Player().GetProfile().level4WatchAdsTutorialDone = false;
         },
         [](LayoutCheckTest& t) {
             OpenLevelStart(t, 4);
             t.Expect("the video question");
             auto* ask = Find<MessageConfirmPopup>();
             ASSERT_NE(ask, nullptr);
             // Stands in for a touch on the answer yes. The question is then destroyed by hand, so
             // that the next look finds the booster's guide without the question over it.
             MessageEventSystem::Broadcast("askWatchAdsYes");
             ask->GetNode()->Destroy();
             t.Wait(1.2);
             t.Expect("the booster's guide");
             auto* popup = Find<LevelStartPopup>();
             ASSERT_NE(popup, nullptr);
             TutorialPresenter* overlay = Find<TutorialPresenter>();
             ASSERT_NE(overlay, nullptr);
             // Touches the spot the hand points at, so the guide moves on just as it would for a
             // player who follows the hand.
             t.TapAt(overlay->HandTargetPoint());
             t.Wait(1.5);
             t.Expect("the video's guide");
         }},
        // The map's own 60 level buttons and their star rows, scrolled from the first level to
        // the last.
        {"HomeMapLevelButtons", SceneId::LevelSelect, [] { PlayedWithEveryGuideSeen(60); },
         [](LayoutCheckTest& t) {
             HomeController* home = Home();
             ASSERT_NE(home->mapParent, nullptr);
             for (float y : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                 home->mapParent->SetVerticalNormalizedPosition(y);
                 // The scroll position is set directly, and these steps let the screen catch up
                 // before the look.
                 t.Wait(0.3);
                 // Passes true so that the level buttons are looked at; no other look does, which
                 // makes this the one case that would notice two of them overlapping.
                 t.Expect(("the map scrolled to " + std::to_string(y)).c_str(), true);
             }
         }},
        {"MapSelect", SceneId::MapSelectionScene,
         [] {
             PlayedWithEveryGuideSeen(40);
             Player().GetProgress().SetUnlockedLevelsOfMap(1, 3);
         },
         [](LayoutCheckTest& t) { t.Expect("the map list"); }},
        {"MapSelectUnlock", SceneId::MapSelectionScene,
         [] {
             PlayedWithEveryGuideSeen(60);
             Player().SetCurrentPlayingLevel(60);
             Player().ProcessWinCurrentLevel(3);
         },
         [](LayoutCheckTest& t) {
             // Comes on top of the 1.5 seconds Start has already waited, giving the hint time to
             // appear.
             t.Wait(1.0);
             t.Expect("the hint on a new map");
         }},
    };
    return cases;
}

TEST_P(LayoutCheckTest, EverythingFitsAndStaysInReach) {
    const auto& [c, s] = GetParam();
    Start(c, s);
    // An assertion that fails inside Start returns from Start alone. Without this line the steps
    // would go on to use widgets of a scene that never came up.
    if (HasFatalFailure()) return;
    c.steps(*this);
    // Guards against a case that passes because its steps never looked at anything.
    EXPECT_GT(looks_, 0);
}

// GoogleTest accepts letters, digits and underscores in these names and requires them to be
// unique, so each Case name must keep to that. The case Pause at the first size becomes
// "Pause_720x1280".
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, Size>>& info) {
    const auto& [c, s] = info.param;
    return c.name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
}

// The levels with a guide, each step the hand leads to taken by a touch where it points.
std::vector<Case> GuidedLevels() {
    std::vector<Case> cases = Cases();
    // Each entry is a shipped level's number, and the setup unlocks 200 levels so that even 181 is
    // open. The steps capture the number by value, because the loop variable is long gone when
    // they run.
    for (int level : {1, 5, 6, 8, 13, 29, 32, 35, 61, 121, 181}) {
        Case c{"LevelGuide" + std::to_string(level), SceneId::GamePlay, [] { PlayedWithEveryGuideSeen(200); },
               [level](LayoutCheckTest& t) {
                   t.Expect(("the guide of level " + std::to_string(level)).c_str());
                   // One look before any touch and at most three after, so a guide that never ends
                   // cannot hold the test. The overlay is looked up anew each round, since a touch
                   // may have closed it, and the loop stops once there is no hand to follow.
                   for (int step = 1; step <= 3; ++step) {
                       auto* overlay = Find<TutorialPresenter>();
                       if (!overlay || !overlay->HandShown()) break;
                       t.TapAt(overlay->HandTargetPoint());
                       t.Wait(2.0);
                       t.Expect(("the guide of level " + std::to_string(level) + ", after touch " +
                                 std::to_string(step)).c_str());
                   }
               },
               level};
        cases.push_back(std::move(c));
    }
    return cases;
}

// A new scene or popup cannot be forgotten here: each one the registry lists names the case
// that looks at it (or why none does).
TEST(LayoutCheckRegistry, EverySceneAndPopupHasItsCase) {
    // An empty name means that no case looks at the scene, with the reason beside it. A name that
    // is given must be that of a case in the list.
    const std::map<SceneId, std::string> scenes = {
        {SceneId::Entrance, ""},  // passes on to the main menu at once, drawing nothing of its own
        {SceneId::MainMenu, "MainMenu"},
        {SceneId::LevelSelect, "HomePages"},
        {SceneId::MapSelectionScene, "MapSelect"},
        {SceneId::GamePlay, "Level"},
        {SceneId::LevelTool, ""},  // the level editor's scene, built by the game's app with the editor
        {SceneId::Gameplay, ""},   // the editor's play-test: the level's own scene, as GamePlay
        {SceneId::LevelStart, "LevelStartScene"},
    };
    const std::map<std::string, std::string> popups = {
        {"LevelStartPopup", "LevelStart"},      {"WinPopup", "WinGiftBoxes"},
        {"LosePopup", "Lose"},                  {"OutOfHeartPopup", "OutOfHeart"},
        {"RewardEffectPopup", "Reward"},        {"PausePopup", "Pause"},
        {"ShuffleMoreTimePopup", "ItemOffers"}, {"RatePopup", "Rate"},
        {"DailyRewardPopup", "DailyRewardDay1"}, {"SpinPopup", "Spin"},
        {"MessageConfirmPopup", "Confirm"},     {"MessageConfirmPopupSmall", "Confirm"},
        {"GuidePopup", "Guide"},                {"GuideLevelStartPopup", "Guide"},
    };
    // Taken from GuidedLevels() rather than Cases(), the same list the suite below is made from,
    // so a name found here belongs to a case that really runs.
    const std::vector<Case> cases = GuidedLevels();
    auto known = [&](const std::string& name) {
        return std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.name == name; });
    };
    for (SceneId id : ALL_SCENES) {
        const auto it = scenes.find(id);
        // Fails for a scene in ALL_SCENES with no entry above, and must be fatal because the next
        // line reads through the iterator.
        ASSERT_NE(it, scenes.end()) << "the scene \"" << SceneName(id) << "\" has no layout case";
        if (!it->second.empty()) {
            EXPECT_TRUE(known(it->second)) << it->second;
        }
    }
    // This is a plain TEST without the fixture, so the popup templates have to be registered here
    // before their paths can be listed.
    RegisterPopupTemplates();
    const std::string folder(popupPath);
    int seen = 0;
    for (const std::string& path : Templates::Instance().Paths()) {
        // Searching at position 0 alone makes this a test for the prefix; templates kept outside
        // the popup folder are passed over.
        if (path.rfind(folder, 0) != 0) continue;
        ++seen;
        const std::string name = path.substr(folder.size());
        const auto it = popups.find(name);
        ASSERT_NE(it, popups.end()) << "the popup template \"" << name << "\" has no layout case";
        EXPECT_TRUE(known(it->second)) << it->second;
    }
    // The loop catches a template without an entry, and this catches the reverse, an entry whose
    // template is gone: with 14 entries and 13 templates found, it fails. It also fails if no
    // popup template was registered at all.
    EXPECT_EQ(seen, int(popups.size()));
}

// Combine pairs every case with every size, so the eleven guided levels alone give 33 tests. A new
// case needs just its entry in the table to run at all three sizes.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckTest,
                         ::testing::Combine(::testing::ValuesIn(GuidedLevels()),
                                            ::testing::Values(Size{720, 1280}, Size{1080, 2400}, Size{1440, 3200})),
                         CaseName);

}  // namespace
}  // namespace screenstest

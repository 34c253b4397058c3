// The game as a player meets it, headless and through touches: the start-up order, scene
// changes behind the curtain, the quit question, the home screen's pages, level buttons,
// scroll, pass-level animation, hearts, guided steps, and the map list's unlock.

#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "engine/services/Notifications.h"
#include "engine/ui/RectTransform.h"
#include "board/ResourcesHelper.h"
#include "gameplay/GamePlay.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/Entrance.h"
#include "screens/HomeController.h"
#include "screens/ShopController.h"
#include "player/DailyChallenge.h"
#include "screens/LevelChanger.h"
#include "screens/LevelStartPopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/RatePopup.h"
#include "screens/SceneFlow.h"
#include "screens/MainMenuController.h"
#include "screens/MapSelectController.h"
#include "services/BackManager.h"
#include "services/MessageEventSystem.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Both singletons are thrown away first, so the DataManager found at the end must have been made
// on the way from the Entrance to the main menu. The Entrance is reached with AtOnce, which is why
// no closing of the curtain may be counted, while the main menu is still revealed by one opening.
TEST_F(HomeTest, StartUpReachesTheMainMenuWithoutTheClosingCurtainButWithTheOpening) {
    DataManager::ResetInstance();
    PlayerManager::ResetInstance();
    flow_.Go(SceneId::Entrance, SceneChange::AtOnce);
    game().Step();
    // One step after the jump is enough: the Entrance has to set its frame rate as it starts,
    // before it moves on to the main menu.
    EXPECT_EQ(game().TargetFrameRate(), Entrance::TARGET_FRAME_RATE);
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "MainMenu"; }, 5));
    EXPECT_TRUE(DataManager::HasInstance());
    EXPECT_FALSE(DataManager::Instance().mapInfos.infos.empty());
    // The active scene changes before the opening has played out. Without this second the phase
    // could still be that of the opening, not Idle.
    StepSeconds(1);
    EXPECT_EQ(LevelChanger::Instance().ClosePlays(), 0);
    EXPECT_EQ(LevelChanger::Instance().OpenPlays(), 1);
    EXPECT_EQ(LevelChanger::Instance().CurrentPhase(), LevelChanger::Phase::Idle);
    // The main menu started the hearts and the notification channel.
    EXPECT_TRUE(Player().GetHeartSystem().IsMonitoring());
    // The channels are searched by id, so their order and any others registered beside this one
    // make no difference.
    bool channel = false;
    const auto channels = engine::services::NotificationService::Instance().Channels();
    for (const auto& c : channels)
        channel = channel || c.id == "mahjong_local_notif";
    EXPECT_TRUE(channel);
}

// Follows one scene change through the blocker's life: up as soon as the curtain starts to close,
// still up for a second touch, gone shortly after the new scene is active. One close is counted
// from beginning to end.
TEST_F(HomeTest, TouchesAreSwallowedWhileTheSceneChanges) {
    Open(SceneId::MainMenu);
    auto* menu = Find<MainMenuController>();
    ASSERT_NE(menu, nullptr);
    TapNode(menu->playButton->GetNode());
    EXPECT_EQ(LevelChanger::Instance().CurrentPhase(), LevelChanger::Phase::Closing);
    EXPECT_TRUE(LevelChanger::Instance().blocker->ActiveInHierarchy());
    // A second touch on the play button during the close changes nothing.
    TapNode(menu->playButton->GetNode());
    EXPECT_EQ(LevelChanger::Instance().ClosePlays(), 1);
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "LevelSelect"; }, 5));
    // Touches on the new scene are swallowed until it has loaded; then the blocker goes.
    StepSeconds(0.1);
    // The blocker is asked about before the phase: it has to be gone 0.1 s after the scene change,
    // without waiting for the curtain to come to rest, which is given another 0.5 s.
    EXPECT_FALSE(LevelChanger::Instance().blocker->ActiveInHierarchy());
    StepSeconds(0.5);
    EXPECT_EQ(LevelChanger::Instance().CurrentPhase(), LevelChanger::Phase::Idle);
    EXPECT_EQ(LevelChanger::Instance().ClosePlays(), 1);
}

// The two requests follow each other with no step between them, so the second arrives while the
// first one's curtain is closing. It replaces the destination and shares that close: LevelSelect
// is never the scene arrived at, and ClosePlays stays at 1.
TEST_F(HomeTest, ANewRequestDuringTheCloseLoadsTheNewestName) {
    Open(SceneId::MainMenu);
    SceneFlow::Instance().Go(SceneId::LevelSelect);
    SceneFlow::Instance().Go(SceneId::MapSelectionScene);
    ASSERT_TRUE(StepUntil([&] { return LevelChanger::Instance().CurrentPhase() == LevelChanger::Phase::Idle; }, 5));
    EXPECT_EQ(game().Scenes().ActiveScene(), "MapSelectionScene");
    EXPECT_EQ(LevelChanger::Instance().ClosePlays(), 1);
}

TEST_F(HomeTest, TheBackKeyAsksOnceWhetherToQuitAndNoGoesOn) {
    // The question has to come from both scenes. The progress and the collected reward are set
    // anew in each round, so that on the home screen the back key meets no daily reward first.
    for (SceneId scene : {SceneId::MainMenu, SceneId::LevelSelect}) {
        Progress(0, 3);
        RewardCollectedToday();
        Open(scene);
        Back();
        StepSeconds(0.5);
        auto* ask = TopHandler<MessageConfirmPopup>();
        ASSERT_NE(ask, nullptr) << SceneName(scene);
        EXPECT_EQ(ask->TitleText->GetText(), "Quit game?");
        EXPECT_EQ(ask->MessageText->GetText(), "Would you like to quit the game?");
        // TopHandler sees just the uppermost popup, so a second question lying under the first
        // would go unnoticed. The whole list of handlers is counted instead; the cast gives null
        // for handlers of other kinds.
        int asks = 0;
        for (auto* h : BackManager::Instance().Handlers()) asks += dynamic_cast<MessageConfirmPopup*>(h) ? 1 : 0;
        EXPECT_EQ(asks, 1);
        // Answering no must both take the question off the handlers and leave the game running;
        // the half second covers the popup's closing.
        TapNode(ask->noBtn->GetNode());
        StepSeconds(0.5);
        EXPECT_EQ(TopHandler<MessageConfirmPopup>(), nullptr);
        EXPECT_FALSE(game().Quitting());
    }
}

// A drag goes to the pages when its sideways part is strictly greater than its vertical part,
// whatever the signs: (-10, 9) turns pages since 10 > 9, while the tie (7, -7) goes to the map.
TEST_F(HomeTest, DragsGoToThePagesOnlyWhenTheyStartSideways) {
    const struct {
        Vec2 move;
        DragRoute route;
    } cases[] = {{{10, 5}, DragRoute::Pages}, {{-10, 9}, DragRoute::Pages}, {{5, 10}, DragRoute::Map},
                 {{7, -7}, DragRoute::Map},   {{0, -3}, DragRoute::Map}};
    for (const auto& c : cases) EXPECT_EQ(RouteOf(c.move), c.route) << c.move.x << "," << c.move.y;
}

TEST_F(HomeTest, AFastSwipeTurnsOnePageAndASlowDragSettlesOnTheNearest) {
    Progress(0, 30);
    RewardCollectedToday();
    Open(SceneId::LevelSelect);
    HomeController* home = Home();
    ASSERT_NE(home, nullptr);
    ScrollSnapRect* pages = home->scrollSnapRect;
    // The home screen opens on the map, page 1, between the shop (0) and the challenges (2). The
    // page numbers expected below all start from here.
    ASSERT_EQ(pages->CurrentPage(), 1);
    const Vec2 mid{540, 900};
    // Plays a whole drag with one finger: press, evenly spaced moves, release at the end point.
    // The duration becomes steps at 60 to the second, so 0.1 s gives 6 moves and 1.0 s gives 60;
    // the same distance is thus fast or slow by the number of steps. At least two moves are made
    // however short the time.
    auto drag = [&](Vec2 from, Vec2 by, double seconds) {
        game().InjectPointer(PointerEvent::Phase::Down, from);
        // The press gets a step of its own before the finger moves, so the drag begins from a
        // touch already taken in.
        game().Step();
        const int steps = std::max(2, int(seconds * 60));
        for (int i = 1; i <= steps; ++i) {
            const float k = float(i) / float(steps);
            game().InjectPointer(PointerEvent::Phase::Move, {from.x + by.x * k, from.y + by.y * k});
            game().Step();
        }
        game().InjectPointer(PointerEvent::Phase::Up, {from.x + by.x, from.y + by.y});
        game().Step();
        // After the release the pages need time to glide to their resting place; CurrentPage and
        // the slider are read after that.
        StepSeconds(1.5);
    };
    // On the map: a quick flick of 200 to the left turns to the challenges.
    drag(mid, {-200, 10}, 0.1);
    // Speed decides here, not distance: these 200 units turn the page, while the longer but slow
    // drag of 300 below does not.
    EXPECT_EQ(pages->CurrentPage(), 2);
    // The highlight of the bottom bar must stand exactly at the place of the new page, so the
    // slider is compared with locations[2] without a tolerance.
    EXPECT_EQ(home->bottomSlider->slider->LocalPosition().x, home->bottomSlider->locations[2]->LocalPosition().x);
    // A slow drag of 300 to the right settles back on the nearest page, the challenges.
    drag(mid, {300, 0}, 1.0);
    EXPECT_EQ(pages->CurrentPage(), 2);
    // A slow drag of 700 reaches nearer the map.
    drag(mid, {700, 0}, 1.0);
    EXPECT_EQ(pages->CurrentPage(), 1);
    // A vertical drag on the map scrolls it and leaves the page.
    const float before = home->mapParent->NormalizedPosition().y;
    // Goes straight up or down, so RouteOf gives it to the map. The check asks that the map moved
    // at all, leaving open how far, since that depends on the scroll's own momentum and limits.
    drag(mid, {0, -400}, 0.5);
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_NE(home->mapParent->NormalizedPosition().y, before);
}

// The listener hears the messages sent while the two outer tabs are tapped. Starting from page 1,
// both taps cause a real change of page, so a message is due for each of them.
TEST_F(HomeTest, TheTabsTurnThePagesAndTellTheBusWhenTheHighlightArrives) {
    Progress(0, 3);
    RewardCollectedToday();
    Open(SceneId::LevelSelect);
    struct Listener : MessageEventSystem::IMessageEventHandler {
        std::vector<std::string> heard;
        void handle(const std::string& name) override { heard.push_back(name); }
    } listener;
    // The bus is given the address of a local object, so it has to be unregistered before the test
    // ends. The checks in between are EXPECTs, which do not leave the function early and skip
    // that.
    MessageEventSystem::Register(&listener);
    TapNode(Home()->tabs[0]->GetNode());
    StepSeconds(1);
    EXPECT_EQ(Home()->scrollSnapRect->CurrentPage(), 0);
    TapNode(Home()->tabs[2]->GetNode());
    StepSeconds(1);
    EXPECT_EQ(Home()->scrollSnapRect->CurrentPage(), 2);
    MessageEventSystem::UnRegister(&listener);
    // The messages are looked for among all those heard and not compared as a list, as the bus may
    // carry others in the same time.
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), "onPage:0"), listener.heard.end());
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), "onPage:2"), listener.heard.end());
}

// Runs on the first two maps, because level numbers go on from map to map: index 0 is level 1 on
// map 0 and level 61 on map 1. With 5 levels open, indexes 0 to 4 are unlocked and index 4 is the
// current one.
TEST_F(HomeTest, LevelButtonsShowTheirNumbersLocksAndStars) {
    for (int map : {0, 1}) {
        Progress(map, 5);
        RewardCollectedToday();
        // Gives the four levels before the newest a different number of stars: 1, 2, 3 and, as 4 %
        // 4 is 0, none for the fourth. The check below finds the same numbers from the index as (i
        // + 1) % 4.
        for (int p = 1; p <= 4; ++p) Player().GetProgress().SetStarsOfLevel(map * 60 + p, p % 4);
        Open(SceneId::LevelSelect);
        HomeController* home = Home();
        ASSERT_EQ(home->_levelButtons.size(), 60u) << map;
        for (int i = 0; i < 60; ++i) {
            LevelButton* b = home->_levelButtons[std::size_t(i)];
            const int level = map * 60 + i + 1;
            EXPECT_EQ(b->_levelId, level);
            EXPECT_EQ(b->levelText->GetText(), std::to_string(level));
            EXPECT_EQ(b->Locked(), i >= 5) << level;
            EXPECT_EQ(b->LockImage->ActiveSelf(), i >= 5) << level;
            if (i < 4) {
                EXPECT_EQ(b->starGroup->LitStars(), (i + 1) % 4) << level;
            }
        }
        EXPECT_TRUE(home->_levelButtons[4]->Current());
        // A locked button does nothing; an open one opens its start popup.
        TapNode(home->_levelButtons[7]->GetNode());
        StepSeconds(0.5);
        EXPECT_EQ(TopHandler<LevelStartPopup>(), nullptr);
        // The third button is scrolled into view before it is tapped, and a step is taken so that
        // the touch meets the map in its new position.
        home->mapParent->ScrollToShow(home->_levelButtons[2]->GetNode());
        game().Step();
        TapNode(home->_levelButtons[2]->GetNode());
        StepSeconds(0.5);
        auto* start = TopHandler<LevelStartPopup>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->level, map * 60 + 3);
    }
}

// The newest open level (50) and the last played one (40) differ on purpose: the index scrolled
// to, 39, shows which of them was followed.
TEST_F(HomeTest, TheMapScrollsToTheLevelLastPlayed) {
    Progress(0, 50);
    Player().SetLastPlayedLevel(40);
    Open(SceneId::LevelSelect);
    EXPECT_EQ(Home()->ScrolledToIndex(), 39);
    // The last played level is used up by showing the screen. The second visit below relies on
    // this: with the value back at 0 the scroll falls to the newest level, index 1 with two levels
    // open.
    EXPECT_EQ(Player().LastPlayedLevel(), 0);
    const float high = Home()->mapParent->NormalizedPosition().y;
    // The normalized position grows from 0 at the bottom of the map to 1 at its top, and the road
    // climbs with the level numbers, so level 40 of 60 must lie well up and level 2 lower than it.
    EXPECT_GT(high, 0.4f);
    // Without a level played the newest open level is brought into view.
    Progress(0, 2);
    Open(SceneId::LevelSelect);
    EXPECT_EQ(Home()->ScrolledToIndex(), 1);
    EXPECT_LT(Home()->mapParent->NormalizedPosition().y, high);
}

// The progress already has level 4 open when the screen appears, but the home record of the win at
// level 3 makes the screen hold that back: the lock stays on level 4 and the blocker takes the
// touches until the stars and the walk are done.
TEST_F(HomeTest, AWinPlaysItsStarsAndTheAvatarWalkThenOpensTheNextLevel) {
    Progress(0, 4);
    Player().GetProgress().SetStarsOfLevel(3, 2);
    // The record has to be written before the screen opens, since the screen reads it as it is
    // built and clears it, so that the animation is not played again on the next visit.
    Player().HomeRecord() = {3, 0, 2, true};
    Open(SceneId::LevelSelect);
    HomeController* home = Home();
    LevelButton* won = home->_levelButtons[2];
    // These checks are made before any further step, while the animation is still under way; later
    // the lock and the blocker would already be gone.
    EXPECT_TRUE(home->PassLevelAnimationRunning());
    EXPECT_TRUE(home->blocker->ActiveSelf());
    EXPECT_EQ(Player().HomeRecord().lastPlayedLevel, 0);  // consumed once
    EXPECT_TRUE(home->_levelButtons[3]->LockImage->ActiveSelf());  // not yet reachable
    ASSERT_TRUE(StepUntil([&] { return !home->PassLevelAnimationRunning(); }, 5));
    EXPECT_EQ(won->starGroup->LitStars(), 2);
    EXPECT_FALSE(home->_levelButtons[3]->LockImage->ActiveSelf());
    EXPECT_FALSE(home->blocker->ActiveSelf());
    // The avatar does not stop on the button's own point but AVATAR_ABOVE_BUTTON higher. Half a
    // unit is allowed for the end of the walk.
    const Vec2 avatar = RectTransform::On(home->Avatar)->AnchoredPosition();
    const Vec2 newest = RectTransform::On(home->_levelButtons[3]->GetNode())->AnchoredPosition();
    EXPECT_NEAR(avatar.y, newest.y + HomeController::AVATAR_ABOVE_BUTTON, 0.5);
    // No touch is made here: the start popup of the next level opens by itself once the animation
    // has ended.
    StepSeconds(0.5);
    auto* start = TopHandler<LevelStartPopup>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->level, 4);
}

TEST_F(HomeTest, StarsFlyInOneAfterTheOtherAndLandHalfASecondLater) {
    Progress(0, 3);
    Open(SceneId::LevelSelect);
    LevelButton* b = Home()->_levelButtons[0];
    // Goes from 1 star to 3, so the first star stays as it is and the second and third fly in. The
    // second starts at 0 s and lands at 0.5 s, the third starts at 0.3 s and lands at 0.8 s. The
    // checks at 0.2, 0.6 and 0.9 s fall between these moments.
    auto seq = b->playStarAnim(1, 3);
    Node* second = b->starGroup->stars[1]->GetNode();
    Node* third = b->starGroup->stars[2]->GetNode();
    EXPECT_EQ(b->starGroup->LitStars(), 3);  // lit at once, flying in from the start point
    StepSeconds(0.2);
    EXPECT_LT(second->LocalScale().x, LevelButton::STAR_START_SCALE);
    EXPECT_EQ(third->LocalScale().x, LevelButton::STAR_START_SCALE);  // its turn is at 0.3 s
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(second->LocalScale().x, 1);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(third->LocalScale().x, 1);
}

TEST_F(HomeTest, WithoutHeartsTheOutOfHeartPopupComesFirst) {
    Progress(0, 5);
    // Gold for the refill bought further down; without enough of it the out-of-heart popup could
    // not lead on to the level.
    Player().GetProfile().Gold = 500;
    Open(SceneId::LevelSelect);
    HomeController* home = Home();
    // The last heart spent just now: the next one is half an hour away.
    Player().ConsumeHeart();
    while (Player().GetCurrentHeart() > 0) Player().ConsumeHeart();
    StepSeconds(0.5);
    ASSERT_EQ(Player().GetCurrentHeart(), 0);
    // The popup is asked for directly, not through the level button. With no heart left the
    // request is turned into the out-of-heart popup, and level 5 has to be remembered through that
    // detour: after the refill its start popup opens without being asked for again.
    home->ShowLevelStartPopup(5);
    StepSeconds(0.5);
    auto* hearts = TopHandler<OutOfHeartPopup>();
    ASSERT_NE(hearts, nullptr);
    EXPECT_EQ(TopHandler<LevelStartPopup>(), nullptr);
    TapNode(hearts->refillBtn->GetNode());
    StepSeconds(0.6);
    auto* start = TopHandler<LevelStartPopup>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->level, 5);
    TapNode(start->playButton->GetNode());
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "GamePlay"; }, 5));
    EXPECT_EQ(Gameplay::GamePlay::level, 5);
    // The refill brings the hearts to the maximum and starting the level takes one, hence one
    // below the maximum and not the 0 from before.
    EXPECT_EQ(Player().GetCurrentHeart(), Player().GetMaxHeart() - 1);
    EXPECT_EQ(Player().LastPlayedLevel(), 5);
}

// The middle of a widget on the screen, where a finger touches it.
Vec2 ScreenPointOf(Node* n) {
    // Canvas rectangles are measured from the middle of the canvas, touches from a corner of the
    // screen, so half the design size is added. On a design width of 1080, a widget centred at x =
    // 0 is touched at x = 540.
    const Rect r = RectTransform::On(n)->WorldRect();
    return {r.x + r.w / 2 + Screen::DesignWidth() / 2, r.y + r.h / 2 + Screen::DesignHeight() / 2};
}

// A quick player taps a button of the level start popup the instant the popup opens, while
// it is still growing in: where the button comes to rest (known from an earlier visit) or
// where it is seen at that moment. Either tap counts.
TEST_F(HomeTest, AButtonOfTheStartPopupTappedTheMomentItOpensIsNotLost) {
    const struct {
        const char* what;
        bool play;    // Play: the level starts; else the close button: the popup goes
        bool atRest;  // where the button comes to rest; else where it is seen now
    } cases[] = {{"play where it comes to rest", true, true},
                 {"play where it is seen", true, false},
                 {"close where it comes to rest", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Progress(0, 5);
        RewardCollectedToday();
        Open(SceneId::LevelSelect);
        ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 5));
        LevelButton* level5 = Home()->_levelButtons[4];
        // Takes the popup as an argument because the button is needed from two openings: the first
        // visit, which shows where it comes to rest, and the second, which is tapped early.
        auto button = [&](LevelStartPopup* p) -> Node* {
            return c.play ? p->playButton->GetNode() : p->closeBtn->GetNode();
        };
        TapNode(level5->GetNode());
        // Long enough for the popup to finish growing, so that the point measured next is the
        // button's resting place.
        StepSeconds(0.6);
        auto* seen = TopHandler<LevelStartPopup>();
        ASSERT_NE(seen, nullptr);
        const Vec2 atRest = ScreenPointOf(button(seen));
        Back();
        StepSeconds(0.6);
        ASSERT_EQ(TopHandler<LevelStartPopup>(), nullptr);
        // Read after the first visit has been closed, so that the differences checked below come
        // from the second visit alone.
        const int hearts = Player().GetCurrentHeart();

        TapNode(level5->GetNode());
        // Returns as soon as the popup is among the handlers, which catches it at the start of its
        // entrance. A fixed wait could let it grow too far for the test to mean anything.
        ASSERT_TRUE(StepUntil([] { return TopHandler<LevelStartPopup>() != nullptr; }, 1));
        auto* start = TopHandler<LevelStartPopup>();
        // The two guards make sure the tap really comes early: the popup is below half its size,
        // and the button is more than 20 units, sideways and vertical distance added, from its
        // resting place. Otherwise the two kinds of tap would fall on the same spot.
        ASSERT_LT(start->PopupRect->LocalScale().x, 0.5f) << "the entrance has only begun";
        const Vec2 now = ScreenPointOf(button(start));
        ASSERT_GT(std::abs(now.x - atRest.x) + std::abs(now.y - atRest.y), 20.f) << "the button is still on its way";
        const Vec2 target = c.atRest ? atRest : now;
        // Press and release are sent to a fixed point with no step between them, the shortest
        // possible tap: the popup has no time to grow while the finger is down.
        game().InjectPointer(PointerEvent::Phase::Down, target);
        game().InjectPointer(PointerEvent::Phase::Up, target);
        if (c.play) {
            ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "GamePlay"; }, 5));
            EXPECT_EQ(Gameplay::GamePlay::level, 5);
            EXPECT_EQ(Player().GetCurrentHeart(), hearts - 1);
        } else {
            StepSeconds(0.6);
            EXPECT_EQ(TopHandler<LevelStartPopup>(), nullptr);
            EXPECT_EQ(game().Scenes().ActiveScene(), SceneName(SceneId::LevelSelect));
            EXPECT_EQ(Player().GetCurrentHeart(), hearts);
        }
    }
}

// The level in each row is the one at which its step falls due. A step counts as done by a flag in
// the profile, named in the table by a pointer to member so that one loop can clear and check four
// different flags.
TEST_F(HomeTest, EachGuidedStepComesAtItsLevelAndOnlyOnce) {
    const struct {
        int level;
        bool Profile::*flag;
        const char* firstMessage;  // empty: the step has no message
    } cases[] = {
        {6, &Profile::tutorialSpinDone, "You unlocked the daily spin. Win a prize everyday! Try it out now!"},
        {12, &Profile::tutorialDailyChallengeDone, "You unlocked the daily challenges.\nLet's have a look!"},
        {16, &Profile::tutorialFreeGoldVideoAdsDone, ""},
        {25, &Profile::showRateAppLevelAt25, ""},
    };
    for (const auto& c : cases) {
        Progress(0, c.level);
        // Cleared after Progress, so that the step is due whatever the player's flags were before.
        // The flag must be true again once the step has come up.
        Player().GetProfile().*c.flag = false;
        Open(SceneId::LevelSelect);
        ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 5));
        StepSeconds(1.2);
        EXPECT_TRUE(Player().GetProfile().*c.flag) << c.level;
        TutorialPresenter* t = Home()->tutpresenter;
        if (*c.firstMessage) {
            EXPECT_EQ(t->MessageText(), c.firstMessage) << c.level;
            EXPECT_TRUE(t->HandShown()) << c.level;
        }
        // This step begins with a question in a popup, and the presenter speaks only after a yes.
        // The longer wait covers the popup's closing before the message comes.
        if (c.level == 16) {
            auto* ask = TopHandler<MessageConfirmPopup>();
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->MessageText->GetText(), "Do you want to watch a video to get gold for FREE?");
            TapNode(ask->yesBtn->GetNode());
            StepSeconds(1.5);
            EXPECT_EQ(t->MessageText(), "Then touch here!");
        }
        if (c.level == 25) {
            EXPECT_NE(TopHandler<RatePopup>(), nullptr);
        }
        // Shown again, the screen queues nothing.
        Open(SceneId::LevelSelect);
        EXPECT_FALSE(Home()->tutManager->hasTutorial()) << c.level;
    }
}

TEST_F(HomeTest, TheFirstLevelGuidePointsAtLevelOne) {
    // No progress is set, so this is the player as the fixture makes them, at the very start. The
    // blocker must be down as well, or the touch the guide asks for could not reach level 1.
    Open(SceneId::LevelSelect);
    StepSeconds(1.2);
    TutorialPresenter* t = Home()->tutpresenter;
    EXPECT_EQ(t->MessageText(), "Our journey starts \nhere!");
    EXPECT_TRUE(t->HandShown());
    EXPECT_FALSE(Home()->blocker->ActiveSelf());
}

// The cases stand on both sides of the two limits: 5 and 6 for the daily spin, 11 and 12 for the
// daily challenges. The one lock text names the next thing to come, so at 6 the spin is already
// shown while the text speaks of level 12.
TEST_F(HomeTest, TheChallengesPageShowsWhatIsStillLocked) {
    const struct {
        int unlocked;
        const char* lockText;  // empty: nothing locked
        bool spin;
    } cases[] = {{5, "Daily Spin unlocks at level 6.", false},
                 {6, "Daily challenges unlocks at level 12.", true},
                 {11, "Daily challenges unlocks at level 12.", true},
                 {12, "", true}};
    for (const auto& c : cases) {
        Progress(0, c.unlocked);
        Open(SceneId::LevelSelect);
        ChallengeGroup* g = Home()->challengeGroup;
        EXPECT_EQ(g->spinItem->GetNode()->ActiveSelf(), c.spin) << c.unlocked;
        EXPECT_EQ(g->challengeTextLock->GetNode()->ActiveSelf(), *c.lockText != 0) << c.unlocked;
        if (*c.lockText) {
            EXPECT_EQ(g->challengeTextLock->GetText(), c.lockText);
        }
        EXPECT_EQ(g->challengesItems[0]->GetNode()->ActiveSelf(), !*c.lockText) << c.unlocked;
    }
}

TEST_F(HomeTest, WinningTheLastLevelOfAMapOpensTheNextAndTheMapListPlaysItsUnlock) {
    // The real start: the Entrance creates the records and the data manager with the map list.
    DataManager::ResetInstance();
    flow_.Go(SceneId::Entrance, SceneChange::AtOnce);
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "MainMenu"; }, 5));
    // Map 0 is open to its last level, 60. Winning that one has no next level on the same map to
    // open, so it opens the first level of map 1 and notes map 1 as just unlocked.
    Progress(0, 60);
    Player().SetCurrentPlayingLevel(60);
    Player().ProcessWinCurrentLevel(3);
    EXPECT_EQ(Player().GetCurrentUnlockedLevel(1), 1);
    EXPECT_EQ(Player().getJustUnlockedMap(), 1);
    // The home screen points at the map button.
    Open(SceneId::LevelSelect);
    ASSERT_TRUE(StepUntil([&] { return !Home()->PassLevelAnimationRunning(); }, 5));
    StepSeconds(1.2);
    EXPECT_EQ(Home()->tutpresenter->MessageText(), "You just unlocked a new map. Click here to proceed!");
    // The map list: map 1's row locked, the scroll from map 0 to it, the lock fading, the hint.
    Open(SceneId::MapSelectionScene);
    auto* list = Find<MapSelectController>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->maps.size(), DataManager::Instance().mapInfos.infos.size());
    // The list takes over the note of the new map as it opens and resets it to -1, so the unlock
    // is played once. Row 1 still shows its lock then, although the progress has the map open: the
    // lock is kept for the animation to take away.
    EXPECT_EQ(Player().getJustUnlockedMap(), -1);
    EXPECT_TRUE(list->maps[1]->Locked());
    EXPECT_TRUE(list->maps[2]->Locked());
    EXPECT_FALSE(list->maps[0]->Locked());
    // Level 60 was won with 3 stars and no other level of the map has any; a full map is 60 levels
    // of 3 stars, 180.
    EXPECT_EQ(list->maps[0]->starText->GetText(), "3/180");
    ASSERT_TRUE(StepUntil([&] { return !list->Unlocking(); }, 3));
    EXPECT_NEAR(list->scrollRect->NormalizedPosition().y, list->getVerticalNomalizePos(1), 0.01);
    StepSeconds(1.2);
    EXPECT_FALSE(list->maps[1]->Locked());
    EXPECT_EQ(list->tutPresenter->MessageText(), "You have unlock a new map. Click here to enter!");
    // Choosing it makes it the current map and goes home.
    TapCanvas({0, -700});
    StepSeconds(0.5);
    // The row's handler is called directly and not through a touch, so this part is about what
    // choosing a map does, wherever the row stands on the screen.
    list->maps[1]->onButtonMapClick();
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "LevelSelect"; }, 5));
    EXPECT_EQ(Player().GetCurrentMapId(), 1);
}

// The 15 levels 61 to 75 with 3 stars each make 45 stars, and 45 of 180 fills a quarter of the
// bar. Map 3 has nothing opened, so its row is locked and its button cannot be pressed.
TEST_F(HomeTest, MapRowsShowTheirStarsOutOf180) {
    Player().GetProgress().SetUnlockedLevelsOfMap(1, 20);
    for (int l = 61; l < 61 + 15; ++l) Player().GetProgress().SetStarsOfLevel(l, 3);
    Open(SceneId::MapSelectionScene);
    auto* list = Find<MapSelectController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->maps[1]->starText->GetText(), "45/180");
    EXPECT_FLOAT_EQ(list->maps[1]->StarFillBar->FillAmount(), 0.25f);
    EXPECT_FALSE(list->maps[1]->Locked());
    EXPECT_TRUE(list->maps[3]->Locked());
    EXPECT_FALSE(list->maps[3]->selectButton->Interactable());
}

// Below an hour the time is shown as minutes and seconds: 247 s is 4 * 60 + 7, and 3599 is the
// last such value. Above that, whole units are rounded up: 3725 s is a little over one hour and
// reads 2 hrs, 90000 s is 25 hours and reads 2 days. Zero means there is nothing to wait for.
TEST_F(HomeTest, TheHeartTimerReadsAsAPlayerExpects) {
    const std::pair<int, const char*> cases[] = {
        {0, "FULL"}, {59, "00:59"}, {247, "04:07"}, {3725, "2 hrs"}, {90000, "2 days"}, {3599, "59:59"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(HeartBar::TimerText(seconds), text) << seconds;
}

}  // namespace
}  // namespace screenstest

namespace screenstest {
namespace {

TEST_F(HomeTest, TheChallengesPageShowsTheDaysChallengesAndAClaimGrantsOnce) {
    Progress(0, 12);
    // Today's reward taken and the page's guide seen: nothing stands over the page.
    RewardCollectedToday();
    Player().GetProfile().tutorialDailyChallengeDone = true;
    Open(SceneId::LevelSelect);
    ChallengeGroup* g = Home()->challengeGroup;
    // A reference into the profile itself, not a copy: setting a challenge's progress below
    // changes what the game sees.
    auto& list = *Player().GetProfile().currentChallenges;
    ASSERT_EQ(list.size(), 3u);
    ASSERT_EQ(g->challengesItems.size(), 3u);
    EXPECT_EQ(g->challengesItems[1]->descriptionText->GetText(),
              DailyChallenge::GetChallengeText(list[1].challengeType, list[1].target));
    EXPECT_FALSE(g->notificationGroup->ActiveSelf());
    // Reaching the target in the data does not change the page by itself; LoadChallenge has to be
    // called for the claim button and the notification mark to appear.
    list[0].current = list[0].target;
    Home()->LoadChallenge();
    EXPECT_TRUE(g->notificationGroup->ActiveSelf());
    ASSERT_TRUE(g->challengesItems[0]->claimButton->GetNode()->ActiveSelf());
    // The claim button lies on the challenges page, so that page is brought in and given time to
    // arrive before the button is touched.
    TapNode(Home()->tabs[2]->GetNode());
    StepSeconds(1.0);
    TapNode(g->challengesItems[0]->claimButton->GetNode());
    StepSeconds(0.2);
    EXPECT_TRUE((*Player().GetProfile().currentChallenges)[0].claimed);
    EXPECT_FALSE(g->notificationGroup->ActiveSelf());
    // Read after the first claim, so the comparison at the end speaks of the second touch alone:
    // it must add no gold.
    const int goldAfter = Player().GetProfile().Gold;
    TapNode(g->challengesItems[0]->claimButton->GetNode());
    StepSeconds(0.2);
    EXPECT_EQ(Player().GetProfile().Gold, goldAfter);
}

TEST_F(HomeTest, TheShopPageHostsOneButtonPerPackOfTheShopFile) {
    Progress(0, 3);
    Open(SceneId::LevelSelect);
    ShopController* shop = Home()->shop;
    ASSERT_NE(shop, nullptr);
    // Neither side may be empty, or the comparison of the two sizes at the end would hold with no
    // packs and no buttons at all.
    ASSERT_FALSE(DataManager::Instance().Shop.shopHeart.empty());
    ASSERT_FALSE(shop->buttons.empty());
    EXPECT_EQ(shop->GetNode()->Parent(), Home()->shopPage);
    EXPECT_EQ(shop->buttons.size(), DataManager::Instance().Shop.shopHeart.size());
}

}  // namespace
}  // namespace screenstest

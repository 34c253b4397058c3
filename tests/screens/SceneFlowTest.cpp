// The scene table and the way between scenes: every name once, screens that are not built
// refused, the curtain changer used or bypassed, and a level's end routed by its summary.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/PlayerManager.h"
#include "screens/LevelChanger.h"
#include "screens/LevelRun.h"
#include "screens/LevelStartPopup.h"
#include "board/ResourcesHelper.h"
#include "engine/Resources.h"
#include "screens/SceneFlow.h"
#include "services/BackManager.h"

namespace screenstest {
namespace {

using gameplaytest::GamePlay;
using gameplaytest::GameplayState;
using Mahjong::Gameplay::LevelResult;
using Mahjong::Gameplay::LevelSummary;
using Mahjong::Screens::SceneByName;
using Mahjong::Screens::SceneChange;
using Mahjong::Screens::SceneFlow;
using Mahjong::Screens::SceneId;
using Mahjong::Screens::SceneName;

TEST(SceneNames, EveryIdHasItsOwnNameAndTheNamesAreExact) {
    std::set<std::string_view> names;
    for (SceneId id : Mahjong::Screens::ALL_SCENES) {
        const std::string_view name = SceneName(id);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "two scenes are named " << name;
        EXPECT_EQ(SceneByName(name), id) << name;
    }
    const std::vector<std::pair<const char*, SceneId>> game = {
        {"MainMenu", SceneId::MainMenu},   {"LevelSelect", SceneId::LevelSelect},
        {"MapSelectionScene", SceneId::MapSelectionScene}, {"GamePlay", SceneId::GamePlay},
        {"LevelTool", SceneId::LevelTool}, {"Gameplay", SceneId::Gameplay}};
    for (const auto& [name, id] : game) EXPECT_EQ(SceneByName(name), id) << name;
    // The case of every letter counts, and nothing else is a scene.
    for (const char* other : {"gameplay", "GAMEPLAY", "mainmenu", "", "MainMenu ", "WidgetGallery"})
        EXPECT_FALSE(SceneByName(other).has_value()) << '"' << other << '"';
}

// The one door for a scene change is the flow's Go: the curtain takes requests from the
// flow only, and the flow makes it for the first change that asks for it.
template <class T>
concept TakesSceneRequests = requires(T& t) { t.LoadScene(std::string_view{}, true); };
static_assert(!TakesSceneRequests<Mahjong::Screens::LevelChanger>, "screens ask the flow, not the curtain");
static_assert(!TakesSceneRequests<Mahjong::Screens::ISceneChanger>, "screens ask the flow, not the curtain");

// Records what the flow asks of the curtain.
class FakeChanger : public Mahjong::Screens::ISceneChanger {
public:
    void LoadScene(std::string_view name, bool skipCloseAnim) override { requests.emplace_back(name, skipCloseAnim); }
    std::vector<std::pair<std::string, bool>> requests;
};

class SceneFlowTest : public ScreensTest {
protected:
    // The fixture's recorder was installed after the flow was made: the flow takes over.
    void SetUp() override {
        ScreensTest::SetUp();
        Mahjong::GameHooks::SetLevelExit(&flow_);
    }
    // A stand-in screen that leaves a node named after its scene.
    void RegisterMarker(SceneId id) {
        const std::string name(SceneName(id));
        flow_.Register(id, {nullptr, [name] { engine::Node::Create("Built " + name); }});
    }
    bool Shows(SceneId id) {
        return game().Scenes().ActiveScene() == SceneName(id) &&
               game().GetWorld().FindByName("Built " + std::string(SceneName(id))) != nullptr;
    }
    SceneFlow flow_;
    FakeChanger changer_;
};

TEST_F(SceneFlowTest, AScreenNotBuiltIsRefusedAndTheSceneStays) {
    RegisterMarker(SceneId::MainMenu);
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::AtOnce));
    game().Step();
    ASSERT_TRUE(Shows(SceneId::MainMenu));
    for (SceneId id : {SceneId::LevelSelect, SceneId::MapSelectionScene, SceneId::LevelTool, SceneId::Gameplay}) {
        EXPECT_FALSE(flow_.IsBuilt(id));
        EXPECT_FALSE(flow_.Go(id)) << SceneName(id);
    }
    game().Step();
    game().Step();
    EXPECT_TRUE(Shows(SceneId::MainMenu));
    EXPECT_FALSE(game().Quitting());
}

TEST_F(SceneFlowTest, ASecondRegistrationReplacesTheFirstEvenAfterALoad) {
    RegisterMarker(SceneId::MainMenu);
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::AtOnce));
    game().Step();
    ASSERT_TRUE(Shows(SceneId::MainMenu));
    flow_.Register(SceneId::MainMenu, {nullptr, [] { engine::Node::Create("Second menu"); }});
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::AtOnce));
    game().Step();
    EXPECT_NE(game().GetWorld().FindByName("Second menu"), nullptr);
    EXPECT_FALSE(Shows(SceneId::MainMenu));
}

TEST_F(SceneFlowTest, CurtainChangesGoThroughTheChangerAndAtOnceChangesDoNot) {
    RegisterMarker(SceneId::MainMenu);
    RegisterMarker(SceneId::LevelTool);
    // Without a changer a curtain change is a plain load.
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu));
    game().Step();
    EXPECT_TRUE(Shows(SceneId::MainMenu));

    flow_.SetChanger(&changer_);
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::CurtainSkipClose));
    ASSERT_TRUE(flow_.Go(SceneId::LevelTool, SceneChange::Curtain));
    const std::vector<std::pair<std::string, bool>> asked = {{"MainMenu", true}, {"LevelTool", false}};
    EXPECT_EQ(changer_.requests, asked);
    // The changer loads the scene itself: by name, through the engine.
    game().Scenes().LoadScene(changer_.requests.back().first);
    game().Step();
    EXPECT_TRUE(Shows(SceneId::LevelTool));

    changer_.requests.clear();
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::AtOnce));
    game().Step();
    EXPECT_TRUE(changer_.requests.empty());
    EXPECT_TRUE(Shows(SceneId::MainMenu));
}

TEST_F(SceneFlowTest, TheGamesScreensChangeBehindTheCurtainTheFlowMakes) {
    Mahjong::Screens::RegisterScreens(flow_);
    // A registered screen is known to the engine at once, not at each change.
    EXPECT_TRUE(game().Scenes().Has(SceneName(SceneId::MainMenu)));
    ASSERT_FALSE(Mahjong::Screens::LevelChanger::HasInstance());
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu));
    ASSERT_TRUE(Mahjong::Screens::LevelChanger::HasInstance());
    auto& curtain = Mahjong::Screens::LevelChanger::Instance();
    EXPECT_EQ(curtain.CurrentPhase(), Mahjong::Screens::LevelChanger::Phase::Closing);
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(SceneId::MainMenu) &&
                                       curtain.CurrentPhase() == Mahjong::Screens::LevelChanger::Phase::Idle; },
                          5));
    EXPECT_EQ(curtain.ClosePlays(), 1);
    EXPECT_EQ(curtain.OpenPlays(), 1);
}

// The curtain covers a change while both scenes' pictures are in memory: it is stretched as
// it is drawn, and no copy of it at the screen's size is kept beside them.
TEST_F(SceneFlowTest, TheCurtainKeepsNoScaledCopyOfItsPictureWhileItCovers) {
    Mahjong::Screens::RegisterScreens(flow_);
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu));
    auto& curtain = Mahjong::Screens::LevelChanger::Instance();
    const engine::SpritePtr picture = engine::Resources::Instance().Load("Backgrounds/Curtain");
    ASSERT_TRUE(picture && picture->texture);
    std::size_t mostCopied = 0;
    int coveredFrames = 0;
    ASSERT_TRUE(StepUntil([&] {
        mostCopied = std::max(mostCopied, picture->texture->CopyBytes());
        if (curtain.Busy()) ++coveredFrames;
        return game().Scenes().ActiveScene() == SceneName(SceneId::MainMenu) &&
               curtain.CurrentPhase() == Mahjong::Screens::LevelChanger::Phase::Idle;
    }, 5));
    EXPECT_GT(coveredFrames, 3) << "the curtain did not cover the change";
    EXPECT_EQ(mostCopied, 0u) << "a copy of the curtain's picture stood in memory over the change";
}

TEST_F(SceneFlowTest, ALevelLeftLeadsHomeOrBackToTheEditorByItsSummary) {
    RegisterMarker(SceneId::LevelSelect);
    RegisterMarker(SceneId::LevelTool);
    flow_.SetChanger(&changer_);
    struct Case {
        LevelResult result;
        bool playTest;
        SceneId next;
        bool throughCurtain;
    };
    for (const Case& c : {Case{LevelResult::Win, false, SceneId::LevelSelect, true},
                          Case{LevelResult::Quit, false, SceneId::LevelSelect, true},
                          Case{LevelResult::Lose, true, SceneId::LevelTool, false}}) {
        changer_.requests.clear();
        LevelSummary summary;
        summary.level = 3;
        summary.result = c.result;
        summary.playTest = c.playTest;
        EXPECT_EQ(SceneFlow::NextAfterLevel(summary), c.next);
        Mahjong::GameHooks::LevelExit().LeaveLevel(summary);
        game().Step();
        if (c.throughCurtain) {
            ASSERT_EQ(changer_.requests.size(), 1u);
            EXPECT_EQ(changer_.requests[0].first, SceneName(c.next));
        } else {
            EXPECT_TRUE(changer_.requests.empty());
            EXPECT_TRUE(Shows(c.next));
        }
    }
    // A run that takes the player on itself gets the summary, and nothing loads.
    std::vector<LevelSummary> taken;
    flow_.SetAfterLevel([&taken](const LevelSummary& s) { taken.push_back(s); });
    changer_.requests.clear();
    LevelSummary won;
    won.level = 4;
    won.result = LevelResult::Win;
    flow_.LeaveLevel(won);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].level, 4);
    EXPECT_TRUE(changer_.requests.empty());
}

// The real level, from its first frame to the home screen.
TEST_F(SceneFlowTest, APlayedLevelHandsItsWinToTheFlowAndReachesTheHomeScreen) {
    Mahjong::Screens::RegisterScreens(flow_);
    RegisterMarker(SceneId::LevelSelect);
    auto parsed = Mahjong::Gameplay::Data::LevelData::ParseJson(
        gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}}), "fixture level");
    ASSERT_TRUE(parsed.ok());
    GamePlay::level = 9;
    GamePlay::levelData = std::move(*parsed);
    ASSERT_TRUE(flow_.Go(SceneId::GamePlay, SceneChange::AtOnce));
    game().Step();
    game().Step();
    gp_ = Mahjong::Gameplay::FindGamePlay();
    ASSERT_NE(gp_, nullptr);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
    const auto pair = FreePair();
    TapTile(pair.first);
    TapTile(pair.second);
    ASSERT_EQ(gp().Summary().result, LevelResult::Win);
    gp().Back();
    gp_ = nullptr;
    // Behind the game's curtain, which the flow makes for its first change.
    EXPECT_TRUE(StepUntil([this] { return Shows(SceneId::LevelSelect); }, 3));
    EXPECT_TRUE(exits_.left.empty());  // the flow, not the fixture's recorder, took the level
}

// A level chosen on the command line: its start popup, the level, and after it the start
// popup of the same level (given up) or of the next one (won), each with its summary line.
// A level from the command line: the Entrance, the home screen of its map with the level's
// start popup open, the level, and back on the home screen, with the summary line printed.
TEST_F(SceneFlowTest, TheCommandLineRunGoesFromTheHomeScreensStartPopupToLevelAndHome) {
    Mahjong::Screens::RegisterScreens(flow_);
    std::string error;
    ASSERT_FALSE(Mahjong::Screens::StartLevelRun(flow_, 100000, false, data_, &error));
    EXPECT_NE(error.find("100000"), std::string::npos) << error;
    Mahjong::ResourcesHelper::SetDataRoot(data_);
    struct Case {
        bool win;
        const char* summary;
    };
    for (const Case& c : {Case{false, "{\"level\":20,\"result\":\"quit\""},
                          Case{true, "{\"level\":20,\"result\":\"win\""}}) {
        SCOPED_TRACE(c.summary);
        ASSERT_TRUE(Mahjong::Screens::StartLevelRun(flow_, 20, false, data_, &error)) << error;
        Mahjong::PlayerManager::Instance().GetProfile().level4WatchAdsTutorialDone = true;
        Mahjong::PlayerManager::Instance().GetProfile().level1SelectTutorialDone = true;
        ASSERT_TRUE(StepUntil([this] { return game().Scenes().ActiveScene() == SceneName(SceneId::LevelSelect); }, 5));
        StepSeconds(0.8);
        EXPECT_EQ(Mahjong::PlayerManager::Instance().GetCurrentMapId(), 0);
        ASSERT_FALSE(Mahjong::BackManager::Instance().Handlers().empty());
        auto* front = Mahjong::BackManager::Instance().Handlers().front();
        auto* start = dynamic_cast<Mahjong::Screens::LevelStartPopup*>(front);
        ASSERT_NE(start, nullptr) << typeid(*front).name();
        EXPECT_EQ(start->level, 20);
        const int hearts = Mahjong::PlayerManager::Instance().GetCurrentHeart();
        TapNode(start->playButton->GetNode());
        ASSERT_TRUE(StepUntil([this] { return game().Scenes().ActiveScene() == SceneName(SceneId::GamePlay); }, 5));
        StepSeconds(0.5);
        EXPECT_EQ(Mahjong::PlayerManager::Instance().GetCurrentHeart(), hearts - 1);
        gp_ = Mahjong::Gameplay::FindGamePlay();
        ASSERT_NE(gp_, nullptr);
        ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 20));
        if (c.win) gp().SkipLevel();
        testing::internal::CaptureStdout();
        gp().Back();
        const std::string out = testing::internal::GetCapturedStdout();
        gp_ = nullptr;
        EXPECT_EQ(out.rfind(c.summary, 0), 0u) << out;
        ASSERT_TRUE(StepUntil([this] { return game().Scenes().ActiveScene() == SceneName(SceneId::LevelSelect); }, 5));
        EXPECT_FALSE(game().Quitting());
    }
}

// The curtain changer: a change asked for while a scene is loading is not lost, the newest
// request wins, and the screen stays covered until the new scene has loaded.
TEST_F(SceneFlowTest, TheNewestRequestWinsEvenWhileASceneLoads) {
    RegisterMarker(SceneId::MainMenu);
    RegisterMarker(SceneId::LevelSelect);
    RegisterMarker(SceneId::MapSelectionScene);
    using Mahjong::Screens::LevelChanger;
    LevelChanger& changer = LevelChanger::Instance();
    for (const SceneChange second : {SceneChange::Curtain, SceneChange::CurtainSkipClose}) {
        SCOPED_TRACE(second == SceneChange::Curtain ? "with the closing curtain" : "without it");
        ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::CurtainSkipClose));
        game().Step();  // the main menu is built; its completion comes next frame
        ASSERT_EQ(changer.CurrentPhase(), LevelChanger::Phase::Loading);
        ASSERT_TRUE(flow_.Go(SceneId::LevelSelect, second));
        ASSERT_TRUE(StepUntil([&] { return changer.CurrentPhase() == LevelChanger::Phase::Idle; }, 5));
        EXPECT_TRUE(Shows(SceneId::LevelSelect));
        // And asked for while the curtain closes: the name still to load is replaced.
        ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::Curtain));
        game().Step();
        ASSERT_EQ(changer.CurrentPhase(), LevelChanger::Phase::Closing);
        ASSERT_TRUE(flow_.Go(SceneId::MapSelectionScene, SceneChange::Curtain));
        ASSERT_TRUE(StepUntil([&] { return changer.CurrentPhase() == LevelChanger::Phase::Idle; }, 5));
        EXPECT_TRUE(Shows(SceneId::MapSelectionScene));
    }
}

// A scene changed to at once (the level editor's) while a curtain change is under way:
// the curtain opens on it and loads nothing over it.
TEST_F(SceneFlowTest, AnAtOnceChangeDuringACurtainChangeIsTheOneThatStays) {
    RegisterMarker(SceneId::MainMenu);
    RegisterMarker(SceneId::LevelSelect);
    RegisterMarker(SceneId::LevelTool);
    using Mahjong::Screens::LevelChanger;
    LevelChanger& changer = LevelChanger::Instance();
    for (const LevelChanger::Phase during : {LevelChanger::Phase::Closing, LevelChanger::Phase::Loading}) {
        SCOPED_TRACE(during == LevelChanger::Phase::Closing ? "while the curtain closes" : "while the scene loads");
        ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::AtOnce));
        game().Step();
        ASSERT_TRUE(flow_.Go(SceneId::LevelSelect, during == LevelChanger::Phase::Closing
                                                       ? SceneChange::Curtain
                                                       : SceneChange::CurtainSkipClose));
        game().Step();
        ASSERT_EQ(changer.CurrentPhase(), during);
        ASSERT_TRUE(flow_.Go(SceneId::LevelTool, SceneChange::AtOnce));
        ASSERT_TRUE(StepUntil([&] { return changer.CurrentPhase() == LevelChanger::Phase::Idle; }, 5));
        StepSeconds(0.5);
        EXPECT_TRUE(Shows(SceneId::LevelTool));
        EXPECT_FALSE(changer.blocker->ActiveSelf()) << "touches reach the scene";
        EXPECT_LE(changer.animator->GetNode()->GetColor().a, 0.001f);
    }
}

TEST_F(SceneFlowTest, TheFirstSceneIsCoveredUntilItHasLoadedThenTheCurtainOpens) {
    RegisterMarker(SceneId::MainMenu);
    using Mahjong::Screens::LevelChanger;
    LevelChanger& changer = LevelChanger::Instance();
    engine::Node* curtain = changer.animator->GetNode();
    ASSERT_TRUE(flow_.Go(SceneId::MainMenu, SceneChange::CurtainSkipClose));
    // Every frame until the curtain opens: the new scene, unfinished, is never seen.
    int loadingFrames = 0;
    while (changer.CurrentPhase() == LevelChanger::Phase::Loading) {
        game().Step();
        if (changer.CurrentPhase() != LevelChanger::Phase::Loading) break;
        ++loadingFrames;
        EXPECT_GE(curtain->GetColor().a, 0.999f) << "frame " << loadingFrames << " of the load shows the scene";
        ASSERT_LT(loadingFrames, 60);
    }
    EXPECT_GE(loadingFrames, 1);
    EXPECT_TRUE(Shows(SceneId::MainMenu));
    EXPECT_EQ(changer.ClosePlays(), 0) << "the first scene comes without the closing curtain";
    EXPECT_EQ(changer.OpenPlays(), 1);
    ASSERT_TRUE(StepUntil([&] { return changer.CurrentPhase() == LevelChanger::Phase::Idle; }, 2));
    EXPECT_LE(curtain->GetColor().a, 0.001f);
    EXPECT_FALSE(changer.LoadingText->GetNode()->ActiveSelf());
}

TEST_F(SceneFlowTest, ALevelLeftWithNowhereToGoEndsTheRun) {
    LevelSummary summary;
    summary.result = LevelResult::Quit;
    flow_.LeaveLevel(summary);
    EXPECT_TRUE(game().Quitting());
}

}  // namespace
}  // namespace screenstest

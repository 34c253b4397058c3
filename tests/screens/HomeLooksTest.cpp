// The main menu, the home screen's pages and the map list drawn at two phone shapes: the
// background reaches every edge, and a picture holds the screen's art. MAHJONG_HOME_SHOTS
// names a folder for the pictures (<name>-<w>x<h>.png).

#include <cstdlib>
#include <filesystem>
#include <set>

#include "PlayerStates.h"
#include "ScreensFixture.h"
#include "board/ResourcesHelper.h"
#include "board_view/ResourcesController.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/HomeController.h"
#include "screens/LevelChanger.h"
#include "screens/MapSelectController.h"
#include "services/game/TutorialPresenter.h"
#include "screens/SceneFlow.h"
#include "screens/SpinningWheelPopup.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

// Renders a table of screen states at two phone sizes and checks the pixels of each. For every
// entry the test makes a new player, runs the entry's first hook to set the records, loads the
// scene, runs the second hook to open a page or popup, and waits. An optional later hook and a
// second wait follow, then the pixels are read and the entry's own check runs. The hooks that set
// records must run before the scene loads, while those that call a controller need the scene to be
// up.
struct Shot {
    const char* name;
    SceneId scene;
    std::function<void()> before;  // the player's state
    std::function<void()> after;   // on the screen, before the wait
    double seconds;
    // Called for every entry, so it defaults to an empty function and must not be null. The table
    // fills fields by position, so an entry that sets the later hook has to spell out a check as
    // well.
    std::function<void()> check = [] {};  // what the picture must show, beyond the edges
    // Null means there is no second phase; the test looks at it before calling.
    std::function<void()> later = nullptr;  // after the wait, then a second wait
    double laterSeconds = 0;
};

PlayerManager& Player() { return PlayerManager::Instance(); }

// Returns the first match among the world's roots, or null while the map list is not loaded.
MapSelectController* MapList() {
    for (Node* root : Engine::Instance().GetWorld().Roots())
        if (auto* m = root->GetInChildren<MapSelectController>()) return m;
    return nullptr;
}

// The hint on the map list points at the newly opened row and leaves it in sight.
void ExpectTheUnlockHintBesideItsRow() {
    MapSelectController* list = MapList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->tutPresenter->MessageShown());
    const engine::Rect box = list->tutPresenter->MessageRect();
    engine::Rect row{};
    // Index 1 is the second map, the one opened by winning level 60 in the entry that uses this
    // check.
    ASSERT_TRUE(TutorialPresenter::ElementRect(list->maps.at(1)->GetNode(), row));
    EXPECT_FALSE(box.Overlaps(row)) << "hint " << box.y << ".." << box.y + box.h << ", row " << row.y << ".."
                                    << row.y + row.h;
    EXPECT_TRUE(row.Contains(list->tutPresenter->HandTargetPoint()));
    const engine::Rect hand = list->tutPresenter->HandRect();
    EXPECT_FALSE(box.Overlaps(hand)) << "hint " << box.y << ".." << box.y + box.h << ", hand " << hand.y << ".."
                                     << hand.y + hand.h;
    // Beside it: next to the row, or to the hand under it, not across the screen.
    const float gap = box.y >= row.y + row.h ? box.y - (row.y + row.h) : row.y - (box.y + box.h);
    // The gap is measured from whichever side the hint is on. For a row at 400..600, a hint
    // starting at 650 gives 50, and so does one ending at 350. An overlap would make it negative
    // and pass here, which is why it is tested separately above.
    EXPECT_LT(gap, 260) << "hint " << box.y << ".." << box.y + box.h << ", row " << row.y << ".." << row.y + row.h;
}

// Null outside the home scene, so the hooks that use it belong to entries that load LevelSelect.
HomeController* Home() {
    for (Node* root : Engine::Instance().GetWorld().Roots())
        if (auto* h = root->GetInChildren<HomeController>()) return h;
    return nullptr;
}

// The home screen's bottom tabs (shop, map, challenges) and the daily spin's row, pressed
// as a finger presses them.
void PressTab(int i) { PressWidget(Home()->tabs.at(static_cast<std::size_t>(i))->GetNode()); }
void PressSpin() { PressWidget(Home()->challengeGroup->spinItem->claimButton->GetNode()); }

// The main menu's title reads as one word: the tiles of "MAHJONG" stand in one row, left
// to right, inside the screen at every phone size, with "Solitaire" under them.
class MainMenuTitle : public ScreensTest {};

TEST_F(MainMenuTitle, ReadsMahjongOnOneRowAboveSolitaire) {
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}, {1440, 3200}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        RestartAsNewPlayerAt(w, h);
        SceneFlow flow;
        RegisterScreens(flow);
        SceneFlow::Instance().Go(SceneId::MainMenu, SceneChange::CurtainSkipClose);
        ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == "MainMenu"; }, 5));
        StepSeconds(1.5);  // the tiles have dropped in
        Node* title = Engine::Instance().GetWorld().FindByName("Title");
        ASSERT_NE(title, nullptr);
        std::string word;
        std::vector<engine::Rect> tiles;
        for (Node* tile : title->Children()) {
            engine::Rect r{};
            ASSERT_TRUE(TutorialPresenter::ElementRect(tile, r)) << tile->Name();
            const Node* letter = tile->Find("Letter");
            ASSERT_NE(letter, nullptr);
            word += letter->Get<Text>()->GetText();
            tiles.push_back(r);
        }
        EXPECT_EQ(word, "MAHJONG");
        ASSERT_EQ(tiles.size(), 7u);
        const float halfW = Screen::DesignWidth() / 2;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(word.substr(i, 1));
            EXPECT_NEAR(tiles[i].y, tiles[0].y, 1.0f) << "not on one row";
            if (i > 0) {
                EXPECT_GT(tiles[i].x, tiles[i - 1].x + tiles[i].w * 0.8f) << "not left to right";
            }
            EXPECT_GE(tiles[i].x, -halfW + 40) << "leaves the screen on the left";
            EXPECT_LE(tiles[i].x + tiles[i].w, halfW - 40) << "leaves the screen on the right";
        }
        Text* sub = nullptr;
        for (Node* n : title->Parent()->Children())
            if (auto* t = n->Get<Text>(); t && t->GetText() == "Solitaire") sub = t;
        ASSERT_NE(sub, nullptr);
        engine::Rect below{};
        ASSERT_TRUE(TutorialPresenter::ElementRect(sub->GetNode(), below));
        for (const engine::Rect& r : tiles) EXPECT_FALSE(r.Overlaps(below));
        // y grows upwards on the canvas: the subtitle lies under the row
        EXPECT_LT(below.y + below.h, tiles[0].y);
    }
}

const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"main-menu", SceneId::MainMenu, [] {}, [] {}, 1.5},
        {"home-first-level", SceneId::LevelSelect, [] {}, [] {}, 1.5},
        {"home-map-after-win", SceneId::LevelSelect,
         [] {
             Played(8);
             Player().GetProgress().SetStarsOfLevel(7, 3);
             Player().HomeRecord() = {7, 0, 3, true};
         },
         [] {}, 2.4},
        {"home-shop", SceneId::LevelSelect, [] { Played(8); }, [] { PressTab(0); }, 1.5},
        {"home-challenges", SceneId::LevelSelect, [] { Played(14); }, [] { PressTab(2); }, 1.5},
        // The daily features as the home screen shows them.
        {"challenges-locked-spin", SceneId::LevelSelect, [] { Played(4); }, [] { PressTab(2); }, 1.5},
        {"challenges-locked", SceneId::LevelSelect, [] { Played(8); }, [] { PressTab(2); }, 1.5},
        {"challenges-three", SceneId::LevelSelect,
         [] {
             Played(14);
             const auto list = Player().GetCurrentChallenges();
             Player().fulfillingChallenge(list[1].challengeType, list[1].target / 2);
         },
         [] { PressTab(2); }, 1.5},
        {"challenges-claimable", SceneId::LevelSelect,
         [] {
             Played(14);
             const auto list = Player().GetCurrentChallenges();
             Player().fulfillingChallenge(list[0].challengeType, list[0].target);
             Player().fulfillingChallenge(list[2].challengeType, list[2].target / 3);
             Player().unlockSpin();
         },
         [] { PressTab(2); }, 1.5},
        {"daily-reward-day1", SceneId::LevelSelect,
         [] {
             Played(3);
             StreakOnDay(0);
         },
         [] {}, 1.5},
        {"daily-reward-day7", SceneId::LevelSelect,
         [] {
             Played(20);
             StreakOnDay(6);
         },
         [] {}, 1.5},
        {"spin", SceneId::LevelSelect,
         [] {
             Played(8);
             Player().GetCurrentChallenges();
             Player().unlockSpin();
         },
         [] { PressTab(2); }, 1.2, [] {}, [] { PressSpin(); }, 0.8},
        {"spin-turned", SceneId::LevelSelect,
         [] {
             Played(8);
             Player().GetCurrentChallenges();
             Player().unlockSpin();
         },
         [] { PressTab(2); }, 1.2, [] {},
         [] {
             PressSpin();
             Engine::Instance().StepFrames(48);
             for (Node* root : Engine::Instance().GetWorld().Roots())
                 if (auto* wheel = root->GetInChildren<SpinningWheelPopup>()) wheel->SpinTo(3);
         },
         9.9},
        {"shop-full", SceneId::LevelSelect, [] { Played(8); }, [] { PressTab(0); }, 1.5},
        {"shop-empty", SceneId::LevelSelect,
         [] {
             Played(8);
             Player().GetProfile().Heart = 0;
             Player().GetProfile()._lifeChangeTimeStamp = Clock::UtcNow();
         },
         [] { PressTab(0); }, 1.5},
        {"map-select", SceneId::MapSelectionScene,
         [] {
             Played(40);
             Player().GetProgress().SetUnlockedLevelsOfMap(1, 3);
         },
         [] {}, 1.0},
        {"map-select-unlocking", SceneId::MapSelectionScene,
         [] {
             Played(60);
             Player().SetCurrentPlayingLevel(60);
             Player().ProcessWinCurrentLevel(3);
         },
         [] {}, 0.8},
        {"map-select-unlock", SceneId::MapSelectionScene,
         [] {
             Played(60);
             Player().SetCurrentPlayingLevel(60);
             Player().ProcessWinCurrentLevel(3);
         },
         [] {}, 2.5, ExpectTheUnlockHintBesideItsRow},
    };
    return shots;
}

// One picture: a screen of Shots() at a phone's size, a case of its own so that the
// pictures are taken side by side.
struct Look {
    std::size_t shot;
    int w, h;
};

std::vector<Look> AllLooks() {
    std::vector<Look> looks;
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}})
        for (std::size_t i = 0; i < Shots().size(); ++i) looks.push_back({i, w, h});
    return looks;
}

class HomeLooks : public ScreensTest, public ::testing::WithParamInterface<Look> {};

TEST_P(HomeLooks, TheScreenFillsThePhoneToItsEdges) {
    const char* folder = std::getenv("MAHJONG_HOME_SHOTS");
    const Shot& shot = Shots()[GetParam().shot];
    const int w = GetParam().w, h = GetParam().h;
    SCOPED_TRACE(std::string(shot.name) + " " + std::to_string(w) + "x" + std::to_string(h));
    // A new player for every picture: nothing of the one before is read back.
    RestartAsNewPlayerAt(w, h);
    SceneFlow flow;
    RegisterScreens(flow);
    Player().GetProfile().tutorialFreeHeartVideoAdsDone = true;
    shot.before();
    LogCapture log;
    SceneFlow::Instance().Go(shot.scene, SceneChange::CurtainSkipClose);
    ASSERT_TRUE(StepUntil([&] { return game().Scenes().ActiveScene() == SceneName(shot.scene); }, 5));
    StepSeconds(0.1);
    shot.after();
    StepSeconds(shot.seconds);
    if (shot.later) {
        shot.later();
        StepSeconds(shot.laterSeconds);
    }
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
    std::vector<std::uint32_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(game().ReadPixels(px, pw, ph));
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    std::set<std::uint32_t> colours(px.begin(), px.end());
    EXPECT_GT(colours.size(), 500u);
    // No bars: the first and last rows and columns are drawn, not the clear colour.
    auto black = [&](int x, int y) {
        return (px[std::size_t(y) * std::size_t(pw) + std::size_t(x)] & 0xffffff00u) == 0;
    };
    int blackEdge = 0;
    for (int x = 0; x < pw; x += 7) blackEdge += black(x, 0) + black(x, ph - 1);
    for (int y = 0; y < ph; y += 7) blackEdge += black(0, y) + black(pw - 1, y);
    EXPECT_EQ(blackEdge, 0);
    shot.check();
    if (folder) {
        const auto file = std::filesystem::path(folder) /
                          (std::string(shot.name) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        ASSERT_TRUE(game().SaveScreenshot(file.string()));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLooks, ::testing::ValuesIn(AllLooks()),
                         [](const ::testing::TestParamInfo<Look>& look) {
                             std::string name = Shots()[look.param.shot].name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name + "_" + std::to_string(look.param.w) + "x" + std::to_string(look.param.h);
                         });

}  // namespace
}  // namespace screenstest

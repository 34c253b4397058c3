/*
 * Drives the real gameplay scene frame by frame, with taps in place of a player. SetUp builds the
 * engine, folders, player and sound afresh; StartLevel hands a parsed level to GamePlay's static
 * fields, loads the scene and keeps the GamePlay it finds in gp_, which the accessors and tap
 * helpers then rely on. Taps enter as injected input and are followed by one frame that takes
 * them. Game time moves on by stepping frames, so a test decides how much of it passes.
 */
#include "GameplayFixture.h"

#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/GameplayUI.h"
#include "player/PlayerManager.h"
#include "services/BackManager.h"
#include "services/MessageEventSystem.h"
#include "services/game/BackKey.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"
#include "utils/RandomUtils.h"
#include "utils/SingleInstance.h"

namespace gameplaytest {

using namespace Mahjong;
using namespace Mahjong::Gameplay;

// Puts a comma before each element but the first, so an empty list still gives valid JSON. Records
// {0,4} and {1,2} with limit 30 become [[0,4],[1,2]] under datas and 30 under time_limit.
std::string LevelJson(const std::vector<std::vector<int>>& records, int timeLimit) {
    std::string s = "{\"datas\":[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i) s += ",";
        s += "[";
        for (std::size_t j = 0; j < records[i].size(); ++j) {
            if (j) s += ",";
            s += std::to_string(records[i][j]);
        }
        s += "]";
    }
    s += "],\"is_hard_level\":false,\"time_limit\":" + std::to_string(timeLimit) + ",\"tutorial_tile_ids\":[]}";
    return s;
}

// The order matters: both paths are set before ResetAll, and the back key is installed after it,
// because the reset drops the stack the key sits on.
void GameplayTest::SetUp() {
    EngineTest::SetUp();
    data_ = std::filesystem::path(MAHJONG_SOURCE_DIR) / "data";
    fit_ = engine::ScreenFit::ExpandHeight;  // as the game runs
    StartEngine(kStep, 270, 480);
    PlayerManager::SetPersistentDataPath(save_);
    // The shipped data files (the map list that a won level unlocks maps from).
    DataManager::SetDataRoot(data_);
    // The player, the data files, the sprite store, the back-key stack and the event bus
    // are made again on first use, from the folders above.
    SingleInstances::ResetAll();
    // The back key on the back-key stack, as the start path installs it.
    InstallBackKey();
    // The sound controller on the engine's audio, as the start path makes it.
    sound_ = std::make_unique<SoundController>();
    com::tarnwick::utils::SeedAllGenerators(1234);
    // Static fields outlive a test, so what an earlier one left is cleared here.
    GamePlay::preStartItems.reset();
    GamePlay::toolTest = false;
    GameHooks::SetLevelExit(&exits_);
}

void GameplayTest::TearDown() {
    // The hooks hold bare pointers. A test that stops at a failed ASSERT skips its own clearing,
    // and its local popups object is gone by now.
    GameHooks::SetPopups(nullptr);
    GameHooks::SetLevelExit(nullptr);
    sound_.reset();
    StopEngine();
    GamePlay::levelData.reset();
    EngineTest::TearDown();
}

// A failed ASSERT in here returns to the test without ending it. Pass waitForPlay as false to
// watch the steps before play.
void GameplayTest::StartLevel(const std::string& levelJson, int levelNumber, bool waitForPlay) {
    auto parsed = Data::LevelData::ParseJson(levelJson, "fixture level");
    ASSERT_TRUE(parsed.ok()) << parsed.error().Message();
    GamePlay::level = levelNumber;
    GamePlay::levelData = std::move(*parsed);
    game().Scenes().Register("Level", [] { BuildGamePlayScene(); });
    game().Scenes().LoadScene("Level");
    game().Step();
    game().Step();
    gp_ = FindGamePlay();
    ASSERT_NE(gp_, nullptr);
    if (waitForPlay) {
        ASSERT_TRUE(StepUntil([this] { return gp_->gameplayState() == GameplayState::WaitingUserInput; }, 20));
    }
}

void GameplayTest::RestartEngineAt(int w, int h) {
    StartEngine(kStep, w, h);
    InstallBackKey();
}

void GameplayTest::StepSeconds(double seconds) {
    // Rounds to the nearest frame: 0.5 s less one step is 29 frames, even if the division lands
    // just below 29.
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) game().Step();
}

// The condition is checked before each frame and once after the last, so one that already holds
// costs no frame.
bool GameplayTest::StepUntil(const std::function<bool()>& condition, double seconds) {
    const int frames = static_cast<int>(seconds / kStep);
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        game().Step();
    }
    return condition();
}

void GameplayTest::TapTile(int id) {
    engine::Vec2 point;
    ASSERT_TRUE(view().TileTouchPoint(id, point)) << "no view for tile " << id;
    ASSERT_TRUE(game().InjectTapAtWorld(point));
    game().Step();
}

void GameplayTest::TapCanvas(engine::Vec2 canvasPoint) {
    // Canvas points count from the centre, pointer events from a corner, hence the half sizes: on
    // a canvas 1000 wide, x = -100 becomes 400.
    const engine::Vec2 screen{canvasPoint.x + engine::Screen::DesignWidth() / 2,
                              canvasPoint.y + engine::Screen::DesignHeight() / 2};
    game().InjectPointer(engine::PointerEvent::Phase::Down, screen);
    game().InjectPointer(engine::PointerEvent::Phase::Up, screen);
    game().Step();
}

void GameplayTest::TapItem(ItemType type) {
    ItemButton* button = ui().ButtonFor(type);
    ASSERT_NE(button, nullptr);
    const engine::Vec3 at = button->GetNode()->WorldPosition();
    TapCanvas({at.x, at.y});
}

BoardView& GameplayTest::view() { return *gp_->boardView; }
GameplayUI& GameplayTest::ui() { return *gp_->gameplayUI; }

// Takes the first available move that is not an item tile.
std::pair<int, int> GameplayTest::FreePair() {
    for (const auto& move : gp_->attempt()->AvailableMoves()) {
        if (!move.IsItemTile()) return {move.tile1, move.tile2};
    }
    return {-1, -1};
}

}  // namespace gameplaytest

// The tutorials of the shipped levels, played through pointer events as a player would.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "board/ResourcesHelper.h"
#include "board_view/BoardView.h"
#include "gameplay/GamePlayScene.h"
#include "gameplay/GameplayTutorial.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/GameplayFixture.h"
#include "player/PlayerManager.h"
#include "services/MessageEventSystem.h"
#include "services/game/TutorialPresenter.h"
#include "common/HandChecks.h"
#include "engine/Screen.h"

#include <SDL.h>

namespace gameplaytest {
namespace {

using namespace Mahjong;
using namespace Mahjong::Gameplay;

class TutorialLevelTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ResourcesHelper::SetDataRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
    }
    void StartShipped(int n) {
        auto text = ResourcesHelper::LoadTextResource(ResourcesHelper::LevelResourcePath(n));
        ASSERT_TRUE(text.ok());
        StartLevel(*text, n);
        StepSeconds(0.1);
        ASSERT_NE(gp().tutPresenter, nullptr);
    }
    // The scene again, as when the level is chosen once more.
    void Replay(int n) {
        game().GetWorld().DestroyScene();
        game().Step();
        StartShipped(n);
    }
    TutorialPresenter& overlay() { return *gp().tutPresenter; }
    // The tile's rectangle on the canvas, through the camera.
    static engine::Rect TileRect(Tile* tile) {
        engine::Rect r{};
        EXPECT_TRUE(TutorialPresenter::ElementRect(tile->GetNode(), r));
        return r;
    }
    static void ExpectOn(engine::Rect spot, engine::Rect target) {
        EXPECT_NEAR(spot.Center().x, target.Center().x, 1);
        EXPECT_NEAR(spot.Center().y, target.Center().y, 1);
        EXPECT_GE(spot.w, target.w);
        EXPECT_GE(spot.h, target.h);
    }
    void PlayAnyPair() {
        const auto [a, b] = FreePair();
        ASSERT_GE(a, 0);
        TapTile(a);
        TapTile(b);
        ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 5));
    }
    int TilesLeft() { return int(gp().attempt()->board().tilesList().size()); }
};

TEST_F(TutorialLevelTest, Level1LeadsThroughThePairThenExplainsFreeTilesHalfASecondAfterClosing) {
    StartShipped(1);
    const std::vector<int> ids = *GamePlay::levelData->tutorialTileIds;
    ASSERT_EQ(ids.size(), 2u);
    Tile* first = view().GetTile(ids[0]);
    Tile* second = view().GetTile(ids[1]);
    ASSERT_TRUE(first && second);

    // Step 1: the message at the bottom, the first tile lit, the hand on it, the rest of
    // the screen blocked but not dimmed.
    EXPECT_TRUE(overlay().MessageShown());
    EXPECT_EQ(overlay().MessageText(), GameplayTutorial::kLevel1Select);
    EXPECT_LT(overlay().MessagePoint().y, -300);
    ASSERT_EQ(overlay().SpotlightCount(), 1u);
    ExpectOn(overlay().SpotlightRects()[0], TileRect(first));
    EXPECT_TRUE(overlay().HandShown());
    Mahjong::Testing::ExpectFingerOnEdge(overlay(), TileRect(first), "first tile");
    EXPECT_TRUE(overlay().BlockerActive());
    EXPECT_EQ(overlay().BlockerColor().a, 0);

    // Only the lit tile can be touched: any other touch lands on the blocker.
    const auto screenOf = [](engine::Rect r) {
        return engine::Vec2{r.Center().x + engine::Screen::DesignWidth() / 2,
                            r.Center().y + engine::Screen::DesignHeight() / 2};
    };
    for (const auto& tile : gp().attempt()->board().tilesList()) {
        if (tile->ID == ids[0] || !view().GetTile(tile->ID)) continue;
        if (overlay().SpotlightRects()[0].Contains(TileRect(view().GetTile(tile->ID)).Center())) continue;  // below it
        engine::Node* hit = game().HitTestScreenSpace(screenOf(TileRect(view().GetTile(tile->ID))));
        EXPECT_EQ(hit, overlay().blocker) << tile->ID;
    }
    EXPECT_EQ(game().HitTestScreenSpace(screenOf(TileRect(first))), nullptr);
    TapTile(ids[1]);
    EXPECT_EQ(gp().currentSelectedTile(), nullptr);
    EXPECT_EQ(gp().clickCounter.Value(), 0);

    // The first tile: selected; step 2 moves the light and the hand to its partner.
    TapTile(ids[0]);
    ASSERT_NE(gp().currentSelectedTile(), nullptr);
    EXPECT_EQ(gp().currentSelectedTile()->ID, ids[0]);
    StepSeconds(0.05);
    ASSERT_EQ(overlay().SpotlightCount(), 1u);
    ExpectOn(overlay().SpotlightRects()[0], TileRect(second));
    Mahjong::Testing::ExpectFingerOnEdge(overlay(), TileRect(second), "second tile");
    EXPECT_TRUE(overlay().BlockerActive());
    TapTile(ids[1]);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 5));
    EXPECT_EQ(gp().stepCounter.Value(), 1);
    EXPECT_EQ(view().GetTile(ids[0]), nullptr);
    // The matched pair took its light with it: no rim is left on the board.
    EXPECT_EQ(overlay().SpotlightCount(), 0u);
    StepSeconds(1);
    EXPECT_EQ(overlay().SpotlightCount(), 0u);
    // "gameplayStep:1" changes nothing visible: the first message is still there.
    EXPECT_TRUE(overlay().MessageShown());
    EXPECT_EQ(overlay().MessageText(), GameplayTutorial::kLevel1Select);
    EXPECT_FALSE(overlay().HandShown());

    // The second pair closes the overlay; the explanation follows 0.5 s after the close.
    PlayAnyPair();
    EXPECT_EQ(gp().stepCounter.Value(), 2);
    StepSeconds(0.25);  // the bubble has shrunk away: closed
    EXPECT_FALSE(overlay().MessageShown());
    StepSeconds(0.4);
    EXPECT_FALSE(overlay().MessageShown());
    StepSeconds(0.15);
    ASSERT_TRUE(overlay().MessageShown());
    EXPECT_EQ(overlay().MessageText(), GameplayTutorial::kLevel1Free);
    EXPECT_GT(overlay().MessagePoint().y, 300);
    // It stays, and the board goes on answering.
    EXPECT_FALSE(overlay().BlockerActive());
    PlayAnyPair();
    EXPECT_EQ(gp().stepCounter.Value(), 3);
    EXPECT_TRUE(overlay().MessageShown());
    EXPECT_FALSE(gp().tutorial()->manager().hasTutorial());
}

TEST_F(TutorialLevelTest, Level5GivesItsItemsAndItsTutorialOncePerPlayer) {
    PlayerManager& player = PlayerManager::Instance();
    const int bombs = player.GetCurrentItemAmount(ItemType::Bomb);
    const int hints = player.GetCurrentItemAmount(ItemType::Hint);
    const int shuffles = player.GetCurrentItemAmount(ItemType::Shuffle);
    StartShipped(5);
    EXPECT_EQ(player.GetCurrentItemAmount(ItemType::Bomb), bombs + 1);
    EXPECT_EQ(player.GetCurrentItemAmount(ItemType::Hint), hints + 1);
    EXPECT_EQ(player.GetCurrentItemAmount(ItemType::Shuffle), shuffles + 1);
    EXPECT_TRUE(player.GetProfile().level5InGameItemTutorialDone);

    // The bomb button, lit, with the hand turned over onto it.
    EXPECT_EQ(overlay().MessageText(), "Try this powerup! It removes 5 pairs.");
    ASSERT_EQ(overlay().SpotlightCount(), 1u);
    engine::Rect bombRect{};
    ASSERT_TRUE(TutorialPresenter::ElementRect(ui().ItemBombBtn->Button, bombRect));
    ExpectOn(overlay().SpotlightRects()[0], bombRect);
    EXPECT_FLOAT_EQ(overlay().HandRotation(), 180);
    Mahjong::Testing::ExpectFingerOnEdge(overlay(), bombRect, "bomb");
    EXPECT_GT(overlay().HandRect().Center().y, bombRect.Center().y);  // the hand stands above the bar

    // Pressing it through the hole: the overlay closes, the bomb goes off, and its end
    // points at the shuffle.
    const int before = TilesLeft();
    TapItem(ItemType::Bomb);
    StepSeconds(0.3);
    EXPECT_FALSE(overlay().MessageShown());
    ASSERT_TRUE(StepUntil([this] { return overlay().MessageShown(); }, 10));
    EXPECT_EQ(TilesLeft(), before - 10);
    EXPECT_EQ(overlay().MessageText(), "This one shuffles the entire board!");
    engine::Rect shuffleRect{};
    ASSERT_TRUE(TutorialPresenter::ElementRect(ui().ItemShuffleBtn->Button, shuffleRect));
    ExpectOn(overlay().SpotlightRects().at(0), shuffleRect);

    // The gift and the flag were saved at set-up: a new run of the game sees them.
    PlayerManager::ResetInstance();
    EXPECT_TRUE(PlayerManager::Instance().GetProfile().level5InGameItemTutorialDone);
    // Played again: no tutorial, no second gift.
    const int bombsNow = PlayerManager::Instance().GetCurrentItemAmount(ItemType::Bomb);
    Replay(5);
    StepSeconds(1);
    EXPECT_FALSE(overlay().Active());
    EXPECT_EQ(PlayerManager::Instance().GetCurrentItemAmount(ItemType::Bomb), bombsNow);
}

TEST_F(TutorialLevelTest, APlayTestFromTheEditorLeavesThePlayersItemsAlone) {
    GamePlay::toolTest = true;
    const int bombs = PlayerManager::Instance().GetCurrentItemAmount(ItemType::Bomb);
    StartShipped(5);
    StepSeconds(1);
    EXPECT_FALSE(overlay().Active());
    EXPECT_EQ(PlayerManager::Instance().GetCurrentItemAmount(ItemType::Bomb), bombs);
    EXPECT_FALSE(PlayerManager::Instance().GetProfile().level5InGameItemTutorialDone);
    GamePlay::toolTest = false;
}

TEST_F(TutorialLevelTest, Level6LocksTheItemsUntilTwoTurnsHaveEnded) {
    StartShipped(6);
    EXPECT_EQ(overlay().MessageText(), "These are the four season tiles! They can all be paired with each other.");
    EXPECT_FALSE(overlay().BlockerActive());  // a message only: the board answers
    EXPECT_TRUE(ui().ItemBombBtn->Locked());
    EXPECT_TRUE(ui().ItemHintBtn->Locked());
    EXPECT_TRUE(ui().ItemShuffleBtn->Locked());
    EXPECT_FALSE(ui().ItemHighLightFreeTilesBtn->Interactable());
    PlayerManager::Instance().AddItemToProfile(ItemType::Bomb, 1);
    const int tiles = TilesLeft();
    TapItem(ItemType::Bomb);
    StepSeconds(1);
    EXPECT_EQ(TilesLeft(), tiles);
    PlayAnyPair();
    EXPECT_EQ(overlay().MessageText(),
              "These are the four 'flower' tiles! They can all be paired with each other too!");
    EXPECT_GT(overlay().MessagePoint().y, 300);
    EXPECT_TRUE(ui().ItemBombBtn->Locked());
    PlayAnyPair();
    StepSeconds(0.3);
    EXPECT_FALSE(ui().ItemBombBtn->Locked());
    EXPECT_FALSE(ui().ItemHintBtn->Locked());
    EXPECT_FALSE(ui().ItemShuffleBtn->Locked());
    EXPECT_TRUE(ui().ItemHighLightFreeTilesBtn->Interactable());
    EXPECT_FALSE(overlay().MessageShown());
    const int now = TilesLeft();
    TapItem(ItemType::Bomb);
    ASSERT_TRUE(StepUntil([&] { return TilesLeft() <= now - 10; }, 10));
}

TEST_F(TutorialLevelTest, Level35HoldsTheBoostedMeterWhileItsMessageIsOpen) {
    StartShipped(35);
    // Step 1: the combo ring, lit and pointed at; a touch anywhere closes it.
    EXPECT_EQ(overlay().MessageText().rfind("This is the Combo-Meter.\n", 0), 0u);
    engine::Rect ring{};
    ASSERT_TRUE(TutorialPresenter::ElementRect(ui().comboPresenter().comboOrb, ring));
    ExpectOn(overlay().SpotlightRects().at(0), ring);
    Mahjong::Testing::ExpectFingerOnEdge(overlay(), ring, "combo ring");
    TapCanvas({0, -300});
    StepSeconds(0.3);
    EXPECT_FALSE(overlay().Active());

    // The star tile boosts the meter; 0.2 s later play pauses under the second message.
    int star = -1;
    for (const auto& move : gp().attempt()->AvailableMoves())
        if (move.IsItemTile()) star = move.tile1;
    ASSERT_GE(star, 0) << "no free star tile on level 35";
    TapTile(star);
    StepSeconds(0.1);
    EXPECT_FALSE(overlay().MessageShown());
    StepSeconds(0.15);
    ASSERT_TRUE(overlay().MessageShown());
    EXPECT_EQ(overlay().MessageText(),
              "The Combo-Meter is set to the highest level for 10 seconds. Now you get the highest score for matching "
              "pairs.");
    EXPECT_EQ(gp().gameplayState(), GameplayState::Pause);
    const float boosted = gp().comboSystem().Multiplier();
    EXPECT_GE(boosted, 10);
    StepSeconds(15);  // longer than the boost: nothing drains while the player reads
    EXPECT_FLOAT_EQ(gp().comboSystem().Multiplier(), boosted);
    EXPECT_EQ(gp().gameplayState(), GameplayState::Pause);
    // A touch closes it and play goes on; the meter drains again.
    TapCanvas({0, -300});
    StepSeconds(0.3);
    EXPECT_FALSE(overlay().MessageShown());
    EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    StepSeconds(12);
    EXPECT_LT(gp().comboSystem().Multiplier(), boosted);
}

TEST_F(TutorialLevelTest, Level8BoardDoesNotAnswerUntilItsMessageIsClosed) {
    StartShipped(8);
    EXPECT_EQ(overlay().MessageText(), "This board contains some special tiles. Try to activate them!");
    EXPECT_TRUE(overlay().BlockerActive());
    EXPECT_EQ(overlay().BlockerColor().a, 0);
    const auto [a, b] = FreePair();
    ASSERT_GE(a, 0);
    TapTile(a);  // caught by the blocker, which closes the message
    EXPECT_EQ(gp().currentSelectedTile(), nullptr);
    EXPECT_EQ(gp().clickCounter.Value(), 0);
    StepSeconds(0.3);
    EXPECT_FALSE(overlay().Active());
    TapTile(a);
    ASSERT_NE(gp().currentSelectedTile(), nullptr);
    TapTile(b);
    ASSERT_TRUE(StepUntil([this] { return gp().stepCounter.Value() == 1; }, 5));
}

// A message at the top or the bottom of the screen stays while the board is played (level
// 1's free-tile rule stays the whole level): it must leave every tile in sight. Each guided
// step of the first levels is walked as a player would take it, at a 9:16 and a tall 9:20
// phone; every message is checked against every tile once it has grown to its size.
// MAHJONG_TUTORIAL_SHOTS names a folder for a picture of each message
// (tutorial-<level>-<n>-<w>x<h>.png).
TEST_F(TutorialLevelTest, MessagesAtTheTopAndBottomLeaveEveryTileInSight) {
    const char* folder = std::getenv("MAHJONG_TUTORIAL_SHOTS");
    // The layout is in design units: a quarter of each phone's pixels gives the same
    // rectangles, and pictures are taken at the phones' own sizes.
    const int k = folder ? 1 : 4;
    const std::pair<int, int> sizes[] = {{720 / k, 1280 / k}, {1080 / k, 2400 / k}};
    for (const auto& [w, h] : sizes) {
        for (int level : {1, 2, 3, 5, 6, 8, 13, 23, 29, 32, 35, 61, 121, 181}) {
            const std::string where = "level " + std::to_string(level) + " at " + std::to_string(w) + "x" +
                                      std::to_string(h);
            SCOPED_TRACE(where);
            // A new player each time: level 5's lesson is given once per player.
            TearDown();
            std::filesystem::remove_all(save_);
            std::filesystem::create_directories(save_);
            SetUp();
            RestartEngineAt(w, h);
            StartShipped(level);
            int messages = 0, checked = 0;
            std::string last;
            for (int action = 0; action < 60 && gp().gameplayState() != GameplayState::EndGame; ++action) {
                StepSeconds(1.2);  // a new message has grown to its size, the camera has settled
                if (overlay().MessageShown() && overlay().MessageText() != last) {
                    last = overlay().MessageText();
                    ++messages;
                    engine::Node* anchor = overlay().MessageAnchor();
                    const engine::Rect box = overlay().MessageRect();
                    ASSERT_GT(box.h, 0) << last;
                    if (anchor == overlay().messagePosTop || anchor == overlay().messagePosBottom) {
                        ++checked;
                        for (const auto& tile : gp().attempt()->board().tilesList()) {
                            Tile* t = view().GetTile(tile->ID);
                            if (!t) continue;
                            const engine::Rect r = TileRect(t);
                            EXPECT_FALSE(box.Overlaps(r))
                                << "\"" << last << "\" covers tile " << tile->ID << " (box " << box.x << "," << box.y
                                << " " << box.w << "x" << box.h << ", tile " << r.x << "," << r.y << " " << r.w << "x"
                                << r.h << ")";
                        }
                    }
                    if (folder) {
                        const auto file = std::filesystem::path(folder) /
                                          ("tutorial-" + std::to_string(level) + "-" + std::to_string(messages) + "-" +
                                           std::to_string(w) + "x" + std::to_string(h) + ".png");
                        ASSERT_TRUE(game().SaveScreenshot(file));
                    }
                }
                // The next step, as a player takes it: what the hand points at, a touch
                // that closes a blocking message, or a pair.
                if (overlay().HandShown()) {
                    TapCanvas(overlay().HandTargetPoint());
                } else if (overlay().BlockerActive()) {
                    TapCanvas({0, 0});
                } else if (!gp().tutorial()->manager().hasTutorial()) {
                    break;  // no step is left (a last message may stay)
                } else {
                    const auto [a, b] = FreePair();
                    if (a < 0) break;
                    TapTile(a);
                    TapTile(b);
                }
            }
            // The levels that teach something in play showed their messages.
            if (level == 1 || level == 6) {
                EXPECT_EQ(checked, 2) << where;
            }
            if (level == 8) {
                EXPECT_EQ(checked, 1) << where;
            }
            if (level == 5) {
                EXPECT_EQ(messages, 3) << where;
            }
            if (level == 2) {
                EXPECT_EQ(messages, 0) << where;
            }
        }
    }
}

// Level 181's message at the bottom would cover the board's last rows on a 9:16 phone: the
// board makes room while it shows and takes the whole area again once it is closed.
TEST_F(TutorialLevelTest, TheBoardMakesRoomForABottomMessageAndTakesItBack) {
    StartShipped(181);
    StepSeconds(1.2);
    ASSERT_TRUE(overlay().MessageShown());
    ASSERT_EQ(overlay().MessageAnchor(), overlay().messagePosBottom);
    engine::Camera* camera = ui().gameplayCamera;
    ASSERT_NE(camera, nullptr);
    const float roomy = camera->OrthographicSize();
    const float roomyY = camera->GetNode()->LocalPosition().y;
    TapCanvas({0, 0});  // closes it
    StepSeconds(1.2);
    EXPECT_FALSE(overlay().MessageShown());
    const engine::Vec3 whole = ui().CameraFitFor(view());
    EXPECT_NEAR(camera->OrthographicSize(), whole.z, 0.01);
    EXPECT_NEAR(camera->GetNode()->LocalPosition().y, whole.y, 0.01);
    // While it showed, the board was smaller, or higher on the screen.
    EXPECT_TRUE(roomy > whole.z + 0.05f || std::fabs(roomyY - whole.y) > 0.05f) << roomy << " " << whole.z;
}

// A phone turned or a window resized while the message rests at the bottom: the message
// follows the screen's edge and the board keeps clear of it where it is now.
TEST_F(TutorialLevelTest, AMessageAtTheEdgeFollowsTheScreenWhenItChangesShape) {
    StartShipped(181);
    StepSeconds(1.2);
    ASSERT_TRUE(overlay().MessageShown());
    ASSERT_EQ(overlay().MessageAnchor(), overlay().messagePosBottom);
    const auto fromBottom = [this] { return overlay().MessageRect().y + engine::Screen::DesignHeight() / 2; };
    const float rest = fromBottom();
    // The game's window: the last one made (each test's engine makes its own).
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
    ASSERT_NE(window, nullptr);
    for (const auto& [w, h] : {std::pair{270, 600}, std::pair{270, 480}}) {
        SDL_SetWindowSize(window, w, h);
        StepSeconds(1.2);
        SCOPED_TRACE("design height " + std::to_string(engine::Screen::DesignHeight()));
        ASSERT_TRUE(overlay().MessageShown());
        EXPECT_NEAR(fromBottom(), rest, 1);
        const engine::Rect box = overlay().MessageRect();
        for (const auto& tile : gp().attempt()->board().tilesList()) {
            Tile* t = view().GetTile(tile->ID);
            if (!t) continue;
            const engine::Rect r = TileRect(t);
            EXPECT_FALSE(r.Overlaps(box)) << "tile " << tile->ID << " under the message";
        }
        // The board has settled where the fit for this shape puts it.
        const engine::Vec3 fit = ui().CameraFitFor(view());
        EXPECT_NEAR(ui().gameplayCamera->OrthographicSize(), fit.z, 0.01);
        EXPECT_NEAR(ui().gameplayCamera->GetNode()->LocalPosition().y, fit.y, 0.01);
    }
    // The level's screen listens to the screen's shape while it lives, and no longer.
    const std::size_t listening = engine::Screen::DesignChangedListeners();
    for (int again = 0; again < 3; ++again) Replay(181);
    EXPECT_EQ(engine::Screen::DesignChangedListeners(), listening);
}

// Writes down every event of the bus.
class EventLog : public MessageEventSystem::IMessageEventHandler {
public:
    EventLog() { MessageEventSystem::Register(this); }
    ~EventLog() override { MessageEventSystem::UnRegister(this); }
    void handle(const std::string& m) override { events.push_back(m); }
    std::vector<std::string> events;
};

TEST_F(TutorialLevelTest, RelaysTellTheCountersOnEveryLevelEvenWithoutATutorial) {
    EventLog log;
    StartShipped(2);
    EXPECT_FALSE(overlay().Active());
    EXPECT_FALSE(gp().tutorial()->manager().hasTutorial());
    // Both counters told their 0 at set-up, before play started.
    const auto& e = log.events;
    const auto at = [&e](const std::string& name) { return std::find(e.begin(), e.end(), name) - e.begin(); };
    ASSERT_LT(at("gameplayStep:0"), std::ptrdiff_t(e.size()));
    ASSERT_LT(at("gameplayClick:0"), std::ptrdiff_t(e.size()));
    EXPECT_LT(at("gameplayStep:0"), at("onGameplayStart"));
    PlayAnyPair();
    EXPECT_LT(at("gameplayClick:1"), at("gameplayClick:2"));
    EXPECT_LT(at("gameplayClick:2"), std::ptrdiff_t(e.size()));
    EXPECT_LT(at("gameplayStep:1"), std::ptrdiff_t(e.size()));
}


// A level of spaced pairs (values 1,1,2,2,...) whose tutorial lights the first two tiles.
std::string GuidedLevel(int pairs) {
    std::string records;
    for (int i = 0; i < 2 * pairs; ++i) {
        if (i) records += ",";
        records += "[0," + std::to_string(4 * (i % 5)) + "," + std::to_string(3 * (i / 5)) + ",1," +
                   std::to_string(1 + i / 2) + ",0]";
    }
    return "{\"datas\":[" + records + "],\"is_hard_level\":false,\"time_limit\":0,\"tutorial_tile_ids\":[0,400]}";
}

// The back key while a guided step holds the screen would open the pause popup beneath
// the step's blocker, where neither its buttons nor the lit element can be reached. It is
// refused there; once the steps are done it pauses as always.
TEST_F(TutorialLevelTest, TheBackKeyDoesNotPauseUnderABlockingStep) {
    ScriptedPopups popups;
    Mahjong::GameHooks::SetPopups(&popups);
    const auto backIsRefused = [this, &popups](const char* step) {
        const int pauses = popups.pauses;
        ASSERT_TRUE(overlay().BlockerActive()) << step;
        game().InjectBack();
        game().Step();
        EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput) << step;
        EXPECT_EQ(popups.pauses, pauses) << step;
        EXPECT_TRUE(overlay().BlockerActive()) << step;
    };
    const auto backPauses = [this, &popups] {
        const int pauses = popups.pauses;
        game().InjectBack();
        game().Step();
        EXPECT_EQ(gp().gameplayState(), GameplayState::Pause);
        EXPECT_EQ(popups.pauses, pauses + 1);
        ScriptedPopups::Answer(popups.resume);
        EXPECT_EQ(gp().gameplayState(), GameplayState::WaitingUserInput);
    };

    // Level 1: both steps of the first pair; the lit tile still answers after the key.
    StartLevel(GuidedLevel(4), 1);
    StepSeconds(0.1);
    backIsRefused("level 1, first tile");
    TapTile(0);
    ASSERT_NE(gp().currentSelectedTile(), nullptr);
    StepSeconds(0.05);
    backIsRefused("level 1, second tile");
    TapTile(400);
    ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 5));
    EXPECT_EQ(gp().stepCounter.Value(), 1);
    EXPECT_FALSE(overlay().BlockerActive());
    backPauses();

    // Level 5: the bomb, the shuffle and the hint, each lit in turn.
    game().GetWorld().DestroyScene();
    game().Step();
    StartLevel(GuidedLevel(10), 5);
    StepSeconds(0.1);
    const struct {
        ItemType item;
        const char* name;
    } items[] = {
        {ItemType::Bomb, "level 5, bomb"}, {ItemType::Shuffle, "level 5, shuffle"}, {ItemType::Hint, "level 5, hint"}};
    for (const auto& item : items) {
        ASSERT_TRUE(StepUntil([this] { return overlay().BlockerActive(); }, 10)) << item.name;
        StepSeconds(0.1);
        backIsRefused(item.name);
        TapItem(item.item);
        ASSERT_TRUE(StepUntil([this] { return gp().gameplayState() == GameplayState::WaitingUserInput; }, 10))
            << item.name;
    }
    StepSeconds(0.5);
    EXPECT_FALSE(overlay().BlockerActive());
    backPauses();
}

}  // namespace
}  // namespace gameplaytest

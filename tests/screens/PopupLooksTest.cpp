// Every popup drawn at two phone shapes; MAHJONG_POPUP_SHOTS names a folder for the
// pictures (popup-<name>-<w>x<h>.png).

#include <cstdlib>
#include <filesystem>
#include <set>

#include "ScreensFixture.h"
#include "board_view/ResourcesController.h"
#include "gameplay/GamePlay.h"
#include "player/PlayerManager.h"
#include "screens/BasicPopup.h"
#include "screens/GameplayPopups.h"
#include "screens/GuidePopup.h"
#include "screens/LevelStartPopup.h"
#include "screens/LosePopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/PausePopup.h"
#include "screens/RatePopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/Toaster.h"
#include "screens/WinPopup.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {


class PopupLooks : public ScreensTest {
public:
    void Wait(double seconds) { StepSeconds(seconds); }
};

struct Shot {
    const char* name;
    std::function<void(PopupLooks&, Node*)> open;
    double seconds;
};

TEST_F(PopupLooks, EveryPopupDrawsCleanlyOverTheLevel) {
    const char* folder = std::getenv("MAHJONG_POPUP_SHOTS");
    const std::vector<Shot> shots = {
        {"level-start",
         [](PopupLooks&, Node* layer) {
             PlayerManager::Instance().GetProfile().level4WatchAdsTutorialDone = true;
             PlayerManager::Instance().AddItemToProfile(ItemType::Bee, 2);
             auto* p = LevelStartPopup::Show(layer, *Gameplay::GamePlay::levelData, 42, nullptr, nullptr);
             p->isCheckedArr[1] = true;
             p->adsBox->GetNode()->SetActive(true);  // as after a press on the highlight booster
         },
         0.6},
        {"win",
         [](PopupLooks& t, Node* layer) {
             PlayerManager::Instance().SetCurrentPlayingLevel(12);
             auto* p = WinPopup::Show(layer, 950, 1000, nullptr);
             t.Wait(0.5);
             p->onGiftBoxClicked(1);
         },
         1.8},
        {"lose", [](PopupLooks&, Node* layer) { LosePopup::Show(layer, nullptr, nullptr); }, 0.7},
        {"out-of-heart",
         [](PopupLooks&, Node* layer) {
             PlayerManager::Instance().GetProfile().tutorialFreeHeartVideoAdsDone = true;
             OutOfHeartPopup::Show(layer, nullptr, nullptr);
         },
         0.6},
        {"reward",
         [](PopupLooks&, Node* layer) {
             ItemBundle b;
             b.Add(ItemType::Gold, 50);
             b.Add(ItemType::Shuffle, 1);
             b.Add(ItemType::InfiniteHeart, 1);
             RewardEffectPopup::ShowRewardEffectPopup(layer, b, nullptr);
         },
         2.0},
        {"pause", [](PopupLooks&, Node* layer) { PausePopup::Show(layer, nullptr, nullptr); }, 0.6},
        {"item-offer",
         [](PopupLooks&, Node* layer) {
             ShuffleMoreTimePopup::Show(layer, ItemType::Shuffle, 0, [](bool) { return true; }, nullptr, false);
         },
         1.6},
        {"item-offer-free",
         [](PopupLooks&, Node* layer) {
             ShuffleMoreTimePopup::Show(layer, ItemType::Time, 0, [](bool) { return true; }, nullptr, true);
         },
         0.6},
        {"rate", [](PopupLooks&, Node* layer) { RatePopup::Show(layer); }, 0.6},
        {"confirm",
         [](PopupLooks&, Node* layer) {
             MessageConfirmPopup::Show(layer, "Quit game?", "Would you like to quit the game?", nullptr, nullptr, false,
                                       false);
         },
         0.6},
        {"confirm-small",
         [](PopupLooks&, Node* layer) {
             MessageConfirmPopup::Show(layer, "", "Do you want to watch a video to get a heart for FREE?", nullptr,
                                       nullptr, true, false);
         },
         0.6},
        {"guide",
         [](PopupLooks& t, Node* layer) {
             auto* g = GuidePopup::Show(layer, false);
             t.Wait(0.1);
             g->ShowPage(2);
         },
         0.6},
        {"toast",
         [](PopupLooks&, Node*) { Gameplay::GameplayServices::Toaster().ShowToast("Not enough gold!"); }, 0.5},
    };
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}};
    for (const auto& [w, h] : sizes) {
        for (const Shot& shot : shots) {
            if (const char* only = std::getenv("MAHJONG_POPUP_ONLY"); only && std::string(only) != shot.name) continue;
            SCOPED_TRACE(std::string(shot.name) + " " + std::to_string(w) + "x" + std::to_string(h));
            // A fresh game and level each time, at the phone's size.
            TearDown();
            SetUp();
            StartEngine(kStep, w, h);
            ResourcesController::Reset();
            Templates::Instance().Clear();
            InstallGameplayPopups();
            LogCapture log;
            StartLevel(gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}, {0, 8, 0, 3, 1, 0},
                                                {0, 12, 0, 3, 1, 0}, {1, 2, 0, 5, 1, 0}, {1, 6, 0, 5, 1, 0}},
                                               90),
                       12);
            Node* layer = GameplayPopups::PopupLayer();
            ASSERT_NE(layer, nullptr);
            shot.open(*this, layer);
            StepSeconds(shot.seconds);
            EXPECT_FALSE(log.Contains("not found")) << log.Text();
            std::vector<std::uint32_t> px;
            int pw = 0, ph = 0;
            ASSERT_TRUE(game().ReadPixels(px, pw, ph));
            EXPECT_EQ(pw, w);
            std::set<std::uint32_t> colours(px.begin(), px.end());
            EXPECT_GT(colours.size(), 200u);
            if (folder) {
                const auto file = std::filesystem::path(folder) /
                                  ("popup-" + std::string(shot.name) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
                ASSERT_TRUE(game().SaveScreenshot(file.string()));
            }
        }
    }
}

}  // namespace
}  // namespace screenstest

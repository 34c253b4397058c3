// Every popup template the registry lists, drawn at two phone shapes; a template with no
// picture here fails the test by its name. MAHJONG_POPUP_SHOTS names a folder for the
// pictures (popup-<name>-<w>x<h>.png).

#include <algorithm>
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
#include "screens/DailyRewardPopup.h"
#include "screens/ShopController.h"
#include "screens/SpinningWheelPopup.h"
#include "player/EconomyData.h"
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

// Makes time stepping public, because the functions that open the popups are plain lambdas outside
// the fixture and receive it only by reference.
class PopupLooks : public ScreensTest {
public:
    void Wait(double seconds) { StepSeconds(seconds); }
};

// The shipped economy files, which the daily popups and the shop read.
void UseShippedData() {
    // The root is set before the reset, so the data manager created next reads the shipped files
    // and not those of an earlier setup.
    DataManager::SetDataRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
    DataManager::ResetInstance();
}

// A streak on its given day (0 for day 1), the days before it claimed.
void StreakOnDay(int day) {
    // For day 6 the streak began six days ago, entries 0 to 5 are claimed and entry 6, the seventh
    // day, is still open.
    Profile& p = PlayerManager::Instance().GetProfile();
    p.dailyRewardStartDay = Clock::Now().Date() - TimeSpan::FromDays(day);
    for (int i = 0; i < 7; ++i) p.claimedRewardArray[static_cast<std::size_t>(i)] = i < day;
}

// The heart count is the only difference between the two shop pictures, full with 5 and empty with
// 0. It is written before the shop is loaded and refreshed, so the first drawing already shows it.
void OpenShop(Node* layer, std::int32_t hearts) {
    UseShippedData();
    PlayerManager::Instance().GetProfile().Heart = hearts;
    auto* shop = ShopController::Create(layer, {1000, 1680});
    shop->LoadShop();
    shop->Refresh();
}

// One picture to take: open puts the popup on the layer and may step time itself, then the test
// waits the given seconds before reading the screen. Several entries may share a template to show
// its different states.
struct Shot {
    const char* name;
    const char* templateName;  // the popup template it shows (null for the toast, which has none)
    std::function<void(PopupLooks&, Node*)> open;
    double seconds;
};

// The list is built on first use and then kept, because the parameter generator and the test names
// need it before any test runs. Cases refer to entries by index, so its order must not change
// during a run.
const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"level-start", "LevelStartPopup",
         [](PopupLooks&, Node* layer) {
             PlayerManager::Instance().GetProfile().level4WatchAdsTutorialDone = true;
             PlayerManager::Instance().AddItemToProfile(ItemType::Bee, 2);
             auto* p = LevelStartPopup::Show(layer, *Gameplay::GamePlay::levelData, 42, nullptr, nullptr);
             p->isCheckedArr[1] = true;
             p->adsBox->GetNode()->SetActive(true);  // as after a press on the highlight booster
         },
         0.6},
        {"win", "WinPopup",
         [](PopupLooks& t, Node* layer) {
             PlayerManager::Instance().SetCurrentPlayingLevel(12);
             auto* p = WinPopup::Show(layer, 950, 1000, nullptr);
             // The popup gets half a second on screen before a gift box is clicked, and the 1.8 s
             // that follow show the result of the click.
             t.Wait(0.5);
             p->onGiftBoxClicked(1);
         },
         1.8},
        {"lose", "LosePopup", [](PopupLooks&, Node* layer) { LosePopup::Show(layer, nullptr, nullptr); }, 0.7},
        {"out-of-heart", "OutOfHeartPopup",
         [](PopupLooks&, Node* layer) {
             PlayerManager::Instance().GetProfile().tutorialFreeHeartVideoAdsDone = true;
             OutOfHeartPopup::Show(layer, nullptr, nullptr);
         },
         0.6},
        {"reward", "RewardEffectPopup",
         [](PopupLooks&, Node* layer) {
             ItemBundle b;
             b.Add(ItemType::Gold, 50);
             b.Add(ItemType::Shuffle, 1);
             b.Add(ItemType::InfiniteHeart, 1);
             RewardEffectPopup::ShowRewardEffectPopup(layer, b, nullptr);
         },
         2.0},
        {"pause", "PausePopup", [](PopupLooks&, Node* layer) { PausePopup::Show(layer, nullptr, nullptr); }, 0.6},
        {"item-offer", "ShuffleMoreTimePopup",
         [](PopupLooks&, Node* layer) {
             ShuffleMoreTimePopup::Show(layer, ItemType::Shuffle, 0, [](bool) { return true; }, nullptr, false);
         },
         1.6},
        {"item-offer-free", "ShuffleMoreTimePopup",
         [](PopupLooks&, Node* layer) {
             ShuffleMoreTimePopup::Show(layer, ItemType::Time, 0, [](bool) { return true; }, nullptr, true);
         },
         0.6},
        {"rate", "RatePopup", [](PopupLooks&, Node* layer) { RatePopup::Show(layer); }, 0.6},
        {"daily-reward-day1", "DailyRewardPopup",
         [](PopupLooks&, Node* layer) {
             UseShippedData();
             StreakOnDay(0);
             DailyRewardPopup::Show(layer);
         },
         0.6},
        {"daily-reward-day7", "DailyRewardPopup",
         [](PopupLooks&, Node* layer) {
             UseShippedData();
             StreakOnDay(6);
             DailyRewardPopup::Show(layer);
         },
         0.6},
        {"spin", "SpinPopup", [](PopupLooks&, Node* layer) { SpinningWheelPopup::Show(layer); }, 0.6},
        {"spin-turned", "SpinPopup",
         [](PopupLooks& t, Node* layer) {
             auto* p = SpinningWheelPopup::Show(layer);
             t.Wait(0.4);
             // A fixed target instead of a random spin keeps the picture the same from run to run.
             // The long wait of 9.9 s gives the wheel time to turn.
             p->SpinTo(3);
         },
         9.9},
        {"shop-full", nullptr, [](PopupLooks&, Node* layer) { OpenShop(layer, 5); }, 0.3},
        {"shop-empty", nullptr, [](PopupLooks&, Node* layer) { OpenShop(layer, 0); }, 0.3},
        {"confirm", "MessageConfirmPopup",
         [](PopupLooks&, Node* layer) {
             MessageConfirmPopup::Show(layer, "Quit game?", "Would you like to quit the game?", nullptr, nullptr, false,
                                       false);
         },
         0.6},
        {"confirm-small", "MessageConfirmPopupSmall",
         [](PopupLooks&, Node* layer) {
             MessageConfirmPopup::Show(layer, "", "Do you want to watch a video to get a heart for FREE?", nullptr,
                                       nullptr, true, false);
         },
         0.6},
        {"guide", "GuidePopup",
         [](PopupLooks& t, Node* layer) {
             auto* g = GuidePopup::Show(layer, false);
             // The popup runs its first frames before the page is changed, so its own start cannot
             // put the first page back.
             t.Wait(0.1);
             g->ShowPage(2);
         },
         0.6},
        {"guide-level-start", "GuideLevelStartPopup",
         [](PopupLooks&, Node* layer) { GuidePopup::Show(layer, true); }, 0.6},
        {"toast", nullptr,
         [](PopupLooks&, Node*) { GameHooks::Toaster().ShowToast("Not enough gold!"); }, 0.5},
    };
    return shots;
}

// A new popup's template cannot be forgotten here.
TEST_F(PopupLooks, EveryRegisteredTemplateHasAPicture) {
    // Registers the templates itself, so the check does not depend on another test having opened a
    // popup.
    RegisterPopupTemplates();
    const std::string folder(popupPath);
    int popups = 0;
    for (const std::string& path : Templates::Instance().Paths()) {
        // Skips templates whose path does not begin with the popup folder, as they are not popups
        // and need no picture.
        if (path.rfind(folder, 0) != 0) continue;
        ++popups;
        const std::string name = path.substr(folder.size());
        const bool drawn = std::any_of(Shots().begin(), Shots().end(), [&](const Shot& shot) {
            // The null check has to come first: the toast and shop entries have no template name,
            // and comparing a string with a null pointer is undefined.
            return shot.templateName && name == shot.templateName;
        });
        EXPECT_TRUE(drawn) << "the popup template \"" << name << "\" has no picture in the looks test";
    }
    // With an empty registry the loop would check nothing and pass, so at least one popup is
    // required.
    EXPECT_GT(popups, 0);
}

// One case per popup and phone shape, so the cases run side by side.
struct Look {
    // An index into the list of shots, which keeps the parameter cheap to copy.
    std::size_t shot;
    int w, h;
};

// GoogleTest finds this by its name and argument type and prints it for a failed case. Without it
// the parameter would appear as raw bytes.
void PrintTo(const Look& look, std::ostream* os) {
    *os << Shots()[look.shot].name << " at " << look.w << "x" << look.h;
}

// Pairs each shot with each screen size: 20 shots at two sizes give 40 cases, first all at
// 720x1280 and then all at 1080x2400.
std::vector<Look> AllLooks() {
    std::vector<Look> looks;
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2400}})
        for (std::size_t i = 0; i < Shots().size(); ++i) looks.push_back({i, w, h});
    return looks;
}

class PopupLooksAt : public PopupLooks, public ::testing::WithParamInterface<Look> {};

// Looks for faults that need no reference picture: a missing template node, a "not found" in the
// log, a wrong width or an almost empty screen. Whether the popup looks right is left to a person
// viewing the saved files.
TEST_P(PopupLooksAt, ThePopupDrawsCleanlyOverTheLevel) {
    const char* folder = std::getenv("MAHJONG_POPUP_SHOTS");
    const Shot& shot = Shots()[GetParam().shot];
    const int w = GetParam().w, h = GetParam().h;
    SCOPED_TRACE(std::string(shot.name) + " " + std::to_string(w) + "x" + std::to_string(h));
    // A fresh game and level at the phone's size.
    StartEngine(kStep, w, h);
    // The order matters: the engine is restarted at the wanted size, the singletons are dropped,
    // and the services are started again before a level is loaded on top of them.
    Mahjong::SingleInstances::ResetAll();
    RestartServices();
    LogCapture log;
    // The level comes before the popup because the popup layer is taken from the running game, and
    // the level start picture reads the level's data.
    StartLevel(gameplaytest::LevelJson({{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, 1, 0}, {0, 8, 0, 3, 1, 0},
                                        {0, 12, 0, 3, 1, 0}, {1, 2, 0, 5, 1, 0}, {1, 6, 0, 5, 1, 0}},
                                       90),
               12);
    Node* layer = GameplayPopups::PopupLayer();
    ASSERT_NE(layer, nullptr);
    shot.open(*this, layer);
    StepSeconds(shot.seconds);
    // The picture is of the template it claims.
    if (shot.templateName) {
        // The popup's node carries its template's name, so an entry that opens a different popup
        // from the one it lists fails here.
        EXPECT_NE(layer->Find(shot.templateName), nullptr) << shot.templateName;
    }
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
    std::vector<std::uint32_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(game().ReadPixels(px, pw, ph));
    EXPECT_EQ(pw, w);
    // Counts distinct pixel values. More than 200 rules out a blank or flat screen, which could
    // otherwise pass the size check.
    std::set<std::uint32_t> colours(px.begin(), px.end());
    EXPECT_GT(colours.size(), 200u);
    // Pictures are written only when the folder is named, so an ordinary run leaves no files. The
    // win popup at the smaller size becomes popup-win-720x1280.png.
    if (folder) {
        const auto file = std::filesystem::path(folder) / ("popup-" + std::string(shot.name) + "-" + std::to_string(w) +
                                                           "x" + std::to_string(h) + ".png");
        ASSERT_TRUE(game().SaveScreenshot(file.string()));
    }
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupLooksAt, ::testing::ValuesIn(AllLooks()),
                         [](const ::testing::TestParamInfo<Look>& look) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // dashes are replaced: daily-reward-day1 at 720 by 1280 becomes
                             // daily_reward_day1_720x1280. The size keeps the two cases of one
                             // shot apart, as names must be unique.
                             std::string name = Shots()[look.param.shot].name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name + "_" + std::to_string(look.param.w) + "x" + std::to_string(look.param.h);
                         });

}  // namespace
}  // namespace screenstest

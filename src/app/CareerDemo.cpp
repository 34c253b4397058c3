#include "app/CareerDemo.h"

#include <array>
#include <cstdio>

#include "app/SceneQueries.h"
#include "board/ResourcesHelper.h"
#include "engine/services/Ads.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/DemoPlayer.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/DailyRewardPopup.h"
#include "screens/HomeController.h"
#include "screens/ShopController.h"
#include "screens/SpinningWheelPopup.h"
#include "screens/LevelChanger.h"
#include "screens/GuidePopup.h"
#include "screens/LevelStartPopup.h"
#include "screens/LinkOpener.h"
#include "screens/LosePopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/PausePopup.h"
#include "screens/RatePopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/SceneFlow.h"
#include "screens/ShuffleMoreTimePopup.h"
#include "screens/WinPopup.h"
#include "screens/MainMenuController.h"
#include "screens/MapSelectController.h"
#include "services/game/TutorialPresenter.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::App {

// The system clock moved on by however long the demo has waited for hearts.
class OffsetClock final : public IClock {
public:
    // Both readings are shifted by the same amount, so local and UTC time stay in step however far
    // the demo has jumped ahead.
    DateTime Now() const override { return system_.Now() + offset; }
    DateTime UtcNow() const override { return system_.UtcNow() + offset; }
    // Written directly by the out-of-heart branch of AnswerPopup, which adds to it and never sets
    // it back, so time only jumps forward.
    TimeSpan offset = TimeSpan::Zero();

private:
    SystemClock system_;
};

namespace {

// What the player holds of gold and of each item, to tell what an action brought.
struct Holdings {
    std::int32_t gold = 0;
    // Indexed by the numeric value of ItemType. Types that are not inventory items keep 0 in every
    // snapshot, so they never show up as a difference.
    std::array<std::int32_t, ITEM_TYPE_COUNT> items{};
    bool operator==(const Holdings&) const = default;
};

Holdings Held() {
    PlayerManager& player = PlayerManager::Instance();
    Holdings h;
    // Gold is read from the player's gold and not through the item array, which is why Gained has
    // to treat it as a case of its own.
    h.gold = player.GetCurrentGold();
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t)
        if (IsInventoryItem(ItemType(t))) h.items[std::size_t(t)] = player.GetCurrentItemAmount(ItemType(t));
    return h;
}

// The gold and items gained since `before`, in item order.
ItemBundle Gained(const Holdings& before, const Holdings& after) {
    ItemBundle got;
    for (int t = 0; t < ITEM_TYPE_COUNT; ++t) {
        const auto type = ItemType(t);
        const std::int32_t n = type == ItemType::Gold ? after.gold - before.gold
                                                      : after.items[std::size_t(t)] - before.items[std::size_t(t)];
        // Only rises are recorded. With gold going from 1000 to 1040 and one item from 2 to 1, the
        // bundle holds just 40 gold.
        if (n > 0) got.Set(type, n);
    }
    return got;
}

std::string BundleJson(const ItemBundle& bundle) {
    std::string out = "{";
    for (const auto& [type, n] : bundle) {
        // The text is one character long until the first entry is added, so the comma goes before
        // every entry but the first, and an empty bundle gives {}.
        if (out.size() > 1) out += ",";
        out += Quoted(std::string(ItemTypeName(type))) + ":" + std::to_string(n);
    }
    return out + "}";
}

std::string GoldNow() { return std::to_string(PlayerManager::Instance().GetCurrentGold()); }

// The shop's refill pack for gold, from the shop file.
const ItemsPack* RefillOffer() {
    // The result points into the shop data, so callers use it at once or copy the pack. Null means
    // there is no shop data yet or no pack that refills hearts for a price.
    if (!DataManager::HasInstance()) return nullptr;
    for (const ItemsPack& pack : DataManager::Instance().Shop.shopHeart)
        if (!pack.IsVideoReward && pack.IsPackOf(ItemType::RefillHeart))
            return &pack;
    return nullptr;
}

// Out of hearts with the gold for a refill.
bool RefillAffordable() {
    PlayerManager& player = PlayerManager::Instance();
    const ItemsPack* refill = RefillOffer();
    // The null test has to stay first, because the price is read through the same pointer at the
    // end of the chain.
    return refill && player.GetCurrentHeart() == 0 && !player.IsInInfiniteHeartTime() &&
           player.GetCurrentGold() >= refill->Price;
}

std::string Fixed2(double v) {
    char buf[32];
    // Always two decimals, so 83.456 becomes 83.46. A number too long for the buffer is cut short,
    // not written past its end.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

int CareerDemo::ShippedLevels() {
    const auto infos = ResourcesHelper::getMapInfos();
    if (!infos) return 0;
    const int onMaps = int(infos->infos.size()) * Constant::TOTAL_LEVEL_EACH_MAP;
    int level = 0;
    std::error_code ec;
    const auto levelFile = [](int n) { return ResourcesHelper::ResourceFile(ResourcesHelper::LevelResourcePath(n)); };
    while (level < onMaps && std::filesystem::is_regular_file(levelFile(level + 1), ec)) ++level;
    return level;
}

CareerDemo* CareerDemo::Create(Screens::SceneFlow& flow, int target, std::function<void(const std::string&)> print) {
    Node* n = Node::Create("CareerDemo");
    n->SurviveSceneChanges();
    auto* demo = n->AddBehaviour<CareerDemo>();
    demo->target = target;
    demo->lastLevel = ShippedLevels();
    demo->print = std::move(print);
    demo->clock_ = std::make_shared<OffsetClock>();
    demo->previousClock_ = Clock::Install(demo->clock_);
    Gameplay::DemoPlayer::answersPopups = false;
    // Nobody is there to read a store page or write a mail.
    Screens::LinkOpener::open = [](const std::string& url) { Log::Info("career demo: not opening " + url); };
    // Each level left is reported, then the player goes on where the game takes them.
    flow.SetAfterLevel([demo, &flow](const Gameplay::LevelSummary& s) {
        demo->LevelEnded(s.level, std::string(Gameplay::LevelResultName(s.result)), s.stars, s.seconds);
        flow.Go(Screens::SceneFlow::NextAfterLevel(s));
    });
    return demo;
}

void CareerDemo::OnDestroy() {
    // Without a call to Create there is no clock of the demo's own, and nothing to put back.
    if (clock_) Clock::Install(previousClock_);
}

void CareerDemo::LevelEnded(int level, const std::string& result, int stars, double seconds) {
    PlayerManager& player = PlayerManager::Instance();
    print("{\"level\":" + std::to_string(level) + ",\"result\":\"" + result + "\",\"stars\":" + std::to_string(stars) +
          ",\"gold\":" + std::to_string(player.GetCurrentGold()) + ",\"hearts\":" +
          std::to_string(player.GetCurrentHeart()) + ",\"seconds\":" + Fixed2(seconds) + "}");
    if (result == "win") {
        // Only a level not won before is progress: a career that can only replay a level
        // it has won is stuck, not busy.
        if (level > reached_) {
            reached_ = level;
            sinceProgress_ = 0;
        }
        if (reached_ >= target || (lastLevel > 0 && reached_ >= lastLevel)) Finish("done", "");
    }
}

void CareerDemo::Finish(const std::string& result, const std::string& where) {
    // Both a final win and the stuck timer can lead here. The flag lets only the first print the
    // closing line, and it also stops Update from acting while the engine shuts down.
    if (finished_) return;
    finished_ = true;
    print("{\"career\":" + std::to_string(target) + ",\"reached\":" + std::to_string(reached_) + ",\"result\":\"" +
          result + "\",\"stuck_at\":\"" + where + "\"}");
    Engine::Instance().Quit();
}

bool CareerDemo::TapCanvasPoint(Vec2 canvas) {
    // Canvas points have their origin in the middle and the pointer wants it in a corner, so half
    // the design size is added. On a canvas 1000 wide, x = 0 becomes 500 and x = -500 becomes 0.
    const Vec2 screen{canvas.x + Screen::DesignWidth() / 2, canvas.y + Screen::DesignHeight() / 2};
    Engine& e = Engine::Instance();
    e.InjectPointer(PointerEvent::Phase::Down, screen);
    e.InjectPointer(PointerEvent::Phase::Up, screen);
    // True means that a touch was sent, not that anything reacted to it. Callers pass it on as
    // their own answer.
    return true;
}

bool CareerDemo::TapNode(Node* n) {
    // Null is accepted, so callers can hand over the result of a lookup unchecked. False means no
    // touch was sent, which lets a caller try something else.
    if (!n || !n->ActiveInHierarchy()) return false;
    // A disabled button is refused, while a node with no Button at all is still tapped at its
    // centre.
    if (auto* b = n->Get<Button>())
        if (!b->Interactable()) return false;
    const Rect r = RectTransform::On(n)->WorldRect();
    return TapCanvasPoint({r.x + r.w / 2, r.y + r.h / 2});
}

bool CareerDemo::FollowTutorial() {
    TutorialPresenter* t = FindBehaviour<TutorialPresenter>();
    // False leaves the act to the code for the current scene.
    if (!t || !t->BlockerActive()) return false;
    if (t->HandShown()) {
        lastWhat_ = "a guided step pointing at a button";
        return TapCanvasPoint(t->HandPoint());
    }
    lastWhat_ = "a guided message";
    // A guided message is dismissed by a touch outside its spotlights. Three points down the
    // middle are tried, and the first outside every spotlight is used: if one covers (0, -500),
    // the tap goes to (0, 0). With all three covered nothing is sent.
    for (Vec2 p : {Vec2{0, -500}, Vec2{0, 0}, Vec2{0, 500}}) {
        bool inHole = false;
        for (const Rect& r : t->SpotlightRects()) inHole = inHole || r.Contains(p);
        if (!inHole) return TapCanvasPoint(p);
    }
    return false;
}

// Handles the top popup only, one touch per call. True ends the act; false, when no popup is open
// or no touch could be sent, lets Act go on to the scene underneath.
bool CareerDemo::AnswerPopup() {
    using namespace Screens;
    BasicPopup* popup = TopPopup();
    if (!popup || !popup->IsOpen()) return false;
    Node* root = popup->GetNode();
    auto tapNamed = [this, root](const char* path) { return TapNode(root->Find(path)); };
    if (auto* start = dynamic_cast<LevelStartPopup*>(popup)) {
        // The day's business on the home screen comes first: the popup opens again after.
        if (Engine::Instance().Scenes().ActiveScene() == "LevelSelect" && start->closeBtn && DailyBusiness()) {
            lastWhat_ = "the level start popup, closed for the home screen's daily business";
            return TapNode(start->closeBtn->GetNode());
        }
        lastWhat_ = "the level start popup";
        // The button the popup holds is tried first, and the lookup by path serves when it is
        // missing or cannot be tapped.
        return TapNode(start->playButton ? start->playButton->GetNode() : nullptr) || tapNamed("PopupRect/PlayButton");
    }
    if (auto* daily = dynamic_cast<DailyRewardPopup*>(popup)) {
        lastWhat_ = "the daily reward popup";
        // Arming the watch again would restart its time limit on every act. Returning true also
        // keeps the screen under the popup from being touched.
        if (watch_) return true;  // the collect is on its way
        PlayerManager& player = PlayerManager::Instance();
        const std::int64_t d = player.GetCurrentDailyRewardIndex();
        const auto& rewards = DataManager::Instance().DailyRewards.rewardsList;
        // The index is checked before it is used on the reward list. When it is out of range the
        // collect button is still tapped, but no event line is prepared.
        if (d >= 0 && d < std::int64_t(rewards.size())) {
            const auto at = std::size_t(d);
            const ItemBundle reward = rewards[at];
            // Index and reward are captured by value, because both functions run in later acts,
            // when the player's current reward index may have moved on. The printed day counts
            // from 1, so index 0 is day 1.
            Expect([at] { return PlayerManager::Instance().GetProfile().claimedRewardArray[at]; },
                   [at, reward] {
                       return "{\"event\":\"daily_reward\",\"day\":" + std::to_string(at + 1) +
                              ",\"got\":" + BundleJson(reward) + ",\"gold\":" + GoldNow() + "}";
                   },
                   3);
        }
        return TapNode(daily->collectBtn ? daily->collectBtn->GetNode() : nullptr);
    }
    if (auto* wheel = dynamic_cast<SpinningWheelPopup*>(popup)) {
        lastWhat_ = "the spin wheel";
        if (wheel->buttonSpin && wheel->buttonSpin->Interactable()) {
            // The snapshot must date from before the first tap. If the button still takes touches
            // on the next act it is tapped again, but the first snapshot and its time limit stay.
            if (!watch_) {
                // Done once the wheel has stopped and its prize is in the profile.
                const Holdings before = Held();
                Expect([before] { return !(Held() == before); },
                       [before] {
                           return "{\"event\":\"spin\",\"got\":" + BundleJson(Gained(before, Held())) +
                                  ",\"gold\":" + GoldNow() + "}";
                       },
                       30);
            }
            TapNode(wheel->buttonSpin->GetNode());
        }
        return true;  // it turns for a while; nothing else is touched meanwhile
    }
    if (auto* win = dynamic_cast<WinPopup*>(popup)) {
        lastWhat_ = "the win popup";
        // A gift box is opened before leaving, and always the first one. Once any box has been
        // opened, or when there are none, the next button is used.
        if (!win->AnyBoxOpened() && !win->giftBoxes.empty())
            return TapNode(win->giftBoxes.front()->button ? win->giftBoxes.front()->button->GetNode() : nullptr);
        return TapNode(win->NextBtn ? win->NextBtn->GetNode() : nullptr);
    }
    if (dynamic_cast<LosePopup*>(popup)) {
        lastWhat_ = "the lose popup";
        return tapNamed("PopupRect/CloseBtn");
    }
    if (auto* out = dynamic_cast<OutOfHeartPopup*>(popup)) {
        // Closing the popup is enough here: with a refill affordable, WantedPage then sends the
        // home screen to the shop. In other scenes the demo waits for a heart instead.
        if (RefillAffordable() && Engine::Instance().Scenes().ActiveScene() == "LevelSelect") {
            // Off to the shop for a refill.
            lastWhat_ = "the out-of-heart popup, closed for the shop";
            return TapNode(out->closeBtn ? out->closeBtn->GetNode() : nullptr);
        }
        // Waiting, as a player would: close the popup and let the clock run to the next heart.
        lastWhat_ = "the out-of-heart popup";
        // The remaining time is added to what was already skipped, plus two seconds to land
        // clearly past the moment the heart is due. With 10 minutes left the clock moves on 10
        // minutes and 2 seconds. Such jumps can also cross midnight, which makes a new trip for
        // the daily reward possible.
        clock_->offset = clock_->offset + PlayerManager::Instance().GetHeartSystem().GetRemainedTime() +
                         TimeSpan::FromSeconds(2);
        return TapNode(out->closeBtn ? out->closeBtn->GetNode() : nullptr);
    }
    if (auto* confirm = dynamic_cast<MessageConfirmPopup*>(popup)) {
        // Yes to the free gold video and to a message with only its OK button; no to the
        // rest (quitting, writing to the makers).
        lastWhat_ = "a question";
        const bool okOnly = !confirm->noBtn || !confirm->noBtn->GetNode()->ActiveInHierarchy();
        // The video offer is known only by its wording, so changing that message's text would make
        // the demo answer no to it.
        const bool video = confirm->MessageText &&
                           confirm->MessageText->GetText().find("watch a video") != std::string::npos;
        if (okOnly || video) return TapNode(confirm->yesBtn ? confirm->yesBtn->GetNode() : nullptr);
        // The no button is certain to exist here, since a missing one counts as okOnly and has
        // already returned.
        return TapNode(confirm->noBtn->GetNode());
    }
    if (dynamic_cast<RewardEffectPopup*>(popup)) {
        lastWhat_ = "the reward popup";
        return TapCanvasPoint({0, -600});
    }
    if (dynamic_cast<RatePopup*>(popup)) {
        lastWhat_ = "the rate popup";
        return tapNamed("PopupRect/NoBtn");
    }
    if (auto* offer = dynamic_cast<ShuffleMoreTimePopup*>(popup)) {
        lastWhat_ = "the item offer";
        // Takes the offer if its button can be tapped, and otherwise closes the popup.
        return TapNode(offer->useBtn ? offer->useBtn->GetNode() : nullptr) ||
               TapNode(offer->closeBtn ? offer->closeBtn->GetNode() : nullptr);
    }
    if (dynamic_cast<PausePopup*>(popup)) {
        lastWhat_ = "the pause popup";
        return tapNamed("PopupRect/ResumeBtn");
    }
    if (dynamic_cast<GuidePopup*>(popup)) {
        lastWhat_ = "the guide";
        return tapNamed("PopupRect/CloseBtn");
    }
    lastWhat_ = "an unknown popup";
    // The act falls through to the scene, which may replace lastWhat_ with its own description.
    return false;
}

void CareerDemo::OnHome() {
    using namespace Screens;
    HomeController* home = FindBehaviour<HomeController>();
    // While the screen's blocker is up, touches would not reach the buttons, so the act is given
    // up.
    if (!home || (home->blocker && home->blocker->ActiveInHierarchy())) return;
    PlayerManager& player = PlayerManager::Instance();
    // Changing page or opening a level now could cut off the action being watched. The wait ends
    // when it lands or its time runs out.
    if (watch_) {
        lastWhat_ = "the home screen, after a daily action";
        return;
    }
    // A popup still on its way out covers the screen until it has gone.
    if (home->canvasPopup && home->canvasPopup->GetInChildren<BasicPopup>()) return;
    const int wanted = WantedPage();
    if (home->scrollSnapRect && home->scrollSnapRect->CurrentPage() != wanted) {
        lastWhat_ = "the home screen's pages";
        // Tabs are in page order, so the page number picks the tab. Nothing else is done until a
        // later act finds the wanted page current.
        if (int(home->tabs.size()) > wanted) TapNode(home->tabs[std::size_t(wanted)]->GetNode());
        return;
    }
    // The current page can already be the wanted one while it still slides, and a tap aimed at a
    // button's place now could miss.
    if (home->scrollSnapRect && home->scrollSnapRect->Moving()) return;
    if (wanted == 2) {
        OnChallengesPage(home);
        return;
    }
    if (wanted == 0) {
        OnShopPage(home);
        return;
    }
    if (RewardTripDue() && home->mapSelectBtn) {
        // The reward is offered on the way into the home screen: round the map list and back.
        rewardTrip_ = Clock::Now().Date();
        lastWhat_ = "the map button, for the daily reward";
        TapNode(home->mapSelectBtn->GetNode());
        return;
    }
    const int m = player.GetCurrentMapId();
    const int u = player.GetCurrentUnlockedLevel(m);
    const int maps = int(DataManager::Instance().mapInfos.infos.size());
    // A finished map with the next one open: go to the map list.
    if (u >= Constant::TOTAL_LEVEL_EACH_MAP && player.GetLevelStars(m * 60 + 60) > 0 && m + 1 < maps &&
        player.GetCurrentUnlockedLevel(m + 1) > 0) {
        lastWhat_ = "the map button";
        if (home->mapSelectBtn) TapNode(home->mapSelectBtn->GetNode());
        return;
    }
    // Maps count from 0 and levels within a map from 1, so on the first map the level number is
    // simply u.
    LevelButton* button = home->ButtonOfLevel(m * Constant::TOTAL_LEVEL_EACH_MAP + u);
    if (!button) return;
    lastWhat_ = "the level button of level " + std::to_string(m * Constant::TOTAL_LEVEL_EACH_MAP + u);
    // Bring it into view first, as a player scrolls to it.
    if (home->mapParent) home->mapParent->ScrollToShow(button->GetNode());
    // TapNode reads the button's place at this moment, so the scroll has to come before it.
    TapNode(button->GetNode());
}

int CareerDemo::WantedPage() const {
    // The order is the priority: challenges and the spin first, then a refill, then the map.
    // Claiming first can also bring in gold that the refill needs.
    if (PlayerManager::Instance().GetChallengesPage().Badge() > 0) return 2;
    if (RefillAffordable()) return 0;
    return 1;
}

bool CareerDemo::RewardTripDue() const {
    PlayerManager& player = PlayerManager::Instance();
    // rewardTrip_ holds the day of the last trip by the demo's own clock, so skipped time counts
    // as well.
    if (rewardTrip_.Date() == Clock::Now().Date()) return false;
    return player.GetCurrentUnlockedLevel(player.GetCurrentMapId()) > 1 && player.CheckShowDailyReward();
}

bool CareerDemo::DailyBusiness() const { return WantedPage() != 1 || RewardTripDue(); }

void CareerDemo::Expect(std::function<bool()> done, std::function<std::string()> line, float seconds) {
    // There is a single slot, and a new watch replaces the old one. Callers set it before their
    // tap, so that even an action that takes effect at once is measured from the state before it.
    watch_ = Watch{std::move(done), std::move(line), seconds};
}

bool CareerDemo::OnChallengesPage(Screens::HomeController* home) {
    using namespace Screens;
    ChallengeGroup* group = home->challengeGroup;
    if (!group) return false;
    PlayerManager& player = PlayerManager::Instance();
    // One claim per call: the loop returns at the first row that can be claimed, and the next row
    // waits until this watch has ended.
    for (std::size_t i = 0; i < group->challengesItems.size(); ++i) {
        ChallengeItem* item = group->challengesItems[i];
        if (!item || !item->GetNode()->ActiveInHierarchy() || !item->claimButton ||
            !item->claimButton->GetNode()->ActiveInHierarchy() || !item->claimButton->Interactable())
            continue;
        const Holdings before = Held();
        const std::string text = item->descriptionText ? item->descriptionText->GetText() : std::string();
        Expect(
            [i] {
                // The row's position on the page is used as its position in the profile's list, so
                // the two must keep the same order. The list may be absent or shorter, hence the
                // checks before indexing.
                const auto& list = PlayerManager::Instance().GetProfile().currentChallenges;
                return list && i < list->size() && (*list)[i].claimed;
            },
            [before, text] {
                return "{\"event\":\"challenge\",\"challenge\":" + Quoted(text) + ",\"got\":" +
                       BundleJson(Gained(before, Held())) + ",\"gold\":" + GoldNow() + "}";
            },
            3);
        lastWhat_ = "a finished daily challenge";
        return TapNode(item->claimButton->GetNode());
    }
    // Reached only when no challenge can be claimed. This tap sets no watch, because the prize is
    // reported from the spin wheel popup.
    if (player.checkCanSpin() && group->spinItem && group->spinItem->claimButton) {
        lastWhat_ = "the daily spin's row";
        return TapNode(group->spinItem->claimButton->GetNode());
    }
    lastWhat_ = "the challenges page, with nothing to take";
    return false;
}

Screens::ShopHeartItemButton* CareerDemo::RefillPack(Screens::HomeController* home) const {
    const ItemsPack* offer = RefillOffer();
    if (!home->shop || !offer) return nullptr;
    for (auto* b : home->shop->buttons)
        if (b->_itemsPack == *offer) return b;
    return nullptr;
}

bool CareerDemo::OnShopPage(Screens::HomeController* home) {
    Screens::ShopHeartItemButton* pack = RefillPack(home);
    lastWhat_ = "the shop's refill";
    if (!pack || !pack->button || !pack->button->Interactable()) return false;
    const std::int32_t gold = PlayerManager::Instance().GetCurrentGold();
    // Copied, so that the line printed later does not depend on the button still being there.
    // Falling gold is the sign that the purchase went through.
    const ItemsPack bought = pack->_itemsPack;
    Expect([gold] { return PlayerManager::Instance().GetCurrentGold() < gold; },
           [bought] {
               return "{\"event\":\"purchase\",\"pack\":" + Quoted(bought.Name) + ",\"price\":" +
                      std::to_string(bought.Price) + ",\"got\":" + BundleJson(bought.Contents) + ",\"gold\":" +
                      GoldNow() + ",\"hearts\":" + std::to_string(PlayerManager::Instance().GetCurrentHeart()) + "}";
           },
           3);
    return TapNode(pack->button->GetNode());
}

void CareerDemo::Act() {
    using namespace Screens;
    // Checked before anything that can return early, so a watch also ends during a change of level
    // or under a popup. Each failed check takes off 0.25 seconds: a limit of 3 allows 12 checks,
    // and the wheel's 30 allows 120.
    if (watch_) {
        if (watch_->done()) {
            print(watch_->line());
            watch_.reset();
        } else if ((watch_->seconds -= ACT_INTERVAL) <= 0) {
            watch_.reset();  // the touch did not land; the demo tries again
        }
    }
    // Touches sent in the middle of a scene change could hit a screen that is about to go.
    if (LevelChanger::HasInstance() && LevelChanger::Instance().Busy()) return;
    // An advert on screen: close it once it lets us.
    if (auto* house = dynamic_cast<services::HouseAdService*>(&services::AdService::Instance())) {
        if (house->Overlay()) {
            lastWhat_ = "an advert";
            if (house->SecondsLeft() <= 0) TapNode(house->CloseButton());
            return;
        }
    }
    if (AnswerPopup()) return;
    const std::string& scene = Engine::Instance().Scenes().ActiveScene();
    if (scene == "GamePlay") {
        auto* game = Gameplay::FindGamePlay();
        // The search keeps every act from adding another player. If the game is not there yet, a
        // later act tries again.
        if (game && !FindBehaviour<Gameplay::DemoPlayer>()) {
            Node* n = Node::Create("DemoPlayer");
            auto* player = n->AddBehaviour<Gameplay::DemoPlayer>();
            player->game = game;
            player->tapInterval = TAP_INTERVAL;
            player->moveInterval = MOVE_INTERVAL;
        }
        lastWhat_ = "a level";
        return;  // the demo player picks the tiles and follows the level's guides
    }
    // Placed after the level's branch, because there the demo player follows the guides itself.
    if (FollowTutorial()) return;
    if (scene == "MainMenu") {
        lastWhat_ = "the main menu";
        if (auto* menu = FindBehaviour<MainMenuController>())
            if (menu->playButton) TapNode(menu->playButton->GetNode());
        return;
    }
    if (scene == "LevelSelect") {
        OnHome();
        return;
    }
    if (scene == "MapSelectionScene") {
        auto* list = FindBehaviour<MapSelectController>();
        // A map being unlocked is left to finish, so that the choice below sees it as open.
        if (!list || list->Unlocking()) return;
        lastWhat_ = "the map list";
        // Searched from the end, so the furthest open map is chosen: with three maps and the third
        // locked, the second is tapped. This is also the way back from the trip for the daily
        // reward.
        for (auto it = list->maps.rbegin(); it != list->maps.rend(); ++it)
            if (!(*it)->Locked()) {
                if (list->scrollRect) list->scrollRect->ScrollToShow((*it)->GetNode());
                TapNode((*it)->GetNode());
                return;
            }
    }
}

void CareerDemo::Update(float dt) {
    if (finished_) return;
    // Counts game time on every frame, also while the demo is only waiting, so a screen that never
    // lets go still ends the run.
    sinceProgress_ += dt;
    if (sinceProgress_ > STUCK_SECONDS) {
        // Falls back to the scene's name when nothing has been described yet.
        Finish("stuck", lastWhat_.empty() ? Engine::Instance().Scenes().ActiveScene() : lastWhat_);
        return;
    }
    wait_ -= dt;
    if (wait_ > 0) return;
    // Set afresh, not carried over, so a long frame leads to one act and not a burst of them.
    wait_ = ACT_INTERVAL;
    Act();
}

}  // namespace Mahjong::App

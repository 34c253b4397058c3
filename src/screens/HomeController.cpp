/*
 * Runs the home screen, from loading the current map to leaving for a level. Init starts the
 * player's records, then builds the shop, the map with its level buttons, the avatar, the
 * challenges page and the tutorial steps, in an order where later parts use earlier ones. Entry
 * then normally goes through playAnimationPassLevel, which ends in FinishEntry, where the
 * tutorial, the next level or the daily reward may open. A chosen level passes from
 * ShowLevelStartPopup through OpenLevelStart to PlayLevel, which changes the scene. Much of the
 * state is read from the shared PlayerManager.
 */
#include "screens/HomeController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/ResourcesHelper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "gameplay/GamePlay.h"
#include "player/Constant.h"
#include "player/DailyChallenge.h"
#include "player/PlayerManager.h"
#include "screens/DailyRewardPopup.h"
#include "screens/ShopController.h"
#include "screens/SpinningWheelPopup.h"
#include "screens/SceneFlow.h"
#include "screens/LevelStartPopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/OutOfHeartPopup.h"
#include "screens/RatePopup.h"
#include "screens/RewardEffectPopup.h"
#include "screens/MainMenuController.h"
#include "screens/PopupKit.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"
#include "utils/Log.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
constexpr int kPerMap = Constant::TOTAL_LEVEL_EACH_MAP;

// Without loaded data the count falls back to 10. It serves to recognise the last level of the
// game.
int MapCount() { return DataManager::HasInstance() ? int(DataManager::Instance().mapInfos.infos.size()) : 10; }
}  // namespace

// ---- ChallengeGroup

void ChallengeGroup::showChallengeGroup(bool show) {
    // The lock text takes the opposite state to the rows. Every row gets the same state here, so
    // rows that must stay hidden have to be hidden again afterwards, as LoadChallenge does.
    if (challengeBanner) challengeBanner->SetActive(show);
    for (auto* item : challengesItems)
        if (item) item->GetNode()->SetActive(show);
    if (challengeTextLock) challengeTextLock->GetNode()->SetActive(!show);
    if (challengeResetNotice) challengeResetNotice->GetNode()->SetActive(show);
}

// Closes the gaps left by hidden rows. With the middle one of three hidden, the first stays at
// FIRST_CHALLENGE_Y and the third moves up to one CHALLENGE_STEP below it. It reads which rows are
// active, so it must run after they are shown or hidden.
void ChallengeGroup::LineUpChallenges() {
    int slot = 0;
    for (ChallengeItem* item : challengesItems) {
        if (!item || !item->GetNode()->ActiveSelf()) continue;
        RectTransform::On(item->GetNode())
            ->SetAnchoredPosition({0, FIRST_CHALLENGE_Y - CHALLENGE_STEP * float(slot++)});
    }
}

void ChallengeGroup::showSpin(bool show) {
    if (spinBanner) spinBanner->SetActive(show);
    if (spinItem) spinItem->GetNode()->SetActive(show);
}

void ChallengeGroup::ShowNotif(int count) {
    if (!notificationGroup) return;
    // A count of zero or less hides the badge. The number is written to the first child, if that
    // child has a text.
    notificationGroup->SetActive(count > 0);
    if (notificationGroup->ChildCount() > 0)
        if (auto* t = notificationGroup->Child(0)->Get<Text>()) t->SetText(std::to_string(count));
}

// ---- HomeController

void HomeController::Awake() {
    BackManager::Instance().Register(this);
    registered_ = true;
}

void HomeController::OnDestroy() {
    // Leave may already have run when the scene change began; its flag makes this second call
    // harmless.
    Leave();
    subscriptions_.clear();
    if (tutManager) tutManager->Dispose();
}

// Stops back presses from reaching this screen. The flag keeps register and unregister paired,
// however often this is called.
void HomeController::Leave() {
    if (registered_) BackManager::Instance().UnRegister(this);
    registered_ = false;
}

void HomeController::Start() {
    Init();
    if (SoundController::HasInstance()) SoundController::PlayHomeBgMusic();
}

int HomeController::UnlockedLevels() const { return Player().GetCurrentUnlockedLevel(Player().GetCurrentMapId()); }

// Levels are numbered from 1 across the whole game. On map 1, level kPerMap + 1 gives index 0; a
// level of another map falls outside the range and gives null.
LevelButton* HomeController::ButtonOfLevel(int level) const {
    const int m = Player().GetCurrentMapId();
    const int i = level - m * kPerMap - 1;
    return i >= 0 && i < int(_levelButtons.size()) ? _levelButtons[std::size_t(i)] : nullptr;
}

void HomeController::Init() {
    PlayerManager& player = Player();
    // The main menu started the heart routine; a screen opened straight by name starts it.
    player.Init();
    StartHeartRoutine();
    player.checkHeart();
    if (heartBar) heartBar->Observe(player.GetHeartSystem());
    if (goldBar) goldBar->Observe(player.Values().Gold);
    if (toggleSound) {
        // The start value is set before the listener is added, so filling in the toggle does not
        // write the setting back. On means muted.
        toggleSound->SetIsOn(SoundController::IsMute(), false);
        toggleSound->onValueChanged.push_back([](bool on) {
            if (SoundController::HasInstance()) SoundController::Instance().SetMuteSound(on);
        });
    }
    if (toggleMusic) {
        toggleMusic->SetIsOn(SoundController::IsMuteMusic(), false);
        toggleMusic->onValueChanged.push_back([](bool on) {
            if (SoundController::HasInstance()) SoundController::Instance().SetMuteMusic(on);
        });
    }
    if (scrollSnapRect && bottomSlider) {
        BottomSlider* slider = bottomSlider;
        scrollSnapRect->onPageChanged.push_back([slider](int page) { slider->SlideTo(page); });
    }
    // The order matters from here: the avatar is placed beside the buttons that LoadMap creates,
    // and the tutorial takes its targets from the challenges page and must be queued before
    // FinishEntry asks for it.
    InitShop();
    LoadMap();
    LoadAvatar();
    LoadChallenge();
    InitTutorial();
    RefreshCurrency();
    player.Save();
    if (openLevelOnEntry > 0) {
        // Straight to a level's start popup (the command line asked for it).
        const int level = openLevelOnEntry;
        // Cleared before the popup opens, so the request is served once and a later entry takes
        // the normal way.
        openLevelOnEntry = 0;
        // Drops the record of the last level, so its star and unlock animations do not play on a
        // later entry.
        player.HomeRecord() = {};
        if (blocker) blocker->SetActive(false);
        ShowLevelStartPopup(level);
        return;
    }
    // The blocker stays as it is on this way; FinishEntry switches it off when the animations are
    // over.
    if (player.GetProfile().level1SelectTutorialDone) {
        playAnimationPassLevel();
        return;
    }
    // This way does not reach FinishEntry, so the blocker is lifted here. It also means that no
    // queued tutorial step and no daily reward opens on top of the first pointer.
    if (blocker) blocker->SetActive(false);
    if (tutpresenter && !_levelButtons.empty()) {
        Node* first = _levelButtons.front()->GetNode();
        tutpresenter->Show("Our journey starts \nhere!", std::nullopt);
        tutpresenter->ShowSpotlight({first->Ref()}, false);
        tutpresenter->ShowHand(first->Ref(), 0);
    }
}

// Shows the current map's view and gives each of its level buttons a number, goals, stars and lock
// state. It ends by scrolling to the level played last, or else to the newest one.
void HomeController::LoadMap() {
    const int m = Player().GetCurrentMapId();
    Node* content = nullptr;
    if (mapParent) {
        content = Templates::Instance().Show(MapTemplatePath(m), mapParent->GetNode());
        // A map without a view of its own borrows the view of map 0; the level numbers still come
        // from m.
        if (!content) content = Templates::Instance().Show(MapTemplatePath(0), mapParent->GetNode());
    }
    if (!content) {
        Log::Error("home screen: no map view template for map " + std::to_string(m));
        return;
    }
    mapObject = content;
    // The first sibling is drawn first, so the map lies behind the other children of its parent.
    content->SetSiblingIndex(0);
    mapParent->SetContent(content);
    // Missing map data is not fatal: the buttons still work, but without goals and without hard
    // marks.
    auto data = ResourcesHelper::getMapData(m);
    if (!data) Log::Error("home screen: " + data.error().Message() + "; the level buttons show no goals");
    const int unlocked = Player().GetCurrentUnlockedLevel(m);
    // The number in the whole game of the newest open level: with 5 levels open on map 2 it is 2 *
    // kPerMap + 5.
    const int newest = m * kPerMap + unlocked;
    _levelButtons.clear();
    HomeController* self = this;
    // The level buttons are the map view's children after its picture, in map order.
    for (std::size_t c = 0; c < content->ChildCount(); ++c) {
        auto* button = content->Child(c)->Get<LevelButton>();
        if (!button) continue;
        // Counts the buttons found so far, not the children, so the picture and other children do
        // not shift the level numbers.
        const std::size_t i = _levelButtons.size();
        const int level = m * kPerMap + int(i) + 1;
        std::vector<Gameplay::GameCondition> goals;
        if (data && !data->levelConditions.empty()) {
            // With fewer entries than buttons, the last entry serves the rest: with 3 entries, the
            // button at index 5 uses entry 2.
            const auto& entry = data->levelConditions[std::min(i, data->levelConditions.size() - 1)];
            for (const auto& [kind, count] : entry) goals.push_back(kind);
        }
        // A level is locked when its number is above the newest open one. With dev_lock off,
        // nothing is locked.
        const bool locked = dev_lock && unlocked + m * kPerMap < level;
        button->setInfo(level, goals, [self](int l) { self->ShowLevelStartPopup(l); }, locked,
                        Player().GetLevelStars(level));
        button->setStarAnimBeginPositionTransform(StarAnimBeginPositionTransform);
        if (data && std::find(data->hardLevels.begin(), data->hardLevels.end(), level) != data->hardLevels.end())
            button->setLevelHard();
        // A newest level that already has stars has been won, so it is not marked as the one to
        // play.
        if (level == newest && Player().GetLevelStars(level) == 0) button->setCurrent();
        _levelButtons.push_back(button);
    }
    mapParent->onValueChanged.push_back([self](Vec2) { self->CullButtons(); });
    int index;
    if (Player().LastPlayedLevel() > 0) {
        // Turns the level number into a button index: the first level of a map gives 0 and the
        // last gives kPerMap - 1. The number is then cleared, so the next entry scrolls to the
        // newest level unless another was played.
        index = (Player().LastPlayedLevel() - 1) % kPerMap;
        Player().SetLastPlayedLevel(0);
    } else {
        index = unlocked - 1;
    }
    // With no level open the index would be -1; the scroll then goes to the first button.
    ScrollToButton(std::max(index, 0));
}

void HomeController::ScrollToButton(int index) {
    // Kept even when the scroll below cannot be done.
    scrolledTo_ = index;
    if (!mapParent || !mapObject || index >= int(_levelButtons.size())) return;
    const float viewH = RectTransform::On(mapParent->GetNode())->Size().y;
    const float mapH = RectTransform::On(mapObject)->Size().y;
    const float y = RectTransform::On(_levelButtons[std::size_t(index)]->GetNode())->AnchoredPosition().y;
    // The button's height from the bottom of the map, centred in the view. (Laid out for
    // a 1920-high screen; the view's own height keeps it centred on taller ones.)
    float pos = (y - viewH * 0.5f) / (mapH - std::max(viewH, 1.f));
    // In a view 1920 high on a map 5760 high, a button at 2880 gives (2880 - 960) / 3840 = 0.5.
    // The test is written as a negation so that the NaN of 0 / 0, possible when map and view are
    // equally high, also becomes 0.
    if (!(pos > 0)) pos = 0;
    if (pos > 1) pos = 1;
    mapParent->SetVerticalNormalizedPosition(pos);
    CullButtons();
}

// Switches off the buttons and picture bands outside the view. It must run again after each change
// of the scroll position, so it is called by the scroll listener and at the end of ScrollToButton.
void HomeController::CullButtons() {
    if (!mapParent || !mapObject) return;
    const float viewH = RectTransform::On(mapParent->GetNode())->Size().y;
    const float mapH = RectTransform::On(mapObject)->Size().y;
    // A map lower than the view has nothing to scroll, so the range is held at 0 and the bottom
    // stays at the map's edge.
    const float range = std::max(mapH - viewH, 0.f);
    // The bottom of the view, in the map's units from its bottom edge.
    const float bottom = mapParent->NormalizedPosition().y * range;
    for (LevelButton* b : _levelButtons) {
        const float y = RectTransform::On(b->GetNode())->AnchoredPosition().y;
        // The margin keeps a button active a little beyond the view. With a bottom of 1920 and a
        // view of 1920, buttons between 1920 - CULL_MARGIN and 3840 + CULL_MARGIN stay on.
        b->GetNode()->SetActive(y > bottom - CULL_MARGIN && y < bottom + viewH + CULL_MARGIN);
    }
    if (Node* picture = mapObject->Find("Picture")) {
        for (std::size_t i = 0; i < picture->ChildCount(); ++i) {
            Node* band = picture->Child(i);
            const Rect r = RectTransform::On(band)->LocalRect();
            // A band is anchored by a fraction of the map's height: an anchor of 0.25 on a map of
            // 5760 puts its bottom at 1440. No margin is needed, as the test uses the band's full
            // height.
            const float bandBottom = RectTransform::On(band)->AnchorMin().y * mapH;
            band->SetActive(bandBottom < bottom + viewH && bandBottom + r.h > bottom);
        }
    }
}

// Returns a position in the map's units, from the same origin as the buttons' anchored positions.
// An index without a button gives zero.
Vec3 HomeController::AvatarPlace(int index) const {
    if (index < 0 || index >= int(_levelButtons.size())) return {0, 0, 0};
    const Vec2 p = RectTransform::On(_levelButtons[std::size_t(index)]->GetNode())->AnchoredPosition();
    // Beside the button, on the side towards the middle of the map if the road leaves room
    // there, else on the other side, a little higher or lower: never over another button.
    const float toMiddle = p.x < 540 ? AVATAR_BESIDE_BUTTON : -AVATAR_BESIDE_BUTTON;
    const Vec2 size = Avatar ? RectTransform::On(Avatar)->Size() : Vec2{0, 0};
    const float mapW = mapObject ? RectTransform::On(mapObject)->Size().x : 1080;
    // A place is free when the avatar's rectangle stays between the map's left and right edges and
    // overlaps no other button's room. Room is relative to its button, hence the shift by q.
    const auto freeAt = [&](Vec2 at) {
        const Rect avatar{at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
        if (avatar.x < 0 || avatar.x + avatar.w > mapW) return false;
        for (std::size_t i = 0; i < _levelButtons.size(); ++i) {
            if (int(i) == index) continue;
            const Vec2 q = RectTransform::On(_levelButtons[i]->GetNode())->AnchoredPosition();
            const Rect room = _levelButtons[i]->Room();
            if (avatar.Overlaps({q.x + room.x, q.y + room.y, room.w, room.h})) return false;
        }
        return true;
    };
    const float up = AVATAR_ABOVE_BUTTON;
    // Height comes first and side second: both sides are tried a little above the button, then
    // level with it, then higher, lower and highest. The first free place of the ten wins.
    for (const float dy : {up, 0.f, 2 * up, -up, 3 * up})
        for (const float dx : {toMiddle, -toMiddle})
            if (freeAt({p.x + dx, p.y + dy})) return {p.x + dx, p.y + dy, 0};
    // With all ten places taken, the first choice is used even though it overlaps something.
    return {p.x + toMiddle, p.y + AVATAR_ABOVE_BUTTON, 0};
}

void HomeController::LoadAvatar() {
    if (!Avatar || !mapObject) return;
    // As a child of the map the avatar scrolls with the buttons, and as the last sibling it is
    // drawn over them.
    Avatar->SetParent(mapObject);
    Avatar->SetAsLastSibling();
    const int m = Player().GetCurrentMapId();
    const int u = Player().GetCurrentUnlockedLevel(m);
    // An index, so one less than the count of open levels. With 5 open it is 4, or 3 while the
    // unlock animation is still to play, since the walk starts from the button before.
    const int k = Player().HomeRecord().shouldPlayAnimUnlockNewLevel ? u - 2 : u - 1;
    // On the map's last button with its level already won there is no level left to stand at, so
    // the avatar is hidden.
    const bool finished = k == int(_levelButtons.size()) - 1 && Player().GetLevelStars(m * kPerMap + u) > 0;
    if (k < 0 || finished || _levelButtons.empty()) {
        Avatar->SetActive(false);
        return;
    }
    Avatar->SetActive(true);
    const Vec3 at = AvatarPlace(std::min(k, int(_levelButtons.size()) - 1));
    RectTransform::On(Avatar)->SetAnchoredPosition({at.x, at.y});
}

// The shop is created once; a second call returns at once.
void HomeController::InitShop() {
    if (!shopPage || shop) return;
    const Rect r = RectTransform::On(shopPage)->LocalRect();
    // A page that has no size yet still gives a usable shop: 0 by 0 becomes 400 by 600.
    const Vec2 size{r.w, r.h};
    // The page's frame and ribbon are the shop's own.
    shop = ShopController::Create(shopPage, {std::max(size.x, 400.0f), std::max(size.y, 600.0f)}, false);
    // The callbacks are set before LoadShop, so they are in place by the time the shop is filled.
    // They hold this screen's pointer.
    shop->ShowPopupBuyConfirm = [this](const std::string& title, const std::string& text, std::function<void()> yes,
                                       std::function<void()> no) {
        ShowPopupBuyConfirm(title, text, std::move(yes), std::move(no));
    };
    shop->ShowPopupBuyFailed = [this](const std::string& text) { ShowPopupBuyFailed(text); };
    shop->OnBuySuccess = [this](const ItemsPack& pack) { OnBuySuccess(pack); };
    shop->LoadShop();
}

// Matches rows to the player's challenges by position, and that position is what a claim sends
// back. Rows beyond the list are hidden. The callbacks are assigned, not added, so filling the
// page again does not stack them.
void HomeController::FillChallenges() {
    PlayerManager& player = Player();
    const auto& list = player.GetCurrentChallenges();
    for (std::size_t i = 0; i < challengeGroup->challengesItems.size(); ++i) {
        ChallengeItem* item = challengeGroup->challengesItems[i];
        if (!item) continue;
        if (i >= list.size()) {
            item->GetNode()->SetActive(false);
            continue;
        }
        const DailyChallengeItem& c = list[i];
        item->SetInfo(static_cast<int>(i), c.challengeType, DailyChallenge::GetChallengeText(c.challengeType, c.target),
                      c.current, c.target, c.claimed);
        item->OnClaimButtonClick = [this](int position) { OnClaimChallenge(position); };
    }
    // The spin is shown as a challenge with a target of 1, so its progress is either 0 or 1.
    if (ChallengeItem* spin = challengeGroup->spinItem) {
        const bool earned = player.getUnlockSpin();
        spin->SetInfoDailySpin("Collect 1 Star for daily spins!", earned ? 1 : 0, 1, player.GetProfile().claimSpin);
        spin->OnClaimButtonClick = [this](int) { OnDailySpinClick(); };
    }
}

// Rebuilds the page from the player's records, and is called again after each claim or spin. The
// steps depend on each other: fill the rows, switch the group, hide the rows that must not show,
// and then line up what is left.
void HomeController::LoadChallenge() {
    if (!challengeGroup) return;
    FillChallenges();
    const PlayerManager::ChallengesPage page = Player().GetChallengesPage();
    challengeGroup->showChallengeGroup(page.showChallenges);
    // A claimed challenge leaves the page (and with it its claim button).
    const auto& list = Player().GetCurrentChallenges();
    // A second pass is needed because showChallengeGroup has just given every row the same state,
    // including those beyond the list.
    for (std::size_t i = 0; i < challengeGroup->challengesItems.size(); ++i)
        if (ChallengeItem* item = challengeGroup->challengesItems[i]; item && (i >= list.size() || list[i].claimed))
            item->GetNode()->SetActive(false);
    challengeGroup->LineUpChallenges();
    challengeGroup->showSpin(page.showSpin);
    if (onLoadChallenge) onLoadChallenge(*this);
    if (challengeGroup->challengeTextLock && !page.lockText.empty())
        challengeGroup->challengeTextLock->SetText(page.lockText);
    challengeGroup->ShowNotif(page.Badge());
}

void HomeController::OnClaimChallenge(int position) {
    const ItemBundle reward = Player().ClaimChallengeReward(position);
    if (!reward.Empty()) {
        RewardEffectPopup::ShowRewardEffectPopup(canvasPopup, reward, nullptr);
        RefreshCurrency();
    }
    // Done for an empty reward too, so the page agrees with the records whatever the claim
    // returned.
    LoadChallenge();
}

void HomeController::OnDailySpinClick() {
    if (tutpresenter) tutpresenter->Close();
    switch (Player().PressDailySpin()) {
        case PlayerManager::SpinPress::Spin: {
            // Saved before the wheel opens, without waiting for the spin to finish.
            Player().SavePlayerInfo();
            auto* popup = SpinningWheelPopup::Show(canvasPopup);
            if (popup) {
                // The prize is granted first, so the refreshed page and the reward effect follow
                // the records. The broadcast at the end of the effect is what the last step of the
                // spin tutorial waits for.
                popup->OnFinishSpinning = [this](const ItemBundle& prize) {
                    Player().GrantSpinPrize(prize);
                    RefreshCurrency();
                    LoadChallenge();
                    RewardEffectPopup::ShowRewardEffectPopup(
                        canvasPopup, prize, [] { MessageEventSystem::Broadcast(GameEvents::ON_SPIN_CLOSE); });
                };
            }
            // Updates the page behind the wheel at once; it is loaded again when the spin ends.
            LoadChallenge();
            break;
        }
        case PlayerManager::SpinPress::ComeBackTomorrow:
            GameHooks::Toaster().ShowToast(PlayerManager::COME_BACK_TOMORROW_TEXT);
            break;
        case PlayerManager::SpinPress::CollectAStar:
            GameHooks::Toaster().ShowToast(PlayerManager::COLLECT_A_STAR_TEXT);
            break;
    }
}

void HomeController::LoadDailyReward() {
    // A hook that returns true has dealt with the daily reward itself, so nothing more is done
    // here.
    if (onLoadDailyReward && onLoadDailyReward(*this)) return;
    // Only one at a time: a second entry check while it is open changes nothing (not even
    // the streak of a day that began while the offer stands).
    if (OpenDailyReward()) return;
    if (!Player().CheckShowDailyReward()) return;
    DailyRewardPopup* popup = DailyRewardPopup::Show(canvasPopup);
    if (!popup) return;
    dailyReward_ = popup->GetNode()->Ref();
    HomeController* self = this;
    NodeRef alive = GetNode()->Ref();
    // Copied out, so the claim below does not have to reach the popup, which is closing by then.
    const DateTime day = popup->ForDay;
    popup->OnCollectButtonClick = [self, alive, day](bool watchedAds) {
        // The claim (which saves) comes first, whatever happens to the screen after; it is
        // for the day the popup shows.
        const ItemBundle reward = Player().ClaimDailyReward(watchedAds, day);
        // The claim stands even when the screen is gone; just the refresh and the reward effect
        // are skipped.
        if (!alive) return;
        self->RefreshCurrency();
        if (!reward.Empty()) RewardEffectPopup::ShowRewardEffectPopup(self->canvasPopup, reward, nullptr);
    };
}

// A popup that is playing its exit counts as gone, so a new offer does not have to wait for it.
DailyRewardPopup* HomeController::OpenDailyReward() const {
    Node* n = dailyReward_.Get();
    auto* popup = n ? n->Get<DailyRewardPopup>() : nullptr;
    return popup && !popup->IsClosing() ? popup : nullptr;
}

// Queues at most one set of steps for this entry. The first step of a set waits for
// ON_LOAD_MAP_COMPLETE, which FinishEntry broadcasts when the animations are over; later steps
// wait for the player's own actions.
void HomeController::InitTutorial() {
    tutManager = std::make_unique<TutorialManager>(tutpresenter);
    Profile& profile = Player().GetProfile();
    const int m = Player().GetCurrentMapId();
    // The number of the newest open level in the whole game. The milestones below are compared by
    // equality, so a set is queued just while that level is the newest.
    const int L = m * kPerMap + Player().GetCurrentUnlockedLevel(m);
    // A step that lights `light` and points the hand at `hand` when `trigger` comes; with no
    // message (none) it shows no bubble.
    auto pointAt = [](const std::string& trigger, std::optional<std::string> message, Node* light, Node* hand,
                      float rotation) {
        // A missing node leaves its target empty, so a screen without some button still gets the
        // step.
        TutorialStep s;
        s.eventTriggerName = trigger;
        s.message = std::move(message);
        if (light) s.target = {light->Ref()};
        if (hand) s.handTarget = hand->Ref();
        s.handRotation = rotation;
        return s;
    };
    Node* mapBtn = mapSelectBtn ? mapSelectBtn->GetNode() : nullptr;
    // The positions in locations match the page numbers: 1 is the map and 2 is the challenges
    // page, which is why OnPage(2) triggers the step after this tab. The size is checked before
    // indexing.
    Node* challengesTab = bottomSlider && bottomSlider->locations.size() > 2 ? bottomSlider->locations[2] : nullptr;
    Node* mapTab = bottomSlider && bottomSlider->locations.size() > 1 ? bottomSlider->locations[1] : nullptr;
    Node* spin = challengeGroup && challengeGroup->spinItem ? challengeGroup->spinItem->GetNode() : nullptr;
    Node* ads = AdsBtn ? AdsBtn->GetNode() : nullptr;
    // The flag is saved when the steps are queued, not when they are finished, so a set that was
    // broken off is not offered again.
    auto saveFlag = [](bool& flag) {
        flag = true;
        Player().SavePlayerInfo();
    };
    // A new map goes before the milestones. Returning here leaves their flags unset.
    if (Player().getJustUnlockedMap() > 0) {
        const TutorialStep s = pointAt(GameEvents::ON_LOAD_MAP_COMPLETE,
                                       "You just unlocked a new map. Click here to proceed!", mapBtn, mapBtn, 155);
        tutManager->addTutorialStep(s);
        return;
    }
    if (L == 6 && !profile.tutorialSpinDone) {
        Player().fulfillingChallenge(ChallengeType::CollectStars, 1);
        const TutorialStep s1 = pointAt(GameEvents::ON_LOAD_MAP_COMPLETE,
                                        "You unlocked the daily spin. Win a prize everyday! Try it out now!",
                                        challengesTab, challengesTab, 180);
        // The light on the spin's row, the hand on its button (the row itself takes no touch).
        Node* spinButton =
            spin && challengeGroup->spinItem->claimButton ? challengeGroup->spinItem->claimButton->GetNode() : spin;
        const TutorialStep s2 = pointAt(GameEvents::OnPage(2), std::nullopt, spin, spinButton, 0);
        const TutorialStep s3 = pointAt(GameEvents::ON_SPIN_CLOSE, "Touch here to go back to the map!", mapTab, mapTab,
                                        180);
        tutManager->addTutorialStep(s1);
        tutManager->addTutorialStep(s2);
        tutManager->addTutorialStep(s3);
        saveFlag(profile.tutorialSpinDone);
    } else if (L == 12 && !profile.tutorialDailyChallengeDone) {
        const TutorialStep s1 = pointAt(GameEvents::ON_LOAD_MAP_COMPLETE,
                                        "You unlocked the daily challenges.\nLet's have a look!", challengesTab,
                                        challengesTab, 180);
        TutorialStep s2;
        s2.eventTriggerName = GameEvents::OnPage(2);
        s2.message = "Beat a challenge to win awesome prizes! Harder challenges give better rewards.";
        // This step has no target to press, so a click must be able to close it.
        s2.allowClickToClose = true;
        tutManager->addTutorialStep(s1);
        tutManager->addTutorialStep(s2);
        saveFlag(profile.tutorialDailyChallengeDone);
    } else if (L == 16 && !profile.tutorialFreeGoldVideoAdsDone) {
        HomeController* self = this;
        TutorialStep s1;
        s1.eventTriggerName = GameEvents::ON_LOAD_MAP_COMPLETE;
        // The two answers steer the queue: yes broadcasts the event that the second step waits
        // for, and no clears the steps, so that step does not stay behind.
        s1.doCallBack = [self] {
            MessageConfirmPopup::Show(
                self->canvasPopup, "", "Do you want to watch a video to get gold for FREE?",
                [] { MessageEventSystem::Broadcast(GameEvents::ASK_WATCH_ADS_YES); },
                [self] {
                    if (self->tutManager) self->tutManager->clearTut();
                },
                true, false);
        };
        const TutorialStep s2 = pointAt(GameEvents::ASK_WATCH_ADS_YES, "Then touch here!", ads, ads, 0);
        tutManager->addTutorialStep(s1);
        tutManager->addTutorialStep(s2);
        saveFlag(profile.tutorialFreeGoldVideoAdsDone);
    } else if (L == 25 && !profile.showRateAppLevelAt25) {
        HomeController* self = this;
        TutorialStep s1;
        s1.eventTriggerName = GameEvents::ON_LOAD_MAP_COMPLETE;
        s1.doCallBack = [self] { RatePopup::Show(self->canvasPopup); };
        tutManager->addTutorialStep(s1);
        saveFlag(profile.showRateAppLevelAt25);
    }
}

void HomeController::playAnimationPassLevel() {
    // A copy is taken before the stored fields are cleared: the animations below are chosen from
    // the copy, while a later entry finds nothing to replay.
    HomeReturnRecord record = Player().HomeRecord();
    HomeReturnRecord& stored = Player().HomeRecord();
    stored.lastPlayedLevel = 0;
    stored.lastPlayedLevelStar = 0;
    stored.lastPlayedLevelCurrentStar = 0;
    const int m = Player().GetCurrentMapId();
    const int u = Player().GetCurrentUnlockedLevel(m);
    auto seq = Sequence::Create();
    seq->SetTarget(GetNode());
    passAnimRunning_ = true;
    HomeController* self = this;
    // Stars are animated just for a better result: going from 1 to 3 plays, while a replay that
    // ends with the same number does not.
    if (record.lastPlayedLevel > 0 && record.lastPlayedLevelStar < record.lastPlayedLevelCurrentStar) {
        // A tween with an empty callback serves as a plain pause.
        seq->Append(Tween::Value(0, 1, PASS_LEVEL_WAIT, [](float) {}));
        LevelButton* button = nullptr;
        const int index = (record.lastPlayedLevel - 1) % kPerMap;
        // The level may lie on another map, for example when its win opened the next one; then
        // there is no button here to animate.
        if ((record.lastPlayedLevel - 1) / kPerMap == m && index < int(_levelButtons.size()))
            button = _levelButtons[std::size_t(index)];
        if (button) seq->Append(button->playStarAnim(record.lastPlayedLevelStar, record.lastPlayedLevelCurrentStar));
        // The last level of the last map: there is no next level, so a message is shown instead.
        if (record.lastPlayedLevel == MapCount() * kPerMap) {
            seq->Append(Tween::Value(0, 1, 0.01f, [](float) {})->OnComplete([self] {
                MessageConfirmPopup::Show(
                    self->canvasPopup, "Congratulations!",
                    "You have completed the game!\nNew updates coming soon!\nThank you for playing!", nullptr, nullptr,
                    false, true);
            }));
        }
    }
    // The walk needs two buttons: with fewer than two levels open there is none to start from, and
    // with fewer buttons than open levels there is none to reach.
    if (!record.shouldPlayAnimUnlockNewLevel || u < 2 || int(_levelButtons.size()) < u) {
        stored.shouldPlayAnimUnlockNewLevel = false;
        // FinishEntry is put at the end of the sequence, not called directly, so it waits for the
        // star animation.
        seq->Append(Tween::Value(0, 1, 0.01f, [](float) {})->OnComplete([self] { self->FinishEntry(false, 0); }));
        return;
    }
    stored.shouldPlayAnimUnlockNewLevel = false;
    Player().clearJustUnlockLevels();
    LevelButton* newest = _levelButtons[std::size_t(u - 1)];
    // The newest button stays disabled until the walk is over.
    newest->setDisable(true);
    // With 5 levels open the walk goes from index 3 to index 4. LoadAvatar has already put the
    // avatar at the first of these, so there is no jump.
    const Vec3 from = AvatarPlace(u - 2), to = AvatarPlace(u - 1);
    Node* avatar = Avatar;
    if (avatar) {
        avatar->SetActive(true);
        RectTransform::On(avatar)->SetAnchoredPosition({from.x, from.y});
        auto* rt = RectTransform::On(avatar);
        // Moves along a straight line: k = 0 is the old place, 0.5 is halfway and 1 is the new
        // place. The easing bends the time, not the path.
        seq->Append(Tween::Value(0, 1, AVATAR_WALK_SECONDS, [rt, from, to](float k) {
                        rt->SetAnchoredPosition({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
                    })->SetEase(Ease::InOutQuad));
    }
    const int next = m * kPerMap + u;
    // Appended outside the avatar's branch, so the button is enabled and the entry finishes
    // without an avatar too.
    seq->Append(Tween::Value(0, 1, 0.01f, [](float) {})->OnComplete([self, newest, next] {
        newest->setDisable(false);
        self->FinishEntry(true, next);
    }));
}

// Ends the entry and opens at most one thing: a waiting tutorial goes first, then the start popup
// of a newly opened level, then the daily reward.
void HomeController::FinishEntry(bool openNextLevel, int nextLevel) {
    passAnimRunning_ = false;
    if (blocker) blocker->SetActive(false);
    if (tutManager && tutManager->hasTutorial()) {
        // This event starts the queued steps. Returning here keeps the other popups from covering
        // what the tutorial points at.
        MessageEventSystem::Broadcast(GameEvents::ON_LOAD_MAP_COMPLETE);
        return;
    }
    if (openNextLevel) {
        ShowLevelStartPopup(nextLevel);
    } else if (UnlockedLevels() > 1) {
        LoadDailyReward();
    }
}

void HomeController::RefreshCurrency() {
    // The gold bar and the shop follow the player's values themselves.
    const bool disableRefill = Player().IsInInfiniteHeartTime() || Player().isFullHeart();
    // A refill has no use while hearts are infinite or full; the hook is told so.
    if (onRefreshShop) onRefreshShop(*this, disableRefill);
}

void HomeController::OpenPage(int page) {
    if (tutpresenter) tutpresenter->Close();
    if (scrollSnapRect) scrollSnapRect->SetPageSmooth(page);
}

void HomeController::OnMapSelectButtonClick() {
    // Comes before the scene change, so a back press during the change does not open the quit
    // question.
    Leave();
    SceneFlow::Instance().Go(SceneId::MapSelectionScene);
}

void HomeController::OnAdsBtnClick() {
    if (tutpresenter) tutpresenter->Close();
    NodeRef alive = GetNode()->Ref();
    HomeController* self = this;
    GameHooks::Ads().ShowVideoAds([alive, self] {
        // The gold is added and saved before the screen is checked, so a watched video pays out
        // even if the screen was left meanwhile. The code up to that check does not touch this
        // object.
        Player().GetProfile().AddGold(FREE_GOLD_VIDEO);
        Player().SavePlayerInfo();
        if (!alive) return;
        self->RefreshCurrency();
        ItemBundle gold;
        gold.Set(ItemType::Gold, FREE_GOLD_VIDEO);
        RewardEffectPopup::ShowRewardEffectPopup(self->canvasPopup, gold, nullptr);
    });
}

void HomeController::addMoneyClick() {
    Player().GetProfile().AddGold(DESIGNER_GOLD);
    RefreshCurrency();
}

// Without a heart to spend, the level opens just after one has been bought; closing that popup
// leaves the player on the map.
void HomeController::ShowLevelStartPopup(int level) {
    if (tutpresenter) tutpresenter->Close();
    if (Player().CanConsumeHeart()) {
        OpenLevelStart(level);
        return;
    }
    HomeController* self = this;
    OutOfHeartPopup::Show(canvasPopup, [self, level] { self->OpenLevelStart(level); }, nullptr);
}

void HomeController::OpenLevelStart(int level) {
    // The level is read before its popup opens, so an unreadable level ends in a toast and the
    // player stays here.
    auto data = ResourcesHelper::getLevelData(level);
    if (!data) {
        Log::Error("home screen: " + data.error().Message());
        GameHooks::Toaster().ShowToast("Level " + std::to_string(level) + " cannot be opened");
        return;
    }
    HomeController* self = this;
    LevelStartPopup::Show(canvasPopup, *data, level, [self, level] { self->PlayLevel(level); }, nullptr);
}

void HomeController::PlayLevel(int level) {
    // The level start popup handed the level its request (the level, its data, the boosters).
    Leave();
    // LoadMap reads this number on the next entry and scrolls to that level's button.
    Player().SetLastPlayedLevel(level);
    SceneFlow::Instance().Go(SceneId::GamePlay);
}

void HomeController::OnBackBtn() {
    MessageConfirmPopup::Show(canvasPopup, "Quit game?", "Would you like to quit the game?",
                              [] { Engine::Instance().Quit(); }, nullptr, false, false);
}

void HomeController::OnBuySuccess(const ItemsPack& pack) {
    // The trade was saved by the player's records (Buy): the screen only shows it.
    RewardEffectPopup::ShowRewardEffectPopup(canvasPopup, pack.Contents, nullptr);
    RefreshCurrency();
}

// Reached from the shop through the callback set in InitShop, so the question opens on this
// screen's popup canvas.
void HomeController::ShowPopupBuyConfirm(const std::string& title, const std::string& text, std::function<void()> yes,
                                         std::function<void()> no) {
    MessageConfirmPopup::Show(canvasPopup, title, text, std::move(yes), std::move(no), false, false);
}

void HomeController::ShowPopupBuyFailed(const std::string& reason) {
    GameHooks::Toaster().ShowToast(reason);
}

}  // namespace Mahjong::Screens

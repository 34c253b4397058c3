/*
 * Shows the popup before a level, lets the player mark boosters, and on play spends a heart and
 * hands the level with the marked boosters to GamePlay. Show stores the level and the callbacks,
 * and Init then draws title, goals and slots and queues the tutorial steps, which wait for events
 * broadcast later, the first once the popup has moved in. The four slots share one index across
 * the arrays of buttons, marks and free flags, and slot 3, the highlight booster, has its own path
 * through the ads box. Marking a slot consumes nothing: owned boosters leave the inventory in
 * OnPlayBtnClick, so closing the popup costs neither heart nor booster.
 */
#include "screens/LevelStartPopup.h"

#include "gameplay/GamePlay.h"
#include "gameplay/GameplayUI.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/BasicPopup.h"
#include "screens/GuidePopup.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/Toaster.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {


namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
void Toast(const std::string& text) { GameHooks::Toaster().ShowToast(text); }
}  // namespace

// The position here is the slot number used throughout, also in the unlock calls to the player.
// Light has to stay at index 3, since the ads box, the free flag of level 2 and the video lesson
// address it by that number.
const std::array<ItemType, 4> LevelStartPopup::itemTypes = {ItemType::BombTile, ItemType::Bee, ItemType::ComboTile,
                                                            ItemType::Light};

// Gives null when no popup could be shown; neither callback is kept or run then.
LevelStartPopup* LevelStartPopup::Show(Node* parent, const Gameplay::Data::LevelData& levelData, int level,
                                       std::function<void()> onPlayButtonClick, std::function<void()> onClose) {
    auto* p = ShowPopup<LevelStartPopup>(popupName, parent);
    if (!p) return nullptr;
    // Init reads the level and its data, so it has to run after these assignments and not inside
    // ShowPopup.
    p->levelData = levelData;
    p->level = level;
    p->onPlayBtnClick = std::move(onPlayButtonClick);
    p->onClose = std::move(onClose);
    return p;
}

void LevelStartPopup::Init() {
    if (titleText) titleText->SetText("Level " + std::to_string(level));
    for (int s = 0; s < 4; ++s) SetChecked(s, isCheckedArr[s]);
    if (levelData.isHardLevel) {
        if (PopupPanel && hardSprite) PopupPanel->SetSprite(hardSprite);
        if (titleText) titleText->SetText("Hard Level " + std::to_string(level));
    }
    if (guideBtn) {
        NodeRef self = GetNode()->Ref();
        guideBtn->AddListener([this, self] {
            if (self) GuidePopup::Show(GetNode()->Parent(), true);
        });
    }
    for (int s = 0; s < 4; ++s) {
        // Stands before the null check, so a slot without a button still gets its unlock check.
        // RefreshSlot later asks for the result, and the save after the loop keeps it.
        Player().CheckUnlockBoostItem(s, level);
        if (!buttons[s]) continue;
        if (s < 3) {
            buttons[s]->onClick = [this, s] { OnItemBoostClick(s); };
        } else {
            buttons[s]->onClick = [this] { OnItemLightClick(); };
        }
    }
    Player().SavePlayerProgress();

    // All goals are hidden first, so that just those listed in the level's conditions come back.
    for (Gameplay::GameplayMissionUI* m : {TileMission, TimeMission, BearMission, LuggageMission, GoldMission})
        if (m) m->GetNode()->SetActive(false);
    for (const auto& [kind, value] : levelData.gameConditions) {
        // A kind that is none of the four tested ends up at the gold goal, so a new kind of
        // condition needs a branch of its own here.
        Gameplay::GameplayMissionUI* m = kind == Gameplay::GameCondition::normal        ? TileMission
                                         : kind == Gameplay::GameCondition::timeLimit   ? TimeMission
                                         : kind == Gameplay::GameCondition::rescueBear  ? BearMission
                                         : kind == Gameplay::GameCondition::luggage     ? LuggageMission
                                                                                        : GoldMission;
        if (!m) continue;
        m->GetNode()->SetActive(true);
        if (kind == Gameplay::GameCondition::timeLimit) {
            m->setTime(static_cast<float>(value));
        } else {
            m->setNumber(value);
        }
    }
    if (MissionGroup) {
        // Line the shown goals up in the middle of the group.
        std::vector<Node*> shown;
        for (Node* c : MissionGroup->Children())
            if (c->ActiveSelf()) shown.push_back(c);
        const float step = 200;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Centres the row on x = 0: three goals stand at -200, 0 and 200, two at -100 and 100,
            // a single one at 0.
            const float x = (static_cast<float>(i) - (static_cast<float>(shown.size()) - 1) / 2) * step;
            shown[i]->SetLocalPosition({x, 0, 0});
        }
    }

    if (adsBox) adsBox->OnPriceButtonClick = [this] { OnAdsPriceClick(); };
    if (adsBox) adsBox->OnWatchAdsButtonClick = [this] { onAdsVideoClick(); };
    // Has to come before the slots are refreshed, because it sets isFree, which RefreshSlot reads
    // to choose between a free slot, a count and a price.
    setupTutorial();
    // The slots' counts follow the player's items, whatever changes them.
    for (int s = 0; s < 4; ++s)
        itemValues_[static_cast<std::size_t>(s)] =
            Player().Values().Item(itemTypes[s]).Subscribe([this, s](int) { RefreshSlot(s); });
}

// Decides which slots are free for this level and queues the tutorial steps; nothing is shown
// until a step's trigger event is broadcast.
void LevelStartPopup::setupTutorial() {
    isFree = {};
    Profile& profile = Player().GetProfile();
    // The flag is set and saved before the question is answered, so a "No" also counts and the
    // question does not come again.
    if (level > 3 && Player().GetCurrentItemAmount(ItemType::Light) <= 0 && !profile.level4WatchAdsTutorialDone) {
        // The first time without a highlight booster: the video question replaces the
        // level's own introduction. "Yes" leads to the highlight booster, then to the
        // video button of the box it opens.
        profile.level4WatchAdsTutorialDone = true;
        Player().SavePlayerInfo();
        askedVideo_ = true;
        TutorialStep toBooster;
        toBooster.eventTriggerName = GameEvents::ASK_WATCH_ADS_YES;
        toBooster.message = "Then touch here!";
        toBooster.messagePosition = TutPopupMidPosition ? TutPopupMidPosition->Ref() : NodeRef();
        toBooster.target = {SlotTarget(3)};
        toBooster.handTarget = SlotTarget(3);
        Tutorial().addTutorialStep(std::move(toBooster));
        TutorialStep toVideo;
        // Follows the first step: tapping slot 3 opens the ads box and closes the overlay, and the
        // video button is then the next target.
        toVideo.eventTriggerName = GameEvents::ON_TUTORIAL_CLOSE;
        toVideo.message = "And now touch here to start the video.";
        toVideo.messagePosition = TutPopupTopPosition ? TutPopupTopPosition->Ref() : NodeRef();
        toVideo.target = {VideoTarget()};
        toVideo.handTarget = VideoTarget();
        Tutorial().addTutorialStep(std::move(toVideo));
        // Skips the switch below: a player who reaches level 15 without a highlight booster and
        // gets the question here has no free slot 0 on this showing.
        return;
    }
    const std::string_view text = Constant::GetLevelStartText(level);
    switch (level) {
        case 1:
        case 3:
        case 12: AddIntroduction(text, TutPopupMidPosition, PlayTarget(), true, false); break;
        case 2:
            // A free slot can be marked with none owned, and OnPlayBtnClick takes nothing from the
            // inventory for it.
            isFree[3] = true;
            AddIntroduction(text, TutPopupMidPosition, SlotTarget(3), true, true);
            break;
        case 15:
            isFree[0] = true;
            AddIntroduction(text, TutPopupTopPosition, SlotTarget(0), true, true);
            break;
        // Without the spotlight the step has no target, just the hand pointing at play.
        case 23: AddIntroduction(text, TutPopupMidPosition, PlayTarget(), false, false); break;
        case 30:
            isFree[1] = true;
            AddIntroduction(text, TutPopupTopPosition, SlotTarget(1), true, true);
            break;
        case 36:
            isFree[2] = true;
            AddIntroduction(text, TutPopupTopPosition, SlotTarget(2), true, true);
            break;
        // Built by hand because AddIntroduction sets neither allowClickToClose nor
        // invisibleBlocker.
        case 121: {
            TutorialStep s;
            s.eventTriggerName = GameEvents::ON_OPEN_LEVEL_START_POPUP;
            s.message = std::string(text);
            s.messagePosition = TutPopupMidPosition ? TutPopupMidPosition->Ref() : NodeRef();
            s.target = {PlayTarget()};
            s.handTarget = PlayTarget();
            s.allowClickToClose = true;
            s.invisibleBlocker = true;
            Tutorial().addTutorialStep(std::move(s));
            break;
        }
        default: break;
    }
}

// Queues one step for the popup's opening and, with thenPlay, a second one that waits for the
// first to close. An empty text leaves the message unset, and a null anchor gives an empty
// position.
void LevelStartPopup::AddIntroduction(std::string_view text, Node* anchor, NodeRef target, bool spotlight,
                                      bool thenPlay) {
    TutorialStep s;
    s.eventTriggerName = GameEvents::ON_OPEN_LEVEL_START_POPUP;
    if (!text.empty()) s.message = std::string(text);
    s.messagePosition = anchor ? anchor->Ref() : NodeRef();
    if (spotlight) s.target = {target};
    s.handTarget = target;
    Tutorial().addTutorialStep(std::move(s));
    if (!thenPlay) return;
    // The booster taken, the hand moves on to play.
    TutorialStep play;
    play.eventTriggerName = GameEvents::ON_TUTORIAL_CLOSE;
    play.target = {PlayTarget()};
    play.handTarget = PlayTarget();
    Tutorial().addTutorialStep(std::move(play));
}

// Creates the presenter and the manager on first use, so a level without tutorial steps never
// builds an overlay.
TutorialManager& LevelStartPopup::Tutorial() {
    if (!tutManager) {
        tutPresenter = TutorialPresenter::Create(GetNode());
        NodeRef overlay = tutPresenter->GetNode()->Ref();
        TutorialPresenter* presenter = tutPresenter;
        // The presenter is held as a plain pointer, so the overlay's node reference is tested
        // before the pointer is used.
        closeTutorialOverlay = [overlay, presenter] {
            if (overlay) presenter->Close();
        };
        tutManager = std::make_unique<TutorialManager>(tutPresenter);
    }
    return *tutManager;
}

// Runs when the popup is left and again from OnDestroy, so Dispose can reach the same manager
// twice.
void LevelStartPopup::DisposeTutorial() {
    if (tutManager) tutManager->Dispose();
}

// The subscriptions capture this popup and have to end before it goes, or a later change of an
// item count would call into a destroyed object.
void LevelStartPopup::OnDestroy() {
    for (Subscription& values : itemValues_) values.Dispose();
    DisposeTutorial();
    BasicPopup::OnDestroy();
}

// Prefers the item's inner button node to the whole item; a slot without a button gives an empty
// reference.
NodeRef LevelStartPopup::SlotTarget(int slot) const {
    Gameplay::ItemButton* b = buttons[static_cast<std::size_t>(slot)];
    if (!b) return {};
    return (b->Button ? b->Button : b->GetNode())->Ref();
}

NodeRef LevelStartPopup::PlayTarget() const { return playButton ? playButton->GetNode()->Ref() : NodeRef(); }

NodeRef LevelStartPopup::VideoTarget() const {
    return adsBox && adsBox->WatchAdsButton ? adsBox->WatchAdsButton->GetNode()->Ref() : NodeRef();
}

// The opening event waits for the end of the transition, so the introduction points at controls
// that already stand in place. In the video case the queued steps wait for other events, and the
// question's "Yes" starts them.
void LevelStartPopup::OnTransitionInComplete() {
    MessageEventSystem::Broadcast(GameEvents::ON_OPEN_LEVEL_START_POPUP);
    if (!askedVideo_) return;
    NodeRef self = GetNode()->Ref();
    MessageConfirmPopup::Show(
        GetNode(), "", "Do you want to watch a video to highlight playable tiles for FREE?",
        [] { MessageEventSystem::Broadcast(GameEvents::ASK_WATCH_ADS_YES); },
        [this, self] {
            // "No": the lesson's steps go.
            if (self && tutManager) tutManager->clearTut();
        },
        true, false);
}

void LevelStartPopup::CloseTutorial() {
    if (closeTutorialOverlay) closeTutorialOverlay();
}

// Writes flag and check mark together; OnPlayBtnClick goes by the flag alone.
void LevelStartPopup::SetChecked(int slot, bool on) {
    isCheckedArr[slot] = on;
    if (checkedImages[slot]) checkedImages[slot]->SetActive(on);
}

// The first state that fits wins: locked, free for this level, owned, then for sale. A locked slot
// therefore shows its lock even when it is marked free.
void LevelStartPopup::RefreshSlot(int s) {
    Gameplay::ItemButton* b = buttons[s];
    if (!b) return;
    const ItemType item = itemTypes[s];
    const int amount = Player().GetCurrentItemAmount(item);
    const int price = Constant::GetBoosterItemPrice(item);
    if (!Player().IsBoostItemUnlocked(s)) {
        b->SetLock();
        return;
    }
    b->SetUnlock();
    if (isFree[s]) {
        b->HidePriceAndAmount();
    } else if (amount > 0) {
        b->ShowAmount(amount);
        b->ShowFree(false);
    } else if (s != 3) {
        b->ShowPrice(price);
    } else {
        // With no highlight booster left, the slot offers the video, and the gold price moves into
        // the ads box.
        b->ShowFree(true);
        if (b->groupItemPrice) b->groupItemPrice->SetActive(false);
        if (adsBox) adsBox->SetPrice(price);
    }
}

void LevelStartPopup::RefreshAllSlots() {
    for (int s = 0; s < 4; ++s) RefreshSlot(s);
}

// Toggles the mark, buying one booster first when none is owned and the slot is not free. With 0
// owned, a tap buys one and marks it; a second tap removes the mark but keeps the 1, so a third
// tap costs nothing.
void LevelStartPopup::OnItemBoostClick(int s) {
    CloseTutorial();
    if (isCheckedArr[s]) {
        SetChecked(s, false);
    } else {
        const ItemType item = itemTypes[s];
        if (Player().GetCurrentItemAmount(item) <= 0 && !isFree[s]) {
            const PurchaseResult bought = Player().Buy(GoldPrice(Constant::GetBoosterItemPrice(item)), {{item, 1}});
            if (!bought) {
                Toast(std::string(bought.Text()));
                SetChecked(s, false);
                RefreshSlot(s);
                return;
            }
        }
        SetChecked(s, true);
        SoundController::PlayBoostSound();
    }
    RefreshSlot(s);
}

void LevelStartPopup::OnItemLightClick() {
    const double now = Engine::Instance().Time();
    // An ignored press does not move the time stamp: after a press at 10.0 s, one at 10.2 s is
    // dropped and one at 10.4 s counts. The initial -1000 lets the first press through.
    if (now - lastTimeStamp < LIGHT_PRESS_INTERVAL) return;
    lastTimeStamp = now;
    if (Player().GetCurrentItemAmount(ItemType::Light) > 0 || isFree[3]) {
        OnItemBoostClick(3);
        return;
    }
    // The box is switched before the overlay closes, so its video button is already visible when
    // the next tutorial step points at it.
    if (adsBox) adsBox->GetNode()->SetActive(!adsBox->GetNode()->ActiveSelf());
    CloseTutorial();
}

void LevelStartPopup::OnAdsPriceClick() {
    const PurchaseResult bought =
        Player().Buy(GoldPrice(Constant::GetBoosterItemPrice(ItemType::Light)), {{ItemType::Light, 1}});
    if (bought) {
        SetChecked(3, true);
        if (adsBox) adsBox->GetNode()->SetActive(false);
        RefreshAllSlots();
    } else {
        Toast(std::string(bought.Text()));
        isCheckedArr[3] = false;
    }
}

void LevelStartPopup::onAdsVideoClick() {
    CloseTutorial();
    NodeRef self = GetNode()->Ref();
    GameHooks::Ads().ShowVideoAds([this, self] {
        // The video can end after the popup is gone, so the node is tested before any member is
        // touched.
        if (!self) return;
        Player().AddItemToProfile(ItemType::Light, 1);
        Player().SavePlayerInfo();
        if (adsBox) adsBox->GetNode()->SetActive(false);
        // Clears the press interval, so the call below is not dropped as a repeated tap; it now
        // finds a highlight booster and goes through the normal toggle.
        lastTimeStamp = -1000;
        OnItemLightClick();
    });
}

void LevelStartPopup::OnPlayBtnClick() {
    // A second tap during the closing transition would otherwise spend another heart.
    if (IsClosing()) return;
    CloseTutorial();
    // Comes before any booster is consumed: without a heart the popup stays open with its marks
    // and inventory unchanged.
    if (!Player().ConsumeHeart()) return;
    Player().SetCurrentPlayingLevel(level);
    Player().SavePlayerInfo();
    Player().SavePlayerProgress();
    std::vector<ItemType> items;
    for (int s = 0; s < 4; ++s) {
        if (!isCheckedArr[s]) continue;
        // With slots 0 and 3 marked and slot 3 free, the level gets both boosters but just the
        // bomb is consumed. An owned booster that cannot be consumed is left out of the list.
        if (isFree[s] || Player().ConsumeItem(itemTypes[s])) items.push_back(itemTypes[s]);
    }
    // The boosters taken for this attempt are saved gone: a game killed in the level does
    // not find them back in the inventory.
    if (!items.empty()) Player().SavePlayerInfo();
    // Handed over before Close, so the request with its boosters is in place when the play
    // callback runs.
    Gameplay::GamePlay::Hand(Gameplay::LevelRequest::Play(level, levelData, std::move(items)));
    DisposeTutorial();
    // The callback is copied into the closure, so it does not depend on the popup's members at the
    // time it runs.
    Close([play = onPlayBtnClick] {
        if (play) play();
    });
}

// Boosters bought while the popup was open stay in the inventory, marked or not.
void LevelStartPopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    CloseTutorial();
    DisposeTutorial();
    Close([close = onClose] {
        if (close) close();
    });
}

}  // namespace Mahjong::Screens

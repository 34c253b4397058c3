// The in-game items of a level being played: their prices and counts on the HUD, the
// free-tiles light, hints, bombs, shuffles and extra time, the item tiles and pre-start
// boosters, and the offer of an item when no move or no time is left. The rules of each
// item are the attempt's (rules/LevelAttempt); this file adds what the player pays, sees
// and waits for.

#include <algorithm>
#include <utility>

#include "board_view/BoardView.h"
#include "board_view/Tile.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GameplayTutorial.h"
#include "gameplay/GameplayUI.h"
#include "gameplay/anim/AnimationController.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "services/GameEvents.h"
#include "services/MessageEventSystem.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"
#include "services/game/TutorialPresenter.h"
#include "utils/Log.h"

namespace Mahjong::Gameplay {

using Data::TilePtr;
using Data::TileType;
using engine::Node;

namespace {

// A missing AUTOZOOM setting counts as 1, so zooming is on unless the setting holds another
// number.
bool AutoZoom() { return engine::Settings::Instance().GetInt("AUTOZOOM", 1) == 1; }

PlayerManager& Player() { return PlayerManager::Instance(); }

}  // namespace

// Gate in front of each paid use. It tries an owned item first, then a purchase with gold, and
// returns true only when the use is covered, so a caller must apply the effect exactly when it
// gets true. Once past the state check, every path ends in WaitingUserInput, a refusal included,
// so a level that was waiting on an item offer accepts touches again.
bool GamePlay::CheckConditionUseItem(ItemType type) {
    if (AdsBox) AdsBox->SetActive(false);
    if (gameplayUI) gameplayUI->CloseTutorial();
    // Checked before anything is spent: a tap during an animation, a pause or another item's
    // effect costs the player nothing.
    if (gameplayState_ != GameplayState::WaitingUserInput && gameplayState_ != GameplayState::WaitingUserUseItem) {
        return false;
    }
    // A designer's play test spends none of the player's items or gold.
    if (toolTest) {
        SetState(GameplayState::WaitingUserInput);
        return true;
    }
    // An item used or bought in the level is saved at once: a game killed right after
    // neither gives the item back nor loses the gold's worth.
    if (Player().ConsumeItem(type)) {
        Player().SavePlayerInfo();
        UpdatePriceAndItemAmount();
        SetState(GameplayState::WaitingUserInput);
        return true;
    }
    // An item bought during a level is used at once: the gold pays for the use.
    std::string refusal = "Not enough money";
    const auto& items = ingameItemsType();
    if (std::find(items.begin(), items.end(), type) != items.end()) {
        for (auto& [t, bought] : itemBoughtTimes_) {
            if (t != type) continue;
            // The price depends on how often this type was already bought in the level, so the
            // counter may grow only after the payment succeeds. With bought at 0 the price for 0
            // is asked; once paid, the next purchase asks the price for 1.
            const PurchaseResult paid = Player().Buy(GoldPrice(Constant::GetIngameItemPrice(type, bought)), {});
            if (paid) {
                ++bought;
                UpdatePriceAndItemAmount();
                SetState(GameplayState::WaitingUserInput);
                return true;
            }
            // Too little gold keeps the default text; another refusal brings its own wording to
            // the toast.
            if (paid.refusal != PurchaseRefusal::NotEnoughGold) refusal = std::string(paid.Text());
        }
    }
    Toast(refusal);
    SetState(GameplayState::WaitingUserInput);
    return false;
}

// Brings every item button in line with the unlocks, the owned counts and the purchases so far.
// Call it after any of these change, as CheckConditionUseItem does after each use or purchase.
void GamePlay::UpdatePriceAndItemAmount() {
    const auto& items = ingameItemsType();
    for (const auto& [type, bought] : itemBoughtTimes_) {
        // The player's unlocks are addressed by the item's position in ingameItemsType(), so
        // reordering that list would move the unlocks to other items.
        const int index = static_cast<int>(std::find(items.begin(), items.end(), type) - items.begin());
        // A designer's play test has every item, free, and unlocks nothing for the player.
        if (toolTest) {
            if (!gameplayUI) continue;
            gameplayUI->SetUnlock(type);
            if (auto* button = gameplayUI->ButtonFor(type)) button->HidePriceAndAmount();
            gameplayUI->ShowItemFree(type, true);
            continue;
        }
        // Done before the HUD test, so the unlock check for this level also runs in a scene
        // without a HUD.
        Player().CheckUnlockIngameItem(index, level);
        if (!gameplayUI) continue;
        if (Player().IsIngameItemUnlocked(index)) {
            gameplayUI->SetUnlock(type);
            ShowItemCount(type, bought);
        } else {
            gameplayUI->LockItem(type);
        }
    }
    // The highlight stays off once used, and add-time stays off on untimed levels.
    if (gameplayUI && usedLightItem_) gameplayUI->SetItemDisable(ItemType::Light);
    if (gameplayUI && !HasGoal(GameCondition::timeLimit)) gameplayUI->SetItemDisable(ItemType::Time);
}

// Shows the owned count, or the price of the next purchase when none is owned. The caller must
// have checked gameplayUI. Light is also marked free at zero, because a video can earn one instead
// of gold.
void GamePlay::ShowItemCount(ItemType type, int bought) {
    const int owned = Player().GetCurrentItemAmount(type);
    if (owned <= 0) {
        gameplayUI->ShowItemPrice(type, Constant::GetIngameItemPrice(type, bought));
        if (type == ItemType::Light) gameplayUI->ShowItemFree(type, true);
    } else {
        gameplayUI->ShowItemAmount(type, owned);
    }
}

// A coarse test that stays true while paused, animating or using an item. Whether an item may
// really be used now is decided by CheckConditionUseItem.
bool GamePlay::Playing() const {
    return gameplayState_ != GameplayState::EndGame && gameplayState_ != GameplayState::Init;
}

void GamePlay::OnItemFreeTileClick() {
    if (!Playing()) return;
    if (toolTest || Player().GetCurrentItemAmount(ItemType::Light) > 0) {
        CheckConditionAndUseItemShowFreeTiles();
    } else if (AdsBox) {
        // With no Light in hand the tap toggles the box, so a second tap closes it again.
        AdsBox->SetActive(!AdsBox->ActiveSelf());
    }
}

void GamePlay::OnVideoAdsClick() {
    if (!Playing()) return;
    // The video can outlast this object, so the callback holds a weak reference and checks it
    // before touching the level.
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    GameHooks::Ads().ShowVideoAds([weak] {
        auto self = weak.Get();
        if (!self) return;
        // The reward goes through the player's ordinary count first, so that OnItemFreeTileClick
        // finds a Light to spend. If the level cannot take an item at that moment, the Light stays
        // in the saved profile.
        Player().AddItemToProfile(ItemType::Light, 1);
        Player().SavePlayerInfo();
        self->OnItemFreeTileClick();
    });
}

void GamePlay::CheckConditionAndUseItemShowFreeTiles() {
    // Tested before the payment gate, so a repeated request does not spend a second Light.
    if (usedLightItem_) return;  // once per attempt; the button is off meanwhile
    if (!CheckConditionUseItem(ItemType::Light)) return;
    // Must be set before ShowFreeTiles, which does nothing while the flag is false.
    usedLightItem_ = true;
    if (animationController) animationController->playEffectLightFreeTiles(nullptr);
    ShowFreeTiles();
}

// Reads the free tiles from the board at each call, so it can be called again to renew the
// highlight after the board has changed.
void GamePlay::ShowFreeTiles() {
    if (!usedLightItem_ || !attempt_) return;
    if (gameplayUI) gameplayUI->SetItemDisable(ItemType::Light);
    if (boardView) boardView->HighlighFreeTiles(attempt_->board().getFreeTilesIDs(false));
}

void GamePlay::CheckConditionAndUseItemHint() {
    if (!CheckConditionUseItem(ItemType::Hint)) return;
    SoundController::PlayHintSound();
    // Turns add up instead of starting over: with 1 turn left, the item's 2 make 3.
    hintEffectRemainTurn.SetValue(hintEffectRemainTurn.Value() + HINT_ITEM_TURNS);
}

// The pair is picked at random on each call, so two calls on the same board may mark different
// tiles. With no match on the board, the view gets an empty list.
void GamePlay::ShowHint() {
    if (!attempt_ || !boardView) return;
    std::vector<int> ids;
    for (const auto& tile : attempt_->board().GetRandomMatchFreeTiles()) ids.push_back(tile->ID);
    boardView->ShowHint(ids);
}

// A free use skips the payment gate, so it must repeat that gate's closing of boxes and its state
// check. The use is counted only once accepted; a bomb tile calls MatchMultipleTiles directly and
// is not counted here.
bool GamePlay::CheckConditionAndUseItemBomb(bool isFree) {
    if (isFree) {
        if (AdsBox) AdsBox->SetActive(false);
        if (gameplayUI) gameplayUI->CloseTutorial();
        if (gameplayState_ != GameplayState::WaitingUserInput && gameplayState_ != GameplayState::WaitingUserUseItem)
            return false;
    } else if (!CheckConditionUseItem(ItemType::Bomb)) {
        return false;
    }
    ++bombsUsed_;
    MatchMultipleTiles(BOMB_ITEM_PAIRS);
    return true;
}

// Chooses all pairs up front, then matches them one by one at half-second steps. Three pairs go at
// 0, 0.5 and 1.0 seconds, and the closing step follows at 1.5. With no pairs the closing step
// still runs, so the level does not stay in UsingItem.
void GamePlay::MatchMultipleTiles(int minPairs) {
    SoundController::PlayBombEffect();
    if (animationController) animationController->PlayEffectBomb();
    // The selection is dropped first, since the bomb may remove the selected tile and a later
    // touch would pair with it.
    if (currentSelectedTile_) {
        if (Tile* view = ViewOf(currentSelectedTile_->ID)) view->PlayVisualUnSelect();
        currentSelectedTile_.reset();
    }
    SetState(GameplayState::UsingItem);
    const auto pairs = attempt_->PairsForBomb(minPairs);
    auto sequence = engine::Sequence::Create();
    sequence->SetTarget(GetNode());
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    const std::uint64_t serial = attemptSerial_;
    for (const auto& [a, b] : pairs) {
        // Each callback needs its own handles, because the local list of pairs is gone when the
        // sequence plays.
        TilePtr first = a, second = b;
        sequence->AppendCallback([weak, serial, first, second] {
            auto self = weak.Get();
            // The false keeps each pair from ending a turn; the whole bomb counts as one turn,
            // ended by the last callback.
            if (self && self->attemptSerial_ == serial) self->MatchTiles(first, second, false);
        });
        sequence->AppendInterval(BOMB_PAIR_INTERVAL);
    }
    sequence->AppendCallback([weak, serial] {
        auto self = weak.Get();
        if (!self || self->attemptSerial_ != serial) return;
        // The state is reset before OnEndTurn, so that a state chosen there, such as waiting on an
        // item offer, is not overwritten.
        self->SetState(GameplayState::WaitingUserInput);
        MessageEventSystem::Broadcast(GameEvents::ON_ITEM_BOMB_EFFECT_FINISHED);
        self->OnEndTurn();
    });
}

bool GamePlay::CheckConditionAndUseItemShuffle(bool isFree) {
    if (isFree) {
        if (AdsBox) AdsBox->SetActive(false);
        if (gameplayUI) gameplayUI->CloseTutorial();
        if (gameplayState_ != GameplayState::WaitingUserInput && gameplayState_ != GameplayState::WaitingUserUseItem)
            return false;
    } else if (!CheckConditionUseItem(ItemType::Shuffle)) {
        return false;
    }
    ++shufflesUsed_;
    DoShuffle();
    return true;
}

// Splits the work into the board change and the finish, so that the animation can place the change
// in its middle. Without an animation both run at once, in the same order.
void GamePlay::DoShuffle() {
    SetState(GameplayState::UsingItem);
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    const std::uint64_t serial = attemptSerial_;
    auto shuffle = [weak, serial] {
        auto self = weak.Get();
        if (self && self->attemptSerial_ == serial) self->shuffleBoard();
    };
    auto done = [weak, serial] {
        auto self = weak.Get();
        if (!self || self->attemptSerial_ != serial) return;
        self->SetState(GameplayState::WaitingUserInput);
        // Saved after the state is back to WaitingUserInput, so the captured level is not stuck in
        // UsingItem.
        self->SaveInPlay();
        MessageEventSystem::Broadcast(GameEvents::ON_ITEM_SHUFFLE_EFFECT_FINISHED);
    };
    if (animationController && boardView) {
        animationController->PlayAnimationShuffle(boardView->tilesList, shuffle, done);
    } else {
        shuffle();
        done();
    }
}

bool GamePlay::CheckConditionAndUseItemAddTime(bool isFree) {
    bool go = false;
    if (isFree) {
        if (AdsBox) AdsBox->SetActive(false);
        if (gameplayUI) gameplayUI->CloseTutorial();
        go = gameplayState_ == GameplayState::WaitingUserInput || gameplayState_ == GameplayState::WaitingUserUseItem;
    } else if (HasGoal(GameCondition::timeLimit)) {
        // On an untimed level a paid request never reaches the gate, so neither an item nor gold
        // is spent on time that has no use.
        go = CheckConditionUseItem(ItemType::Time);
    }
    if (!go) return false;
    SoundController::PlayBoostSound();
    AddMoreTime();
    return true;
}

engine::Routine GamePlay::AddTimeRoutine(std::uint64_t serial) {
    co_await engine::WaitSeconds(1.0);
    // The level may have been restarted or ended during the wait; adding time then would reopen a
    // finished level or alter the new attempt.
    if (attemptSerial_ != serial || gameplayState_ == GameplayState::EndGame) co_return;
    SetState(GameplayState::WaitingUserInput);
    // Added to whatever the clock shows after the wait: 12 seconds become 72.
    timeLimit.SetValue(timeLimit.Value() + ADD_TIME_SECONDS);
    SaveInPlay();
}

void GamePlay::AddMoreTime() {
    SetState(GameplayState::UsingItem);
    if (animationController) animationController->PlayAnimationAddTime(nullptr);
    StartRoutine(AddTimeRoutine(attemptSerial_));
}

void GamePlay::BoostCombo(Node* tileTransform) {
    SoundController::PlayBoostSound();
    // The per-frame step may be idle on a level without a running timer, and the boosted meter
    // needs it to move.
    SetWantsUpdate(true);
    comboSystem_.Boost();
    if (animationController && gameplayUI && tileTransform) {
        animationController->PlayEffectStar(tileTransform, gameplayUI->comboPresenter().comboOrb);
    }
}

// Applies the effect of a matched item tile, with nothing to pay. The bomb case does not call
// OnEndTurn, because its sequence does so after the last pair; the other cases end the turn here.
// Any type but these four throws.
void GamePlay::processItemTile(TileType type, Node* tileTransform) {
    switch (type) {
        case TileType::bomb: MatchMultipleTiles(BOMB_TILE_PAIRS); break;
        case TileType::time:
            AddMoreTime();
            OnEndTurn();
            break;
        case TileType::hint:
            SoundController::PlayHintSound();
            hintEffectRemainTurn.SetValue(hintEffectRemainTurn.Value() + HINT_TILE_TURNS);
            OnEndTurn();
            break;
        case TileType::star:
            BoostCombo(tileTransform);
            OnEndTurn();
            MessageEventSystem::Broadcast(GameEvents::ON_ITEM_STAR_USED);
            break;
        default: throw std::out_of_range("type");
    }
}

// Applies the boosters chosen before the level, then calls onComplete: at once when there is
// nothing to animate, otherwise after the replacement animation. If a newer attempt has begun
// meanwhile, onComplete is not called.
void GamePlay::processPreStartItems(std::function<void()> onComplete) {
    if (!preStartItems || !attempt_) {
        onComplete();
        return;
    }
    // The board changes are the rules'; the highlight booster is shown here.
    const bool highlight = std::find(preStartItems->begin(), preStartItems->end(), ItemType::Light) !=
                           preStartItems->end();
    const std::vector<TilePtr> replaced = attempt_->ReplaceTilesForBoosters(*preStartItems);
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    const std::uint64_t serial = attemptSerial_;
    auto finish = [weak, serial, highlight, onComplete] {
        auto self = weak.Get();
        if (!self || self->attemptSerial_ != serial) return;
        GamePlay& g = *self;
        if (highlight) {
            if (g.animationController) g.animationController->playEffectLightFreeTiles(nullptr);
            // The booster counts as this attempt's one highlight, so the Light button is off from
            // here on.
            g.usedLightItem_ = true;
            g.ShowFreeTiles();
        }
        onComplete();
    };
    if (replaced.empty()) {
        finish();
        return;
    }
    // The replaced tiles can change what the goals count, so the counters are refreshed before the
    // animation starts.
    SyncCounters();
    if (animationController && boardView) {
        animationController->PlayAnimationReplaceTile(replaced, *boardView, finish);
    } else {
        if (boardView) boardView->reassignTileValue(attempt_->board());
        finish();
    }
}

// Enters WaitingUserUseItem at once, although the popup comes 2.5 seconds later (1.5 to the toast,
// 1.0 more to the popup). The payment gate accepts this state, so the offered item can be used.
void GamePlay::ShowPopupItem(ItemType itemType, const std::string& text) {
    if (AutoZoom() && gameplayUI) gameplayUI->ZoomOutCamera();
    SetState(GameplayState::WaitingUserUseItem);
    StartRoutine(OfferRoutine(itemType, text, attemptSerial_));
}

engine::Routine GamePlay::OfferRoutine(ItemType itemType, std::string text, std::uint64_t serial) {
    co_await engine::WaitSeconds(OFFER_TOAST_DELAY);
    if (attemptSerial_ != serial || gameplayState_ == GameplayState::EndGame) co_return;
    Toast(text);
    co_await engine::WaitSeconds(OFFER_POPUP_DELAY);
    if (attemptSerial_ != serial || gameplayState_ == GameplayState::EndGame) co_return;
    Profile& profile = Player().GetProfile();
    // Each of the three flags makes the first offer of its kind free. Any type other than Shuffle
    // and Time uses the bomb's flag, matching the choice made in the use callback.
    bool* flag = itemType == ItemType::Shuffle ? &profile.tutorialFreeItemShuffleDone
                 : itemType == ItemType::Time  ? &profile.tutorialFreeItemTimeDone
                                               : &profile.tutorialFreeItemBombDone;
    bool isFree = false;
    if (!*flag) {
        *flag = true;
        // Saved before the popup shows: the free offer is used up by being made, so quitting at
        // the popup does not bring it back.
        Player().SavePlayerInfo();
        isFree = true;
    }
    // Set before the popup is requested, so that an answer given during the call can already clear
    // it.
    pendingPopup_ = PendingPopup::ItemOffer;
    pendingOfferItem_ = itemType;
    pendingOfferFree_ = isFree;
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    // Returns whether the item was really used. After a refusal, such as too little gold, the
    // offer stays pending and can be tried again.
    auto use = [weak, itemType](bool free) {
        auto self = weak.Get();
        if (!self) return false;
        GamePlay& g = *self;
        bool used = false;
        if (itemType == ItemType::Shuffle) used = g.CheckConditionAndUseItemShuffle(free);
        else if (itemType == ItemType::Time) used = g.CheckConditionAndUseItemAddTime(free);
        else used = g.CheckConditionAndUseItemBomb(free);
        if (used) g.pendingPopup_ = PendingPopup::None;
        return used;
    };
    // Turning the offer down loses the level, as it is made when no move or no time is left.
    auto close = [weak] {
        if (auto self = weak.Get()) self->PlayEndGameLose();
    };
    GameHooks::Popups().ShowItemOffer(itemType, itemBoughtTimes(itemType), use, close, isFree);
}

}  // namespace Mahjong::Gameplay

#include "gameplay/GamePlay.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "board_view/Tile.h"
#include "gameplay/GameplayTutorial.h"
#include "gameplay/LevelSummary.h"
#include "gameplay/anim/AnimationController.h"
#include "gameplay/GameplayUI.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "services/MessageEventSystem.h"
#include "services/game/GameHooks.h"
#include "services/game/SoundController.h"
#include "services/game/TutorialPresenter.h"
#include "utils/Log.h"

namespace Mahjong::Gameplay {

using Data::TilePtr;
using Data::TileType;
using engine::Node;

const char* GameplayStateName(GameplayState state) {
    switch (state) {
        case GameplayState::Init: return "Init";
        case GameplayState::WaitingUserInput: return "WaitingUserInput";
        case GameplayState::WaitingUserUseItem: return "WaitingUserUseItem";
        case GameplayState::PlayingAnimation: return "PlayingAnimation";
        case GameplayState::Pause: return "Pause";
        case GameplayState::UsingItem: return "UsingItem";
        case GameplayState::EndGame: return "EndGame";
    }
    return "?";
}

namespace {

bool AutoZoom() { return engine::Settings::Instance().GetInt("AUTOZOOM", 1) == 1; }

PlayerManager& Player() { return PlayerManager::Instance(); }

}  // namespace

const std::vector<ItemType>& GamePlay::ingameItemsType() {
    static const std::vector<ItemType> items = {ItemType::Light, ItemType::Hint, ItemType::Bomb, ItemType::Shuffle,
                                                ItemType::Time};
    return items;
}

int GamePlay::CalculateStars(int scoreValue, float maxScoreValue) {
    return Gameplay::CalculateStars(scoreValue, maxScoreValue);
}

float GamePlay::MaxScoreOf(const Data::LevelData& data, int levelNumber) {
    return Gameplay::MaxScoreOf(data, levelNumber);
}

GamePlay::GamePlay() {
    for (ItemType type : ingameItemsType()) itemBoughtTimes_.emplace_back(type, 0);
}

GamePlay::~GamePlay() = default;

void GamePlay::Awake() {
    BackManager::Instance().Register(this);
    registeredBack_ = true;
    // The phone may end a game in the background: the level in play is kept first.
    std::weak_ptr<GamePlay*> weak = self_;
    engine::Engine::Instance().SetBackgroundHandler(
        [weak] {
            if (auto self = weak.lock()) (*self)->SaveInPlay();
        },
        this);
}

void GamePlay::OnDestroy() {
    if (registeredBack_) BackManager::Instance().UnRegister(this);
    registeredBack_ = false;
    if (engine::Engine::HasInstance()) engine::Engine::Instance().ClearBackgroundHandler(this);
    uiSubscriptions_.clear();
    comboSystem_.Dispose();
    tutorial_.reset();
}

void GamePlay::Start() {
    if (gameplayUI && !itemButtonsConnected_) {
        std::weak_ptr<GamePlay*> weak = self_;
        auto call = [weak](auto fn) {
            return [weak, fn] {
                if (auto self = weak.lock()) fn(**self);
            };
        };
        gameplayUI->ConnectItemButtons(
            call([](GamePlay& g) { g.OnItemFreeTileClick(); }), call([](GamePlay& g) { g.CheckConditionAndUseItemHint(); }),
            call([](GamePlay& g) { g.CheckConditionAndUseItemBomb(false); }),
            call([](GamePlay& g) { g.CheckConditionAndUseItemShuffle(false); }),
            call([](GamePlay& g) { g.CheckConditionAndUseItemAddTime(false); }), call([](GamePlay& g) { g.PauseGame(); }));
        gameplayUI->ConnectAdsBox(call([](GamePlay& g) { g.OnVideoAdsClick(); }),
                                  call([](GamePlay& g) { g.CheckConditionAndUseItemShowFreeTiles(); }));
        if (!AdsBox) AdsBox = gameplayUI->adsBox;
        itemButtonsConnected_ = true;
    }
    Init();
}

bool GamePlay::HasGoal(GameCondition goal) const {
    return std::find(gameConditions_.begin(), gameConditions_.end(), goal) != gameConditions_.end();
}

int GamePlay::itemBoughtTimes(ItemType type) const {
    for (const auto& [t, n] : itemBoughtTimes_)
        if (t == type) return n;
    return 0;
}

Tile* GamePlay::ViewOf(int id) const { return boardView ? boardView->GetTile(id) : nullptr; }

void GamePlay::Toast(const std::string& text) {
    lastToast_ = text;
    GameHooks::Toaster().ShowToast(text);
    if (gameplayUI) gameplayUI->ShowToast(text);
}

// ---- set-up -------------------------------------------------------------------------

void GamePlay::Init() {
    ++attemptSerial_;
    SetState(GameplayState::Init);
    timeLimit.SetValue(0);
    totalNormalAndWrappedTiles.SetValue(0);
    totalBear.SetValue(0);
    totalGold.SetValue(0);
    totalLuggage.SetValue(0);
    totalCloth.SetValue(0);
    hintEffectRemainTurn.SetValue(0);
    score.SetValue(0);
    comboSystem_.Reset();
    stepCounter.SetValue(0);
    clickCounter.SetValue(0);
    usedLightItem_ = false;
    userTouchedTile_ = false;
    currentSelectedTile_.reset();
    pendingPopup_ = PendingPopup::None;
    result_ = LevelResult::None;
    stars_ = 0;
    shufflesUsed_ = bombsUsed_ = 0;
    resumedSeconds_ = 0;
    playStartedAt_ = playEndedAt_ = -1;
    if (gameplayUI) gameplayUI->SetItemEnable(ItemType::Light);
    for (auto& entry : itemBoughtTimes_) entry.second = 0;

    SoundController::Instance().StopBg();
    SoundController::PlayIngameBgMusic();

    if (!toolTest && bg) {
        if (auto sprite = ResourcesController::Instance().IngameBg.ClampedAt(Player().GetCurrentMapId())) {
            bg->SetSprite(sprite);
        }
    }

    getLevelDataInfo();
    ConnectUI();
    // A level the game left in the middle goes on where it was.
    const std::optional<LevelInPlay> resume = std::exchange(resumeState, std::nullopt);
    const bool resumed = resume && resume->level == level && RestoreInPlay(*resume);

    if (boardView) {
        boardView->displayTile(attempt_->board());
        boardView->SetCollectedCloth(0, maxCloth_);
    }
    refreshWrappedTiles();
    if (gameplayUI && boardView) gameplayUI->UpdateCameraPositionAndSize(*boardView, false);
    if (resumed) {
        FinishResume(*resume);
        GameHooks::Ads().ShowBanner(true);
        return;
    }
    initTutorial();

    const std::uint64_t serial = attemptSerial_;
    std::weak_ptr<GamePlay*> weak = self_;
    auto afterBoosters = [weak, serial] {
        auto self = weak.lock();
        if (!self || (*self)->attemptSerial_ != serial) return;
        GamePlay& g = **self;
        g.SetState(GameplayState::WaitingUserInput);
        g.playStartedAt_ = engine::Engine::Instance().Time();
        g.SaveInPlay();  // the heart is spent: from now on the level can be continued
        MessageEventSystem::Broadcast("onGameplayStart");
        if (level == 1) {
            g.usedLightItem_ = true;
            g.ShowFreeTiles();
        }
    };
    auto afterOpening = [weak, serial, afterBoosters] {
        auto self = weak.lock();
        if (!self || (*self)->attemptSerial_ != serial) return;
        (*self)->processPreStartItems(afterBoosters);
    };
    if (animationController && boardView) {
        animationController->PlayAnimationBeginGame(boardView->tilesList, afterOpening);
    } else {
        afterOpening();
    }
    GameHooks::Ads().ShowBanner(true);
}

void GamePlay::getLevelDataInfo() {
    gameConditions_.clear();
    static const Data::LevelData empty;
    const Data::LevelData& data = levelData ? *levelData : empty;
    attempt_ = std::make_unique<LevelAttempt>(LevelAttempt::FromLevel(data, level));
    // The level's fingerprint goes into every save of the level in play: the level does not
    // change while it is played, so it is taken once here rather than after every turn.
    levelHash_ = LevelInPlay::LevelHash(data);
    gameConditions_ = attempt_->goals();
    timeLimit.SetValue(static_cast<float>(std::max(data.timeCondition, 0)));
    SyncCounters();
    maxCloth_ = data.countCloth;
    maxScore_ = MaxScoreOf(data, level);
}

void GamePlay::SyncCounters() {
    if (!attempt_) return;
    const GoalCounters& c = attempt_->counters();
    totalNormalAndWrappedTiles.SetValue(c.totalNormalAndWrappedTiles);
    totalBear.SetValue(c.totalBear);
    totalGold.SetValue(c.totalGold);
    totalLuggage.SetValue(c.totalLuggage);
    totalCloth.SetValue(c.totalCloth);
}

void GamePlay::ConnectUI() {
    // A retry sets up the same HUD again: the subscriptions of the attempt before go.
    uiSubscriptions_.clear();
    if (!gameplayUI) return;
    GameplayUI* ui = gameplayUI;
    AnimationController* anim = animationController;
    comboSystem_.Dispose();
    comboSystem_.SubscribeUI([ui](float m) { ui->comboPresenter().UpdateMultiplier(m); },
                             [ui, anim](float v) {
                                 ui->comboPresenter().UpdateComboRing(v);
                                 if (v <= 0 && anim) anim->HideEffectStar();
                             });
    ui->SetMissionUIEnable(gameConditions_);
    ui->setMaxScore(maxScore_);
    if (!HasGoal(GameCondition::timeLimit)) ui->SetItemDisable(ItemType::Time);
    uiSubscriptions_.push_back(totalNormalAndWrappedTiles.Subscribe([ui](int v) { ui->UpdateTileCount(v); }));
    uiSubscriptions_.push_back(totalBear.Subscribe([ui](int v) { ui->UpdateBearCount(v); }));
    uiSubscriptions_.push_back(totalGold.Subscribe([ui](int v) { ui->UpdateGoldCount(v); }));
    uiSubscriptions_.push_back(totalLuggage.Subscribe([ui](int v) { ui->UpdateLuggageCount(v); }));
    BoardView* view = boardView;
    uiSubscriptions_.push_back(totalCloth.Subscribe([this, view](int v) {
        if (view) view->SetCollectedCloth(maxCloth_ - v, maxCloth_);
    }));
    uiSubscriptions_.push_back(timeLimit.Subscribe([ui](float v) { ui->UpdateTimeLimit(v); }));
    uiSubscriptions_.push_back(score.Subscribe([ui](int v) { ui->OnScoreChange(v); }));
    uiSubscriptions_.push_back(hintEffectRemainTurn.Subscribe([this, view](int v) {
        if (v > 0) {
            ShowHint();
        } else if (view) {
            view->UnHintAll();
        }
    }));
    UpdatePriceAndItemAmount();
    // The item buttons follow the player's items, whatever changes them (a purchase, a
    // video's reward, a popup's grant); what they hold now was shown just above.
    // Only the count and the price: what a lesson locked stays locked.
    itemCountsBound_ = false;
    for (const ItemType type : ingameItemsType()) {
        uiSubscriptions_.push_back(Player().Values().Item(type).Subscribe([this, type](int) {
            if (!itemCountsBound_ || toolTest || !gameplayUI) return;
            const ItemButton* button = gameplayUI->ButtonFor(type);
            if (!button || button->Locked()) return;
            ShowItemCount(type, itemBoughtTimes(type));
        }));
    }
    itemCountsBound_ = true;
}

void GamePlay::refreshWrappedTiles() {
    if (!attempt_ || !boardView) return;
    for (const WrapSides& w : attempt_->refreshWrappedTiles()) {
        boardView->RefreshWrappedTile(w.tileID, w.openLeft, w.openRight, w.openTop, w.openBottom, w.openAbove);
    }
}

// ---- per frame, pause, leaving ---------------------------------------------------------

void GamePlay::Update(float dt) {
    if (gameplayState_ == GameplayState::WaitingUserInput && HasGoal(GameCondition::timeLimit) &&
        timeLimit.Value() > 0 && userTouchedTile_) {
        const float left = timeLimit.Value() - dt;
        if (left <= 0) {
            timeLimit.SetValue(0);
            ShowPopupItem(ItemType::Time, "Time's up!");
        } else {
            timeLimit.SetValue(left);
        }
    }
    if (gameplayState_ != GameplayState::Pause && gameplayState_ != GameplayState::UsingItem) {
        comboSystem_.Update(dt);
    }
    // Nothing to count down: let an idle game sleep until something wakes the controller.
    SetWantsUpdate(NeedsFrames());
}

bool GamePlay::NeedsFrames() const {
    const bool timer = gameplayState_ == GameplayState::WaitingUserInput && HasGoal(GameCondition::timeLimit) &&
                       timeLimit.Value() > 0 && userTouchedTile_;
    return timer || comboSystem_.IsDepleting() || comboSystem_.IsFilling();
}

void GamePlay::SetState(GameplayState state) {
    // A finished level stays finished: delayed steps of its last turn (the time tile's
    // extra minute, an item's completion) must not reopen play under the end popups.
    // Only a new attempt (Init) leaves EndGame.
    if (gameplayState_ == GameplayState::EndGame && state != GameplayState::Init) return;
    gameplayState_ = state;
    SetWantsUpdate(true);
}

void GamePlay::PauseGame() {
    if (gameplayState_ != GameplayState::WaitingUserInput) return;
    SaveInPlay();
    SetState(GameplayState::Pause);
    pendingPopup_ = PendingPopup::Pause;
    // The guide's message stays over the board while it is played; over the pause popup it
    // would hide the popup's buttons: it steps aside until play resumes.
    engine::NodeRef guide = tutPresenter ? tutPresenter->GetNode()->Ref() : engine::NodeRef();
    const bool guideShown = guide && guide->ActiveSelf();
    if (guideShown) guide->SetActive(false);
    std::weak_ptr<GamePlay*> weak = self_;
    auto resume = [weak, guide, guideShown] {
        if (guideShown && guide) guide.Get()->SetActive(true);
        auto self = weak.lock();
        if (!self || (*self)->gameplayState_ != GameplayState::Pause) return;
        (*self)->SetState(GameplayState::WaitingUserInput);
        (*self)->pendingPopup_ = PendingPopup::None;
    };
    auto giveUp = [weak, guide, guideShown] {
        // Back for the level's end, which closes it as it closes every guide.
        if (guideShown && guide) guide.Get()->SetActive(true);
        if (auto self = weak.lock()) (*self)->PlayEndGameLose();
    };
    if (gameplayUI) {
        gameplayUI->showPauseMenu(resume, giveUp);
    } else {
        GameHooks::Popups().ShowPauseMenu(giveUp, resume);
    }
}

void GamePlay::OnBackBtn() {
    // A guided step that blocks the screen waits for its own touch: the pause popup would
    // open beneath the step's blocker, out of reach, and leave the player stuck.
    if (GuidedStepBlocks()) return;
    PauseGame();
}

bool GamePlay::GuidedStepBlocks() const { return tutPresenter && tutPresenter->BlockerActive(); }

LevelSummary GamePlay::Summary() const {
    LevelSummary s;
    s.level = level;
    s.result = result_;
    s.score = score.Value();
    s.stars = stars_;
    s.turns = stepCounter.Value();
    s.shuffles = shufflesUsed_;
    s.bombs = bombsUsed_;
    s.playTest = toolTest;
    const double now = engine::Engine::HasInstance() ? engine::Engine::Instance().Time() : 0;
    if (playStartedAt_ >= 0) s.seconds = (playEndedAt_ >= 0 ? playEndedAt_ : now) - playStartedAt_ + resumedSeconds_;
    return s;
}

void GamePlay::LeaveLevel(LevelResult result) {
    if (left_) return;
    left_ = true;
    if (result_ == LevelResult::None) result_ = result;
    if (playEndedAt_ < 0 && playStartedAt_ >= 0) playEndedAt_ = engine::Engine::Instance().Time();
    if (registeredBack_) BackManager::Instance().UnRegister(this);
    registeredBack_ = false;
    SoundController::Instance().StopBg();
    // Where the player goes from here is the scene flow's to say.
    GameHooks::LevelExit().LeaveLevel(Summary());
}

void GamePlay::Back() { LeaveLevel(LevelResult::Quit); }

void GamePlay::Retry() {
    std::weak_ptr<GamePlay*> weak = self_;
    auto init = [weak] {
        if (auto self = weak.lock()) (*self)->Init();
    };
    auto back = [weak] {
        if (auto self = weak.lock()) (*self)->Back();
    };
    auto openLevelStart = [this, init, back] {
        pendingPopup_ = PendingPopup::LevelStart;
        GameHooks::Popups().ShowLevelStartPopup(level, init, back);
    };
    if (Player().CanConsumeHeart()) {
        openLevelStart();
    } else {
        pendingPopup_ = PendingPopup::OutOfHeart;
        GameHooks::Popups().ShowOutOfHeartPopup(openLevelStart, back);
    }
}

void GamePlay::SkipLevel() {
    if (gameplayState_ == GameplayState::EndGame || gameplayState_ == GameplayState::Init) return;
    score.SetValue(AddToScore(score.Value(), SKIP_SCORE));
    PlayEndGameWin(false);
}

// ---- touches and turns -----------------------------------------------------------------

void GamePlay::OnBoardViewPointerDown(const engine::PointerEvent& eventData) {
    if (AdsBox) AdsBox->SetActive(false);
    if (gameplayState_ != GameplayState::WaitingUserInput || !boardView || !attempt_) return;
    Tile* touched = boardView->CheckForTouch(eventData);
    if (!touched) return;
    userTouchedTile_ = true;
    SetWantsUpdate(true);
    const int id = touched->ID;
    const TouchCheck check = attempt_->CheckTouch(id);
    if (check.kind == TouchKind::NotOnBoard || check.kind == TouchKind::Blocked) {
        touched->PlayShakeEffect();
        for (int other : check.collidedTiles) {
            if (Tile* view = ViewOf(other)) view->PlayShakeEffect();
        }
        return;
    }
    if (gameplayUI) gameplayUI->HideTutorialHand();
    clickCounter.SetValue(clickCounter.Value() + 1);
    const TilePtr tile = attempt_->board().GetTile(id);
    switch (check.kind) {
        case TouchKind::Selectable: {
            if (!currentSelectedTile_) {
                touched->PlayVisualSelect();
                currentSelectedTile_ = tile;
            } else if (currentSelectedTile_->ID == id) {
                // The selected tile stays selected.
            } else if (attempt_->CanMatch(currentSelectedTile_->ID, id)) {
                const TilePtr first = currentSelectedTile_;
                MatchTiles(first, tile, true);
                SoundController::PlaySelectTile();
                currentSelectedTile_.reset();
            } else {
                touched->PlayVisualSelect();
                if (Tile* previous = ViewOf(currentSelectedTile_->ID)) previous->PlayVisualUnSelect();
                currentSelectedTile_ = tile;
            }
            break;
        }
        case TouchKind::ItemTile: {
            Node* transform = touched->GetNode();
            const ItemTileResult removed = attempt_->RemoveItemTile(id);
            if (!removed.removed) return;
            boardView->RemoveTile(id, true);
            processItemTile(removed.type, transform);
            break;
        }
        default:
            break;
    }
}

void GamePlay::OnTileMatched(int matchScore) {
    SetWantsUpdate(true);
    if (!comboSystem_.IsBoosting()) comboSystem_.IncreaseMeterValue();
    score.SetValue(AddToScore(score.Value(), matchScore * static_cast<int>(comboSystem_.Multiplier())));
}

void GamePlay::MatchTiles(const TilePtr& tileData1, const TilePtr& tileData2, bool callEndTurn) {
    if (!attempt_ || !tileData1 || !tileData2) return;
    Tile* view1 = ViewOf(tileData1->ID);
    Tile* view2 = ViewOf(tileData2->ID);
    const MatchResult match = attempt_->MatchTiles(tileData1->ID, tileData2->ID);
    if (!match.matched) return;
    OnTileMatched(match.matchScore);
    const float multiplier = comboSystem_.Multiplier();
    SyncCounters();
    if (boardView) {
        boardView->RemoveTile(tileData1->ID, false);
        boardView->RemoveTile(tileData2->ID, false);
    }
    Player().fulfillingChallenge(match.golden ? ChallengeType::MatchGoldTile : ChallengeType::MatchTile, 2);
    if (callEndTurn) OnEndTurn();
    const bool golden = match.golden;
    const int addScore = match.matchScore * static_cast<int>(multiplier);
    if (animationController && view1 && view2) {
        animationController->PlayMatchTileAnimation(view1, view2, addScore, static_cast<int>(multiplier), [golden] {
            if (golden) MessageEventSystem::Broadcast("onMatchGold");
        });
    } else {
        if (view1) view1->RemoveVisually(0);
        if (view2) view2->RemoveVisually(0);
        if (golden) MessageEventSystem::Broadcast("onMatchGold");
    }
}

void GamePlay::OnEndTurn() {
    if (!attempt_) return;
    stepCounter.SetValue(stepCounter.Value() + 1);
    const EndTurnResult result = attempt_->OnEndTurn();
    auto sequence = engine::Sequence::Create();
    sequence->SetTarget(GetNode());

    if (!result.freedBears.empty()) {
        SetState(GameplayState::PlayingAnimation);
        std::vector<Tile*> views;
        for (const auto& bear : result.freedBears) {
            if (Tile* view = ViewOf(bear->ID)) views.push_back(view);
            if (boardView) boardView->RemoveTile(bear->ID, false);
        }
        const int n = static_cast<int>(result.freedBears.size());
        if (animationController && !views.empty()) {
            sequence->Append(animationController->PlayFreeMultipleBearClothAnimation(
                views, DEFAULT_SCORE_BEAR_CLOTH, nullptr, nullptr, BEAR_CLOTH_DELAY_EACH));
        } else {
            for (Tile* view : views) view->RemoveVisually(0);
        }
        sequence->AppendCallback([] { MessageEventSystem::Broadcast("onFreeBear"); });
        Player().fulfillingChallenge(ChallengeType::RescueBear, n);
    }
    if (HasGoal(GameCondition::luggage)) {
        SetState(GameplayState::PlayingAnimation);
        if (!result.collectedCloth.empty()) {
            Tile* bag = boardView ? ViewOf(boardView->luggageTileID) : nullptr;
            std::vector<Tile*> views;
            for (const auto& cloth : result.collectedCloth) {
                if (Tile* view = ViewOf(cloth->ID)) views.push_back(view);
                if (boardView) boardView->RemoveTile(cloth->ID, false);
            }
            if (animationController && !views.empty()) {
                sequence->Append(animationController->PlayFreeMultipleBearClothAnimation(
                    views, DEFAULT_SCORE_BEAR_CLOTH, bag, nullptr, BEAR_CLOTH_DELAY_EACH));
            } else {
                for (Tile* view : views) view->RemoveVisually(0);
            }
            if (result.packedLuggage && bag) {
                if (boardView) boardView->RemoveTile(result.packedLuggage->ID, false);
                if (animationController) {
                    sequence->Append(animationController->PlayFreeTileAnimation(bag, nullptr));
                } else {
                    bag->RemoveVisually(0);
                }
            }
        }
    }
    // The turn's bears and honey tiles score by the rules, without the multiplier.
    if (result.bonusScore > 0) score.SetValue(AddToScore(score.Value(), result.bonusScore));
    SyncCounters();
    refreshWrappedTiles();

    std::weak_ptr<GamePlay*> weak = self_;
    const std::uint64_t serial = attemptSerial_;
    sequence->OnComplete([weak, serial, result] {
        auto self = weak.lock();
        if (!self || (*self)->attemptSerial_ != serial) return;
        (*self)->OnEndTurnComplete(result);
    });
}

void GamePlay::OnEndTurnComplete(const EndTurnResult& result) {
    if (gameplayState_ == GameplayState::EndGame) return;
    SetState(GameplayState::WaitingUserInput);
    if (AutoZoom() && gameplayUI && boardView) gameplayUI->UpdateCameraPositionAndSize(*boardView, true);
    ShowFreeTiles();
    hintEffectRemainTurn.SetValue(std::max(hintEffectRemainTurn.Value() - 1, 0));
    if (attempt_->checkEndGameWin()) {
        if (HasGoal(GameCondition::luggage)) Player().fulfillingChallenge(ChallengeType::PackSuitcase, 1);
        PlayEndGameWin(true);
        return;
    }
    switch (result.offer) {
        case NoMoveOffer::None: break;
        case NoMoveOffer::Bomb: ShowPopupItem(ItemType::Bomb, "No more moves!"); break;
        case NoMoveOffer::Shuffle: ShowPopupItem(ItemType::Shuffle, "No more moves!"); break;
    }
    SaveInPlay();
}

void GamePlay::shuffleBoard() {
    if (!attempt_) return;
    attempt_->shuffleBoard();
    if (boardView) boardView->reassignTileValue(attempt_->board());
}

// ---- items -----------------------------------------------------------------------------

bool GamePlay::CheckConditionUseItem(ItemType type) {
    if (AdsBox) AdsBox->SetActive(false);
    if (gameplayUI) gameplayUI->CloseTutorial();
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
            const PurchaseResult paid = Player().Buy(GoldPrice(Constant::GetIngameItemPrice(type, bought)), {});
            if (paid) {
                ++bought;
                UpdatePriceAndItemAmount();
                SetState(GameplayState::WaitingUserInput);
                return true;
            }
            if (paid.refusal != PurchaseRefusal::NotEnoughGold) refusal = std::string(paid.Text());
        }
    }
    Toast(refusal);
    SetState(GameplayState::WaitingUserInput);
    return false;
}

void GamePlay::UpdatePriceAndItemAmount() {
    const auto& items = ingameItemsType();
    for (const auto& [type, bought] : itemBoughtTimes_) {
        const int index = static_cast<int>(std::find(items.begin(), items.end(), type) - items.begin());
        // A designer's play test has every item, free, and unlocks nothing for the player.
        if (toolTest) {
            if (!gameplayUI) continue;
            gameplayUI->SetUnlock(type);
            if (auto* button = gameplayUI->ButtonFor(type)) button->HidePriceAndAmount();
            gameplayUI->ShowItemFree(type, true);
            continue;
        }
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

void GamePlay::ShowItemCount(ItemType type, int bought) {
    const int owned = Player().GetCurrentItemAmount(type);
    if (owned <= 0) {
        gameplayUI->ShowItemPrice(type, Constant::GetIngameItemPrice(type, bought));
        if (type == ItemType::Light) gameplayUI->ShowItemFree(type, true);
    } else {
        gameplayUI->ShowItemAmount(type, owned);
    }
}

bool GamePlay::Playing() const {
    return gameplayState_ != GameplayState::EndGame && gameplayState_ != GameplayState::Init;
}

void GamePlay::OnItemFreeTileClick() {
    if (!Playing()) return;
    if (toolTest || Player().GetCurrentItemAmount(ItemType::Light) > 0) {
        CheckConditionAndUseItemShowFreeTiles();
    } else if (AdsBox) {
        AdsBox->SetActive(!AdsBox->ActiveSelf());
    }
}

void GamePlay::OnVideoAdsClick() {
    if (!Playing()) return;
    std::weak_ptr<GamePlay*> weak = self_;
    GameHooks::Ads().ShowVideoAds([weak] {
        auto self = weak.lock();
        if (!self) return;
        Player().AddItemToProfile(ItemType::Light, 1);
        Player().SavePlayerInfo();
        (*self)->OnItemFreeTileClick();
    });
}

void GamePlay::CheckConditionAndUseItemShowFreeTiles() {
    if (usedLightItem_) return;  // once per attempt; the button is off meanwhile
    if (!CheckConditionUseItem(ItemType::Light)) return;
    usedLightItem_ = true;
    if (animationController) animationController->playEffectLightFreeTiles(nullptr);
    ShowFreeTiles();
}

void GamePlay::ShowFreeTiles() {
    if (!usedLightItem_ || !attempt_) return;
    if (gameplayUI) gameplayUI->SetItemDisable(ItemType::Light);
    if (boardView) boardView->HighlighFreeTiles(attempt_->board().getFreeTilesIDs(false));
}

void GamePlay::CheckConditionAndUseItemHint() {
    if (!CheckConditionUseItem(ItemType::Hint)) return;
    SoundController::PlayHintSound();
    hintEffectRemainTurn.SetValue(hintEffectRemainTurn.Value() + HINT_ITEM_TURNS);
}

void GamePlay::ShowHint() {
    if (!attempt_ || !boardView) return;
    std::vector<int> ids;
    for (const auto& tile : attempt_->board().GetRandomMatchFreeTiles()) ids.push_back(tile->ID);
    boardView->ShowHint(ids);
}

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

void GamePlay::MatchMultipleTiles(int minPairs) {
    SoundController::PlayBombEffect();
    if (animationController) animationController->PlayEffectBomb();
    if (currentSelectedTile_) {
        if (Tile* view = ViewOf(currentSelectedTile_->ID)) view->PlayVisualUnSelect();
        currentSelectedTile_.reset();
    }
    SetState(GameplayState::UsingItem);
    const auto pairs = attempt_->PairsForBomb(minPairs);
    auto sequence = engine::Sequence::Create();
    sequence->SetTarget(GetNode());
    std::weak_ptr<GamePlay*> weak = self_;
    const std::uint64_t serial = attemptSerial_;
    for (const auto& [a, b] : pairs) {
        TilePtr first = a, second = b;
        sequence->AppendCallback([weak, serial, first, second] {
            auto self = weak.lock();
            if (self && (*self)->attemptSerial_ == serial) (*self)->MatchTiles(first, second, false);
        });
        sequence->AppendInterval(BOMB_PAIR_INTERVAL);
    }
    sequence->AppendCallback([weak, serial] {
        auto self = weak.lock();
        if (!self || (*self)->attemptSerial_ != serial) return;
        (*self)->SetState(GameplayState::WaitingUserInput);
        MessageEventSystem::Broadcast("onItemBombEffectFinished");
        (*self)->OnEndTurn();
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

void GamePlay::DoShuffle() {
    SetState(GameplayState::UsingItem);
    std::weak_ptr<GamePlay*> weak = self_;
    const std::uint64_t serial = attemptSerial_;
    auto shuffle = [weak, serial] {
        auto self = weak.lock();
        if (self && (*self)->attemptSerial_ == serial) (*self)->shuffleBoard();
    };
    auto done = [weak, serial] {
        auto self = weak.lock();
        if (!self || (*self)->attemptSerial_ != serial) return;
        (*self)->SetState(GameplayState::WaitingUserInput);
        (*self)->SaveInPlay();
        MessageEventSystem::Broadcast("onItemShuffleEffectFinished");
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
        go = CheckConditionUseItem(ItemType::Time);
    }
    if (!go) return false;
    SoundController::PlayBoostSound();
    AddMoreTime();
    return true;
}

engine::Routine GamePlay::AddTimeRoutine(std::uint64_t serial) {
    co_await engine::WaitSeconds(1.0);
    if (attemptSerial_ != serial || gameplayState_ == GameplayState::EndGame) co_return;
    SetState(GameplayState::WaitingUserInput);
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
    SetWantsUpdate(true);
    comboSystem_.Boost();
    if (animationController && gameplayUI && tileTransform) {
        animationController->PlayEffectStar(tileTransform, gameplayUI->comboPresenter().comboOrb);
    }
}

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
            MessageEventSystem::Broadcast("onItemStarUsed");
            break;
        default: throw std::out_of_range("type");
    }
}

void GamePlay::processPreStartItems(std::function<void()> onComplete) {
    if (!preStartItems || !attempt_) {
        onComplete();
        return;
    }
    // The board changes are the rules'; the highlight booster is shown here.
    const bool highlight = std::find(preStartItems->begin(), preStartItems->end(), ItemType::Light) != preStartItems->end();
    const std::vector<TilePtr> replaced = attempt_->ReplaceTilesForBoosters(*preStartItems);
    std::weak_ptr<GamePlay*> weak = self_;
    const std::uint64_t serial = attemptSerial_;
    auto finish = [weak, serial, highlight, onComplete] {
        auto self = weak.lock();
        if (!self || (*self)->attemptSerial_ != serial) return;
        GamePlay& g = **self;
        if (highlight) {
            if (g.animationController) g.animationController->playEffectLightFreeTiles(nullptr);
            g.usedLightItem_ = true;
            g.ShowFreeTiles();
        }
        onComplete();
    };
    if (replaced.empty()) {
        finish();
        return;
    }
    SyncCounters();
    if (animationController && boardView) {
        animationController->PlayAnimationReplaceTile(replaced, *boardView, finish);
    } else {
        if (boardView) boardView->reassignTileValue(attempt_->board());
        finish();
    }
}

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
    bool* flag = itemType == ItemType::Shuffle ? &profile.tutorialFreeItemShuffleDone
                 : itemType == ItemType::Time  ? &profile.tutorialFreeItemTimeDone
                                               : &profile.tutorialFreeItemBombDone;
    bool isFree = false;
    if (!*flag) {
        *flag = true;
        Player().SavePlayerInfo();
        isFree = true;
    }
    pendingPopup_ = PendingPopup::ItemOffer;
    pendingOfferItem_ = itemType;
    pendingOfferFree_ = isFree;
    std::weak_ptr<GamePlay*> weak = self_;
    auto use = [weak, itemType](bool free) {
        auto self = weak.lock();
        if (!self) return false;
        GamePlay& g = **self;
        bool used = false;
        if (itemType == ItemType::Shuffle) used = g.CheckConditionAndUseItemShuffle(free);
        else if (itemType == ItemType::Time) used = g.CheckConditionAndUseItemAddTime(free);
        else used = g.CheckConditionAndUseItemBomb(free);
        if (used) g.pendingPopup_ = PendingPopup::None;
        return used;
    };
    auto close = [weak] {
        if (auto self = weak.lock()) (*self)->PlayEndGameLose();
    };
    GameHooks::Popups().ShowItemOffer(itemType, itemBoughtTimes(itemType), use, close, isFree);
}

// ---- the end ---------------------------------------------------------------------------

void GamePlay::PlayEndGameWin(bool withAnimation) {
    if (gameplayState_ == GameplayState::EndGame) return;
    if (gameplayUI) gameplayUI->CloseTutorial();
    SoundController::Instance().StopBg();
    std::vector<Tile*> left;
    score.SetValue(AddToScore(score.Value(), attempt_->EndGameBonus()));
    SetState(GameplayState::EndGame);
    if (!toolTest) Player().ClearLevelInPlay();
    result_ = LevelResult::Win;
    playEndedAt_ = engine::Engine::Instance().Time();
    stars_ = CalculateStars(score.Value(), maxScore_);
    if (boardView) {
        for (Tile* view : boardView->tilesList) {
            const TilePtr tile = attempt_->board().GetTile(view->ID);
            if (tile && tile->type != TileType::block) left.push_back(view);
        }
        // The end animation destroys these views: the board view lets go of them first,
        // so that nothing (a hint, a highlight, a touch) reaches a destroyed view.
        if (withAnimation)
            for (Tile* view : left) boardView->RemoveTile(view->ID, false);
    }
    std::weak_ptr<GamePlay*> weak = self_;
    auto open = [weak] {
        auto self = weak.lock();
        if (!self) return;
        GamePlay& g = **self;
        g.pendingPopup_ = PendingPopup::Win;
        std::weak_ptr<GamePlay*> w = g.self_;
        GameHooks::Popups().ShowWinPopup(static_cast<float>(g.score.Value()), g.maxScore_, [w] {
            if (auto s = w.lock()) (*s)->Back();
        });
    };
    if (withAnimation && animationController) {
        animationController->PlayFreeMultipleTileAnimation(left, DEFAULT_ENDGAME_SCORE_EACH_TILE, open,
                                                           ENDGAME_DELAY_EACH);
    } else {
        open();
    }
}

void GamePlay::PlayEndGameLose() {
    if (gameplayState_ == GameplayState::EndGame) return;
    if (gameplayUI) gameplayUI->CloseTutorial();
    SoundController::Instance().StopBg();
    SoundController::PlayLose();
    SetState(GameplayState::EndGame);
    if (!toolTest) Player().ClearLevelInPlay();
    result_ = LevelResult::Lose;
    playEndedAt_ = engine::Engine::Instance().Time();
    pendingPopup_ = PendingPopup::Lose;
    std::weak_ptr<GamePlay*> weak = self_;
    GameHooks::Popups().ShowLosePopup(
        [weak] {
            if (auto self = weak.lock()) (*self)->Retry();
        },
        [weak] {
            if (auto self = weak.lock()) (*self)->Back();
        });
}

}  // namespace Mahjong::Gameplay

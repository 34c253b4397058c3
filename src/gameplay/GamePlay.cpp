/*
 * Runs one attempt at a level from set-up to the win or lose popup, keeping the rules object, the
 * tile views, the HUD and the player's saved data in step. Init builds the attempt, connects the
 * HUD and opens play. A touch then selects a tile, makes a match or takes an item tile; a match
 * ends the turn, and OnEndTurnComplete checks for the win, or offers an item and saves. The
 * gameplay state decides which of these steps may run. The opening and the end of a turn finish
 * later, so their callbacks hold the controller weakly and compare attemptSerial_.
 */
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
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // that warns about unhandled enum values can report a new state that has no name.
    return "?";
}

namespace {

bool AutoZoom() { return engine::Settings::Instance().GetInt("AUTOZOOM", 1) == 1; }

PlayerManager& Player() { return PlayerManager::Instance(); }

}  // namespace

// The items that have a bought count and whose HUD buttons follow the player's stock. The
// constructor makes one count for each, and itemBoughtTimes answers 0 for an item not listed.
const std::vector<ItemType>& GamePlay::ingameItemsType() {
    static const std::vector<ItemType> items = {ItemType::Light, ItemType::Hint, ItemType::Bomb, ItemType::Shuffle,
                                                ItemType::Time};
    return items;
}

// Has to come before Start, whose Init reads these fields. resumeState serves a single Init, so a
// later retry begins the level afresh.
void GamePlay::Hand(LevelRequest request) {
    level = request.level;
    levelData = std::move(request.levelData);
    toolTest = request.toolTest;
    preStartItems = std::move(request.preStartItems);
    resumeState = std::move(request.resumeState);
}

int GamePlay::CalculateStars(int scoreValue, float maxScoreValue) {
    // The namespace is needed: a plain CalculateStars would find this member and call itself
    // without end. The same holds for MaxScoreOf below.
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
    // Lets LeaveLevel and OnDestroy, whichever comes first, undo the registration once.
    registeredBack_ = true;
    // The phone may end a game in the background: the level in play is kept first.
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    engine::Engine::Instance().SetBackgroundHandler(
        [weak] {
            if (auto self = weak.Get()) self->SaveInPlay();
        },
        this);
}

void GamePlay::OnDestroy() {
    if (registeredBack_) BackManager::Instance().UnRegister(this);
    registeredBack_ = false;
    // The pointer given to SetBackgroundHandler in Awake is passed again here to clear that
    // handler. HasInstance covers a scene torn down after the engine.
    if (engine::Engine::HasInstance()) engine::Engine::Instance().ClearBackgroundHandler(this);
    // These callbacks hold the controller, the HUD and the board view as raw pointers, so they
    // must be gone before a later change of value could run them.
    uiSubscriptions_.clear();
    comboSystem_.Dispose();
    tutorial_.reset();
}

void GamePlay::Start() {
    if (gameplayUI && !itemButtonsConnected_) {
        Mahjong::WeakRef<GamePlay> weak = self_.Ref();
        // Turns an action on the controller into a callback without parameters that does nothing
        // once the controller is destroyed, since the HUD may keep it longer.
        auto call = [weak](auto fn) {
            return [weak, fn] {
                if (auto self = weak.Get()) fn(*self);
            };
        };
        gameplayUI->ConnectItemButtons(call([](GamePlay& g) { g.OnItemFreeTileClick(); }),
                                       call([](GamePlay& g) { g.CheckConditionAndUseItemHint(); }),
                                       call([](GamePlay& g) { g.CheckConditionAndUseItemBomb(false); }),
                                       call([](GamePlay& g) { g.CheckConditionAndUseItemShuffle(false); }),
                                       call([](GamePlay& g) { g.CheckConditionAndUseItemAddTime(false); }),
                                       call([](GamePlay& g) { g.PauseGame(); }));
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
    // Steps still pending from the attempt before compare this number. A turn sequence begun under
    // serial 1 that ends after a retry has made it 2 returns without touching the new board.
    ++attemptSerial_;
    // Init is the one state that SetState accepts after EndGame, so on a retry this has to come
    // before a change to another state.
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
    // -1 means not started or not ended. Summary and LeaveLevel test the sign, because 0 can be a
    // real engine time.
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

    // Comes before ConnectUI, which reads the goals, maxScore_ and maxCloth_ filled in here and
    // shows the counters to the new subscribers.
    getLevelDataInfo();
    ConnectUI();
    // A level the game left in the middle goes on where it was.
    const std::optional<LevelInPlay> resume = std::exchange(resumeState, std::nullopt);
    // A save for another level, or one that RestoreInPlay turns down, falls through to the normal
    // opening.
    const bool resumed = resume && resume->level == level && RestoreInPlay(*resume);

    // The views are built from the attempt's board, so this follows the restore. The wrapped tiles
    // are refreshed afterwards because their views must exist first.
    if (boardView) {
        boardView->displayTile(attempt_->board());
        boardView->SetCollectedCloth(0, maxCloth_);
    }
    refreshWrappedTiles();
    if (gameplayUI && boardView) gameplayUI->UpdateCameraPositionAndSize(*boardView, false);
    // A resumed level returns here, skipping the tutorial, the opening animation and the pre-start
    // items.
    if (resumed) {
        FinishResume(*resume);
        GameHooks::Ads().ShowBanner(true);
        return;
    }
    initTutorial();

    const std::uint64_t serial = attemptSerial_;
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    auto afterBoosters = [weak, serial] {
        auto self = weak.Get();
        // The opening may end after the controller is gone or after a newer Init; in both cases
        // this attempt's start must not happen.
        if (!self || self->attemptSerial_ != serial) return;
        GamePlay& g = *self;
        g.SetState(GameplayState::WaitingUserInput);
        // The clock starts here, so the opening animation and the pre-start items do not count in
        // Summary's seconds.
        g.playStartedAt_ = engine::Engine::Instance().Time();
        g.SaveInPlay();  // the heart is spent: from now on the level can be continued
        MessageEventSystem::Broadcast(GameEvents::ON_GAMEPLAY_START);
        if (level == 1) {
            g.usedLightItem_ = true;
            g.ShowFreeTiles();
        }
    };
    auto afterOpening = [weak, serial, afterBoosters] {
        auto self = weak.Get();
        if (!self || self->attemptSerial_ != serial) return;
        self->processPreStartItems(afterBoosters);
    };
    // Both branches lead to afterOpening. If it did not run, the state would stay at Init and
    // touches on the board would be ignored.
    if (animationController && boardView) {
        animationController->PlayAnimationBeginGame(boardView->tilesList, afterOpening);
    } else {
        afterOpening();
    }
    GameHooks::Ads().ShowBanner(true);
}

void GamePlay::getLevelDataInfo() {
    gameConditions_.clear();
    // Stands in when levelData is null, so that the reference below stays valid and attempt_ is
    // still created.
    static const Data::LevelData empty;
    const Data::LevelData& data = levelData ? *levelData : empty;
    attempt_ = std::make_unique<LevelAttempt>(LevelAttempt::FromLevel(data, level));
    // The level's fingerprint goes into every save of the level in play: the level does not
    // change while it is played, so it is taken once here rather than after every turn.
    levelHash_ = LevelInPlay::LevelHash(data);
    gameConditions_ = attempt_->goals();
    // A negative limit becomes 0, and Update counts down only from values above 0.
    timeLimit.SetValue(static_cast<float>(std::max(data.timeCondition, 0)));
    SyncCounters();
    maxCloth_ = data.countCloth;
    maxScore_ = MaxScoreOf(data, level);
}

// The attempt owns the goal counters; these observables are copies for the HUD. Call it after each
// change to the attempt, or the HUD shows the counts of the turn before.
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
    // SubscribeUI appends to its list, so without this a retry would report each combo change to
    // the HUD twice.
    comboSystem_.Dispose();
    // Subscribing reports the current meter at once. Init has just reset it to 0, so this also
    // hides a star effect left on screen by the attempt before.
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
        // totalCloth counts what is left while the view wants what is collected: with 5 in the
        // level and 2 left, it is told 3 of 5.
        if (view) view->SetCollectedCloth(maxCloth_ - v, maxCloth_);
    }));
    uiSubscriptions_.push_back(timeLimit.Subscribe([ui](float v) { ui->UpdateTimeLimit(v); }));
    uiSubscriptions_.push_back(score.Subscribe([ui](int v) { ui->OnScoreChange(v); }));
    // Each change redraws the hint. OnEndTurnComplete lowers the value by one a turn, so a hint of
    // 3 turns is shown again at 2 and 1 and cleared at 0.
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
            // Subscribe calls back at once, while itemCountsBound_ is still false, so only later
            // changes get past this test.
            if (!itemCountsBound_ || toolTest || !gameplayUI) return;
            const ItemButton* button = gameplayUI->ButtonFor(type);
            if (!button || button->Locked()) return;
            ShowItemCount(type, itemBoughtTimes(type));
        }));
    }
    itemCountsBound_ = true;
}

// Copies the open sides of each wrapped tile from the rules to its view. It runs once the board is
// displayed and again after each turn, when tiles have left the board.
void GamePlay::refreshWrappedTiles() {
    if (!attempt_ || !boardView) return;
    for (const WrapSides& w : attempt_->refreshWrappedTiles()) {
        boardView->RefreshWrappedTile(w.tileID, w.openLeft, w.openRight, w.openTop, w.openBottom, w.openAbove);
    }
}

// ---- per frame, pause, leaving ---------------------------------------------------------

void GamePlay::Update(float dt) {
    // The limit runs down only while the player can move, and not before the first touch on a
    // tile. Animations, pauses and items cost no time.
    if (gameplayState_ == GameplayState::WaitingUserInput && HasGoal(GameCondition::timeLimit) &&
        timeLimit.Value() > 0 && userTouchedTile_) {
        const float left = timeLimit.Value() - dt;
        if (left <= 0) {
            // The limit is set to 0 before the offer opens, so the test above fails on the next
            // frame and the offer is made once. With 0.01 left and a frame of 0.016, left is
            // -0.006 and the value stops at 0.
            timeLimit.SetValue(0);
            ShowPopupItem(ItemType::Time, "Time's up!");
        } else {
            timeLimit.SetValue(left);
        }
    }
    // Unlike the time limit, the combo goes on draining while a turn's animation plays; only Pause
    // and UsingItem hold it.
    if (gameplayState_ != GameplayState::Pause && gameplayState_ != GameplayState::UsingItem) {
        comboSystem_.Update(dt);
    }
    // Nothing to count down: let an idle game sleep until something wakes the controller.
    SetWantsUpdate(NeedsFrames());
}

// Has to cover whatever Update counts down, because a value missing here would freeze when the
// controller goes to sleep. IsFilling keeps the frames coming until the fill ends and switches
// draining on.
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
    // Update may have put the controller to sleep. Waking it lets the next frame judge the needs
    // of the new state.
    SetWantsUpdate(true);
}

void GamePlay::PauseGame() {
    // A pause is possible only while the game waits for a move, so resume can return to
    // WaitingUserInput without cutting off a running turn or item.
    if (gameplayState_ != GameplayState::WaitingUserInput) return;
    SaveInPlay();
    SetState(GameplayState::Pause);
    pendingPopup_ = PendingPopup::Pause;
    // The guide's message stays over the board while it is played; over the pause popup it
    // would hide the popup's buttons: it steps aside until play resumes.
    engine::NodeRef guide = tutPresenter ? tutPresenter->GetNode()->Ref() : engine::NodeRef();
    const bool guideShown = guide && guide->ActiveSelf();
    if (guideShown) guide->SetActive(false);
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    auto resume = [weak, guide, guideShown] {
        // The guide comes back even if the controller is gone. Its reference is tested because the
        // node may have been destroyed while the popup was open.
        if (guideShown && guide) guide.Get()->SetActive(true);
        auto self = weak.Get();
        // A second call, or one that comes after the level has ended, finds another state and
        // changes nothing.
        if (!self || self->gameplayState_ != GameplayState::Pause) return;
        self->SetState(GameplayState::WaitingUserInput);
        self->pendingPopup_ = PendingPopup::None;
    };
    auto giveUp = [weak, guide, guideShown] {
        // Back for the level's end, which closes it as it closes every guide.
        if (guideShown && guide) guide.Get()->SetActive(true);
        if (auto self = weak.Get()) self->PlayEndGameLose();
    };
    // The two menus take the callbacks in opposite order: the HUD wants resume first, the popup
    // service giveUp first.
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
    // Until the level ends the current time is used. Started at 100, asked at 160 and with 45
    // seconds from an earlier session, the level reports 105. If play has not opened, seconds
    // keeps its default.
    if (playStartedAt_ >= 0) s.seconds = (playEndedAt_ >= 0 ? playEndedAt_ : now) - playStartedAt_ + resumedSeconds_;
    return s;
}

void GamePlay::LeaveLevel(LevelResult result) {
    // Init does not clear left_, so a controller reports a single exit to the scene flow, even if
    // Back is called again.
    if (left_) return;
    left_ = true;
    // Back passes Quit from the win and lose popups too; a result that is already decided is kept.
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
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    auto init = [weak] {
        if (auto self = weak.Get()) self->Init();
    };
    auto back = [weak] {
        if (auto self = weak.Get()) self->Back();
    };
    auto openLevelStart = [this, init, back] {
        pendingPopup_ = PendingPopup::LevelStart;
        GameHooks::Popups().ShowLevelStartPopup(level, init, back);
    };
    // Without a heart, the purchase comes first and its success goes on to the start popup.
    // Closing either popup leaves the level.
    if (Player().CanConsumeHeart()) {
        openLevelStart();
    } else {
        pendingPopup_ = PendingPopup::OutOfHeart;
        GameHooks::Popups().ShowOutOfHeartPopup(openLevelStart, back);
    }
}

void GamePlay::SkipLevel() {
    // Once the level has ended its score is settled, so the skip score must not be added again;
    // during Init there is no play to skip.
    if (gameplayState_ == GameplayState::EndGame || gameplayState_ == GameplayState::Init) return;
    score.SetValue(AddToScore(score.Value(), SKIP_SCORE));
    // Without the animation the board is left as it is and the win popup opens at once.
    PlayEndGameWin(false);
}

// ---- touches and turns -----------------------------------------------------------------

void GamePlay::OnBoardViewPointerDown(const engine::PointerEvent& eventData) {
    if (AdsBox) AdsBox->SetActive(false);
    if (gameplayState_ != GameplayState::WaitingUserInput || !boardView || !attempt_) return;
    Tile* touched = boardView->CheckForTouch(eventData);
    if (!touched) return;
    // Set before the touch is checked, so a blocked tile starts the time limit as well. The
    // controller may be asleep with no timer running, hence the wake-up on the next line.
    userTouchedTile_ = true;
    SetWantsUpdate(true);
    const int id = touched->ID;
    const TouchCheck check = attempt_->CheckTouch(id);
    // A tile that cannot be taken shakes together with the tiles in its way. The current selection
    // stays, and the touch does not count as a click.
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
                // MatchTiles takes references, so the first tile is passed as a local copy that
                // does not depend on currentSelectedTile_ during the call.
                const TilePtr first = currentSelectedTile_;
                MatchTiles(first, tile, true);
                SoundController::PlaySelectTile();
                currentSelectedTile_.reset();
            } else {
                // Two tiles that do not match are no error: the new tile becomes the selection and
                // the old one loses its highlight.
                touched->PlayVisualSelect();
                if (Tile* previous = ViewOf(currentSelectedTile_->ID)) previous->PlayVisualUnSelect();
                currentSelectedTile_ = tile;
            }
            break;
        }
        case TouchKind::ItemTile: {
            // The node is fetched first, because the board view has let go of the tile by the time
            // processItemTile needs it.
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
    // The meter rises before the score is counted, so the match that overflows it already earns
    // the new multiplier: a match worth 10 that lifts x1 to x2 scores 20. During a boost the meter
    // is not refilled, so it runs out and ends the boost.
    if (!comboSystem_.IsBoosting()) comboSystem_.IncreaseMeterValue();
    score.SetValue(AddToScore(score.Value(), matchScore * static_cast<int>(comboSystem_.Multiplier())));
}

void GamePlay::MatchTiles(const TilePtr& tileData1, const TilePtr& tileData2, bool callEndTurn) {
    if (!attempt_ || !tileData1 || !tileData2) return;
    // Both views are looked up before the tiles leave the board view; they are still needed
    // afterwards for the animation or for RemoveVisually.
    Tile* view1 = ViewOf(tileData1->ID);
    Tile* view2 = ViewOf(tileData2->ID);
    const MatchResult match = attempt_->MatchTiles(tileData1->ID, tileData2->ID);
    if (!match.matched) return;
    OnTileMatched(match.matchScore);
    // Read after OnTileMatched, so the score shown by the animation uses the same multiplier as
    // the score that was added.
    const float multiplier = comboSystem_.Multiplier();
    SyncCounters();
    if (boardView) {
        boardView->RemoveTile(tileData1->ID, false);
        boardView->RemoveTile(tileData2->ID, false);
    }
    Player().fulfillingChallenge(match.golden ? ChallengeType::MatchGoldTile : ChallengeType::MatchTile, 2);
    // The rules finish the turn before the match animation starts, and the turn does not wait for
    // that animation. With callEndTurn false, ending the turn is left to the caller.
    if (callEndTurn) OnEndTurn();
    const bool golden = match.golden;
    const int addScore = match.matchScore * static_cast<int>(multiplier);
    if (animationController && view1 && view2) {
        animationController->PlayMatchTileAnimation(view1, view2, addScore, static_cast<int>(multiplier), [golden] {
            if (golden) MessageEventSystem::Broadcast(GameEvents::ON_MATCH_GOLD);
        });
    } else {
        if (view1) view1->RemoveVisually(0);
        if (view2) view2->RemoveVisually(0);
        if (golden) MessageEventSystem::Broadcast(GameEvents::ON_MATCH_GOLD);
    }
}

void GamePlay::OnEndTurn() {
    if (!attempt_) return;
    stepCounter.SetValue(stepCounter.Value() + 1);
    const EndTurnResult result = attempt_->OnEndTurn();
    // The steps of the turn are appended to one sequence, so they play in order: bears, then
    // clothes, then the packed luggage.
    auto sequence = engine::Sequence::Create();
    sequence->SetTarget(GetNode());

    if (!result.freedBears.empty()) {
        // Touches are ignored in this state until OnEndTurnComplete hands play back.
        SetState(GameplayState::PlayingAnimation);
        std::vector<Tile*> views;
        for (const auto& bear : result.freedBears) {
            if (Tile* view = ViewOf(bear->ID)) views.push_back(view);
            if (boardView) boardView->RemoveTile(bear->ID, false);
        }
        // Counts the bears the rules freed, not the views found, so the challenge gets its full
        // number even without a board view.
        const int n = static_cast<int>(result.freedBears.size());
        if (animationController && !views.empty()) {
            sequence->Append(animationController->PlayFreeMultipleBearClothAnimation(
                views, DEFAULT_SCORE_BEAR_CLOTH, nullptr, nullptr, BEAR_CLOTH_DELAY_EACH));
        } else {
            for (Tile* view : views) view->RemoveVisually(0);
        }
        // The event waits for the animation to end, while the challenge below is credited at once.
        sequence->AppendCallback([] { MessageEventSystem::Broadcast(GameEvents::ON_FREE_BEAR); });
        Player().fulfillingChallenge(ChallengeType::RescueBear, n);
    }
    if (HasGoal(GameCondition::luggage)) {
        // With a luggage goal this is set on each turn, even when no cloth was collected, so the
        // next touch waits for the sequence to complete.
        SetState(GameplayState::PlayingAnimation);
        if (!result.collectedCloth.empty()) {
            // Looked up before the luggage is removed below; the clothes' animation and the bag's
            // own both need it.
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
                    // Appended after the clothes, so the bag leaves only when their animation is
                    // over.
                    sequence->Append(animationController->PlayFreeTileAnimation(bag, nullptr));
                } else {
                    bag->RemoveVisually(0);
                }
            }
        }
    }
    // The turn's bears and honey tiles score by the rules, without the multiplier.
    if (result.bonusScore > 0) score.SetValue(AddToScore(score.Value(), result.bonusScore));
    // Runs after the attempt's own OnEndTurn, so the counters include this turn's bears and
    // clothes, and the wrapped tiles are judged on the board as it now stands.
    SyncCounters();
    refreshWrappedTiles();

    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    const std::uint64_t serial = attemptSerial_;
    // The result is captured by value because the sequence can complete long after this function
    // has returned.
    sequence->OnComplete([weak, serial, result] {
        auto self = weak.Get();
        if (!self || self->attemptSerial_ != serial) return;
        self->OnEndTurnComplete(result);
    });
}

void GamePlay::OnEndTurnComplete(const EndTurnResult& result) {
    // The level may have been ended while the sequence played, for example by SkipLevel; the turn
    // then has nothing more to do.
    if (gameplayState_ == GameplayState::EndGame) return;
    SetState(GameplayState::WaitingUserInput);
    if (AutoZoom() && gameplayUI && boardView) gameplayUI->UpdateCameraPositionAndSize(*boardView, true);
    ShowFreeTiles();
    // Through its subscription this also redraws or clears the hint on the changed board. The
    // value stops at 0.
    hintEffectRemainTurn.SetValue(std::max(hintEffectRemainTurn.Value() - 1, 0));
    // The win is checked before the offer, since a finished board may have no moves left either. A
    // winning turn returns without saving, because PlayEndGameWin clears the level in play.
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
    // The rules shuffle first; the existing views are then given the new values instead of being
    // built again.
    attempt_->shuffleBoard();
    if (boardView) boardView->reassignTileValue(attempt_->board());
}

// ---- the end ---------------------------------------------------------------------------

void GamePlay::PlayEndGameWin(bool withAnimation) {
    // Without this test, a second way into the end, such as a skip after a finished turn, would
    // record the win twice.
    if (gameplayState_ == GameplayState::EndGame) return;
    if (gameplayUI) gameplayUI->CloseTutorial();
    SoundController::Instance().StopBg();
    std::vector<Tile*> left;
    // The bonus has to be added before the stars are worked out and the win is recorded, since
    // both use the final score.
    score.SetValue(AddToScore(score.Value(), attempt_->EndGameBonus()));
    SetState(GameplayState::EndGame);
    // A finished level must not be offered for continuing. A play test leaves the player's saved
    // data alone, here and at RecordWin.
    if (!toolTest) Player().ClearLevelInPlay();
    result_ = LevelResult::Win;
    playEndedAt_ = engine::Engine::Instance().Time();
    stars_ = CalculateStars(score.Value(), maxScore_);
    // The win is the player's from now on: recorded and saved before anything is shown, so
    // that a popup that cannot open (or a game closed during the end animation) loses none of it.
    if (!toolTest) Player().RecordWin(score.Value(), stars_);
    if (boardView) {
        for (Tile* view : boardView->tilesList) {
            const TilePtr tile = attempt_->board().GetTile(view->ID);
            // Block tiles are left out, so they stay on the board while the others fly off.
            if (tile && tile->type != TileType::block) left.push_back(view);
        }
        // The end animation destroys these views: the board view lets go of them first,
        // so that nothing (a hint, a highlight, a touch) reaches a destroyed view.
        if (withAnimation)
            for (Tile* view : left) boardView->RemoveTile(view->ID, false);
    }
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    auto open = [weak] {
        auto self = weak.Get();
        if (!self) return;
        GamePlay& g = *self;
        g.pendingPopup_ = PendingPopup::Win;
        Mahjong::WeakRef<GamePlay> w = g.self_.Ref();
        GameHooks::Popups().ShowWinPopup(static_cast<float>(g.score.Value()), g.maxScore_, [w] {
            if (auto s = w.Get()) s->Back();
        });
    };
    // The popup opens when the animation has ended, or at once when there is none to play.
    if (withAnimation && animationController) {
        animationController->PlayFreeMultipleTileAnimation(left, DEFAULT_ENDGAME_SCORE_EACH_TILE, open,
                                                           ENDGAME_DELAY_EACH);
    } else {
        open();
    }
}

void GamePlay::PlayEndGameLose() {
    // Giving up from the pause menu arrives here in the Pause state and passes; a level already
    // won or lost does not.
    if (gameplayState_ == GameplayState::EndGame) return;
    if (gameplayUI) gameplayUI->CloseTutorial();
    SoundController::Instance().StopBg();
    SoundController::PlayLose();
    SetState(GameplayState::EndGame);
    if (!toolTest) Player().ClearLevelInPlay();
    result_ = LevelResult::Lose;
    playEndedAt_ = engine::Engine::Instance().Time();
    pendingPopup_ = PendingPopup::Lose;
    Mahjong::WeakRef<GamePlay> weak = self_.Ref();
    // The first callback retries, where Init lifts the EndGame state; the second leaves, and
    // LeaveLevel keeps the Lose result set above.
    GameHooks::Popups().ShowLosePopup(
        [weak] {
            if (auto self = weak.Get()) self->Retry();
        },
        [weak] {
            if (auto self = weak.Get()) self->Back();
        });
}

}  // namespace Mahjong::Gameplay

#pragma once
// The controller of one level being played: it owns the attempt (the dealt board, the
// goals and their counters, all played through the core rules), the state machine, the
// timer, the combo meter and the score, and wires the board view, the HUD and the
// animation sequences together. The rules of a turn are the core's (rules/LevelAttempt);
// this class adds what the player sees and when: selection, animations, items, timing.
//
// The way into a level hands it one request (LevelRequest: level, levelData, toolTest,
// preStartItems, resumeState) before the scene "GamePlay" loads; the static inputs below
// hold it for the scene. When the player leaves the level, its typed summary goes to the
// level exit (the scene flow), which decides where that leads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelData.h"
#include "engine/Engine.h"
#include "gameplay/ComboSystem.h"
#include "gameplay/LevelRequest.h"
#include "gameplay/LevelSummary.h"
#include "rules/LevelAttempt.h"
#include "rules/LevelInPlay.h"
#include "services/BackManager.h"
#include "utils/ItemType.h"
#include "utils/Lifeline.h"
#include "utils/Observable.h"

namespace Mahjong {
class TutorialPresenter;
}

namespace Mahjong::Gameplay {

class BoardView;
class GameplayTutorial;
class Tile;
class AnimationController;
class GameplayUI;

enum class GameplayState : std::int32_t {
    Init = 0,
    WaitingUserInput = 1,
    WaitingUserUseItem = 2,
    PlayingAnimation = 3,
    Pause = 4,
    UsingItem = 5,
    EndGame = 6,
};
const char* GameplayStateName(GameplayState state);

// The popup the level is waiting on, when no popup service is plugged in (the state of
// the screen tells the rest).
enum class PendingPopup { None, Win, Lose, LevelStart, OutOfHeart, Pause, ItemOffer };

class GamePlay : public engine::Behaviour, public IBackHandler {
public:
    // The request of the next level, handed before its scene loads: the static inputs take
    // it whole, so nothing of an earlier request is left behind.
    static void Hand(LevelRequest request);
    // Static inputs, read by the scene (written by Hand).
    static inline int level = 1;
    static inline std::optional<Data::LevelData> levelData;
    static inline bool toolTest = false;
    static inline std::optional<std::vector<ItemType>> preStartItems;
    // A level in play to continue instead of a fresh start (the resume question said yes);
    // taken by the next Init of the same level.
    static inline std::optional<LevelInPlay> resumeState;

    static constexpr int DEFAULT_SCORE_EACH_TILE = Gameplay::DEFAULT_SCORE_EACH_TILE;
    static constexpr int DEFAULT_ENDGAME_SCORE_EACH_TILE = Gameplay::DEFAULT_ENDGAME_SCORE_EACH_TILE;
    static constexpr int DEFAULT_SCORE_BEAR_CLOTH = Gameplay::DEFAULT_SCORE_BEAR_CLOTH;
    static constexpr int DEFAULT_SCORE_GOLDTILE_MATCH = Gameplay::DEFAULT_SCORE_GOLDTILE_MATCH;
    static constexpr int BEE_TILE_VALUE = 46;
    static constexpr int SKIP_SCORE = 10000;
    static constexpr float ADD_TIME_SECONDS = 60;
    static constexpr int HINT_ITEM_TURNS = 2;
    static constexpr int HINT_TILE_TURNS = 3;
    static constexpr float BOMB_PAIR_INTERVAL = 0.5f;
    static constexpr float BEAR_CLOTH_DELAY_EACH = 0.5f;
    static constexpr float ENDGAME_DELAY_EACH = 0.032f;
    static constexpr float OFFER_TOAST_DELAY = 1.5f;
    static constexpr float OFFER_POPUP_DELAY = 1.0f;
    static constexpr int LEVEL_1_MAX_SCORE = Gameplay::LEVEL_1_MAX_SCORE;

    // The rules' star thresholds and three-star score (rules/LevelAttempt.h).
    static int CalculateStars(int score, float maxScore);
    static float MaxScoreOf(const Data::LevelData& data, int levelNumber);

    // Scene references, set by the scene builder before the first frame.
    engine::SpriteRenderer* bg = nullptr;
    GameplayUI* gameplayUI = nullptr;
    BoardView* boardView = nullptr;
    AnimationController* animationController = nullptr;
    engine::Node* AdsBox = nullptr;
    // The tutorial overlay (made by initTutorial when the scene has none).
    TutorialPresenter* tutPresenter = nullptr;

    // Counters with change notification.
    ObservableFloat timeLimit;
    ObservableInt totalNormalAndWrappedTiles;
    ObservableInt totalBear;
    ObservableInt totalGold;
    ObservableInt totalLuggage;
    ObservableInt totalCloth;
    ObservableInt hintEffectRemainTurn;
    ObservableInt score;
    ObservableInt stepCounter;
    ObservableInt clickCounter;

    GamePlay();
    ~GamePlay() override;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Set-up of a fresh attempt.
    void Init();
    // The level's tutorial (GameplayTutorial.cpp), built by Init.
    void initTutorial();
    GameplayTutorial* tutorial() const { return tutorial_.get(); }
    void PauseGame();
    void OnBackBtn() override;
    // Whether a tutorial step holds the screen (its blocker catches every other touch).
    bool GuidedStepBlocks() const;
    virtual void Back();
    void Retry();
    void SkipLevel();

    // Touches (bound to pointer-downs on the board area).
    void OnBoardViewPointerDown(const engine::PointerEvent& eventData);
    void MatchTiles(const Data::TilePtr& tileData1, const Data::TilePtr& tileData2, bool callEndTurn);
    void OnEndTurn();
    void OnTileMatched(int matchScore);
    void shuffleBoard();
    void refreshWrappedTiles();

    // Items (GamePlayItems.cpp).
    void OnItemFreeTileClick();
    void CheckConditionAndUseItemShowFreeTiles();
    void OnVideoAdsClick();
    void CheckConditionAndUseItemHint();
    bool CheckConditionAndUseItemBomb(bool isFree);
    bool CheckConditionAndUseItemShuffle(bool isFree);
    bool CheckConditionAndUseItemAddTime(bool isFree);
    void OnItemShuffleClick() { CheckConditionAndUseItemShuffle(false); }
    void OnItemAddTimeClick() { CheckConditionAndUseItemAddTime(false); }
    bool CheckConditionUseItem(ItemType type);
    void UpdatePriceAndItemAmount();
    void ShowPopupItem(ItemType itemType, const std::string& text);
    void ShowFreeTiles();
    void ShowHint();
    void MatchMultipleTiles(int minPairs);
    void DoShuffle();
    void AddMoreTime();
    void BoostCombo(engine::Node* tileTransform);
    void processItemTile(Data::TileType type, engine::Node* tileTransform);
    void processPreStartItems(std::function<void()> onComplete);

    // The end of the level.
    void PlayEndGameWin(bool withAnimation);
    void PlayEndGameLose();

    // The level in play (GamePlayResume.cpp): its whole state, kept in the save folder
    // after every turn, at a pause and when the game quits, so that it can be continued.
    // Nothing is kept for a designer's play-test or once the level has ended.
    LevelInPlay CaptureInPlay() const;
    void SaveInPlay();

    // Reading the level (HUD, demo, tests).
    GameplayState gameplayState() const { return gameplayState_; }
    void SetGameplayState(GameplayState state) { SetState(state); }
    // Whether the per-frame step has work: the timer runs or the combo meter moves.
    bool NeedsFrames() const;
    const std::vector<GameCondition>& gameConditions() const { return gameConditions_; }
    bool HasGoal(GameCondition goal) const;
    LevelAttempt* attempt() { return attempt_.get(); }
    const LevelAttempt* attempt() const { return attempt_.get(); }
    Data::BoardData* boardData() { return attempt_ ? &attempt_->board() : nullptr; }
    const Data::TilePtr& currentSelectedTile() const { return currentSelectedTile_; }
    bool userTouchedTile() const { return userTouchedTile_; }
    bool usedLightItem() const { return usedLightItem_; }
    float maxScore() const { return maxScore_; }
    int maxCloth() const { return maxCloth_; }
    int itemBoughtTimes(ItemType type) const;
    ComboSystem& comboSystem() { return comboSystem_; }
    PendingPopup pendingPopup() const { return pendingPopup_; }
    ItemType pendingOfferItem() const { return pendingOfferItem_; }
    bool pendingOfferFree() const { return pendingOfferFree_; }
    // The level's outcome so far (LevelResult::None while it is being played).
    LevelSummary Summary() const;
    // The last toast text shown, for tests.
    const std::string& lastToast() const { return lastToast_; }
    // Stars of the finished level (set when it is won).
    int stars() const { return stars_; }
    static const std::vector<ItemType>& ingameItemsType();

private:
    void SetState(GameplayState state);
    // Between the end of the opening and the end of the level.
    bool Playing() const;
    void ConnectUI();
    void getLevelDataInfo();
    void SyncCounters();
    void Toast(const std::string& text);
    void OnEndTurnComplete(const EndTurnResult& result);
    // Puts a captured state in place of the fresh attempt; false (and a log line) when it
    // does not fit the level, which then starts afresh.
    bool RestoreInPlay(const LevelInPlay& state);
    // After the views are built: what the restored state shows and what it was waiting on.
    void FinishResume(const LevelInPlay& state);
    void LeaveLevel(LevelResult result);
    engine::Routine OfferRoutine(ItemType itemType, std::string text, std::uint64_t attemptSerial);
    engine::Routine AddTimeRoutine(std::uint64_t attemptSerial);
    Tile* ViewOf(int id) const;

    std::unique_ptr<LevelAttempt> attempt_;
    std::unique_ptr<GameplayTutorial> tutorial_;
    std::vector<GameCondition> gameConditions_;
    GameplayState gameplayState_ = GameplayState::Init;
    Data::TilePtr currentSelectedTile_;
    bool userTouchedTile_ = false;
    bool usedLightItem_ = false;
    float maxScore_ = 0;
    int maxCloth_ = 0;
    std::vector<std::pair<ItemType, int>> itemBoughtTimes_;
    ComboSystem comboSystem_;
    std::vector<Subscription> uiSubscriptions_;
    bool itemCountsBound_ = false;  // the item buttons follow the player's counts
    void ShowItemCount(ItemType type, int bought);
    bool itemButtonsConnected_ = false;
    bool registeredBack_ = false;
    bool left_ = false;
    PendingPopup pendingPopup_ = PendingPopup::None;
    ItemType pendingOfferItem_ = ItemType::Light;
    bool pendingOfferFree_ = false;
    std::string lastToast_;
    LevelResult result_ = LevelResult::None;
    int stars_ = 0;
    int shufflesUsed_ = 0;
    int bombsUsed_ = 0;
    double playStartedAt_ = -1;
    std::string levelHash_;  // of levelData, taken when the attempt is made from it
    double resumedSeconds_ = 0;  // played before the level was left and continued
    double playEndedAt_ = -1;
    // Grows with every Init, so that the timed steps of an earlier attempt do nothing.
    std::uint64_t attemptSerial_ = 0;
    Mahjong::Lifeline<GamePlay> self_{this};
};

}  // namespace Mahjong::Gameplay

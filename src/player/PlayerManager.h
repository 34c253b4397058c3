#pragma once
// The one entry to the player's state: owns the profile and the progress for the whole
// run, loads them when first reached, saves each to its own file of the persistent data
// folder when a caller asks, and runs the heart regenerator. Nothing here saves by itself
// except a won level (RecordWin, ProcessWinCurrentLevel) and a trade (Buy); callers save at
// their save points.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/EconomyData.h"
#include "player/FileUtils.h"
#include "player/HeartSystem.h"
#include "player/Profile.h"
#include "player/Progress.h"
#include "player/PlayerValues.h"
#include "player/Purchase.h"
#include "utils/Clock.h"
#include "utils/ItemBundle.h"
#include "utils/SingleInstance.h"

namespace Mahjong {

// What the home screen plays when it is shown after a win; it reads and resets these.
struct HomeReturnRecord {
    std::int32_t lastPlayedLevel = 0;             // level just won with more stars than before, 0 otherwise
    std::int32_t lastPlayedLevelStar = 0;         // its stars before
    std::int32_t lastPlayedLevelCurrentStar = 0;  // its stars now
    bool shouldPlayAnimUnlockNewLevel = false;    // the win unlocked the next level of the current map
};

// A won level as the player's records took it, when the level ended: what the win popup
// shows. The stars and the opened level and map are in the progress file from then on.
struct WinRecord {
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int32_t stars = 0;        // earned by this win
    std::int32_t starsBefore = 0;  // the level's best before it
    std::int32_t gold = 0;         // the player's gold when the win was saved
    std::int32_t openedLevel = -1;  // the next level, opened by this win; -1 for none
    std::int32_t openedMap = -1;    // a map opened by this win; -1 for none
    bool saved = false;             // both records reached the disk
};

class PlayerManager : public SingleInstance<PlayerManager, WhenMissing::MakeOnFirstUse> {
public:
    // The folder that holds "playerInfo" and "playerProgress"; set before the first use of
    // Instance. Without a folder the records live in memory and every save is refused.
    static void SetPersistentDataPath(std::filesystem::path folder);
    static const std::filesystem::path& PersistentDataPath();
    // Instance(): made on first use, loading both records from that folder; ResetInstance
    // drops it, so that the next use loads a fresh one.

    explicit PlayerManager(std::filesystem::path folder);
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // The first call starts the heart routine; later calls do nothing.
    void Init();
    bool FinishedInit() const { return _finishedInit; }

    // Life and saving. Each save returns false (and logs an error) when the file cannot be
    // written; the records in memory are never touched by a save, and the next save point
    // tries again. The first failure of a run calls the save-failed handler once, so the
    // player learns that progress is not reaching the disk.
    bool SavePlayerInfo();
    bool SavePlayerProgress();
    bool Save();
    void LoadPlayerInfo();
    void LoadPlayerProgress();
    static void SetSaveFailedHandler(std::function<void()> handler);
    // How many times each record was saved in this run (a save of unchanged bytes counts:
    // it is a save point that was reached).
    struct SaveCounts {
        std::int32_t playerInfo = 0;
        std::int32_t playerProgress = 0;
    };
    const SaveCounts& SavesThisRun() const { return saveCounts_; }
    bool SaveFailedThisRun() const { return saveFailed_; }
    // What loading each record found, for the game to tell the player.
    const LoadReport& PlayerInfoLoad() const { return infoLoad_; }
    const LoadReport& PlayerProgressLoad() const { return progressLoad_; }
    // The toast for the player when a save file could not be read (it is kept aside, and
    // the log names it), else empty.
    std::string LoadNotice() const;
    // The level in play ("levelInPlay" beside the saves), as its text: written whole and
    // atomically after every turn, read at start (an unreadable file is kept aside and
    // reads as none), removed when the level ends. Without a folder nothing is kept.
    static constexpr const char* LEVEL_IN_PLAY_FILE_NAME = "levelInPlay";
    bool SaveLevelInPlay(const std::string& text);
    std::optional<std::string> LoadLevelInPlay();
    void ClearLevelInPlay();
    std::filesystem::path LevelInPlayPath() const;
    std::filesystem::path PlayerInfoPath() const;
    std::filesystem::path PlayerProgressPath() const;

    Profile& GetProfile() { return profile_; }
    void SetProfile(Profile profile) {
        profile_ = std::move(profile);
        PublishValues();
    }
    Progress& GetProgress() { return progress_; }
    void SetProgress(Progress progress) { progress_ = std::move(progress); }

    // Gold and inventory.
    std::int32_t GetCurrentGold() const { return profile_.Gold; }
    bool SpendGold(std::int32_t amount) { return announced(profile_.SpendGold(amount)); }
    std::int32_t GetCurrentItemAmount(ItemType type) const { return profile_.GetItemAmount(type); }
    bool AddItemToProfile(ItemType type, std::int32_t amount) { return announced(profile_.AddItem(type, amount)); }
    bool ConsumeItem(ItemType type) { return announced(profile_.ConsumeItem(type, 1)); }

    // Granting bundles and buying packs.
    void AddItemsToProfile(const ItemBundle& bundle);
    void AddItemPacksToProfile(const ItemsPack& pack) { AddItemsToProfile(pack.Contents); }
    // Every trade of the economy: takes the price (gold, items) from the profile, grants the
    // bundle and saves the profile, or refuses and changes nothing. A grant that would give
    // nothing now (hearts at the cap, GrantsAnything) is refused with HeartsFull. A save
    // that fails takes the trade back and refuses with SaveFailed. A player kept in memory only (no save
    // folder) trades without saving.
    PurchaseResult Buy(const ItemBundle& price, const ItemBundle& grant);
    // A shop pack for its gold price (Buy).
    bool ProcessBuyItemPack(const ItemsPack& pack);

    // Hearts.
    std::int32_t GetCurrentHeart() const { return profile_.Heart; }
    std::int32_t GetMaxHeart() const { return profile_.MaxHeart; }
    bool CanConsumeHeart() const;
    bool ConsumeHeart();
    bool AddHeart(std::int32_t amount) { return announced(profile_.AddHeart(amount)); }
    bool RefillHeart();
    bool IncMaxHeart();
    bool ActivateInfHeart(std::int32_t days);
    bool IsInInfiniteHeartTime() const { return profile_.isInfiniteHeart(); }
    TimeSpan GetRemainTimeInfiniteHeart() const { return profile_.getRemainedTimeInfiniteHeart(); }
    bool isFullHeart() const { return profile_.Heart >= profile_.MaxHeart; }
    void checkHeart();
    HeartSystem& GetHeartSystem() { return heartSystem; }

    // What the screens show, as observable values. Every change made through this facade,
    // every save and load and every pass of the heart routine tells them; a change written
    // straight into GetProfile() is told by the next of these. Reaching the values tells
    // first, so a new subscriber hears the profile's figures.
    PlayerValues& Values() {
        PublishValues();
        return values_;
    }
    void PublishValues() { values_.Take(profile_); }

    // Levels, stars and unlocks. A win that improves the level's best stars earns today's
    // spin and counts the stars gained toward the star challenge.
    std::int32_t GetCurrentMapId() const { return progress_.currentMapID; }
    void SetCurrentMap(std::int32_t mapId) { progress_.currentMapID = mapId; }
    std::int32_t GetCurrentPlayingLevel() const { return progress_.currentPlayingLevel; }
    void SetCurrentPlayingLevel(std::int32_t level) { progress_.currentPlayingLevel = level; }
    std::int32_t GetCurrentUnlockedLevel(std::int32_t mapId) { return progress_.GetUnlockedLevelsOfMap(mapId); }
    std::int32_t GetLevelStars(std::int32_t level) { return progress_.GetStarsOfLevel(level); }
    std::int32_t GetTotalStars(std::int32_t mapId) const { return progress_.GetTotalStarsOfMap(mapId); }
    void ProcessWinCurrentLevel(std::int32_t stars);
    // The end of a won level: records its stars for the level being played (as
    // ProcessWinCurrentLevel), the first level's guide as seen, and saves both records.
    // The record is kept for the screens that show the win (LastWin).
    const WinRecord& RecordWin(std::int32_t score, std::int32_t stars);
    // The last win recorded in this run, none before the first.
    const std::optional<WinRecord>& LastWin() const { return lastWin_; }
    void CheckUnlockMap(std::int32_t winLevel);
    std::int32_t getJustUnlockedMap() const { return JustUnlockedMaps; }
    void clearJustUnlockedMap() { JustUnlockedMaps = -1; }
    void clearJustUnlockLevels() { JustUnlockedLevels = -1; }
    std::int32_t LastPlayedLevel() const { return _lastLevel; }
    void SetLastPlayedLevel(std::int32_t level) { _lastLevel = level; }
    bool IsBoostItemUnlocked(std::int32_t slot) const;
    void CheckUnlockBoostItem(std::int32_t slot, std::int32_t level);
    bool IsIngameItemUnlocked(std::int32_t index) const;
    void CheckUnlockIngameItem(std::int32_t index, std::int32_t level);

    // The unlock threshold ("level_to_unlock") of every map of the map list, in list
    // order; the list's position is the map id. The data manager's map list unless one
    // was handed in (tests of the rules).
    void SetMapUnlockLevels(std::vector<std::int32_t> levelUnlocks) { mapUnlockLevels_ = std::move(levelUnlocks); }
    std::vector<std::int32_t> MapUnlockLevels() const;
    HomeReturnRecord& HomeRecord() { return homeRecord_; }

    // Daily challenges: adds the amount to every challenge of the type; nothing without a list.
    void fulfillingChallenge(ChallengeType type, std::int32_t amount);
    // On the first request of a calendar day later than the list's, three new challenges
    // replace the old ones; then the daily spin check runs. A clock set back to an earlier
    // day keeps the list (and its claims) as it is, as today's list when it was made more
    // than a day ahead of the clock.
    void CheckAndGenerateNewChallenge();
    const std::vector<DailyChallengeItem>& GetCurrentChallenges();
    // Today's challenges that are done and not yet claimed (the home screen's badge).
    std::int32_t CountClaimableChallenges();
    // Marks the challenge claimed, draws its reward from the shared random helper, grants
    // it and saves the profile. A position outside the list or a challenge already claimed
    // gives an empty bundle and changes nothing.
    ItemBundle ClaimChallengeReward(std::int32_t position);

    // The daily reward streak, from the shipped daily reward list. A clock set back a day
    // before the streak's day 1 offers nothing until that day comes again. The calendar
    // days of the daily features are trusted up to one day ahead of the clock; days further
    // ahead (a clock once set forward) are taken as today, so the player loses no day.
    bool CheckShowDailyReward();
    std::int64_t GetCurrentDailyRewardIndex() const { return profile_.DailyRewardIndex(); }
    // The streak's day index on a calendar day (the day a popup was opened for).
    std::int64_t GetDailyRewardIndexOn(DateTime day) const;
    // Claims the reward of the calendar day the offer was made for (today unless given),
    // doubled when a video was watched, grants it and saves the profile, as the challenge
    // and spin claims do: an offer made before midnight and taken after it gives the day
    // it showed, and the streak goes on. That day already claimed, or no reward for it,
    // gives an empty bundle and saves nothing.
    ItemBundle ClaimDailyReward(bool watchedAds);
    ItemBundle ClaimDailyReward(bool watchedAds, DateTime forDay);
    ItemBundle ClaimDailyReward(bool watchedAds, const std::vector<ItemBundle>& rewardsList);
    ItemBundle ClaimDailyReward(bool watchedAds, DateTime forDay, const std::vector<ItemBundle>& rewardsList);

    // What the home screen's challenges page shows: its locks (from the unlocked levels of
    // the first map), its lock text and the badge's count.
    struct ChallengesPage {
        bool showChallenges = true;
        bool showSpin = true;
        std::string lockText;
        std::int32_t completeChallenges = 0;  // done and not claimed, counted while shown
        bool spinPending = false;             // counted while shown
        std::int32_t Badge() const { return completeChallenges + (spinPending ? 1 : 0); }
    };
    static constexpr std::int32_t LEVEL_UNLOCK_CHALLENGES = 12;
    static constexpr std::int32_t LEVEL_UNLOCK_SPIN = 6;
    ChallengesPage GetChallengesPage();

    // A press on the daily spin's entry: when a spin is ready it is used at once and its
    // prize drawn, kept as pending until the wheel stops (the caller saves both, and the
    // spin popup opens); otherwise the toast to show.
    enum class SpinPress { Spin, ComeBackTomorrow, CollectAStar };
    static constexpr const char* COME_BACK_TOMORROW_TEXT = "Come back tomorrow \nfor more spins!";
    static constexpr const char* COLLECT_A_STAR_TEXT = "Collect one star each day \nto get free spin!";
    SpinPress PressDailySpin();
    // The prize the wheel stopped on: granted and saved, and no longer pending.
    void GrantSpinPrize(const ItemBundle& prize);
    // The wheel position of the pending prize, -1 for none.
    int PendingSpinPosition() const;

    // The daily spin: earned on a day a win improves a level's best stars, used once.
    // The two flags start again on a calendar day later than the last reset.
    void checkCurrentSpin();
    bool checkCanSpin() const { return profile_.unlockSpin && !profile_.claimSpin; }
    bool getUnlockSpin() const { return profile_.unlockSpin; }
    void unlockSpin() { profile_.unlockSpin = true; }
    void claimSpin() { profile_.claimSpin = true; }

    std::int32_t JustUnlockedMaps = -1;
    std::int32_t JustUnlockedLevels = -1;

private:
    friend class SingleInstance<PlayerManager, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<PlayerManager> MakeInstance();
    bool saved(bool ok);
    // A win's stars, challenges, spin and unlocks, in memory.
    void recordStars(std::int32_t stars);
    template <typename T>
    T announced(T result) {
        PublishValues();
        return result;
    }

    // The calendar days of the profile too far ahead of the clock become the given day.
    void takeBackDaysAhead(DateTime day);
    // A spin's prize left pending by a game that ended while the wheel was open or turning:
    // granted once, at the start, and saved.
    void grantPendingSpinPrize();

    std::filesystem::path folder_;
    bool _finishedInit = false;
    bool saveFailed_ = false;
    SaveCounts saveCounts_;
    LoadReport infoLoad_;
    LoadReport progressLoad_;
    Profile profile_;
    Progress progress_;
    HeartSystem heartSystem;
    std::int32_t _lastLevel = 0;
    std::vector<std::int32_t> mapUnlockLevels_;
    HomeReturnRecord homeRecord_;
    std::optional<WinRecord> lastWin_;
    PlayerValues values_;
    // The heart routine's passes, which also tell the values.
    std::vector<Subscription> heartPasses_;
};

}  // namespace Mahjong

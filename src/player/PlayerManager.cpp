/*
 * Holds the player's profile and progress in memory, loads both at construction and passes the
 * profile's figures on to the observable values. A win goes through recordStars, which updates
 * stars, spin, challenges and unlocks before anything is written. A trade goes through checks,
 * payment, grant and save, and is rolled back when the save fails. Failed writes of either record
 * or of the level in play share one flag, so the player is warned once. The data folder must be
 * set before the instance is made, because the constructor keeps its own copy.
 */
#include "player/PlayerManager.h"

#include "player/FileUtils.h"
#include "player/SaveFolderLock.h"
#include "utils/Log.h"

namespace Mahjong {
namespace {

// A function-local static is built on first use, so other static initialisers may set the folder
// without depending on initialisation order.
std::filesystem::path& dataFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::function<void()>& saveFailedHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void PlayerManager::SetPersistentDataPath(std::filesystem::path folder) { dataFolder() = std::move(folder); }
const std::filesystem::path& PlayerManager::PersistentDataPath() { return dataFolder(); }

std::unique_ptr<PlayerManager> PlayerManager::MakeInstance() { return std::make_unique<PlayerManager>(dataFolder()); }

void PlayerManager::SetSaveFailedHandler(std::function<void()> handler) { saveFailedHandler() = std::move(handler); }

// The heart system gets an accessor that captures this, which stays valid because the manager can
// be neither copied nor assigned.
PlayerManager::PlayerManager(std::filesystem::path folder)
    : folder_(std::move(folder)), heartSystem([this]() -> Profile& { return profile_; }) {
    // Leftover temporaries are a crashed save's only while no other copy of the game is
    // writing into the folder, which only the folder's lock tells.
    if (!folder_.empty() && SaveFolderLock::IsHeldByThisProcess(folder_)) {
        FileUtils::RemoveStaleTemporaries(PlayerInfoPath());
        FileUtils::RemoveStaleTemporaries(PlayerProgressPath());
        FileUtils::RemoveStaleTemporaries(LevelInPlayPath());
    }
    // Both records must be in place before the pending prize is granted, or the load would
    // overwrite the grant.
    LoadPlayerInfo();
    LoadPlayerProgress();
    grantPendingSpinPrize();
    // A pass may bring hearts back, end unlimited hearts or follow a change written
    // straight into the profile: the values hear of it within a second.
    heartPasses_.push_back(heartSystem.ReactiveHeart.Subscribe([this](int) { PublishValues(); }));
    // heartPasses_ is the last member declared and so the first destroyed: the callbacks are
    // dropped while the heart system and the values they use still exist.
    heartPasses_.push_back(heartSystem.RemainedSeconds.Subscribe([this](int) { PublishValues(); }));
}

void PlayerManager::Init() {
    if (_finishedInit) return;
    // Set before the routine starts, because its first pass runs at once and notifies subscribers;
    // one that calls Init again returns early.
    _finishedInit = true;
    heartSystem.startMonitoringHeart();
}

std::filesystem::path PlayerManager::PlayerInfoPath() const {
    return folder_ / std::string(Constant::PLAYER_INFO_FILE_NAME);
}
std::filesystem::path PlayerManager::PlayerProgressPath() const {
    return folder_ / std::string(Constant::PLAYER_PROGRESS_FILE_NAME);
}

// Passes the write's result through and warns on the first failure only. A later success does not
// clear the flag, and a handler installed after the first failure is not called in this run.
bool PlayerManager::saved(bool ok) {
    if (!ok && !saveFailed_) {
        // Raised before the handler runs, so a handler that itself tries to save and fails does
        // not call itself again.
        saveFailed_ = true;
        if (saveFailedHandler()) saveFailedHandler()();
    }
    return ok;
}

bool PlayerManager::SavePlayerInfo() {
    // Having no folder is not treated as a failed write: the count stays as it is and the
    // save-failed handler is not called.
    if (folder_.empty()) {
        Log::Error("Save failed: no persistent data folder for the profile");
        return false;
    }
    PublishValues();
    // Counted before the write, so an attempt that fails is included.
    ++saveCounts_.playerInfo;
    return saved(FileUtils::Save(PlayerInfoPath(), profile_));
}

bool PlayerManager::SavePlayerProgress() {
    if (folder_.empty()) {
        Log::Error("Save failed: no persistent data folder for the progress");
        return false;
    }
    ++saveCounts_.playerProgress;
    return saved(FileUtils::Save(PlayerProgressPath(), progress_));
}

bool PlayerManager::Save() {
    // Two separate statements rather than one && expression, so the progress is still written when
    // the profile cannot be.
    const bool info = SavePlayerInfo();
    const bool progress = SavePlayerProgress();
    return info && progress;
}

void PlayerManager::LoadPlayerInfo() {
    std::optional<Profile> loaded;
    // Cleared first, so that a reload never leaves the outcome of an earlier load for LoadNotice
    // to report.
    infoLoad_ = LoadReport{};
    if (!folder_.empty()) loaded = FileUtils::Load<Profile>(PlayerInfoPath(), &infoLoad_);
    // When nothing could be loaded the player starts from a default profile; whatever was in
    // memory is replaced either way.
    profile_ = loaded ? std::move(*loaded) : Profile{};
    PublishValues();
}

void PlayerManager::LoadPlayerProgress() {
    std::optional<Progress> loaded;
    progressLoad_ = LoadReport{};
    if (!folder_.empty()) loaded = FileUtils::Load<Progress>(PlayerProgressPath(), &progressLoad_);
    progress_ = loaded ? std::move(*loaded) : Progress{};
}

std::filesystem::path PlayerManager::LevelInPlayPath() const { return folder_ / LEVEL_IN_PLAY_FILE_NAME; }

bool PlayerManager::SaveLevelInPlay(const std::string& text) {
    if (folder_.empty()) return false;
    const auto r = FileIO::WriteFileAtomic(LevelInPlayPath(), text);
    if (!r) Log::Error("Save failed: " + r.error);
    // Goes through saved like the two records, so a failed write here can be the one that triggers
    // the player's warning.
    return saved(r.ok);
}

std::optional<std::string> PlayerManager::LoadLevelInPlay() {
    if (folder_.empty()) return std::nullopt;
    const auto path = LevelInPlayPath();
    std::error_code ec;
    // An absent file is the normal case and returns without a log entry. symlink_status does not
    // follow links, so a dangling link counts as present and is handled below as unreadable.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string problem;
    auto text = FileIO::ReadFile(path, FileIO::MAX_SAVE_FILE_BYTES, &problem);
    if (!text) {
        Log::Info("Load Error: " + path.string() + ": " + problem);
        FileUtils::KeepAside(path);
    }
    return text;
}

void PlayerManager::ClearLevelInPlay() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove(LevelInPlayPath(), ec);
    // remove reports a missing file through its return value and not through ec, so clearing twice
    // logs nothing.
    if (ec) Log::Error("cannot remove " + LevelInPlayPath().string() + ": " + ec.message());
}

std::string PlayerManager::LoadNotice() const {
    using Outcome = LoadReport::Outcome;
    const bool reset = infoLoad_.outcome == Outcome::Reset || progressLoad_.outcome == Outcome::Reset;
    const bool restored = infoLoad_.outcome == Outcome::Restored || progressLoad_.outcome == Outcome::Restored;
    // A reset outranks a restore: if one record was reset and the other restored, the player hears
    // about the loss.
    if (reset) return "Your saved game could not be read.";
    if (restored) return "Your previous save was restored.";
    return {};
}

// ---- Bundles and packs.

void PlayerManager::AddItemsToProfile(const ItemBundle& bundle) {
    // Heart types have their own rules. RefillHeart and IncMaxHeart ignore the amount, and
    // InfiniteHeart reads it as days; types without a case go to the inventory.
    for (const auto& [type, n] : bundle) {
        switch (type) {
            case ItemType::Gold:
                profile_.AddGold(n);
                break;
            case ItemType::RefillHeart:
                profile_.RefillHeart();
                break;
            case ItemType::AddHeart:
                profile_.AddHeart(n);
                break;
            case ItemType::IncMaxHeart:
                profile_.IncMaxHeart();
                break;
            case ItemType::InfiniteHeart:
                ActivateInfHeart(n);
                break;
            default:
                profile_.AddItem(type, n);
                break;
        }
    }
    PublishValues();
}

std::string_view PurchaseRefusalText(PurchaseRefusal refusal) {
    switch (refusal) {
        case PurchaseRefusal::NotEnoughGold: return "Not enough gold!";
        case PurchaseRefusal::NotEnoughItems: return "Not enough items!";
        case PurchaseRefusal::NotForSale: return "This cannot be bought!";
        case PurchaseRefusal::SaveFailed: return "The game could not be saved!";
        case PurchaseRefusal::HeartsFull: return "Your hearts are full!";
        case PurchaseRefusal::None: break;
    }
    return "";
}

namespace {

// What a price may hold: gold and the inventory's items, not hearts.
bool Payable(ItemType type) {
    switch (type) {
        case ItemType::RefillHeart:
        case ItemType::AddHeart:
        case ItemType::IncMaxHeart:
        case ItemType::InfiniteHeart:
            return false;
        // A new heart type has to be added to the list above, otherwise it counts as payable and
        // Buy looks it up in the inventory.
        default:
            return true;
    }
}

}  // namespace

// One useful entry is enough. With 5 hearts of 5, a refill alone gives false, while a refill plus
// 100 gold gives true. Unlimited hearts count as full here, yet more unlimited days still count as
// a gain through the default case.
bool GrantsAnything(const ItemBundle& grant, const Profile& profile) {
    const bool heartsFull = profile.Heart >= profile.MaxHeart || profile.isInfiniteHeart();
    for (const auto& [type, n] : grant) {
        switch (type) {
            case ItemType::RefillHeart:
                if (!heartsFull) return true;
                break;
            case ItemType::AddHeart:
                if (n > 0 && !heartsFull) return true;
                break;
            case ItemType::IncMaxHeart:
                return true;
            default:
                if (n > 0) return true;
                break;
        }
    }
    return false;
}

PurchaseResult PlayerManager::Buy(const ItemBundle& price, const ItemBundle& grant) {
    // Every check comes first, so that a refusal changes nothing.
    for (const auto& [type, n] : price) {
        // A negative price would pay the player instead of charging, so it is refused along with
        // heart types.
        if (n < 0 || !Payable(type)) return {PurchaseRefusal::NotForSale};
    }
    for (const auto& [type, n] : grant) {
        if (n < 0) return {PurchaseRefusal::NotForSale};
    }
    // Hearts the player cannot receive (the countdown may have filled them while the shop
    // was open) are not sold, whatever the screen still offers.
    if (!grant.Empty() && !GrantsAnything(grant, profile_)) return {PurchaseRefusal::HeartsFull};
    for (const auto& [type, n] : price) {
        if (type == ItemType::Gold) {
            if (profile_.Gold < n) return {PurchaseRefusal::NotEnoughGold};
        } else if (profile_.GetItemAmount(type) < n) {
            return {PurchaseRefusal::NotEnoughItems};
        }
    }
    // The snapshot covers the whole profile, since a grant may touch gold, items, hearts and
    // timers, and one assignment then undoes all of it.
    const Profile before = profile_;
    for (const auto& [type, n] : price) {
        if (type == ItemType::Gold) {
            profile_.SpendGold(n);
        } else {
            profile_.ConsumeItem(type, n);
        }
    }
    AddItemsToProfile(grant);
    // An in-memory player skips the save here; calling SavePlayerInfo without a folder would
    // return false and undo every trade.
    if (!folder_.empty() && !SavePlayerInfo()) {
        profile_ = before;
        // Subscribers already heard the traded figures from AddItemsToProfile, so they must be
        // told the restored ones.
        PublishValues();
        return {PurchaseRefusal::SaveFailed};
    }
    return {};
}

// Only success or failure comes back; a caller that needs the reason for a refusal has to use Buy.
bool PlayerManager::ProcessBuyItemPack(const ItemsPack& pack) { return Buy(GoldPrice(pack.Price), pack.Contents).ok(); }

// ---- Hearts.

bool PlayerManager::CanConsumeHeart() const { return profile_.isInfiniteHeart() || profile_.Heart >= 1; }

bool PlayerManager::ConsumeHeart() {
    // During unlimited hearts a play succeeds without lowering the count.
    if (profile_.isInfiniteHeart()) return true;
    return announced(profile_.SpendHeart(1));
}

bool PlayerManager::RefillHeart() {
    profile_.RefillHeart();
    return announced(true);
}

bool PlayerManager::IncMaxHeart() {
    profile_.IncMaxHeart();
    return announced(true);
}

bool PlayerManager::ActivateInfHeart(std::int32_t days) {
    profile_.ActivateInfiniteHeart(TimeSpan::FromDays(days));
    return announced(true);
}

void PlayerManager::checkHeart() {
    // While hearts are unlimited the stored count is kept at the cap, so the player has full
    // hearts when that time ends. Otherwise this only publishes.
    if (profile_.isInfiniteHeart()) profile_.Heart = profile_.MaxHeart;
    PublishValues();
}

// ---- Levels and unlocks.

void PlayerManager::ProcessWinCurrentLevel(std::int32_t stars) {
    recordStars(stars);
    // Writes the progress alone. The spin and challenge changes made by recordStars live in the
    // profile and reach the disk with its next save.
    SavePlayerProgress();
}

void PlayerManager::recordStars(std::int32_t stars) {
    const std::int32_t level = progress_.currentPlayingLevel;
    // Read before the new stars are stored, since the gain is measured against it.
    const std::int32_t old = progress_.GetStarsOfLevel(level);
    progress_.SetStarsOfLevel(level, stars);
    if (stars > old) {
        // A star earned before the home screen's first look today still earns today's spin.
        checkCurrentSpin();
        // Has to follow checkCurrentSpin: on a new day that call resets the spin flags, and would
        // wipe this one if it ran afterwards.
        profile_.unlockSpin = true;
        // Only the improvement counts: going from 1 star to 3 adds 2, and repeating a 3-star win
        // adds nothing.
        fulfillingChallenge(ChallengeType::CollectStars, stars - old);
        homeRecord_.lastPlayedLevel = level;
        homeRecord_.lastPlayedLevelStar = old;
        homeRecord_.lastPlayedLevelCurrentStar = stars;
    } else {
        homeRecord_.lastPlayedLevel = 0;
        homeRecord_.lastPlayedLevelStar = 0;
        homeRecord_.lastPlayedLevelCurrentStar = 0;
    }
    CheckUnlockMap(level);
}

const WinRecord& PlayerManager::RecordWin(std::int32_t score, std::int32_t stars) {
    WinRecord win;
    win.level = progress_.currentPlayingLevel;
    win.score = score;
    win.stars = stars;
    // Must be taken before recordStars, which stores the new stars for this level.
    win.starsBefore = progress_.GetStarsOfLevel(win.level);
    recordStars(stars);
    if (win.level == 1) profile_.level1SelectTutorialDone = true;
    // CheckUnlockMap, run inside recordStars, has just reset and refilled both fields, so they
    // describe this win alone.
    win.openedLevel = JustUnlockedLevels;
    win.openedMap = JustUnlockedMaps;
    win.gold = profile_.Gold;
    // Both records: the progress holds the stars and what opened, the profile the spin
    // earned and the challenges counted.
    win.saved = Save();
    lastWin_ = win;
    // The reference points into lastWin_, so the next recorded win overwrites what it shows.
    return *lastWin_;
}

std::vector<std::int32_t> PlayerManager::MapUnlockLevels() const {
    // An empty handed-in list means none was given, so it cannot be used to say that there are no
    // maps.
    if (!mapUnlockLevels_.empty()) return mapUnlockLevels_;
    try {
        return DataManager::Instance().MapUnlockLevels();
    } catch (const DataError& e) {
        // The win still counts; only the maps cannot open without their list.
        Log::Error(std::string("no map can unlock: ") + e.what());
        return {};
    }
}

void PlayerManager::CheckUnlockMap(std::int32_t winLevel) {
    const std::int32_t mapId = progress_.currentMapID;
    const std::int32_t a = progress_.GetUnlockedLevelsOfMap(mapId);
    JustUnlockedMaps = -1;
    JustUnlockedLevels = -1;
    Log::Info("currentUnlockedLevel:" + std::to_string(a) + ", currentPlayingLevel" +
              std::to_string(progress_.currentPlayingLevel));
    // Only a win on the newest open level opens the next one. If a map had 20 levels, winning
    // level 27 with 7 open gives 27 % 20 = 7 and opens the eighth; replaying level 25 gives 5 and
    // opens nothing.
    if (a < Constant::TOTAL_LEVEL_EACH_MAP && a == progress_.currentPlayingLevel % Constant::TOTAL_LEVEL_EACH_MAP) {
        progress_.SetUnlockedLevelsOfMap(mapId, a + 1);
        JustUnlockedLevels = winLevel + 1;
        homeRecord_.shouldPlayAnimUnlockNewLevel = true;
        Log::Info("just unlocked level:Map" + std::to_string(mapId) + " " + std::to_string(a + 1));
    }
    const std::vector<std::int32_t> thresholds = MapUnlockLevels();
    // Every threshold is tested, not just the next, so a map missed when the list could not be
    // read opens on a later win that reaches its threshold.
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        const auto id = static_cast<std::int32_t>(i);
        // The test for zero open levels keeps a map already in progress from being set back to 1.
        // If one win opens several maps, JustUnlockedMaps keeps the last.
        if (winLevel >= thresholds[i] && progress_.GetUnlockedLevelsOfMap(id) <= 0) {
            progress_.SetUnlockedLevelsOfMap(id, 1);
            JustUnlockedMaps = id;
            Log::Info("just unlocked Map:Map" + std::to_string(id) + " ");
        }
    }
}

bool PlayerManager::IsBoostItemUnlocked(std::int32_t slot) const {
    return slot >= 0 && slot < static_cast<std::int32_t>(progress_.unlockedBoostItem.size()) &&
           progress_.unlockedBoostItem[static_cast<std::size_t>(slot)];
}

void PlayerManager::CheckUnlockBoostItem(std::int32_t slot, std::int32_t level) {
    // The range check precedes the cast, since a negative slot would turn into a huge index. The
    // level table is read with the same index and needs an entry for each slot.
    if (slot < 0 || slot >= static_cast<std::int32_t>(progress_.unlockedBoostItem.size())) return;
    const auto i = static_cast<std::size_t>(slot);
    // Unlocks go one way: a lower level passed later leaves the flag set. The change stays in
    // memory until the progress is saved.
    if (!progress_.unlockedBoostItem[i] && level >= Constant::LEVEL_UNLOCK_BOOST_ITEM[i])
        progress_.unlockedBoostItem[i] = true;
}

bool PlayerManager::IsIngameItemUnlocked(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(progress_.unlockedIngameItem.size()) &&
           progress_.unlockedIngameItem[static_cast<std::size_t>(index)];
}

void PlayerManager::CheckUnlockIngameItem(std::int32_t index, std::int32_t level) {
    if (index < 0 || index >= static_cast<std::int32_t>(progress_.unlockedIngameItem.size())) return;
    const auto i = static_cast<std::size_t>(index);
    if (!progress_.unlockedIngameItem[i] && level >= Constant::LEVEL_UNLOCK_INGAME_ITEM[i])
        progress_.unlockedIngameItem[i] = true;
}

void PlayerManager::fulfillingChallenge(ChallengeType type, std::int32_t amount) {
    if (!profile_.currentChallenges) return;
    for (auto& challenge : *profile_.currentChallenges) {
        if (challenge.challengeType == type) {
            // Added in 64 bits and then clamped, so a counter at 2147483647 stays there instead of
            // overflowing.
            const std::int64_t sum = static_cast<std::int64_t>(challenge.current) + amount;
            challenge.current = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        }
    }
}

}  // namespace Mahjong

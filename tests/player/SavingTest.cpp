#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/TempDir.h"
#include "player/FileUtils.h"
#include "player/PlayerManager.h"
#include "player/SaveFolderLock.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

namespace {

class SavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerManager::SetPersistentDataPath(dir.path());
        PlayerManager::ResetInstance();
    }
    void TearDown() override {
        PlayerManager::ResetInstance();
        PlayerManager::SetPersistentDataPath({});
    }
    void write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(FileIO::WriteFileAtomic(dir / name, bytes));
    }

    // Time stands still at this moment unless a test moves it, which makes the heart refill below
    // exact.
    ScopedFakeClock clock{DateTime::FromCivil(2026, 4, 1, 10)};
    TempDir dir;
};

// The amount of gold serves as a label that tells which of several saves a load returned.
Profile profileWithGold(std::int32_t gold) {
    Profile p;
    p.Gold = gold;
    return p;
}

}  // namespace

TEST_F(SavingTest, FirstStartHasDefaultsAndLogsNothingAboutLoading) {
    // Must exist before the first Instance() call, because loading happens, and logs, while the
    // instance is created.
    LogCapture log;
    auto& pm = PlayerManager::Instance();
    EXPECT_EQ(pm.GetCurrentGold(), 1000);
    EXPECT_EQ(pm.GetCurrentHeart(), 5);
    EXPECT_EQ(pm.GetMaxHeart(), 5);
    for (int i = 0; i < ITEM_TYPE_COUNT; ++i) EXPECT_EQ(pm.GetCurrentItemAmount(static_cast<ItemType>(i)), 0);
    EXPECT_EQ(pm.GetCurrentMapId(), 0);
    EXPECT_EQ(pm.GetCurrentUnlockedLevel(0), 1);
    EXPECT_EQ(pm.GetLevelStars(1), 0);
    EXPECT_EQ(pm.JustUnlockedMaps, -1);
    EXPECT_EQ(pm.JustUnlockedLevels, -1);
    // A missing file is a normal first start, not a load error.
    EXPECT_EQ(log.Text(), "");
}

TEST_F(SavingTest, BothRecordsSurviveARestart) {
    {
        auto& pm = PlayerManager::Instance();
        pm.GetProfile().Gold = 77;
        pm.GetProfile().currentChallenges = std::vector<DailyChallengeItem>{
            {ChallengeType::MatchTile, 0, 4, 20, false}};
        pm.GetProfile().claimedRewardArray[6] = true;
        pm.GetProgress().SetStarsOfLevel(3, 2);
        pm.GetProgress().currentMapID = 1;
        EXPECT_TRUE(pm.Save());
    }
    const Profile savedProfile = PlayerManager::Instance().GetProfile();
    const Progress savedProgress = PlayerManager::Instance().GetProgress();
    PlayerManager::ResetInstance();
    auto& again = PlayerManager::Instance();
    EXPECT_EQ(again.GetProfile(), savedProfile);
    EXPECT_EQ(again.GetProgress(), savedProgress);
    EXPECT_TRUE(std::filesystem::exists(dir / "playerInfo"));
    EXPECT_TRUE(std::filesystem::exists(dir / "playerProgress"));
}

TEST_F(SavingTest, RandomBytesInTheProfileGiveANewProfileAndKeepTheProgress) {
    Progress progress;
    progress.currentMapID = 3;
    ASSERT_TRUE(FileUtils::Save(dir / "playerProgress", progress));
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end: 5 leading bytes and 25 characters make 30.
    const std::string junk("\x1b\x00\x00\x00\x02this is not a save at all", 30);
    write("playerInfo", junk);
    LogCapture log;
    auto& pm = PlayerManager::Instance();
    EXPECT_TRUE(log.Contains("Load Error")) << log.Text();
    EXPECT_EQ(pm.GetProfile(), Profile{});
    // The records load independently, so a lost profile does not cost the player the progress.
    EXPECT_EQ(pm.GetCurrentMapId(), 3);
    // The damaged file is kept aside, under a name no save writes, with its bytes as they were.
    EXPECT_FALSE(std::filesystem::exists(dir / "playerInfo"));
    // keptAsideAs is a bare file name, relative to the save folder.
    const std::string aside = pm.PlayerInfoLoad().keptAsideAs;
    ASSERT_EQ(aside.rfind("playerInfo.unreadable-", 0), 0u) << aside;
    EXPECT_EQ(FileIO::ReadFile(dir / aside, FileIO::MAX_SAVE_FILE_BYTES).value(), junk);
    EXPECT_TRUE(log.Contains("kept the unreadable")) << log.Text();
    // Each record has its own report: the profile counts as reset while the progress below counts
    // as loaded.
    EXPECT_EQ(pm.PlayerInfoLoad().outcome, LoadReport::Outcome::Reset);
    EXPECT_NE(pm.LoadNotice(), "");
    EXPECT_EQ(pm.PlayerProgressLoad().outcome, LoadReport::Outcome::Loaded);
}

TEST_F(SavingTest, DamagedFileFallsBackToThePreviousGoodSave) {
    const auto path = dir / "playerInfo";
    ASSERT_TRUE(FileUtils::Save(path, profileWithGold(100)));
    // The second save turns the first into the backup: 200 is now current and 100 is kept.
    ASSERT_TRUE(FileUtils::Save(path, profileWithGold(200)));
    EXPECT_EQ(FileUtils::Load<Profile>(FileUtils::BackupPath(path))->Gold, 100);

    const std::string good = *FileIO::ReadFile(path, FileIO::MAX_SAVE_FILE_BYTES);
    write("playerInfo", good.substr(0, good.size() / 2));  // a truncated file
    {
        LogCapture log;
        // Half a file fails to load, so the result is the backup's 100 and not the lost 200. The
        // log names both the error and the fallback.
        const auto loaded = FileUtils::Load<Profile>(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Gold, 100);
        EXPECT_TRUE(log.Contains("Load Error")) << log.Text();
        EXPECT_TRUE(log.Contains("backup")) << log.Text();
    }
    // Saving over the damaged file must not make the damaged file the backup.
    ASSERT_TRUE(FileUtils::Save(path, profileWithGold(300)));
    EXPECT_EQ(FileUtils::Load<Profile>(path)->Gold, 300);
    // Still 100: a current file that cannot be read is not promoted to backup, or the last good
    // copy would be lost at the very moment it is needed.
    EXPECT_EQ(FileUtils::Load<Profile>(FileUtils::BackupPath(path))->Gold, 100);

    // The facade takes the same way.
    write("playerInfo", "garbage");
    EXPECT_EQ(PlayerManager::Instance().GetCurrentGold(), 100);
}

TEST_F(SavingTest, BackupIsThePreviousVersionAndAnUnchangedSaveKeepsIt) {
    const auto path = dir / "playerProgress";
    Progress p;
    // After the three rounds the current file holds 3 and the backup 2; version 1 is gone, since
    // there is one backup.
    for (int v : {1, 2, 3}) {
        p.currentPlayingLevel = v;
        ASSERT_TRUE(FileUtils::Save(path, p));
    }
    // If this save rotated the files as well, the backup would become a second copy of 3 and the
    // older version 2 would be lost.
    ASSERT_TRUE(FileUtils::Save(path, p));  // same content again
    EXPECT_EQ(FileUtils::Load<Progress>(path)->currentPlayingLevel, 3);
    EXPECT_EQ(FileUtils::Load<Progress>(FileUtils::BackupPath(path))->currentPlayingLevel, 2);
}

// A level saves the profile after every turn: only a save that writes is logged.
TEST_F(SavingTest, OnlyASaveThatWritesIsLogged) {
    const auto path = dir / "playerProgress";
    // The whole expected log of a save that writes; the comparison below is exact, so an
    // additional line would fail too.
    const std::string line = "Save " + path.string() + "\n";
    Progress p;
    struct Case {
        int level;
        bool logged;
    };
    // Each level is saved twice in a row: the first save brings new content and logs, the second
    // finds the same content and stays silent.
    for (const Case& c : {Case{1, true}, Case{1, false}, Case{2, true}, Case{2, false}}) {
        p.currentPlayingLevel = c.level;
        // A fresh capture per round, so the text holds the log of this one save.
        LogCapture log;
        ASSERT_TRUE(FileUtils::Save(path, p));
        EXPECT_EQ(log.Text(), c.logged ? line : "") << "level " << c.level;
    }
    EXPECT_EQ(FileUtils::Load<Progress>(path)->currentPlayingLevel, 2);
}

TEST_F(SavingTest, BothFilesDamagedGiveDefaultsWithLoadError) {
    write("playerProgress", "bad");
    // The backup is damaged as well, which leaves nothing to fall back to; each of the two files
    // is reported under its own path.
    write("playerProgress.bak", std::string(40, '\x01'));
    LogCapture log;
    EXPECT_EQ(PlayerManager::Instance().GetProgress(), Progress{});
    EXPECT_TRUE(log.Contains("Load Error: " + (dir / "playerProgress").string()));
    EXPECT_TRUE(log.Contains("Load Error: " + (dir / "playerProgress.bak").string()));
}

TEST_F(SavingTest, OtherRecordInTheFileIsALoadError) {
    // A sound file with the wrong kind of record in it. It is the first save here, so there is no
    // backup and the load returns nothing.
    ASSERT_TRUE(FileUtils::Save(dir / "playerInfo", Progress{}));
    LogCapture log;
    EXPECT_FALSE(FileUtils::Load<Profile>(dir / "playerInfo"));
    EXPECT_TRUE(log.Contains("Load Error")) << log.Text();
}

TEST_F(SavingTest, MissingMainFileWithABackupUsesTheBackup) {
    ASSERT_TRUE(FileUtils::Save(dir / "playerInfo", profileWithGold(5)));
    ASSERT_TRUE(FileUtils::Save(dir / "playerInfo", profileWithGold(6)));
    // The first save of 5 became the backup when 6 was written. With the current file gone, the
    // load gives 5 rather than treating this as a first start.
    std::filesystem::remove(dir / "playerInfo");
    EXPECT_EQ(FileUtils::Load<Profile>(dir / "playerInfo")->Gold, 5);
}

TEST_F(SavingTest, FailedSaveIsLoggedAndChangesNothing) {
    // A manager of its own, apart from the shared instance, on a folder that does not exist.
    // Saving does not create the missing folders, as the last check on "no" shows.
    PlayerManager pm(dir / "no" / "such" / "folder");
    pm.GetProfile().Gold = 4321;
    // Copies to compare with later: a failed save must leave the records in memory as they were.
    const Profile before = pm.GetProfile();
    const Progress progressBefore = pm.GetProgress();
    LogCapture log;
    EXPECT_FALSE(pm.SavePlayerInfo());
    EXPECT_FALSE(pm.Save());
    EXPECT_TRUE(log.Contains("error: Save failed")) << log.Text();
    EXPECT_EQ(pm.GetProfile(), before);
    EXPECT_EQ(pm.GetProgress(), progressBefore);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));

    // An empty path joined with a file name would be relative to the working directory; the save
    // is refused instead.
    PlayerManager noFolder{std::filesystem::path{}};
    EXPECT_FALSE(noFolder.SavePlayerProgress());
}

TEST_F(SavingTest, CreationClearsTemporariesOfInterruptedSaves) {
    write("playerInfo.tmp123-0", "half");
    write("playerInfo.bak.tmp", "half");
    write("playerInfo.bak.tmp77-1", "half");
    write("playerInfo.bak", SaveFormat::Encode(profileWithGold(12)));
    write("playerProgress.tmp9-4", "half");
    write("keep.me", "other");
    SaveFolderLock lock(dir.path());
    ASSERT_TRUE(lock.held()) << lock.error();
    PlayerManager::Instance();
    EXPECT_FALSE(std::filesystem::exists(dir / "playerInfo.tmp123-0"));
    EXPECT_FALSE(std::filesystem::exists(dir / "playerInfo.bak.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "playerInfo.bak.tmp77-1"));
    EXPECT_TRUE(std::filesystem::exists(dir / "playerInfo.bak"));  // a backup is not a leftover
    EXPECT_FALSE(std::filesystem::exists(dir / "playerProgress.tmp9-4"));
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.me"));
}

TEST_F(SavingTest, InventoryAndGoldRefuseWithoutChange) {
    auto& pm = PlayerManager::Instance();
    EXPECT_TRUE(pm.AddItemToProfile(ItemType::Hint, 1));
    EXPECT_TRUE(pm.ConsumeItem(ItemType::Hint));
    EXPECT_FALSE(pm.ConsumeItem(ItemType::Hint));
    EXPECT_EQ(pm.GetCurrentItemAmount(ItemType::Hint), 0);

    EXPECT_FALSE(pm.SpendGold(1001));
    EXPECT_EQ(pm.GetCurrentGold(), 1000);
    EXPECT_FALSE(pm.SpendGold(-50));
    EXPECT_EQ(pm.GetCurrentGold(), 1000);
    EXPECT_TRUE(pm.SpendGold(1000));
    EXPECT_EQ(pm.GetCurrentGold(), 0);

    Profile& p = pm.GetProfile();
    for (int bad : {0, -3}) {
        EXPECT_FALSE(p.AddItem(ItemType::Bomb, bad));
        EXPECT_FALSE(p.AddGold(bad));
    }
    EXPECT_EQ(p.GetItemAmount(ItemType::Bomb), 0);
    EXPECT_EQ(p.Gold, 0);
    p.Inventory.Remove(ItemType::Bee);
    EXPECT_FALSE(p.ConsumeItem(ItemType::Bee, 0));  // no entry at all
    EXPECT_TRUE(p.AddItem(ItemType::Bee, 2));       // makes the entry again
    EXPECT_EQ(p.GetItemAmount(ItemType::Bee), 2);
    p.Gold = Profile::MAX_GOLD - 1;
    EXPECT_TRUE(p.AddGold(10));
    EXPECT_EQ(p.Gold, Profile::MAX_GOLD);  // no wrap-around to a negative purse
}

// Grants stop at the top of each range, so what the game saves it reads back: gold,
// an item count and the heart cap at their largest survive a restart.
TEST_F(SavingTest, GrantsStopAtTheTopOfTheirRangeAndStillRead) {
    {
        auto& pm = PlayerManager::Instance();
        Profile& p = pm.GetProfile();
        p.Gold = Profile::MAX_GOLD - 5;
        EXPECT_TRUE(p.AddGold(INT32_MAX));
        EXPECT_EQ(p.Gold, Profile::MAX_GOLD);
        EXPECT_TRUE(p.AddItem(ItemType::Bomb, INT32_MAX));
        EXPECT_TRUE(p.AddItem(ItemType::Bomb, 7));
        EXPECT_EQ(p.GetItemAmount(ItemType::Bomb), Profile::MAX_ITEM_COUNT);
        p.MaxHeart = Profile::MAX_HEART_CAP - 1;
        p.IncMaxHeart();
        p.IncMaxHeart();
        EXPECT_EQ(p.MaxHeart, Profile::MAX_HEART_CAP);
        EXPECT_EQ(p.Heart, Profile::MAX_HEART_CAP);
        ASSERT_TRUE(pm.Save());
    }
    const Profile saved = PlayerManager::Instance().GetProfile();
    PlayerManager::ResetInstance();
    LogCapture log;
    EXPECT_EQ(PlayerManager::Instance().GetProfile(), saved);
    EXPECT_FALSE(log.Contains("Load Error")) << log.Text();
}

// A record out of range is damage: kept aside and the backup read in its place.
TEST_F(SavingTest, AProfileOutOfRangeIsKeptAsideAndTheBackupRead) {
    const auto path = dir / "playerInfo";
    ASSERT_TRUE(FileUtils::Save(path, profileWithGold(100)));
    ASSERT_TRUE(FileUtils::Save(path, profileWithGold(200)));
    Profile rich = profileWithGold(-500);  // no play makes it; the file is sealed all the same
    write("playerInfo", SaveFormat::Encode(rich));
    LogCapture log;
    auto& pm = PlayerManager::Instance();
    EXPECT_EQ(pm.GetCurrentGold(), 100);
    EXPECT_TRUE(log.Contains("Gold -500 is outside")) << log.Text();
    EXPECT_EQ(pm.PlayerInfoLoad().outcome, LoadReport::Outcome::Restored);
    EXPECT_EQ(pm.LoadNotice(), "Your previous save was restored.");
    ASSERT_FALSE(pm.PlayerInfoLoad().keptAsideAs.empty());
    EXPECT_EQ(FileIO::ReadFile(dir / pm.PlayerInfoLoad().keptAsideAs, FileIO::MAX_SAVE_FILE_BYTES).value(),
              SaveFormat::Encode(rich));
}

namespace {

// The contents of every copy of `name` kept aside in the folder.
std::vector<std::string> keptAside(const TempDir& dir, const std::string& name) {
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind(name + ".unreadable-", 0) == 0)
            kept.push_back(FileIO::ReadFile(e.path(), FileIO::MAX_SAVE_FILE_BYTES).value_or("?"));
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace

// Both the file and its backup damaged: neither is written over by the saves that follow.
TEST_F(SavingTest, ADamagedBackupIsKeptAsideNotReplaced) {
    write("playerInfo", "damaged file");
    write("playerInfo.bak", "damaged backup");
    {
        auto& pm = PlayerManager::Instance();
        EXPECT_EQ(pm.PlayerInfoLoad().outcome, LoadReport::Outcome::Reset);
        EXPECT_EQ(pm.LoadNotice(), "Your saved game could not be read.");
        for (int gold : {10, 20, 30}) {
            pm.GetProfile().Gold = gold;
            ASSERT_TRUE(pm.SavePlayerInfo());
        }
    }
    EXPECT_EQ(keptAside(dir, "playerInfo"), (std::vector<std::string>{"damaged file"}));
    EXPECT_EQ(keptAside(dir, "playerInfo.bak"), (std::vector<std::string>{"damaged backup"}));
    EXPECT_EQ(FileUtils::Load<Profile>(dir / "playerInfo.bak")->Gold, 20);

    // Only the backup damaged, under a good file: the next save that writes keeps it aside.
    write("playerProgress", SaveFormat::Encode(Progress{}));
    write("playerProgress.bak", "damaged progress backup");
    PlayerManager::ResetInstance();
    auto& pm = PlayerManager::Instance();
    pm.GetProgress().currentMapID = 1;
    ASSERT_TRUE(pm.SavePlayerProgress());
    EXPECT_EQ(keptAside(dir, "playerProgress.bak"), (std::vector<std::string>{"damaged progress backup"}));
    EXPECT_EQ(FileUtils::Load<Progress>(dir / "playerProgress.bak"), Progress{});

    // A backup alone, damaged: the game could not be read, and the backup is kept.
    std::filesystem::remove(dir / "playerInfo");
    write("playerInfo.bak", "only a damaged backup");
    PlayerManager::ResetInstance();
    EXPECT_EQ(PlayerManager::Instance().PlayerInfoLoad().outcome, LoadReport::Outcome::Reset);
    EXPECT_EQ(keptAside(dir, "playerInfo.bak"), (std::vector<std::string>{"damaged backup", "only a damaged backup"}));
}

// Start after damaged start: the first copy kept aside (the game the player had) stays
// for good, beside the newest.
TEST_F(SavingTest, TheFirstUnreadableCopyIsNeverRemoved) {
    const int starts = FileUtils::MAX_UNREADABLE_KEPT + 3;
    for (int start = 0; start < starts; ++start) {
        write("playerInfo", "damaged " + std::to_string(start));
        PlayerManager::ResetInstance();
        EXPECT_EQ(PlayerManager::Instance().PlayerInfoLoad().outcome, LoadReport::Outcome::Reset) << start;
    }
    const auto kept = keptAside(dir, "playerInfo");
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(FileUtils::MAX_UNREADABLE_KEPT));
    EXPECT_NE(std::find(kept.begin(), kept.end(), "damaged 0"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "damaged " + std::to_string(starts - 1)), kept.end());

    // A copy kept while the clock ran ahead: the next name still sorts after it.
    write("playerProgress.unreadable-99991231T235959Z", "from the future");
    write("playerProgress", "now");
    const std::string name = FileUtils::KeepAside(dir / "playerProgress");
    EXPECT_GT(name, std::string("playerProgress.unreadable-99991231T235959Z"));
    EXPECT_EQ(keptAside(dir, "playerProgress").size(), 2u);
}

TEST_F(SavingTest, InitStartsTheHeartRoutineOnce) {
    auto& pm = PlayerManager::Instance();
    auto& hearts = pm.GetHeartSystem();
    pm.GetProfile().Heart = 2;
    // An hour since the last change is worth two hearts in this test: 2 becomes 4 here, and 1
    // becomes 3 further down.
    pm.GetProfile().SetLifeChangeTimeStamp(Clock::Now() - TimeSpan::FromHours(1));
    hearts.UpdateHeartEverySecond();  // the routine has not been started: nothing happens
    EXPECT_EQ(pm.GetCurrentHeart(), 2);
    EXPECT_FALSE(pm.FinishedInit());

    pm.Init();  // starts the routine, whose first pass runs at once
    EXPECT_TRUE(pm.FinishedInit());
    EXPECT_EQ(pm.GetCurrentHeart(), 4);

    // Back to a state in which a pass would show: if the second Init() ran one, the 1 would turn
    // into 3.
    pm.GetProfile().Heart = 1;
    pm.GetProfile().SetLifeChangeTimeStamp(Clock::Now() - TimeSpan::FromHours(1));
    pm.Init();  // no second start, so no extra pass
    EXPECT_EQ(pm.GetCurrentHeart(), 1);
    // The routine is still running after the second Init(), so a direct call now does its pass.
    hearts.UpdateHeartEverySecond();
    EXPECT_EQ(pm.GetCurrentHeart(), 3);
}

TEST_F(SavingTest, SaveOfAnOlderVersionIsReadMigratedAndKeptAsTheBackup) {
    Profile old;
    old.Gold = 4242;
    old.tutorialSpinDone = true;
    auto doc = nlohmann::ordered_json::from_bson(SaveFormat::Encode(old));
    doc["version"] = 1;
    doc.erase("writtenBy");
    doc.erase("checksum");
    const auto bson = nlohmann::ordered_json::to_bson(doc);
    const std::string v1(bson.begin(), bson.end());
    write("playerInfo", v1);

    LogCapture log;
    auto& pm = PlayerManager::Instance();
    EXPECT_EQ(pm.GetProfile(), old);
    EXPECT_TRUE(log.Contains("version 1; read and migrated to version " + std::to_string(SaveFormat::FORMAT_VERSION)))
        << log.Text();
    EXPECT_FALSE(log.Contains("Load Error")) << log.Text();
    EXPECT_EQ(pm.LoadNotice(), "");

    pm.GetProfile().Gold = 1;
    ASSERT_TRUE(pm.SavePlayerInfo());
    // The file of the older version is the backup, byte for byte; the new one is current.
    EXPECT_EQ(FileIO::ReadFile(dir / "playerInfo.bak", FileIO::MAX_SAVE_FILE_BYTES).value(), v1);
    const auto saved = nlohmann::ordered_json::from_bson(
        *FileIO::ReadFile(dir / "playerInfo", FileIO::MAX_SAVE_FILE_BYTES));
    EXPECT_EQ(saved["version"], SaveFormat::FORMAT_VERSION);
}

// Whatever sits where a save should be is moved aside, never written over and never read
// without bound; only the newest few of them are kept.
TEST_F(SavingTest, UnreadableSavesAreKeptAsideAndAtMostAFewOfThem) {
    // Two rounds more than may be kept. Counting starts at 0, so the last file holds the number
    // MAX_UNREADABLE_KEPT + 1, and two older ones must have been dropped.
    for (int round = 0; round < FileUtils::MAX_UNREADABLE_KEPT + 2; ++round) {
        write("playerProgress", "damaged " + std::to_string(round));
        // Moves the file away and returns its new name; an empty result would mean that nothing
        // was moved.
        const auto aside = FileUtils::KeepAside(dir / "playerProgress");
        EXPECT_FALSE(aside.empty());
    }
    int kept = 0;
    bool newestKept = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 is a prefix test; it skips whatever else lies in the folder.
        if (e.path().filename().string().rfind("playerProgress.unreadable-", 0) != 0) continue;
        ++kept;
        // Directory order is unspecified, so the newest file is recognised by its content and not
        // by its place in the listing.
        newestKept = newestKept || FileIO::ReadFile(e.path(), 100).value_or("") ==
                                       "damaged " + std::to_string(FileUtils::MAX_UNREADABLE_KEPT + 1);
    }
    EXPECT_EQ(kept, FileUtils::MAX_UNREADABLE_KEPT);
    EXPECT_TRUE(newestKept);

    // A save linked to an endless device: refused without reading it, moved aside, and
    // the next save writes a real file in its place.
    std::filesystem::create_symlink("/dev/zero", dir / "playerInfo");
    LogCapture log;
    auto& pm = PlayerManager::Instance();
    EXPECT_EQ(pm.GetProfile(), Profile{});
    EXPECT_TRUE(log.Contains("is not a regular file")) << log.Text();
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "playerInfo"));
    ASSERT_TRUE(pm.SavePlayerInfo());
    // symlink_status looks at the entry itself. A plain status call would follow a link and judge
    // its target instead.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "playerInfo")));
    // The link itself was moved, not a copy of what it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / pm.PlayerInfoLoad().keptAsideAs));
}

TEST_F(SavingTest, AFailedSaveIsToldOnceAndTriedAgainAtTheNextSavePoint) {
    const auto folder = dir / "saves";
    std::filesystem::create_directories(folder);
    PlayerManager pm(folder);
    int told = 0;
    // The handler is static and captures a local by reference, so it has to be taken off again
    // before this test returns.
    PlayerManager::SetSaveFailedHandler([&told] { ++told; });
    // The folder goes away under the game (an unplugged card, a full or read-only disk).
    std::filesystem::remove_all(folder);
    pm.GetProfile().Gold = 31;
    EXPECT_FALSE(pm.SavePlayerInfo());
    // Another failure in the same run: it still returns false, but the handler is not called
    // again, so the player is not told at every turn.
    EXPECT_FALSE(pm.Save());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(pm.SaveFailedThisRun());
    EXPECT_EQ(pm.GetProfile().Gold, 31);  // the state stays in memory
    // Once the folder is back, the next save point writes everything.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(pm.Save());
    // The 31 was set while the folder was gone; it reached the disk because the failed save had
    // not dropped the change.
    EXPECT_EQ(FileUtils::Load<Profile>(folder / "playerInfo")->Gold, 31);
    EXPECT_EQ(told, 1);
    // told is about to go out of scope, and a later failed save in another test would write
    // through a dangling reference.
    PlayerManager::SetSaveFailedHandler(nullptr);
}

TEST_F(SavingTest, TheFolderLockAdmitsOneHolderAtATime) {
    {
        SaveFolderLock first(dir.path());
        ASSERT_TRUE(first.held()) << first.error();
        EXPECT_TRUE(SaveFolderLock::IsHeldByThisProcess(dir.path()));
        // The same process counts as another holder too. The refused attempt must not release the
        // first lock, which is checked right after.
        SaveFolderLock second(dir.path());
        EXPECT_EQ(second.status(), SaveFolderLock::Status::InUse);
        EXPECT_TRUE(first.held());
    }
    // Released with its holder: the next start gets it.
    EXPECT_FALSE(SaveFolderLock::IsHeldByThisProcess(dir.path()));
    SaveFolderLock again(dir.path());
    EXPECT_TRUE(again.held());

    // A folder that cannot be locked at all is told apart from one in use, and it comes with a
    // reason.
    SaveFolderLock elsewhere(dir / "missing-folder");
    EXPECT_EQ(elsewhere.status(), SaveFolderLock::Status::Failed);
    EXPECT_FALSE(elsewhere.error().empty());
}

// Whatever stands in the lock's place that is not a lock file (a folder, a symlink to a
// file or to nothing) gives no lock, with the reason: the game then does not start.
TEST_F(SavingTest, ALockThatIsNoFileIsNoLock) {
    const auto lockPath = dir / SaveFolderLock::LOCK_FILE_NAME;
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_directory(lockPath); },
        [&] {
            write("elsewhere.lock", "");
            std::filesystem::create_symlink(dir / "elsewhere.lock", lockPath);
        },
        [&] { std::filesystem::create_symlink(dir / "nothing-here", lockPath); },
    };
    for (const auto& make : makers) {
        std::filesystem::remove_all(lockPath);
        make();
        SaveFolderLock lock(dir.path());
        EXPECT_EQ(lock.status(), SaveFolderLock::Status::Failed);
        EXPECT_FALSE(lock.held());
        EXPECT_NE(lock.error().find(SaveFolderLock::LOCK_FILE_NAME), std::string::npos) << lock.error();
        EXPECT_FALSE(SaveFolderLock::IsHeldByThisProcess(dir.path()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing-here"));  // the dangling link was not followed
}

// Without the folder's lock another copy of the game may be in the middle of a save: its
// temporary file is not a crash's leftover.
TEST_F(SavingTest, WithoutTheFolderLockTemporariesAreLeftAlone) {
    // The counterpart of the cleaning test above: the same kind of file, but no lock is taken, so
    // creation must not touch it.
    write("playerInfo.tmp4242-0", "in flight");
    PlayerManager::Instance();
    EXPECT_TRUE(std::filesystem::exists(dir / "playerInfo.tmp4242-0"));
}

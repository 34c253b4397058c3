// A save interrupted at any moment by the process being killed must leave each file whole:
// loading afterwards gives the last save or the one before it, never "Load Error" and
// never a new record.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TempDir.h"
#include "player/FileUtils.h"
#include "utils/Log.h"
#include "utils/RandomUtils.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

namespace {

constexpr std::int32_t kGoldBase = 1'000'000;  // far from the 1000 gold of a new profile

[[noreturn]] void saveForever(const TempDir& dir, std::int32_t from, int reportFd) {
    Profile profile;
    Progress progress;
    for (std::int32_t v = from;; ++v) {
        profile.Gold = kGoldBase + v;
        profile.InfiniteHeartEndTime = DateTime::FromTicks(v);
        progress.currentPlayingLevel = v;
        progress.collectedStarsEachLevel.Set(v % 500, v % 4);
        if (!FileUtils::Save(dir / "playerInfo", profile)) ::_exit(3);
        if (!FileUtils::Save(dir / "playerProgress", progress)) ::_exit(4);
        if (::write(reportFd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(5);
    }
}

}  // namespace

TEST(CrashSave, KilledMidSaveLeavesTheLastOrThePreviousRecord) {
    TempDir dir;
    Log::Sink quiet = Log::SetSink([](LogLevel, std::string_view) {});
    {
        Profile p;
        p.Gold = kGoldBase + 1;
        p.InfiniteHeartEndTime = DateTime::FromTicks(1);
        Progress q;
        q.currentPlayingLevel = 1;
        ASSERT_TRUE(FileUtils::Save(dir / "playerInfo", p));
        ASSERT_TRUE(FileUtils::Save(dir / "playerProgress", q));
    }
    std::int32_t infoOnDisk = 1;
    std::int32_t progressOnDisk = 1;
    com::tarnwick::utils::Rng rng(20261223);
    int interruptedBetweenRecords = 0;
    int advanced = 0;
    int killedInsideAWrite = 0;
    const int kills = 300;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const std::int32_t from = std::max(infoOnDisk, progressOnDisk) + 1;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(dir, from, fds[1]);
        }
        ::close(fds[1]);
        // Most rounds wait for the child's first whole save, so that the kill lands somewhere
        // in the saves that follow even on a busy machine; every fourth kills it at once.
        std::int32_t reported = -1;
        std::int32_t v = 0;
        if (round % 4 != 0 && ::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported = v;
        ::usleep(static_cast<useconds_t>(rng.Below(5000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with " << WEXITSTATUS(status);

        while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) reported = v;
        ::close(fds[0]);

        LogCapture log;
        const auto profile = FileUtils::Load<Profile>(dir / "playerInfo");
        const auto progress = FileUtils::Load<Progress>(dir / "playerProgress");
        ASSERT_FALSE(log.Contains("Load Error")) << "round " << round << ": " << log.Text();
        ASSERT_TRUE(profile && progress) << "round " << round;
        ASSERT_FALSE(log.Contains("backup")) << "round " << round << ": " << log.Text();

        // The last whole save of each record, and the one that may have been in flight.
        const std::int32_t lastInfo = reported >= 0 ? reported : infoOnDisk;
        const std::int32_t lastProgress = reported >= 0 ? reported : progressOnDisk;
        const std::int32_t inFlight = reported >= 0 ? reported + 1 : from;
        const std::int32_t gold = profile->Gold - kGoldBase;
        ASSERT_TRUE(gold == lastInfo || gold == inFlight) << "round " << round << ": gold " << gold;
        ASSERT_EQ(profile->InfiniteHeartEndTime.ticks, gold);
        const std::int32_t level = progress->currentPlayingLevel;
        ASSERT_TRUE(level == lastProgress || level == inFlight) << "round " << round << ": level " << level;
        if (gold != level) ++interruptedBetweenRecords;
        if (gold != infoOnDisk || level != progressOnDisk) ++advanced;
        bool leftovers = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path().filename().string().find(".tmp") != std::string::npos) {
                leftovers = true;
                std::filesystem::remove(entry.path());
            }
        }
        if (leftovers) ++killedInsideAWrite;
        infoOnDisk = gold;
        progressOnDisk = level;
    }
    Log::SetSink(std::move(quiet));
    // The kills must have landed at varied moments: after saves, and inside them.
    EXPECT_GT(advanced, kills / 10);
    EXPECT_GT(killedInsideAWrite, 0);
    RecordProperty("advanced", advanced);
    RecordProperty("killed_inside_a_write", killedInsideAWrite);
    RecordProperty("interrupted_between_records", interruptedBetweenRecords);
}

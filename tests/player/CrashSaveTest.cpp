// A save interrupted by the process being killed must leave each file whole: loading
// afterwards gives the last save or the one before it, never "Load Error" and never a new
// record. Each kill lands at a chosen point of a chosen write (the save writer's probe
// stops the process there), so every point where a crash leaves something different
// behind is tried, on both records, on every run.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <limits>
#include <string>

#include "common/TempDir.h"
#include "player/FileUtils.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

using namespace Mahjong;
using Mahjong::Testing::TempDir;

namespace {

constexpr std::int32_t kGoldBase = 1'000'000;  // far from the 1000 gold of a new profile

// Where the saving child stops: the `write`-th write of the file named `target` in this
// child, at `stage` (after `splitAt` bytes of its temporary file for TemporaryPart).
struct KillPoint {
    const char* target;
    FileIO::WriteStage stage;
    std::size_t splitAt;
    int write;
};
KillPoint g_kill{};
int g_writesOfTarget = 0;

void killAtThePoint(const std::filesystem::path& path, FileIO::WriteStage stage, std::size_t) {
    if (path.filename() != g_kill.target) return;
    if (stage == FileIO::WriteStage::TemporaryPart) ++g_writesOfTarget;
    if (g_writesOfTarget == g_kill.write && stage == g_kill.stage) ::kill(::getpid(), SIGKILL);
}

// Saves both records with the values from, from + 1, ... (the profile first) until killed.
[[noreturn]] void saveUntilKilled(const TempDir& dir, std::int32_t from) {
    FileIO::SetWriteProbe({killAtThePoint, g_kill.splitAt});
    Profile profile;
    Progress progress;
    for (std::int32_t v = from; v < from + 100; ++v) {
        profile.Gold = kGoldBase + v;
        profile.InfiniteHeartEndTime = DateTime::FromTicks(v);
        progress.currentPlayingLevel = v;
        progress.collectedStarsEachLevel.Set(v % 500, v % 4);
        if (!FileUtils::Save(dir / "playerInfo", profile)) ::_exit(3);
        if (!FileUtils::Save(dir / "playerProgress", progress)) ::_exit(4);
    }
    ::_exit(5);  // the kill point was never reached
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
    constexpr std::size_t kAtTheEnd = std::numeric_limits<std::size_t>::max();
    struct Point {
        FileIO::WriteStage stage;
        std::size_t splitAt;
        bool replaced;  // the write's new bytes are the file's
    };
    const Point points[] = {
        {FileIO::WriteStage::TemporaryPart, 0, false},          // the temporary file just made
        {FileIO::WriteStage::TemporaryPart, 1, false},          // its first byte
        {FileIO::WriteStage::TemporaryPart, 17, false},         // inside the header
        {FileIO::WriteStage::TemporaryPart, 64, false},         // inside the record
        {FileIO::WriteStage::TemporaryPart, kAtTheEnd, false},  // every byte, not flushed
        {FileIO::WriteStage::TemporaryComplete, 0, false},      // flushed and closed, not renamed
        {FileIO::WriteStage::Replaced, 0, true},                // renamed over the file
    };
    std::int32_t infoOnDisk = 1;
    std::int32_t progressOnDisk = 1;
    int round = 0;
    for (const char* target : {"playerInfo", "playerProgress"}) {
        for (const Point& point : points) {
            for (int write = 1; write <= 3; ++write, ++round) {
                const std::string where = "round " + std::to_string(round) + ": " + target + ", write " +
                                          std::to_string(write) + ", stage " +
                                          std::to_string(static_cast<int>(point.stage)) + " at byte " +
                                          (point.splitAt == kAtTheEnd ? "end" : std::to_string(point.splitAt));
                const std::int32_t from = std::max(infoOnDisk, progressOnDisk) + 1;
                g_kill = {target, point.stage, point.splitAt, write};
                g_writesOfTarget = 0;
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) saveUntilKilled(dir, from);
                int status = 0;
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                    << where << ": the saving child stopped by itself with " << WEXITSTATUS(status);

                LogCapture log;
                const auto profile = FileUtils::Load<Profile>(dir / "playerInfo");
                const auto progress = FileUtils::Load<Progress>(dir / "playerProgress");
                ASSERT_FALSE(log.Contains("Load Error")) << where << ": " << log.Text();
                ASSERT_TRUE(profile && progress) << where;
                ASSERT_FALSE(log.Contains("backup")) << where << ": " << log.Text();

                // The values of the write killed, and of each record's last whole save before it.
                const std::int32_t killed = from + write - 1;
                const bool info = std::string(target) == "playerInfo";
                const std::int32_t infoBefore = write == 1 ? infoOnDisk : killed - 1;
                const std::int32_t progressBefore = write == 1 ? progressOnDisk : killed - 1;
                const std::int32_t wantInfo = info ? (point.replaced ? killed : infoBefore) : killed;
                const std::int32_t wantProgress = info ? progressBefore : (point.replaced ? killed : progressBefore);
                const std::int32_t gold = profile->Gold - kGoldBase;
                EXPECT_EQ(gold, wantInfo) << where;
                EXPECT_EQ(profile->InfiniteHeartEndTime.ticks, gold) << where;
                EXPECT_EQ(progress->currentPlayingLevel, wantProgress) << where;

                // A kill before the rename leaves its temporary file, which the next start
                // of the game clears away; the file itself never shows it.
                bool leftovers = false;
                for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
                    if (entry.path().filename().string().find(".tmp") != std::string::npos) {
                        leftovers = true;
                        std::filesystem::remove(entry.path());
                    }
                }
                EXPECT_EQ(leftovers, !point.replaced) << where;
                infoOnDisk = gold;
                progressOnDisk = progress->currentPlayingLevel;
            }
        }
    }
    Log::SetSink(std::move(quiet));
}

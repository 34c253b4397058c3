// Saving and loading the two records on the real disk, as the game does at its save
// points: a changed record each time, so every save really writes (temporary file, flush,
// rename, backup link).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "player/FileUtils.h"
#include "player/SaveFormat.h"
#include "utils/FileIO.h"
#include "utils/Log.h"

using namespace Mahjong;

namespace {

// A player some months in: three challenges, a week of streak flags, 300 levels of stars.
Profile playedProfile() {
    Profile p;
    p.Gold = 5432;
    p._lifeChangeTimeStamp = DateTime::FromCivil(2026, 5, 5, 5, 5, 5);
    p.currentChallenges = std::vector<DailyChallengeItem>{{ChallengeType::MatchTile, 0, 10, 40, false},
                                                          {ChallengeType::RescueBear, 1, 2, 6, false},
                                                          {ChallengeType::CollectStars, 2, 9, 9, true}};
    p.claimedRewardArray = {true, true, true, false, false, false, false};
    return p;
}

Progress playedProgress() {
    Progress p;
    p.currentMapID = 4;
    for (int level = 1; level <= 300; ++level) p.collectedStarsEachLevel.Set(level, level % 4);
    for (int map = 0; map < 5; ++map) p.unlockedLevelsEachCity.Set(map, map < 4 ? 60 : 1);
    return p;
}

struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("mahjong-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

template <typename T, typename Change>
void saveAndLoad(benchmark::State& state, T record, const char* name, Change change) {
    Folder folder;
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    const auto file = folder.path / name;
    std::int32_t i = 0;
    for (auto _ : state) {
        change(record, ++i);
        if (!FileUtils::Save(file, record)) state.SkipWithError("save failed");
        auto loaded = FileUtils::Load<T>(file);
        benchmark::DoNotOptimize(loaded);
    }
    Log::SetSink(std::move(previous));
    state.counters["bytes"] = static_cast<double>(SaveFormat::Encode(record).size());
}

void BM_SaveAndLoadProfile(benchmark::State& state) {
    saveAndLoad(state, playedProfile(), "playerInfo", [](Profile& p, std::int32_t i) { p.Gold = i; });
}
BENCHMARK(BM_SaveAndLoadProfile)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadProgress(benchmark::State& state) {
    saveAndLoad(state, playedProgress(), "playerProgress",
                [](Progress& p, std::int32_t i) { p.currentPlayingLevel = i; });
}
BENCHMARK(BM_SaveAndLoadProgress)->Unit(benchmark::kMicrosecond);

// The same without the disk: the format's own share of the time.
void BM_EncodeDecodeProfile(benchmark::State& state) {
    const Profile p = playedProfile();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::DecodeProfile(SaveFormat::Encode(p)));
}
BENCHMARK(BM_EncodeDecodeProfile)->Unit(benchmark::kMicrosecond);

void BM_EncodeDecodeProgress(benchmark::State& state) {
    const Progress p = playedProgress();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::DecodeProgress(SaveFormat::Encode(p)));
}
BENCHMARK(BM_EncodeDecodeProgress)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The floor under the two above: one atomic replace of a file of the profile's size
// (temporary file, flush, rename, folder flush), without the format or the backup.
void BM_AtomicWriteAlone(benchmark::State& state) {
    Folder folder;
    std::string bytes = SaveFormat::Encode(playedProfile());
    const auto file = folder.path / "plain";
    for (auto _ : state) {
        bytes[bytes.size() / 2] ^= 1;
        if (!FileIO::WriteFileAtomic(file, bytes)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_AtomicWriteAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

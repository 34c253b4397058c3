// Reading a hash of the key-value store: the time must grow in proportion to its lines
// (a 40,000-line hash once took 1.4 s when every line searched the lines before it).

#include <benchmark/benchmark.h>

#include <string>

#include "player/RedisClient.h"

namespace {

void BM_ParseHash(benchmark::State& state) {
    std::string text;
    for (long i = 0; i < state.range(0); ++i) text += "field" + std::to_string(i) + "," + std::to_string(i) + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(Brask::Utility::RedisClient::ParseHash(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseHash)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

}  // namespace

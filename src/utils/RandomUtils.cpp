/*
 * Provides two separately held generators, one for bounded numbers and one for list shuffles, and
 * the seeding that makes their draws repeatable. A seed is spread over four state words, Next
 * steps that state, and Below turns its output into an even draw that both helpers build on. The
 * order and number of draws decide the later results, so an added or removed call changes what a
 * given seed produces.
 */
#include "utils/RandomUtils.h"

#include <algorithm>
#include <chrono>

namespace com::tarnwick::utils {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    // x is advanced through the reference, so successive calls with the same variable give
    // different words.
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay between 1 and 63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

Rng& valueGenerator() {
    static Rng rng(clockSeed());
    return rng;
}

Rng& shuffleGenerator() {
    // The XOR keeps the two generators apart even when both read the same clock tick.
    static Rng rng(clockSeed() ^ 0x5DEECE66Dull);
    return rng;
}

}  // namespace

void Rng::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix64(x);
}

bool Rng::SetState(const State& state) {
    // Next maps an all-zero state onto itself, so accepting it would yield 0 forever.
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) return false;
    for (std::size_t i = 0; i < 4; ++i) s_[i] = state[i];
    return true;
}

std::uint64_t Rng::Next() {
    // The result is taken from s_[1] before the state moves on; the updates below depend on each
    // other's order.
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint64_t Rng::Below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Reject the short top slice of the 64-bit range so every value is equally likely.
    const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound);
    // limit is a multiple of bound. For bound 10 it is 18446744073709551610, so just the top six
    // values are drawn again.
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return r % bound;
}

int RandomUtils::randomFromTo(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting: from -2147483648 to 2147483647 the span is 4294967295, which an
    // int cannot hold.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Generator().Below(span)));
}

std::vector<int> RandomUtils::getRandomNormalTileValue(int amount) {
    constexpr int kOrdinaryValues = 37;
    std::vector<int> values(kOrdinaryValues);
    for (int i = 0; i < kOrdinaryValues; ++i) values[static_cast<std::size_t>(i)] = i + 1;
    // The full list is shuffled before the cut, so the shuffle makes 36 bounded draws whatever the
    // amount.
    ListExtension::Shuffle(values);
    values.resize(static_cast<std::size_t>(std::clamp(amount, 0, kOrdinaryValues)));
    return values;
}

void RandomUtils::SetSeed(std::uint64_t seed) { Generator().Seed(seed); }
void RandomUtils::SeedFromClock() { Generator().Seed(clockSeed()); }
Rng& RandomUtils::Generator() { return valueGenerator(); }

void ListExtension::SetSeed(std::uint64_t seed) { Generator().Seed(seed); }
void ListExtension::SeedFromClock() { Generator().Seed(clockSeed() ^ 0x5DEECE66Dull); }
Rng& ListExtension::Generator() { return shuffleGenerator(); }

void SeedAllGenerators(std::uint64_t seed) {
    RandomUtils::SetSeed(seed);
    ListExtension::SetSeed(seed ^ 0xA5A5A5A5DEADBEEFull);
}

}  // namespace com::tarnwick::utils

#pragma once
// The game's two process-wide random generators: one behind randomFromTo, one behind
// the list shuffle. Both start from the clock; a fixed seed (--seed, tests, a reported
// deal) makes every deal and reward draw repeatable. The generator and the bounded
// draw are our own so that a seed deals the same board on every platform.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace com::tarnwick::utils {

// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // Uniform in [0, bound), without modulo bias; 0 when bound is 0.
    std::uint64_t Below(std::uint64_t bound);
    // The whole state, so that a level in play resumes with the draws it would have made.
    // An all-zero state never comes out of Seed and is refused (false) by SetState.
    using State = std::array<std::uint64_t, 4>;
    State GetState() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    bool SetState(const State& state);

private:
    std::uint64_t s_[4]{};
};

class RandomUtils {
public:
    // A uniform integer n with min <= n < max; min when the range is empty.
    static int randomFromTo(int min, int max);
    // The ordinary tile values 1..37 in an order from the list shuffle; the first
    // `amount` of them (all 37 at most, none for 0 or less).
    static std::vector<int> getRandomNormalTileValue(int amount);

    static void SetSeed(std::uint64_t seed);
    static void SeedFromClock();
    static Rng& Generator();
};

class ListExtension {
public:
    // In-place Fisher-Yates from the back: while n > 1, draw k in [0, n - 1], decrease
    // n, swap the elements at k and n.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(Generator().Below(n));
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    static void SetSeed(std::uint64_t seed);
    static void SeedFromClock();
    static Rng& Generator();
};

// Seeds both process-wide generators from one number (the second from a derived value,
// so the two streams differ).
void SeedAllGenerators(std::uint64_t seed);

}  // namespace com::tarnwick::utils

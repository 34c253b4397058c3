/*
 * Checks the seeded random helpers: the range draw, and the list shuffle with a generator of its
 * own. Each test that depends on drawn numbers sets the seed first, so its result is the same on
 * every run. The shuffle is compared with a replay of its own draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "utils/RandomUtils.h"

using namespace com::tarnwick::utils;

TEST(RandomUtils, RandomFromToStaysInHalfOpenRangeAndCoversIt) {
    RandomUtils::SetSeed(42);
    std::map<int, int> seen;
    for (int i = 0; i < 7000; ++i) {
        const int n = RandomUtils::randomFromTo(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        ++seen[n];
    }
    // The upper bound is left out: -3 to 3 makes seven values, and 7000 draws give each about
    // 1000.
    EXPECT_EQ(seen.size(), 7u);
    for (const auto& [value, count] : seen) EXPECT_GT(count, 800) << value;  // about 1000 each
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(RandomUtils::randomFromTo(5, 5), 5);
    EXPECT_EQ(RandomUtils::randomFromTo(5, 2), 5);
}

TEST(RandomUtils, SameSeedSameSequence) {
    RandomUtils::SetSeed(7);
    std::vector<int> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(RandomUtils::randomFromTo(0, 1000));
    RandomUtils::SetSeed(7);
    for (int i = 0; i < 20; ++i) b.push_back(RandomUtils::randomFromTo(0, 1000));
    EXPECT_EQ(a, b);
}

// The shuffle is the Fisher-Yates from the back: it draws k in [0, n-1] for n = size
// down to 2, and swaps elements k and n-1. Replaying those draws on a copy of the
// generator must give the same permutation.
TEST(ListExtension, ShuffleIsFisherYatesFromTheBack) {
    ListExtension::SetSeed(123);
    // Copied after seeding and before the shuffle, which moves the generator on.
    Rng replay = ListExtension::Generator();
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    std::vector<int> expected = list;
    ListExtension::Shuffle(list);

    // For ten elements the first draw is below 10 and swaps with index 9, the last is below 2 and
    // swaps with index 1.
    for (std::size_t n = expected.size(); n > 1;) {
        const auto k = static_cast<std::size_t>(replay.Below(n));
        --n;
        std::swap(expected[k], expected[n]);
    }
    EXPECT_EQ(list, expected);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(10);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
}

TEST(ListExtension, GeneratorsAreIndependent) {
    SeedAllGenerators(99);
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    ListExtension::Shuffle(list);
    // If the shuffle drew from the same generator, this number would come later in the sequence
    // and differ from the one drawn without a shuffle.
    const int afterShuffle = RandomUtils::randomFromTo(0, 1 << 30);
    SeedAllGenerators(99);
    const int withoutShuffle = RandomUtils::randomFromTo(0, 1 << 30);
    EXPECT_EQ(afterShuffle, withoutShuffle);
}

TEST(ListExtension, ShuffleOfEmptyAndSingleIsNoop) {
    std::vector<int> empty;
    ListExtension::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one = {9};
    ListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

/*
 * Checks the random source with fixed seeds, so every run sees the same numbers and the
 * statistical limits cannot fail by chance from one run to the next. Sequences are compared by
 * value. Evenness is judged by counting outcomes over thousands of draws and allowing a margin
 * around the expected count.
 */
#include "platform/foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace {

using foundation::RandomSource;

// Each call moves the source on, so a second call on the same source continues the sequence unless
// it is seeded again.
std::vector<std::int64_t> draws(RandomSource& source, int count)
{
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(source.uniformInteger(0, 1000000));
    return out;
}

TEST(RandomSource, TheSameSeedGivesTheSameSequence)
{
    RandomSource a(42), b(42), c(43);
    auto first = draws(a, 20);
    EXPECT_EQ(first, draws(b, 20));
    EXPECT_NE(first, draws(c, 20));
    // By now a has given 20 numbers; seeding must bring it back to the start.
    a.seed(42);
    EXPECT_EQ(draws(a, 20), first);
    RandomSource::shared().seed(42);
    EXPECT_EQ(draws(RandomSource::shared(), 20), first);
}

TEST(RandomSource, IntegersCoverTheInclusiveRangeEvenly)
{
    RandomSource source(7);
    std::map<std::int64_t, int> counts;
    for (int i = 0; i < 6000; ++i) counts[source.uniformInteger(-2, 3)]++;
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, -2);
    EXPECT_EQ(counts.rbegin()->first, 3);
    // Six values over 6000 draws give about 1000 each, with a standard deviation near 29, so a
    // margin of 150 is wide.
    for (auto [value, count] : counts) {
        EXPECT_GT(count, 850) << value;
        EXPECT_LT(count, 1150) << value;
    }
    EXPECT_EQ(source.uniformInteger(5, 5), 5);
    // Reversed bounds yield the first argument, and an empty range for uniform yields 0.
    EXPECT_EQ(source.uniformInteger(5, 1), 5);
    EXPECT_EQ(source.uniform(0), 0u);
    auto full = source.uniformInteger(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    (void)full;  // the whole 64-bit range must not overflow
}

TEST(RandomSource, DoublesStayInTheHalfOpenRange)
{
    RandomSource source(9);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        double d = 0.5 + 0.4 * source.uniformDouble();
        ASSERT_GE(d, 0.5);
        ASSERT_LT(d, 0.9);
        sum += d;
    }
    // The mean of 0.5 + 0.4 * u is 0.7 when u averages 0.5.
    EXPECT_NEAR(sum / 10000, 0.7, 0.01);
}

TEST(RandomSource, ShuffleIsASeededPermutationThatReachesEveryOrder)
{
    RandomSource source(11);
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    auto shuffled = items;
    source.shuffle(shuffled.begin(), shuffled.end());
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
    EXPECT_NE(shuffled, items);
    RandomSource again(11);
    auto repeated = items;
    again.shuffle(repeated.begin(), repeated.end());
    EXPECT_EQ(repeated, shuffled);

    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> three{1, 2, 3};
        source.shuffle(three.begin(), three.end());
        orders[three]++;
    }
    // Three items have 3! = 6 orders, so about 1000 of each are expected.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_GT(count, 850);
    std::vector<int> none;
    source.shuffle(none.begin(), none.end());
}

}  // namespace

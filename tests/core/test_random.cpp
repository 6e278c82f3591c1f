// The run's generator and the sampling functions built on it.
// The generator's first values after seeding with 666 were computed once by
// hand from its recurrence and are kept as constants; the sampling functions
// are checked against hand-worked gaps of those draws, against their
// invariants over many seeded calls, and for their fixed number of draws.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "random.h"

namespace {

// How many draws a call consumed: advances a copy of the generator until it
// agrees with the original.
int draws_consumed(RandomGenerator before, RandomGenerator after)
{
    for (int k = 0; k < 100; ++k) {
        RandomGenerator a = before, b = after;
        bool same = true;
        for (int i = 0; i < 8 && same; ++i)
            same = a.draw() == b.draw();
        if (same)
            return k;
        before.draw();
    }
    return -1;
}

} // namespace

TEST(RandomGenerator, FirstValuesAfterSeed666)
{
    // state = state * 214013 + 2531011 (mod 2^32); value = (state >> 16) & 0x7FFF
    const int expected[] = {2213, 22734, 23992, 5052, 29849, 5559, 16873, 16032, 29889, 31999, 5652, 24668};
    RandomGenerator rng;
    rng.seed(666);
    for (int e : expected)
        EXPECT_EQ(e, rng.draw());
    rng.seed(666);
    EXPECT_EQ(2213, rng.draw()) << "seeding restarts the sequence";
}

TEST(RandomGenerator, CoversItsWholeRangeAndNoMore)
{
    RandomGenerator rng(666);
    int lo = RandomGenerator::RANGE_MAX, hi = 0;
    for (int i = 0; i < 1 << 20; ++i) {
        const int r = rng.draw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandomGenerator::RANGE_MAX);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_EQ(0, lo);
    EXPECT_EQ(32767, hi);
}

TEST(Sampling, GapsOfTheFirstDrawsAfterSeed666)
{
    // Draws 2213 and 22734 give the points 2213/32767 and 22734/32767.
    RandomGenerator rng(666);
    double w[3];
    create_sumto_rand(rng, w, 3, 1.0);
    EXPECT_DOUBLE_EQ(2213.0 / 32767, w[0]);
    EXPECT_DOUBLE_EQ(22734.0 / 32767 - 2213.0 / 32767, w[1]);
    EXPECT_DOUBLE_EQ(1.0 - 22734.0 / 32767, w[2]);

    rng.seed(666);
    create_sumtoone_sorted(rng, w, 3);
    EXPECT_DOUBLE_EQ(22734.0 / 32767 - 2213.0 / 32767, w[0]);
    EXPECT_DOUBLE_EQ(1.0 - 22734.0 / 32767, w[1]);
    EXPECT_DOUBLE_EQ(2213.0 / 32767, w[2]);

    // Twelve draws summing to 6.54658650471511 (of 12 draws / 32767): mean first.
    rng.seed(666);
    EXPECT_NEAR((6.54658650471511 - 6) * 2 + 10, create_gaussian(rng, 10.0, 2.0), 1e-12);
}

TEST(Sampling, EdgeCases)
{
    RandomGenerator rng(666);
    double v[20];

    create_sumto_rand(rng, v, 1, 0.7);
    EXPECT_EQ(0.7, v[0]) << "n = 1";
    create_sumtoone_sorted(rng, v, 1);
    EXPECT_EQ(1.0, v[0]) << "n = 1, sorted";

    create_sumto_rand(rng, v, 5, 0.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0.0, v[i]) << "x = 0, element " << i;

    create_sumto_rand(rng, v, 4, -0.5);
    EXPECT_NEAR(-0.5, std::accumulate(v, v + 4, 0.0), 1e-12) << "negative x still sums to x";

    EXPECT_EQ(3.5, create_gaussian(rng, 3.5, 0.0)) << "sd 0 gives the mean";
}

TEST(Sampling, SumsSignsAndOrderOverSeededCalls)
{
    RandomGenerator rng(666);
    double v[20];
    for (int trial = 0; trial < 500; ++trial) {
        const int n = 1 + trial % 20;
        const double x = 0.25 + (trial % 7);
        create_sumto_rand(rng, v, n, x);
        for (int i = 0; i < n; ++i)
            ASSERT_GE(v[i], 0.0) << "n " << n << " trial " << trial;
        ASSERT_NEAR(x, std::accumulate(v, v + n, 0.0), 1e-12);

        create_sumtoone_sorted(rng, v, n);
        for (int i = 1; i < n; ++i)
            ASSERT_GE(v[i - 1], v[i]) << "sorted output is non-increasing";
        ASSERT_NEAR(1.0, std::accumulate(v, v + n, 0.0), 1e-12);

        const double g = create_gaussian(rng, 5.0, 1.5);
        ASSERT_LE(std::abs(g - 5.0), 6 * 1.5);
    }
}

TEST(Sampling, FixedDrawCounts)
{
    // Reproducible runs depend on these counts, whatever the values.
    double v[20];
    struct Case
    {
        const char* call;
        std::function<void(RandomGenerator&)> f;
        int draws;
    };
    const Case cases[] = {
        {"sumto n=1", [&](RandomGenerator& g) { create_sumto_rand(g, v, 1, 1.0); }, 0},
        {"sumto n=5", [&](RandomGenerator& g) { create_sumto_rand(g, v, 5, 1.0); }, 4},
        {"sumto n=5 x=0", [&](RandomGenerator& g) { create_sumto_rand(g, v, 5, 0.0); }, 4},
        {"sumtoone n=20", [&](RandomGenerator& g) { create_sumtoone_rand(g, v, 20); }, 19},
        {"sorted n=3", [&](RandomGenerator& g) { create_sumtoone_sorted(g, v, 3); }, 2},
        {"gaussian", [&](RandomGenerator& g) { create_gaussian(g, 1.0, 2.0); }, 12},
        {"gaussian sd 0", [&](RandomGenerator& g) { create_gaussian(g, 1.0, 0.0); }, 12},
    };
    for (const Case& c : cases) {
        RandomGenerator rng(666);
        const RandomGenerator before = rng;
        c.f(rng);
        EXPECT_EQ(c.draws, draws_consumed(before, rng)) << c.call;
    }
}

TEST(SamplingDeathTest, NeedsAtLeastOneValue)
{
    RandomGenerator rng(666);
    double v[1];
    EXPECT_DEATH(create_sumto_rand(rng, v, 0, 1.0), "n > 0");
}

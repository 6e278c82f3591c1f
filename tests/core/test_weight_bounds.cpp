// Tests of weights drawn within bounds: the acceptance probability against
// cases worked by hand, bounds that rejection alone would refuse or take
// ages over (pinned weights, narrow caps), every draw within its bounds and
// summing to 1, hit-and-run against rejection where both work (marginal
// distributions compared by the two-sample Kolmogorov-Smirnov distance),
// hit-and-run against exact samplers on bounds whose widths differ by many
// orders of magnitude (down to one unit in the last place), the choice
// between the two samplers and the note that names hit-and-run.
#include "weight_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace {

struct Bounds
{
    std::vector<bool> has_lower;
    std::vector<double> lower;
    std::vector<bool> has_upper;
    std::vector<double> upper;
};

// Bounds from pairs (lower, upper); a negative value means none.
Bounds bounds(const std::vector<std::pair<double, double>>& pairs)
{
    Bounds b;
    for (const auto& p : pairs) {
        b.has_lower.push_back(p.first >= 0);
        b.lower.push_back(std::max(0.0, p.first));
        b.has_upper.push_back(p.second >= 0);
        b.upper.push_back(std::max(0.0, p.second));
    }
    return b;
}

BoundedWeights make(const Bounds& b, BoundedWeights::Sampler s = BoundedWeights::Sampler::chosen)
{
    return BoundedWeights(b.has_lower, b.lower, b.has_upper, b.upper, s);
}

// n draws, one vector after another.
std::vector<std::vector<double>> draws(BoundedWeights& w, int n, std::uint32_t seed, int criteria)
{
    RandomGenerator rng(seed);
    std::atomic<bool> running(true);
    std::vector<std::vector<double>> out(n, std::vector<double>(criteria));
    for (auto& v : out)
        EXPECT_TRUE(w.draw(rng, v.data(), running));
    return out;
}

// The largest distance between the empirical distribution functions of a and b.
double ks_distance(std::vector<double> a, std::vector<double> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::size_t i = 0, j = 0;
    double d = 0;
    while (i < a.size() && j < b.size()) {
        const double x = std::min(a[i], b[j]);
        while (i < a.size() && a[i] <= x)
            ++i;
        while (j < b.size() && b[j] <= x)
            ++j;
        d = std::max(d, std::fabs(double(i) / a.size() - double(j) / b.size()));
    }
    return d;
}

// Column j of a sample of vectors.
std::vector<double> marginal(const std::vector<std::vector<double>>& sample, int j)
{
    std::vector<double> column;
    for (const auto& v : sample)
        column.push_back(v[j]);
    return column;
}

double mean(const std::vector<double>& x)
{
    return std::accumulate(x.begin(), x.end(), 0.0) / x.size();
}

// Exact samples of the free criteria's weights for the cases below, from
// their own generator: pinned_share(v, total) splits `total` uniformly;
// narrow_and_wide draws criteria 0..narrow-1 in [lo, lo + width] and the
// rest as an unbounded split of what is left, by rejection from the box
// weighted with the volume of the split that remains.
std::vector<std::vector<double>> exact_split(int n, std::uint32_t seed, int criteria, double before, double total)
{
    RandomGenerator rng(seed);
    std::vector<std::vector<double>> out(n, std::vector<double>(criteria, before));
    for (auto& v : out)
        create_sumto_rand(rng, v.data() + 1, criteria - 1, total);
    return out;
}
std::vector<std::vector<double>> exact_narrow_and_wide(int n, std::uint32_t seed, int narrow, int wide, double lo,
                                                       double width)
{
    RandomGenerator rng(seed);
    const double left = 1.0 - narrow * lo;
    std::vector<std::vector<double>> out(n, std::vector<double>(narrow + wide));
    for (auto& v : out) {
        for (;;) {
            double used = 0;
            for (int j = 0; j < narrow; ++j) {
                const double share = (rng.draw() * 32768.0 + rng.draw()) / (32768.0 * 32768.0 - 1) * width;
                v[j] = lo + share;
                used += share;
            }
            if (rng.draw_unit() <= std::pow((left - used) / left, wide - 1))
                break;
        }
        create_sumto_rand(rng, v.data() + narrow, wide, 1.0 - std::accumulate(v.begin(), v.begin() + narrow, 0.0));
    }
    return out;
}

} // namespace

TEST(WeightBounds, AcceptanceProbabilityOfCasesWorkedByHand)
{
    struct Case
    {
        std::vector<double> caps;
        double total;
        double p;
    };
    const Case cases[] = {
        {{1, 1}, 1, 1},             // no cap binds
        {{0.5, 0.5}, 1, 0},         // a single point
        {{0.75, 1}, 1, 0.75},       // x1 <= 0.75 on a segment
        {{0.6, 0.6}, 1, 0.2},       // 1 - 2 * 0.4
        {{0.5, 0.5, 0.5}, 1, 0.25}, // the middle triangle of the simplex
        {{0.3, 0.3, 1}, 0.6, 0.5},  // two caps of half the total: 1 - 2 * 0.5^2
        {{0.21, 0.21, 0.21, 0.21, 0.21},
         1,
         1 - 5 * std::pow(0.79, 4) + 10 * std::pow(0.58, 4) - 10 * std::pow(0.37, 4) + 5 * std::pow(0.16, 4)},
        {{0.2, 1}, 0, 1}, // nothing left to share
        {{0.9}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.p, acceptance_probability(c.caps, c.total), 1e-12) << c.p;
}

TEST(WeightBounds, BoundsThatCanBeMetAreMetByEveryDraw)
{
    // (lower, upper) per criterion, -1 for none; the sampler they need.
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> b;
        bool hit_and_run;
    };
    const Case cases[] = {
        {"two criteria switched off", {{0.2, -1}, {0.15, 0.4}, {-1, 0}, {-1, 0}}, false},
        {"five criteria at most 0.21", {{-1, 0.21}, {-1, 0.21}, {-1, 0.21}, {-1, 0.21}, {-1, 0.21}}, true},
        {"one upper bound of 0", {{-1, -1}, {-1, 0}, {-1, -1}}, false},
        {"a weight pinned above 0", {{0.25, 0.25}, {-1, -1}, {0.1, -1}}, false},
        {"twenty narrow caps", std::vector<std::pair<double, double>>(20, {0.01, 0.06}), true},
        {"lower bounds summing to 1", {{0.5, -1}, {0.5, 0.9}}, false},
        {"upper bounds summing to 1", {{-1, 0.3}, {-1, 0.7}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds b = bounds(c.b);
        BoundedWeights w = make(b);
        EXPECT_EQ(c.hit_and_run, w.uses_hit_and_run());
        const int n = static_cast<int>(c.b.size());
        const auto start = std::chrono::steady_clock::now();
        for (const auto& v : draws(w, 2000, 7, n)) {
            EXPECT_NEAR(1.0, std::accumulate(v.begin(), v.end(), 0.0), 1e-12);
            for (int j = 0; j < n; ++j) {
                EXPECT_GE(v[j], b.lower[j]) << j;
                if (b.has_upper[j]) {
                    EXPECT_LE(v[j], b.upper[j]) << j;
                    if (b.upper[j] == b.lower[j]) {
                        EXPECT_EQ(b.upper[j], v[j]) << "pinned " << j;
                    }
                }
            }
        }
        // Not a timing test: a guard against a return of endless rejection.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    }
}

TEST(WeightBounds, HitAndRunDrawsTheDistributionOfRejection)
{
    // Bounds where both samplers work (one try in about 20 succeeds): the
    // marginal distributions of 20000 vectors of each agree.
    struct Case
    {
        int k;
        double cap;
    };
    for (const Case& c : {Case{5, 0.21}, Case{20, 0.115}}) {
        SCOPED_TRACE(std::to_string(c.k) + " criteria");
        std::vector<std::pair<double, double>> pairs(c.k, {-1, c.cap});
        pairs[0].second = -1; // one criterion without an upper bound
        const Bounds b = bounds(pairs);
        BoundedWeights rejection = make(b, BoundedWeights::Sampler::rejection);
        BoundedWeights walk = make(b, BoundedWeights::Sampler::hit_and_run);
        EXPECT_GT(rejection.acceptance(), 0.04);
        EXPECT_LT(rejection.acceptance(), 0.06);
        const auto r = draws(rejection, 20000, 11, c.k);
        const auto h = draws(walk, 20000, 12, c.k);
        for (int j = 0; j < c.k; ++j) {
            std::vector<double> a, x;
            for (int i = 0; i < 20000; ++i) {
                a.push_back(r[i][j]);
                x.push_back(h[i][j]);
            }
            EXPECT_LT(ks_distance(a, x), 0.02) << "criterion " << j;
        }
    }
}

TEST(WeightBounds, RejectionKeepsTheDrawsOfOneTryAtATime)
{
    // Without pinned weights a rejection draw is a uniform split of what
    // the lower bounds leave plus the lower bounds, drawn again at the first
    // weight above its upper bound: the same numbers in the same order.
    const Bounds b = bounds({{0.1, -1}, {-1, 0.5}, {0.05, 0.6}});
    BoundedWeights w = make(b);
    ASSERT_FALSE(w.uses_hit_and_run());
    RandomGenerator mine(3), reference(3);
    std::atomic<bool> running(true);
    double v[3], r[3];
    for (int it = 0; it < 500; ++it) {
        ASSERT_TRUE(w.draw(mine, v, running));
        for (;;) {
            create_sumto_rand(reference, r, 3, 1.0 - (0.1 + 0.05));
            r[0] += 0.1;
            if (r[1] > 0.5)
                continue;
            r[2] += 0.05;
            if (r[2] > 0.6)
                continue;
            break;
        }
        for (int j = 0; j < 3; ++j)
            ASSERT_EQ(r[j], v[j]) << it;
    }
}

TEST(WeightBounds, TheNoteNamesHitAndRunAndHowLittleRoomIsLeft)
{
    BoundedWeights narrow = make(bounds({{-1, 0.21}, {-1, 0.21}, {-1, 0.21}, {-1, 0.21}, {-1, 0.21}}));
    const double percent = narrow.acceptance() * 100;
    ASSERT_LT(percent, 0.001);
    ASSERT_GT(percent, 0.0001);
    char expected[160];
    std::snprintf(
        expected, sizeof expected,
        "Weights are drawn by hit-and-run: the bounds leave %.5f %% of the weights that meet the lower bounds",
        percent);
    EXPECT_EQ(expected, weight_sampling_note(narrow));
    EXPECT_EQ("", weight_sampling_note(make(bounds({{-1, 0.5}, {-1, -1}}))));

    BoundedWeights tiny = make(bounds(std::vector<std::pair<double, double>>(20, {0.01, 0.06})));
    EXPECT_EQ("Weights are drawn by hit-and-run: the bounds leave less than 0.0001 % of the weights that meet the "
              "lower bounds",
              weight_sampling_note(tiny));
}

TEST(WeightBounds, CancelStopsEitherSampler)
{
    std::atomic<bool> stopped(false);
    RandomGenerator rng(1);
    double v[5];
    for (auto pairs : {std::vector<std::pair<double, double>>(5, {-1, 0.21}),
                       std::vector<std::pair<double, double>>(5, {-1, 0.5})}) {
        BoundedWeights w = make(bounds(pairs));
        EXPECT_FALSE(w.draw(rng, v, stopped));
    }
}

TEST(WeightBounds, HitAndRunIsUniformWhateverTheWidthsOfTheBounds)
{
    // Bounds whose widths differ by up to sixteen orders of magnitude, each
    // against an exact sample of its distribution: every marginal within
    // the Kolmogorov-Smirnov distance that two exact samples of 20000 differ
    // by (0.0195 at the 0.1 % level) and means within Monte Carlo error.
    constexpr int n = 20000;
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> b;
        std::vector<std::vector<double>> exact;
        int from; // the first criterion compared: not a pinned one of the exact sample
    };
    const double ulp_above = std::nextafter(0.3, 1.0);
    const Case cases[] = {
        {"one weight within 0.3..0.3001, the same as pinned at 0.3",
         {{0.3, 0.3001}, {-1, -1}, {-1, -1}, {-1, -1}},
         exact_split(n, 21, 4, 0.3, 0.7),
         1},
        {"one weight within one unit in the last place of 0.3",
         {{0.3, ulp_above}, {-1, -1}, {-1, -1}, {-1, -1}},
         exact_split(n, 22, 4, 0.3, 0.7),
         1},
        {"three of six weights within 0.05..0.06",
         {{0.05, 0.06}, {0.05, 0.06}, {0.05, 0.06}, {-1, -1}, {-1, -1}, {-1, -1}},
         exact_narrow_and_wide(n, 23, 3, 3, 0.05, 0.01),
         0},
        {"one of five weights within 0.01..0.01001",
         {{0.01, 0.01001}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
         exact_narrow_and_wide(n, 24, 1, 4, 0.01, 0.00001),
         0},
        {"ten of twenty weights within 0.01..0.010001",
         [] {
             std::vector<std::pair<double, double>> b(20, {-1, -1});
             std::fill(b.begin(), b.begin() + 10, std::make_pair(0.01, 0.010001));
             return b;
         }(),
         exact_narrow_and_wide(n, 25, 10, 10, 0.01, 0.000001), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = static_cast<int>(c.b.size());
        BoundedWeights w = make(bounds(c.b));
        ASSERT_TRUE(w.uses_hit_and_run());
        const auto h = draws(w, n, 5, k);
        for (int j = c.from; j < k; ++j) {
            const std::vector<double> mine = marginal(h, j), exact = marginal(c.exact, j);
            EXPECT_LT(ks_distance(mine, exact), 0.0195) << "criterion " << j;
            const double m = mean(exact);
            double variance = 0;
            for (double x : exact)
                variance += (x - m) * (x - m) / n;
            EXPECT_NEAR(m, mean(mine), 4 * std::sqrt(2 * variance / n) + 1e-15) << "criterion " << j;
        }
    }
}

TEST(WeightBounds, HitAndRunNearTheUpperBoundsOfUnevenWidths)
{
    // Upper bounds that leave 0.0005 above 1: the weights' shortfalls below
    // their bounds are a uniform split of 0.0005 (no bound is that narrow),
    // however different the bounds themselves.
    constexpr int n = 20000;
    const std::vector<double> upper = {0.6, 0.3, 0.1, 0.0005};
    const double slack = std::accumulate(upper.begin(), upper.end(), 0.0) - 1.0;
    BoundedWeights w = make(bounds({{-1, upper[0]}, {-1, upper[1]}, {-1, upper[2]}, {-1, upper[3]}}));
    ASSERT_TRUE(w.uses_hit_and_run());
    const auto h = draws(w, n, 9, 4);
    RandomGenerator rng(31);
    std::vector<std::vector<double>> exact(n, std::vector<double>(4));
    for (auto& v : exact)
        create_sumto_rand(rng, v.data(), 4, slack);
    for (int j = 0; j < 4; ++j) {
        std::vector<double> shortfall;
        for (const auto& v : h)
            shortfall.push_back(upper[j] - v[j]);
        EXPECT_LT(ks_distance(shortfall, marginal(exact, j)), 0.0195) << "criterion " << j;
    }
}

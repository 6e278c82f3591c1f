// Tests of weights drawn within bounds: the acceptance probability against
// cases worked by hand, bounds that rejection alone would refuse or take
// ages over (pinned weights, narrow caps), every draw within its bounds and
// summing to 1, hit-and-run against rejection where both work (marginal
// distributions compared by the two-sample Kolmogorov-Smirnov distance),
// the choice between the two samplers and the note that names hit-and-run.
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
    std::snprintf(expected, sizeof expected,
                  "Weights are drawn by hit-and-run: the bounds leave %.5f %% of the weights that meet the lower "
                  "bounds.",
                  percent);
    EXPECT_EQ(expected, weight_sampling_note(narrow));
    EXPECT_EQ("", weight_sampling_note(make(bounds({{-1, 0.5}, {-1, -1}}))));

    BoundedWeights tiny = make(bounds(std::vector<std::pair<double, double>>(20, {0.01, 0.06})));
    EXPECT_EQ("Weights are drawn by hit-and-run: the bounds leave less than 0.0001 % of the weights that meet the "
              "lower bounds.",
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

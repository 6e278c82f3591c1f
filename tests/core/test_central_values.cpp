// Central values and holding sources of uncertainty at them: the central
// value of each measurement type and weight kind worked by hand and checked
// against the means of the run's own draws; a held source leaves the other
// sources' draws as they were; runs with held sources are the same on every
// thread count; the analysis with everything held is one engine analysis at
// the central values; and the sources table and its text.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "analyzer.h"
#include "central_values.h"
#include "electre.h"
#include "sampler.h"
#include "simulation.h"
#include "sources.h"

namespace {

// Builds a snapshot of w alternatives and nc criteria, with cats categories for SMAA-TRI, and with
// confidence off.
SimulationSnapshot snapshot_of(int method, int w, int nc, int cats = 0)
{
    SimulationSnapshot s;
    s.method = method;
    s.resize(w, nc, cats);
    s.confidence = false;
    return s;
}

// The flag stays true, so no draw or run here stops; the cancellation cases pass their own flag
// set to false.
std::atomic<bool> go{true};

// The mean of `n` draws of the weights and of the alternatives' values of a
// sampler over `s`.
void draw_means(const SimulationSnapshot& s, int n, std::vector<double>& weights, std::vector<double>& values)
{
    // prepare sizes the draw before the first draw, and each draw adds its value divided by n, so
    // after n draws the sums are the means.
    SimulationSampler sampler(s);
    IterationDraw d;
    sampler.prepare(d);
    weights.assign(s.no_crit, 0.0);
    values.assign(d.alt_values.size(), 0.0);
    for (int i = 0; i < n; ++i) {
        sampler.draw(d, go);
        for (int c = 0; c < s.no_crit; ++c)
            weights[c] += d.weights[c] / n;
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] += d.alt_values[k] / n;
    }
}

// An engine criterion with the given direction and the q and p that the tests give as its
// thresholds; the other arguments are fixed.
electre_criterion* criterion(bool ascending, double q, double p)
{
    std::string name = "x";
    return new electre_criterion(name, name, 1.0, ascending, 0.0, q, 0.0, p);
}

// Copies the values into a new array and hands it, with its count, to the alternative.
electre_alternative* alternative(std::initializer_list<double> values)
{
    std::string name = "x";
    double* v = new double[values.size()];
    std::copy(values.begin(), values.end(), v);
    return new electre_alternative(name, name, static_cast<int>(values.size()), v);
}

} // namespace

TEST(CentralValues, OfEachMeasurementType)
{
    struct Case
    {
        int type;
        double mean, spread, central;
    } cases[] = {
        {CRIT_UNIF_REAL, 10, 2, 10},       // the middle of 8..12
        {CRIT_GAUSSIAN, 5, 1.5, 5},        // the mean
        {CRIT_UNIF_DISCRETE, 3, 7, 5},     // the middle of 3..7
        {CRIT_UNIF_DISCRETE, 7, 3, 5},     // ends given the other way round
        {CRIT_UNIF_DISCRETE, 1, 4, 3},     // 2.5, halves up
        {CRIT_UNIF_DISCRETE, -4, -1, -2},  // -2.5, halves up
        {CRIT_UNIF_DISCRETE, 2.4, 5.6, 4}, // the run rounds the ends to 2 and 6
        {CRIT_ORDINAL, 3, 0, 3},           // the rank
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.central, central_measurement(c.type, c.mean, c.spread))
            << "type " << c.type << ", " << c.mean << " and " << c.spread;
    // Levels run evenly from 1 down to 0: level 1 of 5 is 1 - 1/4 = 0.75, level 4 of 5 is 0, and a
    // single level is 1.
    EXPECT_EQ(1.0, central_level(0, 1));
    EXPECT_EQ(0.75, central_level(1, 5));
    EXPECT_EQ(0.0, central_level(4, 5));
}

TEST(CentralValues, SmaaTwoLevelsAreTheMeansOfTheirDraws)
{
    // An ordinal criterion of 4 levels (ranks 1, 2, 2, 4, 7: gaps closed,
    // ties shared) and a real one.
    SimulationSnapshot s = snapshot_of(SMAA_2, 5, 2);
    s.crit_types = {CRIT_ORDINAL, CRIT_UNIF_REAL};
    const double ranks[] = {4, 1, 2, 7, 2};
    for (int j = 0; j < 5; ++j) {
        s.meas_mean(j, 0) = ranks[j];
        s.meas_mean(j, 1) = 10 + j;
        s.meas_spread(j, 1) = 3;
    }
    // With the measurements held, apply writes the central values into a draw that was only
    // prepared, so d holds them without any draw being made.
    s.held = SOURCE_MEASUREMENTS;
    const HeldValues held(s, go);
    IterationDraw d;
    SimulationSampler(s).prepare(d);
    held.apply(d);

    // Holding is cleared so that draw_means sees the free draws of the same model.
    s.held = 0;
    std::vector<double> weights, means;
    const int n = 40000;
    draw_means(s, n, weights, means);
    // The distinct ranks 1, 2, 4, 7 become levels 0 to 3, so rank 4 has level 2 and central level
    // 1 - 2/3 = 1/3.
    const int level_of[] = {2, 0, 1, 3, 1};
    for (int j = 0; j < 5; ++j) {
        // The draw's values are laid out by alternative and then by criterion, so j * 2 is
        // alternative j's ordinal value.
        EXPECT_EQ(central_level(level_of[j], 4), d.alt_values[j * 2]) << "alternative " << j;
        // Each level's draw lies in [0, 1]: 5 standard errors at most 0.5 / sqrt(n).
        EXPECT_NEAR(d.alt_values[j * 2], means[j * 2], 5 * 0.5 / std::sqrt(n)) << "alternative " << j;
        // The real criterion's central value is its mean, 10 + j.
        EXPECT_EQ(10 + j, d.alt_values[j * 2 + 1]);
    }
}

TEST(CentralValues, WeightsOfEachKindWorkedByHand)
{
    struct Case
    {
        const char* what;
        void (*set)(SimulationSnapshot&);
        std::vector<double> central;
        CentralWeightsBasis basis;
    } cases[] = {
        {"no weight information", [](SimulationSnapshot&) {}, {1 / 3.0, 1 / 3.0, 1 / 3.0}, CentralWeightsBasis::equal},
        {"ranking 2, 3, 1",
         [](SimulationSnapshot& s) {
             // Rank r of n gets (1/n) times the sum of 1/i for i from r to n: criterion 0 at rank
             // 2 gets (1/3)(1/2 + 1/3) = 5/18.
             s.ord_prefs_active = true;
             s.criterion_ranks = {2, 3, 1};
         },
         // sorted: (1/3)(1 + 1/2 + 1/3), (1/3)(1/2 + 1/3), (1/3)(1/3)
         {5 / 18.0, 2 / 18.0, 11 / 18.0},
         CentralWeightsBasis::ranking},
        {"exact weights",
         [](SimulationSnapshot& s) {
             // The exact weights come back as given, unnormalised.
             s.ex_prefs_active = true;
             s.exact_weights = {2, 1, 1};
         },
         {2, 1, 1},
         CentralWeightsBasis::exact},
        {"a lower bound that leaves the uppers free",
         [](SimulationSnapshot& s) {
             // With w0 at least 0.1, the rest of the simplex is shared evenly: w0 = 0.1 + 0.9 / 3
             // = 0.4, and the others get 0.3 each.
             s.card_prefs_active = true;
             s.has_lower[0] = true;
             s.lower_bounds[0] = 0.1;
             s.has_upper[1] = true;
             s.upper_bounds[1] = 0.95; // above 0.9, never binds
         },
         {0.4, 0.3, 0.3},
         CentralWeightsBasis::bounds_exact},
        {"a pinned weight",
         [](SimulationSnapshot& s) {
             // The pinned 0.5 leaves 0.5 to split evenly between the other two weights.
             s.card_prefs_active = true;
             s.has_lower[0] = s.has_upper[0] = true;
             s.lower_bounds[0] = s.upper_bounds[0] = 0.5;
         },
         {0.5, 0.25, 0.25},
         CentralWeightsBasis::bounds_exact},
        {"an upper bound that binds",
         [](SimulationSnapshot& s) {
             // The other two weights share 1 - 2/9 = 7/9 evenly, 7/18 each.
             s.card_prefs_active = true;
             s.has_upper[0] = true;
             s.upper_bounds[0] = 0.5;
         },
         // w0 has the density 2 (1 - w0) on [0, 0.5], cut there: its mean is
         // (1/8 - 1/24) / (1/2 - 1/8) = 2/9.
         {2 / 9.0, 7 / 18.0, 7 / 18.0},
         CentralWeightsBasis::bounds_exact},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh three-criterion snapshot, so no setting carries over from
        // the case before.
        SimulationSnapshot s = snapshot_of(SMAA_III, 3, 3);
        c.set(s);
        const CentralWeights w = central_weights(s, go);
        EXPECT_EQ(c.basis, w.basis) << c.what;
        ASSERT_EQ(3u, w.weights.size()) << c.what;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.central[k], w.weights[k], 1e-12) << c.what << ", criterion " << k;
    }
}

TEST(CentralValues, WeightsAreTheMeansOfTheRunsDraws)
{
    // Rankings with ties and bounds binding several ways at once: the exact
    // centroids against the means of the run's own draws.
    const int n = 40000;
    // A single alternative is enough, since only the weights are compared.
    SimulationSnapshot ranked = snapshot_of(SMAA_III, 1, 5);
    ranked.ord_prefs_active = true;
    ranked.criterion_ranks = {3, 1, 5, 2, 4};
    SimulationSnapshot bounded = snapshot_of(SMAA_III, 1, 5);
    bounded.card_prefs_active = true;
    bounded.has_lower = {true, false, true, false, false};
    bounded.lower_bounds = {0.1, 0, 0.05, 0, 0};
    bounded.has_upper = {true, true, false, true, false};
    bounded.upper_bounds = {0.3, 0.15, 0, 0.25, 0};
    // Each weight lies in [0, 1], so the standard error of its mean is at most 0.5 / sqrt(n), and
    // 5 of them bound the gap.
    for (const SimulationSnapshot* s : {&ranked, &bounded}) {
        const CentralWeights central = central_weights(*s, go);
        std::vector<double> means, values;
        draw_means(*s, n, means, values);
        for (int c = 0; c < 5; ++c)
            EXPECT_NEAR(means[c], central.weights[c], 5 * 0.5 / std::sqrt(n)) << "criterion " << c;
        EXPECT_NEAR(1.0, std::accumulate(central.weights.begin(), central.weights.end(), 0.0), 1e-12);
    }
    // Bounds that bind several ways at once are still computed exactly, not estimated.
    EXPECT_EQ(CentralWeightsBasis::bounds_exact, central_weights(bounded, go).basis);
}

TEST(CentralValues, NarrowBoundsAreEstimatedFromTheRunsSampler)
{
    // w0 in [0.497, 0.5]: one rejection try in 170 succeeds, so the weights
    // are drawn by hit-and-run. The centroid is the middle, w0 = 0.4985.
    SimulationSnapshot s = snapshot_of(SMAA_III, 1, 2);
    s.card_prefs_active = true;
    s.has_lower[0] = s.has_upper[0] = true;
    s.lower_bounds[0] = 0.497;
    s.upper_bounds[0] = 0.5;
    // The bounds are narrow enough that the central weights must be estimated by sampling.
    ASSERT_TRUE(central_weights_sampled(s));
    const CentralWeights w = central_weights(s, go);
    EXPECT_EQ(CentralWeightsBasis::bounds_sampled, w.basis);
    EXPECT_NEAR(0.4985, w.weights[0], 3e-5);
    EXPECT_NEAR(0.5015, w.weights[1], 3e-5);
    // From the model's seed: the same figures every time.
    EXPECT_EQ(w.weights, central_weights(s, go).weights);
    s.held = SOURCE_WEIGHTS;
    EXPECT_EQ("Held weights: the centroid of the bounds, estimated from 20000 draws of the run's sampler",
              held_weights_note(s));
    // Widening w0 to [0.497, 0.6] switches the note to the exact centroid.
    s.upper_bounds[0] = 0.6;
    EXPECT_EQ("Held weights: the centroid of the bounds, computed exactly", held_weights_note(s));
    // Cancelled while drawing.
    std::atomic<bool> stopped{false};
    s.upper_bounds[0] = 0.5;
    // A flag that is false stops the estimate while it draws, and the basis reports the
    // cancellation.
    EXPECT_EQ(CentralWeightsBasis::cancelled, central_weights(s, stopped).basis);
}

TEST(HeldSources, LeaveTheOtherSourcesDrawsAsTheyWere)
{
    // SMAA-TRI has every source; uncertain thresholds and bounds that draw.
    SimulationSnapshot s = snapshot_of(SMAA_TRI, 3, 3, 3);
    // The cutting level ranges from 0.6 to 0.9, and held it is 0.75, its middle.
    s.lambda_min = 0.6;
    s.lambda_max = 0.9;
    s.crit_types = {CRIT_UNIF_REAL, CRIT_UNIF_DISCRETE, CRIT_GAUSSIAN};
    // Only the first two criteria have uncertain thresholds, and the third's fixed thresholds are
    // not compared.
    s.threshold_types = {THRESHOLD_ABS_UNCERT, THRESHOLD_PROS_UNCERT, THRESHOLD_ABS_DET};
    s.threshold_percentage = {false, true, false};
    s.indif_bases = {1, 2, 0.5};
    s.pref_bases = {3, 6, 1};
    s.indif_limits = {0.5, 1, 0};
    s.pref_limits = {1, 2, 0};
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c) {
            s.meas_mean(j, c) = 10 + j * 3 + c;
            s.meas_spread(j, c) = c == 1 ? 14 + j * 3 : 2;
        }
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c) {
            s.prof_mean(k, c) = 11 + 4 * k;
            s.prof_spread(k, c) = c == 1 ? 13 + 4 * k : 1;
        }
    s.card_prefs_active = true;
    s.has_upper[2] = true;
    s.upper_bounds[2] = 0.2;

    // Each draw uses a fresh sampler, with no HeldValues when nothing is held, so draw i of a held
    // run faces the same random stream as draw i of the free run.
    auto draws = [](const SimulationSnapshot& snap, int n) {
        SimulationSampler sampler(snap);
        std::unique_ptr<HeldValues> held(snap.held ? new HeldValues(snap, go) : nullptr);
        sampler.hold(held.get());
        std::vector<IterationDraw> out(n);
        for (IterationDraw& d : out) {
            sampler.prepare(d);
            sampler.draw(d, go);
        }
        return out;
    };
    const std::vector<IterationDraw> free = draws(s, 50);
    // The list covers each source alone, a pair, and all of SMAA-TRI's sources; adding 0u makes
    // every element unsigned, so the braced list has one type.
    for (unsigned held : {0u + SOURCE_WEIGHTS, 0u + SOURCE_MEASUREMENTS, 0u + SOURCE_THRESHOLDS,
                          0u + SOURCE_CUTTING_LEVEL, SOURCE_WEIGHTS | SOURCE_THRESHOLDS, method_source_set(SMAA_TRI)}) {
        SimulationSnapshot h = s;
        h.held = held;
        const std::vector<IterationDraw> got = draws(h, 50);
        // The central weights come from the unheld snapshot, the same values that HeldValues must
        // write.
        const CentralWeights central = central_weights(s, go);
        for (int i = 0; i < 50; ++i) {
            const IterationDraw &a = free[i], &b = got[i];
            SCOPED_TRACE("held " + std::to_string(held) + ", iteration " + std::to_string(i));
            // A held source must give exactly its central value, and every other source must match
            // the free draw exactly, which shows that holding one source does not shift the
            // others' draws.
            EXPECT_EQ(held & SOURCE_WEIGHTS ? central.weights : a.weights, b.weights);
            EXPECT_EQ(held & SOURCE_CUTTING_LEVEL ? 0.75 : a.lambda, b.lambda);
            for (int j = 0; j < 3; ++j)
                for (int c = 0; c < 3; ++c) {
                    // Alternatives' values are laid out alternative-major over three criteria.
                    const int k = j * 3 + c;
                    EXPECT_EQ(held & SOURCE_MEASUREMENTS
                                  ? central_measurement(s.crit_types[c], s.meas_means[k], s.meas_spreads[k])
                                  : a.alt_values[k],
                              b.alt_values[k]);
                }
            // There are two profiles of three criteria, so k % 3 is profile value k's criterion.
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(held & SOURCE_MEASUREMENTS
                              ? central_measurement(s.crit_types[k % 3], s.prof_means[k], s.prof_spreads[k])
                              : a.prof_values[k],
                          b.prof_values[k]);
            // Thresholds take three slots per criterion, with the indifference threshold at c * 3
            // and the preference threshold at c * 3 + 1; held, they are their bases.
            for (int c = 0; c < 2; ++c) { // the uncertain thresholds
                EXPECT_EQ(held & SOURCE_THRESHOLDS ? s.indif_bases[c] : a.thresholds[c * 3], b.thresholds[c * 3]);
                EXPECT_EQ(held & SOURCE_THRESHOLDS ? s.pref_bases[c] : a.thresholds[c * 3 + 1],
                          b.thresholds[c * 3 + 1]);
            }
        }
    }
}

TEST(HeldSources, EveryThreadCountGivesTheSameTables)
{
    // A model large enough for the threads to share the work; the held
    // weights sampled from narrow bounds.
    struct Case
    {
        int method;
        unsigned held;
    } cases[] = {{SMAA_III, SOURCE_WEIGHTS | SOURCE_THRESHOLDS},
                 {SMAA_TRI, SOURCE_CUTTING_LEVEL | SOURCE_MEASUREMENTS},
                 {SMAA_2, SOURCE_WEIGHTS}};
    for (const Case& c : cases) {
        const int w = 8, nc = 4;
        SimulationSnapshot s = snapshot_of(c.method, w, nc, c.method == SMAA_TRI ? 3 : 0);
        s.iterations_target = 600;
        s.lambda_min = 0.5;
        s.lambda_max = 0.9;
        for (int k = 0; k < nc; ++k) {
            s.threshold_types[k] = THRESHOLD_ABS_UNCERT;
            s.indif_bases[k] = 1;
            s.pref_bases[k] = 3;
            s.indif_limits[k] = 0.5;
            s.pref_limits[k] = 1;
            s.scale_min[k] = 0;
            s.scale_max[k] = 40;
            for (int j = 0; j < w; ++j) {
                // Each criterion's means are spread over 10..17 by (j * 5 + k * 3) % 8.
                s.meas_mean(j, k) = 10 + (j * 5 + k * 3) % w;
                s.meas_spread(j, k) = 3;
            }
            for (int p = 0; p < s.no_profiles(); ++p)
                s.prof_mean(p, k) = 11 + 3 * p;
        }
        s.card_prefs_active = true;
        // w0 in [0.3, 0.3005] is narrow enough that the held weights are sampled rather than
        // computed.
        s.has_lower[0] = s.has_upper[0] = true;
        s.lower_bounds[0] = 0.3;
        s.upper_bounds[0] = 0.3005;
        s.held = c.held;
        SimulationObserver quiet;
        // One thread and two threads must give exactly the same tables, not just close ones.
        const SimulationOutcome one = run_simulation(s, go, quiet, 1);
        const SimulationOutcome two = run_simulation(s, go, quiet, 2);
        ASSERT_EQ(SimulationStatus::completed, one.status);
        EXPECT_EQ(one.tables.rank_acceptability, two.tables.rank_acceptability) << "method " << c.method;
        EXPECT_EQ(one.tables.category_acceptability, two.tables.category_acceptability) << "method " << c.method;
        EXPECT_EQ(one.tables.pairwise_winning, two.tables.pairwise_winning) << "method " << c.method;
    }
}

TEST(HeldSources, EverythingHeldIsOneEngineAnalysisAtTheCentralValues)
{
    // SMAA-III: 3 alternatives on a discrete criterion (ascending, uncertain
    // thresholds 1 +- 0.5 and 2 +- 1) and a Gaussian one (descending, q 0.5,
    // p 1.5); the weights from the ranking (criterion 1 first).
    SimulationSnapshot s = snapshot_of(SMAA_III, 3, 2);
    s.crit_types = {CRIT_UNIF_DISCRETE, CRIT_GAUSSIAN};
    s.ascending = {true, false};
    s.threshold_types = {THRESHOLD_ABS_UNCERT, THRESHOLD_ABS_DET};
    s.indif_bases = {1, 0.5};
    s.pref_bases = {2, 1.5};
    s.indif_limits = {0.5, 0};
    s.pref_limits = {1, 0};
    // Each discrete pair of ends has its middle rounded with halves up: 3..6 gives 4.5, which
    // becomes 5.
    s.meas_means = {3, 6.0, 5, 5.5, 9, 7.2}; // discrete 3..6 -> 5, 5..8 -> 7, 9..12 -> 11 (halves up)
    s.meas_spreads = {6, 2, 8, 2, 12, 2};    // the Gaussian means 6, 5.5, 7.2
    s.ord_prefs_active = true;
    // With two criteria, rank 1 gets (1/2)(1 + 1/2) = 3/4 and rank 2 gets (1/2)(1/2) = 1/4.
    s.criterion_ranks = {2, 1}; // weights 1/4 and 3/4
    s.iterations_target = 100;

    electre engine(3, 2, -0.15, 0.3);
    engine.set_criterion(0, criterion(true, 1, 2));
    engine.set_criterion(1, criterion(false, 0.5, 1.5));
    // The engine gets by hand the central values of the measurements written above.
    engine.set_alternative(0, alternative({5, 6.0}));
    engine.set_alternative(1, alternative({7, 5.5}));
    engine.set_alternative(2, alternative({11, 7.2}));
    const double weights[] = {0.25, 0.75};
    engine.set_weights(weights);
    engine.analyze();
    std::vector<int> expected;
    // The engine's preorder ranks are what held_analysis must return.
    for (int j = 0; j < 3; ++j)
        expected.push_back(engine.get_preorderrank(j));
    EXPECT_EQ(expected, held_analysis(s, go));
    ASSERT_NE(expected[0], expected[1]) << "the example must tell the alternatives apart";

    // SMAA-TRI: 2 alternatives, 2 profiles, one real criterion with q 1 and
    // p 2 held at its base, the cutting level range 0.5 to 1 at 0.75.
    SimulationSnapshot t = snapshot_of(SMAA_TRI, 2, 2, 3);
    t.crit_types = {CRIT_UNIF_REAL, CRIT_UNIF_REAL};
    t.threshold_types = {THRESHOLD_ABS_UNCERT, THRESHOLD_ABS_DET};
    t.indif_bases = {1, 0.5};
    t.pref_bases = {2, 1};
    // Only the first criterion's thresholds are uncertain, and held they are their bases, 1 and 2.
    t.indif_limits = {1, 0};
    t.pref_limits = {2, 0};
    t.lambda_min = 0.5;
    t.lambda_max = 1.0;
    t.meas_means = {12, 5, 9, 20};
    t.meas_spreads = {3, 3, 3, 3};
    t.prof_means = {8, 8, 14, 14};
    t.prof_spreads = {1, 1, 1, 1};
    t.ex_prefs_active = true;
    t.exact_weights = {3, 1};
    electre_tri tri(3, 2, 2);
    // 0.75 is the middle of the cutting-level range 0.5 to 1.
    tri.lambda = 0.75;
    tri.set_criterion(0, criterion(true, 1, 2));
    tri.set_criterion(1, criterion(true, 0.5, 1));
    tri.set_alternative(0, alternative({12, 5}));
    tri.set_alternative(1, alternative({9, 20}));
    tri.set_profile(0, alternative({8, 8}));
    tri.set_profile(1, alternative({14, 14}));
    // Exact weights are held as given, so the engine takes 3 and 1 unnormalised.
    const double tri_weights[] = {3, 1};
    tri.set_weights(tri_weights);
    tri.analyze();
    EXPECT_EQ(tri.assignments, held_analysis(t, go));
}

TEST(Sources, EachSourceAloneAgainstTheRunWithAllUncertain)
{
    // Only the measurements are uncertain (exact weights, fixed thresholds):
    // the run with them alone uncertain draws what the run with all
    // uncertain draws, and with them held every run is the analysis at the
    // central values.
    SimulationSnapshot s = snapshot_of(SMAA_III, 3, 2);
    s.iterations_target = 400;
    s.indif_bases = {1, 1};
    s.pref_bases = {3, 3};
    s.meas_means = {10, 12, 11, 11, 12, 10};
    s.meas_spreads = {3, 3, 3, 3, 3, 3};
    s.ex_prefs_active = true;
    // With exact weights and fixed thresholds, only the measurements draw.
    s.exact_weights = {1, 1.2};
    SourcesObserver quiet;
    const SourcesOutcome o = run_sources(s, go, quiet, 1);
    ASSERT_EQ(SimulationStatus::completed, o.status);
    const SourcesResult& r = o.result;
    ASSERT_EQ(method_sources(SMAA_III), r.sources);
    SimulationObserver none;
    // The all-uncertain run, done separately, is what the sources run's first run must equal.
    const SimulationOutcome all = run_simulation(s, go, none, 1);
    const std::vector<int> held = held_analysis(s, go);
    EXPECT_EQ(held, r.held);
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE("alternative " + std::to_string(a));
        // Since only the measurements draw, holding nothing and leaving the measurements alone
        // uncertain give the same first-rank acceptability.
        EXPECT_EQ(all.tables.rank(a, 0), r.all_uncertain[a]);
        EXPECT_EQ(all.tables.rank(a, 0), r.alone_value(a, 1)); // measurements
        // The weights and thresholds runs hold the measurements too, so every iteration ranks as
        // the held analysis: 100 for the alternative held first, and 0 for the others.
        for (std::size_t i : {0, 2})                           // weights, thresholds: nothing uncertain
            EXPECT_EQ(held[a] == 1 ? 100.0 : 0.0, r.alone_value(a, i));
    }
    EXPECT_GT(r.all_uncertain[0], 0.0);
    EXPECT_LT(r.all_uncertain[0], 100.0) << "the example must be uncertain";

    // The tables of a completed run stand for the first run.
    const SourcesOutcome reused = run_sources(s, go, quiet, 1, &all.tables);
    EXPECT_EQ(r.alone, reused.result.alone);
    EXPECT_EQ(r.all_uncertain, reused.result.all_uncertain);
    // SMAA-2 has no thresholds; a cancelled table says so.
    EXPECT_EQ(2, sources_runs(SMAA_2) - 1);
    std::atomic<bool> stopped{false};
    // A flag that is false cancels the sources run, and its status says so.
    EXPECT_EQ(SimulationStatus::cancelled, run_sources(s, stopped, quiet, 1).status);
}

TEST(Sources, TableAsCsvAndText)
{
    SourcesResult r;
    r.method = SMAA_TRI;
    r.no_alts = 2;
    r.iterations = 100;
    r.sources = method_sources(SMAA_TRI);
    // Categories are indexes into cats, so 2 is High and 0 is Low; the held categories 1 and 0
    // print as Mid and Low.
    r.category = {2, 0};
    r.all_uncertain = {61.5, 100};
    r.alone = {40, 55.25, 61.5, 60, 100, 99, 100, 100};
    r.held = {1, 0};
    const std::vector<std::string> alts{"North, old", "South"}, cats{"Low", "Mid", "High"};
    // A name with a comma is quoted, and the percentages are printed as given.
    EXPECT_EQ("[sources]\n"
              "alternative,category,all uncertain,weights,measurements,thresholds,cutting level,all held\n"
              "\"North, old\",High,61.5,40,55.25,61.5,60,Mid\n"
              "South,Low,100,100,99,100,100,Low\n",
              format_sources_csv(r, alts, cats));
    // The text rounds to whole percentages: 61.5 becomes 62 and 55.25 becomes 55.
    EXPECT_EQ("Acceptability of the most likely category, by source of uncertainty\n"
              "            category  all uncertain  weights  measurements  thresholds  cutting level  all held\n"
              "North, old      High             62       40            55          62             60       Mid\n"
              "South            Low            100      100            99         100            100       Low\n",
              format_sources_text(r, alts, cats));
    // SMAA-2 has no category column and no threshold or cutting-level runs, and its held values
    // print as ranks.
    r.method = SMAA_2;
    r.sources = method_sources(SMAA_2);
    r.category.clear();
    r.alone = {40, 55, 60, 99};
    r.held = {2, 1};
    EXPECT_EQ("[sources]\nalternative,all uncertain,weights,measurements,all held\n"
              "\"North, old\",61.5,40,55,2\nSouth,100,60,99,1\n",
              format_sources_csv(r, alts, cats));
}

TEST(Sources, ListsOfSourcesToHold)
{
    // Names are comma-separated and lowercase, and a repeated name counts once.
    EXPECT_EQ(SOURCE_WEIGHTS | SOURCE_THRESHOLDS, parse_source_list("weights,thresholds"));
    EXPECT_EQ(SOURCE_CUTTING_LEVEL | SOURCE_MEASUREMENTS, parse_source_list("cutting-level,measurements"));
    EXPECT_EQ(SOURCE_WEIGHTS, parse_source_list("weights,weights"));
    // Empty input, a singular name, a trailing comma, a space separator or a capital letter each
    // throw a std::string.
    for (const char* bad : {"", "weight", "weights,", "weights thresholds", "Weights"})
        EXPECT_THROW(parse_source_list(bad), std::string) << bad;
}

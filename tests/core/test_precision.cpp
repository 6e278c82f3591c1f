// The precision of acceptability indices and the run that stops once they
// are precise enough: the Wilson half-widths against hand-worked values,
// where a run stops (the first publication within the bound, on every
// method and thread count, its figures those of a plain run of as many
// iterations), and on a model whose index is known exactly, that the stops
// fall where the binomial says and their intervals cover the true value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "precision.h"
#include "results_text.h"
#include "simulation.h"

namespace {

struct Recorder : SimulationObserver
{
    std::vector<SimulationTables> publications;
    void publish(const SimulationTables& t) override { publications.push_back(t); }
};

SimulationOutcome run(const SimulationSnapshot& s, Recorder& rec, int threads = 1)
{
    std::atomic<bool> running{true};
    return run_simulation(s, running, rec, threads);
}

// Overlapping uniform measurements, so that many indices sit far from 0 and
// 100 % and the stop comes after some thousands of iterations.
SimulationSnapshot overlapping_model(int method)
{
    const int w = 4, nc = 3, cats = method == SMAA_TRI ? 3 : 0;
    SimulationSnapshot s;
    s.method = method;
    s.resize(w, nc, cats);
    s.iterations_target = 20000;
    s.lambda_min = 0.6;
    s.lambda_max = 0.9;
    for (int c = 0; c < nc; ++c) {
        s.indif_bases[c] = 1;
        s.pref_bases[c] = 2;
        s.scale_min[c] = 0;
        s.scale_max[c] = 30;
        for (int j = 0; j < w; ++j) {
            s.meas_mean(j, c) = 10 + 2 * ((j + c) % w);
            s.meas_spread(j, c) = 5;
        }
        for (int k = 0; k < s.no_profiles(); ++k) {
            s.prof_mean(k, c) = 12 + 4 * k;
            s.prof_spread(k, c) = 1;
        }
    }
    return s;
}

std::vector<double> all_values(const SimulationTables& t)
{
    std::vector<double> v;
    for (const std::vector<double>* part : {&t.rank_acceptability, &t.pairwise_winning, &t.incomparability,
                                            &t.category_acceptability, &t.central_weights, &t.holistic, &t.confidence})
        v.insert(v.end(), part->begin(), part->end());
    return v;
}

// Bit for bit, NaN equal to NaN.
void expect_same_tables(const SimulationTables& a, const SimulationTables& b)
{
    EXPECT_EQ(a.iterations_done, b.iterations_done);
    EXPECT_EQ(a.iterations_target, b.iterations_target);
    EXPECT_EQ(a.confidence_done, b.confidence_done);
    EXPECT_EQ(a.confidence_target, b.confidence_target);
    const std::vector<double> va = all_values(a), vb = all_values(b);
    ASSERT_EQ(va.size(), vb.size());
    for (std::size_t k = 0; k < va.size(); ++k) {
        if (!(std::isnan(va[k]) && std::isnan(vb[k]))) {
            EXPECT_EQ(va[k], vb[k]) << "value " << k;
        }
    }
}

} // namespace

TEST(Precision, WilsonHalfWidthsMatchHandWorkedValues)
{
    struct Case
    {
        long long count;
        int iterations;
        double points;
    };
    // z^2 / (2 (n + z^2)) at the ends, 98 / sqrt(n + z^2) in the middle.
    const Case cases[] = {
        {0, 100, 1.8497403738},  {100, 100, 1.8497403738},    {50, 100, 9.6170171410}, {25, 100, 8.3797761832},
        {75, 100, 8.3797761832}, {5000, 10000, 0.9798118159}, {1, 1, 39.6728354263},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.points, wilson_half_width(c.count, c.iterations), 1e-9) << c.count << " of " << c.iterations;
        EXPECT_NEAR(c.points, percent_half_width(c.count * 100.0 / c.iterations, c.iterations), 1e-9);
    }
    // Never above the worst case, and the worst case is reached.
    for (int n : {100, 9600, 9700, 50000}) {
        double widest = 0.0;
        for (int k = 0; k <= n; k += std::max(1, n / 200))
            widest = std::max(widest, wilson_half_width(k, n));
        widest = std::max(widest, wilson_half_width(n / 2, n));
        EXPECT_NEAR(98.0 / std::sqrt(n + PRECISION_Z * PRECISION_Z), widest, 1e-9) << n;
    }
}

TEST(Precision, WidestHalfWidthReadsOnlyTheIndicesTheMethodShows)
{
    SimulationTables t;
    t.reset(SMAA_III, 2, 0, 2, true);
    t.iterations_done = 100;
    t.rank_acceptability = {100, 0, 0, 100};
    // A pair-wise cell of an alternative with itself is no index; the
    // central weights, confidence factors and holistic acceptability are no
    // acceptability indices.
    t.pairwise_winning = {50, 100, 0, 50};
    t.incomparability = {50, 0, 0, 50};
    t.central_weights = {50, 50, 50, 50};
    t.holistic = {50, 50};
    t.confidence = {50, 50};
    EXPECT_NEAR(1.8497403738, widest_half_width(t), 1e-9);
    t.incomparability[1] = 25;
    EXPECT_NEAR(8.3797761832, widest_half_width(t), 1e-9);
    EXPECT_TRUE(precise_enough(t, 8.38));
    EXPECT_FALSE(precise_enough(t, 8.37));

    SimulationTables tri;
    tri.reset(SMAA_TRI, 2, 3, 0);
    tri.iterations_done = 100;
    tri.category_acceptability = {0, 0, 100, 0, 50, 50};
    EXPECT_NEAR(9.6170171410, widest_half_width(tri), 1e-9);
    tri.iterations_done = 0;
    EXPECT_FALSE(precise_enough(tri, 5)) << "nothing computed is not precise";
}

TEST(PrecisionStop, StopsAtTheFirstPublicationWithinTheBoundOnEveryMethodAndThreadCount)
{
    for (int method : {SMAA_2, SMAA_III, SMAA_3, SMAA_TRI}) {
        SCOPED_TRACE(method_name(method));
        SimulationSnapshot s = overlapping_model(method);
        s.precision = 2.0;
        Recorder one;
        const SimulationOutcome o = run(s, one);
        ASSERT_EQ(SimulationStatus::completed, o.status);
        const SimulationTables& last = one.publications.back();
        const int stop = o.iterations_done;
        // Far from both ends: the rule, not the target, ended the run.
        EXPECT_GT(stop, 1000);
        EXPECT_LT(stop, s.iterations_target);
        EXPECT_EQ(0, stop % 100);
        EXPECT_EQ(stop, last.iterations_done);
        EXPECT_EQ(stop, last.iterations_target);
        EXPECT_LE(widest_half_width(last), 2.0);
        const bool ranks = method_ranks(method);
        EXPECT_EQ(ranks ? stop : 0, last.confidence_target) << "the pass does as many iterations as the run";
        EXPECT_EQ(ranks ? stop : 0, last.confidence_done);
        // Every earlier publication was too wide, and announced the most.
        for (const SimulationTables& t : one.publications)
            if (t.iterations_done < stop) {
                EXPECT_GT(widest_half_width(t), 2.0) << t.iterations_done;
                EXPECT_EQ(s.iterations_target, t.iterations_target);
            }

        // Stopping changes no draw: a plain run of as many iterations gives
        // the same figures, its confidence pass included.
        SimulationSnapshot plain = s;
        plain.precision = 0.0;
        plain.iterations_target = stop;
        Recorder fixed;
        run(plain, fixed);
        expect_same_tables(fixed.publications.back(), last);

        // Two threads draw ahead of the publications and still stop at the
        // same one and go on from the same point of the sequence.
        Recorder two;
        const SimulationOutcome o2 = run(s, two, 2);
        EXPECT_EQ(stop, o2.iterations_done);
        ASSERT_EQ(one.publications.size(), two.publications.size());
        for (std::size_t k = 0; k < one.publications.size(); ++k)
            expect_same_tables(one.publications[k], two.publications[k]);
    }
}

TEST(PrecisionStop, ABoundTooTightRunsToTheMostAndSaysHowWideItIs)
{
    SimulationSnapshot s = overlapping_model(SMAA_III);
    s.iterations_target = 1000;
    s.confidence = false;
    s.precision = 0.1;
    Recorder rec;
    const SimulationOutcome o = run(s, rec);
    EXPECT_EQ(1000, o.iterations_done);
    EXPECT_EQ(1000, rec.publications.back().iterations_target);
    const double widest = widest_half_width(rec.publications.back());
    EXPECT_GT(widest, 2.0);
    const long long tenths = std::llround(widest * 10.0);
    EXPECT_EQ("Reached the most iterations, 1000: the widest index is within \xC2\xB1" + std::to_string(tenths / 10)
                  + "." + std::to_string(tenths % 10)
                  + " points, not \xC2\xB1"
                    "0.1 (95 %); more iterations narrow it",
              precision_stop_text(rec.publications.back(), 0.1));

    // Out of range is refused before any draw.
    for (double bad : {0.05, 5.5, -1.0}) {
        s.precision = bad;
        EXPECT_NE(std::string::npos, check_simulation_snapshot(s).find("it must be 0 (no stop) or between 0.1 and 5"))
            << bad;
    }
}

TEST(PrecisionStop, StopsWhereTheBinomialSaysAndItsIntervalsCoverTheTrueIndex)
{
    // SMAA-2, one criterion, A uniform on [0, 2] and B on [0, 1]: A is
    // first with probability 3/4 exactly. At +-1 point the Wilson bound of
    // 3/4 is met first at 7300 iterations.
    SimulationSnapshot s;
    s.method = SMAA_2;
    s.resize(2, 1, 0);
    s.iterations_target = 50000;
    s.confidence = false;
    s.precision = 1.0;
    s.scale_min[0] = 0;
    s.scale_max[0] = 2;
    s.meas_mean(0, 0) = 1;
    s.meas_spread(0, 0) = 1;
    s.meas_mean(1, 0) = 0.5;
    s.meas_spread(1, 0) = 0.5;
    const int seeds = 100;
    int covered = 0;
    double stop_sum = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        s.seed = static_cast<std::uint32_t>(seed);
        Recorder rec;
        const SimulationOutcome o = run(s, rec);
        const SimulationTables& t = rec.publications.back();
        // The stop agrees with the counts it stopped on: 1 point covers the
        // index there and not 100 iterations before.
        EXPECT_LE(percent_half_width(t.rank(0, 0), o.iterations_done), 1.0) << seed;
        const SimulationTables& before = rec.publications[rec.publications.size() - 2];
        EXPECT_GT(percent_half_width(before.rank(0, 0), before.iterations_done), 1.0) << seed;
        EXPECT_NEAR(7300, o.iterations_done, 400) << seed;
        stop_sum += o.iterations_done;
        covered += std::fabs(t.rank(0, 0) - 75.0) <= 1.0;
    }
    EXPECT_NEAR(7300, stop_sum / seeds, 100);
    // 95 % nominal; a half-width off by a factor (z, n or p wrong) covers
    // far fewer.
    EXPECT_GE(covered, 88) << "of " << seeds;
}

TEST(Precision, TextsSayWhereWhatAndHowWide)
{
    EXPECT_EQ("", precision_problem(0.1, "0.1"));
    EXPECT_EQ("", precision_problem(5, "5"));
    EXPECT_EQ("'0.09' is not between 0.1 and 5", precision_problem(0.09, "0.09"));
    EXPECT_EQ("'7' is not between 0.1 and 5", precision_problem(7, "7"));
    struct Points
    {
        double points;
        const char* text;
    };
    for (const Points& p :
         {Points{1, "1.0"}, Points{0.1, "0.1"}, Points{0.25, "0.25"}, Points{5, "5.0"}, Points{2.5, "2.5"}})
        EXPECT_EQ(p.text, points_text(p.points));

    SimulationTables t;
    t.reset(SMAA_2, 2, 0, 1);
    t.iterations_done = 14300;
    t.rank_acceptability = {50, 50, 50, 50};
    EXPECT_EQ("Stopped after 14300 iterations: every index within \xC2\xB1"
              "1.0 points (95 %)",
              precision_stop_text(t, 1.0));

    EXPECT_EQ("31.3 %, within \xC2\xB1"
              "2.9 points (95 %) after 1000 iterations",
              cell_half_width_text(31.3, 1000));
    EXPECT_EQ("", cell_half_width_text(std::nan(""), 1000));
    EXPECT_EQ("", cell_half_width_text(10, 0));
}

TEST(Precision, HalfWidthTablesFollowTheAcceptabilityTables)
{
    SimulationTables t;
    t.reset(SMAA_III, 2, 0, 1);
    t.iterations_done = 100;
    t.rank_acceptability = {75, 25, 25, 75};
    t.pairwise_winning = {0, 75, 25, 0};
    t.incomparability = {0, 0, 0, 0};
    const std::vector<LabelledTable> tables = make_result_tables(t, {"A", "B"}, {}, {"Cost"});
    const std::vector<LabelledTable> h = half_width_tables(tables, 100);
    ASSERT_EQ(3u, h.size());
    EXPECT_EQ("iii_rank_halfwidth", h[0].key);
    EXPECT_EQ("pairwise_halfwidth", h[1].key);
    EXPECT_EQ("incomp_halfwidth", h[2].key);
    EXPECT_EQ(tables[0].columns, h[0].columns);
    EXPECT_EQ(tables[0].rows, h[0].rows);
    EXPECT_NEAR(8.3797761832, h[0].value(0, 0), 1e-9);
    EXPECT_TRUE(std::isnan(h[1].value(0, 0)));
    EXPECT_NEAR(8.3797761832, h[1].value(0, 1), 1e-9);
    EXPECT_NEAR(1.8497403738, h[2].value(1, 0), 1e-9);
}

// SMAA-2's weighted sums and the measures of every ranking method: central
// weights, confidence factors and holistic acceptability, on models small
// enough to work out by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "analyzer.h"
#include "simulation.h"

namespace {

// Alternatives with exact measurements on ascending criteria scaled 0 to 1,
// no weight information.
SimulationSnapshot exact_smaa2(const std::vector<std::vector<double>>& rows, int iterations = 10000)
{
    SimulationSnapshot s;
    s.method = SMAA_2;
    const int nc = static_cast<int>(rows[0].size());
    // Only rows[0] sets the criterion count, so rows must be non-empty and every row at least as
    // long as the first.
    s.resize(static_cast<int>(rows.size()), nc, 0);
    s.iterations_target = iterations;
    for (int c = 0; c < nc; ++c) {
        // A 0 to 1 ascending scale maps each measurement onto itself, which the mirror test below
        // relies on when it writes values like 0.8 straight into the rows.
        s.scale_min[c] = 0.0;
        s.scale_max[c] = 1.0;
        s.ascending[c] = true;
    }
    for (size_t j = 0; j < rows.size(); ++j)
        for (int c = 0; c < nc; ++c)
            s.meas_mean(static_cast<int>(j), c) = rows[j][c];
    return s;
}

// Keeps every table publication and stop report, and can cancel a run from inside publish by
// clearing the flag that run() owns.
struct Recorder : SimulationObserver
{
    std::atomic<bool>* running = nullptr;
    int cancel_at_confidence = -1; // clears running at this publication of the pass
    std::vector<SimulationTables> publications;
    std::vector<SimulationOutcome> stops;

    void publish(const SimulationTables& t) override
    {
        publications.push_back(t);
        // The default -1 matches none of the done counts these tests see (0, 100, 200 and on), so
        // cancellation stays off unless a test sets it; running must already point at run()'s
        // flag.
        if (t.confidence_done == cancel_at_confidence)
            running->store(false);
    }
    void stopped(const SimulationOutcome& o) override { stops.push_back(o); }
};

SimulationOutcome run(const SimulationSnapshot& s, Recorder& rec, int threads = 1)
{
    // The flag lives only for this call, so rec.running dangles once run() returns and the
    // Recorder must not publish again.
    std::atomic<bool> running(true);
    rec.running = &running;
    return run_simulation(s, running, rec, threads);
}

} // namespace

TEST(SmaaMeasures, TwoOpposedAlternativesShareTheFirstRankAndCentreOnTheirCriterion)
{
    // Weights (w, 1 - w) uniform: (1, 0) wins when w > 1/2, and the mean of
    // w over (1/2, 1) is 3/4.
    const SimulationOutcome o = [] {
        Recorder rec;
        return run(exact_smaa2({{1, 0}, {0, 1}}), rec);
    }();
    ASSERT_EQ(SimulationStatus::completed, o.status);
    const SimulationTables& t = o.tables;
    const double error = 2.0; // percent: about five standard errors at 10,000 iterations
    EXPECT_NEAR(50.0, t.rank(0, 0), error);
    // Exact equality holds because ties between w and 1 - w have probability zero, so each
    // iteration gives rank 1 to exactly one of the two.
    EXPECT_DOUBLE_EQ(100.0, t.rank(0, 0) + t.rank(1, 0)) << "one of the two is first in every iteration";
    EXPECT_NEAR(75.0, t.central_weight(0, 0), error);
    EXPECT_NEAR(25.0, t.central_weight(0, 1), error);
    EXPECT_NEAR(25.0, t.central_weight(1, 0), error);
    EXPECT_NEAR(75.0, t.central_weight(1, 1), error);
    for (int a = 0; a < 2; ++a) {
        EXPECT_NEAR(100.0, t.central_weight(a, 0) + t.central_weight(a, 1), 1e-9);
        // With central weights (0.75, 0.25), alternative 0 scores 0.75 against 0.25 on exact
        // measurements, so it is first in every pass iteration.
        EXPECT_DOUBLE_EQ(100.0, t.confidence[a]) << "its central weights make it first whatever is drawn";
        EXPECT_DOUBLE_EQ(t.rank(a, 0), t.holistic[a]) << "two alternatives: rank 2 weighs 0";
    }
    EXPECT_EQ(10000, t.confidence_done);
    EXPECT_EQ(10000, t.confidence_target);
}

TEST(SmaaMeasures, ExactWeightsAreTheCentralWeightsAndADominatedAlternativeHasNone)
{
    SimulationSnapshot s = exact_smaa2({{1, 0}, {0, 1}, {0, 0}}, 500);
    s.ex_prefs_active = true;
    // Weights 2 and 1 normalise to 2/3 and 1/3, giving values 2/3, 1/3 and 0, so ranks are fixed
    // and the central weights are 66.7% and 33.3%.
    s.exact_weights = {2.0, 1.0};
    Recorder rec;
    const SimulationTables t = run(s, rec).tables;
    EXPECT_DOUBLE_EQ(100.0, t.rank(0, 0));
    EXPECT_DOUBLE_EQ(100.0, t.rank(1, 1));
    EXPECT_DOUBLE_EQ(100.0, t.rank(2, 2));
    EXPECT_NEAR(200.0 / 3, t.central_weight(0, 0), 1e-9);
    EXPECT_NEAR(100.0 / 3, t.central_weight(0, 1), 1e-9);
    EXPECT_DOUBLE_EQ(100.0, t.confidence[0]);
    for (int a : {1, 2}) {
        // An alternative that is never first has no weights to average, so its central weights and
        // confidence are NaN rather than 0.
        EXPECT_TRUE(std::isnan(t.central_weight(a, 0)) && std::isnan(t.central_weight(a, 1)))
            << "alternative " << a << " is never first";
        EXPECT_TRUE(std::isnan(t.confidence[a])) << "alternative " << a;
    }
    // Meta-weights 1, 1/2, 0 for ranks 1, 2, 3.
    EXPECT_DOUBLE_EQ(100.0, t.holistic[0]);
    // 100% at rank 2 times meta-weight 1/2 gives 50.
    EXPECT_DOUBLE_EQ(50.0, t.holistic[1]);
    EXPECT_DOUBLE_EQ(0.0, t.holistic[2]);
}

TEST(SmaaMeasures, TiedAlternativesAreBothFirst)
{
    const SimulationSnapshot s = exact_smaa2({{0.5, 0.5}, {0.5, 0.5}, {0.2, 0.2}}, 300);
    Recorder rec;
    const SimulationTables t = run(s, rec).tables;
    for (int a : {0, 1}) {
        EXPECT_DOUBLE_EQ(100.0, t.rank(a, 0)) << "alternative " << a;
        EXPECT_DOUBLE_EQ(100.0, t.confidence[a]) << "alternative " << a;
        EXPECT_NEAR(100.0, t.central_weight(a, 0) + t.central_weight(a, 1), 1e-9);
    }
    // Alternative 2 has two alternatives of larger value, so it takes rank 3 and rank 2 stays
    // empty.
    EXPECT_DOUBLE_EQ(100.0, t.rank(2, 2)) << "1 + the number of alternatives of a larger value";
    EXPECT_DOUBLE_EQ(0.0, t.rank(2, 1));
}

TEST(SmaaMeasures, DescendingCriteriaAndScalesGiveTheSameRanksAsTheirMirror)
{
    // Criterion 2 descending on 10..20: 12 is worth 0.8, 18 is worth 0.2.
    SimulationSnapshot s = exact_smaa2({{0.3, 12}, {0.6, 18}}, 400);
    // The descending value is (20 - 12) / (20 - 10) = 0.8 for 12 and 0.2 for 18, the mirror's
    // second column.
    s.ascending[1] = false;
    s.scale_min[1] = 10;
    s.scale_max[1] = 20;
    SimulationSnapshot mirror = exact_smaa2({{0.3, 0.8}, {0.6, 0.2}}, 400);
    Recorder r1, r2;
    const SimulationTables a = run(s, r1).tables, b = run(mirror, r2).tables;
    // Exact vector equality also needs both runs to draw the same weights, since only the
    // measurement transform differs.
    EXPECT_EQ(a.rank_acceptability, b.rank_acceptability);
    // Neither alternative dominates (0.3 < 0.6 but 0.8 > 0.2), so both must sometimes be first.
    EXPECT_GT(a.rank(0, 0), 0.0);
    EXPECT_GT(a.rank(1, 0), 0.0);
}

TEST(SmaaMeasures, OrdinalLevelsGoFromOneForTheBestToZeroForTheWorst)
{
    // Ranks 1, 3, 3, 7: three levels (the gaps closed, the tie shared).
    SimulationSnapshot s = exact_smaa2({{1}, {3}, {3}, {7}}, 1);
    s.crit_types[0] = CRIT_ORDINAL;
    SimulationSampler sampler(s);
    IterationDraw d;
    // prepare must run on the draw before the first draw call.
    sampler.prepare(d);
    std::atomic<bool> running(true);
    double low = 1.0, high = 0.0;
    for (int k = 0; k < 200; ++k) {
        ASSERT_EQ(SimulationSampler::drawn, sampler.draw(d, running));
        // Rank 1 is the best level and rank 7 the worst, so they pin to 1 and 0.
        EXPECT_EQ(1.0, d.alt_values[0]);
        EXPECT_EQ(d.alt_values[1], d.alt_values[2]) << "tied ranks share their level";
        EXPECT_EQ(0.0, d.alt_values[3]);
        ASSERT_GT(d.alt_values[1], 0.0);
        ASSERT_LT(d.alt_values[1], 1.0);
        low = std::min(low, d.alt_values[1]);
        high = std::max(high, d.alt_values[1]);
    }
    // Over 200 draws, a fresh middle level strictly between 0 and 1 should come near both ends; a
    // fixed level would fail one of these bounds.
    EXPECT_LT(low, 0.1) << "the middle level is drawn anew in each iteration";
    EXPECT_GT(high, 0.9);

    // Two levels are 1 and 0; the middle ones of five are ordered.
    SimulationSnapshot five = exact_smaa2({{2}, {9}, {4}, {5}, {3}}, 1);
    five.crit_types[0] = CRIT_ORDINAL;
    SimulationSampler sampler5(five);
    sampler5.prepare(d);
    for (int k = 0; k < 50; ++k) {
        ASSERT_EQ(SimulationSampler::drawn, sampler5.draw(d, running));
        EXPECT_EQ(1.0, d.alt_values[0]);
        EXPECT_EQ(0.0, d.alt_values[1]);
        EXPECT_GT(d.alt_values[4], d.alt_values[2]);
        EXPECT_GT(d.alt_values[2], d.alt_values[3]);
    }
}

TEST(SmaaMeasures, ACancelledConfidencePassKeepsItsFiguresSoFar)
{
    SimulationSnapshot s = exact_smaa2({{0.9, 0.1}, {0.2, 0.8}, {0.5, 0.5}}, 500);
    // A spread of 0.3 lets the ranking change between iterations, so the pass's confidence figures
    // grow as it goes.
    s.meas_spreads.assign(s.meas_spreads.size(), 0.3); // uniform half-widths: not every pass iteration agrees
    Recorder full;
    const SimulationOutcome whole = run(s, full);
    ASSERT_EQ(SimulationStatus::completed, whole.status);
    // 500 iterations give 5 publications, one each 100, and the pass adds 5 more; index 4 ends the
    // run and index 5 is the pass's first 100.
    ASSERT_EQ(10u, full.publications.size()) << "5 of the run, 5 of the pass";
    EXPECT_EQ(500, full.publications[4].iterations_done);
    EXPECT_EQ(0, full.publications[4].confidence_done);
    EXPECT_EQ(100, full.publications[5].confidence_done);

    Recorder rec;
    rec.cancel_at_confidence = 200;
    const SimulationOutcome o = run(s, rec);
    EXPECT_EQ(SimulationStatus::cancelled, o.status);
    ASSERT_EQ(1u, rec.stops.size());
    EXPECT_EQ(500, o.tables.iterations_done) << "the run's own tables are complete";
    EXPECT_EQ(200, o.tables.confidence_done);
    // A cancelled pass returns the same confidence figures the full run published at 200 pass
    // iterations.
    EXPECT_EQ(full.publications[6].confidence, o.tables.confidence);
    // The run's central weights were final before the pass started, so cancelling the pass leaves
    // them unchanged.
    EXPECT_EQ(whole.tables.central_weights, o.tables.central_weights);
}

TEST(SmaaMeasures, WithoutThePassTheConfidenceFactorsAreLeftOut)
{
    SimulationSnapshot s = exact_smaa2({{1, 0}, {0, 1}}, 300);
    s.confidence = false;
    Recorder rec;
    const SimulationOutcome o = run(s, rec);
    EXPECT_EQ(SimulationStatus::completed, o.status);
    EXPECT_TRUE(o.tables.confidence.empty());
    EXPECT_EQ(0, o.tables.confidence_target);
    // Three publications for 300 iterations matches one per 100 iterations, with none added for a
    // pass.
    EXPECT_EQ(3u, rec.publications.size());
    EXPECT_FALSE(std::isnan(o.tables.central_weight(0, 0)));
}

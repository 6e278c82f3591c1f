// The Monte Carlo run over a snapshot: the draws of one iteration (order,
// ranges, weights), the published tables (reproducible, rows summing to 100,
// pair-wise invariants), cancellation, and the snapshots it refuses.
// One small SMAA-TRI model is recomputed inside the test from the generator's
// recurrence and the outranking rules, so that any change of draw order
// changes the expected figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <random>
#include <set>
#include <thread>

#include "electre.h"
#include "modelfile.h"
#include "random.h"
#include "analyzer.h"
#include "simulation.h"

#include "allocation_counter.h"

namespace {

// Which kind of weight information varied_model switches on; no_prefs leaves all three kinds off.
enum Prefs { no_prefs, ordinal_prefs, cardinal_prefs, exact_prefs };

// A model with every measurement and threshold type, vetoes on every other
// criterion, both directions, and profiles in increasing order.
SimulationSnapshot varied_model(int method, int w, int nc, int cats, Prefs prefs)
{
    SimulationSnapshot s;
    s.method = method;
    // Alternatives, criteria, categories.
    s.resize(w, nc, cats);
    // 500 iterations, published every 100, give the five publications the run tests count on.
    s.iterations_target = 500;
    s.confidence = false; // the pass has tests of its own
    s.lambda_min = 0.6;
    s.lambda_max = 0.9;
    for (int c = 0; c < nc; ++c) {
        // Types cycle over the criteria: with four criteria SMAA-III gets uniform real, uniform
        // discrete, Gaussian and ordinal, while SMAA-TRI cycles over the first three only.
        const int type = method == SMAA_TRI ? c % 3 : c % 4; // SMAA-TRI has no ordinal criteria
        s.crit_types[c] = type;
        // Even criteria are ascending, and odd criteria carry a veto.
        s.ascending[c] = c % 2 == 0;
        s.has_veto[c] = c % 2 == 1;
        // The threshold type cycles with c % 4, except that discrete criteria take an absolute
        // type and ordinal ones the absolute deterministic type.
        int tt = c % 4;
        if (type == CRIT_UNIF_DISCRETE)
            tt = c % 2 ? THRESHOLD_ABS_UNCERT : THRESHOLD_ABS_DET;
        if (type == CRIT_ORDINAL)
            tt = THRESHOLD_ABS_DET;
        s.threshold_types[c] = tt;
        s.threshold_percentage[c] = tt == THRESHOLD_PROS_DET || tt == THRESHOLD_PROS_UNCERT;
        // Percentage thresholds get bases and limits five times larger than absolute ones.
        const double scale = s.threshold_percentage[c] ? 5.0 : 1.0;
        // Ordinal criteria keep zero thresholds.
        if (type != CRIT_ORDINAL) {
            s.indif_bases[c] = 1 * scale;
            s.pref_bases[c] = 3 * scale;
            s.veto_bases[c] = 8 * scale;
            s.indif_limits[c] = 0.5 * scale;
            s.pref_limits[c] = 1 * scale;
            s.veto_limits[c] = 2 * scale;
        }
        for (int j = 0; j < w; ++j) {
            // Means step by 3 across the alternatives. With w = 5, alternative 1 on criterion 2
            // gets 10 + 3 * ((7 + 6) % 5) = 19.
            const double m = 10 + 3 * ((j * 7 + c * 3) % w);
            switch (type) {
            case CRIT_UNIF_REAL:
                s.meas_mean(j, c) = m;
                s.meas_spread(j, c) = 2;
                break;
            case CRIT_UNIF_DISCRETE:
                s.meas_mean(j, c) = m;
                // For a discrete criterion the two entries are the ends of the range, so values
                // are drawn from m to m + 3.
                s.meas_spread(j, c) = m + 3;
                break;
            case CRIT_GAUSSIAN:
                s.meas_mean(j, c) = m;
                s.meas_spread(j, c) = 1.5;
                break;
            default:
                // An ordinal rank from 1 to w. For a fixed criterion, (j + c) % w is a permutation
                // of the alternatives, so ranks never repeat.
                s.meas_mean(j, c) = (j + c) % w + 1;
                break;
            }
        }
        for (int k = 0; k < s.no_profiles(); ++k) {
            // Profiles rise with k: with w = 5 and cats = 4, profiles 0 to 2 sit at 13.75, 17.5
            // and 21.25.
            const double m = 10 + 3.0 * w * (k + 1) / cats;
            s.prof_mean(k, c) = m;
            // Discrete profiles draw from m to m + 2, and all others use a spread of 1.
            s.prof_spread(k, c) = type == CRIT_UNIF_DISCRETE ? m + 2 : 1;
        }
        // Criterion 0 gets the largest rank number and the last criterion rank 1. Exact weights
        // are 1, 2, 3 and so on.
        s.criterion_ranks[c] = nc - c;
        s.exact_weights[c] = 1 + c;
    }
    s.ord_prefs_active = prefs == ordinal_prefs;
    s.card_prefs_active = prefs == cardinal_prefs;
    s.ex_prefs_active = prefs == exact_prefs;
    // Cardinal bounds are a lower bound of 0.1 on the first criterion and an upper bound of 0.4 on
    // the last.
    if (prefs == cardinal_prefs) {
        s.has_lower[0] = true;
        s.lower_bounds[0] = 0.1;
        s.has_upper[nc - 1] = true;
        s.upper_bounds[nc - 1] = 0.4;
    }
    return s;
}

struct Recorder : SimulationObserver
{
    std::atomic<bool>* running = nullptr;
    int cancel_at = -1; // clears running after this iteration
    int last_iteration = 0;
    std::vector<SimulationTables> publications;
    std::vector<SimulationOutcome> stops;

    // Called with the count of iterations done. Clearing the shared flag here lets the run find
    // the cancel at its next test of the flag.
    void iteration_completed(int n) override
    {
        last_iteration = n;
        if (n == cancel_at)
            running->store(false);
    }
    // Keeps a copy of each publication so tests can compare them after the run.
    void publish(const SimulationTables& t) override { publications.push_back(t); }
    // A completed run sends nothing here; a cancelled or refused run sends one outcome.
    void stopped(const SimulationOutcome& o) override { stops.push_back(o); }
};

SimulationOutcome run(const SimulationSnapshot& s, Recorder& rec, bool start_running = true, int threads = 1)
{
    // The flag lives only for this call; rec.running points at it so the observer can clear it.
    // With start_running false, the run starts with the flag already clear.
    std::atomic<bool> running(start_running);
    rec.running = &running;
    return run_simulation(s, running, rec, threads);
}

// The generator's recurrence, written out independently of RandomGenerator.
struct Lcg
{
    std::uint32_t state;
    int next()
    {
        // The arithmetic wraps modulo 2^32 in uint32_t. Bits 16 to 30 give a value from 0 to
        // 32767.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    // Dividing by 32767 lets both 0 and 1 occur.
    double unit() { return next() / 32767.0; }
};

// Bit for bit, so that undefined (NaN) figures compare equal too.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    // Comparing with memcmp makes NaN equal to NaN when the bits match. The empty check keeps
    // memcmp away from an empty vector's data.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool tables_equal(const SimulationTables& a, const SimulationTables& b)
{
    // Tables that can hold NaN are compared by bits, the others with ==. iterations_target is not
    // compared.
    return a.iterations_done == b.iterations_done && a.rank_acceptability == b.rank_acceptability
        && a.pairwise_winning == b.pairwise_winning && a.incomparability == b.incomparability
        && a.category_acceptability == b.category_acceptability && same_bits(a.central_weights, b.central_weights)
        && same_bits(a.holistic, b.holistic) && same_bits(a.confidence, b.confidence)
        && a.confidence_done == b.confidence_done;
}

struct MethodCase
{
    const char* name;
    int method, w, nc, cats;
    Prefs prefs;
};

// Each case runs varied_model's 500 iterations. Together the cases cover SMAA-III, SMAA-3 and
// SMAA-TRI and every kind of weight information.
const MethodCase method_cases[] = {
    {"SMAA-III, ordinal weights", SMAA_III, 6, 5, 0, ordinal_prefs},
    {"SMAA-III, no weights", SMAA_III, 4, 4, 0, no_prefs},
    {"SMAA-3, cardinal bounds", SMAA_3, 5, 4, 0, cardinal_prefs},
    {"SMAA-TRI, no weights", SMAA_TRI, 5, 3, 4, no_prefs},
    {"SMAA-TRI, exact weights, optimistic", SMAA_TRI, 3, 4, 3, exact_prefs},
};

} // namespace

TEST(SimulationRun, SameSnapshotGivesIdenticalTables)
{
    for (const MethodCase& m : method_cases) {
        const SimulationSnapshot s = varied_model(m.method, m.w, m.nc, m.cats, m.prefs);
        Recorder r1, r2;
        const SimulationOutcome o1 = run(s, r1);
        const SimulationOutcome o2 = run(s, r2);
        // A completed run does all 500 iterations and publishes at 100, 200, ..., 500. Its last
        // publication equals the outcome's tables.
        EXPECT_EQ(SimulationStatus::completed, o1.status) << m.name;
        EXPECT_EQ(500, o1.iterations_done) << m.name;
        EXPECT_TRUE(r1.stops.empty()) << m.name << ": a completed run sends nothing after its last publication";
        ASSERT_EQ(5u, r1.publications.size()) << m.name;
        EXPECT_TRUE(tables_equal(o1.tables, o2.tables)) << m.name;
        EXPECT_TRUE(tables_equal(o1.tables, r1.publications.back())) << m.name;
    }
}

TEST(SimulationRun, EveryPublicationKeepsTheTablesInvariants)
{
    for (const MethodCase& m : method_cases) {
        SimulationSnapshot s = varied_model(m.method, m.w, m.nc, m.cats, m.prefs);
        // Only the exact-weights SMAA-TRI case is made optimistic.
        s.optimistic = m.prefs == exact_prefs;
        Recorder rec;
        run(s, rec);
        ASSERT_EQ(5u, rec.publications.size()) << m.name;
        for (size_t p = 0; p < rec.publications.size(); ++p) {
            const SimulationTables& t = rec.publications[p];
            SCOPED_TRACE(std::string(m.name) + ", publication " + std::to_string(p));
            // Publication p covers 100 * (p + 1) iterations.
            EXPECT_EQ(static_cast<int>(100 * (p + 1)), t.iterations_done);
            EXPECT_EQ(500, t.iterations_target);
            // Each alternative's row sums to 100 %: over categories for SMAA-TRI, over ranks 1 to
            // w otherwise.
            const int cols = m.method == SMAA_TRI ? m.cats : m.w;
            for (int a = 0; a < m.w; ++a) {
                double sum = 0;
                for (int k = 0; k < cols; ++k)
                    sum += m.method == SMAA_TRI ? t.category(a, k) : t.rank(a, k);
                EXPECT_NEAR(100.0, sum, 1e-9) << "row " << a;
            }
            if (m.method != SMAA_III)
                continue;
            for (int a = 0; a < m.w; ++a) {
                // No alternative wins against itself or is incomparable to itself.
                EXPECT_EQ(0.0, t.winning(a, a));
                EXPECT_EQ(0.0, t.incomparable(a, a));
                for (int b = 0; b < m.w; ++b) {
                    // A pair is won one way, the other way, or neither (tie or incomparable), so
                    // the two winning indices add to at most 100.
                    EXPECT_LE(t.winning(a, b) + t.winning(b, a), 100.0 + 1e-9) << a << ", " << b;
                    EXPECT_EQ(t.incomparable(a, b), t.incomparable(b, a)) << a << ", " << b;
                }
            }
        }
    }
}

TEST(SimulationRun, PercentagesFollowTheDrawOrder)
{
    // SMAA-TRI, 2 alternatives, 3 categories (2 profiles), 2 criteria:
    // criterion 0 uniform real, ascending, uncertain absolute thresholds;
    // criterion 1 uniform discrete, descending, q = 0, p = 1; no weight
    // information, no veto.
    SimulationSnapshot s;
    s.method = SMAA_TRI;
    s.resize(2, 2, 3);
    // 300 iterations, with lambda drawn from 0.55 to 0.85.
    s.iterations_target = 300;
    s.lambda_min = 0.55;
    s.lambda_max = 0.85;
    s.crit_types = {CRIT_UNIF_REAL, CRIT_UNIF_DISCRETE};
    s.ascending = {true, false};
    s.threshold_types = {THRESHOLD_ABS_UNCERT, THRESHOLD_ABS_DET};
    s.indif_bases = {1, 0};
    s.pref_bases = {3, 1};
    s.veto_bases = {0, 0};
    s.indif_limits = {1, 0};
    s.pref_limits = {2, 0};
    // For criterion 1 (discrete) the mean and spread are the range ends, so alternative 0 draws
    // from 1 to 3 and alternative 1 from 2 to 5.
    s.meas_means = {10, 1, 14, 2}; // [alternative][criterion]
    s.meas_spreads = {4, 3, 3, 5};
    // Row-major [profile][criterion]: profile 0 is (9, 3) and profile 1 is (13, 1).
    s.prof_means = {9, 3, 13, 1};
    s.prof_spreads = {2, 4, 2, 2};

    for (bool optimistic : {false, true}) {
        s.optimistic = optimistic;
        // Independent recomputation of the 300 iterations.
        Lcg g{666};
        // How many iterations put each alternative into each of the three categories.
        int counts[2][3] = {};
        for (int it = 0; it < 300; ++it) {
            // Lambda is the first draw of every iteration.
            const double lambda = 0.55 + g.unit() * (0.85 - 0.55);
            double a[2][2], b[2][2]; // [index][criterion]
            // Uniform on [m - u, m + u]; with u = 0 this still uses a draw.
            auto real = [&](double m, double u) { return (m - u) + g.unit() * 2.0 * u; };
            // The ends are rounded, then floor(next * count / 32768) maps 0..32767 onto 0..count -
            // 1. For 1 to 3, a draw of 16384 gives 1 + floor(16384 * 3 / 32768) = 2.
            auto discrete = [&](double m, double u) {
                const double lo = std::round(std::min(m, u)), hi = std::round(std::max(m, u));
                return lo + std::floor(g.next() * (hi - lo + 1) / 32768.0);
            };
            // criterion by criterion; each profile right after the alternative of its index
            a[0][0] = real(10, 4);
            b[0][0] = real(9, 2);
            a[1][0] = real(14, 3);
            b[1][0] = real(13, 2);
            a[0][1] = discrete(1, 3);
            b[0][1] = discrete(3, 4);
            a[1][1] = discrete(2, 5);
            b[1][1] = discrete(1, 2);
            // With two criteria and no weight information, one draw gives both weights.
            const double w0 = g.unit(), wt[2] = {w0, 1.0 - w0};
            // Uncertain absolute thresholds are drawn uniformly on base - limit to base + limit: q
            // on [0, 2] and p on [1, 5].
            const double q0 = 0 + g.unit() * 2.0 * 1, p0 = 1 + g.unit() * 2.0 * 2;
            g.next(); // the veto of criterion 0 is drawn but not in force
            const double q[2] = {q0, 0}, p[2] = {p0, 1};
            // d is how far y beats x: y - x on the ascending criterion, x - y on the descending
            // one. Up to q gives full concordance and above p none, linear in between: d = 2 with
            // q = 1 and p = 3 gives 0.5. Sigma is the weighted mean over both criteria.
            auto sigma = [&](const double* x, const double* y) {
                double sum = 0;
                for (int c = 0; c < 2; ++c) {
                    const double d = c == 0 ? y[c] - x[c] : x[c] - y[c]; // criterion 1 descending
                    const double conc = d <= q[c] ? 1.0 : d > p[c] ? 0.0 : (p[c] - d) / (p[c] - q[c]);
                    sum += wt[c] * conc;
                }
                return sum / (wt[0] + wt[1]);
            };
            for (int j = 0; j < 2; ++j) {
                int cat;
                // Pessimistic: profiles are tried from the highest down. The first profile the
                // alternative outranks (sigma at least lambda) puts it in the category above that
                // profile; outranking none leaves category 0.
                if (!optimistic) {
                    cat = 0;
                    for (int k = 1; k >= 0; --k)
                        if (sigma(a[j], b[k]) >= lambda) {
                            cat = k + 1;
                            break;
                        }
                } else {
                    // Optimistic: profiles are tried from the lowest up. The first profile that
                    // outranks the alternative without being outranked by it puts it in the
                    // category below; otherwise it goes to the top category 2.
                    cat = 2;
                    for (int k = 0; k <= 1; ++k)
                        if (sigma(b[k], a[j]) >= lambda && sigma(a[j], b[k]) < lambda) {
                            cat = k;
                            break;
                        }
                }
                ++counts[j][cat];
            }
        }

        Recorder rec;
        const SimulationOutcome o = run(s, rec);
        ASSERT_EQ(SimulationStatus::completed, o.status);
        int spread = 0;
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 3; ++k) {
                // The engine divides count * 100 by n in one step, so equality is checked to a few
                // units in the last place.
                EXPECT_DOUBLE_EQ(counts[j][k] / 300.0 * 100.0, o.tables.category(j, k))
                    << (optimistic ? "optimistic" : "pessimistic") << ", alternative " << j << ", category " << k;
                // Counts cells strictly between 0 and 300 iterations.
                spread += counts[j][k] > 0 && counts[j][k] < 300;
            }
        EXPECT_GE(spread, 2) << "the model must not be decided in advance";
    }
}

TEST(SimulationRun, CancelAfter250LeavesTheTablesOf200)
{
    const SimulationSnapshot s = varied_model(SMAA_III, 4, 4, 0, no_prefs);
    Recorder rec;
    // The observer clears the flag when iteration 250 completes.
    rec.cancel_at = 250;
    const SimulationOutcome o = run(s, rec);
    EXPECT_EQ(SimulationStatus::cancelled, o.status);
    // The outcome reports 250 iterations, but its tables are those of the last publication, at
    // 200; iterations 201 to 250 are never published.
    EXPECT_EQ(250, o.iterations_done);
    EXPECT_EQ(250, rec.last_iteration) << "the flag is tested once per iteration";
    ASSERT_EQ(2u, rec.publications.size());
    ASSERT_EQ(1u, rec.stops.size()) << "one final notification after a cancel";
    EXPECT_EQ(SimulationStatus::cancelled, rec.stops[0].status);
    EXPECT_EQ(200, o.tables.iterations_done);
    EXPECT_TRUE(tables_equal(rec.publications[1], o.tables));

    // The same 200 iterations of an uncancelled run give the same tables.
    Recorder full;
    run(s, full);
    // The cancelled run's tables match the uncancelled run's second publication bit for bit.
    EXPECT_TRUE(tables_equal(full.publications[1], o.tables));

    // A target that is not a multiple of 100 is published when reached.
    SimulationSnapshot short_run = s;
    // With a target of 250, publications come at 100, 200 and 250.
    short_run.iterations_target = 250;
    Recorder r250;
    const SimulationOutcome done = run(short_run, r250);
    EXPECT_EQ(SimulationStatus::completed, done.status);
    ASSERT_EQ(3u, r250.publications.size());
    EXPECT_EQ(250, r250.publications.back().iterations_done);
}

TEST(SimulationRun, EveryThreadCountPublishesTheSameTables)
{
    // Each method and weight kind, Gaussian and discrete criteria (the
    // varied model has every measurement type), cardinal bounds that reject
    // about 80 weight vectors per iteration, and a target that ends in a
    // short block.
    struct Case
    {
        const char* name;
        int method, w, nc, cats;
        Prefs prefs;
        int target;
    };
    const Case cases[] = {
        {"SMAA-III, no weights", SMAA_III, 7, 5, 0, no_prefs, 500},
        {"SMAA-III, ordinal weights", SMAA_III, 6, 4, 0, ordinal_prefs, 350},
        {"SMAA-III, exact weights", SMAA_III, 5, 4, 0, exact_prefs, 300},
        {"SMAA-3, cardinal bounds", SMAA_3, 6, 4, 0, cardinal_prefs, 400},
        {"SMAA-TRI, narrow cardinal bounds", SMAA_TRI, 6, 4, 5, cardinal_prefs, 300},
        {"SMAA-TRI, ordinal weights, optimistic", SMAA_TRI, 5, 3, 4, ordinal_prefs, 250},
        {"SMAA-III, 60 iterations", SMAA_III, 4, 3, 0, no_prefs, 60},
        {"SMAA-III, confidence pass", SMAA_III, 5, 4, 0, ordinal_prefs, 250},
        {"SMAA-3, confidence pass", SMAA_3, 5, 4, 0, cardinal_prefs, 200},
        {"SMAA-2, confidence pass", SMAA_2, 6, 4, 0, no_prefs, 300},
    };
    for (const Case& c : cases) {
        SimulationSnapshot s = varied_model(c.method, c.w, c.nc, c.cats, c.prefs);
        s.iterations_target = c.target;
        // Ordinal-weight cases are made optimistic; this matters to the SMAA-TRI case.
        s.optimistic = c.prefs == ordinal_prefs;
        s.confidence = std::string(c.name).find("confidence") != std::string::npos;
        if (std::string(c.name).find("narrow") != std::string::npos) {
            // Narrow: no lower bounds and an upper bound of 0.3 on all four criteria, which sum to
            // 1.2, just above the 1 the check requires.
            s.has_lower.assign(c.nc, false);
            s.has_upper.assign(c.nc, true);
            s.upper_bounds.assign(c.nc, 0.3);
        }
        Recorder one;
        const SimulationOutcome reference = run(s, one);
        ASSERT_EQ(SimulationStatus::completed, reference.status) << c.name;
        // Two and three threads must give the one-thread run's tables, publication for
        // publication, including a short final block (350 ends with 300 then 350).
        for (int threads : {2, 3}) {
            Recorder rec;
            const SimulationOutcome o = run(s, rec, true, threads);
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            EXPECT_EQ(SimulationStatus::completed, o.status);
            EXPECT_EQ(c.target, o.iterations_done);
            EXPECT_EQ(c.target, rec.last_iteration);
            EXPECT_TRUE(rec.stops.empty());
            ASSERT_EQ(one.publications.size(), rec.publications.size());
            for (size_t p = 0; p < rec.publications.size(); ++p)
                EXPECT_TRUE(tables_equal(one.publications[p], rec.publications[p])) << "publication " << p;
            EXPECT_TRUE(tables_equal(reference.tables, o.tables));
        }
    }
}

TEST(SimulationRun, ThreadsEndLikeOneThread)
{
    // A cancel found after iteration 250 (the observer clears the flag, so
    // the parallel run sees it where the single-thread run does), and bounds
    // that leave a single weight vector.
    SimulationSnapshot one_point = varied_model(SMAA_III, 3, 2, 0, cardinal_prefs);
    // Upper bounds of 0.5 on two criteria leave only the vector (0.5, 0.5).
    one_point.has_lower = {false, false};
    one_point.has_upper = {true, true};
    one_point.upper_bounds = {0.5, 0.5};
    Recorder single;
    const SimulationTables expected = run(one_point, single, true, 1).tables;
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        Recorder rec;
        rec.cancel_at = 250;
        // Every thread count must end like the one-thread cancel test: 250 iterations, the tables
        // of 200 and one stop.
        const SimulationOutcome o = run(varied_model(SMAA_III, 6, 4, 0, no_prefs), rec, true, threads);
        EXPECT_EQ(SimulationStatus::cancelled, o.status);
        EXPECT_EQ(250, o.iterations_done);
        EXPECT_EQ(250, rec.last_iteration);
        ASSERT_EQ(2u, rec.publications.size());
        EXPECT_EQ(200, o.tables.iterations_done);
        EXPECT_EQ(1u, rec.stops.size());

        Recorder bounded;
        const SimulationOutcome b = run(one_point, bounded, true, threads);
        EXPECT_EQ(SimulationStatus::completed, b.status);
        EXPECT_TRUE(tables_equal(expected, b.tables));
    }
}

TEST(SimulationRun, ThreadCountFollowsTheModelSize)
{
    const SimulationSnapshot small = varied_model(SMAA_III, 3, 2, 0, no_prefs);
    const SimulationSnapshot large = varied_model(SMAA_III, 50, 20, 0, no_prefs);
    // hardware_concurrency may return 0, hence the floor of one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A count of 0 lets the model size choose: the 3 by 2 model gets one thread, and the 50 by 20
    // model gets the cores up to MAX_SIMULATION_THREADS. A count given explicitly is used but
    // capped.
    EXPECT_EQ(1, simulation_threads(small, 0));
    EXPECT_EQ(std::min(cores, MAX_SIMULATION_THREADS), simulation_threads(large, 0));
    EXPECT_EQ(3, simulation_threads(small, 3)) << "an explicit count is taken as given";
    EXPECT_EQ(MAX_SIMULATION_THREADS, simulation_threads(small, 1000));
}

TEST(SimulationRun, CancelIsTestedAtEveryWeightAttempt)
{
    // Without cardinal bounds the flag is tested after each iteration, so a
    // run started with the flag clear completes one; with cardinal bounds it
    // is tested before each weight attempt as well.
    struct Case
    {
        Prefs prefs;
        int done;
    };
    // With the flag clear from the start, no weight information lets one iteration finish, while
    // cardinal bounds stop the run before its first.
    const Case cases[] = {{no_prefs, 1}, {cardinal_prefs, 0}};
    for (const Case& c : cases) {
        Recorder rec;
        const SimulationOutcome o = run(varied_model(SMAA_III, 3, 3, 0, c.prefs), rec, false);
        EXPECT_EQ(SimulationStatus::cancelled, o.status) << c.prefs;
        EXPECT_EQ(c.done, o.iterations_done) << c.prefs;
        EXPECT_EQ(1u, rec.stops.size()) << c.prefs;
        // Neither run reaches a block of 100, so nothing is published, yet one stop is still sent.
        EXPECT_TRUE(rec.publications.empty()) << c.prefs;
    }
}

TEST(SimulationRun, BoundsThatLeaveOneVectorRunWithIt)
{
    // Two upper bounds of 0.5: only (0.5, 0.5) meets them, and every
    // iteration gets it exactly, drawing nothing for it.
    SimulationSnapshot s = varied_model(SMAA_III, 3, 2, 0, cardinal_prefs);
    s.has_lower = {false, false};
    s.lower_bounds = {0, 0};
    s.has_upper = {true, true};
    s.upper_bounds = {0.5, 0.5};
    // An empty message means the snapshot is accepted.
    EXPECT_EQ("", check_simulation_snapshot(s));
    SimulationSampler sampler(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    for (int it = 0; it < 100; ++it) {
        // All 100 draws succeed with exactly (0.5, 0.5).
        ASSERT_EQ(SimulationSampler::drawn, sampler.draw(d, running));
        EXPECT_EQ((std::vector<double>{0.5, 0.5}), d.weights);
    }
    Recorder rec;
    EXPECT_EQ(SimulationStatus::completed, run(s, rec).status);
}

TEST(SimulationRun, RefusedSnapshotsNameTheValueAndTheRule)
{
    struct Case
    {
        const char* message;
        void (*change)(SimulationSnapshot&);
    };
    // Messages number criteria from 1 (index 0 is "Criterion 1") unless the criterion has a name,
    // which is then quoted. The scale case switches to SMAA-2, the method whose analysis reads the
    // scale in first_by_full_analysis below.
    const Case cases[] = {
        {"Criterion 1: the scale is 5 to 5; its maximum must be above its minimum",
         [](SimulationSnapshot& s) {
             s.method = SMAA_2;
             s.scale_min[0] = s.scale_max[0] = 5;
         }},
        {"The method is 7; it must be 0 (SMAA-2), 1 (SMAA-TRI), 2 (SMAA-III) or 3 (SMAA-3)",
         [](SimulationSnapshot& s) { s.method = 7; }},
        {"Criterion 2: the type is 4; it must be 0 (uniform real), 1 (uniform discrete), 2 (Gaussian) or 3 (ordinal)",
         [](SimulationSnapshot& s) { s.crit_types[1] = 4; }},
        {"The number of iterations is 0; it must be at least 1",
         [](SimulationSnapshot& s) { s.iterations_target = 0; }},
        {"Criterion 'Price': the lower weight bound is -0.1; it must not be negative",
         [](SimulationSnapshot& s) {
             s.card_prefs_active = true;
             s.criterion_names[1] = "Price";
             s.has_lower[1] = true;
             s.lower_bounds[1] = -0.1;
         }},
        {"The lower weight bounds sum to 1.3; they must not exceed 1",
         [](SimulationSnapshot& s) {
             s.card_prefs_active = true;
             s.has_lower = {true, true, false};
             s.lower_bounds = {0.6, 0.7, 0};
         }},
        {"Criterion 2: the upper weight bound is 0.1; it must not be below its lower bound 0.2",
         [](SimulationSnapshot& s) {
             s.card_prefs_active = true;
             s.has_lower[1] = s.has_upper[1] = true;
             s.lower_bounds[1] = 0.2;
             s.upper_bounds[1] = 0.1;
         }},
        {"Criterion 3: the upper weight bound is -0.5; it must not be below its lower bound 0",
         [](SimulationSnapshot& s) {
             // With no lower bound set, the lower bound reads as 0, so an upper bound of -0.5
             // falls below it.
             s.card_prefs_active = true;
             s.has_upper[2] = true;
             s.upper_bounds[2] = -0.5;
         }},
        {"The upper weight bounds sum to 0.8; with an upper bound on every criterion they must sum to at least 1",
         [](SimulationSnapshot& s) {
             // All three criteria have upper bounds, summing to 0.3 + 0.3 + 0.2 = 0.8.
             s.card_prefs_active = true;
             s.has_upper = {true, true, true};
             s.upper_bounds = {0.3, 0.3, 0.2};
         }},
        {"Criterion 1: the exact weight is -1; it must not be negative",
         [](SimulationSnapshot& s) {
             s.ex_prefs_active = true;
             s.exact_weights = {-1, 2, 3};
         }},
        {"The exact weights sum to 0; they must sum to more than 0",
         [](SimulationSnapshot& s) {
             s.ex_prefs_active = true;
             s.exact_weights = {0, 0, 0};
         }},
        {"Criterion 3: the rank is 4; it must lie between 1 and 3",
         [](SimulationSnapshot& s) {
             s.ord_prefs_active = true;
             s.criterion_ranks = {1, 2, 4};
         }},
    };
    for (const Case& c : cases) {
        SimulationSnapshot s = varied_model(SMAA_III, 3, 3, 0, no_prefs);
        // Each change is applied to a valid 3 by 3 SMAA-III model.
        c.change(s);
        EXPECT_EQ(c.message, check_simulation_snapshot(s));
        Recorder rec;
        const SimulationOutcome o = run(s, rec);
        // The run gives the same message as the check, makes no iteration and sends one stop.
        EXPECT_EQ(SimulationStatus::refused, o.status) << c.message;
        EXPECT_EQ(c.message, o.message);
        EXPECT_EQ(1u, rec.stops.size()) << c.message;
        EXPECT_EQ(0, rec.last_iteration) << c.message;
    }

    // Bounds that leave room pass: an absent bound reads as lower 0, upper
    // none, and decimal bounds summing to 1 pass whatever their rounding.
    SimulationSnapshot s = varied_model(SMAA_III, 3, 3, 0, no_prefs);
    s.card_prefs_active = true;
    s.has_lower = {true, true, true};
    // The lower bounds sum to 1, so they leave no room. Criteria 0 and 1 also have upper bounds
    // equal to their lower ones, and criterion 2 has none.
    s.lower_bounds = {0.33, 0.56, 0.11}; // sum 1.0000000000000002 in binary
    s.has_upper = {true, true, false};
    s.upper_bounds = {0.33, 0.56, 0};
    EXPECT_EQ("", check_simulation_snapshot(s));
    Recorder rec;
    // 100 iterations keep the run short.
    s.iterations_target = 100;
    EXPECT_EQ(SimulationStatus::completed, run(s, rec).status) << "the lower bounds are the only weights";
}

TEST(SimulationAnalyzer, CountsAgreeWithTheEngineQueries)
{
    SimulationSnapshot s = varied_model(SMAA_III, 7, 5, 0, no_prefs);
    SimulationSampler sampler(s);
    SimulationAnalyzer analyzer(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    int incomparable_pairs = 0;
    for (int it = 0; it < 200; ++it) {
        // One iteration at a time, with counts reset each time, so every cell is 0 or 1.
        sampler.draw(d, running);
        analyzer.analyze(d);
        SimulationCounts counts;
        counts.reset(s.method, s.no_alts, 0);
        analyzer.count(counts);
        // For SMAA-III, the analyzer's engine is used as an electre here.
        const electre& e = static_cast<const electre&>(analyzer.engine());
        for (int a = 0; a < s.no_alts; ++a) {
            // Alternative a's row of rank counts gets its 1 at its preorder rank; the rank is
            // 1-based, hence the - 1.
            EXPECT_EQ(1, counts.rank_counts[a * s.no_alts + e.get_preorderrank(a) - 1]);
            for (int b = 0; b < s.no_alts; ++b) {
                EXPECT_EQ(e.are_incomparable(a, b) ? 1 : 0, counts.incomp_counts[a * s.no_alts + b]);
                // a wins over b only with a strictly smaller rank number; equal ranks win neither
                // way.
                EXPECT_EQ(e.get_preorderrank(a) < e.get_preorderrank(b) ? 1 : 0, counts.win_counts[a * s.no_alts + b]);
                incomparable_pairs += e.are_incomparable(a, b);
            }
        }
    }
    // Some pairs must be incomparable so that the incomparability check also sees 1s.
    EXPECT_GT(incomparable_pairs, 0) << "the model must produce incomparable pairs";
}

TEST(SimulationAnalyzer, CountsOfBlocksAddUpToTheRun)
{
    // Drawing in the run's order and counting blocks apart gives the run's tables.
    for (const MethodCase& m : method_cases) {
        const SimulationSnapshot s = varied_model(m.method, m.w, m.nc, m.cats, m.prefs);
        SimulationSampler sampler(s);
        SimulationAnalyzer analyzer(s);
        IterationDraw d;
        sampler.prepare(d);
        std::atomic<bool> running(true);
        SimulationCounts blocks[2];
        // Two blocks of 250 from one sampler continue a single sequence, giving the same draws as
        // iterations 1 to 500 of the run.
        for (SimulationCounts& b : blocks) {
            b.reset(s.method, s.no_alts, s.no_cats, s.no_crit);
            for (int it = 0; it < 250; ++it) {
                sampler.draw(d, running);
                analyzer.analyze(d);
                analyzer.count(b);
            }
        }
        // Adding the second block into the first, then dividing by 500 iterations in set_from,
        // must give the run's final tables bit for bit.
        blocks[0].add(blocks[1]);
        SimulationTables tables;
        tables.reset(s.method, s.no_alts, s.no_cats, s.no_crit);
        tables.set_from(blocks[0], 500);
        Recorder rec;
        EXPECT_TRUE(tables_equal(run(s, rec).tables, tables)) << m.name;
    }
}

namespace {

// varied_model with random measurements on a few levels, so that pairs tie
// (concordance 1), vetoes fire in full (discordance 1) and alternatives
// share their values.
SimulationSnapshot random_model(int method, int w, int nc, Prefs prefs, std::mt19937& rng)
{
    SimulationSnapshot s = varied_model(method, w, nc, 0, prefs);
    for (int c = 0; c < nc; ++c) {
        // Ordinal criteria get a shuffled permutation of ranks 1 to w, so no two alternatives
        // share a rank.
        std::vector<int> ranks(w);
        std::iota(ranks.begin(), ranks.end(), 1);
        std::shuffle(ranks.begin(), ranks.end(), rng);
        for (int j = 0; j < w; ++j) {
            // Each value is one of six levels, 10, 13, ..., 25, so alternatives often share
            // values.
            const double level = 10 + 3.0 * (rng() % 6);
            switch (s.crit_types[c]) {
            case CRIT_UNIF_DISCRETE:
                s.meas_mean(j, c) = level;
                // A discrete range from the level to the level plus 0, 1 or 2.
                s.meas_spread(j, c) = level + rng() % 3;
                break;
            case CRIT_ORDINAL:
                s.meas_mean(j, c) = ranks[j];
                break;
            default:
                s.meas_mean(j, c) = level;
                // A spread of 0, 0.5 or 1.
                s.meas_spread(j, c) = (rng() % 3) * 0.5;
                break;
            }
        }
        // A scale of 5 to 30, wider than the levels 10 to 25.
        s.scale_min[c] = 5;
        s.scale_max[c] = 30;
    }
    // Without ordinal criteria, the first two alternatives the same and
    // certain: they tie in every iteration.
    if (w >= 2 && nc < 4)
        for (int c = 0; c < nc; ++c) {
            // With nc below 4, the type cycle c % 4 stops short of the ordinal type. A discrete
            // spread equal to the mean makes a one-value range, and the others get spread 0.
            s.meas_mean(1, c) = s.meas_mean(0, c);
            s.meas_spread(0, c) = s.crit_types[c] == CRIT_UNIF_DISCRETE ? s.meas_mean(0, c) : 0.0;
            s.meas_spread(1, c) = s.meas_spread(0, c);
        }
    return s;
}

// Each alternative's central weights after `iterations` iterations of the
// run (NaN where it was never first), as the run hands them to the pass.
std::vector<double> central_weights_of(const SimulationSnapshot& s, SimulationSampler& sampler, int iterations)
{
    // A fresh analyzer, but the sampler is the caller's, so the caller's next draws follow these
    // iterations.
    SimulationAnalyzer analyzer(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    SimulationCounts counts;
    counts.reset(s.method, s.no_alts, 0, s.no_crit);
    for (int it = 0; it < iterations; ++it) {
        sampler.draw(d, running);
        analyzer.analyze(d);
        analyzer.count(counts);
    }
    const int w = s.no_alts, nc = s.no_crit;
    // Alternatives never first keep NaN weights.
    std::vector<double> central(static_cast<size_t>(w) * nc, std::nan(""));
    // rank_counts[a * w] counts how often a was first. central_sums add weights in units of
    // CENTRAL_WEIGHT_UNIT, so dividing by the unit and by that count gives the mean weight vector
    // over those iterations.
    for (int a = 0; a < w; ++a)
        if (const int first = counts.rank_counts[a * w])
            for (int c = 0; c < nc; ++c)
                central[a * nc + c]
                    = static_cast<double>(counts.central_sums[a * nc + c]) / CENTRAL_WEIGHT_UNIT / first;
    return central;
}

// Whether alternative a comes first with weights w, the whole analysis
// made: the engine analysed with them and asked for a's rank, or for
// SMAA-2 every alternative's weighted sum of its criteria's values.
bool first_by_full_analysis(const SimulationSnapshot& s, SimulationAnalyzer& plain, const IterationDraw& d,
                            const double* w, int a)
{
    if (s.method != SMAA_2) {
        // The draw is loaded, the weights replaced by the candidate's, and the whole analysis run.
        // SMAA-3 reads the final preorder rank, and SMAA-III the preorder rank.
        plain.load(d);
        electre& e = static_cast<electre&>(plain.engine());
        e.set_weights(w);
        e.analyze();
        return (s.method == SMAA_3 ? e.get_final_preorderrank(a) : e.get_preorderrank(a)) == 1;
    }
    // Ordinal values are used as drawn. Others are scaled to 0..1 on the criterion's scale,
    // reversed when descending: on 5 to 30, a value of 10 gives 0.2 ascending and 0.8 descending.
    std::vector<double> u(s.no_alts, 0.0);
    for (int j = 0; j < s.no_alts; ++j)
        for (int c = 0; c < s.no_crit; ++c) {
            const double x = d.alt_values[j * s.no_crit + c];
            const double range = s.scale_max[c] - s.scale_min[c];
            const double v = s.crit_types[c] == CRIT_ORDINAL ? x
                : s.ascending[c]                             ? (x - s.scale_min[c]) / range
                                                             : (s.scale_max[c] - x) / range;
            u[j] += w[c] * v;
        }
    // a is first unless some alternative's weighted sum is strictly greater, so ties share first
    // place.
    for (int k = 0; k < s.no_alts; ++k)
        if (u[k] > u[a])
            return false;
    return true;
}

} // namespace

TEST(ConfidencePass, EachAlternativeIsFirstExactlyWhenAFullAnalysisSaysSo)
{
    // The pass shares the draw's partial concordances, discordances and
    // criterion values among the weight vectors and stops as soon as the
    // answer is known; a full analysis per alternative must agree in every
    // iteration, for every method and kind of weight information, with
    // either build of the engine's kernels. A few rows of central weights
    // are made up (a zero weight, one criterion alone) to reach beyond what
    // a run gives.
    std::mt19937 rng(29);
    const int methods[] = {SMAA_2, SMAA_III, SMAA_3};
    const Prefs kinds[] = {no_prefs, ordinal_prefs, cardinal_prefs, exact_prefs};
    // The larger sizes give the distillations room for their early stops
    // (one alternative dominating another, bounded preference scores).
    const int sizes[][2] = {{1, 2}, {2, 3}, {5, 4}, {9, 5}, {13, 7}, {24, 6}, {40, 3}};
    // Counters are indexed by the method number, which the refusal message puts between 0 and 3.
    int asked[4] = {0, 0, 0, 0}, first[4] = {0, 0, 0, 0}; // per method
    for (bool baseline : {false, true}) {
        // Each case runs once with each build of the engine's kernels.
        electre_use_baseline_kernels(baseline);
        for (int method : methods)
            for (Prefs prefs : kinds)
                for (const auto& size : sizes) {
                    // The rng is shared, so each size, method and kind gets a different model.
                    const SimulationSnapshot s = random_model(method, size[0], size[1], prefs, rng);
                    const int w = s.no_alts, nc = s.no_crit;
                    SCOPED_TRACE(testing::Message() << "method " << method << ", weights " << prefs << ", " << w
                                                    << " x " << nc << (baseline ? ", baseline kernels" : ""));
                    SimulationSampler sampler(s);
                    // 60 iterations of the run give the central weights; the sampler then goes on
                    // from there.
                    std::vector<double> central = central_weights_of(s, sampler, 60);
                    // With more than two alternatives, row 0 becomes (1, 0, ..., 0) and row 1's
                    // last weight becomes 0.
                    if (w > 2) {
                        std::fill(&central[0], &central[nc], 0.0);
                        central[0] = 1.0; // the first criterion alone
                        central[nc + nc - 1] = 0.0;
                    }
                    // fast answers through the pass with the central weights; plain makes the full
                    // analyses to compare against.
                    SimulationAnalyzer fast(s), plain(s);
                    fast.set_central_weights(&central);
                    // Called before the pass's draws, as in the allocation test below.
                    sampler.draw_no_weights();
                    IterationDraw d;
                    sampler.prepare(d);
                    std::atomic<bool> running(true);
                    for (int it = 0; it < 40; ++it) {
                        sampler.draw(d, running);
                        fast.analyze(d);
                        SimulationCounts counts;
                        counts.reset(s.method, w, 0, nc);
                        fast.count(counts);
                        for (int a = 0; a < w; ++a) {
                            const double* row = &central[static_cast<size_t>(a) * nc];
                            // A row whose first weight is NaN belongs to an alternative never
                            // first; it must not be counted and is not asked.
                            const bool expected = !std::isnan(row[0]) && first_by_full_analysis(s, plain, d, row, a);
                            ASSERT_EQ(expected ? 1 : 0, counts.confidence_counts[a])
                                << "iteration " << it << ", alternative " << a;
                            asked[method] += !std::isnan(row[0]);
                            first[method] += expected;
                        }
                    }
                }
    }
    // Restores the default kernels so that later tests use them.
    electre_use_baseline_kernels(false);
    for (int method : methods) {
        // Between 10 % and 90 % of the asked alternatives must come first, so both answers are
        // tested for each method.
        EXPECT_GT(first[method], asked[method] / 10) << "method " << method << ": too few alternatives first";
        EXPECT_LT(first[method], asked[method] * 9 / 10) << "method " << method << ": too few alternatives not first";
    }
}

TEST(ConfidencePass, ItsLoopAllocatesNothing)
{
    for (int method : {SMAA_2, SMAA_III, SMAA_3}) {
        const SimulationSnapshot s = varied_model(method, 9, 5, 0, no_prefs);
        // Every alternative gets 0.2 on every criterion.
        std::vector<double> central(static_cast<size_t>(s.no_alts) * s.no_crit, 0.2);
        SimulationSampler sampler(s);
        SimulationAnalyzer analyzer(s);
        analyzer.set_central_weights(&central);
        sampler.draw_no_weights();
        IterationDraw d;
        sampler.prepare(d);
        std::atomic<bool> running(true);
        SimulationCounts counts;
        counts.reset(s.method, s.no_alts, 0, s.no_crit);
        // A first iteration before the baseline lets any allocation on first use happen outside
        // the count.
        sampler.draw(d, running);
        analyzer.analyze(d);
        const long before = allocations.load();
        for (int it = 0; it < 100; ++it) {
            sampler.draw(d, running);
            analyzer.analyze(d);
            analyzer.count(counts);
        }
        EXPECT_EQ(before, allocations.load()) << "method " << method;
    }
}

TEST(SimulationTables, PercentagesAreTheCountsTextExactly)
{
    // count * 100 / n in one division: the double nearest the exact
    // percentage, whose shortest text has no binary tail.
    struct Case
    {
        int count, done;
        const char* text;
    };
    // For example, 57 of 20000 is 5700 / 20000 = 0.285, and 1 of 3 is 100 / 3.
    const Case cases[] = {{3126, 10000, "31.26"}, {7, 10000, "0.07"},    {1, 3, "33.333333333333336"},
                          {29, 100, "29"},        {10000, 10000, "100"}, {57, 20000, "0.285"}};
    for (const Case& c : cases) {
        SimulationCounts counts;
        // One alternative and two categories; the rest of the iterations fall in category 1.
        counts.reset(SMAA_TRI, 1, 2);
        counts.cat_counts = {c.count, c.done - c.count};
        SimulationTables t;
        t.reset(SMAA_TRI, 1, 2);
        t.set_from(counts, c.done);
        // format_real writes the shortest text that reads back to the same double.
        EXPECT_EQ(c.text, format_real(t.category(0, 0))) << c.count << " of " << c.done;
    }
}

TEST(SimulationRun, TheLoopAllocatesNothing)
{
    // The ELECTRE TRI analysis allocates nothing either, so a SMAA-TRI run of
    // 1000 iterations makes exactly the allocations of a run of 100.
    // The same holds for a run on two threads.
    SimulationSnapshot s = varied_model(SMAA_TRI, 5, 3, 4, cardinal_prefs);
    // The base observer, which keeps nothing; the flag stays set for every run.
    SimulationObserver quiet;
    std::atomic<bool> running(true);
    for (int threads : {1, 2}) {
        long made[2];
        for (int k = 0; k < 2; ++k) {
            s.iterations_target = k == 0 ? 100 : 1000;
            const long before = allocations.load();
            const SimulationOutcome o = run_simulation(s, running, quiet, threads);
            made[k] = allocations.load() - before;
            ASSERT_EQ(SimulationStatus::completed, o.status);
        }
        // Any allocation per iteration would make the 1000-iteration run allocate more than the
        // 100-iteration one.
        EXPECT_EQ(made[0], made[1]) << threads << " threads";
    }

    // With ELECTRE III, the run's own parts: draws, loading, counting, publishing.
    const SimulationSnapshot iii = varied_model(SMAA_III, 6, 5, 0, ordinal_prefs);
    SimulationSampler sampler(iii);
    SimulationAnalyzer analyzer(iii);
    IterationDraw d;
    sampler.prepare(d);
    SimulationCounts counts;
    counts.reset(iii.method, iii.no_alts, 0);
    SimulationTables tables;
    tables.reset(iii.method, iii.no_alts, 0);
    // A warm-up iteration outside the count, as in the confidence test.
    sampler.draw(d, running);
    analyzer.analyze(d);
    const long before = allocations.load();
    for (int it = 1; it <= 300; ++it) {
        sampler.draw(d, running);
        // Only loading the draw is measured for ELECTRE III here, not its analysis.
        analyzer.load(d);
        analyzer.count(counts);
        // set_from is given the current iteration count, so the tables are valid percentages after
        // every step.
        tables.set_from(counts, it);
        quiet.publish(tables);
    }
    EXPECT_EQ(before, allocations.load());
}

TEST(SimulationRunDeathTest, SnapshotVectorsMustMatchTheSizes)
{
    SimulationSnapshot s = varied_model(SMAA_III, 3, 3, 0, no_prefs);
    // One spread fewer than alternatives times criteria; the check must abort with
    // snapshot_sizes_agree in its message.
    s.meas_spreads.pop_back();
    EXPECT_DEATH(check_simulation_snapshot(s), "snapshot_sizes_agree");
}

// ------------------------------------------------------------ single draws

TEST(SimulationSampler, SpreadZeroGivesTheMeanAndStillDraws)
{
    SimulationSnapshot s = varied_model(SMAA_III, 2, 2, 0, no_prefs);
    s.crit_types = {CRIT_UNIF_REAL, CRIT_UNIF_REAL};
    // Deterministic thresholds draw nothing.
    s.threshold_types = {THRESHOLD_ABS_DET, THRESHOLD_ABS_DET};
    s.meas_means = {1.5, -2, 7, 0.25};
    // With spread 0, each draw gives mean - 0 + unit * 0, the mean itself, yet still uses a
    // number.
    s.meas_spreads = {0, 0, 0, 0};
    SimulationSampler sampler(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    ASSERT_EQ(SimulationSampler::drawn, sampler.draw(d, running));
    EXPECT_EQ(s.meas_means, d.alt_values);
    RandomGenerator expected(666);
    // Four measurements and one weight draw for two criteria; the count shows that SMAA-III draws
    // no lambda here.
    for (int k = 0; k < 4 + 1; ++k) // four measurements, one weight draw
        expected.draw();
    // After one iteration, the sampler's next number must be the sixth from 666.
    EXPECT_EQ(expected.draw(), sampler.generator().draw());
}

TEST(SimulationSampler, DiscreteDrawIsUniformOverTheEnteredRange)
{
    struct Case
    {
        double m, u;
        int lo, hi;
    };
    const Case cases[] = {
        {2, 4, 2, 4},                       // 2, 3 and 4 equally often
        {4, 2, 2, 4},                       // the two entries in either order
        {2.4, 3.6, 2, 4}, {-1.5, 1, -2, 1}, // halves round away from zero
        {3, 3, 3, 3},
    };
    // With 30000 draws, each value's share must lie within 0.01 of 1 / count.
    const int n = 30000;
    for (const Case& c : cases) {
        SimulationSnapshot s = varied_model(SMAA_III, 1, 1, 0, no_prefs);
        s.crit_types[0] = CRIT_UNIF_DISCRETE;
        s.threshold_types[0] = THRESHOLD_ABS_DET;
        s.meas_mean(0, 0) = c.m;
        s.meas_spread(0, 0) = c.u;
        SimulationSampler sampler(s);
        IterationDraw d;
        sampler.prepare(d);
        std::atomic<bool> running(true);
        std::vector<int> seen(c.hi - c.lo + 1, 0);
        for (int i = 0; i < n; ++i) {
            sampler.draw(d, running);
            const double x = d.alt_values[0];
            // Every value is a whole number inside the rounded range.
            ASSERT_EQ(std::floor(x), x) << c.m << ", " << c.u;
            ASSERT_GE(x, c.lo) << c.m << ", " << c.u;
            ASSERT_LE(x, c.hi) << c.m << ", " << c.u;
            ++seen[static_cast<int>(x) - c.lo];
        }
        for (size_t k = 0; k < seen.size(); ++k)
            EXPECT_NEAR(1.0 / seen.size(), static_cast<double>(seen[k]) / n, 0.01)
                << c.m << ", " << c.u << ": value " << c.lo + static_cast<int>(k);
    }
}

TEST(SimulationSampler, OrdinalWeightsGiveRankOneTheLargestWeight)
{
    // Ordinal measurements only, so the weights take the first draws after
    // the seed: 2213 and 22734 give the sorted gaps 0.626.., 0.306.., 0.067..
    SimulationSnapshot s = varied_model(SMAA_III, 2, 3, 0, ordinal_prefs);
    s.crit_types = {CRIT_ORDINAL, CRIT_ORDINAL, CRIT_ORDINAL};
    s.threshold_types = {THRESHOLD_ABS_DET, THRESHOLD_ABS_DET, THRESHOLD_ABS_DET};
    // Criterion 2 is ranked first and must get the largest weight, criterion 0 the next, criterion
    // 1 the smallest.
    s.criterion_ranks = {2, 3, 1};
    SimulationSampler sampler(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    sampler.draw(d, running);
    // u1 = 2213 / 32767 and u2 = 22734 / 32767 cut [0, 1] into gaps u1, u2 - u1 and 1 - u2. Sorted
    // largest first they go to ranks 1, 2 and 3: criterion 2 gets u2 - u1, criterion 0 gets 1 - u2
    // and criterion 1 gets u1.
    EXPECT_DOUBLE_EQ(1.0 - 22734.0 / 32767, d.weights[0]);
    EXPECT_DOUBLE_EQ(2213.0 / 32767, d.weights[1]);
    EXPECT_DOUBLE_EQ(22734.0 / 32767 - 2213.0 / 32767, d.weights[2]);
    // Later draws keep the order and a sum of 1.
    for (int i = 0; i < 300; ++i) {
        sampler.draw(d, running);
        EXPECT_GE(d.weights[2], d.weights[0]);
        EXPECT_GE(d.weights[0], d.weights[1]);
        EXPECT_NEAR(1.0, d.weights[0] + d.weights[1] + d.weights[2], 1e-12);
    }
}

TEST(SimulationSampler, CardinalWeightsRespectTheirBounds)
{
    struct Case
    {
        bool has_lower;
        double lower;
        bool has_upper;
        double upper;
    };
    const Case cases[] = {
        {true, 0.5, false, 0},  // lower bound 0.5 on one of two criteria
        {true, 0.2, true, 0.3}, // a narrow band
        {false, 0, true, 0.1},
    };
    for (const Case& c : cases) {
        SimulationSnapshot s = varied_model(SMAA_III, 2, 2, 0, cardinal_prefs);
        // Bounds apply to criterion 1 only; criterion 0 takes the rest of the weight.
        s.has_lower = {false, c.has_lower};
        s.lower_bounds = {0, c.lower};
        s.has_upper = {false, c.has_upper};
        s.upper_bounds = {0, c.upper};
        SimulationSampler sampler(s);
        IterationDraw d;
        sampler.prepare(d);
        std::atomic<bool> running(true);
        for (int i = 0; i < 500; ++i) {
            // Every one of 500 draws is accepted and within its bounds.
            ASSERT_EQ(SimulationSampler::drawn, sampler.draw(d, running));
            EXPECT_GE(d.weights[1], c.lower) << c.lower << ".." << c.upper;
            if (c.has_upper) {
                EXPECT_LE(d.weights[1], c.upper) << c.lower << ".." << c.upper;
            }
            EXPECT_GE(d.weights[0], 0.0);
            EXPECT_NEAR(1.0, d.weights[0] + d.weights[1], 1e-12);
        }
    }
}

TEST(SimulationSampler, TriDrawsEveryProfileRightAfterItsAlternative)
{
    // 2 alternatives, 5 categories (4 profiles), one uniform real criterion.
    SimulationSnapshot s = varied_model(SMAA_TRI, 2, 1, 5, no_prefs);
    // Deterministic thresholds, so no threshold draws come between the values.
    s.threshold_types[0] = THRESHOLD_ABS_DET;
    s.meas_means = {10, 20};
    s.meas_spreads = {1, 2};
    s.prof_means = {5, 6, 7, 8};
    s.prof_spreads = {0.5, 0.5, 0.5, 0.5};
    SimulationSampler sampler(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    Lcg g{666};
    for (int it = 0; it < 50; ++it) {
        sampler.draw(d, running);
        // Lambda comes first, drawn from varied_model's range 0.6 to 0.9.
        EXPECT_DOUBLE_EQ(0.6 + g.unit() * (0.9 - 0.6), d.lambda);
        // alternative 0, profile 0, alternative 1, profile 1, profile 2, profile 3
        const double a0 = 9 + g.unit() * 2.0 * 1, p0 = 4.5 + g.unit() * 2.0 * 0.5;
        const double a1 = 18 + g.unit() * 2.0 * 2, p1 = 5.5 + g.unit() * 2.0 * 0.5;
        const double p2 = 6.5 + g.unit() * 2.0 * 0.5, p3 = 7.5 + g.unit() * 2.0 * 0.5;
        EXPECT_DOUBLE_EQ(a0, d.alt_values[0]);
        EXPECT_DOUBLE_EQ(a1, d.alt_values[1]);
        EXPECT_DOUBLE_EQ(p0, d.prof_values[0]);
        EXPECT_DOUBLE_EQ(p1, d.prof_values[1]);
        EXPECT_DOUBLE_EQ(p2, d.prof_values[2]);
        EXPECT_DOUBLE_EQ(p3, d.prof_values[3]);
    }
}

TEST(SimulationSnapshot, ResizeKeepsTheSurvivingCells)
{
    SimulationSnapshot s;
    s.resize(2, 2, 3);
    s.meas_mean(1, 1) = 5;
    s.prof_spread(1, 0) = 7;
    s.criterion_ranks = {2, 1};
    // Growing keeps each cell at its (row, column) and fills new cells with 0. criterion_ranks
    // gains the next rank, 3.
    s.resize(3, 3, 4);
    EXPECT_EQ(5, s.meas_mean(1, 1));
    EXPECT_EQ(7, s.prof_spread(1, 0));
    EXPECT_EQ(0, s.meas_mean(2, 2));
    EXPECT_EQ((std::vector<int>{2, 1, 3}), s.criterion_ranks);
    // Four categories give three profile rows of three criteria each.
    EXPECT_EQ(3u, s.prof_means.size() / 3);
    // Shrinking to one alternative, one criterion and two categories leaves a single cell in each
    // table.
    s.resize(1, 1, 2);
    EXPECT_EQ(1u, s.meas_means.size());
    EXPECT_EQ(1u, s.prof_means.size());
}

TEST(SimulationRun, NearlyPinnedWeightsGiveThePinnedFigures)
{
    // A weight bounded to within 0.0001 or to one unit in the last place of
    // 0.3 is drawn by hit-and-run, pinned at 0.3 it is not drawn at all: the
    // rank acceptabilities of 10000 iterations agree within Monte Carlo
    // error (each index's standard error is at most 0.5 points).
    auto with_upper = [](double upper) {
        SimulationSnapshot s = varied_model(SMAA_III, 5, 4, 0, cardinal_prefs);
        s.has_lower.assign(4, false);
        s.has_upper.assign(4, false);
        // Criterion 1 alone is bounded; the other three are free.
        s.has_lower[1] = s.has_upper[1] = true;
        s.lower_bounds[1] = 0.3;
        s.upper_bounds[1] = upper;
        s.iterations_target = 10000;
        Recorder rec;
        EXPECT_EQ(SimulationStatus::completed, run(s, rec).status);
        return rec.publications.back().rank_acceptability;
    };
    // An upper bound equal to the lower one pins the weight at exactly 0.3.
    const std::vector<double> pinned = with_upper(0.3);
    // 0.3001, and the next double above 0.3.
    for (double upper : {0.3001, std::nextafter(0.3, 1.0)}) {
        const std::vector<double> near = with_upper(upper);
        ASSERT_EQ(pinned.size(), near.size());
        for (std::size_t i = 0; i < pinned.size(); ++i)
            EXPECT_NEAR(pinned[i], near[i], 3.0) << "upper bound " << upper << ", cell " << i;
    }
}

// The simulation run on a worker thread, cancelled from another thread, the
// way the window drives it: the observer stores each publication's values in
// atomic cells, then the iteration count, and the controlling thread reads
// the count first and the cells after it. The run goes on one thread and on
// several (the worker then coordinates analysis threads of its own). Built
// with ThreadSanitizer, this shows the protocol and the parallel run free of
// data races; in every build it checks that a cancelled run ends with the
// tables of its last publication and leaves no thread behind.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "simulation.h"

namespace {

SimulationSnapshot model(int w, int nc)
{
    SimulationSnapshot s;
    s.method = SMAA_III;
    s.resize(w, nc, 0);
    s.iterations_target = 50000;
    for (int c = 0; c < nc; ++c) {
        s.threshold_types[c] = c % 2 ? THRESHOLD_ABS_UNCERT : THRESHOLD_ABS_DET;
        s.indif_bases[c] = 1;
        s.pref_bases[c] = 3;
        s.veto_bases[c] = 8;
        s.indif_limits[c] = 0.5;
        s.pref_limits[c] = 1;
        s.veto_limits[c] = 2;
        s.has_veto[c] = c % 2 == 0;
        for (int j = 0; j < w; ++j) {
            s.meas_mean(j, c) = 10 + (j * 5 + c * 3) % 7;
            s.meas_spread(j, c) = 2;
        }
    }
    return s;
}

// Stands in for the window: worker-side stores, read by the controlling thread.
class CellsObserver : public SimulationObserver
{
public:
    explicit CellsObserver(int cells) : values(cells) { }
    std::vector<std::atomic<double>> values;
    std::atomic<int> iterations_done{0};
    std::atomic<int> stops{0};

    void publish(const SimulationTables& t) override
    {
        for (size_t k = 0; k < values.size(); ++k)
            values[k].store(t.rank_acceptability[k], std::memory_order_relaxed);
        iterations_done.store(t.iterations_done, std::memory_order_release);
    }
    void stopped(const SimulationOutcome&) override { stops.fetch_add(1); }
};

// Threads of this process, from the kernel's account. A thread started and
// joined first lets a sanitizer start its own helper thread beforehand.
int process_threads()
{
    static const bool warmed_up = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed_up;
    std::ifstream status("/proc/self/status");
    std::string key;
    int n = -1;
    while (status >> key)
        if (key == "Threads:" && status >> n)
            break;
    return n;
}

// Runs the snapshot on a worker with `threads` threads, cancels once
// `cancel_after` iterations are published, and joins.
SimulationOutcome run_and_cancel(const SimulationSnapshot& s, int threads, int cancel_after, CellsObserver& observer,
                                 double* row_sum_seen)
{
    std::atomic<bool> running(true);
    SimulationOutcome outcome;
    std::thread worker([&] { outcome = run_simulation(s, running, observer, threads); });
    int seen = 0;
    while ((seen = observer.iterations_done.load(std::memory_order_acquire)) < cancel_after)
        std::this_thread::yield();
    *row_sum_seen = 0;
    for (int k = 0; k < s.no_alts; ++k)
        *row_sum_seen += observer.values[k].load(std::memory_order_relaxed);
    running.store(false);
    worker.join();
    return outcome;
}

void expect_tables_of_last_publication(const SimulationSnapshot& s, const SimulationOutcome& o)
{
    ASSERT_EQ(SimulationStatus::cancelled, o.status);
    EXPECT_LT(o.iterations_done, s.iterations_target);
    const int published = o.iterations_done / 100 * 100;
    EXPECT_EQ(published, o.tables.iterations_done);
    // The same iterations run to completion on this thread give the same figures.
    SimulationSnapshot shorter = s;
    shorter.iterations_target = published;
    std::atomic<bool> running(true);
    SimulationObserver quiet;
    const SimulationOutcome reference = run_simulation(shorter, running, quiet);
    EXPECT_EQ(reference.tables.rank_acceptability, o.tables.rank_acceptability);
    EXPECT_EQ(reference.tables.pairwise_winning, o.tables.pairwise_winning);
}

} // namespace

TEST(SimulationThreads, CancelFromAnotherThreadKeepsTheLastPublication)
{
    const SimulationSnapshot s = model(6, 4);
    const int threads_before = process_threads();
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        CellsObserver observer(s.no_alts * s.no_alts);
        double row_sum = 0;
        const SimulationOutcome o = run_and_cancel(s, threads, 300, observer, &row_sum);
        EXPECT_NEAR(100.0, row_sum, 1e-9) << "the first row as the controlling thread saw it";
        EXPECT_EQ(1, observer.stops.load());
        EXPECT_EQ(threads_before, process_threads()) << "every thread of the run is joined";
        expect_tables_of_last_publication(s, o);
    }
}

TEST(SimulationThreads, CancelReachesTheCardinalWeightRejection)
{
    // Upper bounds that leave a sliver of the simplex: thousands of rejected
    // weight vectors per iteration, so the cancel usually lands inside them.
    SimulationSnapshot s = model(3, 2);
    s.card_prefs_active = true;
    s.has_upper = {true, true};
    s.upper_bounds = {0.5002, 0.5};
    ASSERT_EQ("", check_simulation_snapshot(s));
    const int threads_before = process_threads();
    for (int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        CellsObserver observer(s.no_alts * s.no_alts);
        double row_sum = 0;
        const SimulationOutcome o = run_and_cancel(s, threads, 100, observer, &row_sum);
        EXPECT_EQ(1, observer.stops.load());
        EXPECT_EQ(threads_before, process_threads());
        expect_tables_of_last_publication(s, o);
    }
}

TEST(SimulationThreads, ParallelRunMatchesOneThread)
{
    // Under ThreadSanitizer this is the check of the analysis team itself:
    // blocks handed over, counts collected, threads joined.
    SimulationSnapshot s = model(8, 5);
    s.iterations_target = 1000;
    std::atomic<bool> running(true);
    SimulationObserver quiet;
    const SimulationOutcome one = run_simulation(s, running, quiet, 1);
    for (int threads : {2, 3}) {
        const SimulationOutcome o = run_simulation(s, running, quiet, threads);
        EXPECT_EQ(SimulationStatus::completed, o.status);
        EXPECT_EQ(one.tables.rank_acceptability, o.tables.rank_acceptability) << threads << " threads";
        EXPECT_EQ(one.tables.pairwise_winning, o.tables.pairwise_winning) << threads << " threads";
        EXPECT_EQ(one.tables.incomparability, o.tables.incomparability) << threads << " threads";
    }
}

TEST(SimulationThreads, APrecisionStopLeavesTheBlocksDrawnAheadAndJoinsEveryThread)
{
    // The run completes at a publication while later blocks are drawn and
    // being analysed; the confidence pass then starts a team of its own.
    SimulationSnapshot s = model(8, 5);
    s.precision = 3.0;
    std::atomic<bool> running(true);
    SimulationObserver quiet;
    const int threads_before = process_threads();
    const SimulationOutcome one = run_simulation(s, running, quiet, 1);
    ASSERT_EQ(SimulationStatus::completed, one.status);
    ASSERT_LT(one.iterations_done, s.iterations_target);
    for (int threads : {2, 3}) {
        const SimulationOutcome o = run_simulation(s, running, quiet, threads);
        EXPECT_EQ(one.iterations_done, o.iterations_done) << threads << " threads";
        EXPECT_EQ(one.tables.rank_acceptability, o.tables.rank_acceptability) << threads << " threads";
        EXPECT_EQ(one.tables.confidence_done, o.tables.confidence_done) << threads << " threads";
        EXPECT_EQ(threads_before, process_threads()) << "every thread of the run is joined";
    }
}

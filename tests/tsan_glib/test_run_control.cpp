// The window's run protocol (RunControl) with a real glib main loop and no
// toolkit widget: a worker runs the core and stores into atomic cells, then
// the count, then emits the dispatcher; the handler on the main-loop thread
// reads the state, cancels and joins. Built with ThreadSanitizer this shows
// the protocol free of data races (real widgets cannot be used there: the
// uninstrumented font libraries they call give false reports); in every
// build it checks completion, cancel, failure and back-to-back runs.
#include "runcontrol.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <glibmm/init.h>
#include <glibmm/main.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

SimulationSnapshot model(int method, int w, int nc)
{
    SimulationSnapshot s;
    s.method = method;
    s.resize(w, nc, 3);
    s.iterations_target = 10000;
    s.lambda_min = 0.6;
    s.lambda_max = 0.9;
    for (int c = 0; c < nc; ++c) {
        s.threshold_types[c] = c % 2 ? THRESHOLD_ABS_UNCERT : THRESHOLD_ABS_DET;
        s.indif_bases[c] = 1;
        s.pref_bases[c] = 3;
        s.pref_limits[c] = 1;
        for (int j = 0; j < w; ++j) {
            s.meas_mean(j, c) = 10 + (j * 5 + c * 3) % 7;
            s.meas_spread(j, c) = 2;
        }
        for (int k = 0; k < s.no_profiles(); ++k) {
            s.prof_mean(k, c) = 11 + 2 * k;
            s.prof_spread(k, c) = 1;
        }
    }
    return s;
}

// The window's part without widgets: cells the worker stores into and the
// GUI thread reads, and a dispatcher handler that records every status.
class Control : public RunControl
{
public:
    Control() : loop(Glib::MainLoop::create()) { dispatcher.connect(sigc::mem_fun(*this, &Control::on_notification)); }
    ~Control() override { stop_run(); }

    // GUI thread: start, then run the main loop until the run has ended.
    void run(const SimulationSnapshot& s, int threads)
    {
        start_run(s, threads);
        loop->run();
    }

    // Every publication notifies (none spaced out).
    void notify_every_publication() { notify_interval_us = 0; }
    void notify_at_most_every(std::int64_t us) { notify_interval_us = us; }

    // Starts without waiting; the notifications stay queued.
    void start_only(const SimulationSnapshot& s) { start_run(s, 1); }
    void cancel() { stop_run(); }
    bool worker_left() const { return !sim_thread.joinable() && !running.load(); }

    std::vector<RunStatus> statuses;
    std::function<void(const RunStatus&)> on_progress;

    // Cells as the window keeps them: one atomic double per value.
    std::vector<std::atomic<double>> cells = std::vector<std::atomic<double>>(400);
    std::atomic<int> stores{0};

    // GUI thread: the cells as published tables of `like`'s shape.
    std::vector<double> shown(const SimulationTables& like) const
    {
        const std::vector<double>& v = like.method == SMAA_TRI ? like.category_acceptability : like.rank_acceptability;
        std::vector<double> out(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            out[i] = cells[i].load();
        return out;
    }

protected:
    void store_results(const SimulationTables& t) override
    {
        const std::vector<double>& v = t.method == SMAA_TRI ? t.category_acceptability : t.rank_acceptability;
        for (size_t i = 0; i < v.size(); ++i)
            cells[i].store(v[i], std::memory_order_relaxed);
        stores.fetch_add(1, std::memory_order_relaxed);
    }

private:
    void on_notification()
    {
        const RunStatus status = take_runstatus();
        statuses.push_back(status);
        if (status.kind != RunStatus::progress)
            loop->quit();
        else if (on_progress)
            on_progress(status);
    }

    Glib::RefPtr<Glib::MainLoop> loop;
};

SimulationTables core_run(SimulationSnapshot s, int iterations)
{
    s.iterations_target = iterations;
    std::atomic<bool> run{true};
    SimulationObserver quiet;
    return run_simulation(s, run, quiet, 1).tables;
}

class RunControlProtocol : public ::testing::Test
{
protected:
    void SetUp() override { Glib::init(); }
};

TEST_F(RunControlProtocol, RunsToCompletionWithTheCoreFiguresOnOneThreadAndOnTwo)
{
    for (int method : {SMAA_III, SMAA_TRI}) {
        for (int threads : {1, 2}) {
            SCOPED_TRACE(std::to_string(method) + " on " + std::to_string(threads));
            const SimulationSnapshot s = model(method, 6, 4);
            Control control;
            control.run(s, threads);
            ASSERT_FALSE(control.statuses.empty());
            const RunStatus& last = control.statuses.back();
            EXPECT_EQ(RunStatus::completed, last.kind);
            EXPECT_EQ(10000, last.iterations_done);
            // SMAA-III's run ends with its confidence factors' pass.
            const int pass = method == SMAA_TRI ? 0 : 10000;
            EXPECT_EQ(pass, last.confidence_done);
            EXPECT_EQ(pass, last.confidence_target);
            EXPECT_EQ(1.0, last.fraction());
            EXPECT_TRUE(control.worker_left());
            // Coalesced: never more notifications than publications (100
            // per pass), and the counts never go back.
            EXPECT_LE(control.statuses.size(), pass ? 200u : 100u);
            for (size_t i = 1; i < control.statuses.size(); ++i) {
                EXPECT_LE(control.statuses[i - 1].iterations_done, control.statuses[i].iterations_done);
                EXPECT_LE(control.statuses[i - 1].confidence_done, control.statuses[i].confidence_done);
            }
            const SimulationTables expected = core_run(s, 10000);
            EXPECT_EQ(method == SMAA_TRI ? expected.category_acceptability : expected.rank_acceptability,
                      control.shown(expected));
        }
    }
}

// Cancelled from the handler, as a click on "Cancel" would: the worker is
// joined at once, the last status reports the figures shown.
TEST_F(RunControlProtocol, CancelFromTheHandlerLeavesTheFiguresOfTheLastPublication)
{
    const SimulationSnapshot s = model(SMAA_III, 6, 4);
    Control control;
    control.notify_every_publication();
    control.on_progress = [&control](const RunStatus& st) {
        if (st.iterations_done >= 300) {
            control.cancel();
            EXPECT_TRUE(control.worker_left());
        }
    };
    control.run(s, 1);
    const RunStatus& last = control.statuses.back();
    EXPECT_EQ(RunStatus::stopped, last.kind);
    EXPECT_EQ("", last.message);
    EXPECT_GE(last.iterations_done, 300);
    EXPECT_LT(last.iterations_done, 10000);
    EXPECT_EQ(0, last.iterations_done % 100);
    EXPECT_TRUE(control.worker_left());
    const SimulationTables expected = core_run(s, last.iterations_done);
    EXPECT_EQ(expected.rank_acceptability, control.shown(expected));
}

// Notifications of a run that goes on come at most every interval; the
// last, with the completed figures, comes at once. The count of the others
// is bounded by the time the run took, measured around it.
TEST_F(RunControlProtocol, NotificationsAreSpacedOutAndTheLastComesAtOnce)
{
    const SimulationSnapshot s = model(SMAA_3, 8, 4);
    for (std::int64_t interval : {std::int64_t(20000), std::int64_t(1000000)}) {
        SCOPED_TRACE(interval);
        Control control;
        control.notify_at_most_every(interval);
        const std::int64_t begun = g_get_monotonic_time();
        control.run(s, 2);
        const std::int64_t took = g_get_monotonic_time() - begun;
        ASSERT_FALSE(control.statuses.empty());
        EXPECT_EQ(RunStatus::completed, control.statuses.back().kind);
        EXPECT_LE(control.statuses.size() - 1, static_cast<size_t>(1 + took / interval));
        EXPECT_EQ(200, control.stores.load()); // every publication stored all the same
        const SimulationTables expected = core_run(s, 10000);
        EXPECT_EQ(expected.rank_acceptability, control.shown(expected));
    }
}

TEST_F(RunControlProtocol, RefusedRunsEndAtOnceWithTheCoreMessage)
{
    SimulationSnapshot refused = model(SMAA_III, 3, 2);
    refused.ex_prefs_active = true; // exact weights all zero
    Control control;
    control.run(refused, 1);
    ASSERT_EQ(1u, control.statuses.size());
    EXPECT_EQ(RunStatus::stopped, control.statuses[0].kind);
    EXPECT_EQ(check_simulation_snapshot(refused), control.statuses[0].message);
    EXPECT_EQ(0, control.statuses[0].iterations_done);
    EXPECT_TRUE(control.worker_left());

    // Upper bounds that sum to 1 leave one weight vector: the run takes it
    // and completes.
    SimulationSnapshot one_vector = model(SMAA_III, 3, 2);
    one_vector.card_prefs_active = true;
    one_vector.has_upper = {true, true};
    one_vector.upper_bounds = {0.3, 0.7};
    control.run(one_vector, 1);
    EXPECT_EQ(RunStatus::completed, control.statuses.back().kind);
    EXPECT_EQ("", control.statuses.back().message);
    EXPECT_TRUE(control.worker_left());
}

// A cancel whose notifications are still queued when the next run starts:
// they must not end the new run, and its figures are those of a fresh run.
TEST_F(RunControlProtocol, QueuedNotificationsOfACancelledRunDoNotEndTheNextOne)
{
    const SimulationSnapshot s = model(SMAA_3, 5, 3);
    Control control;
    for (int i = 0; i < 3; ++i) {
        control.start_only(s);
        control.cancel();
    }
    control.run(s, 1);
    EXPECT_EQ(RunStatus::completed, control.statuses.back().kind);
    for (size_t i = 0; i + 1 < control.statuses.size(); ++i)
        EXPECT_EQ(RunStatus::progress, control.statuses[i].kind) << i;
    const SimulationTables expected = core_run(s, 10000);
    EXPECT_EQ(expected.rank_acceptability, control.shown(expected));
}

} // namespace

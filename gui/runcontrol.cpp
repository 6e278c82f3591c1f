#include "runcontrol.h"

#include <cassert>
#include <glib.h>
#include <utility>

// Worker thread: hands the core's reports on to the control.
class RunControl::Observer : public SimulationObserver
{
public:
    explicit Observer(RunControl& owner) : control(owner) { }

    void iteration_completed(int done) override { control.iteration_completed(done); }

    // Values, then the count, then the notification: the handler woken by it
    // sees everything the count stands for.
    void publish(const SimulationTables& tables) override
    {
        control.store_results(tables);
        // A precision stop lowers the targets in the publication where it
        // stops; stored before the counts like the values.
        control.iterations_target.store(tables.iterations_target, std::memory_order_relaxed);
        control.confidence_target.store(tables.confidence_target, std::memory_order_relaxed);
        control.confidence_done.store(tables.confidence_done, std::memory_order_release);
        control.iterations_done.store(tables.iterations_done, std::memory_order_release);
        control.notify(tables.iterations_done == tables.iterations_target
                       && tables.confidence_done == tables.confidence_target);
    }

    void stopped(const SimulationOutcome& outcome) override
    {
        if (outcome.status != SimulationStatus::cancelled)
            control.end_message = outcome.message;
        control.run_ended.store(true, std::memory_order_release);
        control.notify(true);
    }

private:
    RunControl& control;
};

RunControl::~RunControl()
{
    stop_run();
}

void RunControl::start_run(SimulationSnapshot snapshot, int threads)
{
    assert(!running.load());
    // A finished worker is released before the next one starts.
    if (sim_thread.joinable())
        sim_thread.join();

    // Reset here rather than on the worker: a notification of the previous
    // run still queued must not find the old count equal to the new target.
    end_message.clear();
    last_notified_us = 0;
    run_ended.store(false);
    iterations_done.store(0);
    iterations_target.store(snapshot.iterations_target);
    confidence_done.store(0);
    confidence_target.store(snapshot.confidence && method_ranks(snapshot.method) ? snapshot.iterations_target : 0);
    running.store(true);
    sim_thread = std::thread([this, s = std::move(snapshot), threads] { simulation_run(s, threads); });
}

void RunControl::stop_run()
{
    running.store(false);
    if (sim_thread.joinable())
        sim_thread.join();
}

RunStatus RunControl::take_runstatus()
{
    // Acquire the worker's notifying exchange first: every store it made
    // before it is visible below. Clearing the flag lets the worker notify
    // again for anything it stores after this point.
    notify_pending.exchange(false, std::memory_order_acq_rel);

    RunStatus status;
    status.iterations_done = iterations_done.load(std::memory_order_acquire);
    status.iterations_target = iterations_target.load();
    status.confidence_done = confidence_done.load(std::memory_order_acquire);
    status.confidence_target = confidence_target.load();
    const bool ended = run_ended.load(std::memory_order_acquire);
    if (status.iterations_target > 0 && status.iterations_done == status.iterations_target
        && status.confidence_done == status.confidence_target) {
        status.kind = RunStatus::completed;
    } else if (ended || !running.load()) {
        status.kind = RunStatus::stopped;
        if (ended) {
            status.message = end_message;
            end_message.clear();
        }
    } else {
        return status;
    }
    // The worker has published its last figures or is leaving its loop:
    // joining waits at most for it to return.
    running.store(false);
    if (sim_thread.joinable())
        sim_thread.join();
    return status;
}

void RunControl::simulation_run(const SimulationSnapshot& snapshot, int threads)
{
    Observer observer(*this);
    run_simulation(snapshot, running, observer, threads);
}

void RunControl::notify(bool last)
{
    const std::int64_t now = g_get_monotonic_time();
    if (!last && last_notified_us != 0 && now - last_notified_us < notify_interval_us)
        return;
    last_notified_us = now;
    if (!notify_pending.exchange(true, std::memory_order_acq_rel))
        dispatcher.emit();
}

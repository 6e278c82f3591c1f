// RunControl: the window's side of a simulation run, without any widget.
//
// It owns the worker thread `sim_thread`, the flags and counters the worker
// shares with the GUI thread (`running`, `iterations_done`,
// `iterations_target`) and the `dispatcher` through which the worker wakes
// the GUI thread. The window derives from it, stores each publication into
// its result tables (store_results) and shows the state its dispatcher
// handler reads with take_runstatus. Built on glibmm alone, so the protocol
// runs under ThreadSanitizer without toolkit widgets.
//
// Threads. The GUI thread (the one that constructed the object, whose main
// context the dispatcher wakes) starts, cancels and joins runs and reads the
// state. The worker only runs the core's run_simulation over a snapshot the
// GUI thread took before starting it; it never touches a widget. For each
// publication it stores the values (store_results), then the count, then
// notifies; it never waits for the GUI thread. Notifications are coalesced:
// while one is pending the worker sends no other, and the handler reads the
// newest state, so a fast run cannot flood the GUI thread's main loop.
// They are also spaced: a publication less than `notify_interval_us` after
// the last notification wakes nobody (its figures are stored all the same
// and shown with the next one), except the last of a completed run and the
// end of any other. A 50 x 20 run publishes every few milliseconds, and
// each wake-up takes a core from the analysis on a two-core machine.
#ifndef TAVOK_GUI_RUNCONTROL_H
#define TAVOK_GUI_RUNCONTROL_H

#include "simulation.h"

#include <glibmm/dispatcher.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// What the notifications since the last look report.
struct RunStatus
{
    enum Kind {
        progress,  // a run goes on
        completed, // the run reached its target; the worker is joined
        stopped    // cancelled or refused; the worker is joined
    };
    Kind kind = progress;
    int iterations_done = 0; // iterations of the figures last published
    int iterations_target = 0;
    int confidence_done = 0;   // the same for the confidence factors' pass
    int confidence_target = 0; // 0: the run has no such pass
    std::string message;       // stopped: why the run could not go on; empty after a cancel

    // The run's iterations are done and its confidence factors' pass goes on.
    bool in_confidence_pass() const
    {
        return confidence_target > 0 && iterations_target > 0 && iterations_done == iterations_target;
    }
    // How far the current pass is.
    double fraction() const
    {
        if (in_confidence_pass())
            return static_cast<double>(confidence_done) / confidence_target;
        return iterations_target > 0 ? static_cast<double>(iterations_done) / iterations_target : 0.0;
    }
};

class RunControl
{
public:
    RunControl() = default;
    // Stops and joins a worker still running. A derived class whose
    // store_results the worker calls must call stop_run() in its own
    // destructor, before the storage goes.
    virtual ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

protected:
    // GUI thread. Joins the previous, finished worker, then starts a run over
    // `snapshot` on `threads` threads (as run_simulation takes them): the
    // counters are reset, `running` set, the worker started. The caller has
    // checked the model; a snapshot the core refuses all the same ends the
    // run at once, stopped with the core's message. Requires `running` to be
    // false.
    void start_run(SimulationSnapshot snapshot, int threads = 0);

    // GUI thread. Cancels: clears `running`, then joins the worker, which
    // finishes its current iteration and sends its final notification.
    // Nothing happens without a worker.
    void stop_run();

    // GUI thread, from the dispatcher's handler. The state the worker stored
    // before its newest notification. A run that has ended is joined and
    // `running` cleared; a run whose iterations_done and confidence_done
    // reached their targets is completed even if a cancel came during its
    // last iteration.
    RunStatus take_runstatus();

    // Worker thread: store one publication's values wherever they are shown.
    // Only plain stores: no toolkit call, no waiting.
    virtual void store_results(const SimulationTables& tables) = 0;
    // Worker thread, after every completed iteration (before `running` is
    // tested). Does nothing; tests use it to act at a chosen iteration.
    virtual void iteration_completed(int /*iterations_done*/) { }

    // Worker thread: the body of a run.
    void simulation_run(const SimulationSnapshot& snapshot, int threads);

    Glib::Dispatcher dispatcher; // worker -> GUI thread
    // Least time between two notifications of a run that goes on, in
    // monotonic microseconds; 0 notifies every publication. Set before a run.
    std::int64_t notify_interval_us = 100000;
    std::thread sim_thread; // the worker of the last run, until joined
    std::atomic<bool> running{false};
    std::atomic<int> iterations_done{0}; // of the last publication
    std::atomic<int> iterations_target{0};
    std::atomic<int> confidence_done{0}; // of the last publication
    std::atomic<int> confidence_target{0};

private:
    class Observer;
    // Worker thread: wake the GUI thread unless a notification is pending
    // or, when not `last`, the previous one came less than
    // notify_interval_us ago.
    void notify(bool last);
    std::int64_t last_notified_us = 0; // worker thread; reset by start_run

    std::atomic<bool> notify_pending{false};
    // Set by the worker when its run ends without completing; `end_message`
    // is written before it and read only after it was seen set.
    std::atomic<bool> run_ended{false};
    std::string end_message;
};

#endif

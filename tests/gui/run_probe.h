// A window that runs on one thread and can be held at a chosen iteration,
// for the tests of running from the Execute page and of what the result
// view does with a run's figures. A test waits for the worker by joining
// it (or by the hold), then drains the main loop to deliver the
// dispatcher's notifications.
#ifndef TAVOK_TESTS_GUI_RUN_PROBE_H
#define TAVOK_TESTS_GUI_RUN_PROBE_H

#include "window_probe.h"

#include <atomic>
#include <future>
#include <thread>

struct RunProbe : WindowProbe
{
    explicit RunProbe(Dialogs& d) : WindowProbe(d) { run_threads = 1; }

    using MainWindow::but_execute;
    using MainWindow::iterations_done;
    using MainWindow::load_model;
    using MainWindow::on_menu_open;
    using MainWindow::on_menu_quit;
    using MainWindow::report_export;
    using MainWindow::run_threads;
    using MainWindow::running;
    using MainWindow::sim_thread;

    // Worker thread: at iteration `pause_at` report it and wait until the
    // run is cancelled, so a test acts at a known point of the run.
    void iteration_completed(int done) override
    {
        if (done != pause_at.load())
            return;
        pause_at.store(-1); // once per execute_and_pause_at
        paused.set_value();
        while (running.load())
            std::this_thread::yield();
    }

    // Worker thread: the same hold at the publication of `pause_confidence_at`
    // iterations of the confidence factors' pass.
    void store_results(const SimulationTables& t) override
    {
        MainWindow::store_results(t);
        if (t.confidence_done != pause_confidence_at.load())
            return;
        pause_confidence_at.store(-1);
        paused.set_value();
        while (running.load())
            std::this_thread::yield();
    }

    // Starts a run that stops at its confidence pass's publication of `at`
    // iterations until cancelled.
    void execute_and_pause_in_confidence_pass_at(int at)
    {
        pause_confidence_at = at;
        paused = std::promise<void>();
        std::future<void> reached = paused.get_future();
        but_execute.clicked();
        reached.wait();
    }

    // Starts a run that stops at iteration `at` until cancelled.
    void execute_and_pause_at(int at)
    {
        pause_at = at;
        paused = std::promise<void>();
        std::future<void> reached = paused.get_future();
        but_execute.clicked();
        reached.wait();
    }

    void join_worker()
    {
        if (sim_thread.joinable())
            sim_thread.join();
    }

    // Execute, wait for the worker, deliver its notifications.
    void execute_to_the_end()
    {
        but_execute.clicked();
        join_worker();
        drain();
    }

    std::atomic<int> pause_at{-1};
    std::atomic<int> pause_confidence_at{-1};
    std::promise<void> paused;

    // Measurements with a 20 % uncertainty; for SMAA-TRI two profiles
    // between them. Reaching "Execute" carries everything into place.
    void choose_with_uncertain_model(int chosen)
    {
        choose(chosen);
        const double meas[3][3] = {{10, 30, 5}, {14, 22, 9}, {18, 25, 2}};
        for (int a = 0; a < 3; ++a)
            for (int c = 0; c < 3; ++c)
                meas_table.set_measurement(meas[a][c], a, c);
        iuc_20_button.clicked();
        if (method == SMAA_TRI) {
            for (int c = 0; c < 3; ++c) {
                profiles_table.set_measurement(12.0 + c, 0, c);
                profiles_table.set_measurement(16.0 + c, 1, c);
            }
            ipuc_20_button.clicked();
        }
        go_to(Page::execute);
        drain();
    }
};

#endif

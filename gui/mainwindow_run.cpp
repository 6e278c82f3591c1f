// MainWindow: run control. The worker thread runs the simulation; this
// thread starts, cancels and joins it and shows its progress.
#include "mainwindow.h"

// GUI thread: "Execute" / "Cancel" / "Re-execute".
void MainWindow::on_but_execute_clicked() {}

// GUI thread, woken by the worker through `dispatcher`.
void MainWindow::update_runstatus() {}

// GUI thread. Cancelling is "clear running, then join"; the worker tests
// `running` once per iteration.
void MainWindow::stop_run()
{
    running = false;
    if (sim_thread.joinable())
        sim_thread.join();
}

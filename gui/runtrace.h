// RunTrace: what a benchmark outside the process needs to time a run as the
// user sees it. With TAVOK_TRACE_RUN=1 in the environment the window prints
// one line to standard error when the Execute click starts a run, and one
// once the completed run's tables are on screen:
//
//     tavok trace: started T GUI_CPU CPU       the click
//     tavok trace: running T GUI_CPU CPU       the worker started
//     tavok trace: completed T GUI_CPU CPU     its last notification handled
//     tavok trace: drawn T GUI_CPU CPU         the tables on screen
//     tavok trace: stopped T GUI_CPU CPU       (a cancelled or refused run)
//
// T is the monotonic clock (CLOCK_MONOTONIC, seconds), GUI_CPU the processor
// time of the GUI thread and CPU that of the whole process (both seconds).
// "drawn" is printed from a low-priority idle callback after the run's
// notification: by then the toolkit has laid out and exposed everything the
// completion changed, whatever is still pending is drawn at once, and the
// X server has been waited for (gdk_flush), so the tables are on the screen
// and not merely queued. Without the variable nothing is printed and nothing
// is scheduled.
//
// GUI thread only.
#ifndef TAVOK_GUI_RUNTRACE_H
#define TAVOK_GUI_RUNTRACE_H

#include <sigc++/connection.h>

class RunTrace
{
public:
    RunTrace();
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    bool enabled() const { return on; }
    // The Execute click starts a run; its worker is started.
    void run_started();
    void worker_started();
    // The run completed (or stopped): "completed" at once, "drawn" (or
    // "stopped") once what that changed is drawn and flushed.
    void run_completed();
    void run_stopped();

private:
    void after_drawing(const char* what);

    bool on;
    sigc::connection pending;
};

#endif

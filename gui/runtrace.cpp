/*
 * Prints trace lines to standard error, and only when TAVOK_TRACE_RUN is exactly "1" at
 * construction. Each line carries the monotonic time, the calling thread's processor time and the
 * whole process's processor time. The end-of-run lines go through one low-priority idle callback
 * held in pending. A new run or another end disconnects a callback that has not fired yet, so at
 * most one end line waits at a time.
 */
#include "runtrace.h"

#include <gdk/gdk.h>
#include <glibmm/main.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double clock_seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // Whole seconds plus nanoseconds scaled down, so 3 s and 500000000 ns give 3.5.
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void print_line(const char* what)
{
    std::fprintf(stderr, "tavok trace: %s %.6f %.6f %.6f\n", what, clock_seconds(CLOCK_MONOTONIC),
                 clock_seconds(CLOCK_THREAD_CPUTIME_ID), clock_seconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stderr);
}

} // namespace

RunTrace::RunTrace()
{
    const char* value = std::getenv("TAVOK_TRACE_RUN");
    // Any other value, such as "true" or "01", leaves tracing off for the object's lifetime.
    on = value && std::strcmp(value, "1") == 0;
}

RunTrace::~RunTrace()
{
    // A trace destroyed before its idle callback ran prints no end line.
    pending.disconnect();
}

void RunTrace::run_started()
{
    if (!on)
        return;
    pending.disconnect();
    print_line("started");
}

void RunTrace::worker_started()
{
    if (on)
        print_line("running");
}

void RunTrace::run_completed()
{
    if (on)
        print_line("completed");
    // after_drawing returns at once when tracing is off, so nothing is scheduled then.
    after_drawing("drawn");
}

void RunTrace::run_stopped()
{
    after_drawing("stopped");
}

void RunTrace::after_drawing(const char* what)
{
    if (!on)
        return;
    // Replaces an end line still waiting, so a stop followed quickly by another end prints only
    // the later one.
    pending.disconnect();
    // Below the toolkit's resize and redraw idles: they run first.
    pending = Glib::signal_idle().connect(
        [what] {
            gdk_window_process_all_updates();
            gdk_flush(); // waits until the X server has handled every request
            print_line(what);
            return false;
        },
        Glib::PRIORITY_LOW);
}

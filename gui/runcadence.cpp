/*
 * Decides when a pending progress or tables update is due, from monotonic microsecond times.
 * take_progress records the time of its own showing. take_tables records nothing, so the window
 * must call tables_drawn after each drawing, or the tables' interval would never grow.
 */
#include "runcadence.h"

#include <algorithm>
#include <limits>

void RunCadence::start(std::int64_t now)
{
    started = now;
    last_progress = 0;
    clear();
}

std::int64_t RunCadence::progress_due() const
{
    return last_progress + std::int64_t(interval_ms) * 1000;
}

std::int64_t RunCadence::tables_due() const
{
    const double seconds = (last_tables - started) / 1e6;
    // The gap grows with how far into the run the tables were last drawn, clamped to 1 to 8 times
    // interval_ms. With 250 ms, tables drawn 3 s in are due 750000 µs later, and tables drawn 20 s
    // in are due 2 s later. A last_tables from before start gives a negative span, which clamps to
    // 1.
    return last_tables + static_cast<std::int64_t>(interval_ms * 1000 * std::min(std::max(seconds, 1.0), 8.0));
}

bool RunCadence::take_progress(std::int64_t now)
{
    if (!progress_pending || now < progress_due())
        return false;
    progress_pending = false;
    last_progress = now;
    return true;
}

bool RunCadence::take_tables(std::int64_t now)
{
    if (!tables_pending || now < tables_due())
        return false;
    tables_pending = false;
    return true;
}

std::int64_t RunCadence::next_due() const
{
    std::int64_t due = std::numeric_limits<std::int64_t>::max();
    if (progress_pending)
        due = progress_due();
    if (tables_pending)
        due = std::min(due, tables_due());
    return due;
}

// RunCadence: when the window shows a run that goes on. A publication every
// 100 iterations of a small model comes far more often than a person can
// see, and every change of the progress bar's text lays out the window
// again: the bar follows the run at most every interval_ms, the tables as
// often during the first second and then less often as the run goes on
// (interval_ms times the seconds it has run, up to 8 times), when their
// figures hardly move any more. The end of a run is drawn at once by the
// window, whatever is pending. Times are monotonic microseconds. No widget:
// the window asks and draws.
#ifndef TAVOK_GUI_RUNCADENCE_H
#define TAVOK_GUI_RUNCADENCE_H

#include <cstdint>

class RunCadence
{
public:
    int interval_ms = 250; // tests may shorten it

    // A run starts at `now`: the first notification shows at once.
    void start(std::int64_t now);
    // A notification arrived: the bar and the tables have something new.
    void notified() { progress_pending = tables_pending = true; }
    // The run ended: nothing is pending any more.
    void clear() { progress_pending = tables_pending = false; }

    // Whether the bar (the tables) should show what is pending now; true
    // counts as shown.
    bool take_progress(std::int64_t now);
    bool take_tables(std::int64_t now);
    // The tables were drawn at `now`, for whatever reason.
    void tables_drawn(std::int64_t now) { last_tables = now; }

    bool pending() const { return progress_pending || tables_pending; }
    // When the first thing pending is due; only while pending().
    std::int64_t next_due() const;

private:
    std::int64_t progress_due() const;
    std::int64_t tables_due() const;

    std::int64_t started = 0;
    std::int64_t last_progress = 0;
    std::int64_t last_tables = 0;
    bool progress_pending = false;
    bool tables_pending = false;
};

#endif

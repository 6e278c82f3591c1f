// When the window follows a run: the first notification at once, the bar at
// most every interval, the tables backing off as the run goes on.
#include "runcadence.h"

#include <gtest/gtest.h>

namespace {
constexpr std::int64_t MS = 1000, S = 1000 * MS;
}

TEST(RunCadence, TheBarFollowsEveryIntervalAndTheTablesBackOffUpToEightTimes)
{
    RunCadence c; // 250 ms
    c.start(10 * S);
    EXPECT_FALSE(c.pending());
    c.notified();
    EXPECT_TRUE(c.take_progress(10 * S));  // at once
    EXPECT_FALSE(c.take_progress(10 * S)); // shown
    c.notified();
    EXPECT_FALSE(c.take_progress(10 * S + 249 * MS));
    EXPECT_TRUE(c.take_progress(10 * S + 250 * MS));

    // Tables drawn at the start: due 250 ms later during the first second,
    // then the interval times the seconds run, at most 8 times.
    const struct
    {
        std::int64_t drawn, due;
    } cases[] = {{10 * S, 10 * S + 250 * MS},
                 {11 * S + 500 * MS, 11 * S + 500 * MS + 375 * MS},
                 {14 * S, 14 * S + 1000 * MS},
                 {60 * S, 60 * S + 2000 * MS}};
    for (const auto& t : cases) {
        c.tables_drawn(t.drawn);
        c.notified();
        EXPECT_FALSE(c.take_tables(t.due - 1)) << t.drawn;
        EXPECT_TRUE(c.take_tables(t.due)) << t.drawn;
        c.take_progress(t.due + 10 * S);
        EXPECT_FALSE(c.pending());
    }

    // The end of a run: nothing left pending.
    c.notified();
    c.clear();
    EXPECT_FALSE(c.pending());
}

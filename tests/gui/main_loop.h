// The GUI tests' and benchmarks' ways of letting the main loop catch up:
// drain() delivers every pending event (dispatcher emissions included);
// draw_now() also has every window's pending drawing done and the X server
// caught up with it.
#ifndef TAVOK_TESTS_GUI_MAIN_LOOP_H
#define TAVOK_TESTS_GUI_MAIN_LOOP_H

#include <gdk/gdk.h>
#include <gtkmm/main.h>

inline void drain()
{
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
}

inline void draw_now()
{
    drain();
    gdk_window_process_all_updates();
    gdk_display_sync(gdk_display_get_default());
    drain();
}

#endif

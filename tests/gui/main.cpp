// The GUI test binary's main: prepares the process exactly as the program's
// main does ("C" locale, the toolkit, numbers back to "C") and then runs every
// test. Run under Xvfb (ctest uses xvfb-run). Tests must never block in a
// dialog: windows are built with ScriptedDialogs.
#include "startup.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

int main(int argc, char** argv)
{
    prepare_process_before_toolkit();
    ::testing::InitGoogleTest(&argc, argv);
    Gtk::Main kit(argc, argv);
    restore_classic_numbers();
    return RUN_ALL_TESTS();
}

// The GUI test binary's main: prepares the process exactly as the program's
// main does ("C" locale, the toolkit, numbers back to "C") and then runs every
// test. Run under Xvfb (ctest uses xvfb-run). Tests must never block in a
// dialog: windows are built with ScriptedDialogs. The toolkit's user data
// (the recently used files that opening and saving add to) goes to a scratch
// folder, not into the list of the user who runs the tests.
#include "startup.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    std::string data_home = (std::filesystem::temp_directory_path() / "tavok-gui-tests-XXXXXX").string();
    if (!mkdtemp(data_home.data()))
        return 1;
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    prepare_process_before_toolkit();
    ::testing::InitGoogleTest(&argc, argv);
    int status = 0;
    {
        Gtk::Main kit(argc, argv);
        restore_classic_numbers();
        status = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(data_home, ignored);
    return status;
}

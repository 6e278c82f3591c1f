// Tavok: the process entry. The command-line arguments go to the toolkit
// only; nothing else is read from the command line or the environment.
#include "mainwindow.h"
#include "startup.h"

#include <gtkmm/main.h>

int main(int argc, char* argv[])
{
    prepare_process_before_toolkit();
    Gtk::Main kit(argc, argv); // takes the user's locale
    restore_classic_numbers();
    {
        MainWindow window;      // returns once the welcome box is closed
        Gtk::Main::run(window); // until the window is hidden
    }
    return 0;
}

// Tavok: the process entry.
//   tavok [MODEL.tvk]
// The toolkit takes its own options first; what is left may name one model
// file to open at start (as a desktop's file manager passes it). Nothing
// else is read from the command line or the environment.
#include "mainwindow.h"
#include "startup.h"

#include <gtkmm/main.h>

#include <iostream>

int main(int argc, char* argv[])
{
    prepare_process_before_toolkit();
    Gtk::Main kit(argc, argv); // takes the user's locale and its own options
    restore_classic_numbers();
    if (argc > 2) {
        std::cerr << "usage: tavok [MODEL.tvk]\n";
        return 2;
    }
    {
        MainWindow window; // returns once the welcome box is closed
        if (argc == 2)
            window.open_at_start(argv[1]);
        Gtk::Main::run(window); // until the window is hidden
    }
    return 0;
}

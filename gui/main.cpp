// Tavok: the process entry.
//   tavok [MODEL.tvk]
// The toolkit takes its own options first; what is left may name one model
// file to open at start (as a desktop's file manager passes it). Nothing
// else is read from the command line or the environment.
#include "file_replace.h"
#include "mainwindow.h"
#include "startup.h"

#include <gtkmm/main.h>

#include <csignal>
#include <iostream>

namespace {

// SIGINT and SIGTERM end the program as they would without a handler, but a
// save in progress loses its new file first.
extern "C" void end_without_unfinished_save(int signal)
{
    remove_unfinished_replacement();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char* argv[])
{
    prepare_process_before_toolkit();
    std::signal(SIGINT, end_without_unfinished_save);
    std::signal(SIGTERM, end_without_unfinished_save);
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

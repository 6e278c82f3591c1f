// Tavok: the process entry.
//   tavok [MODEL.tvk]
//   tavok --help | --version
// --help and --version are answered before the toolkit starts, so they need
// no display. Otherwise the toolkit takes its own options first; what is
// left may name one model file to open at start (as a desktop's file manager
// passes it). Nothing else is read from the command line; of the environment
// only TAVOK_TRACE_RUN (gui/runtrace.h), for benchmarks.
#include "file_replace.h"
#include "mainwindow.h"
#include "startup.h"
#include "tavok_version.h"

#include <gtkmm/main.h>

#include <csignal>
#include <cstring>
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

const char* const USAGE = "usage: tavok [MODEL.tvk]\n"
                          "       tavok --help | --version\n"
                          "\n"
                          "Opens the window of Tavok, stochastic multicriteria acceptability analysis with\n"
                          "ELECTRE (SMAA-2, SMAA-III, SMAA-3, SMAA-TRI), with the model file MODEL.tvk if\n"
                          "one is given. The toolkit's own options, such as --display, come first.\n"
                          "\n"
                          "  --help     show this text\n"
                          "  --version  show the version\n";

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << USAGE;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "tavok " TAVOK_VERSION "\n";
        return 0;
    }
    prepare_process_before_toolkit();
    std::signal(SIGINT, end_without_unfinished_save);
    std::signal(SIGTERM, end_without_unfinished_save);
    Gtk::Main kit(argc, argv); // takes the user's locale and its own options
    restore_classic_numbers();
    if (argc > 2) {
        std::cerr << USAGE;
        return 2;
    }
    {
        // A model named on the command line is opened at once, without the
        // welcome box; otherwise this returns once the box is closed.
        MainWindow window(argc < 2);
        if (argc == 2)
            window.open_at_start(argv[1]);
        Gtk::Main::run(window); // until the window is hidden
    }
    return 0;
}

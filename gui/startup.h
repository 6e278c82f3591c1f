// Process preparation shared by the program's main and the GUI test main, so
// the tests run in the process state the program runs in.
//
//   prepare_process_before_toolkit();   // "C" locale everywhere
//   Gtk::Main kit(argc, argv);          // takes the user's locale
//   restore_classic_numbers();          // numbers back to "C"
#ifndef TAVOK_GUI_STARTUP_H
#define TAVOK_GUI_STARTUP_H

// Sets the C library locale to "C" for all categories and makes the classic
// locale the global locale of the standard streams.
void prepare_process_before_toolkit();

// Gtk::Main sets the C library locale from the environment, numbers included,
// so under e.g. de_DE printf and atof would use a decimal comma. This sets
// LC_NUMERIC back to "C" and leaves the other categories (messages, ...) to
// the user's locale.
void restore_classic_numbers();

#endif

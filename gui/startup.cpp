#include "startup.h"

#include <clocale>
#include <locale>

void prepare_process_before_toolkit()
{
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    // GLib (2.32 and later) initialises its thread system by itself; the
    // worker thread of a run is a std::thread.
}

void restore_classic_numbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

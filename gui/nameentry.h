// NameEntry: a one-line entry for the name of an alternative, category or
// criterion. It takes a name as long as the model file takes one
// (MAX_NAME_BYTES bytes of UTF-8) and never cuts one short: a change (typed,
// pasted or set) that makes the name longer is undone as a whole, restoring
// the last name taken, the display bell sounds and signal_too_long() tells
// the owner the length the name would have had, so that it can say which
// name it was. GUI thread only.
#ifndef TAVOK_GUI_NAMEENTRY_H
#define TAVOK_GUI_NAMEENTRY_H

#include <gtkmm/entry.h>

#include <cstddef>

class NameEntry : public Gtk::Entry
{
public:
    NameEntry() = default;

    // Emitted after a refused change with the name's length in bytes had it
    // been taken; the entry holds the previous name again.
    sigc::signal<void, std::size_t>& signal_too_long() { return too_long; }

protected:
    void on_changed() override;

private:
    sigc::signal<void, std::size_t> too_long;
    Glib::ustring last_taken;
    bool restoring = false;
};

// "The name of WHAT would take N bytes; ..." for the owner's message box.
Glib::ustring name_too_long_text(const Glib::ustring& what, std::size_t bytes);

#endif

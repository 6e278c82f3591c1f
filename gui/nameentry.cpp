#include "nameentry.h"

#include "codes.h"
#include "messages.h"

#include <string>

// The entry has no length of its own (GTK would cut a longer text short
// without a word); a paste or set_text that replaces the text is one change
// here, so restoring gives back the whole previous name.
void NameEntry::on_changed()
{
    if (!restoring) {
        const std::size_t bytes = get_text().bytes();
        if (bytes > static_cast<std::size_t>(MAX_NAME_BYTES)) {
            restoring = true;
            set_text(last_taken);
            restoring = false;
            error_bell(); // sounds only where the desktop lets it (gtk-error-bell)
            too_long.emit(bytes);
            return;
        }
        last_taken = get_text();
    }
    Gtk::Entry::on_changed();
}

Glib::ustring name_too_long_text(const Glib::ustring& what, std::size_t bytes)
{
    return sentence(what) + ": the name would take " + std::to_string(bytes) + " bytes; a name takes at most "
        + std::to_string(MAX_NAME_BYTES) + " bytes of UTF-8 (a letter outside ASCII takes two to four), so it is "
        + "kept as it was";
}

// NumberEntry: a one-line entry that only ever holds the text of a decimal
// number (digits, at most one point, optionally one leading minus sign, and
// optionally an exponent: "e" or "E", a sign and digits, as in "1e-300").
//
// Every change of the text is validated; a change that is not acceptable is
// undone by restoring the last accepted text, and the entry says so: the
// display bell sounds and the entry flashes. Listeners connected to
// signal_changed() by the owner are told of every change, the undoing of a
// rejected edit included. In discrete mode an edit must leave a whole
// number and may not add a decimal point; a value given by set_value() is
// shown as it is, so that a model holds what its file gives. A comma typed
// or pasted is taken as the decimal point (it is one in many locales), so
// "12,5" reads 12.5, never 125. Reading and writing always use the classic
// "C" number format.
//
// GUI thread only: a run reads the numbers from the snapshot the window
// takes of its tables.
#ifndef TAVOK_GUI_NUMBERENTRY_H
#define TAVOK_GUI_NUMBERENTRY_H

#include <gtkmm/entry.h>

#include <cmath>
#include <string>

class NumberEntry : public Gtk::Entry
{
public:
    // Most characters an entry holds.
    static constexpr int max_chars = 50;
    // The entry is never narrower than this many characters.
    static constexpr int min_width_chars = 4;

    // Starts with the text "0".
    explicit NumberEntry(bool negative_allowed);
    // Starts with `text` if it passes validation, otherwise empty.
    NumberEntry(const char* text, bool negative_allowed);
    ~NumberEntry() override;

    // The text read as a decimal number; 0.0 when it holds no number
    // ("", "-", ".", "-."). An unfinished exponent counts for nothing
    // ("2e-" reads 2).
    double get_value() const;

    // Writes format_value(value), in discrete mode too: get_value() then
    // gives back exactly `value`. A number the entry does not take (not
    // finite, of magnitude MAX_CELL_MAGNITUDE or more, above the maximum,
    // negative in an entry without negatives) leaves the text as it was.
    void set_value(double value);

    // The largest value the entry takes (none by default): a change to a
    // larger number is refused like any other.
    void set_maximum(double maximum_value) { maximum = maximum_value; }

    // Switches integer-only mode; switching it on floors the current value.
    void set_discrete(bool discrete);
    bool is_discrete() const { return discrete; }

    // Edits refused so far (each sounded the bell and flashed the entry).
    int get_refusals() const { return refusals; }

    // The shortest text that reads back as exactly `value`, independent of
    // the C library's locale: plain decimal notation for magnitudes from
    // 1e-6 up to below 1e21 ("1450.0000000000002", "0.000125"), exponent form
    // otherwise ("1e-300", "-1e+49"). Zero is "0", negative zero "-0".
    static std::string format_value(double value);

protected:
    void on_changed() override;
    // Commas become points before the text goes in.
    void on_insert_text(const Glib::ustring& text, int* position) override;

private:
    bool is_acceptable(const Glib::ustring& text) const;
    // Tells the user that an edit was refused: the bell and a short flash.
    void refuse();
    bool end_flash();

    bool negative_allowed;
    double maximum = HUGE_VAL;
    bool in_change = false;
    // set_value() is writing: the discrete mode's rules for edits do not apply.
    bool setting_value = false;
    Glib::ustring last_valid_text;
    bool discrete = false;
    int refusals = 0;
    sigc::connection flash_timer;
};

#endif

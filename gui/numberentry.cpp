#include "numberentry.h"

#include <glibmm/main.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

NumberEntry::NumberEntry(bool negative_allowed_) : negative_allowed(negative_allowed_)
{
    set_max_length(max_chars);
    set_width_chars(min_width_chars);
    set_value(0.0);
}

NumberEntry::NumberEntry(const char* text, bool negative_allowed_) : negative_allowed(negative_allowed_)
{
    set_max_length(max_chars);
    set_width_chars(min_width_chars);
    // Goes through the validation; a refused text leaves the entry empty,
    // because nothing has been accepted yet.
    set_text(text);
}

NumberEntry::~NumberEntry()
{
    flash_timer.disconnect();
}

double NumberEntry::get_value() const
{
    std::istringstream in(get_text().raw());
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (!(in >> value))
        return 0.0;
    return value;
}

std::string NumberEntry::format_plain(double value, int digits)
{
    if (value == 0.0)
        return "0"; // negative zero too
    // Scientific form gives the rounded significant digits and the exponent;
    // the plain text is then laid out by hand, so no exponent ever shows.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::scientific << std::setprecision(digits - 1) << value;
    std::string s = out.str(); // "-3.33333333333333e-01"
    const bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const std::string::size_type e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    std::string mantissa = s.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    // value = 0.<mantissa> * 10^(exponent + 1)
    const int int_digits = exponent + 1;
    std::string text;
    if (int_digits <= 0)
        text = "0." + std::string(-int_digits, '0') + mantissa;
    else if (int_digits >= static_cast<int>(mantissa.size()))
        text = mantissa + std::string(int_digits - mantissa.size(), '0');
    else
        text = mantissa.substr(0, int_digits) + "." + mantissa.substr(int_digits);
    return negative ? "-" + text : text;
}

void NumberEntry::set_value(double value)
{
    if (discrete)
        value = std::floor(value);
    if (!std::isfinite(value))
        return;
    const std::string text = format_plain(value);
    // The entry would cut a longer text short and so change the number.
    if (static_cast<int>(text.size()) > max_chars)
        return;
    set_text(text); // validated like any edit
}

void NumberEntry::set_discrete(bool discrete_)
{
    if (discrete_ == discrete)
        return;
    if (discrete_)
        set_value(std::floor(get_value())); // still non-discrete here
    discrete = discrete_;
}

bool NumberEntry::is_acceptable(const Glib::ustring& text) const
{
    bool point_seen = false;
    bool first = true;
    for (const gunichar c : text) {
        if (c == '.') {
            if (point_seen || discrete)
                return false;
            point_seen = true;
        } else if (c == '-' && negative_allowed) {
            if (!first)
                return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
        first = false;
    }
    // A number that set_value could not show again (50 nines round to
    // 1e50, 51 digits) would not come back from a saved model.
    std::istringstream in(text.raw());
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (in >> value && (static_cast<int>(format_plain(value).size()) > max_chars || value > maximum))
        return false;
    return true;
}

void NumberEntry::on_changed()
{
    // The restoring set_text below changes the text again; that change is
    // not validated a second time, but listeners still hear of it.
    if (!in_change) {
        in_change = true;
        const Glib::ustring text = get_text();
        if (is_acceptable(text)) {
            last_valid_text = text;
            set_width_chars(std::max(min_width_chars, static_cast<int>(text.size())));
        } else {
            set_text(last_valid_text);
            refuse();
        }
        in_change = false;
    }
    Gtk::Entry::on_changed();
}

void NumberEntry::on_insert_text(const Glib::ustring& text, int* position)
{
    if (text.find(',') == Glib::ustring::npos) {
        Gtk::Entry::on_insert_text(text, position);
        return;
    }
    Glib::ustring pointed = text;
    for (Glib::ustring::size_type i = pointed.find(','); i != Glib::ustring::npos; i = pointed.find(',', i))
        pointed.replace(i, 1, ".");
    Gtk::Entry::on_insert_text(pointed, position);
}

void NumberEntry::refuse()
{
    ++refusals;
    error_bell(); // sounds only where the desktop lets it (gtk-error-bell)
    // A light red for a moment, also for those who do not hear the bell.
    modify_base(Gtk::STATE_NORMAL, Gdk::Color("#f4b6b6"));
    flash_timer.disconnect();
    flash_timer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &NumberEntry::end_flash), 250);
}

bool NumberEntry::end_flash()
{
    unset_base(Gtk::STATE_NORMAL);
    return false; // once
}

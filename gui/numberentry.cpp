#include "numberentry.h"

#include "codes.h"

#include <glibmm/main.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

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

namespace {

// The number at the start of `text` as the model file reads numbers;
// false when there is none or it is out of the range of a double.
bool read_number(const std::string& text, double& value)
{
    value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return r.ec == std::errc();
}

} // namespace

double NumberEntry::get_value() const
{
    double value = 0.0;
    return read_number(get_text().raw(), value) ? value : 0.0;
}

std::string NumberEntry::format_value(double value)
{
    if (value == 0.0)
        return std::signbit(value) ? "-0" : "0";
    // The shortest digits that read back as the same double, with their
    // exponent: "-1.4500000000000002e+03".
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string s(buffer, r.ptr);
    const std::string::size_type e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    if (exponent < -6 || exponent >= 21)
        return s;

    const bool negative = s[0] == '-';
    std::string digits = s.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // value = 0.<digits> * 10^(exponent + 1)
    const int int_digits = exponent + 1;
    std::string text;
    if (int_digits <= 0)
        text = "0." + std::string(-int_digits, '0') + digits;
    else if (int_digits >= static_cast<int>(digits.size()))
        text = digits + std::string(int_digits - digits.size(), '0');
    else
        text = digits.substr(0, int_digits) + "." + digits.substr(int_digits);
    return negative ? "-" + text : text;
}

void NumberEntry::set_value(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= MAX_CELL_MAGNITUDE || value > maximum)
        return;
    // An entry without negatives shows a negative zero as "0".
    const double shown = !negative_allowed && value == 0.0 ? 0.0 : value;
    setting_value = true;
    set_text(format_value(shown)); // validated like any edit
    setting_value = false;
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
    // [-] digits [. digits] [e [+|-] digits], every part possibly unfinished.
    bool point_seen = false, exponent_seen = false, mantissa_digit = false;
    gunichar previous = 0;
    bool first = true;
    for (const gunichar c : text) {
        if (c == '.') {
            if (point_seen || exponent_seen)
                return false;
            point_seen = true;
        } else if (c == 'e' || c == 'E') {
            if (exponent_seen || !mantissa_digit)
                return false;
            exponent_seen = true;
        } else if (c == '-' || c == '+') {
            // A leading minus, or the exponent's sign.
            const bool exponent_sign = previous == 'e' || previous == 'E';
            if (!exponent_sign && !(c == '-' && first && negative_allowed))
                return false;
        } else if (c >= '0' && c <= '9') {
            if (!exponent_seen)
                mantissa_digit = true;
        } else {
            return false;
        }
        previous = c;
        first = false;
    }
    double value = 0.0;
    // Nothing to read yet ("", "-", ".") is fine and reads 0; a number
    // beyond the range of a double ("1e400", "1e-400") is not.
    if (!read_number(text.raw(), value) && mantissa_digit)
        return false;
    // The model file refuses such numbers, so a saved model could not be
    // opened again.
    if (!std::isfinite(value) || std::fabs(value) >= MAX_CELL_MAGNITUDE || value > maximum)
        return false;
    if (discrete && !setting_value) {
        // An edit of a value given with a fraction may take digits away.
        const bool had_point = last_valid_text.find('.') != Glib::ustring::npos;
        if (value != std::floor(value) || (point_seen && !had_point))
            return false;
    }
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

/*
 * Turns delimited text into a table of cells, each row tagged with the line it starts on, and
 * reads single cells as numbers or checks them as names, building the excerpts and phrases that
 * error messages quote. parse_delimited removes a byte-order mark, converts the text with
 * text_as_utf8, picks the separator when none is given, and then splits the text one character at
 * a time, tracking whether it is inside quotes. read_number_cell trims the cell, handles a decimal
 * comma, and parses with from_chars. When the value is out of range, beyond_largest decides
 * whether the number is too large or too small.
 */
#include "delimited_text.h"

#include "codes.h"
#include "messages.h"
#include "text_encoding.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_control(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a number that from_chars finds out of range, with its mantissa
// and exponent in `s` (no sign), is above the largest double rather than
// below the smallest: the power of ten of its first significant digit.
bool beyond_largest(const std::string& s)
{
    // The power of ten of the first significant digit, counted from the digits alone. "12.5e3"
    // gives power 1 and exponent 3, a sum of 4, so too large. "0.001e-400" gives power -3 and
    // exponent -400, so too small.
    long long power = -1; // of the first significant digit
    bool seen_point = false, significant = false;
    long long zeros_after_point = 0;
    std::size_t i = 0;
    for (; i < s.size() && (is_digit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            seen_point = true;
        } else if (!significant && s[i] == '0') {
            // seen_point adds 1 or 0, so zeros before the point are not counted.
            zeros_after_point += seen_point;
        } else if (!significant) {
            significant = true;
            power = seen_point ? -zeros_after_point - 1 : 0;
        } else if (!seen_point) {
            ++power;
        }
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        for (; i < s.size() && is_digit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), LLONG_MAX / 100);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent > 0;
}

} // namespace

std::string trimmed_cell(const std::string& cell)
{
    const auto first = cell.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // find_last_not_of cannot fail here, since a non-blank character was found above.
    return cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
}

int utf8_characters(const std::string& text)
{
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string TextTable::where(std::size_t row, std::size_t column) const
{
    const int line = row < lines.size() ? lines[row] : 0;
    return "Line " + std::to_string(line) + ", column " + std::to_string(column + 1);
}

char detect_separator(const std::string& text)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    // Only the first line is scanned, and a line break inside quotes does not end it. For
    // "a;b,c;d" there are 2 semicolons and 1 comma, so the separator is ';'.
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == '\t')
            ++tabs;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == ',')
            ++commas;
    }
    if (tabs > 0)
        return '\t';
    if (semicolons > 0 && semicolons >= commas)
        return ';';
    return ',';
}

TextTable parse_delimited(const std::string& bytes, char separator, bool keep_empty_lines)
{
    std::string text = bytes;
    if (text.compare(0, 3, UTF8_BOM) == 0)
        text.erase(0, 3);
    text = text_as_utf8(text);

    TextTable t;
    t.separator = separator ? separator : detect_separator(text);
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;     // inside a quoted cell
    bool was_quoted = false; // the current cell began with a quote
    bool row_has_text = false;
    // The rows are cut back to this count at the end, so trailing empty lines go even with
    // keep_empty_lines.
    std::size_t kept_rows = 0; // rows up to the last that is not an empty line
    int line = 1, row_line = 1, quote_line = 0;
    auto end_cell = [&] {
        row.push_back(cell);
        cell.clear();
        was_quoted = false;
    };
    auto end_row = [&] {
        end_cell();
        if (row_has_text || keep_empty_lines) {
            t.rows.push_back(row);
            t.lines.push_back(row_line);
            if (row_has_text)
                kept_rows = t.rows.size();
        }
        row.clear();
        row_has_text = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one literal quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Counting LFs inside quotes keeps the lines of later rows and of messages
                // correct.
                if (c == '\n')
                    ++line;
                cell += c;
            }
        } else if (c == '"' && !was_quoted && cell.find_first_not_of(" \t") == std::string::npos) {
            // A quote opens a cell only at its start; blanks before it go.
            cell.clear();
            // An empty quoted cell "" still counts as text, so its row is kept. was_quoted makes
            // any later quote in this cell literal, so "ab"cd reads as abcd.
            quoted = was_quoted = row_has_text = true;
            quote_line = line;
        } else if (c == t.separator) {
            end_cell();
            // A separator counts as text, so a line of separators becomes a row of empty cells.
            row_has_text = true;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // the LF ends the line
        } else if (c == '\n' || c == '\r') {
            end_row();
            // The next row starts on the following line.
            row_line = ++line;
        } else {
            cell += c;
            row_has_text = row_has_text || !is_blank(c);
        }
    }
    if (quoted)
        throw DelimitedTextError{"Line " + std::to_string(quote_line) + ": a quoted cell is not closed"};
    // The last row has no line break to end it. If the text ends with one, this extra empty row is
    // dropped by the resize below.
    end_row();
    t.rows.resize(kept_rows);
    t.lines.resize(kept_rows);
    return t;
}

NumberCell read_number_cell(const std::string& cell, bool decimal_comma, double& value)
{
    std::string s = trimmed_cell(cell);
    if (s.empty())
        return NumberCell::not_number;
    if (decimal_comma) {
        const auto comma = s.find(',');
        if (comma != std::string::npos) {
            if (s.find('.') != std::string::npos || s.find(',', comma + 1) != std::string::npos)
                return NumberCell::not_number;
            s[comma] = '.';
        }
    }
    const char* begin = s.c_str();
    // from_chars takes no leading '+', so one is skipped. "+-3" keeps its plus and so fails.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
        ++begin;
    const char* end = s.c_str() + s.size();
    double v = 0.0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    // The text must be consumed in full; otherwise it is no number at all, however large its
    // digits.
    if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
        // beyond_largest expects the text without its sign.
        const std::size_t digits = s.find_first_not_of("+-");
        return beyond_largest(s.substr(digits)) ? NumberCell::too_large : NumberCell::too_small;
    }
    // isfinite refuses the "inf" and "nan" that from_chars accepts.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return NumberCell::not_number;
    value = v;
    return NumberCell::number;
}

bool parse_number(const std::string& cell, bool decimal_comma, double& value)
{
    return read_number_cell(cell, decimal_comma, value) == NumberCell::number;
}

std::string cell_excerpt(const std::string& cell, int limit)
{
    std::string s;
    int characters = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cell[i]);
        // The lead byte of character limit + 1 ends the excerpt. With limit 40, a cell of 41
        // characters shows 40 and then "...".
        if ((c & 0xC0) != 0x80 && characters++ == limit)
            return s + "...";
        if (is_control(c))
            s += "\xEF\xBF\xBD"; // U+FFFD
        else
            s += cell[i];
    }
    return s;
}

int first_control_character(const std::string& text)
{
    for (unsigned char c : text)
        if (is_control(c) && c != '\t' && c != '\n' && c != '\r')
            return c;
    return -1;
}

std::string control_character_text(int c)
{
    char code[8];
    // Masking with 0xFF keeps the code to two hex digits.
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c & 0xFF));
    return std::string("a control character (") + code + ")";
}

std::string name_problem(const std::string& name)
{
    const int control = first_control_character(name);
    if (control >= 0)
        return "the name holds " + control_character_text(control);
    // The limit counts bytes, so a name of multibyte characters reaches it with fewer characters.
    if (name.size() > static_cast<std::size_t>(MAX_NAME_BYTES))
        return "the name " + quoted(name) + " is longer than " + std::to_string(MAX_NAME_BYTES) + " bytes";
    return std::string();
}

#include "delimited_text.h"

#include "text_encoding.h"

#include <charconv>
#include <cmath>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string trimmed_cell(const std::string& cell)
{
    const auto first = cell.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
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
    return "line " + std::to_string(line) + ", column " + std::to_string(column + 1);
}

char detect_separator(const std::string& text)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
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
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n')
                    ++line;
                cell += c;
            }
        } else if (c == '"' && !was_quoted && cell.find_first_not_of(" \t") == std::string::npos) {
            // A quote opens a cell only at its start; blanks before it go.
            cell.clear();
            quoted = was_quoted = row_has_text = true;
            quote_line = line;
        } else if (c == t.separator) {
            end_cell();
            row_has_text = true;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // the LF ends the line
        } else if (c == '\n' || c == '\r') {
            end_row();
            row_line = ++line;
        } else {
            cell += c;
            row_has_text = row_has_text || !is_blank(c);
        }
    }
    if (quoted)
        throw DelimitedTextError{"line " + std::to_string(quote_line) + ": a quoted cell is not closed"};
    end_row();
    t.rows.resize(kept_rows);
    t.lines.resize(kept_rows);
    return t;
}

bool parse_number(const std::string& cell, bool decimal_comma, double& value)
{
    std::string s = trimmed_cell(cell);
    if (s.empty())
        return false;
    if (decimal_comma) {
        const auto comma = s.find(',');
        if (comma != std::string::npos) {
            if (s.find('.') != std::string::npos || s.find(',', comma + 1) != std::string::npos)
                return false;
            s[comma] = '.';
        }
    }
    const char* begin = s.c_str();
    if (s.size() > 1 && s[0] == '+' && s[1] != '-')
        ++begin;
    const char* end = s.c_str() + s.size();
    double v = 0.0;
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

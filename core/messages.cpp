#include "messages.h"

#include "delimited_text.h"

#include <cstring>

namespace {

bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The words a message's place starts with; a message that starts with one of
// them continues a larger place after a comma.
bool starts_with_place(const std::string& message)
{
    static const char* const places[] = {"Line ",        "Row ",     "Column ",   "Field ",       "Criterion ",
                                         "Alternative ", "Profile ", "Category ", "Cutting level"};
    for (const char* p : places)
        if (message.compare(0, std::strlen(p), p) == 0)
            return true;
    return false;
}

// The first letter in lower case where it is a plain capitalised word.
std::string lower_first(std::string text)
{
    if (text.size() > 1 && is_upper(text[0]) && is_lower(text[1]))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

} // namespace

std::string quoted(const std::string& text)
{
    return "'" + cell_excerpt(text) + "'";
}

std::string sentence(std::string text)
{
    if (!text.empty() && is_lower(text[0]) && (text.size() == 1 || !is_upper(text[1])))
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // "..." at the end quotes a cut name and stays.
    if (!text.empty() && text.back() == '.' && (text.size() < 3 || text.compare(text.size() - 3, 3, "...") != 0))
        text.pop_back();
    return text;
}

std::string at_place(const std::string& place, const std::string& message)
{
    if (message.empty())
        return place;
    return place + (starts_with_place(message) ? ", " : ": ") + lower_first(message);
}

std::string system_reason(int error)
{
    return lower_first(std::strerror(error));
}

std::string cannot_open_for_reading(int error)
{
    return "Cannot be opened for reading (" + system_reason(error) + ")";
}

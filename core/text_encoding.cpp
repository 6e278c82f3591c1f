/*
 * Checks whether bytes are well-formed UTF-8 and, when they are not, re-encodes every byte as its
 * Latin-1 character, so text_as_utf8 always returns UTF-8.
 */
#include "text_encoding.h"

const char* const UTF8_BOM = "\xEF\xBB\xBF";

bool is_valid_utf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length;
        unsigned long code;
        // C0 and C1 are left out as leads because they could only encode code points below 0x80.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false; // a continuation byte, C0/C1 overlong leads, F5..FF
        }
        // A sequence cut off by the end of the text is invalid.
        if (end - p < length)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        // The lowest code point needing each length; E0 80 80 decodes to 0, below 0x800, so it is
        // rejected as overlong.
        const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

std::string latin1_to_utf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Byte c is code point c, always two bytes here: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string text_as_utf8(const std::string& text)
{
    return is_valid_utf8(text) ? text : latin1_to_utf8(text);
}

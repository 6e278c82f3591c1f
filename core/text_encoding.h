// Text that comes from outside (model files, imported tables) as UTF-8:
// valid UTF-8 is kept as it is, anything else is taken as Latin-1 (files
// written on single-byte systems) and converted. GTK, Cairo and the writers
// only ever see UTF-8.
#ifndef TAVOK_CORE_TEXT_ENCODING_H
#define TAVOK_CORE_TEXT_ENCODING_H

#include <string>

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(const std::string& text);

// Every byte of `text` as the Latin-1 (ISO 8859-1) character of that code.
std::string latin1_to_utf8(const std::string& text);

// `text` itself when it is valid UTF-8, otherwise latin1_to_utf8(text).
std::string text_as_utf8(const std::string& text);

// The UTF-8 byte-order mark.
extern const char* const UTF8_BOM;

#endif

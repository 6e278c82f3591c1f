// How a message the user sees is put together, in the window and in
// tavok-batch alike: the place first (file, line, field; alternative,
// criterion), then a colon and what is wrong, then after a semicolon what to
// do; the first word capitalised, names and values in single quotes, no
// full stop at the end. docs/design.md ("Messages") says it for people.
#ifndef TAVOK_CORE_MESSAGES_H
#define TAVOK_CORE_MESSAGES_H

#include <string>

// `text` in single quotes, at most 40 characters of it (cell_excerpt).
std::string quoted(const std::string& text);

// `text` as a message: its first letter capitalised, a full stop at its
// end dropped. A first word that is not a plain lower-case word ("SMAA-TRI",
// a quoted name) is left as it is.
std::string sentence(std::string text);

// `message` said of a larger place: "File 'a.tvk'" and "Line 3, field x:
// ..." give "File 'a.tvk', line 3, field x: ..."; a message that does not
// start with a place ("No such file or directory") follows a colon: "File
// 'a.tvk': no such file or directory".
std::string at_place(const std::string& place, const std::string& message);

// The system's reason for error number `error` as a message continues it:
// "no such file or directory".
std::string system_reason(int error);
// "Cannot be opened for reading (no such file or directory)".
std::string cannot_open_for_reading(int error);

#endif

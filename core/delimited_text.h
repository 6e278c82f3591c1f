// Delimited text as spreadsheets, R and Python write it: cells apart by a
// comma, a semicolon or a tab (one separator per text), RFC 4180 quoting
// (a quoted cell may hold the separator, line breaks and doubled quotes),
// LF or CR LF line ends, UTF-8 with or without a byte-order mark or, where
// the text is not valid UTF-8, Latin-1. Numbers with a decimal point or,
// where the separator is not a comma, a decimal comma.
//
// Errors are thrown as DelimitedTextError, whose message names the line and
// column ("line 3, column 2: "abc" is not a number").
#ifndef TAVOK_CORE_DELIMITED_TEXT_H
#define TAVOK_CORE_DELIMITED_TEXT_H

#include <string>
#include <vector>

struct DelimitedTextError
{
    std::string message;
};

struct TextTable
{
    char separator = ',';
    std::vector<std::vector<std::string>> rows; // cells as written, quotes removed
    std::vector<int> lines;                     // per row, the line it starts on (1-based)

    // Whether a number may have a decimal comma: not where commas part cells.
    bool decimal_comma() const { return separator != ','; }
    // "Line L, column C" of cell (row, column), both 0-based.
    std::string where(std::size_t row, std::size_t column) const;
};

// The separator of a text: a tab if its first line has one outside quotes,
// else whichever of semicolon and comma it has more of (semicolon on a
// tie), else a comma.
char detect_separator(const std::string& text);

// Splits `bytes` into rows of cells; `separator` 0 detects it. Empty lines
// are dropped (a line of separators is a row of empty cells), or, with
// `keep_empty_lines`, kept as rows of one empty cell except at the end (a
// block copied from a spreadsheet keeps the place of an empty cell in a
// column). A quote left open is an error.
TextTable parse_delimited(const std::string& bytes, char separator = 0, bool keep_empty_lines = false);

// `cell` without the blanks (spaces and tabs) around it.
std::string trimmed_cell(const std::string& cell);

// The characters of UTF-8 `text` (bytes that do not continue a character).
int utf8_characters(const std::string& text);

// How a cell reads as a number: one, or a number written correctly whose
// magnitude a double cannot hold (1e400, 1e-400), or no number.
enum class NumberCell { number, too_large, too_small, not_number };

// Reads `cell` (blanks around it allowed) as a number; the whole of it must
// be one ("1.5", "-2", "1e3", "+4", and "1,5" when decimal_comma); `value`
// is set only for NumberCell::number. An empty cell is not_number.
NumberCell read_number_cell(const std::string& cell, bool decimal_comma, double& value);
// Whether read_number_cell finds a number.
bool parse_number(const std::string& cell, bool decimal_comma, double& value);

// `cell` as a message quotes it: its first `limit` characters, then "..."
// when there are more; control characters as U+FFFD.
std::string cell_excerpt(const std::string& cell, int limit = 40);

// The first control character of `text` that no name may hold (NUL to US
// and DEL; not a tab or a line break, which a saved name holds as a
// blank); -1 when there is none.
int first_control_character(const std::string& text);
// "a control character (0x1F)": what a message calls it.
std::string control_character_text(int c);
// Why `name` cannot be a name of the model ("the name holds a control
// character (0x01)", "the name '...' is longer than 255 bytes": a saved model
// could not be opened again); empty when it can.
std::string name_problem(const std::string& name);

#endif

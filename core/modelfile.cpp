/*
 * Reads and writes the model text format, one value or name per line, with the writers and readers
 * keeping the same order. Reader wraps the input stream and counts lines. Each read_* helper sets
 * Reader::field before every read, so any refusal throws a std::string such as "Line N, field:
 * problem". Each block reader fills a local copy and assigns it to its target only at the end, so
 * a failed read leaves the target as it was. read_model reads the header, names, criteria, the
 * four measurement blocks (checked against the criteria), the weight information and the run
 * settings. It then reads the optional trailing sections, which must come in this order: Gaussian
 * spreads, seed, precision. write_model_file saves through replace_file, and foreign_file_note
 * guesses from a file's first bytes why it is not a model.
 */
#include "modelfile.h"

#include "file_replace.h"
#include "messages.h"
#include "precision.h"
#include "text_encoding.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// read_model compares whole trailing lines to these three headers, so a header line must hold
// nothing else.
const char* const GAUSSIAN_SECTION = "gaussian spreads";
const char* const SEED_SECTION = "seed";
const char* const PRECISION_SECTION = "precision";
const char* const LONE_CR = "a line ends in a CR alone; the lines of a model file end in LF or CR LF";

// Longest text line a name or the iterations field may have, in bytes.
constexpr std::size_t MAX_TEXT = MAX_NAME_BYTES;
// Built once from MAX_TEXT, so the message always states the real limit.
const std::string TOO_LONG = "longer than " + std::to_string(MAX_TEXT) + " bytes";
// No valid number token is anywhere near this long.
constexpr std::size_t MAX_TOKEN = 400;

// The "C" locale's isspace, whatever the process locale is.
bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The model text with the line the reader is on and the field it reads, so
// that every refusal says where and what: "Line 57, criterion 3 'Price',
// preference threshold: 'x' is not a number".
class Reader
{
public:
    explicit Reader(std::istream& stream) : in(stream)
    {
        // A UTF-8 byte-order mark at the very start is not part of the model.
        if (in.peek() == 0xEF) {
            in.get();
            if (in.peek() == 0xBB) {
                in.get();
                if (in.peek() == 0xBF) {
                    in.get();
                    return;
                }
                // If the third byte is not BF, the two ungets (this one and the next) put back BB
                // and then EF, and the stream is read from its first byte.
                in.unget();
            }
            in.unget();
        }
    }

    // The field the next reads are of, e.g. "header, number of criteria".
    std::string field;

    // fail names the line the reader is on. check names the line where the last token or text
    // began, so a value refused after it was read is placed on its own line.
    [[noreturn]] void fail(const std::string& problem) const { fail_at(line, problem); }
    [[noreturn]] void fail_at(int at, const std::string& problem) const
    {
        // The thrown value is a std::string, not an exception class, so callers must catch
        // std::string.
        throw "Line " + std::to_string(at) + ", " + field + ": " + problem;
    }
    void check(bool ok, const std::string& problem) const
    {
        if (!ok)
            fail_at(token_line, problem);
    }

    int peek() { return in.peek(); }
    int get()
    {
        const int c = in.get();
        // Only LF advances the count; a CR alone never does, which is why read_text refuses lone
        // CRs rather than misnumbering lines.
        if (c == '\n')
            ++line;
        return c;
    }
    bool at_end() { return in.peek() == std::char_traits<char>::eof(); }

    void skip_space()
    {
        while (!at_end() && is_space(in.peek()))
            get();
    }

    // A whitespace-separated token; line ends count as whitespace.
    std::string token()
    {
        skip_space();
        // Recorded after the skipped whitespace, so a token that follows blank lines is reported
        // on its own line.
        token_line = line;
        if (at_end())
            fail("the file ends here");
        std::string t;
        while (!at_end() && !is_space(in.peek())) {
            t.push_back(static_cast<char>(get()));
            // Bounds memory on a huge unbroken run of bytes: the read fails after 401 bytes
            // without reading the rest.
            if (t.size() > MAX_TOKEN)
                fail(printable(t) + " is not a number");
        }
        return t;
    }

    int read_int(const char* what = "not a whole number")
    {
        const std::string t = token();
        const char* first = number_start(t);
        const char* last = t.c_str() + t.size();
        int v = 0;
        // from_chars takes no leading whitespace and no sign other than '-'. The ptr check refuses
        // trailing bytes, so "12x" stops at 'x' and is refused; a value beyond int range gives a
        // non-zero ec.
        const auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc() || r.ptr != last)
            fail_at(token_line, printable(t) + " is " + what);
        return v;
    }

    bool read_bool()
    {
        const int v = read_int("not 0 or 1");
        // read_int accepts any int, so the range is narrowed here; "2" gives "2 is not 0 or 1".
        check(v == 0 || v == 1, std::to_string(v) + " is not 0 or 1");
        return v == 1;
    }

    std::uint32_t read_uint32()
    {
        const std::string t = token();
        const char* first = number_start(t);
        const char* last = t.c_str() + t.size();
        unsigned long long v = 0;
        const auto r = std::from_chars(first, last, v);
        // Parsed as unsigned long long and then bounded to 32 bits. "4294967296" parses but
        // exceeds the limit. "99999999999999999999" overflows the parse itself. Both report out of
        // range, while "-1" fails to parse and is "not a whole number".
        if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && r.ptr == last && v > 4294967295ULL))
            fail_at(token_line, printable(t) + " is out of range 0-4294967295");
        if (r.ec != std::errc() || r.ptr != last)
            fail_at(token_line, printable(t) + " is not a whole number");
        return static_cast<std::uint32_t>(v);
    }

    double read_real()
    {
        const std::string t = token();
        const char* first = number_start(t);
        const char* last = t.c_str() + t.size();
        double v = 0.0;
        // chars_format::general refuses hex. "inf" and "nan" parse but are refused below as not
        // finite, and "1e400" overflows and is out of range. A finite value at or above
        // MAX_CELL_MAGNITUDE is also out of range.
        const auto r = std::from_chars(first, last, v, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range
            || (r.ec == std::errc() && r.ptr == last && std::isfinite(v) && std::fabs(v) >= MAX_CELL_MAGNITUDE))
            fail_at(token_line, printable(t) + " is out of range");
        if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v))
            fail_at(token_line, printable(t) + " is not a number");
        return v;
    }

    // A count that sizes a block, within lo..hi, before anything is
    // allocated for it; equal to `expected` unless that is negative (a
    // block read on its own), where `source` says what gives it.
    int read_count(int lo, int hi, int expected = -1, const char* source = "the header")
    {
        const int n = read_int();
        // Refused before the caller resizes anything, so a count like 1000000 never allocates. A
        // count read on its own (expected < 0) only needs to fall in lo..hi.
        check(n >= lo && n <= hi,
              std::to_string(n) + " is out of range " + std::to_string(lo) + "-" + std::to_string(hi));
        check(expected < 0 || n == expected,
              std::to_string(n) + ", but " + source + " gives " + std::to_string(expected));
        return n;
    }

    // A text field: whitespace (blank lines included) is skipped, then the
    // rest of the line is taken, as UTF-8 (other bytes are read as Latin-1).
    std::string read_text()
    {
        skip_space();
        token_line = line;
        if (at_end())
            fail("the file ends here");
        std::string s;
        // The LF is left in the stream; the next read's skip_space consumes it.
        while (!at_end() && in.peek() != '\n') {
            s.push_back(static_cast<char>(get()));
            // A CR not followed by the LF: the text runs on into what
            // follows, so say why rather than how long it got.
            if (s.size() >= 2 && s[s.size() - 2] == '\r')
                fail(LONE_CR);
            // One byte over MAX_TEXT is allowed so a full-length name followed by CR LF is not
            // refused before the CR is stripped.
            if (s.size() > MAX_TEXT + 1) // room for a CR before the LF
                fail(TOO_LONG);
        }
        // Drops the CR of a CR LF line end.
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        if (s.size() > MAX_TEXT)
            fail(TOO_LONG);
        // Embedded NUL bytes are refused outright.
        if (s.find('\0') != std::string::npos)
            fail("not valid text");
        // Latin-1 text grows in UTF-8; what is kept must fit the line again.
        std::string text = text_as_utf8(s);
        if (text.size() > MAX_TEXT)
            fail(TOO_LONG + " in UTF-8");
        return text;
    }

    // The next non-empty line (blank lines skipped, the line itself kept as
    // it is, CR LF tolerated), consumed; false at the end of the input. Long
    // lines are cut: only whether they equal a short text matters.
    bool next_line(std::string& out)
    {
        out.clear();
        for (;;) {
            if (at_end())
                return false;
            const int c = in.peek();
            // Both LF and bare CR are skipped here, so blank lines of either ending are passed
            // over.
            if (c == '\n' || c == '\r') {
                get();
                continue;
            }
            break;
        }
        token_line = line;
        while (!at_end() && in.peek() != '\n') {
            const int c = get();
            // At most 65 bytes are kept: enough to tell a section header from any other line,
            // since every header is shorter.
            if (out.size() <= 64)
                out.push_back(static_cast<char>(c));
        }
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        return true;
    }

    // The line the next read starts on, once whitespace is skipped.
    int current_line() const { return line; }

private:
    // Drops the leading '+' a stream extraction would accept.
    static const char* number_start(const std::string& t)
    {
        // "+5" becomes "5". "+-5" and a lone "+" are kept whole, so from_chars refuses them.
        return (t.size() > 1 && t[0] == '+' && t[1] != '-') ? t.c_str() + 1 : t.c_str();
    }
    // A token as the message quotes it: short, and valid text.
    static std::string printable(const std::string& t)
    {
        // Tokens longer than 20 bytes are cut to 20 with "...", so a long garbage token keeps the
        // message short.
        std::string s = t.size() > 20 ? t.substr(0, 20) + "..." : t;
        return "'" + text_as_utf8(s) + "'";
    }

    std::istream& in;
    // Lines are numbered from 1, as a text editor shows them.
    int line = 1;
    int token_line = 1;
};

void write_bool(std::ostream& out, bool b)
{
    // Written as 0 or 1 on its own line, the only values read_bool accepts.
    out << (b ? "1\n" : "0\n");
}
void write_int(std::ostream& out, int v)
{
    out << v << '\n';
}
void write_real(std::ostream& out, double x)
{
    // Uses the shortest text that reads back to the same double, so a saved model reloads bit for
    // bit.
    out << format_real(x) << '\n';
}
void write_text(std::ostream& out, const std::string& s, const std::string& fallback)
{
    const std::string text = clean_text(s, fallback);
    // Refuses what the reader would refuse. Without this check a saved file could fail to open
    // again; a cleaned name too long throws a std::string.
    if (text.size() > MAX_TEXT)
        throw "The name " + quoted(text) + " is " + TOO_LONG;
    out << text << '\n';
}

bool valid_crittype(int t)
{
    // Relies on the criterion type constants running contiguously from CRIT_UNIF_REAL to
    // CRIT_ORDINAL.
    return t >= CRIT_UNIF_REAL && t <= CRIT_ORDINAL;
}
bool valid_threshold_type(int t)
{
    // The range runs from THRESHOLD_NONE to THRESHOLD_PROS_UNCERT, which the message below gives
    // as -1 to 3.
    return t >= THRESHOLD_NONE && t <= THRESHOLD_PROS_UNCERT;
}

const char* const CRITTYPE_RANGE = "not a criterion type (0-3)";
const char* const THRESHOLD_TYPE_RANGE = "not a threshold type (-1-3)";

// Calls f(block, row, column) for every cell the blocks leave out, in the
// order of the trailing section.
template <typename Model_, typename F> void for_each_omitted_cell(Model_& m, F f)
{
    // The order is meas, uncert, profiles, puncert, then row by row and column by column.
    // write_model and read_model both walk the cells this way, so the n-th value written is the
    // n-th cell read back.
    for (auto* t : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c)
                if (!t->column_in_file(c))
                    f(*t, r, c);
}

// Names of the four measurement blocks in messages, in file order, and how
// their cells are called.
struct BlockNames
{
    const char* block;
    const char* row;
    const char* cell;
};
// These names make messages such as "measurements, alternative 'A', measurement 2".
const BlockNames MEAS_NAMES{"measurements", "alternative", "measurement"};
const BlockNames UNCERT_NAMES{"uncertainties", "alternative", "uncertainty"};
const BlockNames PROFILES_NAMES{"profile measurements", "profile", "measurement"};
const BlockNames PUNCERT_NAMES{"profile uncertainties", "profile", "uncertainty"};
const BlockNames GENERIC_NAMES{"measurement table", "row", "cell"};

std::string cell_field(const BlockNames& n, const MeasurementsBlock& b, int row, int column)
{
    // Columns are counted from 1 in messages.
    return std::string(n.row) + " " + quoted(b.row_names[row]) + ", " + n.cell + " " + std::to_string(column + 1);
}

} // namespace

// ---------------------------------------------------------------- texts

std::string format_real(double x)
{
    char buf[64];
    // Tries 6 to 17 significant digits and returns the first that round-trips. 0.1 stops at 6
    // digits as "0.1", while 0.1 + 0.2 needs 17 digits, "0.30000000000000004". A non-finite value
    // returns on the first pass.
    for (int p = 6; p <= 17; ++p) {
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, p);
        double back = 0.0;
        std::from_chars(buf, r.ptr, back, std::chars_format::general);
        if (back == x || p == 17 || !std::isfinite(x))
            return std::string(buf, r.ptr);
    }
    return std::string(); // not reached
}

std::string clean_text(const std::string& text, const std::string& fallback)
{
    std::string s = text;
    // Each text must stay on one line, so line breaks become spaces: "  A\nB " cleans to "A B".
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    const auto first = s.find_first_not_of(" \t\v\f");
    // A text of only blanks becomes the fallback, so no saved name is ever empty.
    if (first == std::string::npos)
        return fallback;
    const auto last = s.find_last_not_of(" \t\v\f");
    return s.substr(first, last - first + 1);
}

// ------------------------------------------------------- threshold box

void write_block(std::ostream& out, const ThresholdBoxBlock& b)
{
    // The field order must match read_box exactly.
    write_bool(out, b.disabled);
    write_bool(out, b.has_enable_button);
    write_bool(out, b.discrete);
    write_int(out, b.type);
    write_real(out, b.base);
    write_real(out, b.limit);
}

namespace {

void read_box(Reader& in, ThresholdBoxBlock& b, const std::string& field)
{
    // Reads into a local copy; b changes only if all six values are valid.
    ThresholdBoxBlock r;
    in.field = field + ", switched off";
    r.disabled = in.read_bool();
    in.field = field + ", enable button";
    r.has_enable_button = in.read_bool();
    in.field = field + ", integer mode";
    // The integer-mode flag is stored in the file as a real, so 0.5 also reads as true.
    r.discrete = in.read_real() != 0.0; // a real in the file; any non-zero value is true
    in.field = field + ", type";
    r.type = in.read_int();
    in.check(valid_threshold_type(r.type), THRESHOLD_TYPE_RANGE);
    in.field = field + ", value";
    r.base = in.read_real();
    in.field = field + ", spread";
    r.limit = in.read_real();
    b = r;
}

// `crit` and `alts`: the counts the header gives, or -1 for a block read on
// its own.
void read_criteria(Reader& in, CriteriaBlock& b, int crit = -1, int alts = -1)
{
    CriteriaBlock r;
    in.field = "criteria, number of criteria";
    // With crit = -1 any count from MIN_CRIT to MAX_CRIT is taken; otherwise it must equal the
    // header's count.
    const int n = in.read_count(MIN_CRIT, MAX_CRIT, crit);
    in.field = "criteria, number of alternatives";
    r.no_alts = in.read_count(0, MAX_ALTS, alts);
    in.field = "criteria, threshold layout";
    r.thresholds = in.read_bool();
    in.field = "criteria, only cardinal types";
    r.only_cardinal = in.read_bool();
    // Resized only after the count has passed read_count's range check.
    r.criteria.resize(n);
    for (int i = 0; i < n; ++i) {
        CriterionRecord& c = r.criteria[i];
        const std::string number = "criterion " + std::to_string(i + 1);
        in.field = number + ", name";
        c.name = in.read_text();
        // Later fields name the criterion by number and by the name just read, e.g. "criterion 3
        // 'Price', type".
        const std::string field = number + " " + quoted(c.name) + ", ";
        in.field = field + "type";
        c.type = in.read_int();
        in.check(valid_crittype(c.type), CRITTYPE_RANGE);
        // The only_cardinal flag, read before the criteria, forbids ordinal types among them.
        in.check(!(r.only_cardinal && c.type == CRIT_ORDINAL), "ordinal, but the table takes cardinal types only");
        in.field = field + "direction";
        c.ascending = in.read_bool();
        in.field = field + "scaling minimum";
        c.scale_min = in.read_real();
        in.field = field + "scaling maximum";
        c.scale_max = in.read_real();
        in.field = field + "threshold type";
        c.threshold_type = in.read_int();
        in.check(valid_threshold_type(c.threshold_type), THRESHOLD_TYPE_RANGE);
        // A discrete criterion offers the two absolute types only.
        in.check(c.type != CRIT_UNIF_DISCRETE || c.threshold_type <= THRESHOLD_ABS_UNCERT,
                 "a proportional type, but the criterion is discrete");
        read_box(in, c.indif, field + "indifference threshold");
        read_box(in, c.pref, field + "preference threshold");
        read_box(in, c.veto, field + "veto threshold");
    }
    b = std::move(r);
}

// `rows` and `crit`: the counts the header gives, or -1 for a block read on
// its own.
void read_measurements(Reader& in, MeasurementsBlock& b, const BlockNames& names, int rows_expected = -1, int crit = -1)
{
    MeasurementsBlock r;
    const std::string block = names.block;
    in.field = block + ", unique ranks";
    r.unique_ranks = in.read_bool();
    in.field = block + ", no rank selectors";
    r.no_rank_boxes = in.read_bool();
    in.field = block + ", consistent ranks";
    r.keep_ranks_consistent = in.read_bool();
    in.field = block + ", number of " + names.row + "s";
    const int rows = in.read_count(1, MAX_ALTS, rows_expected);
    in.field = block + ", number of criteria";
    const int columns = in.read_count(MIN_CRIT, MAX_CRIT, crit);
    // Resizing sets up types, row_names, column_names and cells for the given sizes before any of
    // them are read.
    r.resize(rows, columns);
    for (int c = 0; c < columns; ++c) {
        in.field = block + ", type of criterion " + std::to_string(c + 1);
        r.types[c] = in.read_int();
        in.check(valid_crittype(r.types[c]), CRITTYPE_RANGE);
    }
    for (int row = 0; row < rows; ++row) {
        in.field = block + ", name of " + names.row + " " + std::to_string(row + 1);
        r.row_names[row] = in.read_text();
    }
    for (int c = 0; c < columns; ++c) {
        in.field = block + ", name of criterion " + std::to_string(c + 1);
        r.column_names[c] = in.read_text();
    }
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c) {
            // Columns left out of the block have their values in the trailing Gaussian section, if
            // it is present.
            if (!r.column_in_file(c))
                continue;
            in.field = cell_field(names, r, row, c);
            const double v = in.read_real();
            // A cardinal cell is stored as read. An ordinal cell must be a rank, unless the table
            // has no rank selectors.
            if (r.types[c] != CRIT_ORDINAL)
                r.at(row, c) = v;
            else if (!r.no_rank_boxes) {
                // The rank a selector of 1..rows can show.
                in.check(v == std::floor(v) && v >= 1 && v <= rows,
                         "not a rank from 1 to " + std::to_string(rows) + ": " + format_real(v));
                r.at(row, c) = v;
            }
            // else: read and ignored, the table holds 0.0 there
        }
    b = std::move(r);
}

void read_cardinal(Reader& in, CardinalPreferencesBlock& b, int crit = -1)
{
    CardinalPreferencesBlock r;
    in.field = "weight bounds, number of criteria";
    r.criteria.resize(in.read_count(MIN_CRIT, MAX_CRIT, crit));
    for (std::size_t i = 0; i < r.criteria.size(); ++i) {
        CardinalPreference& p = r.criteria[i];
        const std::string number = "weight bounds, criterion " + std::to_string(i + 1);
        in.field = number + ", name";
        p.name = in.read_text();
        in.field = number + ", has a lower bound";
        p.has_lower = in.read_bool();
        in.field = number + ", lower bound";
        // The lower value is present in the file only when the flag is 1; the field is set anyway
        // so a message names it.
        if (p.has_lower)
            p.lower = in.read_real();
        in.field = number + ", has an upper bound";
        p.has_upper = in.read_bool();
        in.field = number + ", upper bound";
        if (p.has_upper)
            p.upper = in.read_real();
    }
    b = std::move(r);
}

void read_ordinal(Reader& in, OrdinalPreferencesBlock& b, int crit = -1)
{
    OrdinalPreferencesBlock r;
    in.field = "criterion ranks, number of criteria";
    const int n = in.read_count(MIN_CRIT, MAX_CRIT, crit);
    r.criteria.resize(n);
    // Indexed by rank 1..n, so index 0 is unused. The range check comes first, so seen is never
    // indexed out of range.
    std::vector<bool> seen(n + 1, false);
    for (int i = 0; i < n; ++i) {
        OrdinalPreference& p = r.criteria[i];
        const std::string number = "criterion ranks, criterion " + std::to_string(i + 1);
        in.field = number + ", name";
        p.name = in.read_text();
        in.field = number + ", rank";
        p.rank = in.read_int();
        // The ranks must be a permutation of 1..n.
        in.check(p.rank >= 1 && p.rank <= n, std::to_string(p.rank) + " is out of range 1-" + std::to_string(n));
        // With n = 3 and ranks 2, 2, the second 2 is refused here.
        in.check(!seen[p.rank], "rank " + std::to_string(p.rank) + " is given twice");
        seen[p.rank] = true;
    }
    b = std::move(r);
}

void read_exact(Reader& in, ExactPreferencesBlock& b, int crit = -1)
{
    ExactPreferencesBlock r;
    in.field = "exact weights, number of criteria";
    r.criteria.resize(in.read_count(MIN_CRIT, MAX_CRIT, crit));
    for (std::size_t i = 0; i < r.criteria.size(); ++i) {
        const std::string number = "exact weights, criterion " + std::to_string(i + 1);
        in.field = number + ", name";
        r.criteria[i].name = in.read_text();
        in.field = number + ", weight";
        r.criteria[i].weight = in.read_real();
    }
    b = std::move(r);
}

} // namespace

void read_block(std::istream& in, ThresholdBoxBlock& b)
{
    Reader r(in);
    read_box(r, b, "threshold");
}

// ------------------------------------------------------------ criteria

void write_block(std::ostream& out, const CriteriaBlock& b)
{
    // The order matches read_criteria: the counts, the two flags, then each criterion's fields and
    // its three threshold boxes.
    write_int(out, b.no_crit());
    write_int(out, b.no_alts);
    write_bool(out, b.thresholds);
    write_bool(out, b.only_cardinal);
    for (int i = 0; i < b.no_crit(); ++i) {
        const CriterionRecord& c = b.criteria[i];
        // An empty or blank name is written as the default name for its position, because
        // write_text cleans it with this fallback.
        write_text(out, c.name, default_criterion_name(i));
        write_int(out, c.type);
        write_bool(out, c.ascending);
        write_real(out, c.scale_min);
        write_real(out, c.scale_max);
        write_int(out, c.threshold_type);
        write_block(out, c.indif);
        write_block(out, c.pref);
        write_block(out, c.veto);
    }
}

void read_block(std::istream& in, CriteriaBlock& b)
{
    Reader r(in);
    read_criteria(r, b);
}

// -------------------------------------------------------- measurements

void write_block(std::ostream& out, const MeasurementsBlock& b, bool profile_rows)
{
    write_bool(out, b.unique_ranks);
    write_bool(out, b.no_rank_boxes);
    write_bool(out, b.keep_ranks_consistent);
    write_int(out, b.rows());
    write_int(out, b.columns());
    for (int t : b.types)
        write_int(out, t);
    for (int r = 0; r < b.rows(); ++r)
        write_text(out, b.row_names[r], profile_rows ? default_profile_name(r) : default_alternative_name(r));
    for (int c = 0; c < b.columns(); ++c)
        write_text(out, b.column_names[c], default_criterion_name(c));
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < b.columns(); ++c) {
            // Columns left out of the block are written after the run settings by write_model.
            if (!b.column_in_file(c))
                continue;
            // A table without rank boxes holds nothing for an ordinal cell.
            if (b.no_rank_boxes && b.types[c] == CRIT_ORDINAL)
                write_real(out, 0.0);
            else
                write_real(out, b.at(r, c));
        }
}

void read_block(std::istream& in, MeasurementsBlock& b)
{
    Reader r(in);
    read_measurements(r, b, GENERIC_NAMES);
}

// --------------------------------------------------------- preferences

void write_block(std::ostream& out, const CardinalPreferencesBlock& b)
{
    // The count comes first, as read_cardinal reads it. A bound's value follows only when its flag
    // is 1.
    write_int(out, static_cast<int>(b.criteria.size()));
    for (std::size_t i = 0; i < b.criteria.size(); ++i) {
        const CardinalPreference& p = b.criteria[i];
        write_text(out, p.name, default_criterion_name(static_cast<int>(i)));
        write_bool(out, p.has_lower);
        if (p.has_lower)
            write_real(out, p.lower);
        write_bool(out, p.has_upper);
        if (p.has_upper)
            write_real(out, p.upper);
    }
}

void read_block(std::istream& in, CardinalPreferencesBlock& b)
{
    Reader r(in);
    read_cardinal(r, b);
}

void write_block(std::ostream& out, const OrdinalPreferencesBlock& b)
{
    write_int(out, static_cast<int>(b.criteria.size()));
    for (std::size_t i = 0; i < b.criteria.size(); ++i) {
        write_text(out, b.criteria[i].name, default_criterion_name(static_cast<int>(i)));
        write_int(out, b.criteria[i].rank);
    }
}

void read_block(std::istream& in, OrdinalPreferencesBlock& b)
{
    Reader r(in);
    read_ordinal(r, b);
}

void write_block(std::ostream& out, const ExactPreferencesBlock& b)
{
    write_int(out, static_cast<int>(b.criteria.size()));
    for (std::size_t i = 0; i < b.criteria.size(); ++i) {
        write_text(out, b.criteria[i].name, default_criterion_name(static_cast<int>(i)));
        write_real(out, b.criteria[i].weight);
    }
}

void read_block(std::istream& in, ExactPreferencesBlock& b)
{
    Reader r(in);
    read_exact(r, b);
}

// --------------------------------------------------------- whole model

void write_model(std::ostream& out, const Model& m)
{
    // The order must match read_model field for field; the trailing sections come last so a reader
    // of the plain layout stops before them.
    write_int(out, m.method);
    write_int(out, m.no_alts());
    write_int(out, m.no_crit());
    write_int(out, m.no_cats());
    for (int i = 0; i < m.no_alts(); ++i)
        write_text(out, m.alt_names[i], default_alternative_name(i));
    for (int i = 0; i < m.no_cats(); ++i)
        write_text(out, m.cat_names[i], default_category_name(i));
    write_block(out, m.criteria);
    write_block(out, m.meas);
    write_block(out, m.uncert);
    write_block(out, m.profiles, true);
    write_block(out, m.puncert, true);
    write_bool(out, m.card_prefs_active);
    write_block(out, m.card_prefs);
    write_bool(out, m.ord_prefs_active);
    write_block(out, m.ord_prefs);
    write_bool(out, m.ex_prefs_active);
    write_block(out, m.ex_prefs);
    // An empty iterations text is saved as "10000", one of the three values read_model accepts.
    write_text(out, m.iterations, "10000");
    write_bool(out, m.optimistic);
    write_real(out, m.lambda_min);
    write_real(out, m.lambda_max);

    // The cells the blocks leave out, after everything a reader of the
    // plain layout reads.
    std::ostringstream spreads;
    bool any = false;
    // The cells are gathered into a separate stream so the section header is written only when at
    // least one cell exists.
    for_each_omitted_cell(m, [&](const MeasurementsBlock& t, int r, int c) {
        any = true;
        write_real(spreads, t.at(r, c));
    });
    if (any)
        out << GAUSSIAN_SECTION << '\n' << spreads.str();
    // The seed only when it is not the default, so that files of models
    // that keep it are those of readers before it.
    if (m.seed != DEFAULT_SEED)
        out << SEED_SECTION << '\n' << m.seed << '\n';
    // The precision stop only when it is on, for the same reason.
    if (m.precision != 0.0) {
        out << PRECISION_SECTION << '\n';
        write_real(out, m.precision);
    }
}

namespace {

// Each measurement block has cells of the kind its criteria need: ranks for an ordinal criterion, an interval of whole
// numbers for a discrete one.
void check_column_kinds(Reader& in, const MeasurementsBlock& t, const BlockNames& names, const CriteriaBlock& criteria,
                        int block_line)
{
    // A column keeps the kind of cells it has for changes between the
    // cardinal types that need no other cells, so only these two must agree.
    for (int c = 0; c < t.columns(); ++c) {
        // column is the table's own type for this criterion, and criterion is the type in the
        // criteria block.
        const int column = t.types[c], criterion = criteria.criteria[c].type;
        in.field = std::string(names.block) + ", type of criterion " + std::to_string(c + 1);
        // An ordinal column must hold ranks and a cardinal one values, so any mismatch in
        // ordinal-ness is refused.
        if ((column == CRIT_ORDINAL) != (criterion == CRIT_ORDINAL))
            in.fail_at(block_line,
                       criterion == CRIT_ORDINAL ? "not ranks, but the criterion is ordinal"
                                                 : "ranks, but the criterion is not ordinal");
        // A discrete criterion needs a discrete column. Other differences between cardinal types
        // pass, as the comment above says.
        if (criterion == CRIT_UNIF_DISCRETE && column != CRIT_UNIF_DISCRETE)
            in.fail_at(block_line, "not an interval of whole numbers, but the criterion is discrete");
    }
}

} // namespace

Model read_model(std::istream& stream, bool* spreads_read)
{
    Reader in(stream);
    Model m;
    in.field = "header, method";
    m.method = in.read_int();
    // Only the methods numbered SMAA_2 through SMAA_3 are accepted.
    in.check(m.method >= SMAA_2 && m.method <= SMAA_3, "unknown method (0-3): " + std::to_string(m.method));
    in.field = "header, number of alternatives";
    // These three counts fix the sizes every later block must agree with.
    const int w = in.read_count(MIN_ALTS, MAX_ALTS);
    in.field = "header, number of criteria";
    const int nc = in.read_count(MIN_CRIT, MAX_CRIT);
    in.field = "header, number of categories";
    const int ncat = in.read_count(MIN_CATS, MAX_CATS);

    m.alt_names.resize(w);
    for (int i = 0; i < w; ++i) {
        in.field = "alternative " + std::to_string(i + 1) + ", name";
        m.alt_names[i] = in.read_text();
    }
    m.cat_names.resize(ncat);
    for (int i = 0; i < ncat; ++i) {
        in.field = "category " + std::to_string(i + 1) + ", name";
        m.cat_names[i] = in.read_text();
    }

    // The header's counts are passed on, so a criteria block giving other counts is refused.
    read_criteria(in, m.criteria, nc, w);

    struct Block
    {
        MeasurementsBlock* table;
        const BlockNames* names;
        int rows;
    };
    // Profile blocks have ncat - 1 rows, one fewer than the categories.
    const Block blocks[] = {{&m.meas, &MEAS_NAMES, w},
                            {&m.uncert, &UNCERT_NAMES, w},
                            {&m.profiles, &PROFILES_NAMES, ncat - 1},
                            {&m.puncert, &PUNCERT_NAMES, ncat - 1}};
    for (const Block& b : blocks) {
        // Whitespace is skipped first so block_line is the line of the block's first value.
        // check_column_kinds reports its refusals there.
        in.skip_space();
        const int block_line = in.current_line();
        read_measurements(in, *b.table, *b.names, b.rows, nc);
        // Checked only after the whole block is read, since a column's type comes before the cells
        // it governs.
        check_column_kinds(in, *b.table, *b.names, m.criteria, block_line);
    }

    // At most one kind of weight information may be in use. Each flag is checked right after it is
    // read, so bounds 1 and ranks 1 are refused at the ranks flag.
    int active = 0;
    in.field = "weight bounds, in use";
    m.card_prefs_active = in.read_bool();
    active += m.card_prefs_active;
    read_cardinal(in, m.card_prefs, nc);
    in.field = "criterion ranks, in use";
    m.ord_prefs_active = in.read_bool();
    active += m.ord_prefs_active;
    in.check(active <= 1, "a second kind of weight information in use");
    read_ordinal(in, m.ord_prefs, nc);
    in.field = "exact weights, in use";
    m.ex_prefs_active = in.read_bool();
    active += m.ex_prefs_active;
    in.check(active <= 1, "a second kind of weight information in use");
    read_exact(in, m.ex_prefs, nc);

    in.field = "run settings, iterations";
    m.iterations = in.read_text();
    // An exact text match, so "10 000" or "1e4" is refused.
    in.check(m.iterations == "10000" || m.iterations == "20000" || m.iterations == "50000",
             quoted(m.iterations) + " is not 10000, 20000 or 50000");
    in.field = "run settings, assignment rule";
    m.optimistic = in.read_bool();
    in.field = "run settings, lambda minimum";
    m.lambda_min = in.read_real();
    in.field = "run settings, lambda maximum";
    m.lambda_max = in.read_real();

    // Optional trailing sections, in this order; a file of the plain layout
    // ends here.
    std::string line;
    // Reads the first non-blank line after the settings; false means a plain-layout file ending
    // here.
    bool more = in.next_line(line);
    const bool spreads = more && line == GAUSSIAN_SECTION;
    if (spreads) {
        for_each_omitted_cell(m, [&](MeasurementsBlock& t, int r, int c) {
            // The block is chosen by address, since the callback gets only the table.
            const BlockNames& names = &t == &m.uncert ? UNCERT_NAMES
                : &t == &m.puncert                    ? PUNCERT_NAMES
                : &t == &m.meas                       ? MEAS_NAMES
                                                      : PROFILES_NAMES;
            in.field = std::string(GAUSSIAN_SECTION) + ", " + cell_field(names, t, r, c);
            t.at(r, c) = in.read_real();
        });
        more = in.next_line(line);
        in.field = GAUSSIAN_SECTION;
        in.check(!(more && line == GAUSSIAN_SECTION), "a second '" + std::string(GAUSSIAN_SECTION) + "' section");
        double number = 0.0;
        // A leftover line that parses wholly as a number means more values than omitted cells,
        // e.g. one extra "0.5". Any other line is left to the checks that follow.
        if (more && line != SEED_SECTION && line != PRECISION_SECTION
            && std::from_chars(line.data(), line.data() + line.size(), number).ptr == line.data() + line.size())
            in.check(false, "more values than the Gaussian criteria have: " + quoted(text_as_utf8(line)));
    }
    if (more && line == SEED_SECTION) {
        in.field = "seed";
        m.seed = in.read_uint32();
        more = in.next_line(line);
        // After the seed, a repeated seed or a misplaced Gaussian section is named as such instead
        // of as an unknown section.
        in.check(!(more && line == SEED_SECTION), "a second '" + std::string(SEED_SECTION) + "' section");
        in.check(!(more && line == GAUSSIAN_SECTION),
                 "the '" + std::string(GAUSSIAN_SECTION) + "' section after the '" + SEED_SECTION
                     + "' section; it comes before it");
    }
    if (more && line == PRECISION_SECTION) {
        in.field = "precision";
        m.precision = in.read_real();
        // The range check uses PRECISION_MIN_POINTS and PRECISION_MAX_POINTS; the message gives
        // them as 0.1 and 5.
        in.check(m.precision >= PRECISION_MIN_POINTS && m.precision <= PRECISION_MAX_POINTS,
                 format_real(m.precision) + " is not between 0.1 and 5");
        more = in.next_line(line);
        in.check(!(more && line == PRECISION_SECTION), "a second '" + std::string(PRECISION_SECTION) + "' section");
        for (const char* earlier : {GAUSSIAN_SECTION, SEED_SECTION})
            in.check(!(more && line == earlier),
                     "the '" + std::string(earlier) + "' section after the '" + PRECISION_SECTION
                         + "' section; it comes before it");
    }
    // Any line still unread is not a known section in its place.
    if (more) {
        in.field = "after the run settings";
        in.check(false,
                 quoted(text_as_utf8(line)) + " is not a known section ('" + GAUSSIAN_SECTION + "', '" + SEED_SECTION
                     + "' or '" + PRECISION_SECTION + "')");
    }
    // spreads_read may be null, and then it is not written.
    if (spreads_read)
        *spreads_read = spreads;
    return m;
}

Model read_model_file(const std::string& path, bool* spreads_read)
{
    // A folder opens as a stream on some systems but holds no file.
    struct stat st;
    // stat's errno goes into the message, so a missing file and a refused access read differently.
    if (::stat(path.c_str(), &st) != 0)
        throw cannot_open_for_reading(errno);
    if (S_ISDIR(st.st_mode))
        throw cannot_open_for_reading(EISDIR);
    // errno is cleared so that an open that fails without setting it falls back to EACCES instead
    // of a stale code.
    errno = 0;
    // Opened in binary so CR bytes reach the Reader, which handles CR LF and lone CRs itself.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        throw cannot_open_for_reading(errno ? errno : EACCES);
    return read_model(in, spreads_read);
}

// ------------------------------------------------------------- saving

void write_model_file(const Model& model, const std::string& path)
{
    // The whole text is built in memory, so a formatting failure or a too-long name throws before
    // replace_file is called.
    std::ostringstream text;
    write_model(text, model);
    if (!text)
        throw std::string("The model could not be put into text");
    try {
        replace_file(path, text.str());
    } catch (const FileReplaceError& e) {
        // The replace error becomes a std::string message, the same kind of value the rest of the
        // file throws.
        throw file_replace_message(e, "model");
    }
}

std::string foreign_file_note(const std::string& path, const std::string& table_hint)
{
    // Reads at most 4096 bytes. An unopenable or empty file gives an empty head and no note.
    std::ifstream in(path, std::ios::binary);
    char buffer[4096];
    in.read(buffer, sizeof buffer);
    const std::string head(buffer, static_cast<std::size_t>(in.gcount()));
    if (head.empty())
        return std::string();
    std::size_t end = head.find_first_of("\r\n");
    const std::string first = head.substr(0, end);
    std::size_t i = first.find_first_not_of(" \t");
    // A first line holding one digit from 0 to 3, with only blanks around it, looks like a method,
    // so the file is treated as a model. "12" fails, since a second non-blank byte follows.
    if (i != std::string::npos && first[i] >= '0' && first[i] <= '3'
        && first.find_first_not_of(" \t", i + 1) == std::string::npos)
        return std::string(); // a method: a model, however damaged
    // Any NUL, or any control byte other than tab, LF, CR or FF, in the first 4096 bytes marks the
    // file as binary.
    for (unsigned char c : head)
        if (c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f'))
            return "Not a Tavok model (it holds binary data, not text)";
    // A comma, semicolon or tab in the first line suggests a table exported as text.
    if (first.find_first_of(",;\t") != std::string::npos)
        return "Not a Tavok model (it looks like a table); " + table_hint;
    // No note; read_model's own refusal then says what is wrong.
    return std::string();
}

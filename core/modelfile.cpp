#include "modelfile.h"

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

const char* const READ_ERROR = "read error";
const char* const GAUSSIAN_SECTION = "gaussian spreads";

// Longest text line a name or the iterations field may have, in bytes.
constexpr std::size_t MAX_TEXT = 255;
// Reals at or beyond this magnitude do not fit a numeric entry.
constexpr double MAX_REAL = 1e49;
// No valid number token is anywhere near this long.
constexpr std::size_t MAX_TOKEN = 400;

[[noreturn]] void fail() { throw std::string(READ_ERROR); }

// The "C" locale's isspace, whatever the process locale is.
bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skip_space(std::istream& in)
{
    while (true) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof() || !is_space(c))
            return;
        in.get();
    }
}

// A whitespace-separated token; line ends count as whitespace.
std::string read_token(std::istream& in)
{
    skip_space(in);
    std::string t;
    while (true) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof() || is_space(c))
            break;
        t.push_back(static_cast<char>(in.get()));
        if (t.size() > MAX_TOKEN)
            fail();
    }
    if (t.empty())
        fail();
    return t;
}

// Drops the leading '+' a stream extraction would accept.
const char* number_start(const std::string& t)
{
    return (t.size() > 1 && t[0] == '+' && t[1] != '-') ? t.c_str() + 1 : t.c_str();
}

int read_int(std::istream& in)
{
    const std::string t = read_token(in);
    const char* first = number_start(t);
    const char* last = t.c_str() + t.size();
    int v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last)
        fail();
    return v;
}

bool read_bool(std::istream& in)
{
    const int v = read_int(in);
    if (v != 0 && v != 1)
        fail();
    return v == 1;
}

double read_real(std::istream& in)
{
    const std::string t = read_token(in);
    const char* first = number_start(t);
    const char* last = t.c_str() + t.size();
    double v = 0.0;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v) || std::fabs(v) >= MAX_REAL)
        fail();
    return v;
}

// The rest of a line, without its line end (LF or CR LF); false at end of
// input. A line longer than the limit fails the read.
bool read_line(std::istream& in, std::string& line, std::size_t limit)
{
    line.clear();
    if (in.peek() == std::char_traits<char>::eof())
        return false;
    while (true) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\n')
            break;
        line.push_back(static_cast<char>(c));
        if (line.size() > limit + 1) // room for a CR before the LF
            fail();
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > limit)
        fail();
    return true;
}

// A text field: whitespace (blank lines included) is skipped, then the
// rest of the line is taken.
std::string read_text(std::istream& in)
{
    skip_space(in);
    std::string s;
    if (!read_line(in, s, MAX_TEXT))
        fail();
    return s;
}

// Whether the next non-blank line is exactly `text` (CR LF tolerated);
// consumes that line. A long line is not kept in memory.
bool next_line_is(std::istream& in, const std::string& text)
{
    skip_space(in);
    std::string head;
    while (true) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\n')
            break;
        if (head.size() <= text.size() + 1)
            head.push_back(static_cast<char>(c));
    }
    if (!head.empty() && head.back() == '\r')
        head.pop_back();
    return head == text;
}

void write_bool(std::ostream& out, bool b) { out << (b ? "1\n" : "0\n"); }
void write_int(std::ostream& out, int v) { out << v << '\n'; }
void write_real(std::ostream& out, double x) { out << format_real(x) << '\n'; }
void write_text(std::ostream& out, const std::string& s, const std::string& fallback)
{
    out << clean_text(s, fallback) << '\n';
}

void check(bool ok)
{
    if (!ok)
        fail();
}

bool valid_crittype(int t) { return t >= CRIT_UNIF_REAL && t <= CRIT_ORDINAL; }
bool valid_threshold_type(int t) { return t >= THRESHOLD_NONE && t <= THRESHOLD_PROS_UNCERT; }

// Reads a count that sizes a block, within the largest range any block
// allows, before anything is allocated for it.
int read_count(std::istream& in, int lo, int hi)
{
    const int n = read_int(in);
    check(n >= lo && n <= hi);
    return n;
}

// Calls f(block, row, column) for every cell the blocks leave out, in the
// order of the trailing section.
template <typename Model_, typename F> void for_each_omitted_cell(Model_& m, F f)
{
    for (auto* t : {&m.meas, &m.uncert, &m.profiles, &m.puncert})
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c)
                if (!t->column_in_file(c))
                    f(*t, r, c);
}

} // namespace

// ---------------------------------------------------------------- texts

std::string format_real(double x)
{
    char buf[64];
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
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    const auto first = s.find_first_not_of(" \t\v\f");
    if (first == std::string::npos)
        return fallback;
    const auto last = s.find_last_not_of(" \t\v\f");
    return s.substr(first, last - first + 1);
}

// ------------------------------------------------------- threshold box

void write_block(std::ostream& out, const ThresholdBoxBlock& b)
{
    write_bool(out, b.disabled);
    write_bool(out, b.has_enable_button);
    write_bool(out, b.discrete);
    write_int(out, b.type);
    write_real(out, b.base);
    write_real(out, b.limit);
}

void read_block(std::istream& in, ThresholdBoxBlock& b)
{
    ThresholdBoxBlock r;
    r.disabled = read_bool(in);
    r.has_enable_button = read_bool(in);
    r.discrete = read_real(in) != 0.0; // a real in the file; any non-zero value is true
    r.type = read_int(in);
    check(valid_threshold_type(r.type));
    r.base = read_real(in);
    r.limit = read_real(in);
    b = r;
}

// ------------------------------------------------------------ criteria

void write_block(std::ostream& out, const CriteriaBlock& b)
{
    write_int(out, b.no_crit());
    write_int(out, b.no_alts);
    write_bool(out, b.thresholds);
    write_bool(out, b.only_cardinal);
    for (int i = 0; i < b.no_crit(); ++i) {
        const CriterionRecord& c = b.criteria[i];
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
    CriteriaBlock r;
    const int n = read_count(in, MIN_CRIT, MAX_CRIT);
    r.no_alts = read_count(in, 0, MAX_ALTS);
    r.thresholds = read_bool(in);
    r.only_cardinal = read_bool(in);
    r.criteria.resize(n);
    for (CriterionRecord& c : r.criteria) {
        c.name = read_text(in);
        c.type = read_int(in);
        check(valid_crittype(c.type) && !(r.only_cardinal && c.type == CRIT_ORDINAL));
        c.ascending = read_bool(in);
        c.scale_min = read_real(in);
        c.scale_max = read_real(in);
        c.threshold_type = read_int(in);
        // A discrete criterion offers the two absolute types only.
        check(valid_threshold_type(c.threshold_type) &&
              (c.type != CRIT_UNIF_DISCRETE || c.threshold_type <= THRESHOLD_ABS_UNCERT));
        read_block(in, c.indif);
        read_block(in, c.pref);
        read_block(in, c.veto);
    }
    b = std::move(r);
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
        write_text(out, b.row_names[r],
                   profile_rows ? default_profile_name(r) : default_alternative_name(r));
    for (int c = 0; c < b.columns(); ++c)
        write_text(out, b.column_names[c], default_criterion_name(c));
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < b.columns(); ++c) {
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
    MeasurementsBlock r;
    r.unique_ranks = read_bool(in);
    r.no_rank_boxes = read_bool(in);
    r.keep_ranks_consistent = read_bool(in);
    const int rows = read_count(in, 1, MAX_ALTS);
    const int columns = read_count(in, MIN_CRIT, MAX_CRIT);
    r.resize(rows, columns);
    for (int& t : r.types) {
        t = read_int(in);
        check(valid_crittype(t));
    }
    for (std::string& s : r.row_names)
        s = read_text(in);
    for (std::string& s : r.column_names)
        s = read_text(in);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c) {
            if (!r.column_in_file(c))
                continue;
            const double v = read_real(in);
            if (r.types[c] != CRIT_ORDINAL)
                r.at(row, c) = v;
            else if (!r.no_rank_boxes) {
                // The rank a selector of 1..rows can show.
                check(v == std::floor(v) && v >= 1 && v <= rows);
                r.at(row, c) = v;
            }
            // else: read and ignored, the table holds 0.0 there
        }
    b = std::move(r);
}

// --------------------------------------------------------- preferences

void write_block(std::ostream& out, const CardinalPreferencesBlock& b)
{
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
    CardinalPreferencesBlock r;
    r.criteria.resize(read_count(in, MIN_CRIT, MAX_CRIT));
    for (CardinalPreference& p : r.criteria) {
        p.name = read_text(in);
        p.has_lower = read_bool(in);
        if (p.has_lower)
            p.lower = read_real(in);
        p.has_upper = read_bool(in);
        if (p.has_upper)
            p.upper = read_real(in);
    }
    b = std::move(r);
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
    OrdinalPreferencesBlock r;
    const int n = read_count(in, MIN_CRIT, MAX_CRIT);
    r.criteria.resize(n);
    std::vector<bool> seen(n + 1, false);
    for (OrdinalPreference& p : r.criteria) {
        p.name = read_text(in);
        p.rank = read_int(in);
        // The ranks must be a permutation of 1..n.
        check(p.rank >= 1 && p.rank <= n && !seen[p.rank]);
        seen[p.rank] = true;
    }
    b = std::move(r);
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
    ExactPreferencesBlock r;
    r.criteria.resize(read_count(in, MIN_CRIT, MAX_CRIT));
    for (ExactPreference& p : r.criteria) {
        p.name = read_text(in);
        p.weight = read_real(in);
    }
    b = std::move(r);
}

// --------------------------------------------------------- whole model

void write_model(std::ostream& out, const Model& m)
{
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
    write_text(out, m.iterations, "10000");
    write_bool(out, m.optimistic);
    write_real(out, m.lambda_min);
    write_real(out, m.lambda_max);

    // The cells the blocks leave out, after everything a reader of the
    // plain layout reads.
    std::ostringstream spreads;
    bool any = false;
    for_each_omitted_cell(m, [&](const MeasurementsBlock& t, int r, int c) {
        any = true;
        write_real(spreads, t.at(r, c));
    });
    if (any)
        out << GAUSSIAN_SECTION << '\n' << spreads.str();
}

Model read_model(std::istream& in, bool* spreads_read)
{
    Model m;
    m.method = read_int(in);
    if (m.method < SMAA_2 || m.method > SMAA_3)
        throw std::string("unknown method");
    const int w = read_count(in, MIN_ALTS, MAX_ALTS);
    const int nc = read_count(in, MIN_CRIT, MAX_CRIT);
    const int ncat = read_count(in, MIN_CATS, MAX_CATS);

    m.alt_names.resize(w);
    for (std::string& s : m.alt_names)
        s = read_text(in);
    m.cat_names.resize(ncat);
    for (std::string& s : m.cat_names)
        s = read_text(in);

    read_block(in, m.criteria);
    check(m.criteria.no_crit() == nc);
    read_block(in, m.meas);
    read_block(in, m.uncert);
    read_block(in, m.profiles);
    read_block(in, m.puncert);
    for (const MeasurementsBlock* t : {&m.meas, &m.uncert})
        check(t->rows() == w && t->columns() == nc);
    for (const MeasurementsBlock* t : {&m.profiles, &m.puncert})
        check(t->rows() == ncat - 1 && t->columns() == nc);

    m.card_prefs_active = read_bool(in);
    read_block(in, m.card_prefs);
    m.ord_prefs_active = read_bool(in);
    read_block(in, m.ord_prefs);
    m.ex_prefs_active = read_bool(in);
    read_block(in, m.ex_prefs);
    check(m.card_prefs.criteria.size() == static_cast<std::size_t>(nc) &&
          m.ord_prefs.criteria.size() == static_cast<std::size_t>(nc) &&
          m.ex_prefs.criteria.size() == static_cast<std::size_t>(nc));
    check(int(m.card_prefs_active) + int(m.ord_prefs_active) + int(m.ex_prefs_active) <= 1);

    m.iterations = read_text(in);
    check(m.iterations == "10000" || m.iterations == "20000" || m.iterations == "50000");
    m.optimistic = read_bool(in);
    m.lambda_min = read_real(in);
    m.lambda_max = read_real(in);

    // Optional trailing section; any other trailing text is ignored.
    const bool spreads = next_line_is(in, GAUSSIAN_SECTION);
    if (spreads)
        for_each_omitted_cell(m, [&](MeasurementsBlock& t, int r, int c) { t.at(r, c) = read_real(in); });
    if (spreads_read)
        *spreads_read = spreads;
    return m;
}

Model read_model_file(const std::string& path, bool* spreads_read)
{
    // A folder opens as a stream on some systems but holds no file.
    struct stat st;
    std::ifstream in;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        in.open(path, std::ios::binary);
    if (!in.is_open())
        throw std::string("error opening file for reading");
    return read_model(in, spreads_read);
}

// ------------------------------------------------------------- saving

namespace {

const char* const OPEN_ERROR = "Error opening file for writing";
const char* const WRITE_ERROR = "write error";

bool write_all(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

void write_model_file(const Model& model, const std::string& path_in)
{
    std::ostringstream text;
    write_model(text, model);
    if (!text)
        throw std::string(WRITE_ERROR);

    // Save through a link into the file it points to, not over the link.
    std::string path = path_in;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }

    // The new file gets the mode of the one it replaces, or the mode a
    // plainly created file would get.
    mode_t mode;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0)
            throw std::string(OPEN_ERROR);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Write a temporary file in the same folder, flush it to disk, then
    // rename it over the target: the old file stays whole until the new
    // one is complete.
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(&tmp[0]);
    if (fd < 0)
        throw std::string(OPEN_ERROR);
    const bool written = ::fchmod(fd, mode) == 0 && write_all(fd, text.str()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(tmp.c_str());
        throw std::string(WRITE_ERROR);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        throw std::string(OPEN_ERROR);
    }
    // Make the rename itself durable; the file is saved either way.
    const int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

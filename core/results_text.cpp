/*
 * Turns a run's SimulationTables into a list of LabelledTable objects and renders that list as
 * CSV, tab-separated text or aligned plain text, with an optional run-information section. It also
 * builds progress, run-time and precision messages. make_result_tables chooses the tables by
 * method, and the formatters only read that list, so a table added there appears in every output.
 * Decimals are built from integers or std::to_chars, so no locale changes the point.
 */
#include "results_text.h"

#include "file_replace.h"
#include "model.h"
#include "modelfile.h"
#include "precision.h"
#include "simulation.h"

#include <algorithm>
#include <charconv>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

std::vector<std::string> rank_headings(int n)
{
    std::vector<std::string> h;
    for (int i = 1; i <= n; ++i)
        h.push_back(std::to_string(i));
    return h;
}

// Width on a terminal: UTF-8 continuation bytes take no column.
std::size_t display_width(const std::string& s)
{
    // Counts the bytes that do not start with the bit pattern 10, so "é", which is two bytes,
    // counts as one column.
    std::size_t w = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++w;
    return w;
}

std::string pad_left(const std::string& s, std::size_t width)
{
    const std::size_t w = display_width(s);
    // Text already at or beyond the width is returned whole, never cut.
    return w >= width ? s : std::string(width - w, ' ') + s;
}

std::string pad_right(const std::string& s, std::size_t width)
{
    const std::size_t w = display_width(s);
    return w >= width ? s : s + std::string(width - w, ' ');
}

} // namespace

std::string csv_field(const std::string& s)
{
    // Quoted when the field holds a comma, quote, CR or LF, or starts or ends with a space. Inner
    // quotes are doubled, so a"b becomes "a""b".
    const bool quote
        = s.find_first_of(",\"\r\n") != std::string::npos || (!s.empty() && (s.front() == ' ' || s.back() == ' '));
    if (!quote)
        return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + '"';
}

namespace {

std::string tsv_field(const std::string& text)
{
    std::string s = text;
    // The tab-separated format has no quoting, so tabs and line breaks become spaces.
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return s;
}

} // namespace

std::string whole_percent(double v)
{
    char buf[64];
    // Rounded first, so %.0f prints a whole number with no decimal point.
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
    return buf;
}

std::string percent_text(double v, int decimals)
{
    if (std::isnan(v))
        return "-";
    if (decimals <= 0)
        return whole_percent(v);
    // Tenths as an integer: no decimal comma from the C library's locale.
    assert(decimals == 1);
    // Example: 31.25 gives 312.5, which llround takes to 313 and prints as "31.3". -0.04 rounds to
    // 0 and prints "0.0"; -0.06 prints "-0.1".
    const long long tenths = std::llround(v * 10.0);
    const long long whole = (tenths < 0 ? -tenths : tenths) / 10;
    return (tenths < 0 ? "-" : "") + std::to_string(whole) + '.' + std::to_string((tenths < 0 ? -tenths : tenths) % 10);
}

int first_rank_iterations(const SimulationTables& t, int alt)
{
    // The percentage is count * 100 / done: the count comes back exactly.
    return static_cast<int>(std::llround(t.rank(alt, 0) * t.iterations_done / 100.0));
}

bool LabelledTable::is_acceptability() const
{
    return key == "smaa2_rank" || key == "iii_rank" || key == "smaa3_rank" || key == "cat_accept";
}

std::vector<LabelledTable> make_result_tables(const SimulationTables& t, const std::vector<std::string>& alt_names,
                                              const std::vector<std::string>& cat_names,
                                              const std::vector<std::string>& crit_names)
{
    assert(static_cast<int>(alt_names.size()) == t.no_alts);
    std::vector<LabelledTable> out;
    // The tables depend on the method. Any other value adds none here.
    switch (t.method) {
    case SMAA_2:
        out.push_back({"smaa2_rank", "Rank acceptability indices", "Rank", rank_headings(t.no_alts), alt_names,
                       t.rank_acceptability});
        break;
    case SMAA_III:
        out.push_back({"iii_rank", "Rank acceptability indices", "Rank", rank_headings(t.no_alts), alt_names,
                       t.rank_acceptability});
        out.push_back({"pairwise", "Pair-wise winning indices", "", alt_names, alt_names, t.pairwise_winning});
        out.push_back({"incomp", "Incomparability indices", "", alt_names, alt_names, t.incomparability});
        break;
    case SMAA_3:
        out.push_back({"smaa3_rank", "Rank acceptability indices", "Rank", rank_headings(t.no_alts), alt_names,
                       t.rank_acceptability});
        break;
    case SMAA_TRI:
        assert(static_cast<int>(cat_names.size()) == t.no_cats);
        out.push_back(
            {"cat_accept", "Category acceptability indices", "", cat_names, alt_names, t.category_acceptability});
        break;
    default:
        break;
    }
    if (method_ranks(t.method)) {
        assert(static_cast<int>(crit_names.size()) == t.no_crit);
        out.push_back({"central_weights", "Central weights", "", crit_names, alt_names, t.central_weights, 1});
        // The confidence table is added only when confidence factors were computed.
        if (!t.confidence.empty())
            out.push_back({"confidence",
                           confidence_title(t.confidence_done, t.confidence_target),
                           "",
                           {"value"},
                           alt_names,
                           t.confidence,
                           1});
        out.push_back({"holistic", "Holistic acceptability indices", "", {"value"}, alt_names, t.holistic, 1});
        std::vector<double> basis;
        for (int a = 0; a < t.no_alts; ++a)
            basis.push_back(first_rank_iterations(t, a));
        out.push_back(
            {"central_iterations", "Iterations the central weights rest on", "", {"iterations"}, alt_names, basis, 0});
    }
    for (const LabelledTable& r : out)
        assert(r.values.size() == r.rows.size() * r.columns.size());
    return out;
}

const LabelledTable* find_acceptability_table(const std::vector<LabelledTable>& tables)
{
    for (const LabelledTable& t : tables)
        if (t.is_acceptability())
            return &t;
    return nullptr;
}

namespace {

// The tables as delimited text: each after its heading line, then the
// header "alternative" and the columns, then one line per row with its name
// and exact values, fields apart by `separator`; an empty line between
// tables. `field` makes a name fit the format.
std::string format_delimited(const std::vector<LabelledTable>& tables, char separator,
                             std::string (*heading)(const LabelledTable&), std::string (*field)(const std::string&))
{
    std::string out;
    bool first = true;
    for (const LabelledTable& t : tables) {
        if (!first)
            out += '\n';
        first = false;
        // The CSV form labels each table "[key]"; the tab-separated form uses its title.
        out += heading(t) + '\n';
        out += "alternative";
        for (const std::string& c : t.columns)
            out += separator + field(c);
        out += '\n';
        const std::size_t ncol = t.columns.size();
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            out += field(t.rows[r]);
            for (std::size_t c = 0; c < ncol; ++c)
                out += separator + (std::isnan(t.values[r * ncol + c]) ? "" : format_real(t.values[r * ncol + c]));
            out += '\n';
        }
    }
    return out;
}

} // namespace

std::string format_results_csv(const std::vector<LabelledTable>& tables)
{
    return format_delimited(
        tables, ',', [](const LabelledTable& t) { return '[' + t.key + ']'; }, csv_field);
}

void save_results_csv(const std::string& path, const std::vector<LabelledTable>& tables)
{
    save_text_file(path, format_results_csv(tables));
}

void save_text_file(const std::string& path, const std::string& text)
{
    try {
        replace_file(path, text);
    } catch (const FileReplaceError& e) {
        // Converts the replace error into a message string, so callers catch text as they do
        // elsewhere.
        throw file_replace_message(e, "file");
    }
}

std::string method_name(int method)
{
    switch (method) {
    case SMAA_2:
        return "SMAA-2";
    case SMAA_TRI:
        return "SMAA-TRI";
    case SMAA_3:
        return "SMAA-3";
    default:
        // SMAA_III and any other value get this name.
        return "SMAA-III";
    }
}

std::string utc_date_text(std::time_t when)
{
    std::tm t{};
    // gmtime_r fills the caller's struct, so no shared buffer is involved.
    gmtime_r(&when, &t);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::vector<std::pair<std::string, std::string>> run_table_rows(const RunInfo& run)
{
    std::string precision;
    // Zero iterations leave the precision cell empty.
    if (run.iterations > 0) {
        // Hundredths as an integer: a decimal point whatever the locale.
        const long hundredths = std::lround(precision_points(run.iterations) * 100.0);
        // The hundredths are padded to two digits: 5 hundredths becomes "0.05" and 310 becomes
        // "3.10".
        precision = std::to_string(hundredths / 100) + '.' + (hundredths % 100 < 10 ? "0" : "")
            + std::to_string(hundredths % 100);
    }
    std::vector<std::pair<std::string, std::string>> rows = {{"model", run.model.empty() ? "unsaved" : run.model},
                                                             {"method", method_name(run.method)},
                                                             {"iterations", std::to_string(run.iterations)},
                                                             {"seed", std::to_string(run.seed)},
                                                             {"precision", precision},
                                                             {"version", run.version},
                                                             {"date", run.date}};
    // The stop rows appear only for runs with a precision stop.
    if (run.precision_stop > 0.0) {
        rows.emplace_back("precision_stop", points_text(run.precision_stop));
        rows.emplace_back("most_iterations", std::to_string(run.most_iterations));
    }
    if (!run.held.empty())
        rows.emplace_back("held", run.held);
    return rows;
}

std::string format_results_csv(const std::vector<LabelledTable>& tables, const RunInfo& run)
{
    std::string out = format_results_csv(tables);
    // The blank separating line is added only when tables come before the section.
    out += out.empty() ? "[run]\nkey,value\n" : "\n[run]\nkey,value\n";
    for (const auto& [key, value] : run_table_rows(run))
        out += key + ',' + csv_field(value) + '\n';
    return out;
}

void save_results_csv(const std::string& path, const std::vector<LabelledTable>& tables, const RunInfo& run)
{
    save_text_file(path, format_results_csv(tables, run));
}

std::string format_results_tsv(const std::vector<LabelledTable>& tables, const RunInfo& run)
{
    std::string out = format_results_tsv(tables);
    out += out.empty() ? "Run\nkey\tvalue\n" : "\nRun\nkey\tvalue\n";
    for (const auto& [key, value] : run_table_rows(run))
        out += key + '\t' + tsv_field(value) + '\n';
    return out;
}

std::string format_results_tsv(const std::vector<LabelledTable>& tables)
{
    return format_delimited(
        tables, '\t', [](const LabelledTable& t) { return tsv_field(t.title); }, tsv_field);
}

std::string format_results_text(const std::vector<LabelledTable>& tables)
{
    std::string out;
    bool first = true;
    for (const LabelledTable& t : tables) {
        if (!first)
            out += '\n';
        first = false;
        out += t.title + '\n';
        const std::size_t ncol = t.columns.size();
        // The name column fits both the corner text and every row name.
        std::size_t name_width = display_width(t.corner);
        for (const std::string& r : t.rows)
            name_width = std::max(name_width, display_width(r));
        std::vector<std::string> cells(t.values.size());
        std::vector<std::size_t> widths(ncol);
        for (std::size_t c = 0; c < ncol; ++c)
            widths[c] = display_width(t.columns[c]);
        for (std::size_t i = 0; i < t.values.size(); ++i) {
            cells[i] = percent_text(t.values[i], t.decimals);
            widths[i % ncol] = std::max(widths[i % ncol], cells[i].size());
        }
        std::string line = pad_right(t.corner, name_width);
        for (std::size_t c = 0; c < ncol; ++c)
            line += "  " + pad_left(t.columns[c], widths[c]);
        out += line + '\n';
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            line = pad_right(t.rows[r], name_width);
            for (std::size_t c = 0; c < ncol; ++c)
                line += "  " + pad_left(cells[r * ncol + c], widths[c]);
            out += line + '\n';
        }
    }
    return out;
}

double precision_points(int iterations)
{
    assert(iterations > 0);
    // This is the worst case, p = 0.5, where p(1 - p) = 0.25. Example: 1000 iterations give 1.96 *
    // 0.01581 * 100, or 3.10 points.
    return 1.96 * std::sqrt(0.25 / iterations) * 100.0;
}

std::string precision_line(int iterations)
{
    if (iterations <= 0)
        return std::string();
    // Tenths as an integer: no decimal point from the C library, whatever
    // the locale.
    const long tenths = std::lround(precision_points(iterations) * 10.0);
    return "With " + std::to_string(iterations) + " iterations each percentage is within \xC2\xB1"
        + std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10)
        + " points of its exact value (95 % confidence)";
}

namespace {

// "42 %" of the way and, once a second has passed, ", about 12 s left".
std::string progress_with_time_left(int done, int target, double elapsed_seconds)
{
    // floor keeps 99.6 % showing as 99 % until the run is really done.
    const long percent = target > 0 ? static_cast<long>(std::floor(100.0 * done / target)) : 0;
    std::string text = std::to_string(std::clamp(percent, 0L, 100L)) + " %";
    if (done <= 0 || done >= target || elapsed_seconds < 1.0)
        return text;
    // Linear extrapolation: 250 of 1000 done in 10 s leaves about 30 s.
    const double left = elapsed_seconds * (target - done) / done;
    // Below 59.5 s the rounded seconds never reach 60, so "60 s left" is never printed.
    if (left < 59.5)
        text += ", about " + std::to_string(std::max(1L, std::lround(left))) + " s left";
    else
        text += ", about " + std::to_string(std::lround(left / 60.0)) + " min left";
    return text;
}

} // namespace

std::string run_progress_text(int done, int target, double elapsed_seconds)
{
    return "Processing... " + progress_with_time_left(done, target, elapsed_seconds);
}

std::string confidence_progress_text(int done, int target, double elapsed_seconds)
{
    return "Confidence factors: " + progress_with_time_left(done, target, elapsed_seconds);
}

std::string run_time_text(double seconds)
{
    // The bounds 0.05 and 9.95 match the one-decimal rounding, so "0.0 s" and "10.0 s" never
    // appear.
    if (seconds < 0.05)
        return "less than 0.1 s";
    if (seconds < 9.95) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, std::max(0.0, seconds), std::chars_format::fixed, 1);
        return std::string(buf, r.ptr) + " s";
    }
    const long whole = std::lround(seconds);
    if (whole < 60)
        return std::to_string(whole) + " s";
    // Example: 125.4 s rounds to 125, which gives "2 min 5 s".
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

std::string confidence_title(int done, int target)
{
    // A finished or overrun count gets the plain title.
    if (done >= target)
        return "Confidence factors";
    return "Confidence factors (of the first " + std::to_string(done) + " of " + std::to_string(target)
        + " iterations)";
}

// The result tables of a run as plain values and as text: comma-separated
// for files (tavok-batch --csv and the window's export), tab-separated for
// the clipboard (pastes into a spreadsheet as cells), and whole percentages
// in aligned columns for people. Also the line that states how precise the
// percentages of a run are.
//
// Plain functions of plain values: usable from any thread; the window calls
// them on the GUI thread with a copy of the last publication.
#ifndef TAVOK_CORE_RESULTS_TEXT_H
#define TAVOK_CORE_RESULTS_TEXT_H

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

struct SimulationTables;

// One result table as the window shows it: rows are alternatives, values
// are percentages (0 to 100, not rounded), row-major.
struct LabelledTable
{
    // CSV key: "smaa2_rank", "iii_rank", "pairwise", "incomp", "smaa3_rank", "cat_accept",
    // "central_weights", "confidence", "holistic", "central_iterations"
    std::string key;
    std::string title;                // the window's heading, e.g. "Rank acceptability indices"
    std::string corner;               // heading above the row names in the text layout ("Rank" or "")
    std::vector<std::string> columns; // rank numbers "1".."n", alternative, category or criterion names, "value"
    std::vector<std::string> rows;    // alternative names
    std::vector<double> values;       // rows.size() x columns.size(); NaN where undefined
    int decimals = 0;                 // shown with this many decimals (whole percentages: 0)

    double value(std::size_t row, std::size_t column) const { return values[row * columns.size() + column]; }
    // Rank acceptability (SMAA-2, SMAA-III, SMAA-3) or category
    // acceptability (SMAA-TRI): each row is a distribution over the columns.
    bool is_acceptability() const;
};

// The iterations alternative `alt` had rank 1 in, of t.iterations_done: what
// its central weights rest on (a ranking method's tables).
int first_rank_iterations(const SimulationTables& t, int alt);

// What produced a run's figures: the [run] table that ends every export
// and the report's title page.
struct RunInfo
{
    std::string model;  // the model file's name without its folder; empty for a model never saved
    int method = 0;     // SmaaMethod
    int iterations = 0; // completed iterations the figures are of
    std::uint32_t seed = 0;
    std::string version; // the program's
    std::string date;    // when the run ended, UTC: utc_date_text
    // A run with a precision stop: its bound in points and the most
    // iterations it would have done; 0 for a run without.
    double precision_stop = 0.0;
    int most_iterations = 0;
    // The sources of uncertainty held at their central values, "weights,
    // thresholds" (held_sources_text); empty when nothing is held.
    std::string held{};
};

// A percentage as a result cell, the text output and the chart show it: to
// the nearest whole number, halves away from zero ("31" for 31.26, "32"
// for 31.5).
std::string whole_percent(double percent);

// A result cell with `decimals` decimals (0: whole_percent), halves away
// from zero, a decimal point whatever the locale; "-" for an undefined
// (NaN) value.
std::string percent_text(double percent, int decimals);

// The tables of the method of `tables` (tables.method), in the window's
// order: SMAA-2 rank acceptability; SMAA-III rank acceptability, pair-wise
// winning, incomparability; SMAA-3 rank acceptability; SMAA-TRI category
// acceptability. The ranking methods (all but SMAA-TRI) go on with the
// central weights (one decimal), the confidence factors when the run had
// their pass, and the holistic acceptability (one decimal each). alt_names
// must hold tables.no_alts names; cat_names tables.no_cats names (SMAA-TRI
// only, category 0 the worst); crit_names tables.no_crit names (ranking
// methods only).
std::vector<LabelledTable> make_result_tables(const SimulationTables& tables, const std::vector<std::string>& alt_names,
                                              const std::vector<std::string>& cat_names,
                                              const std::vector<std::string>& crit_names);

// The rank or category acceptability table among `tables`, the one a chart
// draws; nullptr when there is none.
const LabelledTable* find_acceptability_table(const std::vector<LabelledTable>& tables);

// Each table after a line with its key in brackets, then a header line
// "alternative,<columns>" and one line per row: the name, then the exact
// values (shortest text that reads back to the same double; an empty field
// where undefined). Tables are
// separated by an empty line; names are quoted as RFC 4180 says when they
// hold a comma, a quote, a line break or leading or trailing blanks.
std::string format_results_csv(const std::vector<LabelledTable>& tables);

// A CSV field, quoted when it holds a comma, a quote, a line break or
// leading or trailing blanks.
std::string csv_field(const std::string& s);

// Writes format_results_csv(tables) to the file at `path` (the window's
// export) with save_text_file.
void save_results_csv(const std::string& path, const std::vector<LabelledTable>& tables);
// The same with the [run] table at the end (the window's export).
void save_results_csv(const std::string& path, const std::vector<LabelledTable>& tables, const RunInfo& run);

// Replaces the file at `path` with `text` as the model file is replaced
// (replace_file): an old file stays as it was unless the new one is
// complete. Throws a std::string message (without the path): "error
// opening file for writing: " or "error writing file: " and the reason.
void save_text_file(const std::string& path, const std::string& text);

// The same tables for the clipboard: the title on a line of its own, then
// the header and the rows with tab-separated cells and exact values; an
// empty line between tables. Tabs and line breaks inside names become
// blanks (spreadsheets do not agree on quoting in pasted text).
std::string format_results_tsv(const std::vector<LabelledTable>& tables);

// "SMAA-2", "SMAA-III", "SMAA-3" or "SMAA-TRI".
std::string method_name(int method);

// A moment as ISO 8601 in UTC: "2026-12-17T09:30:05Z".
std::string utc_date_text(std::time_t when);

// The [run] table's rows in order: model (the file name, "unsaved" when
// there is none), method, iterations, seed, precision (precision_points of
// the iterations in hundredths of a point, "0.98"; empty without
// iterations), version, date; for a run with a precision stop then
// precision_stop (its bound, "1.0") and most_iterations, so that iterations
// below most_iterations say the run stopped at its bound; for a run that
// held sources at their central values then held, so that figures handed on
// do not pass for those of a run with everything uncertain.
std::vector<std::pair<std::string, std::string>> run_table_rows(const RunInfo& run);

// format_results_csv(tables), then an empty line and the run's table:
// "[run]", the header "key,value" and one line per row of run_table_rows.
// The tables before it keep their keys, order and values.
std::string format_results_csv(const std::vector<LabelledTable>& tables, const RunInfo& run);

// format_results_tsv(tables), then an empty line, the title "Run", the
// header "key<TAB>value" and the rows of run_table_rows.
std::string format_results_tsv(const std::vector<LabelledTable>& tables, const RunInfo& run);

// The tables for people: the title, then the corner heading and the column
// headings, and each row's name and percentages (percent_text with the
// table's decimals) right-aligned under their headings; an empty line
// between tables.
std::string format_results_text(const std::vector<LabelledTable>& tables);

// The half-width, in percentage points, of the 95 % confidence interval of
// a percentage estimated from `iterations` independent iterations at its
// widest (p = 0.5): 1.96 * sqrt(0.25 / iterations) * 100. iterations > 0.
double precision_points(int iterations);

// "With N iterations each percentage is within ±X points of its exact value
// (95 % confidence)", X = precision_points(N) rounded to one decimal, halves
// away from zero; N is the number of completed iterations the percentages
// are of. Empty when iterations <= 0 (nothing computed yet).
std::string precision_line(int iterations);

// The progress bar's text while a run goes on: "Processing... 42 %" (the
// whole percent of `done` out of `target` iterations, never 100 before the
// end) and, once a second has passed, how long the rest takes at the pace
// so far: ", about 12 s left" or, from a minute on, ", about 3 min left".
std::string run_progress_text(int done, int target, double elapsed_seconds);
// The same for the confidence factors' pass, `elapsed_seconds` counted from
// the pass's start: "Confidence factors: 42 %, about 12 s left".
std::string confidence_progress_text(int done, int target, double elapsed_seconds);

// How long a run took: "less than 0.1 s", "0.4 s" under 10 s, "12 s" under
// a minute, then "2 min 5 s" (rounded to the shown unit).
std::string run_time_text(double seconds);

// "Confidence factors", or for a pass stopped before its end "Confidence
// factors (of the first 6000 of 50000 iterations)".
std::string confidence_title(int done, int target);

#endif

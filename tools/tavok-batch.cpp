// tavok-batch: runs a ".tvk" model through the Monte Carlo core without the
// window and prints the method's result tables, for a person (whole
// percentages under the window's headings) or, with --csv, for programs
// (exact values). Progress goes to standard error when it is a terminal.
//
// Exit status: 0 done; 1 the model cannot be read or run (the message names
// the file and the problem); 2 wrong usage; 130 interrupted.
#include "model_snapshot.h"
#include "modelfile.h"
#include "simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const USAGE =
    "usage: tavok-batch MODEL.tvk [--iterations N] [--csv]\n"
    "\n"
    "Runs the model's method (SMAA-III, SMAA-3 or SMAA-TRI) and prints its result tables.\n"
    "\n"
    "  --iterations N  run N iterations (a positive multiple of 100) instead of the\n"
    "                  model's own count\n"
    "  --csv           print exact values as comma-separated tables, each after a line\n"
    "                  with its key: [iii_rank], [pairwise], [incomp], [smaa3_rank],\n"
    "                  [cat_accept]\n"
    "  --help          show this text\n";

// Everything the command line sets; new options add a field and a branch
// in parse_options.
struct Options {
    std::string model_path;
    int iterations = 0; // 0: the model's own count
    bool csv = false;
    bool help = false;
};

struct UsageError {
    std::string message;
};

int parse_iterations(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || n <= 0 || n % 100 != 0 || n > 2000000000L)
        throw UsageError{"--iterations takes a positive multiple of 100, not \"" + text + "\""};
    return static_cast<int>(n);
}

Options parse_options(int argc, char** argv)
{
    Options o;
    bool only_paths = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option's value, given as "--name=value" or as the next argument.
        auto value = [&](const std::string& name) {
            if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0)
                return arg.substr(name.size() + 1);
            if (i + 1 >= argc)
                throw UsageError{name + " needs a value"};
            return std::string(argv[++i]);
        };
        auto is = [&](const std::string& name) {
            return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0;
        };
        if (only_paths || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!o.model_path.empty())
                throw UsageError{"only one model file, please"};
            o.model_path = arg;
        } else if (arg == "--") {
            only_paths = true;
        } else if (is("--iterations")) {
            o.iterations = parse_iterations(value("--iterations"));
        } else if (arg == "--csv") {
            o.csv = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            throw UsageError{"unknown option " + arg};
        }
    }
    if (!o.help && o.model_path.empty())
        throw UsageError{"no model file given"};
    return o;
}

// ------------------------------------------------------------- tables

// One result table as the window shows it.
struct Table {
    const char* key;     // the --csv key
    const char* heading; // the window's heading
    std::string corner;
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    std::vector<double> values; // row-major
};

std::vector<std::string> rank_headings(int n)
{
    std::vector<std::string> h;
    for (int i = 1; i <= n; ++i)
        h.push_back(std::to_string(i));
    return h;
}

std::vector<Table> result_tables(const Model& m, const SimulationTables& t)
{
    std::vector<Table> out;
    const auto& alts = m.alt_names;
    switch (m.method) {
    case SMAA_III:
        out.push_back({"iii_rank", "Rank acceptability indices", "Rank", rank_headings(t.no_alts), alts,
                       t.rank_acceptability});
        out.push_back({"pairwise", "Pair-wise winning indices", "", alts, alts, t.pairwise_winning});
        out.push_back({"incomp", "Incomparability indices", "", alts, alts, t.incomparability});
        break;
    case SMAA_3:
        out.push_back({"smaa3_rank", "Rank acceptability indices", "Rank", rank_headings(t.no_alts), alts,
                       t.rank_acceptability});
        break;
    case SMAA_TRI:
        out.push_back({"cat_accept", "Category acceptability indices", "", m.cat_names, alts,
                       t.category_acceptability});
        break;
    }
    return out;
}

// Width on a terminal: UTF-8 continuation bytes take no column.
std::size_t display_width(const std::string& s)
{
    std::size_t w = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++w;
    return w;
}

std::string pad_left(const std::string& s, std::size_t width)
{
    const std::size_t w = display_width(s);
    return w >= width ? s : std::string(width - w, ' ') + s;
}

std::string pad_right(const std::string& s, std::size_t width)
{
    const std::size_t w = display_width(s);
    return w >= width ? s : s + std::string(width - w, ' ');
}

// A percentage as a cell shows it: to the nearest whole number, halves
// away from zero.
std::string whole_percent(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
    return buf;
}

void print_text(std::ostream& out, const std::vector<Table>& tables)
{
    bool first = true;
    for (const Table& t : tables) {
        if (!first)
            out << '\n';
        first = false;
        out << t.heading << '\n';
        const std::size_t ncol = t.columns.size();
        std::size_t name_width = display_width(t.corner);
        for (const std::string& r : t.rows)
            name_width = std::max(name_width, display_width(r));
        std::vector<std::string> cells(t.values.size());
        std::vector<std::size_t> widths(ncol);
        for (std::size_t c = 0; c < ncol; ++c)
            widths[c] = display_width(t.columns[c]);
        for (std::size_t i = 0; i < t.values.size(); ++i) {
            cells[i] = whole_percent(t.values[i]);
            widths[i % ncol] = std::max(widths[i % ncol], cells[i].size());
        }
        std::string line = pad_right(t.corner, name_width);
        for (std::size_t c = 0; c < ncol; ++c)
            line += "  " + pad_left(t.columns[c], widths[c]);
        out << line << '\n';
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            line = pad_right(t.rows[r], name_width);
            for (std::size_t c = 0; c < ncol; ++c)
                line += "  " + pad_left(cells[r * ncol + c], widths[c]);
            out << line << '\n';
        }
    }
}

// A CSV field, quoted when it holds a comma, a quote, a line break or
// leading or trailing blanks.
std::string csv_field(const std::string& s)
{
    const bool quote = s.find_first_of(",\"\r\n") != std::string::npos ||
                       (!s.empty() && (s.front() == ' ' || s.back() == ' '));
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

void print_csv(std::ostream& out, const std::vector<Table>& tables)
{
    bool first = true;
    for (const Table& t : tables) {
        if (!first)
            out << '\n';
        first = false;
        out << '[' << t.key << "]\n";
        out << "alternative";
        for (const std::string& c : t.columns)
            out << ',' << csv_field(c);
        out << '\n';
        const std::size_t ncol = t.columns.size();
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            out << csv_field(t.rows[r]);
            for (std::size_t c = 0; c < ncol; ++c)
                out << ',' << format_real(t.values[r * ncol + c]);
            out << '\n';
        }
    }
}

// ------------------------------------------------------------- the run

std::atomic<bool> running{true};

extern "C" void on_interrupt(int) { running.store(false); }

// A bar on standard error, redrawn at most ten times a second.
class ProgressBar : public SimulationObserver {
public:
    explicit ProgressBar(bool enabled) : enabled(enabled), start(Clock::now()), last(start) {}

    void publish(const SimulationTables& t) override
    {
        if (!enabled)
            return;
        const auto now = Clock::now();
        const bool done = t.iterations_done >= t.iterations_target;
        if (!done && now - last < std::chrono::milliseconds(100))
            return;
        last = now;
        const double fraction = t.iterations_target > 0 ? double(t.iterations_done) / t.iterations_target : 1.0;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        const double left = fraction > 0 ? elapsed * (1 - fraction) / fraction : 0;
        const int width = 30;
        const int filled = static_cast<int>(fraction * width);
        std::fprintf(stderr, "\r[%s%s] %d/%d iterations, %.0f s left   ", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), t.iterations_done, t.iterations_target, left);
        drawn = true;
    }

    void finish()
    {
        if (drawn)
            std::fprintf(stderr, "\r%70s\r", "");
    }

private:
    using Clock = std::chrono::steady_clock;
    bool enabled;
    bool drawn = false;
    Clock::time_point start, last;
};

int fail(const std::string& path, const std::string& message)
{
    std::cerr << "tavok-batch: " << path << ": " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        options = parse_options(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "tavok-batch: " << e.message << "\n\n" << USAGE;
        return 2;
    }
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }

    Model model;
    try {
        model = read_model_file(options.model_path);
    } catch (const std::string& e) {
        return fail(options.model_path, e);
    }
    if (model.method == SMAA_2)
        return fail(options.model_path, "SMAA-2 models cannot be run");

    SimulationSnapshot snapshot = make_simulation_snapshot(model);
    if (options.iterations > 0)
        snapshot.iterations_target = options.iterations;
    const std::string refusal = check_simulation_snapshot(snapshot);
    if (!refusal.empty())
        return fail(options.model_path, refusal);

    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    ProgressBar progress(::isatty(STDERR_FILENO) == 1);
    const SimulationOutcome outcome = run_simulation(snapshot, running, progress);
    progress.finish();

    switch (outcome.status) {
    case SimulationStatus::completed:
        break;
    case SimulationStatus::cancelled:
        std::cerr << "tavok-batch: " << options.model_path << ": interrupted after "
                  << outcome.iterations_done << " iterations\n";
        return 130;
    case SimulationStatus::refused:
    case SimulationStatus::failed:
        return fail(options.model_path, outcome.message);
    }

    const std::vector<Table> tables = result_tables(model, outcome.tables);
    if (options.csv)
        print_csv(std::cout, tables);
    else
        print_text(std::cout, tables);
    std::cout.flush();
    if (!std::cout)
        return fail("standard output", "write error");
    return 0;
}

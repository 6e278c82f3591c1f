// tavok-batch: runs a ".tvk" model through the Monte Carlo core without the
// window and prints the method's result tables, for a person (whole
// percentages under the window's headings, then how precise they are) or,
// with --csv, for programs (exact values, then the [run] table of what
// produced them); with --chart it also draws the acceptability chart into a
// PNG or SVG file, with --report the whole analysis into a PDF. Progress goes to standard
// error when it is a terminal.
//
// Exit status: 0 done; 1 the model cannot be read or run (the message names
// the file and the problem); 2 wrong usage; 130 interrupted by SIGINT, 143
// ended by SIGTERM.
#include "acceptability_chart.h"
#include "analysis_report.h"
#include "file_replace.h"
#include "messages.h"
#include "model_check.h"
#include "model_snapshot.h"
#include "modelfile.h"
#include "performance_import.h"
#include "precision.h"
#include "results_text.h"
#include "simulation.h"
#include "sources.h"
#include "tavok_version.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Printed to standard output for --help, and to standard error after the message of every usage
// error, in which case the program exits with 2.
const char* const USAGE = "usage: tavok-batch MODEL.tvk [--iterations N] [--precision D] [--seed N] [--threads N]\n"
                          "                  [--no-confidence] [--csv] [--halfwidths] [--chart FILE.png|FILE.svg]\n"
                          "                  [--report FILE.pdf] [--hold LIST | --sources]\n"
                          "       tavok-batch --import TABLE.csv [--uncertainties TABLE.csv]\n"
                          "                   [--method smaa-iii|smaa-3|smaa-tri|smaa-2] --save MODEL.tvk\n"
                          "\n"
                          "Runs the model's method (SMAA-2, SMAA-III, SMAA-3 or SMAA-TRI) and prints its result\n"
                          "tables; or makes a model of a performance table.\n"
                          "\n"
                          "  --iterations N  run N iterations (a positive multiple of 100) instead of the\n"
                          "                  model's own count\n"
                          "  --precision D   stop at the first 100 iterations where every acceptability\n"
                          "                  index is within +-D points (95 %, Wilson), D from 0.1 to 5,\n"
                          "                  instead of the model's own stop; the iterations are the most\n"
                          "                  the run does, and the confidence factors' pass does as many\n"
                          "                  as the run did\n"
                          "  --seed N        seed the random numbers with N (0 to 4294967295) instead of\n"
                          "                  the model's own seed (666 unless the model sets one)\n"
                          "  --threads N     analyse on N threads (1 to 64); the default is one per core,\n"
                          "                  or one for a small model. The results do not depend on N\n"
                          "  --no-confidence skip the second pass that computes the confidence factors\n"
                          "                  (SMAA-2, SMAA-III, SMAA-3); at 50 x 20 on one thread a run\n"
                          "                  with it takes about 2.4 (SMAA-2), 2.8 (SMAA-3) or 6\n"
                          "                  (SMAA-III) times as long as without it\n"
                          "  --csv           print exact values as comma-separated tables, each after a line\n"
                          "                  with its key: [smaa2_rank], [iii_rank], [pairwise], [incomp],\n"
                          "                  [smaa3_rank], [cat_accept]; then for SMAA-2, SMAA-III and SMAA-3\n"
                          "                  [central_weights], [confidence], [holistic] and\n"
                          "                  [central_iterations] (the iterations ranked first that the\n"
                          "                  central weights rest on), empty fields where undefined;\n"
                          "                  last [run]: model, method, iterations, seed, precision,\n"
                          "                  version and date (UTC) of the run, and with a precision\n"
                          "                  stop precision_stop and most_iterations, with --hold held\n"
                          "  --halfwidths    also print each acceptability table's 95 % half-widths in\n"
                          "                  points as a table of its own ([iii_rank_halfwidth],\n"
                          "                  [pairwise_halfwidth], ...), after the result tables\n"
                          "  --chart FILE    after the run, draw the rank or category acceptability chart\n"
                          "                  into FILE, a PNG image or an SVG drawing by its extension\n"
                          "  --report FILE   after the run, write a report of the model, every result table\n"
                          "                  and the charts into FILE, a PDF (A4 or Letter by the locale)\n"
                          "  --hold LIST     hold the sources of uncertainty in LIST at their central values:\n"
                          "                  weights, measurements, thresholds, cutting-level, comma-separated\n"
                          "                  (thresholds not for SMAA-2, cutting-level only for SMAA-TRI)\n"
                          "  --sources       after the run, run the model once more with each source of\n"
                          "                  uncertainty alone uncertain and analyse it once with all held;\n"
                          "                  print each alternative's first-rank acceptability (SMAA-TRI: of\n"
                          "                  its most likely category) under each, and its rank or category\n"
                          "                  with all held; with --csv as the table [sources] before [run]\n"
                          "  --import TABLE  make a model of the performance table in a CSV file: criterion\n"
                          "                  names in the first row, alternative names in the first column,\n"
                          "                  measurements in the cells (comma, semicolon or tab separated)\n"
                          "  --uncertainties TABLE  the uncertainties, a table of the same shape\n"
                          "  --method M      the model's method: smaa-iii (the default), smaa-3, smaa-tri or\n"
                          "                  smaa-2 (whose criteria get scales that hold the table's values)\n"
                          "  --save MODEL    where --import writes the model; the criteria get the default\n"
                          "                  settings (UNIF, real, ascending, no thresholds)\n"
                          "  --help          show this text\n"
                          "  --version       show the version\n"
                          "\n"
                          "The [run] table and the report carry the date of the run, or the moment\n"
                          "SOURCE_DATE_EPOCH gives (seconds since 1970) when it is set.\n";

// Everything the command line sets; new options add a field and a branch
// in parse_options.
struct Options
{
    // The single argument that is not an option; a second such argument is a usage error.
    std::string model_path;
    int iterations = 0;     // 0: the model's own count
    double precision = 0.0; // 0: the model's own precision stop
    bool halfwidths = false;
    bool has_seed = false;
    std::uint32_t seed = 0;
    int threads = 0; // 0: the core's choice
    bool csv = false;
    bool confidence = true;  // the confidence factors' pass
    std::string chart_path;  // empty: no chart
    std::string report_path; // empty: no report
    // A set of SOURCE_* bits as parse_source_list returns it; main checks it against
    // method_source_set of the model's method before the run.
    unsigned hold = 0;       // sources held at their central values
    bool sources = false;    // the table of the sources of uncertainty
    // Making a model of a performance table instead of running one.
    std::string import_path, uncertainties_path, save_path;
    int method = SMAA_III;
    // Set by any --method, so that --method without --import is refused even when it names the
    // default method.
    bool method_given = false;
    bool help = false;
    bool version = false;
};

// Thrown by the option parsers; main catches it, prints the message and then USAGE, and exits with
// 2.
struct UsageError
{
    std::string message;
};

// Whether `text` is a whole number as the model reader takes one: digits, after
// a '+' or a '-' if `signs` holds it, and nothing else (no blanks).
bool whole_number_text(const std::string& text, const char* signs)
{
    // strchr also finds the null character that ends `signs`, so the second test keeps a leading
    // '\0' from counting as a sign. With signs "+-", "+12" gives start 1, and "12" gives 0.
    const std::size_t start = !text.empty() && std::strchr(signs, text[0]) && text[0] != '\0' ? 1 : 0;
    // At least one digit must follow the sign: "", "+" and "-" are refused, and so is " 12",
    // because of the blank. For example "+12" with "+-" is accepted and "1e3" is refused.
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// Takes a positive multiple of 100, at most 2000000000 so that it fits in an int.
int parse_iterations(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    // The text check refuses the leading blanks that strtol would skip, and errno catches overflow
    // of long. "-100" passes the text check but is refused as n <= 0, and "250" is refused because
    // 250 % 100 is 50.
    if (!whole_number_text(text, "+-") || *end != '\0' || errno != 0 || n <= 0 || n % 100 != 0 || n > 2000000000L)
        throw UsageError{"Option '--iterations': '" + text + "' is not a positive multiple of 100"};
    return static_cast<int>(n);
}

// Takes a whole number from 0 to 4294967295, with an optional '+', so that it fits std::uint32_t.
std::uint32_t parse_seed(const std::string& text)
{
    // As the seed section of a model file reads it: "+5" is 5, "-1" no seed.
    errno = 0;
    // strtoull runs only on text that passed the digit check, so a '-' never reaches it, and
    // strtoull would wrap a negative value into a large one.
    const unsigned long long n = whole_number_text(text, "+") ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    // errno catches values beyond unsigned long long, and the bound catches those beyond 32 bits.
    // For example "4294967296" is refused.
    if (!whole_number_text(text, "+") || errno != 0 || n > 4294967295ULL)
        throw UsageError{"Option '--seed': '" + text + "' is not a whole number from 0 to 4294967295"};
    return static_cast<std::uint32_t>(n);
}

// Returns the half-width in points that --precision asks for, or throws UsageError when the text
// is not digits with at most one point or precision_problem refuses the value.
double parse_precision(const std::string& text)
{
    // Digits with one decimal point, as the window takes them; no sign, no
    // exponent, whatever the locale.
    double points = -1.0;
    // The digit test refuses a sign, an exponent, a second point and a lone ".". ".5" and "5."
    // pass it and read as 0.5 and 5.
    const std::size_t point = text.find('.');
    const bool digits = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos && text != "."
        && (point == std::string::npos || text.find('.', point + 1) == std::string::npos);
    if (digits) {
        std::istringstream in(text);
        // The classic locale keeps '.' as the decimal point even when the user's locale uses
        // another mark.
        in.imbue(std::locale::classic());
        in >> points;
        // Refuses the text unless the stream read a number and consumed all of it; -1 marks such
        // text as unreadable.
        if (!in || in.peek() != std::char_traits<char>::eof())
            points = -1.0;
    }
    // Unreadable text gets the range message directly. Otherwise precision_problem decides on the
    // number, and an empty string from it accepts the value.
    const std::string problem
        = points < 0.0 ? "'" + text + "' is not a number from 0.1 to 5" : precision_problem(points, text);
    if (!problem.empty())
        throw UsageError{"Option '--precision': " + problem};
    return points;
}

// Same checks as parse_iterations, with the range 1 to MAX_SIMULATION_THREADS.
int parse_threads(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (!whole_number_text(text, "+-") || *end != '\0' || errno != 0 || n < 1 || n > MAX_SIMULATION_THREADS)
        throw UsageError{"Option '--threads': '" + text + "' is not a number from 1 to "
                         + std::to_string(MAX_SIMULATION_THREADS)};
    return static_cast<int>(n);
}

// Reads each argument once and throws UsageError at the first bad one. It then checks the
// combinations, keeping the --import mode and the run mode apart.
Options parse_options(int argc, char** argv)
{
    Options o;
    // Set by "--": every later argument is taken as the model path, even one that starts with '-'.
    bool only_paths = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option's value, given as "--name=value" or as the next argument.
        auto value = [&](const std::string& name) {
            if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0)
                return arg.substr(name.size() + 1);
            if (i + 1 >= argc)
                throw UsageError{"Option '" + name + "': a value is missing"};
            return std::string(argv[++i]);
        };
        // Matches the exact name or the name followed by '=', so "--seedling" is not "--seed".
        // Flags without a value are compared with == instead, so "--csv=1" ends as "is not an
        // option".
        auto is
            = [&](const std::string& name) { return arg == name || arg.compare(0, name.size() + 1, name + "=") == 0; };
        // An empty argument and a lone "-" count as model paths, not options.
        if (only_paths || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!o.model_path.empty())
                throw UsageError{"Only one model file is run at a time"};
            o.model_path = arg;
        } else if (arg == "--") {
            only_paths = true;
        } else if (is("--iterations")) {
            o.iterations = parse_iterations(value("--iterations"));
        } else if (is("--seed")) {
            o.seed = parse_seed(value("--seed"));
            o.has_seed = true;
        } else if (is("--chart")) {
            o.chart_path = value("--chart");
            if (o.chart_path.empty())
                throw UsageError{"Option '--chart': the file name is missing"};
        } else if (is("--report")) {
            o.report_path = value("--report");
            if (o.report_path.empty())
                throw UsageError{"Option '--report': the file name is missing"};
        } else if (is("--precision")) {
            o.precision = parse_precision(value("--precision"));
        } else if (is("--hold")) {
            const std::string list = value("--hold");
            // parse_source_list reports a bad list by throwing a std::string, which becomes a
            // usage error here.
            try {
                o.hold = parse_source_list(list);
            } catch (const std::string&) {
                throw UsageError{"Option '--hold': '" + list
                                 + "' is not a list of weights, measurements, thresholds and cutting-level"};
            }
        } else if (arg == "--sources") {
            o.sources = true;
        } else if (arg == "--csv") {
            o.csv = true;
        } else if (arg == "--halfwidths") {
            o.halfwidths = true;
        } else if (arg == "--no-confidence") {
            o.confidence = false;
        } else if (is("--threads")) {
            o.threads = parse_threads(value("--threads"));
        } else if (is("--import")) {
            o.import_path = value("--import");
        } else if (is("--uncertainties")) {
            o.uncertainties_path = value("--uncertainties");
        } else if (is("--save")) {
            o.save_path = value("--save");
        } else if (is("--method")) {
            const std::string m = value("--method");
            o.method_given = true;
            if (m == "smaa-iii")
                o.method = SMAA_III;
            else if (m == "smaa-3")
                o.method = SMAA_3;
            else if (m == "smaa-tri")
                o.method = SMAA_TRI;
            else if (m == "smaa-2")
                o.method = SMAA_2;
            else
                throw UsageError{"Option '--method': '" + m + "' is not smaa-iii, smaa-3, smaa-tri or smaa-2"};
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            throw UsageError{"'" + arg + "' is not an option"};
        }
    }
    // --help and --version skip the combination checks, so "--help --import T" still prints the
    // help.
    if (o.help || o.version)
        return o;
    // Import mode needs both --import and --save and refuses every run option, including a model
    // path.
    if (!o.import_path.empty() || !o.save_path.empty()) {
        if (o.import_path.empty() || o.save_path.empty())
            throw UsageError{"Options '--import' and '--save' go together"};
        if (!o.model_path.empty() || o.iterations || o.has_seed || o.threads || o.csv || !o.chart_path.empty()
            || !o.report_path.empty() || !o.confidence || o.precision > 0.0 || o.halfwidths || o.hold || o.sources)
            throw UsageError{"Option '--import' makes a model and runs nothing; run the saved model afterwards"};
    } else {
        // Run mode refuses the import-only options and needs a model file.
        if (!o.uncertainties_path.empty() || o.method_given)
            throw UsageError{"Options '--uncertainties' and '--method' go with '--import'"};
        if (o.model_path.empty())
            throw UsageError{"No model file is given"};
        // --sources holds each source in turn itself, so a fixed --hold cannot go with it.
        if (o.hold && o.sources)
            throw UsageError{
                "Options '--hold' and '--sources' do not go together; '--sources' holds each source in turn"};
    }
    return o;
}

// ------------------------------------------------------------- the run

std::atomic<bool> running{true};
// The signal that stopped the run, 0 while none has.
volatile std::sig_atomic_t stop_signal = 0;
// Whether the run is going on: a signal then stops it, and the program ends
// after it with 130 or 143.
volatile std::sig_atomic_t run_going = 0;

// SIGINT and SIGTERM: during the run, stop it; at any other time (reading,
// printing, saving a model or a chart) end at once with the same status,
// after removing the new file of a save in progress.
extern "C" void on_interrupt(int signal)
{
    // During a run the handler only records the signal and clears `running`. run_simulation then
    // returns early, and main exits with 128 plus the signal.
    if (run_going) {
        stop_signal = signal;
        running.store(false);
        return;
    }
    // Outside a run the handler removes the new file of a save in progress and exits at once. The
    // message goes out with write and the exit with _exit instead of streams and exit: SIGINT
    // gives 130, SIGTERM 143.
    remove_unfinished_replacement();
    static const char message[] = "tavok-batch: Interrupted\n";
    // A failed write changes nothing, since the process ends next either way.
    ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    ::_exit(128 + signal);
}

// Why an output file (a chart, a report) could not be written at `path`,
// checked before the run; empty when its folder exists and may be written to.
std::string output_path_problem(const std::string& path)
{
    // Checks the folder that will hold the file: it must exist, be a directory, and allow both
    // writing and searching, which creating a file in it needs.
    const std::string folder = folder_of(path);
    struct stat st;
    int error = 0;
    if (::stat(folder.c_str(), &st) != 0)
        error = errno;
    else if (!S_ISDIR(st.st_mode))
        error = ENOTDIR;
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
        error = errno;
    // Only a problem with the folder names the folder in the message; a path that is itself a
    // directory gives EISDIR without it. For example "out/c.png" with no folder "out" names "out".
    const bool folder_refuses = error != 0;
    if (!folder_refuses && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        error = EISDIR;
    if (error == 0)
        return std::string();
    return "Cannot be opened for writing (" + system_reason(error)
        + (folder_refuses ? " in the folder '" + folder + "'" : std::string()) + ")";
}

// A bar on standard error, redrawn at most ten times a second.
class ProgressBar : public SimulationObserver
{
public:
    // `start` times the whole run for the estimate, and `last` spaces the redraws 100 ms apart.
    explicit ProgressBar(bool on_terminal) : enabled(on_terminal), start(Clock::now()), last(start) { }

    void publish(const SimulationTables& t) override
    {
        // Off when standard error is not a terminal, so redirected error output gets no bar and
        // finish prints nothing.
        if (!enabled)
            return;
        const auto now = Clock::now();
        // The publication that ends both passes is drawn even inside the 100 ms, so the bar ends
        // full.
        const bool done = t.iterations_done >= t.iterations_target && t.confidence_done >= t.confidence_target;
        if (!done && now - last < std::chrono::milliseconds(100))
            return;
        last = now;
        // Both passes make one bar: the run's iterations, then the confidence
        // factors' (as many again).
        const int target = t.iterations_target + t.confidence_target;
        const int done_so_far = t.iterations_done + t.confidence_done;
        // A zero target counts as done, so the division never runs on zero.
        const double fraction = target > 0 ? double(done_so_far) / target : 1.0;
        const double elapsed = std::chrono::duration<double>(now - start).count();
        // With nothing done there is no rate yet, so 0 seconds are shown.
        const double left = fraction > 0 ? elapsed * (1 - fraction) / fraction : 0;
        const int width = 30;
        const int filled = static_cast<int>(fraction * width);
        // The first pass is labelled by iterations until it ends; a run without a confidence pass
        // never changes label.
        if (t.iterations_done < t.iterations_target || t.confidence_target == 0)
            std::fprintf(stderr, "\r[%s%s] %d/%d iterations, %.0f s left   ", std::string(filled, '#').c_str(),
                         std::string(width - filled, '.').c_str(), t.iterations_done, t.iterations_target, left);
        else
            std::fprintf(stderr, "\r[%s%s] confidence factors %d/%d, %.0f s left   ", std::string(filled, '#').c_str(),
                         std::string(width - filled, '.').c_str(), t.confidence_done, t.confidence_target, left);
        drawn = true;
    }

    // Blanks the bar's line and returns the cursor to its start, so the messages that follow start
    // on a clean line.
    void finish()
    {
        if (drawn)
            std::fprintf(stderr, "\r%80s\r", "");
    }

private:
    using Clock = std::chrono::steady_clock;
    bool enabled;
    bool drawn = false;
    Clock::time_point start, last;
};

// Progress of the --sources runs on standard error, a line redrawn at most
// ten times a second.
class SourcesProgress : public SourcesObserver
{
public:
    explicit SourcesProgress(bool on_terminal) : enabled(on_terminal) { }
    // `run` counts from zero and is shown from one. A call with done >= target is drawn even
    // inside the 100 ms.
    void progress(int run, int runs, int done, int target) override
    {
        // `last` starts at the clock's epoch, so the first call always draws.
        const auto now = std::chrono::steady_clock::now();
        if (!enabled || (done < target && now - last < std::chrono::milliseconds(100)))
            return;
        last = now;
        std::fprintf(stderr, "\rsources: run %d of %d, %d/%d iterations   ", run + 1, runs, done, target);
        drawn = true;
    }
    void finish()
    {
        if (drawn)
            std::fprintf(stderr, "\r%80s\r", "");
    }

private:
    bool enabled;
    bool drawn = false;
    std::chrono::steady_clock::time_point last;
};

// "tavok-batch: File 'PATH', line 3, ...: what" on standard error.
int fail(const std::string& path, const std::string& message)
{
    // Returns 1, the exit status for a model that cannot be read or run, so callers can `return
    // fail(...)`. main also calls it once per problem of a model.
    std::cerr << "tavok-batch: " << at_place("File '" + path + "'", message) << '\n';
    return 1;
}

// --import TABLE [--uncertainties TABLE] --save MODEL.
int import_table(const Options& options)
{
    // tables[1] and paths[1] hold the uncertainties and are used only when --uncertainties was
    // given; tables[0] holds the measurements.
    PerformanceTable tables[2];
    const std::string* paths[2] = {&options.import_path, &options.uncertainties_path};
    for (int i = 0; i < 2; ++i) {
        if (paths[i]->empty())
            continue;
        try {
            tables[i] = read_performance_table(read_table_file(*paths[i]));
        } catch (const std::string& e) {
            // A read error names the file that could not be read.
            return fail(*paths[i], e);
        }
    }
    Model model;
    try {
        // The model starts as the default model of the chosen method, and import_performance_table
        // fills it from the table, adding the uncertainties when a second table was read.
        model = import_performance_table(make_default_model(options.method, 1, 1, 3), tables[0],
                                         options.uncertainties_path.empty() ? nullptr : &tables[1]);
    } catch (const std::string& e) {
        // An import error is put on the uncertainties file when one is given, otherwise on the
        // table file.
        return fail(options.uncertainties_path.empty() ? options.import_path : options.uncertainties_path, e);
    }
    try {
        // A save error names the path of --save.
        write_model_file(model, options.save_path);
    } catch (const std::string& e) {
        return fail(options.save_path, e);
    }
    return 0;
}

} // namespace

// Parses the options, answers --help and --version, and fixes the date of the run. It installs the
// signal handlers, then either imports a table or reads, checks and runs a model and writes its
// results, chart and report.
int main(int argc, char** argv)
{
    Options options;
    try {
        options = parse_options(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "tavok-batch: " << e.message << "\n\n" << USAGE;
        // Every usage error exits with 2.
        return 2;
    }
    if (options.help) {
        std::cout << USAGE;
        return 0;
    }
    if (options.version) {
        std::cout << "tavok-batch " TAVOK_VERSION "\n";
        return 0;
    }
    // The date the outputs carry: now, or for outputs that must come out the
    // same on every run (kept under version control, built reproducibly) the
    // moment SOURCE_DATE_EPOCH gives in seconds since 1970.
    std::time_t run_date = std::time(nullptr);
    // SOURCE_DATE_EPOCH, when set, replaces the current time. It must be digits without a sign and
    // within the bound in the message; otherwise the program exits with 2, like a usage error.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        errno = 0;
        const unsigned long long seconds = std::strtoull(epoch, nullptr, 10);
        if (!whole_number_text(epoch, "") || errno != 0 || seconds > 253402300799ULL) {
            std::cerr << "tavok-batch: Environment variable 'SOURCE_DATE_EPOCH': '" << epoch
                      << "' is not a whole number of seconds up to 253402300799\n";
            return 2;
        }
        run_date = static_cast<std::time_t>(seconds);
    }
    // The handlers are installed after option parsing. From then on a signal outside a run ends
    // the program at once with 130 or 143.
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);

    // Import mode ends here and runs no model.
    if (!options.import_path.empty())
        return import_table(options);

    Model model;
    try {
        model = read_model_file(options.model_path);
    } catch (const std::string& e) {
        // When foreign_file_note returns a non-empty note, it replaces the reader's message and
        // points to --import.
        const std::string note = foreign_file_note(options.model_path, "--import makes a model of a table");
        return fail(options.model_path, note.empty() ? e : note);
    }
    // Every rule the model breaks, all at once.
    const std::vector<std::string> problems = check_model_for_run(model);
    // Every problem is printed on its own line before the exit with 1, so the user sees all of
    // them at once.
    if (!problems.empty()) {
        for (const std::string& p : problems)
            fail(options.model_path, p);
        return 1;
    }
    // Scales the measurements reach beyond: the analyst may mean them.
    for (const std::string& w : scale_warnings(model))
        std::cerr << "tavok-batch: " << at_place("File '" + options.model_path + "'", w) << "; the run goes on\n";

    // A chart or report file that cannot be written fails before a long run,
    // not after.
    if (!options.chart_path.empty()) {
        // The extension is checked before the folder, so a wrong file type is reported even in a
        // writable folder.
        const std::string problem = chart_file_type(options.chart_path) == ChartFileType::unknown
            ? "Unknown chart file type; the name must end in .png or .svg"
            : output_path_problem(options.chart_path);
        if (!problem.empty())
            return fail(options.chart_path, problem);
    }
    if (!options.report_path.empty()) {
        // Same checks as for the chart: a ".pdf" name first, then the folder.
        const std::string problem = !report_file_name(options.report_path)
            ? "Unknown report file type; the name must end in .pdf"
            : output_path_problem(options.report_path);
        if (!problem.empty())
            return fail(options.report_path, problem);
    }

    // Sources the method does not have cannot be held.
    if (const unsigned foreign = options.hold & ~method_source_set(model.method)) {
        // `names` joins the refused sources with " or ". `own` joins the method's sources with ",
        // " and puts " and " before the last, so three sources A, B and C read "A, B and C".
        std::string names, own;
        for (unsigned source : {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS, SOURCE_THRESHOLDS, SOURCE_CUTTING_LEVEL})
            if (foreign & source)
                names += (names.empty() ? "" : " or ") + source_name(source);
        const std::vector<unsigned> sources = method_sources(model.method);
        for (std::size_t i = 0; i < sources.size(); ++i)
            own += (i == 0 ? "" : i + 1 == sources.size() ? " and " : ", ") + source_name(sources[i]);
        return fail(options.model_path,
                    method_name(model.method) + " has no " + names + " to hold; its sources are " + own);
    }

    // The model's own iterations, seed and precision stop stay unless the command line gives a
    // value.
    SimulationSnapshot snapshot = make_simulation_snapshot(model);
    if (options.iterations > 0)
        snapshot.iterations_target = options.iterations;
    if (options.has_seed)
        snapshot.seed = options.seed;
    if (options.precision > 0.0)
        snapshot.precision = options.precision;
    // The confidence pass and the held sources are always taken from the options, whose defaults
    // are on and none.
    snapshot.confidence = options.confidence;
    snapshot.held = options.hold;
    // What the output says of how the run drew: the weights' sampler and
    // what is held.
    std::vector<std::string> notes{weight_sampling_note(snapshot)};
    notes.push_back(held_sources_note(snapshot));
    notes.push_back(held_weights_note(snapshot));

    // The bar is drawn only when standard error is a terminal.
    ProgressBar progress(::isatty(STDERR_FILENO) == 1);
    // Set only around run_simulation, so a signal in this window stops the run and the program
    // does not exit from inside the handler.
    run_going = 1;
    // A thread count of 0 leaves the choice of threads to the core.
    const SimulationOutcome outcome = run_simulation(snapshot, running, progress, options.threads);
    run_going = 0;
    progress.finish();

    switch (outcome.status) {
    case SimulationStatus::completed:
        // A signal that arrives as the last iteration ends leaves the status completed; it still
        // counts as an interruption.
        if (stop_signal == 0)
            break;
        [[fallthrough]]; // stopped as the last iteration ended: interrupted all the same
    case SimulationStatus::cancelled:
        // The first pass is unfinished when iterations_done is short of the target; otherwise the
        // stop came in the confidence factors' pass.
        if (outcome.iterations_done < outcome.tables.iterations_target)
            std::cerr << "tavok-batch: File '" << options.model_path << "': interrupted after "
                      << outcome.iterations_done << " iterations\n";
        else
            std::cerr << "tavok-batch: File '" << options.model_path << "': interrupted after "
                      << outcome.tables.confidence_done << " iterations of the confidence factors' pass\n";
        // SIGTERM gives 143; any other recorded signal, or none, gives 130.
        return stop_signal == SIGTERM ? 128 + SIGTERM : 128 + SIGINT;
    case SimulationStatus::refused:
        // The core refused the model, and its message says why.
        return fail(options.model_path, outcome.message);
    }

    // The sources of uncertainty: the run just made is the one with
    // everything uncertain.
    SourcesOutcome sources;
    // The finished run's tables are passed in so that run_sources uses them as the run with every
    // source uncertain.
    if (options.sources) {
        SourcesProgress sources_progress(::isatty(STDERR_FILENO) == 1);
        run_going = 1;
        sources = run_sources(snapshot, running, sources_progress, options.threads, &outcome.tables);
        run_going = 0;
        sources_progress.finish();
        if (sources.status == SimulationStatus::refused)
            return fail(options.model_path, sources.message);
        // A signal that arrives after run_sources has returned still counts as an interruption.
        if (sources.status == SimulationStatus::cancelled || stop_signal != 0) {
            std::cerr << "tavok-batch: File '" << options.model_path << "': interrupted in the runs of '--sources'\n";
            return stop_signal == SIGTERM ? 128 + SIGTERM : 128 + SIGINT;
        }
    }

    // The tables without half-widths; the chart and the report are made from these.
    const std::vector<LabelledTable> tables
        = make_result_tables(outcome.tables, model.alt_names, model.cat_names, snapshot.criterion_names);
    RunInfo run;
    // find_last_of returns npos when there is no '/', and npos + 1 is 0, so the whole path is
    // kept.
    run.model = options.model_path.substr(options.model_path.find_last_of('/') + 1);
    run.method = snapshot.method;
    run.iterations = outcome.tables.iterations_done;
    run.seed = snapshot.seed;
    run.version = TAVOK_VERSION;
    run.date = utc_date_text(run_date);
    run.precision_stop = snapshot.precision;
    // most_iterations is filled only with a precision stop; otherwise it is 0.
    run.most_iterations = snapshot.precision > 0.0 ? snapshot.iterations_target : 0;
    run.held = held_sources_text(snapshot);
    const std::string stop_text
        = snapshot.precision > 0.0 ? precision_stop_text(outcome.tables, snapshot.precision) : std::string();
    // The half-widths follow the result tables, before the [run] table.
    std::vector<LabelledTable> printed = tables;
    // The half-width tables are computed from the iterations actually done, which a precision stop
    // may make fewer than the target.
    if (options.halfwidths)
        for (LabelledTable& h : half_width_tables(tables, outcome.tables.iterations_done))
            printed.push_back(std::move(h));
    std::string output;
    if (options.sources)
        notes.push_back(sources_weights_note(sources.result));
    // Only the non-empty notes are printed.
    notes.erase(std::remove(notes.begin(), notes.end(), std::string()), notes.end());
    // With --csv, standard output carries only the tables, and the notes and the stop text go to
    // standard error. The [sources] table sits between the result tables and [run]; the [run]
    // table is written by formatting an empty list of tables with `run`.
    if (options.csv) {
        if (options.sources)
            output = format_results_csv(printed) + '\n'
                + format_sources_csv(sources.result, model.alt_names, model.cat_names) + '\n'
                + format_results_csv(std::vector<LabelledTable>(), run);
        else
            output = format_results_csv(printed, run);
        if (!stop_text.empty())
            std::cerr << "tavok-batch: " << stop_text << '\n';
        for (const std::string& note : notes)
            std::cerr << "tavok-batch: " << note << '\n';
    } else {
        // In text form the precision line, the stop text, the sources table and the notes all go
        // to standard output.
        output = format_results_text(printed) + '\n' + precision_line(outcome.tables.iterations_done) + '\n';
        if (!stop_text.empty())
            output += stop_text + '\n';
        if (options.sources)
            output += '\n' + format_sources_text(sources.result, model.alt_names, model.cat_names) + '\n';
        for (const std::string& note : notes)
            output += note + '\n';
    }
    // errno still holds the reason from the failed write.
    if (!write_all(STDOUT_FILENO, output)) {
        std::cerr << "tavok-batch: Standard output: cannot be written (" << system_reason(errno) << ")\n";
        return 1;
    }

    if (!options.chart_path.empty()) {
        // A null result means the method's tables contain no acceptability table, which fails
        // after the results have already been printed.
        const LabelledTable* chart_table = find_acceptability_table(tables);
        if (!chart_table)
            return fail(options.model_path, "The method has no acceptability table to chart");
        try {
            save_acceptability_chart(options.chart_path, *chart_table);
        } catch (const std::string& e) {
            return fail(options.chart_path, e);
        }
    }
    if (!options.report_path.empty()) {
        try {
            // The report gets the tables without half-widths and a paper size taken from the
            // locale.
            save_analysis_report(options.report_path, model, tables, run, locale_paper_size());
        } catch (const std::string& e) {
            return fail(options.report_path, e);
        }
    }
    // Every output was written.
    return 0;
}

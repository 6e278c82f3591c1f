// Result tables as text: the tables each method gives, the exact CSV bytes
// (quoting, shortest exact numbers, gaps between tables), the clipboard text
// read back to the same numbers, the aligned text with its rounding, and the
// precision line. Small hand-made tables, no run.
#include "results_text.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tables of a completed run on two criteria, with the confidence pass.
SimulationTables tables_of(int method, int alts, int cats)
{
    // The last argument of reset keeps the confidence table; the skipped case below passes false
    // and loses it. The 2 is the criterion count, matching crits.
    SimulationTables t;
    t.reset(method, alts, cats, 2, true);
    // Done equals target for both counts, so no table title says the run was cut short.
    t.iterations_done = t.iterations_target = 100;
    t.confidence_done = t.confidence_target = 100;
    return t;
}

// Criterion names become the column headings of the central-weights table.
const std::vector<std::string> crits = {"Cost", "Speed"};

} // namespace

TEST(ResultTables, EachMethodGivesItsTablesInTheWindowsOrder)
{
    // Expected keys and titles, in order, for one method's result tables.
    struct Case
    {
        int method;
        std::vector<std::string> keys;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {SMAA_III,
         {"iii_rank", "pairwise", "incomp", "central_weights", "confidence", "holistic", "central_iterations"},
         {"Rank acceptability indices", "Pair-wise winning indices", "Incomparability indices", "Central weights",
          "Confidence factors", "Holistic acceptability indices", "Iterations the central weights rest on"}},
        {SMAA_3,
         {"smaa3_rank", "central_weights", "confidence", "holistic", "central_iterations"},
         {"Rank acceptability indices", "Central weights", "Confidence factors", "Holistic acceptability indices",
          "Iterations the central weights rest on"}},
        {SMAA_TRI, {"cat_accept"}, {"Category acceptability indices"}},
        {SMAA_2,
         {"smaa2_rank", "central_weights", "confidence", "holistic", "central_iterations"},
         {"Rank acceptability indices", "Central weights", "Confidence factors", "Holistic acceptability indices",
          "Iterations the central weights rest on"}},
    };
    const std::vector<std::string> alts = {"A", "B", "C"};
    const std::vector<std::string> cats = {"Bad", "Good"};
    // Every table must have one row per alternative, and its values are stored row by row: rows
    // times columns values in all.
    for (const Case& c : cases) {
        const auto tables = make_result_tables(tables_of(c.method, 3, 2), alts, cats, crits);
        std::vector<std::string> keys, titles;
        for (const LabelledTable& t : tables) {
            keys.push_back(t.key);
            titles.push_back(t.title);
            EXPECT_EQ(alts, t.rows) << t.key;
            EXPECT_EQ(t.rows.size() * t.columns.size(), t.values.size()) << t.key;
        }
        EXPECT_EQ(c.keys, keys) << "method " << c.method;
        EXPECT_EQ(c.titles, titles) << "method " << c.method;
        // Here the table for the chart is always the method's first table: the rank table, or the
        // category table for SMAA-TRI.
        const LabelledTable* chart = find_acceptability_table(tables);
        if (c.keys.empty())
            EXPECT_EQ(nullptr, chart);
        else
            EXPECT_EQ(c.keys.front(), chart ? chart->key : "(none)");
    }

    SimulationTables tri = tables_of(SMAA_TRI, 3, 2);
    // Row-major by alternative, then category: 3 alternatives by 2 categories.
    tri.category_acceptability = {10, 90, 100, 0, 37.5, 62.5};
    const auto t = make_result_tables(tri, alts, cats, {});
    EXPECT_EQ(cats, t[0].columns);
    // Alternative 2, category 1 is element 2 * 2 + 1 = 5 of the row-major values, which is 62.5.
    EXPECT_EQ(62.5, t[0].value(2, 1));

    // SMAA-III's tables by index: 0 ranks, 1 pair-wise, 3 central weights, 4 confidence. Rank
    // headings run from 1 to the alternative count, under the corner word Rank.
    const auto iii = make_result_tables(tables_of(SMAA_III, 3, 0), alts, {}, crits);
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), iii[0].columns);
    EXPECT_EQ("Rank", iii[0].corner);
    EXPECT_EQ(alts, iii[1].columns);
    EXPECT_EQ(crits, iii[3].columns);
    EXPECT_EQ(std::vector<std::string>{"value"}, iii[4].columns);

    // Without the confidence pass its table is left out; cut short, its
    // title says how many iterations the factors rest on.
    SimulationTables skipped;
    skipped.reset(SMAA_3, 3, 0, 2, false);
    // Five SMAA-3 tables less the confidence one.
    EXPECT_EQ(4u, make_result_tables(skipped, alts, {}, crits).size());
    SimulationTables cut = tables_of(SMAA_3, 3, 0);
    cut.confidence_done = 200;
    cut.confidence_target = 1000;
    EXPECT_EQ("Confidence factors (of the first 200 of 1000 iterations)",
              make_result_tables(cut, alts, {}, crits)[2].title);
}

TEST(ResultTables, UndefinedFiguresAreEmptyInCsvAndADashForPeople)
{
    // A is always first and B always second. B's central weights and confidence are NaN because it
    // was never first.
    SimulationTables t = tables_of(SMAA_2, 2, 0);
    t.rank_acceptability = {100, 0, 0, 100};
    t.central_weights = {200.0 / 3, 100.0 / 3, std::nan(""), std::nan("")};
    t.confidence = {100, std::nan("")};
    t.holistic = {100, 0};
    // The central_iterations table is derived from the rank table: A first in 100 % of 100
    // iterations gives 100, and B gives 0.
    const auto tables = make_result_tables(t, {"A", "B"}, {}, crits);
    // The CSV keeps every digit (200.0 / 3 prints as 66.66666666666667) and writes NaN as an empty
    // cell. Tables are separated by one blank line, and there is none after the last.
    EXPECT_EQ("[smaa2_rank]\n"
              "alternative,1,2\n"
              "A,100,0\n"
              "B,0,100\n"
              "\n"
              "[central_weights]\n"
              "alternative,Cost,Speed\n"
              "A,66.66666666666667,33.333333333333336\n"
              "B,,\n"
              "\n"
              "[confidence]\n"
              "alternative,value\n"
              "A,100\n"
              "B,\n"
              "\n"
              "[holistic]\n"
              "alternative,value\n"
              "A,100\n"
              "B,0\n"
              "\n"
              "[central_iterations]\n"
              "alternative,iterations\n"
              "A,100\n"
              "B,0\n",
              format_results_csv(tables));
    // The aligned text rounds central weights and confidence to one decimal and shows NaN as a
    // dash, right-aligned under its heading.
    const std::string text = format_results_text(tables);
    EXPECT_NE(std::string::npos, text.find("Central weights\n   Cost  Speed\nA  66.7   33.3\nB     -      -\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("A  100.0\nB      -\n")) << text;

    // One value, a decimal count and the expected text from percent_text.
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    // 12.5 at no decimals gives 13, and 99.96 at one decimal carries into 100.0. NaN gives a dash
    // at any precision.
    const Case cases[] = {{33.35, 1, "33.4"}, {0.04, 1, "0.0"},       {99.96, 1, "100.0"},
                          {12.5, 0, "13"},    {std::nan(""), 0, "-"}, {std::nan(""), 1, "-"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, percent_text(c.value, c.decimals)) << c.value;
}

// Two tables, names that need quoting, values that need every digit.
std::vector<LabelledTable> fixture()
{
    // Values are row-major, so value(1, 0) of the first table is 12.5. The second table has an
    // empty corner and names with a comma, a leading space and a tab.
    return {
        {"smaa3_rank",
         "Rank acceptability indices",
         "Rank",
         {"1", "2"},
         {"Plain", "Vendor \"B\", Ltd"},
         {100.0 / 3, 200.0 / 3, 12.5, 87.5}},
        {"pairwise", "Pair-wise winning indices", "", {"x,y", " padded"}, {"x,y", "tab\there"}, {0, 1e-5, 99.99, 0}},
    };
}

TEST(ResultsCsv, ExactBytes)
{
    // In these bytes a field is quoted when it holds a comma, a double quote or a leading space,
    // with inner quotes doubled. A tab alone leaves it unquoted. The header starts with
    // "alternative" whatever the corner says, and 1e-5 prints as 1e-05.
    EXPECT_EQ("[smaa3_rank]\n"
              "alternative,1,2\n"
              "Plain,33.333333333333336,66.66666666666667\n"
              "\"Vendor \"\"B\"\", Ltd\",12.5,87.5\n"
              "\n"
              "[pairwise]\n"
              "alternative,\"x,y\",\" padded\"\n"
              "\"x,y\",0,1e-05\n"
              "tab\there,99.99,0\n",
              format_results_csv(fixture()));
    // With no tables the CSV is empty, not even a header.
    EXPECT_EQ("", format_results_csv({}));
}

// The [run] table ends the CSV and the clipboard text after the tables,
// which keep their bytes; names that need quoting are quoted; no iterations,
// no precision.
TEST(ResultsCsv, RunTableEndsCsvAndClipboardText)
{
    RunInfo run;
    run.model = "site, \"north\".tvk";
    run.method = SMAA_TRI;
    run.iterations = 10000;
    // The largest unsigned 32-bit value must print in full, not as a negative int.
    run.seed = 4294967295u;
    run.version = "1.0";
    run.date = utc_date_text(1800000000);
    // The run table follows the tables' unchanged bytes after one blank line. Its precision of
    // 0.98 belongs to the 10000 iterations.
    EXPECT_EQ(format_results_csv(fixture())
                  + "\n[run]\n"
                    "key,value\n"
                    "model,\"site, \"\"north\"\".tvk\"\n"
                    "method,SMAA-TRI\n"
                    "iterations,10000\n"
                    "seed,4294967295\n"
                    "precision,0.98\n"
                    "version,1.0\n"
                    "date,2027-01-15T08:00:00Z\n",
              format_results_csv(fixture(), run));
    // In the TSV the title "Run" takes the place of [run], and the tab inside the model name
    // becomes a space, so the row still splits into exactly two cells.
    run.model = "tab\there.tvk";
    EXPECT_EQ(format_results_tsv(fixture())
                  + "\nRun\n"
                    "key\tvalue\n"
                    "model\ttab here.tvk\n"
                    "method\tSMAA-TRI\n"
                    "iterations\t10000\n"
                    "seed\t4294967295\n"
                    "precision\t0.98\n"
                    "version\t1.0\n"
                    "date\t2027-01-15T08:00:00Z\n",
              format_results_tsv(fixture(), run));

    // For one method and iteration count, the expected model text, method name and precision cell
    // from run_table_rows.
    struct Case
    {
        int method;
        int iterations;
        const char* model;
        const char* name;
        const char* precision;
    };
    // Precision is shown to two decimals with a trailing zero kept. The figures agree with 98 /
    // sqrt(n): 98 / sqrt(100) = 9.80, 98 / sqrt(2000) = 2.19 and 98 / sqrt(50000) = 0.44. Zero
    // iterations give an empty cell.
    const Case cases[] = {
        {SMAA_2, 100, "", "SMAA-2", "9.80"},
        {SMAA_III, 2000, "a.tvk", "SMAA-III", "2.19"},
        {SMAA_3, 50000, "a.tvk", "SMAA-3", "0.44"},
        {SMAA_III, 0, "a.tvk", "SMAA-III", ""},
    };
    for (const Case& c : cases) {
        RunInfo r;
        r.method = c.method;
        r.iterations = c.iterations;
        r.model = c.model;
        // Seven rows in the order the CSV above shows: model, method, iterations, seed, precision,
        // version, date. An empty model name reads as "unsaved".
        const auto rows = run_table_rows(r);
        ASSERT_EQ(7u, rows.size());
        EXPECT_EQ(*c.model ? c.model : "unsaved", rows[0].second);
        EXPECT_EQ(c.name, rows[1].second);
        EXPECT_EQ(c.precision, rows[4].second) << c.iterations;
    }
    // With no result tables the CSV is the run table alone, with no blank line before it.
    EXPECT_EQ("[run]\nkey,value\nmodel,unsaved\nmethod,SMAA-III\niterations,0\nseed,0\nprecision,\nversion,\ndate,\n",
              format_results_csv({}, RunInfo{"", SMAA_III, 0, 0, "", ""}));
    // utc_date_text takes seconds since the Unix epoch. The second case is the last second of a
    // leap day.
    EXPECT_EQ("1970-01-01T00:00:00Z", utc_date_text(0));
    EXPECT_EQ("2000-02-29T23:59:59Z", utc_date_text(951868799));
}

TEST(ResultsCsv, SavedFileHoldsExactlyTheCsvOrTheErrorSaysWhy)
{
    // mkdtemp fills in the X's and creates the folder; it is removed with rmdir at the end.
    char templ[] = "/tmp/tavok-results-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(templ));
    const std::string dir = templ;
    const auto tables = fixture();

    const std::string path = dir + "/results.csv";
    {
        // An existing longer file: the save must truncate it, or its tail would remain after the
        // CSV.
        std::ofstream old(path);
        old << "an older, longer file that the export replaces\n\n\n\n\n\n\n\n";
    }
    ASSERT_NO_THROW(save_results_csv(path, tables));
    // Read in binary so the comparison sees the bytes exactly as written.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(format_results_csv(tables), std::string(std::istreambuf_iterator<char>(in), {}));
    std::remove(path.c_str());

    struct Case
    {
        std::string path;
        std::string message;
    };
    // Errors are thrown as std::string. A missing folder is named in the message, while a folder
    // and a character device are refused by their kind.
    const Case cases[] = {
        {dir + "/missing/results.csv",
         "Cannot be opened for writing (no such file or directory in the folder '" + dir + "/missing')"},
        {dir, "Cannot be opened for writing (is a directory)"},
        {"/dev/full", "Cannot be opened for writing (not a regular file)"},
    };
    for (const Case& c : cases) {
        try {
            save_results_csv(c.path, tables);
            ADD_FAILURE() << c.path << ": no error";
        } catch (const std::string& e) {
            EXPECT_EQ(c.message, e) << c.path;
        }
    }
    // The refused save must leave /dev/full a character device, neither removed nor replaced by a
    // regular file.
    struct stat st;
    EXPECT_EQ(0, ::stat("/dev/full", &st)) << "the device was removed";
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    ::rmdir(dir.c_str());
}

TEST(ResultsTsv, CellsReadBackToTheSameNumbers)
{
    const auto tables = fixture();
    const std::string tsv = format_results_tsv(tables);
    // The TSV uses a title line instead of [key] and leaves names unquoted; the tab in "tab\there"
    // becomes a space.
    EXPECT_EQ("Rank acceptability indices\n"
              "alternative\t1\t2\n"
              "Plain\t33.333333333333336\t66.66666666666667\n"
              "Vendor \"B\", Ltd\t12.5\t87.5\n"
              "\n"
              "Pair-wise winning indices\n"
              "alternative\tx,y\t padded\n"
              "x,y\t0\t1e-05\n"
              "tab here\t99.99\t0\n",
              tsv);

    // Every row splits at tabs into its name and exactly its values.
    std::istringstream in(tsv);
    std::string line;
    for (const LabelledTable& t : tables) {
        std::getline(in, line); // title
        std::getline(in, line); // header
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            std::getline(in, line);
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');)
                cells.push_back(cell);
            // Because tabs in names were turned into spaces, each row has exactly its values plus
            // the name cell.
            ASSERT_EQ(t.columns.size() + 1, cells.size()) << line;
            for (std::size_t c = 0; c < t.columns.size(); ++c)
                EXPECT_EQ(t.value(r, c), std::strtod(cells[c + 1].c_str(), nullptr)) << line;
        }
        std::getline(in, line); // gap
    }
}

TEST(ResultsText, WholePercentagesRightAlignedUnderTheirHeadings)
{
    // Each column is as wide as its heading or its widest value, with two spaces between columns.
    // The name column starts the heading line with the corner text or with blanks.
    const std::vector<LabelledTable> tables = {
        {"cat_accept",
         "Category acceptability indices",
         "",
         {"Low", "Very high"},
         {"Ä", "Bee"},
         {0.5, 99.5, 2.5, 97.49}},
        {"smaa3_rank", "Rank acceptability indices", "Rank", {"1", "2"}, {"A", "B"}, {100, 0, 0, 100}},
    };
    // Halves round away from zero; "Ä" takes one column although it is two bytes.
    EXPECT_EQ("Category acceptability indices\n"
              "     Low  Very high\n"
              "Ä      1        100\n"
              "Bee    3         97\n"
              "\n"
              "Rank acceptability indices\n"
              "Rank    1    2\n"
              "A     100    0\n"
              "B       0  100\n",
              format_results_text(tables));
}

TEST(PrecisionLine, HalfWidthAtTheWidestCaseToOneDecimal)
{
    struct Case
    {
        int iterations;
        const char* points;
    };
    const Case cases[] = {
        {10000, "1.0"}, // 0.98
        {50000, "0.4"}, // 0.438
        {20000, "0.7"}, // 0.693
        {100, "9.8"},   {2000000000, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ("With " + std::to_string(c.iterations) + " iterations each percentage is within \xC2\xB1" + c.points
                      + " points of its exact value (95 % confidence)",
                  precision_line(c.iterations));
    // precision_points is unrounded; 10000 iterations give 98 / sqrt(10000) = 0.98.
    EXPECT_NEAR(0.98, precision_points(10000), 1e-12);
    // Zero iterations give no line at all.
    EXPECT_EQ("", precision_line(0));
}

TEST(RunProgressText, PercentDoneAndTheTimeLeftAtThePaceSoFar)
{
    struct Case
    {
        int done, target;
        double elapsed;
        const char* text;
    };
    // The percentage is truncated: 9999 of 10000 shows 99. Time left is elapsed times remaining
    // over done: 8.7 * 5800 / 4200 = 12.01 gives 12 s, and 10 * 49000 / 1000 = 490 s shows as 8
    // min. 59.4 s stays in seconds, while 59.6 rounds to 60 and becomes 1 min. The 0.003 s left at
    // 9999 still shows as 1 s.
    const Case cases[] = {
        {0, 10000, 0.0, "Processing... 0 %"},
        {4200, 10000, 0.5, "Processing... 42 %"}, // too early to tell
        {4200, 10000, 8.7, "Processing... 42 %, about 12 s left"},
        {9999, 10000, 30.0, "Processing... 99 %, about 1 s left"},
        {1000, 50000, 10.0, "Processing... 2 %, about 8 min left"},
        {5000, 10000, 59.4, "Processing... 50 %, about 59 s left"},
        {5000, 10000, 59.6, "Processing... 50 %, about 1 min left"},
        {10000, 10000, 20.0, "Processing... 100 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, run_progress_text(c.done, c.target, c.elapsed)) << c.done << " of " << c.target;
    // The same pace estimate under the confidence pass's own heading.
    EXPECT_EQ("Confidence factors: 42 %, about 12 s left", confidence_progress_text(4200, 10000, 8.7));
}

TEST(RunProgressText, RunTimesAndTheConfidenceTitle)
{
    // Below 0.05 s the text says less than 0.1 s, and below ten seconds it gives one decimal (9.94
    // gives 9.9). Once the value rounds to 10 (9.96) it uses whole seconds, and past a minute,
    // minutes and seconds: 125.4 gives 2 min 5 s.
    const std::pair<double, const char*> times[]
        = {{0.04, "less than 0.1 s"}, {0.05, "0.1 s"}, {0.44, "0.4 s"}, {9.94, "9.9 s"}, {9.96, "10 s"}, {59.4, "59 s"},
           {125.4, "2 min 5 s"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(text, run_time_text(seconds)) << seconds;
    EXPECT_EQ("Confidence factors", confidence_title(50000, 50000));
    // A cut-short pass names how many iterations its factors rest on.
    EXPECT_EQ("Confidence factors (of the first 6000 of 50000 iterations)", confidence_title(6000, 50000));
}

TEST(ResultTables, CentralWeightsSayHowManyIterationsTheyRestOn)
{
    // Alternative 0 first in 5 of 50000 iterations, 1 in 49995, 2 never.
    SimulationTables t = tables_of(SMAA_3, 3, 2);
    t.iterations_done = 50000;
    // A 3 by 3 table, row-major, with column 0 holding rank 1. The iteration counts come back as
    // percentage times iterations done over 100: 0.01 * 50000 / 100 = 5 and 99.99 * 50000 / 100 =
    // 49995.
    t.rank_acceptability = {5 * 100.0 / 50000, 0, 0, 49995 * 100.0 / 50000, 0, 0, 0, 0, 0};
    const auto tables = make_result_tables(t, {"A", "B", "C"}, {}, crits);
    // The iterations table comes last among SMAA-3's tables.
    const LabelledTable& basis = tables.back();
    EXPECT_EQ("central_iterations", basis.key);
    EXPECT_EQ(std::vector<std::string>{"iterations"}, basis.columns);
    EXPECT_EQ((std::vector<double>{5, 49995, 0}), basis.values);
}

// Tests of performance tables from CSV: the dialects spreadsheets and
// scripts write (separators, quoting, decimal commas, byte-order mark,
// Latin-1), the tables refused with their line and column (ragged rows,
// empty cells, words, a header only, too many rows or columns), and the
// model an import makes (sizes, names, kept criteria, uncertainties).
#include "delimited_text.h"
#include "performance_import.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <fstream>

namespace {

std::string failure(const std::string& text)
{
    try {
        read_performance_table(text);
    } catch (const std::string& e) {
        return e;
    }
    return "";
}

} // namespace

TEST(DelimitedText, DialectsGiveTheSameTable)
{
    // Every dialect of the same table: two alternatives, two criteria.
    const char* const dialects[] = {
        "Site,Cost,Area\nNorth,12.5,3\nSouth,8,-1\n",
        "Site;Cost;Area\r\nNorth;12,5;3\r\nSouth;8;-1\r\n",
        "Site\tCost\tArea\nNorth\t12,5\t3\nSouth\t8\t-1",
        "\xEF\xBB\xBFSite,Cost,Area\nNorth,12.5,3\nSouth,8,-1\n",
        "\"Site\",\"Cost\",\"Area\"\n\"North\",\"12.5\",3\n\n\"South\",8,\"-1\"\n",
        "Site, Cost , Area\n North ,12.5, 3\nSouth,8e0,-1\n",
    };
    for (const char* text : dialects) {
        SCOPED_TRACE(text);
        const PerformanceTable t = read_performance_table(text);
        EXPECT_EQ((std::vector<std::string>{"North", "South"}), t.alternatives);
        EXPECT_EQ((std::vector<std::string>{"Cost", "Area"}), t.criteria);
        EXPECT_EQ((std::vector<double>{12.5, 3, 8, -1}), t.values);
    }
}

TEST(DelimitedText, QuotedCellsAndOtherEncodings)
{
    // Separators, quotes and line breaks inside quotes; Latin-1 names.
    const PerformanceTable t
        = read_performance_table("x,\"Cost, total\",\"Say \"\"hi\"\"\"\n\"Two\nlines\",1,2\nZ\xFCrich,3,4\n");
    EXPECT_EQ((std::vector<std::string>{"Cost, total", "Say \"hi\""}), t.criteria);
    EXPECT_EQ((std::vector<std::string>{"Two\nlines", "Z\xC3\xBCrich"}), t.alternatives);
    EXPECT_EQ(4, t.lines[1]); // the row after the quoted line break
    EXPECT_EQ(';', detect_separator("a;b,c;d"));
    EXPECT_EQ(',', detect_separator("\"a;b\",c"));
    EXPECT_EQ('\t', detect_separator("a;b\tc"));
    double v = 0;
    EXPECT_FALSE(parse_number("1,5", false, v));
    EXPECT_FALSE(parse_number("1,5.2", true, v));
    EXPECT_FALSE(parse_number("1,000,5", true, v));
    EXPECT_TRUE(parse_number(" -1,25 ", true, v));
    EXPECT_EQ(-1.25, v);
}

TEST(DelimitedText, TablesThatCannotBeImportedSayWhere)
{
    std::string many = "x,a\n";
    for (int i = 0; i < 51; ++i)
        many += "alt" + std::to_string(i) + ",1\n";
    // 128 letters of two bytes each: a name is limited in bytes, as in the
    // model file.
    std::string too_long;
    for (int i = 0; i < 128; ++i)
        too_long += "\xC3\xA9";
    std::string wide = "x";
    for (int i = 0; i < 21; ++i)
        wide += ",c" + std::to_string(i);
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "The file holds no table"},
        {"x,a,b\n", "Line 1: only the criterion names; the table has no alternatives"},
        {"names only\nA\nB\n", "Line 1: the first row must hold a corner cell and the criterion names"},
        {"x,a,b\nA,1,2\nB,1\n", "Line 3: 2 cells, but the first row has 3"},
        {"x,a,b\nA,1,2\nB,1,,\n", "Line 3, column 3: the cell is empty"},
        {"x,a,b\nA,1,2,7\n", "Line 2, column 4: a value beyond the last criterion"},
        {"x;a;b\nA;1;2\nB;1;zwei\n", "Line 3, column 3: 'zwei' is not a number"},
        {"x,a\nA,1.5.1\n", "Line 2, column 2: '1.5.1' is not a number"},
        {"x,a\n\"A,1\n", "Line 2: a quoted cell is not closed"},
        {many, "Line 52: more than 50 alternatives; a model holds at most 50"},
        {wide + "\nA" + std::string(21 * 2, ',').substr(0, 21) + "\n", "Line 1: 21 criteria; a model holds at most 20"},
        {"x,a\nA,1e400\n", "Line 2, column 2: '1e400' is too large; a cell takes numbers below 1e50"},
        {"x,a\nA,+1e+309\n", "Line 2, column 2: '+1e+309' is too large; a cell takes numbers below 1e50"},
        {"x;a\nA;-12345,6e-330\n", "Line 2, column 2: '-12345,6e-330' is too close to 0 to be held as a number"},
        {"x,a\nA," + std::string(10 << 20, 'x') + "\n",
         "Line 2, column 2: '" + std::string(40, 'x') + "...' is not a number"},
        // Control characters other than tabs and line breaks in names.
        {std::string("x,a\nA\0B,1\n", 11), "Line 2, column 1: the name holds a control character (0x00)"},
        {"x,\"a\x01\"\nA,1\n", "Line 1, column 2: the name holds a control character (0x01)"},
        {"x,a\x7F\nA,1\n", "Line 1, column 2: the name holds a control character (0x7F)"},
        {"x,a\n" + too_long + ",1\n",
         "Line 2, column 1: the name '" + too_long.substr(0, 80) + "...' is longer than 255 bytes"},
        {"x," + too_long + "\nA,1\n",
         "Line 1, column 2: the name '" + too_long.substr(0, 80) + "...' is longer than 255 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, failure(c.text)) << c.text;
    // Numbers near the ends of a double's range are numbers.
    const PerformanceTable tiny = read_performance_table("x,a,b\nA,1e-320,-9.99e49\n");
    EXPECT_EQ((std::vector<double>{1e-320, -9.99e49}), tiny.values);
    // The longest name is taken whole.
    const std::string longest = std::string(253, 'a') + "\xC3\xA9";
    EXPECT_EQ(std::vector<std::string>{longest}, read_performance_table("x,a\n" + longest + ",1\n").alternatives);
    // Empty cells after the last name are nothing; an empty name is the default one.
    const PerformanceTable t = read_performance_table("x,a,,\n,1,,\n");
    EXPECT_EQ(std::vector<std::string>{"a"}, t.criteria);
    EXPECT_EQ(std::vector<std::string>{"Alternative 1"}, t.alternatives);
}

TEST(PerformanceImport, TableFilesAreReadUpToALimit)
{
    const ScratchFolder scratch;
    const std::string folder = scratch.path();
    const auto failure_of = [](const std::string& path) {
        try {
            read_table_file(path);
        } catch (const std::string& e) {
            return e;
        }
        return std::string();
    };
    const std::string limit
        = "The file is larger than 4 MiB, which no table of 50 alternatives and 20 criteria reaches";
    const std::string path = folder + "/t.csv";
    {
        std::ofstream out(path);
        out << "x,a\nA,1\n" << std::string(MAX_TABLE_FILE_BYTES - 8, '\n');
    }
    EXPECT_EQ(1, read_performance_table(read_table_file(path)).no_alts()); // the table, then blank lines
    {
        std::ofstream out(path, std::ios::app);
        out << '\n';
    }
    EXPECT_EQ(limit, failure_of(path));
    // A device without an end is read only to the limit.
    EXPECT_EQ(limit, failure_of("/dev/zero"));
    EXPECT_EQ("Cannot be opened for reading (is a directory)", failure_of(folder));
    EXPECT_EQ("Cannot be opened for reading (no such file or directory)", failure_of(folder + "/none.csv"));
}

TEST(PerformanceImport, KeepsWhatTheModelHoldsForCriteriaOfTheSameName)
{
    Model old = make_default_model(SMAA_III, 3, 3, 2);
    old.alt_names = {"North", "South", "East"};
    old.criteria.criteria[0].name = "Cost";
    old.criteria.criteria[0].ascending = false;
    old.criteria.criteria[0].pref.base = 7;
    old.criteria.criteria[1].name = "Staff";
    set_criterion_type(old, 1, CRIT_UNIF_DISCRETE);
    old.criteria.criteria[2].name = "Access";
    set_criterion_type(old, 2, CRIT_ORDINAL);
    old.uncert.at(1, 0) = 4; // South's cost
    old.ord_prefs.criteria[0].rank = 3;
    old.ord_prefs.criteria[2].rank = 1;
    old.ord_prefs.criteria[1].rank = 2;
    old.ord_prefs_active = true;
    old.seed = 9;

    // Access and Cost are kept (in another order), Area is new, Staff goes.
    const PerformanceTable t = read_performance_table("site,Access,Area,Cost\nSouth,2,10,100\nWest,1,20,200\n");
    const Model m = import_performance_table(old, t);
    EXPECT_EQ((std::vector<std::string>{"South", "West"}), m.alt_names);
    ASSERT_EQ(3, m.no_crit());
    EXPECT_EQ(CRIT_ORDINAL, m.criteria.criteria[0].type);
    EXPECT_EQ(CRIT_UNIF_REAL, m.criteria.criteria[1].type);
    EXPECT_TRUE(m.criteria.criteria[1].ascending);
    EXPECT_FALSE(m.criteria.criteria[2].ascending);
    EXPECT_EQ(7, m.criteria.criteria[2].pref.base);
    EXPECT_EQ(2, m.meas.at(0, 0));
    EXPECT_EQ(200, m.meas.at(1, 2));
    EXPECT_EQ(4, m.uncert.at(0, 2)) << "South's cost keeps its uncertainty";
    EXPECT_EQ(0, m.uncert.at(1, 2));
    // Ranks: Access (1) before Cost (3) as before, then the new Area.
    EXPECT_EQ(1, m.ord_prefs.criteria[0].rank);
    EXPECT_EQ(3, m.ord_prefs.criteria[1].rank);
    EXPECT_EQ(2, m.ord_prefs.criteria[2].rank);
    EXPECT_TRUE(m.ord_prefs_active);
    EXPECT_EQ(9u, m.seed);
    EXPECT_EQ((std::vector<std::string>{"Access", "Area", "Cost"}), m.meas.column_names);
    EXPECT_EQ(m.alt_names, m.uncert.row_names);

    // A second table of the same shape gives the uncertainties.
    const PerformanceTable u = read_performance_table("site,Access,Area,Cost\nSouth,0,1,5\nWest,0,2,6\n");
    EXPECT_EQ(6, import_performance_table(old, t, &u).uncert.at(1, 2));
    EXPECT_EQ(0, import_performance_table(old, t, &u).uncert.at(1, 0)) << "ordinal: no uncertainty";

    // SMAA-2 fits the scales of its cardinal criteria to the imported data
    // and its uncertainties, kept criteria too; the ordinal one keeps its.
    Model smaa2 = old;
    smaa2.method = SMAA_2;
    smaa2.criteria.criteria[0].scale_max = 5000; // Cost's old scale
    smaa2.criteria.criteria[2].scale_max = 7;    // Access's
    const Model fitted = import_performance_table(smaa2, t, &u);
    EXPECT_EQ(0, fitted.criteria.criteria[0].scale_min);
    EXPECT_EQ(7, fitted.criteria.criteria[0].scale_max) << "ordinal";
    EXPECT_EQ(9, fitted.criteria.criteria[1].scale_min);
    EXPECT_EQ(22, fitted.criteria.criteria[1].scale_max);
    EXPECT_EQ(95, fitted.criteria.criteria[2].scale_min);
    EXPECT_EQ(206, fitted.criteria.criteria[2].scale_max);
    EXPECT_EQ(100, import_performance_table(old, t, &u).criteria.criteria[2].scale_max) << "SMAA-III: as it was";

    struct Case
    {
        std::string meas, uncert, message;
    };
    const Case cases[] = {
        {"s,Access\nA,1\nB,3\n", "", "Line 3, column 2: 3 is not a rank from 1 to 2 (criterion 'Access' is ordinal)"},
        {"s,Staff\nA,1.5\n", "", "Line 2, column 2: 1.5 is not a whole number (criterion 'Staff' is discrete)"},
        {"s,Cost\nA,1\n", "s,Costs\nA,1\n",
         "The uncertainties are of other criteria than the measurements (or in another order)"},
        {"s,Cost\nA,1\n", "s,Cost\nB,1\n",
         "The uncertainties are of other alternatives than the measurements (or in another order)"},
    };
    for (const Case& c : cases) {
        const PerformanceTable mt = read_performance_table(c.meas);
        const PerformanceTable ut = c.uncert.empty() ? mt : read_performance_table(c.uncert);
        std::string e;
        try {
            import_performance_table(old, mt, c.uncert.empty() ? nullptr : &ut);
        } catch (const std::string& s) {
            e = s;
        }
        EXPECT_EQ(c.message, e) << c.meas;
    }
}

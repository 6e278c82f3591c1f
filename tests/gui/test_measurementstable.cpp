// MeasurementsTable with real widgets in a shown window: which widget each
// cell holds after type changes and resizes, the values that survive, ordinal
// columns with and without rank selectors, change marks, the text dump and
// the assertions that guard each entry point. Cells are looked up by their
// grid position, as a user would see them.
#include <gtest/gtest.h>

#include "main_loop.h"

#include "test_files.h"
#include <gtkmm.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "measurementstable.h"
#include "modelfile.h"

namespace {

// The cell widgets whose top-left square of the cells' table is (column,
// row); the grid's struts are no cells.
std::vector<Gtk::Widget*> widgets_at(MeasurementsTable& t, int column, int row)
{
    Gtk::Table& table = t.get_cells();
    std::vector<Gtk::Widget*> found;
    std::vector<Gtk::Widget*> children = table.get_children();
    for (Gtk::Widget* w : children) {
        if (dynamic_cast<Gtk::DrawingArea*>(w))
            continue;
        guint left = 0, top = 0;
        gtk_container_child_get(GTK_CONTAINER(table.gobj()), w->gobj(), "left-attach", &left, "top-attach", &top,
                                nullptr);
        if (static_cast<int>(left) == column && static_cast<int>(top) == row)
            found.push_back(w);
    }
    return found;
}

template <class W> W* only_at(MeasurementsTable& table, int column, int row)
{
    std::vector<Gtk::Widget*> found = widgets_at(table, column, row);
    if (found.size() != 1)
        return nullptr;
    return dynamic_cast<W*>(found[0]);
}

// The cell widget of row a, criterion c.
NumberEntry* entry(MeasurementsTable& t, int a, int c)
{
    return only_at<NumberEntry>(t, c + 1, a + 1);
}
Gtk::ComboBoxText* selector(MeasurementsTable& t, int a, int c)
{
    return only_at<Gtk::ComboBoxText>(t, c + 1, a + 1);
}

bool accepts_decimals(NumberEntry* e)
{
    const Glib::ustring before = e->get_text();
    e->set_text("1.5");
    const bool accepted = e->get_text() == "1.5";
    e->set_text(before);
    return accepted;
}

crittype ct(int t)
{
    return static_cast<crittype>(t);
}

enum Kind { MEAS, UNCERT };

// A table set up like the main window's meas_table or uncert_table, with the
// given column types, inside a shown window so that every widget is realised.
struct Shown
{
    Gtk::Window window;
    MeasurementsTable table;
    Shown(Kind kind, std::vector<int> types, int rows = 3)
        : table(static_cast<int>(types.size()), rows, false, kind == UNCERT, kind == UNCERT)
    {
        for (std::size_t c = 0; c < types.size(); ++c)
            table.set_criterion_type(static_cast<int>(c), ct(types[c]));
        window.add(table);
        window.show_all();
        drain();
        table.clear_changed();
    }
};

} // namespace

TEST(MeasurementsTable, NewTableHasEmptyHeadingsAndNoCellsUntilSet)
{
    MeasurementsTable t(3, 3, false, false, false);
    EXPECT_EQ("Alternative", t.get_corner_text());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ("", t.get_alternative_name(i));
        EXPECT_EQ("", t.get_criterion_name(i));
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(widgets_at(t, i + 1, j + 1).empty());
    }

    t.set_alternative_name(1, "Second");
    t.set_criterion_name(2, "Cost");
    t.set_criterion_name(2, "Price");
    EXPECT_EQ("Second", t.get_row_label(1).get_text());
    EXPECT_EQ("Price", t.get_column_label(2).get_text());
    EXPECT_EQ("", t.get_alternative_name(0));
}

TEST(MeasurementsTable, OrdinalColumnHoldsDefaultRanksOrNothing)
{
    Shown meas(MEAS, {0, 3, 0}, 4);
    for (int a = 0; a < 4; ++a) {
        Gtk::ComboBoxText* box = selector(meas.table, a, 1);
        ASSERT_NE(nullptr, box) << "row " << a;
        EXPECT_EQ(a, box->get_active_row_number());
        EXPECT_EQ(a + 1.0, meas.table.get_measurement(a, 1));
    }

    Shown uncert(UNCERT, {0, 3, 0}, 4);
    for (int a = 0; a < 4; ++a) {
        EXPECT_TRUE(widgets_at(uncert.table, 2, a + 1).empty()) << "row " << a;
        uncert.table.set_measurement(3.0, a, 1);
        EXPECT_EQ(0.0, uncert.table.get_measurement(a, 1));
    }
    EXPECT_FALSE(uncert.table.has_changed());
}

// Each case starts from a fresh column of type `first` holding `typed` in
// every row, then applies `then`.
TEST(MeasurementsTable, TypeChangesKeepOrRenewTheColumn)
{
    struct Case
    {
        int first;
        std::vector<int> then;
        const char* typed;
        const char* shown; // text of each entry afterwards
        bool decimals;     // the entries take a decimal point
        int recorded;      // the kind of widgets the column now holds
    };
    const Case cases[] = {
        {0, {3, 0}, "5.5", "0.0", true, 0}, // out of and back from ordinal: fresh
        {0, {1}, "2.7", "2", false, 1},     // discrete floors
        {0, {1, 0}, "-2.5", "-3", true, 0}, // and real again keeps the floored value
        {0, {2}, "2.7", "2.7", true, 0},    // Gaussian keeps everything
        {1, {2}, "4", "4", false, 1},       // ... including integer mode
        {2, {1}, "7.9", "7", false, 1},     {1, {2, 0}, "4", "4", true, 0},
        {0, {3, 1}, "5.5", "0", false, 1}, // discrete after ordinal: integer entries
        {2, {3, 2}, "5.5", "0.0", true, 2},
    };
    for (const Case& k : cases) {
        std::ostringstream label;
        label << "from " << k.first << " via";
        for (int t : k.then)
            label << " " << t;
        Shown s(MEAS, {0, k.first});
        for (int a = 0; a < 3; ++a)
            entry(s.table, a, 1)->set_text(k.typed);
        for (int t : k.then)
            s.table.set_criterion_type(1, ct(t));
        drain();
        for (int a = 0; a < 3; ++a) {
            NumberEntry* e = entry(s.table, a, 1);
            ASSERT_NE(nullptr, e) << label.str() << ", row " << a;
            EXPECT_TRUE(e->get_visible()) << label.str();
            EXPECT_EQ(k.shown, e->get_text()) << label.str();
            EXPECT_EQ(k.decimals, accepts_decimals(e)) << label.str();
        }
        EXPECT_EQ(k.recorded, s.table.get_column_type(1)) << label.str();
        // The neighbouring column is untouched.
        EXPECT_EQ("0.0", entry(s.table, 0, 0)->get_text()) << label.str();
    }
}

TEST(MeasurementsTable, SettingAnOrdinalCellSelectsTheTruncatedRank)
{
    struct Case
    {
        double x;
        double read;
    };
    const Case cases[] = {
        {2.0, 2.0},
        {2.9, 2.0},
        {1.0, 1.0},
        {3.5, 3.0},
        // not a rank of the column: no rank selected
        {0.0, 0.0},
        {4.0, 0.0},
        {-1.0, 0.0},
        {std::nan(""), 0.0},
    };
    for (const Case& k : cases) {
        Shown s(MEAS, {3});
        s.table.set_measurement(k.x, 0, 0);
        EXPECT_EQ(k.read, s.table.get_measurement(0, 0)) << "set " << k.x;
        EXPECT_EQ(static_cast<int>(k.read) - 1, selector(s.table, 0, 0)->get_active_row_number());
    }

    Shown s(MEAS, {0, 1});
    s.table.set_measurement(-2.5, 1, 0);
    s.table.set_measurement(3.0, 2, 1);
    EXPECT_EQ(-2.5, s.table.get_measurement(1, 0));
    EXPECT_EQ("3", entry(s.table, 2, 1)->get_text());
    EXPECT_TRUE(s.table.has_changed());
}

TEST(MeasurementsTable, GrowingAddsFreshCellsAndKeepsValues)
{
    Shown s(MEAS, {0, 1, 3});
    s.table.set_measurement(1.5, 2, 0);
    s.table.set_measurement(7.0, 0, 1);
    s.table.set_measurement(1.0, 2, 2); // ranks (1, 2, 1): no consistency here
    s.table.set_criterion_name(2, "Rank");
    s.table.clear_changed();

    s.table.resize(4, 4);
    drain();
    EXPECT_EQ(4, s.table.get_no_alts());
    EXPECT_EQ(4, s.table.get_no_crit());
    EXPECT_FALSE(s.table.has_changed());

    EXPECT_EQ(1.5, s.table.get_measurement(2, 0));
    EXPECT_EQ(7.0, s.table.get_measurement(0, 1));
    EXPECT_EQ(1.0, s.table.get_measurement(2, 2));
    EXPECT_EQ("Rank", s.table.get_column_label(2).get_text());

    // The new row: real and integer entries, a selector at the new last rank.
    EXPECT_EQ("0.0", entry(s.table, 3, 0)->get_text());
    EXPECT_TRUE(accepts_decimals(entry(s.table, 3, 0)));
    ASSERT_NE(nullptr, entry(s.table, 3, 1));
    EXPECT_FALSE(accepts_decimals(entry(s.table, 3, 1)));
    ASSERT_NE(nullptr, selector(s.table, 3, 2));
    EXPECT_EQ(4.0, s.table.get_measurement(3, 2));
    // Every selector of the column now offers rank 4.
    selector(s.table, 0, 2)->set_active(3);
    EXPECT_EQ(4.0, s.table.get_measurement(0, 2));

    // The new column: real entries in every row, no heading yet.
    EXPECT_EQ(0, s.table.get_column_type(3));
    for (int a = 0; a < 4; ++a) {
        ASSERT_NE(nullptr, entry(s.table, a, 3)) << "row " << a;
        EXPECT_EQ("0.0", entry(s.table, a, 3)->get_text());
        EXPECT_TRUE(entry(s.table, a, 3)->get_visible());
    }
    EXPECT_EQ("", s.table.get_criterion_name(3));

    // New widgets report edits like the old ones.
    entry(s.table, 3, 3)->set_text("9");
    EXPECT_TRUE(s.table.has_changed());
}

TEST(MeasurementsTable, ShrinkingRemovesRowsAndColumnsWholly)
{
    Shown s(MEAS, {0, 3, 2});
    for (int a = 0; a < 3; ++a)
        s.table.set_alternative_name(a, "A");
    for (int c = 0; c < 3; ++c)
        s.table.set_criterion_name(c, "C");
    s.table.set_measurement(3.0, 1, 1); // ranks (1, 3, 3): row 1 shows the rank that goes
    s.table.set_measurement(4.5, 2, 2);
    s.table.set_measurement(6.5, 0, 2);

    s.table.resize(2, 2);
    drain();
    EXPECT_EQ(1.0, s.table.get_measurement(0, 1));
    EXPECT_EQ(2.0, s.table.get_measurement(1, 1));
    EXPECT_EQ(2, selector(s.table, 0, 1)->get_model()->children().size());
    // Nothing is left in the removed row or column, headings included.
    EXPECT_EQ(2, s.table.get_heading_rows());
    EXPECT_EQ(2, s.table.get_heading_columns());
    for (int c = 0; c <= 3; ++c)
        EXPECT_TRUE(widgets_at(s.table, c, 3).empty()) << "column " << c;
    for (int r = 0; r <= 3; ++r)
        EXPECT_TRUE(widgets_at(s.table, 3, r).empty()) << "row " << r;

    // Growing again gives clean cells: no old value, no old heading.
    s.table.resize(3, 3);
    drain();
    EXPECT_EQ(0, s.table.get_column_type(2));
    EXPECT_EQ(0.0, s.table.get_measurement(0, 2));
    EXPECT_EQ(3.0, s.table.get_measurement(2, 1));
    EXPECT_EQ("", s.table.get_criterion_name(2));
    EXPECT_EQ("", s.table.get_alternative_name(2));
}

TEST(MeasurementsTable, UncertaintyTableShrinksAroundGaussianAndOrdinalColumns)
{
    Shown s(UNCERT, {2, 3, 1});
    s.table.set_measurement(0.5, 2, 0);
    s.table.resize(2, 2);
    drain();
    EXPECT_EQ(2, s.table.get_no_crit());
    EXPECT_EQ(0.0, s.table.get_measurement(1, 1));
    EXPECT_EQ("0.0", entry(s.table, 1, 0)->get_text());
    s.table.resize(3, 4);
    drain();
    EXPECT_EQ("0.0", entry(s.table, 3, 0)->get_text());
    EXPECT_TRUE(widgets_at(s.table, 2, 4).empty());
    EXPECT_EQ("0.0", entry(s.table, 3, 2)->get_text());
}

TEST(MeasurementsTable, EditsOfEntriesAndSelectorsMarkTheTable)
{
    Shown s(MEAS, {0, 3});
    EXPECT_FALSE(s.table.has_changed());
    entry(s.table, 0, 0)->set_text("1");
    EXPECT_TRUE(s.table.has_changed());
    s.table.clear_changed();
    selector(s.table, 0, 1)->set_active(2);
    EXPECT_TRUE(s.table.has_changed());
}

TEST(MeasurementsTable, TextDumpListsTypesNamesAndCells)
{
    MeasurementsTable t(2, 2, true, false, false);
    t.set_criterion_type(0, ct(1));
    t.set_criterion_type(1, ct(3));
    t.set_criterion_name(0, "Price");
    t.set_criterion_name(1, "Taste");
    t.set_alternative_name(0, "a1");
    t.set_alternative_name(1, "a2");
    t.set_measurement(12.0, 1, 0);
    std::ostringstream out;
    out << t;
    EXPECT_EQ("MeasurementsTable\nUnique ranks: on\nNumber of alternatives: 2, number of criteria: "
              "2\nCriterion\tType\nPrice\tUNIFdisc\nTaste\tORD\nAlternative\tPrice\tTaste\na1\t0\t1\na2\t12\t2\n",
              out.str());
}

namespace {

std::string temp_path(const char* name)
{
    return std::string(TAVOK_BINARY_DIR) + "/tables_" + name + ".tvk";
}

} // namespace

// The block goes into a file through the core writer, is read into a fresh
// table of another shape through the table's operator>>, and is written again
// through its operator<<: both files and blocks must agree.
TEST(MeasurementsTable, FileBlockRoundTrip)
{
    struct Case
    {
        const char* name;
        bool unique, no_boxes, keep;
    };
    const Case cases[] = {
        {"meas", false, false, false},
        {"profiles", false, false, true}, // a tied ranking survives the consistency rule
        {"unique", true, false, true},
    };
    for (const Case& k : cases) {
        MeasurementsBlock b;
        b.unique_ranks = k.unique;
        b.no_rank_boxes = k.no_boxes;
        b.keep_ranks_consistent = k.keep;
        b.resize(3, 4);
        b.types = {0, 1, 2, 3};
        b.row_names = {"North", "South", "East"};
        b.column_names = {"Cost", "Staff", "Noise", "Taste"};
        const double cells[3][4] = {{1.5, 2, -0.25, 2}, {100, 7, 3.5, 1}, {0.125, -4, 12, k.unique ? 3.0 : 1.0}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                b.at(r, c) = cells[r][c];
        const std::string first = temp_path(k.name);
        {
            std::ofstream out(first);
            write_block(out, b);
        }

        MeasurementsTable t(3, 3, false, false, false);
        for (int c = 0; c < 3; ++c)
            t.set_criterion_type(c, ct(c == 2 ? 3 : 0));
        {
            std::ifstream in(first);
            in >> t;
        }
        EXPECT_TRUE(t.get_block() == b) << k.name;
        EXPECT_EQ(2.0, t.get_measurement(0, 3)) << k.name;
        EXPECT_EQ(cells[2][3], t.get_measurement(2, 3)) << k.name;

        const std::string second = temp_path((std::string(k.name) + "_again").c_str());
        {
            std::ofstream out(second);
            out << t;
        }
        EXPECT_EQ(file_text(first), file_text(second)) << k.name;
    }
}

// The file carries no standard deviations: after reading, the Gaussian cells
// of an uncertainty table keep what they held; its ordinal cells are "0".
TEST(MeasurementsTable, UncertaintyBlockLeavesGaussianCellsAlone)
{
    MeasurementsTable t(3, 2, false, true, true);
    t.set_criterion_type(0, ct(2));
    t.set_criterion_type(1, ct(3));
    t.set_criterion_type(2, ct(0));
    t.set_measurement(0.75, 1, 0);
    t.set_measurement(2.5, 1, 2);
    const std::string path = temp_path("uncert");
    {
        std::ofstream out(path);
        out << t;
    }
    // flags, 2 rows, 3 columns, 3 types, 2 + 3 names, 2 x 2 cells
    EXPECT_EQ(
        "0\n1\n1\n2\n3\n2\n3\n0\nAlternative 1\nAlternative 2\nCriterion 1\nCriterion 2\nCriterion 3\n0\n0\n0\n2.5\n",
        file_text(path));

    MeasurementsTable u(3, 2, false, true, true);
    u.set_criterion_type(0, ct(2));
    u.set_criterion_type(1, ct(0));
    u.set_criterion_type(2, ct(0));
    u.set_measurement(9.0, 1, 0);
    u.set_measurement(8.0, 0, 1);
    {
        std::ifstream in(path);
        in >> u;
    }
    EXPECT_EQ(9.0, u.get_measurement(1, 0));
    EXPECT_EQ(0.0, u.get_measurement(0, 1));
    EXPECT_EQ(2.5, u.get_measurement(1, 2));
    EXPECT_EQ("Alternative 2", u.get_alternative_name(1));
}

TEST(MeasurementsTable, UnreadableBlockLeavesTheTableAlone)
{
    MeasurementsTable t(2, 2, false, false, false);
    t.set_criterion_type(0, ct(0));
    t.set_criterion_type(1, ct(3));
    t.set_measurement(4.0, 0, 0);
    const MeasurementsBlock before = t.get_block();
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case broken[] = {
        {"0\n0\n0\n2\n2\n0\n0\nA\nB\nC\nD\n1\n1\n", "Line 14, row 'B', cell 1: the file ends here"},
        {"0\n0\n0\n2\n2\n0\n3\nA\nB\nC\nD\n1\n5\n1\n1\n", "Line 13, row 'A', cell 2: not a rank from 1 to 2: 5"},
        {"0\n0\n0\n0\n2\n", "Line 4, measurement table, number of rows: 0 is out of range 1-50"},
    };
    for (const auto& [text, expected] : broken) {
        const std::string path = temp_path("broken");
        {
            std::ofstream out(path);
            out << text;
        }
        std::ifstream in(path);
        try {
            in >> t;
            ADD_FAILURE() << "read " << text;
        } catch (const std::string& message) {
            EXPECT_EQ(expected, message);
        }
        EXPECT_TRUE(t.get_block() == before) << text;
    }
}

TEST(MeasurementsTableDeathTest, EntryPointsAssertTheirPreconditions)
{
    MeasurementsTable t(2, 2, false, false, false);
    t.set_criterion_type(0, ct(0));
    EXPECT_DEATH(MeasurementsTable(1, -1, false, false, false), "measurementstable.*_no_alts >=0");
    EXPECT_DEATH(t.set_alternative_name(2, "x"), "measurementstable.*index < get_no_alts\\(\\)");
    EXPECT_DEATH(t.set_criterion_name(-1, "x"), "measurementstable.*index >= 0");
    EXPECT_DEATH(t.set_criterion_type(2, ct(0)), "measurementstable.*index < get_no_crit\\(\\)");
    EXPECT_DEATH(t.resize(0, 3), "measurementstable.*no_crit >= 1");
    EXPECT_DEATH(t.set_measurement(1.0, 2, 0), "measurementstable.*altind < no_alts");
    // Column 1 has never had a type, so it holds no entries.
    EXPECT_DEATH(t.get_measurement(0, 1), "measurementstable.*iter != n_entries.end\\(\\)");
}

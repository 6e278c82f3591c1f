// The three weight preference tables with real widgets in a shown window:
// cardinal bounds added and removed with the table's buttons (values kept
// while absent), the ordinal ranking kept a permutation through swaps,
// resizes and exact setting, exact weights, change marks, the cardinal text
// dump and the assertions of each entry point.
#include <gtest/gtest.h>

#include "main_loop.h"

#include "test_files.h"
#include <gtkmm.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cardinalpreferencestable.h"
#include "exactpreferencestable.h"
#include "modelfile.h"
#include "ordinalpreferencestable.h"

namespace {

// A child of the table with its attach edges: left and right are column edges with right
// exclusive, so a widget over columns 1 and 2 has left 1 and right 3, and top is the grid row.
struct Placed
{
    Gtk::Widget* widget;
    int left, right, top;
};

// Every child of the table in the given grid row, with its columns.
std::vector<Placed> row_of(Gtk::Table& table, int row)
{
    // Children come in the order get_children gives them, not sorted by column, so callers that
    // need left-to-right order must sort or walk the columns themselves.
    std::vector<Placed> found;
    std::vector<Gtk::Widget*> children = table.get_children();
    for (Gtk::Widget* w : children) {
        guint left = 0, right = 0, top = 0;
        // Attach positions are child properties of the container, so they are read through the C
        // call; the list of property names ends with nullptr, and the unsigned targets match the
        // properties' type.
        gtk_container_child_get(GTK_CONTAINER(table.gobj()), w->gobj(), "left-attach", &left, "right-attach", &right,
                                "top-attach", &top, nullptr);
        // Only the top edge is compared, so a widget spanning several rows is found only under its
        // first row.
        if (static_cast<int>(top) == row)
            found.push_back({w, static_cast<int>(left), static_cast<int>(right), row});
    }
    return found;
}

// The first child found whose left edge is the column decides: if it is not a W, the cast gives
// nullptr and no other child at that column is tried.
template <class W> W* at(Gtk::Table& table, int column, int row)
{
    for (const Placed& p : row_of(table, row))
        if (p.left == column)
            return dynamic_cast<W*>(p.widget);
    return nullptr;
}

// What criterion i's row of the cardinal table (grid row i + 1, under the
// headings) shows in its bound columns: the labels of its buttons and the
// text of its entries, left to right, with their spans.
std::string bound_cells(Gtk::Table& table, int criterion)
{
    std::ostringstream out;
    // Columns are walked one by one because row_of returns children unsorted; this makes the text
    // read left to right whatever order the container keeps.
    for (int column = 1; column <= 4; ++column) {
        for (const Placed& p : row_of(table, criterion + 1)) {
            if (p.left != column)
                continue;
            // Buttons show as their label in brackets and entries as their text in parentheses;
            // any other widget prints only its span.
            if (auto* b = dynamic_cast<Gtk::Button*>(p.widget))
                out << "[" << b->get_label() << "]";
            else if (auto* e = dynamic_cast<Gtk::Entry*>(p.widget))
                out << "(" << e->get_text() << ")";
            // Each cell ends as "left-right" plus "hidden" when not visible, e.g. "[Add
            // lowerbound]1-3 ". An expected string without "hidden" therefore fails if a removed
            // widget stays in the grid hidden.
            out << p.left << "-" << p.right << (p.widget->get_visible() ? "" : "hidden") << " ";
        }
    }
    return out.str();
}

// The button of criterion i's row of the cardinal table with that label.
Gtk::Button* button(Gtk::Table& table, int criterion, const char* label)
{
    // Labels are compared exactly, and the whole row is searched, so the same label text in any
    // column matches.
    for (const Placed& p : row_of(table, criterion + 1))
        if (auto* b = dynamic_cast<Gtk::Button*>(p.widget))
            if (b->get_label() == label)
                return b;
    return nullptr;
}

// Puts a table into a window that is shown, so its widgets are realized and given sizes before a
// test reads allocations.
template <class T> struct Shown
{
    Gtk::Window window;
    T table;
    // The window member is declared first, so it exists before the table is built and is destroyed
    // after it.
    explicit Shown(int nc) : table(nc)
    {
        window.add(table);
        window.show_all();
        drain();
        // Cleared last, so any change mark set while building and showing the table does not count
        // in the tests' has_changed checks.
        table.clear_changed();
    }
};

// A row without bounds: "Add lowerbound" spans columns 1–2 (edges 1 to 3) and "Add upperbound"
// spans columns 3–4 (edges 3 to 5).
const char* const absent = "[Add lowerbound]1-3 [Add upperbound]3-5 ";

} // namespace

TEST(CardinalPreferencesTable, FreshRowsShowOnlyTheAddButtons)
{
    Shown<CardinalPreferencesTable> s(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(absent, bound_cells(s.table, i)) << "row " << i;
        EXPECT_FALSE(s.table.has_lower_bound(i));
        EXPECT_FALSE(s.table.has_upper_bound(i));
    }
    s.table.set_criterion_name(1, "Price");
    // Criterion 1 sits in grid row 2, under the heading row; its name label is in column 0.
    EXPECT_EQ("Price", at<Gtk::Label>(s.table, 0, 2)->get_text());
}

TEST(CardinalPreferencesTable, RemovedBoundComesBackWithItsValue)
{
    Shown<CardinalPreferencesTable> s(2);
    // clicked() emits the button's signal, so the table reacts as to a user's click.
    button(s.table, 1, "Add lowerbound")->clicked();
    EXPECT_TRUE(s.table.has_changed());
    EXPECT_TRUE(s.table.has_lower_bound(1));
    EXPECT_FALSE(s.table.has_upper_bound(1));
    // Once added, the bound's entry takes column 1 with default text "0" and the Remove button
    // column 2, while the upper-bound cell still spans 3–4.
    EXPECT_EQ("(0)1-2 [Remove lowerbound]2-3 [Add upperbound]3-5 ", bound_cells(s.table, 1));
    EXPECT_EQ(absent, bound_cells(s.table, 0));

    // Editing the entry's text is enough for get_lower_bound to read the new value; no separate
    // commit step is needed.
    at<Gtk::Entry>(s.table, 1, 2)->set_text("0.2");
    EXPECT_EQ(0.2, s.table.get_lower_bound(1));

    s.table.clear_changed();
    button(s.table, 1, "Remove lowerbound")->clicked();
    EXPECT_TRUE(s.table.has_changed());
    EXPECT_FALSE(s.table.has_lower_bound(1));
    EXPECT_EQ(absent, bound_cells(s.table, 1));

    s.table.clear_changed();
    button(s.table, 1, "Add lowerbound")->clicked();
    EXPECT_TRUE(s.table.has_changed());
    // The entry comes back with 0.2, the value it held before removal.
    EXPECT_EQ("(0.2)1-2 [Remove lowerbound]2-3 [Add upperbound]3-5 ", bound_cells(s.table, 1));

    s.table.clear_changed();
    button(s.table, 1, "Add upperbound")->clicked();
    EXPECT_TRUE(s.table.has_changed());
    at<Gtk::Entry>(s.table, 3, 2)->set_text("0.7");
    EXPECT_EQ("(0.2)1-2 [Remove lowerbound]2-3 (0.7)3-4 [Remove upperbound]4-5 ", bound_cells(s.table, 1));
    EXPECT_EQ(0.7, s.table.get_upper_bound(1));
    s.table.clear_changed();
    button(s.table, 1, "Remove upperbound")->clicked();
    EXPECT_TRUE(s.table.has_changed());
    EXPECT_FALSE(s.table.has_upper_bound(1));

    // A second add (as a file reader might do) changes nothing.
    s.table.lbb_clicked(1);
    EXPECT_EQ("(0.2)1-2 [Remove lowerbound]2-3 [Add upperbound]3-5 ", bound_cells(s.table, 1));
}

TEST(CardinalPreferencesTable, ShrinkingDropsBoundsAndGrowingGivesFreshRows)
{
    Shown<CardinalPreferencesTable> s(3);
    s.table.lbb_clicked(2);
    s.table.ubb_clicked(2);
    // The lower bound of criterion 2 gets a value that the later growth must not bring back.
    s.table.set_lower_bound(2, 0.1);
    s.table.set_criterion_name(2, "Old");
    s.table.ubb_clicked(0);
    s.table.clear_changed();

    // Shrinking to two criteria removes every widget of grid row 3, criterion 2's row.
    s.table.resize(2);
    EXPECT_TRUE(row_of(s.table, 3).empty());
    s.table.resize(4);
    drain();
    // Neither resize marks the table changed.
    EXPECT_FALSE(s.table.has_changed());
    EXPECT_EQ(4, s.table.get_no_crit());
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(absent, bound_cells(s.table, i)) << "row " << i;
        // Grown rows have empty names, not "Old" from the dropped criterion.
        EXPECT_EQ("", at<Gtk::Label>(s.table, 0, i + 1)->get_text());
    }
    EXPECT_TRUE(s.table.has_upper_bound(0));
    s.table.lbb_clicked(3);
    // A fresh row's lower bound starts at 0, not the 0.1 of the criterion once at that index.
    EXPECT_EQ("(0)1-2 [Remove lowerbound]2-3 [Add upperbound]3-5 ", bound_cells(s.table, 3));
}

// Under the headings, adding and removing bounds moves no other widget:
// every column and row keeps its place and size.
TEST(CardinalPreferencesTable, HeadingsAndRowsStayInPlaceAsBoundsComeAndGo)
{
    Shown<CardinalPreferencesTable> s(3);
    EXPECT_EQ("Criterion", at<Gtk::Label>(s.table, 0, 0)->get_text());
    EXPECT_EQ("Lower bound", at<Gtk::Label>(s.table, 1, 0)->get_text());
    EXPECT_EQ("Upper bound", at<Gtk::Label>(s.table, 3, 0)->get_text());
    // Long names widen column 0, so positions are checked under a layout the names drive.
    for (int i = 0; i < 3; ++i)
        s.table.set_criterion_name(i, "Criterion with a name " + std::to_string(i + 1));
    // The window's new size takes a round trip to the display.
    auto settle = [] {
        // Twenty rounds of handling events with 5 ms pauses, about 100 ms in all, give the display
        // time to answer.
        for (int k = 0; k < 20; ++k) {
            drain();
            g_usleep(5000);
        }
    };
    settle();

    // Where each criterion's name, its "Add" buttons and the headings are.
    auto places = [&] {
        std::vector<Gtk::Widget*> fixed
            = {at<Gtk::Widget>(s.table, 0, 0), at<Gtk::Widget>(s.table, 1, 0), at<Gtk::Widget>(s.table, 3, 0)};
        for (int i = 0; i < 3; ++i) {
            fixed.push_back(at<Gtk::Widget>(s.table, 0, i + 1));
            fixed.push_back(button(s.table, i, "Add upperbound"));
        }
        std::ostringstream out;
        for (Gtk::Widget* w : fixed) {
            const Gtk::Allocation a = w->get_allocation();
            out << a.get_x() << "," << a.get_y() << " " << a.get_width() << "x" << a.get_height() << "; ";
        }
        return out.str();
    };
    const std::string before = places();
    // Kept before the click, as the "Add" button leaves the row when the bound is added.
    const Gtk::Allocation add_lower = button(s.table, 0, "Add lowerbound")->get_allocation();

    button(s.table, 0, "Add lowerbound")->clicked();
    settle();
    EXPECT_EQ(before, places()) << "after adding the first lower bound";
    // The entry and its "Remove" take the place of "Add", no more.
    const Gtk::Allocation entry = at<Gtk::Widget>(s.table, 1, 1)->get_allocation();
    const Gtk::Allocation remove = button(s.table, 0, "Remove lowerbound")->get_allocation();
    // The entry starts where "Add" started, and "Remove" ends where "Add" ended: together they
    // fill the same span.
    EXPECT_EQ(add_lower.get_x(), entry.get_x());
    EXPECT_EQ(add_lower.get_x() + add_lower.get_width(), remove.get_x() + remove.get_width());
    EXPECT_EQ(add_lower.get_y(), entry.get_y());

    button(s.table, 1, "Add lowerbound")->clicked();
    button(s.table, 0, "Remove lowerbound")->clicked();
    settle();
    // Adding in row 1 and removing in row 0 together must still leave every tracked widget
    // unmoved.
    EXPECT_EQ(before, places()) << "after adding another and removing the first";
}

TEST(CardinalPreferencesTable, TextDumpMarksAbsentBounds)
{
    // This table is never put into a window, so the dump needs no realized widgets.
    CardinalPreferencesTable t(2);
    t.set_criterion_name(0, "Price");
    t.set_criterion_name(1, "Taste");
    t.lbb_clicked(0);
    t.set_lower_bound(0, 0.25);
    t.ubb_clicked(1);
    t.set_upper_bound(1, 0.5);
    std::ostringstream out;
    // An absent bound is written as "-", whatever value its entry keeps.
    out << t;
    EXPECT_EQ("CardinalPreferencesTable\nNumber of criteria: 2\nCriterion\tLower bound\tUpper "
              "bound\nPrice\t0.25\t-\nTaste\t-\t0.5\n",
              out.str());
}

TEST(OrdinalPreferencesTable, ChoosingAHeldRankSwaps)
{
    Shown<OrdinalPreferencesTable> s(3);
    EXPECT_EQ("Criterion", at<Gtk::Label>(s.table, 0, 0)->get_text());
    EXPECT_EQ("Rank (1 = most important)", at<Gtk::Label>(s.table, 1, 0)->get_text());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), s.table.get_criterion_ranks());

    // Criterion 2 takes rank 1; criterion 0, which held rank 1, takes the freed rank 3, giving {3,
    // 2, 1}.
    at<Gtk::ComboBoxText>(s.table, 1, 3)->set_active(0);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), s.table.get_criterion_ranks());
    EXPECT_TRUE(s.table.has_changed());
}

TEST(OrdinalPreferencesTable, ResizingKeepsAPermutation)
{
    Shown<OrdinalPreferencesTable> s(3);
    std::vector<int> ranks{3, 1, 2};
    s.table.set_criterion_ranks(ranks);
    s.table.set_criterion_name(2, "Gone");
    s.table.clear_changed();

    s.table.resize(2);
    // Criterion 2 held rank 2; when it goes, {3, 1} closes the gap to {2, 1}.
    EXPECT_EQ((std::vector<int>{2, 1}), s.table.get_criterion_ranks());
    EXPECT_TRUE(row_of(s.table, 3).empty());
    EXPECT_FALSE(s.table.has_changed());

    s.table.resize(4);
    drain();
    // New criteria take the next free ranks, 3 and 4.
    EXPECT_EQ((std::vector<int>{2, 1, 3, 4}), s.table.get_criterion_ranks());
    EXPECT_EQ("", at<Gtk::Label>(s.table, 0, 3)->get_text());
    EXPECT_FALSE(s.table.has_changed());

    // The new criterion swaps like the others.
    at<Gtk::ComboBoxText>(s.table, 1, 4)->set_active(0);
    // Criterion 3 takes rank 1 and criterion 1, which held it, takes rank 4.
    EXPECT_EQ((std::vector<int>{2, 4, 3, 1}), s.table.get_criterion_ranks());
    EXPECT_TRUE(s.table.has_changed());
}

TEST(OrdinalPreferencesTable, SetCriterionRanksSelectsExactlyWhatItIsGiven)
{
    Shown<OrdinalPreferencesTable> s(4);
    std::vector<int> ranks{4, 3, 1, 2};
    s.table.set_criterion_ranks(ranks);
    EXPECT_EQ(ranks, s.table.get_criterion_ranks());

    // Even a ranking with ties stays as given: no adjustment runs meanwhile.
    std::vector<int> tied{1, 1, 2, 2};
    s.table.set_criterion_ranks(tied);
    EXPECT_EQ(tied, s.table.get_criterion_ranks());

    // Afterwards the selectors swap again.
    s.table.set_criterion_ranks(ranks);
    at<Gtk::ComboBoxText>(s.table, 1, 1)->set_active(0);
    // Criterion 0 goes from rank 4 to 1; criterion 2, which held rank 1, takes rank 4.
    EXPECT_EQ((std::vector<int>{1, 3, 4, 2}), s.table.get_criterion_ranks());
}

TEST(ExactPreferencesTable, WeightsAreKeptThroughResizes)
{
    Shown<ExactPreferencesTable> s(2);
    EXPECT_EQ("Criterion", at<Gtk::Label>(s.table, 0, 0)->get_text());
    EXPECT_EQ("Weight", at<Gtk::Label>(s.table, 1, 0)->get_text());
    EXPECT_EQ("0", at<Gtk::Entry>(s.table, 1, 1)->get_text());

    s.table.set_weight(0, 0.4);
    EXPECT_TRUE(s.table.has_changed());
    s.table.clear_changed();
    // An edit in criterion 1's weight entry marks the table changed just as set_weight does.
    at<Gtk::Entry>(s.table, 1, 2)->set_text("0.6");
    EXPECT_TRUE(s.table.has_changed());
    EXPECT_EQ(0.6, s.table.get_weight(1));

    s.table.set_criterion_name(1, "Taste");
    s.table.clear_changed();
    s.table.resize(3);
    drain();
    EXPECT_EQ(0.4, s.table.get_weight(0));
    // A weight kept through growth stays, and the new criterion starts at 0.
    EXPECT_EQ(0.0, s.table.get_weight(2));
    ASSERT_NE(nullptr, at<Gtk::Entry>(s.table, 1, 3));
    // The entry added by resize is visible without another show_all on the window.
    EXPECT_TRUE(at<Gtk::Entry>(s.table, 1, 3)->get_visible());
    s.table.resize(1);
    EXPECT_TRUE(row_of(s.table, 2).empty());
    EXPECT_TRUE(row_of(s.table, 3).empty());
    s.table.resize(2);
    // After shrinking to one and growing to two, criterion 1's weight 0.6 and name "Taste" are
    // gone.
    EXPECT_EQ(0.0, s.table.get_weight(1));
    EXPECT_EQ("", at<Gtk::Label>(s.table, 0, 2)->get_text());
    EXPECT_FALSE(s.table.has_changed());
}

namespace {

std::string temp_path(const char* name)
{
    // Files go into the build directory named by TAVOK_BINARY_DIR, one per name, and are
    // overwritten on each run.
    return std::string(TAVOK_BINARY_DIR) + "/tables_" + name + ".tvk";
}

// Writes `table` with its operator<<, reads the file into `fresh` with its
// operator>>, and returns the file's text.
template <class T> std::string through_file(T& table, T& fresh, const char* name)
{
    const std::string path = temp_path(name);
    {
        // The stream is closed at the end of this block, so all of the text is in the file before
        // it is read back.
        std::ofstream out(path);
        out << table;
    }
    std::ifstream in(path);
    in >> fresh;
    return file_text(path);
}

} // namespace

TEST(CardinalPreferencesTable, FileBlockRoundTrip)
{
    CardinalPreferencesTable t(2);
    t.set_criterion_name(0, "Price");
    t.set_criterion_name(1, "Taste");
    t.lbb_clicked(0);
    t.set_lower_bound(0, 0.25);
    t.ubb_clicked(1);
    t.set_upper_bound(1, 0.5);
    t.set_lower_bound(1, 0.9); // absent: not written

    CardinalPreferencesTable fresh(3);
    // The fresh table has three criteria and a lower bound on row 1; reading must replace both the
    // count and the bound.
    fresh.lbb_clicked(1); // present here, absent in the file
    // Per criterion: its name, then 1 with the value or 0 for the lower bound, then the same for
    // the upper; e.g. "Price", 1, 0.25, 0.
    EXPECT_EQ("2\nPrice\n1\n0.25\n0\nTaste\n0\n1\n0.5\n", through_file(t, fresh, "card"));
    EXPECT_EQ(2, fresh.get_no_crit());
    // The data blocks are compared, not only the widgets.
    EXPECT_TRUE(fresh.get_block() == t.get_block());
    // The widgets are rebuilt to match the data that was read.
    EXPECT_EQ("(0.25)1-2 [Remove lowerbound]2-3 [Add upperbound]3-5 ", bound_cells(fresh, 0));
    EXPECT_EQ("[Add lowerbound]1-3 (0.5)3-4 [Remove upperbound]4-5 ", bound_cells(fresh, 1));
}

TEST(OrdinalPreferencesTable, FileBlockRoundTrip)
{
    OrdinalPreferencesTable t(3);
    std::vector<int> ranks{3, 1, 2};
    t.set_criterion_ranks(ranks);
    for (int i = 0; i < 3; ++i)
        t.set_criterion_name(i, "C" + std::to_string(i));
    OrdinalPreferencesTable fresh(4);
    // The count, then each criterion's name and rank.
    EXPECT_EQ("3\nC0\n3\nC1\n1\nC2\n2\n", through_file(t, fresh, "ord"));
    EXPECT_EQ(ranks, fresh.get_criterion_ranks());
    EXPECT_EQ("C2", fresh.get_criterion_name(2));

    // Ranks that are not a permutation are refused and change nothing.
    const std::string path = temp_path("ord_tied");
    {
        std::ofstream out(path);
        // Two criteria that both hold rank 1.
        out << "2\nA\n1\nB\n1\n";
    }
    std::ifstream in(path);
    EXPECT_THROW(in >> fresh, std::string);
    // fresh keeps the ranks it read before, so a refused block leaves no partial change.
    EXPECT_EQ(ranks, fresh.get_criterion_ranks());
}

TEST(ExactPreferencesTable, FileBlockRoundTrip)
{
    ExactPreferencesTable t(2);
    t.set_criterion_name(0, "Price");
    t.set_criterion_name(1, "Taste");
    t.set_weight(0, 0.3);
    t.set_weight(1, 0.7);
    ExactPreferencesTable fresh(1);
    // The count, then each criterion's name and weight.
    EXPECT_EQ("2\nPrice\n0.3\nTaste\n0.7\n", through_file(t, fresh, "exact"));
    EXPECT_EQ(0.7, fresh.get_weight(1));
    EXPECT_EQ("Taste", fresh.get_criterion_name(1));
}

TEST(PreferencesTablesDeathTest, EntryPointsAssertTheirPreconditions)
{
    CardinalPreferencesTable card(2);
    // Each pattern names the source file and the failed condition's text; reading a lower bound
    // that is absent fails on has_lower_bound.
    EXPECT_DEATH(card.get_lower_bound(0), "cardinalpreferencestable.*has_lower_bound\\(index\\)");
    EXPECT_DEATH(card.has_upper_bound(2), "cardinalpreferencestable.*index < nc");
    EXPECT_DEATH(card.set_criterion_name(-1, "x"), "cardinalpreferencestable.*index >= 0");

    OrdinalPreferencesTable ord(2);
    EXPECT_DEATH(ord.set_criterion_name(2, "x"), "ordinalpreferencestable.*index < nc");

    ExactPreferencesTable ex(2);
    // A table of zero criteria fails in its constructor as well as in resize.
    EXPECT_DEATH(ExactPreferencesTable(0), "exactpreferencestable.*n_c > 0");
    EXPECT_DEATH(ex.resize(0), "exactpreferencestable.*n_c > 0");
    EXPECT_DEATH(ex.get_weight(2), "exactpreferencestable.*index < nc");
    EXPECT_DEATH(ex.set_weight(-1, 1.0), "exactpreferencestable.*index >= 0");
}

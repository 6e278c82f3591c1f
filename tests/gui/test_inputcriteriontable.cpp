// Tests of the criteria table: defaults of a fresh table, resizing, the two
// layouts and what each criterion type shows in them, the threshold-type list
// of discrete and real criteria, "only cardinal" mode, change tracking, the
// accessors with their preconditions, the model file block and the text dump.
// Widgets are found by their cell in the grid (left and top attach) and driven
// through their API (set_active, set_text), as a user's action would.

#include "inputcriteriontable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A widget's position in the table grid; row 0 holds the headers and criterion i sits on row i +
// 1, as the accessors below assume.
struct Cell
{
    int column;
    int row;
};

// Reads the left-attach and top-attach child properties through the C API, so a widget that spans
// several cells is reported at its top-left cell only.
Cell cell_of(Gtk::Table& t, Gtk::Widget* w)
{
    guint left = 0, top = 0;
    gtk_container_child_get(GTK_CONTAINER(t.gobj()), w->gobj(), "left-attach", &left, "top-attach", &top, nullptr);
    return {static_cast<int>(left), static_cast<int>(top)};
}

// Scans every child of the table, hidden ones included, so an empty result means nothing is
// attached there at all, not merely that nothing is shown.
std::vector<Gtk::Widget*> in_cell(Gtk::Table& t, int column, int row)
{
    std::vector<Gtk::Widget*> found;
    for (Gtk::Widget* w : t.get_children()) {
        const Cell c = cell_of(t, w);
        if (c.column == column && c.row == row)
            found.push_back(w);
    }
    return found;
}

// The one widget in a cell, as type W (null when the cell does not hold
// exactly one widget of that type).
template <class W> W* at(Gtk::Table& t, int column, int row)
{
    const std::vector<Gtk::Widget*> found = in_cell(t, column, row);
    // A cell that holds two widgets gives null, so a layout switch that attached a second widget
    // to a cell makes the accessors fail.
    return found.size() == 1 ? dynamic_cast<W*>(found[0]) : nullptr;
}

// Number of widgets in `row` from column 3 on (scaling or threshold widgets).
int widgets_beyond_direction(Gtk::Table& t, int row)
{
    // Hidden widgets count too, because get_children lists them whatever their visibility: in the
    // scaling layout a criterion row gives 2 (MIN and MAX), and in the threshold layout it gives 4
    // (three boxes and the type chooser in column 6).
    int n = 0;
    for (Gtk::Widget* w : t.get_children()) {
        const Cell c = cell_of(t, w);
        n += c.row == row && c.column >= 3;
    }
    return n;
}

// Both flags are needed: get_visible is the widget's own flag and get_child_visible is the one a
// container may clear. Null counts as not visible, so a failed lookup can be passed straight in.
bool visible(Gtk::Widget* w)
{
    return w && w->get_visible() && w->get_child_visible();
}

// Any other widget type, or null, gives "?", so a missing or wrongly typed header fails the
// comparison instead of crashing.
std::string text_of(Gtk::Widget* w)
{
    if (auto* l = dynamic_cast<Gtk::Label*>(w))
        return l->get_text();
    if (auto* e = dynamic_cast<Gtk::Entry*>(w))
        return e->get_text();
    return "?";
}

// Reads column 0 of each row in list order, so comparisons see both the order of the items and any
// duplicates.
std::vector<std::string> items(Gtk::ComboBoxText* c)
{
    std::vector<std::string> t;
    for (const Gtk::TreeRow& row : c->get_model()->children()) {
        Glib::ustring s;
        row.get_value(0, s);
        t.push_back(s);
    }
    return t;
}

// Criterion i's widgets, by column.
Gtk::ComboBoxText* type_chooser(Gtk::Table& t, int i)
{
    // Column 1 of the criterion's row.
    return at<Gtk::ComboBoxText>(t, 1, i + 1);
}
// Column 2 of the criterion's row.
Gtk::ComboBoxText* direction(Gtk::Table& t, int i)
{
    return at<Gtk::ComboBoxText>(t, 2, i + 1);
}
// k is 0 for MIN (column 3) and 1 for MAX (column 4).
NumberEntry* scale_entry(Gtk::Table& t, int i, int k)
{
    return at<NumberEntry>(t, 3 + k, i + 1);
}
// k is 0, 1 or 2 for indifference, preference and veto, in columns 3 to 5: the same cells as the
// scaling entries. Which of them are attached depends on the layout, and a lookup of the wrong
// kind gives null.
ThresholdBox* box(Gtk::Table& t, int i, int k)
{
    return at<ThresholdBox>(t, 3 + k, i + 1);
}
// Column 6, which is filled only in the threshold layout.
Gtk::ComboBoxText* thtype_chooser(Gtk::Table& t, int i)
{
    return at<Gtk::ComboBoxText>(t, 6, i + 1);
}

// Types into the value entry of a threshold box, as a user would.
void type_threshold(ThresholdBox* b, const char* text)
{
    // Takes the first entry among the box's direct children. Setting its text fires the entry's
    // own change signals, unlike set_base, which is what lets the table notice the edit.
    for (Gtk::Widget* w : b->get_children())
        if (auto* e = dynamic_cast<Gtk::Entry*>(w)) {
            e->set_text(text);
            return;
        }
    ADD_FAILURE() << "no entry shown";
}

// The tests pass THRESHOLD_* constants to set_active, so they rely on each constant being that
// type's position in this list.
const std::vector<std::string> all_threshold_types = {"ABS, DET", "ABS, UNCERT", "PROS, DET", "PROS, UNCERT"};

} // namespace

// The constructor's arguments are the number of criteria, the number of alternatives and the "only
// cardinal" mode, as the text dump test shows.
TEST(InputCriterionTable, FreshTableHoldsThreeDefaultCriteria)
{
    InputCriterionTable t(3, 3, false);
    EXPECT_EQ(3, t.get_no_crit());
    EXPECT_FALSE(t.has_changed());

    const char* headers[] = {"Name", "Type", "Direction", "Scaling MIN", "Scaling MAX"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(headers[c], text_of(at<Gtk::Label>(t, c, 0)));
    // The scaling layout has five headers; the threshold layout reuses columns 3 to 6 for its
    // four.
    EXPECT_TRUE(in_cell(t, 5, 0).empty());

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ("Criterion " + std::to_string(i + 1), t.get_name(i).raw());
        EXPECT_EQ(CRIT_UNIF_REAL, t.get_type(i));
        EXPECT_EQ((std::vector<std::string>{"UNIF, real", "UNIF, discrete", "GAUS", "Ordinal"}),
                  items(type_chooser(t, i)));
        EXPECT_EQ((std::vector<std::string>{"ASC", "DESC"}), items(direction(t, i)));
        EXPECT_TRUE(t.is_ascending(i));
        EXPECT_EQ("0.0", text_of(scale_entry(t, i, 0)));
        EXPECT_EQ("100.0", text_of(scale_entry(t, i, 1)));
    }

    // Switching to the threshold layout relabels the headers but must not mark the table changed,
    // as the final check requires.
    t.enable_thresholds();
    const char* th_headers[] = {"Indifference TH", "Preference TH", "Veto TH", "Threshold type"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(th_headers[c], text_of(at<Gtk::Label>(t, 3 + c, 0)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(THRESHOLD_ABS_DET, t.get_card_threshold_type(i));
        EXPECT_EQ(all_threshold_types, items(thtype_chooser(t, i)));
        EXPECT_FALSE(t.has_veto(i));
        EXPECT_FALSE(t.is_threshold_percentage(i));
        EXPECT_EQ(0.0, t.get_indif_threshold_base(i));
        EXPECT_EQ(0.0, t.get_pref_threshold_base(i));
        EXPECT_EQ(0.0, t.get_veto_threshold_base(i));
        EXPECT_EQ(0.0, t.get_veto_threshold_limit(i));
    }
    EXPECT_FALSE(t.has_changed());
}

// Growing only adds default rows, but shrinking discards criteria, so only shrinking sets the
// changed flag.
TEST(InputCriterionTable, ResizeMarksChangedOnlyWhenShrinking)
{
    InputCriterionTable t(3, 3, false);
    t.enable_thresholds();
    t.resize(5);
    EXPECT_EQ(5, t.get_no_crit());
    EXPECT_FALSE(t.has_changed());
    EXPECT_EQ("Criterion 5", t.get_name(4).raw());
    // The added criterion on row 5 gets the full set of threshold widgets: three boxes and a type
    // chooser.
    EXPECT_EQ(4, widgets_beyond_direction(t, 5));

    t.resize(5);
    EXPECT_FALSE(t.has_changed());

    t.resize(2);
    EXPECT_EQ(2, t.get_no_crit());
    EXPECT_TRUE(t.has_changed());
    // The dropped rows must be detached from the grid, not merely hidden, since in_cell also sees
    // hidden widgets.
    for (int row = 3; row <= 5; ++row)
        for (int c = 0; c <= 6; ++c)
            EXPECT_TRUE(in_cell(t, c, row).empty()) << "row " << row << " column " << c;
}

TEST(InputCriterionTable, DiscreteCriterionFloorsAndOffersOnlyAbsoluteTypes)
{
    InputCriterionTable t(1, 3, false);
    scale_entry(t, 0, 0)->set_text("2.7");
    scale_entry(t, 0, 1)->set_text("-10.5");
    t.enable_thresholds();
    box(t, 0, 0)->set_base(1.9);
    box(t, 0, 1)->set_limit(3.5);
    // The veto box starts disabled, so it is enabled before a base is set.
    box(t, 0, 2)->on_enablebutton_clicked();
    box(t, 0, 2)->set_base(7.2);

    // Choosing the discrete type floors every value: 1.9 becomes 1, 3.5 becomes 3 and 7.2 becomes
    // 7. The scaling entries become 2 and -11; -10.5 becomes -11, so this rounds down, not toward
    // zero.
    type_chooser(t, 0)->set_active(CRIT_UNIF_DISCRETE);
    EXPECT_EQ((std::vector<std::string>{"ABS, DET", "ABS, UNCERT"}), items(thtype_chooser(t, 0)));
    EXPECT_EQ(1.0, t.get_indif_threshold_base(0));
    EXPECT_EQ(3.0, t.get_pref_threshold_limit(0));
    EXPECT_EQ(7.0, t.get_veto_threshold_base(0));
    // The scaling entries are read in the scaling layout, where they are the widgets in columns 3
    // and 4.
    t.disable_thresholds();
    EXPECT_EQ("2", text_of(scale_entry(t, 0, 0)));
    EXPECT_EQ("-11", text_of(scale_entry(t, 0, 1)));
    scale_entry(t, 0, 0)->set_text("2.5"); // integers only now
    EXPECT_EQ("2", text_of(scale_entry(t, 0, 0)));

    // back to real, twice: the four types in order, never duplicated
    for (int round = 0; round < 2; ++round) {
        type_chooser(t, 0)->set_active(CRIT_UNIF_REAL);
        t.enable_thresholds();
        EXPECT_EQ(all_threshold_types, items(thtype_chooser(t, 0))) << "round " << round;
        EXPECT_EQ(THRESHOLD_ABS_DET, t.get_card_threshold_type(0));
        t.disable_thresholds();
        scale_entry(t, 0, 0)->set_text("2.5");
        // A real criterion's entry takes fractions again.
        EXPECT_EQ("2.5", text_of(scale_entry(t, 0, 0)));
    }
}

// Switching a criterion's type can drop the selected proportional threshold type. -1 is how the
// table reports that no threshold type is selected.
TEST(InputCriterionTable, RemovedProportionalTypeLeavesNoThresholdType)
{
    struct Case
    {
        const char* what;
        int threshold_type;
        std::vector<int> types; // selected in turn
        int expected;
    };
    const Case cases[] = {
        {"proportional, then discrete", THRESHOLD_PROS_DET, {CRIT_UNIF_DISCRETE}, -1},
        {"absolute, then discrete", THRESHOLD_ABS_UNCERT, {CRIT_UNIF_DISCRETE}, THRESHOLD_ABS_UNCERT},
        {"Gaussian, then real", THRESHOLD_PROS_UNCERT, {CRIT_GAUSSIAN, CRIT_UNIF_REAL}, -1},
        {"ordinal, then real", THRESHOLD_PROS_DET, {CRIT_ORDINAL, CRIT_UNIF_REAL}, -1},
        {"Gaussian keeps it", THRESHOLD_PROS_UNCERT, {CRIT_GAUSSIAN}, THRESHOLD_PROS_UNCERT},
    };
    for (const Case& c : cases) {
        InputCriterionTable t(1, 3, false);
        t.enable_thresholds();
        thtype_chooser(t, 0)->set_active(c.threshold_type);
        for (int type : c.types)
            type_chooser(t, 0)->set_active(type);
        EXPECT_EQ(c.expected, t.get_card_threshold_type(0)) << c.what;
        // -1 is below THRESHOLD_PROS_DET, so a case with no type selected must also read as not a
        // percentage.
        EXPECT_EQ(c.expected >= THRESHOLD_PROS_DET, t.is_threshold_percentage(0)) << c.what;
        // the boxes show the type the table reports
        EXPECT_EQ(c.expected, box(t, 0, 0)->get_type()) << c.what;
        EXPECT_EQ(c.expected, box(t, 0, 2)->get_type()) << c.what;
    }
}

TEST(InputCriterionTable, OrdinalCriterionHidesItsThresholdsAndGetsThemBack)
{
    InputCriterionTable t(2, 3, false);
    t.enable_thresholds();
    thtype_chooser(t, 1)->set_active(THRESHOLD_ABS_UNCERT);
    box(t, 1, 0)->set_base(1);
    box(t, 1, 0)->set_limit(0.5);
    box(t, 1, 1)->set_base(2);
    box(t, 1, 2)->on_enablebutton_clicked();
    box(t, 1, 2)->set_base(3);

    // Unlike the scaling widgets, which are only hidden, the threshold widgets of an ordinal row
    // are detached from the grid entirely.
    type_chooser(t, 1)->set_active(CRIT_ORDINAL);
    EXPECT_EQ(0, widgets_beyond_direction(t, 2));
    EXPECT_FALSE(visible(direction(t, 1)));
    EXPECT_EQ(4, widgets_beyond_direction(t, 1)); // the other criterion is untouched
    // All six accessors give 0 for an ordinal criterion, although its boxes held 1, 0.5, 2 and 3
    // before the switch.
    const std::function<double(int)> accessors[] = {
        [&](int i) { return t.get_indif_threshold_base(i); }, [&](int i) { return t.get_pref_threshold_base(i); },
        [&](int i) { return t.get_veto_threshold_base(i); },  [&](int i) { return t.get_indif_threshold_limit(i); },
        [&](int i) { return t.get_pref_threshold_limit(i); }, [&](int i) { return t.get_veto_threshold_limit(i); },
    };
    for (const auto& get : accessors)
        EXPECT_EQ(0.0, get(1));

    // Leaving the ordinal type restores the earlier values, the enabled veto and the ABS, UNCERT
    // type, so those must be kept while the criterion is ordinal.
    type_chooser(t, 1)->set_active(CRIT_GAUSSIAN);
    EXPECT_EQ(4, widgets_beyond_direction(t, 2));
    EXPECT_TRUE(visible(direction(t, 1)));
    EXPECT_TRUE(visible(box(t, 1, 0)));
    EXPECT_EQ(1.0, t.get_indif_threshold_base(1));
    EXPECT_EQ(0.5, t.get_indif_threshold_limit(1));
    EXPECT_EQ(2.0, t.get_pref_threshold_base(1));
    EXPECT_EQ(3.0, t.get_veto_threshold_base(1));
    EXPECT_TRUE(t.has_veto(1));
    EXPECT_EQ(THRESHOLD_ABS_UNCERT, t.get_card_threshold_type(1));
}

TEST(InputCriterionTable, OrdinalCriterionHidesItsScalingAndDirection)
{
    InputCriterionTable t(1, 3, false);
    type_chooser(t, 0)->set_active(CRIT_ORDINAL);
    // hidden, but still in their cells
    EXPECT_EQ(2, widgets_beyond_direction(t, 1));
    EXPECT_FALSE(visible(scale_entry(t, 0, 0)));
    EXPECT_FALSE(visible(scale_entry(t, 0, 1)));
    EXPECT_FALSE(visible(direction(t, 0)));
    type_chooser(t, 0)->set_active(CRIT_UNIF_REAL);
    EXPECT_TRUE(visible(scale_entry(t, 0, 0)));
    EXPECT_TRUE(visible(scale_entry(t, 0, 1)));
    EXPECT_TRUE(visible(direction(t, 0)));
}

TEST(InputCriterionTable, SwitchingLayoutsLeavesOneSetOfWidgetsPerCriterion)
{
    const int types[] = {CRIT_UNIF_REAL, CRIT_GAUSSIAN, CRIT_ORDINAL, CRIT_UNIF_DISCRETE};
    InputCriterionTable t(4, 3, false);
    t.enable_thresholds();
    for (int i = 0; i < 4; ++i)
        type_chooser(t, i)->set_active(types[i]);

    // Two rounds catch a layout switch that attaches a second set of widgets on a repeat, which
    // would also make the at<> lookups give null.
    for (int round = 0; round < 2; ++round) {
        t.disable_thresholds();
        // Row 0 holds the headers: two in the scaling layout, four in the threshold layout.
        EXPECT_EQ(2, widgets_beyond_direction(t, 0));
        for (int i = 0; i < 4; ++i) {
            const bool ordinal = types[i] == CRIT_ORDINAL;
            EXPECT_EQ(2, widgets_beyond_direction(t, i + 1)) << "criterion " << i;
            EXPECT_EQ(!ordinal, visible(scale_entry(t, i, 0))) << "criterion " << i;
            EXPECT_EQ(!ordinal, visible(scale_entry(t, i, 1))) << "criterion " << i;
            EXPECT_EQ(!ordinal, visible(direction(t, i))) << "criterion " << i;
        }

        t.enable_thresholds();
        EXPECT_EQ(4, widgets_beyond_direction(t, 0));
        for (int i = 0; i < 4; ++i) {
            const bool ordinal = types[i] == CRIT_ORDINAL;
            // In the threshold layout an ordinal row has nothing past its direction, while in the
            // scaling layout it keeps its two hidden entries.
            EXPECT_EQ(ordinal ? 0 : 4, widgets_beyond_direction(t, i + 1)) << "criterion " << i;
            if (!ordinal) {
                for (int k = 0; k < 3; ++k)
                    EXPECT_TRUE(visible(box(t, i, k))) << "criterion " << i << " box " << k;
                EXPECT_TRUE(visible(thtype_chooser(t, i))) << "criterion " << i;
            }
            EXPECT_EQ(!ordinal, visible(direction(t, i))) << "criterion " << i;
        }
    }
}

TEST(InputCriterionTable, OnlyCardinalReplacesOrdinalAndOffersItAgainLast)
{
    InputCriterionTable t(2, 3, false);
    t.enable_thresholds();
    type_chooser(t, 1)->set_active(CRIT_ORDINAL);
    // The flag is cleared so that the check below sees only the effect of the mode change.
    t.clear_changed();

    // The ordinal criterion becomes UNIF real, gets back its four threshold widgets and its
    // direction, and the table is marked changed because its content was altered.
    t.set_only_cardinal(true);
    EXPECT_EQ(CRIT_UNIF_REAL, t.get_type(1));
    EXPECT_EQ(4, widgets_beyond_direction(t, 2));
    EXPECT_TRUE(visible(direction(t, 1)));
    EXPECT_TRUE(t.has_changed());
    // Criteria added while the mode is on get the reduced type list as well.
    t.resize(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((std::vector<std::string>{"UNIF, real", "UNIF, discrete", "GAUS"}), items(type_chooser(t, i)));

    t.set_only_cardinal(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((std::vector<std::string>{"UNIF, real", "UNIF, discrete", "GAUS", "Ordinal"}),
                  items(type_chooser(t, i)));
    // Turning the mode off twice must not append "Ordinal" a second time.
    t.set_only_cardinal(false); // no second "Ordinal"
    EXPECT_EQ(4u, items(type_chooser(t, 0)).size());
}

TEST(InputCriterionTable, EditsMarkTheTableChanged)
{
    InputCriterionTable t(2, 3, false);
    t.enable_thresholds();
    // Each edit runs on a table whose flag was just cleared, so each one on its own has to set the
    // changed flag.
    const std::function<void()> edits[] = {
        [&] { type_threshold(box(t, 1, 1), "4"); },
        [&] { box(t, 0, 2)->on_enablebutton_clicked(); },
        [&] { at<Gtk::Entry>(t, 0, 1)->set_text("Price"); },
        [&] { direction(t, 0)->set_active(1); },
        [&] { type_chooser(t, 1)->set_active(CRIT_GAUSSIAN); },
        [&] { thtype_chooser(t, 0)->set_active(THRESHOLD_ABS_UNCERT); },
    };
    int n = 0;
    for (const auto& edit : edits) {
        t.clear_changed();
        ASSERT_FALSE(t.has_changed());
        edit();
        EXPECT_TRUE(t.has_changed()) << "edit " << n;
        t.clear_changed();
        EXPECT_FALSE(t.has_changed()) << "edit " << n;
        ++n;
    }
    // The edits went through the widgets, yet the accessors see them: typing "4" set the
    // preference base and choosing index 1 of the direction made it descending.
    EXPECT_EQ(4.0, t.get_pref_threshold_base(1));
    EXPECT_EQ("Price", t.get_name(0).raw());
    EXPECT_FALSE(t.is_ascending(0));
}

namespace {

// A table with one criterion of each kind and non-default values everywhere.
void fill_sample(InputCriterionTable& t)
{
    // Starting from three criteria, growing to four adds the ordinal row.
    t.resize(4);
    t.set_no_alts(7);
    t.enable_thresholds();
    const int types[] = {CRIT_UNIF_REAL, CRIT_UNIF_DISCRETE, CRIT_GAUSSIAN, CRIT_ORDINAL};
    for (int i = 0; i < 4; ++i) {
        at<Gtk::Entry>(t, 0, i + 1)->set_text("crit " + std::to_string(i));
        // The Gaussian criterion gets PROS, UNCERT; the others get ABS, UNCERT, the only kind a
        // discrete criterion keeps.
        thtype_chooser(t, i)->set_active(i == 2 ? THRESHOLD_PROS_UNCERT : THRESHOLD_ABS_UNCERT);
        box(t, i, 0)->set_base(1.5 + i);
        box(t, i, 0)->set_limit(0.25);
        box(t, i, 1)->set_base(4.5);
        box(t, i, 2)->on_enablebutton_clicked();
        box(t, i, 2)->set_base(9.75);
        // The type is chosen after the boxes are filled, so criterion 1's indifference base of 1.5
        // + 1 = 2.5 is floored to 2 when it becomes discrete.
        type_chooser(t, i)->set_active(types[i]);
    }
    direction(t, 2)->set_active(1);
    // The scaling entries are reached in the scaling layout, and thresholds are turned on again
    // afterwards, so the block records them as on.
    t.disable_thresholds();
    scale_entry(t, 0, 0)->set_text("-3.5");
    scale_entry(t, 2, 1)->set_text("12.125");
    t.enable_thresholds();
}

} // namespace

TEST(InputCriterionTable, BlockCarriesEveryCriterionSetting)
{
    InputCriterionTable a(3, 3, false);
    fill_sample(a);
    const CriteriaBlock b = a.get_block();
    ASSERT_EQ(4, b.no_crit());
    EXPECT_EQ(7, b.no_alts);
    EXPECT_TRUE(b.thresholds);
    EXPECT_FALSE(b.only_cardinal);
    EXPECT_EQ("crit 2", b.criteria[2].name);
    EXPECT_FALSE(b.criteria[2].ascending);
    EXPECT_EQ(12.125, b.criteria[2].scale_max);
    EXPECT_EQ(-3.5, b.criteria[0].scale_min);
    EXPECT_EQ(THRESHOLD_PROS_UNCERT, b.criteria[2].threshold_type);
    EXPECT_TRUE(b.criteria[1].indif.discrete);
    EXPECT_EQ(2.0, b.criteria[1].indif.base); // floored
    EXPECT_FALSE(b.criteria[0].veto.disabled);
    EXPECT_TRUE(b.criteria[0].veto.has_enable_button);
    EXPECT_EQ(9.75, b.criteria[0].veto.base);

    // Into a table of another size, layout and mode whose first criterion is
    // discrete: every value arrives unfloored where the block is real.
    InputCriterionTable c(2, 3, true);
    type_chooser(c, 0)->set_active(CRIT_UNIF_DISCRETE);
    c.set_block(b);
    EXPECT_EQ(b, c.get_block());
    // Criterion 0 is real in the block, so its 1.5 arrives unfloored although criterion 0 of c was
    // discrete before.
    EXPECT_EQ(1.5, c.get_indif_threshold_base(0));
    EXPECT_EQ(0.0, c.get_indif_threshold_base(3)); // ordinal
    // Row 3 is the Gaussian criterion, with all four threshold widgets; row 4 is the ordinal one,
    // with none.
    EXPECT_EQ(4, widgets_beyond_direction(c, 3));
    EXPECT_EQ(0, widgets_beyond_direction(c, 4));
    EXPECT_EQ((std::vector<std::string>{"ABS, DET", "ABS, UNCERT"}), items(thtype_chooser(c, 1)));
}

TEST(InputCriterionTable, ModelFileStreamsRoundTripAndRejectAShortBlock)
{
    InputCriterionTable a(3, 3, false);
    fill_sample(a);
    const std::string path = ::testing::TempDir() + "criteria_block.txt";
    {
        std::ofstream out(path);
        // The stream operators write and read the table's block in the model file's format.
        out << a;
    }
    InputCriterionTable b(3, 3, false);
    {
        std::ifstream in(path);
        in >> b;
    }
    EXPECT_EQ(a.get_block(), b.get_block());

    // a cut block fails with the reader's message
    std::string text;
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    {
        std::ofstream out(path);
        // Keeping only the first half of the text ends the file inside the block.
        out << text.substr(0, text.size() / 2);
    }
    std::ifstream in(path);
    // The reader reports failure by throwing a std::string that starts with "Line " and names the
    // file ending early.
    try {
        in >> b;
        ADD_FAILURE() << "no error for a cut block";
    } catch (const std::string& message) {
        EXPECT_EQ(0u, message.find("Line ")) << message;
        EXPECT_NE(std::string::npos, message.find(": the file ends here")) << message;
    }
    // Only this test creates the temporary file, and it is removed here.
    std::remove(path.c_str());
}

TEST(InputCriterionTable, ThresholdBoxStreamsRoundTrip)
{
    ThresholdBox a(true);
    a.on_enablebutton_clicked();
    a.set_type(THRESHOLD_ABS_UNCERT);
    a.set_base(2.5);
    a.set_limit(0.125);
    const std::string path = ::testing::TempDir() + "threshold_box.txt";
    {
        std::ofstream out(path);
        out << a;
    }
    ThresholdBox b(false);
    // b is set to discrete before reading, and the whole blocks are compared afterwards, so
    // reading must overwrite every setting b had, its discrete flag included.
    b.set_discrete(true);
    {
        std::ifstream in(path);
        in >> b;
    }
    EXPECT_EQ(a.get_block(), b.get_block());
    // The enabled state travels with the block, since a was enabled with its button.
    EXPECT_TRUE(b.is_enabled());
    std::remove(path.c_str());
}

TEST(InputCriterionTable, TextDumpListsEveryCriterion)
{
    // Two criteria and four alternatives, with "only cardinal" on, which the dump's header line
    // prints as "on".
    InputCriterionTable t(2, 4, true);
    at<Gtk::Entry>(t, 0, 1)->set_text("Cost");
    direction(t, 0)->set_active(1);
    type_chooser(t, 1)->set_active(CRIT_GAUSSIAN);
    t.enable_thresholds();
    box(t, 0, 0)->set_base(1.5);
    box(t, 0, 2)->on_enablebutton_clicked();
    // Only the veto's limit is set, so the dump shows its base 0 with the limit 2 as "0 +- 2".
    box(t, 0, 2)->set_limit(2);
    std::ostringstream out;
    out << t;
    // Numbers print in their shortest form (0, 100, 1.5), the type appears as "UNIF,real" with no
    // space, and DESC prints as "No" under Ascending.
    EXPECT_EQ(
        "InputCriterionTable\n2 criteria, 4 alternatives. Thresholds: enabled. Only cardinal criteria: "
        "on\nName\tType\tScalingMIN\tScalingMAX\tAscending\n\tIndifTH_Card\tPrefTH_Card\tVetoTH_Card\nCost\tUNIF,"
        "real\t0\t100\tNo\n\t\t1.5 +- 0\t0 +- 0\t0 +- 2\nCriterion 2\tGAUS\t0\t100\tYes\n\t\t0 +- 0\t0 +- 0\t0 +- 0\n",
        out.str());
}

TEST(InputCriterionTableDeathTest, PreconditionsEndTheProgram)
{
    struct Case
    {
        const char* what;
        std::function<void(InputCriterionTable&)> call;
        const char* condition;
    };
    // Each condition is a regular expression matched against what the dying process writes to
    // stderr: for instance, index 2 breaks "index < no_crit" on a two-criteria table, and a
    // threshold accessor called before enable_thresholds breaks "thresholds".
    const Case cases[] = {
        {"get_type", [](InputCriterionTable& t) { t.get_type(2); }, "index < no_crit"},
        {"get_card_threshold_type", [](InputCriterionTable& t) { t.get_card_threshold_type(-1); }, "index >= 0"},
        {"get_name", [](InputCriterionTable& t) { t.get_name(5); }, "index < no_crit"},
        {"is_ascending", [](InputCriterionTable& t) { t.is_ascending(-1); }, "in >= 0"},
        {"has_veto", [](InputCriterionTable& t) { t.has_veto(2); }, "index < no_crit"},
        {"threshold accessor", [](InputCriterionTable& t) { t.get_pref_threshold_limit(0); }, "thresholds"},
        {"on_type_change", [](InputCriterionTable& t) { t.on_type_change(2); }, "index < no_crit"},
        {"on_typeth_change", [](InputCriterionTable& t) { t.on_typeth_change(-1); }, "index >= 0"},
        {"set_no_alts", [](InputCriterionTable& t) { t.set_no_alts(-1); }, "alts >= 0"},
        {"remove_criterion",
         [](InputCriterionTable& t) {
             // Resizing to zero leaves nothing to remove, which is the state the precondition
             // guards.
             t.resize(0);
             t.remove_criterion();
         },
         "no_crit > 0"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh table of two criteria in the scaling layout.
        InputCriterionTable t(2, 3, false);
        EXPECT_DEATH(c.call(t), c.condition) << c.what;
    }
}

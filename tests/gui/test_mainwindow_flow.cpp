// The window between construction and the file commands: the page set of
// each method and what it places on the Execute page, the page-leave
// processing (names, criteria, change marks, SMAA-2 included), navigation
// and title, the problem size, the preference kinds and the uncertainty
// portions. Real window under Xvfb, driven through its widgets' signals;
// dialogs are scripted.
#include "window_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for every test here. Google Test builds a fresh one per test, so each test starts from a
// newly constructed, shown window with its own scripted dialogs.
class MainWindowFlow : public ::testing::Test
{
protected:
    // Shows the window and drains before any test step, so checks such as is_visible on pages and
    // buttons are made against a shown window rather than an unrealized one.
    void SetUp() override
    {
        window.show();
        drain();
    }

    // Declared before window on purpose: members are built in declaration order, so the dialogs
    // exist when window{dialogs} is constructed, and they outlive the window at destruction.
    ScriptedDialogs dialogs;
    WindowProbe window{dialogs};
};

// One expected page set per method. The tab titles are listed in notebook order. The two flags
// give the criteria table's state: thresholds enabled, and cardinal criteria only.
struct MethodCase
{
    int method;
    std::vector<std::string> titles;
    // True for SMAA-TRI, SMAA-III and SMAA-3, false for SMAA-2.
    bool thresholds;
    // True only for SMAA-TRI, which turns ordinal criteria into uniform real ones (see the test
    // that asks before doing so).
    bool only_cardinal;
};

// SMAA-2 first: a model loaded as SMAA-2 at start activates it on a fresh
// window, whose pages have never been shown.
const MethodCase method_cases[] = {
    {SMAA_2,
     {"Select method", "Select #", "Alternative names", "Criteria", "Measurements", "Uncertainties", "Preferences",
      "Execute"},
     false,
     false},
    {SMAA_TRI,
     {"Select method", "Select #", "Alternative names", "Category names", "Criteria", "Measurements", "Uncertainties",
      "Prof meas", "Prof uncert", "Preferences", "Execute"},
     true,
     true},
    {SMAA_III,
     {"Select method", "Select #", "Alternative names", "Criteria", "Measurements", "Uncertainties", "Preferences",
      "Execute"},
     true,
     false},
    {SMAA_3,
     {"Select method", "Select #", "Alternative names", "Criteria", "Measurements", "Uncertainties", "Preferences",
      "Execute"},
     true,
     false},
};

// Checks each method's page set and the state the window is left in right after a method is
// chosen.
TEST_F(MainWindowFlow, EachMethodBuildsItsPagesAndLandsOnSelectMethod)
{
    // All four cases run on one window in table order, so every case after the first is reached by
    // switching from the previous method, not from a fresh window.
    for (const MethodCase& c : method_cases) {
        SCOPED_TRACE(c.method);
        window.choose(c.method);
        drain();
        // Checks that choose records the method itself, not just the radio button.
        EXPECT_EQ(c.method, window.method);
        // Compares whole vectors, so count and order are both checked: 11 titles for SMAA-TRI, 8
        // for each of the others.
        EXPECT_EQ(c.titles, window.tab_titles());
        // Every page can be shown: the notebook refuses hidden pages.
        for (int i = 0; i < window.notebook.get_n_pages(); ++i)
            EXPECT_TRUE(window.notebook.get_nth_page(i)->is_visible()) << i;
        // Child-invisible: showing the notebook's children does not map them.
        EXPECT_EQ(c.method == SMAA_TRI, window.noca_label.get_child_visible());
        // The category-count selector and its label are child-visible only under SMAA-TRI, the one
        // method with categories.
        EXPECT_EQ(c.method == SMAA_TRI, window.noca_combo.get_child_visible());
        // SMAA-2 has no thresholds; the other three methods do.
        EXPECT_EQ(c.thresholds, window.criteria_table.thresholds_enabled());
        EXPECT_EQ(c.only_cardinal, window.criteria_table.is_only_cardinal());
        // Choosing a method returns to page 0. Back is hidden there and Continue shown, and the
        // choice alone does not mark the model changed.
        EXPECT_EQ(0, window.notebook.get_current_page());
        EXPECT_FALSE(window.back_button.is_visible());
        EXPECT_TRUE(window.forw_button.is_visible());
        EXPECT_FALSE(window.changed);
    }
}

// Runs all 16 ordered pairs, including each method to itself, and checks the Execute page's
// children and the results view's tables for the target method.
TEST_F(MainWindowFlow, ExecutePageHoldsTheSettingsAndResultViewOfTheMethod)
{
    // From each method to each other: the Execute page never keeps what the
    // previous method placed there; the precision stop, under the
    // iterations, is every method's.
    for (int from : {SMAA_2, SMAA_TRI, SMAA_III, SMAA_3}) {
        for (int to : {SMAA_2, SMAA_TRI, SMAA_III, SMAA_3}) {
            SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
            // Choosing from and then to means anything the first method put on the Execute page
            // must be gone after the second choice.
            window.choose(from);
            window.choose(to);
            // contents[0] is copied from the actual children, so only its presence is checked.
            // Every later position is checked by widget identity.
            std::vector<Gtk::Widget*> contents = window.execute_contents();
            std::vector<Gtk::Widget*> expected;
            // The SMAA-3 tables are the default expectation; the SMAA-TRI and SMAA-III branches
            // overwrite it.
            Gtk::Widget* tables = &window.smaa3_results_scroll;
            if (to == SMAA_TRI) {
                // SMAA-TRI expects six children: the first child, precision row, hold boxes, rule
                // box, lambda row and results view.
                expected = {contents[0],      &window.precision_row, &window.hold_boxes,
                            &window.rule_box, &window.lambda_row,    &window.results_view};
                tables = &window.tri_results_scroll;
            } else {
                // The ranking methods: the confidence factors' check box,
                // and their measures under their ranks.
                expected = {contents[0], &window.precision_row, &window.hold_boxes,
                            window.confidence_check.get_parent(), &window.results_view};
                if (to == SMAA_III)
                    tables = &window.iii_results_scroll;
                // The shared measures box must be reparented into the results box of the method
                // just chosen. For example, switching from SMAA-III to SMAA-3 moves it from
                // iii_results_box into smaa3_results_box.
                Gtk::Widget* box = to == SMAA_III ? &window.iii_results_box : &window.smaa3_results_box;
                EXPECT_EQ(box, window.measures_box.get_parent());
            }
            // Vector equality fails on any extra child left behind by the previous method, not
            // only on a missing or misplaced one.
            EXPECT_EQ(expected, contents);
            // Checks that the results view shows the target method's tables: TRI, III, or the
            // SMAA-3 default.
            EXPECT_EQ(tables, window.results_view.get_tables_view());
        }
    }
}

// Steps forward through every page with Continue, then takes one step back.
TEST_F(MainWindowFlow, ContinueWalksThePagesAndDisappearsOnExecute)
{
    for (int m : {SMAA_2, SMAA_TRI, SMAA_III}) {
        SCOPED_TRACE(m);
        window.choose(m);
        // Index of the last page. For SMAA-TRI's 11 pages it is 10; for SMAA-2 and SMAA-III's 8
        // pages it is 7.
        const int last = window.notebook.get_n_pages() - 1;
        for (int page = 1; page <= last; ++page) {
            window.forw_button.clicked();
            EXPECT_EQ(page, window.notebook.get_current_page());
            EXPECT_TRUE(window.back_button.is_visible());
            // Continue stays visible on every page except the last, where it is hidden.
            EXPECT_EQ(page != last, window.forw_button.is_visible()) << page;
        }
        // One Back click from the last page lands on last - 1, and Continue reappears there.
        window.back_button.clicked();
        EXPECT_EQ(last - 1, window.notebook.get_current_page());
        EXPECT_TRUE(window.forw_button.is_visible());
    }
}

// Values entered under SMAA-TRI must survive a round trip through SMAA-III, including those on
// pages SMAA-III does not show.
TEST_F(MainWindowFlow, SwitchingMethodsKeepsEveryValue)
{
    window.choose(SMAA_TRI);
    // Category entry 1 is tied to category column 1 of the acceptability table, checked below.
    window.catname_entries[1]->set_text("Medium");
    // Arguments are value, alternative row, criterion column; the value is read back with
    // get_measurement(2, 1).
    window.meas_table.set_measurement(7.5, 2, 1);
    window.profiles_table.set_measurement(4.25, 1, 0);
    window.puncert_table.set_measurement(0.5, 0, 2);
    window.ex_prefs_table.set_weight(1, 0.3);
    // Set as a number but read back as entry text, so the check below compares against the string
    // "0.7".
    window.lambda_min_entry.set_value(0.7);

    window.choose(SMAA_III);
    window.choose(SMAA_TRI);
    EXPECT_EQ("Medium", window.catname_entries[1]->get_text());
    EXPECT_EQ("Medium", window.cat_accept_table.get_category_name(1));
    EXPECT_EQ(7.5, window.meas_table.get_measurement(2, 1));
    EXPECT_EQ(4.25, window.profiles_table.get_measurement(1, 0));
    EXPECT_EQ(0.5, window.puncert_table.get_measurement(0, 2));
    EXPECT_EQ(0.3, window.ex_prefs_table.get_weight(1));
    EXPECT_EQ("0.7", window.lambda_min_entry.get_text());
    // The category count reads 3 after the round trip through a method without categories.
    EXPECT_EQ(3, window.get_no_cats());
}

// SMAA-TRI takes no ordinal criteria: it asks, naming them, before they
// become "UNIF, real"; No keeps the method, the types and the ranks.
TEST_F(MainWindowFlow, SmaaTriAsksBeforeTurningOrdinalCriteriaIntoUniformReal)
{
    window.choose(SMAA_III);
    // Criterion 1 becomes an ordinal criterion with a name, so the question below can quote it.
    CriteriaBlock block = window.criteria_table.get_block();
    block.criteria[1].type = CRIT_ORDINAL;
    block.criteria[1].name = "Road access";
    window.criteria_table.set_block(block);
    window.go_to(Page::criteria);
    window.go_to(Page::measurements); // the type reaches the other tables
    for (MeasurementsTable* t : {&window.meas_table, &window.profiles_table})
        ASSERT_EQ(CRIT_ORDINAL, t->get_column_type(1));
    window.meas_table.set_measurement(3, 0, 1); // rank 3 of 3
    // Clears the marks so that a later changed flag can come only from the method switch.
    window.clear_changed_info();
    // Snapshot for the No branch: declining must leave the model exactly equal to this.
    const Model before = window.to_model();
    // Message count so far; every question below is counted from here.
    const std::size_t shown = dialogs.messages.size();

    // The scripted answer is queued before the action that raises the box, and it answers that
    // next box.
    dialogs.answer_message(Gtk::RESPONSE_NO);
    window.choose(SMAA_TRI);
    // Exactly one box is raised for the switch attempt.
    ASSERT_EQ(shown + 1, dialogs.messages.size());
    EXPECT_EQ("SMAA-TRI takes no ordinal criteria: 'Road access' will become UNIF, real and lose its ranks",
              dialogs.messages.back().primary);
    // After No, the method stays SMAA-III and the radio buttons are set back to match it.
    EXPECT_EQ(SMAA_III, window.method);
    EXPECT_TRUE(window.smaaIII_button.get_active());
    EXPECT_FALSE(window.smaaTRI_button.get_active());
    EXPECT_EQ(before, window.to_model());
    EXPECT_FALSE(window.changed);
    // Execute is still the last page, so the page set was not rebuilt for SMAA-TRI.
    EXPECT_EQ(window.page_of(Page::execute) + 1, window.notebook.get_n_pages());

    block = window.criteria_table.get_block();
    // Criterion 2 also becomes ordinal but keeps its default name. With two names the message
    // joins them with "and" and says "their ranks".
    block.criteria[2].type = CRIT_ORDINAL;
    window.criteria_table.set_block(block);
    dialogs.answer_message(Gtk::RESPONSE_YES);
    window.choose(SMAA_TRI);
    EXPECT_EQ("SMAA-TRI takes no ordinal criteria: 'Road access' and 'Criterion 3' will become UNIF, real and lose "
              "their ranks",
              dialogs.messages.back().primary);
    EXPECT_EQ(SMAA_TRI, window.method);
    // Accepting the conversion counts as a change of the model.
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(CRIT_UNIF_REAL, window.criteria_table.get_type(1));
    // The new type reaches every measurement table, the uncertainty tables included.
    for (MeasurementsTable* t :
         {&window.meas_table, &window.uncert_table, &window.profiles_table, &window.puncert_table})
        EXPECT_EQ(CRIT_UNIF_REAL, t->get_column_type(1));

    // No ordinal criteria: no question.
    window.choose(SMAA_III);
    window.choose(SMAA_TRI);
    // Two boxes in all, one for No and one for Yes. The second switch to SMAA-TRI finds no ordinal
    // criteria and asks nothing.
    EXPECT_EQ(shown + 2, dialogs.messages.size());
}

// Every table-holding page: an edit counts as a change of the model once the
// page is left, in every method (SMAA-2 models are saved too).
TEST_F(MainWindowFlow, LeavingAPageWithAnEditedTableMarksTheModelChanged)
{
    // One row per editable table: the page it lives on, a label for the trace, and an edit
    // function.
    struct Case
    {
        Page page;
        const char* what;
        // Edits the table to a value it does not hold yet (v counts up).
        std::function<void(WindowProbe&, int v)> edit;
    };
    // Seven edits: four measurement-style tables and three preference tables, all three on the
    // Preferences page.
    const Case cases[] = {
        {Page::measurements, "measurement", [](WindowProbe& w, int v) { w.meas_table.set_measurement(v, 0, 0); }},
        {Page::uncertainties, "uncertainty", [](WindowProbe& w, int v) { w.uncert_table.set_measurement(v, 1, 1); }},
        {Page::profile_measurements, "profile",
         [](WindowProbe& w, int v) { w.profiles_table.set_measurement(v, 0, 0); }},
        {Page::profile_uncertainties, "profile uncertainty",
         [](WindowProbe& w, int v) { w.puncert_table.set_measurement(v, 1, 0); }},
        {Page::preferences, "exact weight", [](WindowProbe& w, int v) { w.ex_prefs_table.set_weight(0, v / 100.0); }},
        {Page::preferences, "weight bound",
         [](WindowProbe& w, int v) { w.card_prefs_table.set_upper_bound(2, v / 100.0); }},
        {Page::preferences, "criteria ranking",
         [](WindowProbe& w, int v) {
             // v alternates parity between consecutive edits, so the ranking always differs from
             // the previous one. Odd v gives {2, 1, 3} and even v gives {1, 3, 2}.
             std::vector<int> ranks = v % 2 ? std::vector<int>{2, 1, 3} : std::vector<int>{1, 3, 2};
             w.ord_prefs_table.set_criterion_ranks(ranks);
         }},
    };
    // Pre-incremented at each edit, so the first edit uses 2 and no edit repeats an earlier value.
    // For example, v = 2 writes weight 0.02.
    int v = 1;
    for (int m : {SMAA_2, SMAA_TRI, SMAA_III, SMAA_3}) {
        for (const Case& c : cases) {
            // The method is chosen again for every case. Pages the method lacks give page_of < 0
            // and are skipped, e.g. the profile pages outside SMAA-TRI.
            window.choose(m);
            if (window.page_of(c.page) < 0)
                continue;
            SCOPED_TRACE(std::to_string(m) + " " + c.what);
            window.go_to(c.page);
            // Cleared right before the edit, so the flag checked after leaving can come only from
            // this edit.
            window.clear_changed_info();
            c.edit(window, ++v);
            // Table edits stay pending while their page is current.
            EXPECT_FALSE(window.changed) << "before the page is left";
            // Leaves for a page that holds no edited table.
            window.go_to(Page::select_size);
            EXPECT_TRUE(window.changed);

            // Quitting on the page folds in its edits as leaving it would,
            // so the question is asked.
            window.go_to(c.page);
            window.clear_changed_info();
            c.edit(window, ++v);
            // Counts boxes from here, so the save question raised by quitting is the only new one.
            const size_t shown = dialogs.messages.size();
            window.on_menu_quit();
            EXPECT_TRUE(window.changed);
            ASSERT_EQ(shown + 1, dialogs.messages.size());
            EXPECT_EQ("Save changes to 'Untitled' before closing?", dialogs.messages.back().primary);
            EXPECT_TRUE(window.is_visible()); // the box was closed: no quit
        }
    }
}

// The new name is flagged at once but reaches the other tables only when the names page is left.
TEST_F(MainWindowFlow, RenamedAlternativesReachTheTablesWhenTheNamesPageIsLeft)
{
    window.choose(SMAA_III);
    window.go_to(Page::alternative_names);
    window.altname_entries[1]->set_text("Bridge");
    EXPECT_TRUE(window.altnames_changed);
    // Still the old default name for index 1 while the names page is current.
    EXPECT_EQ("Alternative 2", window.meas_table.get_alternative_name(1));

    window.go_to(Page::criteria);
    // Leaving the page pushes the names out and clears the flag.
    EXPECT_FALSE(window.altnames_changed);
    for (MeasurementsTable* t : {&window.meas_table, &window.uncert_table})
        EXPECT_EQ("Bridge", t->get_alternative_name(1));
    for (ResultsTable* t : {&window.cat_accept_table, &window.iii_rank_table, &window.smaa3_rank_table,
                            &window.pairwise_table, &window.incomp_table})
        EXPECT_EQ("Bridge", t->get_alternative_name(1));
    // The pairwise and incomparability tables also use alternative names for their columns.
    EXPECT_EQ("Bridge", window.pairwise_table.get_category_name(1));
    EXPECT_EQ("Bridge", window.incomp_table.get_category_name(1));
    // The SMAA-III rank table labels its columns with rank numbers, so column 1 reads "2", not a
    // name.
    EXPECT_EQ("2", window.iii_rank_table.get_category_name(1));
}

// A name and a type edited in the criteria table reach every other table only when the criteria
// page is left.
TEST_F(MainWindowFlow, RenamedCriteriaReachTheOtherTablesWhenTheCriteriaPageIsLeft)
{
    window.choose(SMAA_III);
    window.go_to(Page::criteria);
    window.clear_changed_info();
    CriteriaBlock block = window.criteria_table.get_block();
    block.criteria[2].name = "Cost";
    // Index 2 is renamed and retyped together, so both pushes are checked in one leave.
    block.criteria[2].type = CRIT_UNIF_DISCRETE;
    window.criteria_table.set_block(block);
    // Before leaving, the measurement table still shows the default name.
    EXPECT_EQ("Criterion 3", window.meas_table.get_criterion_name(2));

    window.go_to(Page::measurements);
    EXPECT_TRUE(window.changed);
    // Leaving marks the model changed and clears the criteria table's own change mark.
    EXPECT_FALSE(window.criteria_table.has_changed());
    for (MeasurementsTable* t :
         {&window.meas_table, &window.uncert_table, &window.profiles_table, &window.puncert_table}) {
        EXPECT_EQ("Cost", t->get_criterion_name(2));
        // Only the measurement-style tables carry the type. The preference tables below are
        // checked for the name alone.
        EXPECT_EQ(CRIT_UNIF_DISCRETE, t->get_column_type(2));
    }
    EXPECT_EQ("Cost", window.card_prefs_table.get_criterion_name(2));
    EXPECT_EQ("Cost", window.ord_prefs_table.get_criterion_name(2));
    EXPECT_EQ("Cost", window.ex_prefs_table.get_criterion_name(2));
}

// Raising the category count adds default names and profiles, and lowering it removes them.
TEST_F(MainWindowFlow, CategoriesGrowWithDefaultNamesAndProfilesAndShrinkByDeleting)
{
    window.choose(SMAA_TRI);
    window.changed = false;
    // The selector index is count - 2, so index 3 picks five categories and index 0 two.
    window.noca_combo.set_active(5 - 2);
    EXPECT_TRUE(window.changed);
    ASSERT_EQ(5u, window.catname_entries.size());
    EXPECT_EQ("Category 4", window.catname_entries[3]->get_text());
    EXPECT_EQ("Category 5", window.catname_entries[4]->get_text());
    std::vector<Gtk::Widget*> in_page = window.catnames_box.get_children();
    // The new entry is appended at the end of the box and shown.
    EXPECT_EQ(window.catname_entries[4], in_page.back());
    EXPECT_TRUE(window.catname_entries[4]->is_visible());
    EXPECT_EQ("Category 5", window.cat_accept_table.get_category_name(4));
    EXPECT_EQ(5, window.cat_accept_table.get_no_cats());
    for (MeasurementsTable* t : {&window.profiles_table, &window.puncert_table}) {
        // Profiles are one fewer than categories: five categories give four profile rows, named
        // Profile 1 to Profile 4.
        EXPECT_EQ(4, t->get_no_alts());
        EXPECT_EQ("Profile 3", t->get_alternative_name(2));
        EXPECT_EQ("Profile 4", t->get_alternative_name(3));
    }

    window.noca_combo.set_active(2 - 2);
    ASSERT_EQ(2u, window.catname_entries.size());
    // The box holds its label plus one entry per category, so two categories give three children.
    EXPECT_EQ(3u, window.catnames_box.get_children().size()); // label and two entries
    // Two categories leave one profile.
    EXPECT_EQ(1, window.profiles_table.get_no_alts());
    EXPECT_EQ(2, window.cat_accept_table.get_no_cats());
    EXPECT_EQ(2, window.get_no_cats());
}

// The alternative count reaches every table, and names that remain after shrinking are kept.
TEST_F(MainWindowFlow, AlternativesResizeEveryTableAndKeepTheNamesThatRemain)
{
    window.choose(SMAA_III);
    window.altname_entries[0]->set_text("Tunnel");
    // The selector index is count - 1, so index 4 means five alternatives.
    window.noa_combo.set_active(5 - 1);
    EXPECT_EQ(5, window.meas_table.get_no_alts());
    EXPECT_EQ(5, window.uncert_table.get_no_alts());
    EXPECT_EQ(5, window.criteria_table.get_no_alts());
    EXPECT_EQ(5, window.cat_accept_table.get_no_alts());
    for (ResultsTable* t :
         {&window.iii_rank_table, &window.smaa3_rank_table, &window.pairwise_table, &window.incomp_table}) {
        EXPECT_EQ(5, t->get_no_alts());
        // These result tables have one column per alternative, so five alternatives give five
        // columns.
        EXPECT_EQ(5, t->get_no_cats());
        EXPECT_EQ("Alternative 5", t->get_alternative_name(4));
    }
    // Rank columns are numbered 1 to 5 and the incomparability columns are alternative names.
    EXPECT_EQ("5", window.iii_rank_table.get_category_name(4));
    EXPECT_EQ("Alternative 5", window.incomp_table.get_category_name(4));
    EXPECT_EQ("Alternative 5", window.meas_table.get_alternative_name(4));
    // Unlike the category box, the alternative box holds only the entries, five children for five
    // names.
    EXPECT_EQ(5u, window.altnames_box.get_children().size());
    EXPECT_EQ(5u, window.altname_entries.size());

    window.noa_combo.set_active(3 - 1);
    ASSERT_EQ(3u, window.altname_entries.size());
    EXPECT_EQ(3u, window.altnames_box.get_children().size());
    // Shrinking 5 -> 3 keeps entry 0's edited text and entry 2's default.
    EXPECT_EQ("Tunnel", window.altname_entries[0]->get_text());
    EXPECT_EQ("Alternative 3", window.altname_entries[2]->get_text());
    EXPECT_EQ(3, window.pairwise_table.get_no_cats());
}

// 5 -> 3 -> 5 with two named alternatives: the question names what would go;
// No sets the selector back and keeps everything, Yes deletes. Rows as new
// ones start ask nothing.
TEST_F(MainWindowFlow, LoweringASizePastRowsWithDataAsksFirst)
{
    // Five alternatives and four criteria, then data placed only in rows and columns that the
    // lowerings below remove.
    window.choose(SMAA_III);
    window.noa_combo.set_active(5 - 1);
    window.noc_combo.set_active(4 - 1);
    window.altname_entries[3]->set_text("Hazel");
    // Row 4 (Alternative 5) gets a measurement, so it holds data while keeping its default name.
    window.meas_table.set_measurement(7, 4, 0);
    window.criteria_table.set_no_alts(5);
    CriteriaBlock block = window.criteria_table.get_block();
    // Criterion index 3 is named. Index 2 stays default and empty, so only 'Price' should be
    // listed.
    block.criteria[3].name = "Price";
    window.criteria_table.set_block(block);
    // Both No branches compare against this snapshot.
    const Model before = window.to_model();
    const std::size_t shown = dialogs.messages.size();

    dialogs.answer_message(Gtk::RESPONSE_NO);
    window.noa_combo.set_active(3 - 1);
    ASSERT_EQ(shown + 1, dialogs.messages.size());
    EXPECT_EQ("Delete rows that hold data?", dialogs.messages.back().primary);
    // find returning 0 means the secondary text starts with this line. It lists both doomed rows:
    // one named, one with only a measurement.
    EXPECT_EQ(0u, dialogs.messages.back().secondary.find("Alternatives: 'Hazel' and 'Alternative 5'\n"))
        << dialogs.messages.back().secondary;
    // No restores the selector to index 4 (five alternatives).
    EXPECT_EQ(5 - 1, window.noa_combo.get_active_row_number());
    EXPECT_EQ(5, window.get_no_alts());
    EXPECT_EQ(before, window.to_model());

    dialogs.answer_message(Gtk::RESPONSE_NO);
    window.noc_combo.set_active(2 - 1);
    EXPECT_EQ(0u, dialogs.messages.back().secondary.find("Criteria: 'Price'\n")) << dialogs.messages.back().secondary;
    EXPECT_EQ(4, window.get_no_crit());
    EXPECT_EQ(before, window.to_model());

    // Yes answers only the next box, the one raised by 5 -> 3.
    dialogs.answer_message(Gtk::RESPONSE_YES);
    window.noa_combo.set_active(3 - 1);
    EXPECT_EQ(3, window.get_no_alts());
    window.noa_combo.set_active(5 - 1);
    // Rows removed and then re-added come back as defaults: the default name and measurement 0.
    EXPECT_EQ("Alternative 4", window.altname_entries[3]->get_text());
    EXPECT_EQ(0, window.meas_table.get_measurement(4, 0));

    // Default rows go without a word.
    const std::size_t asked = dialogs.messages.size();
    window.noa_combo.set_active(2 - 1);
    window.noca_combo.set_active(2 - 2);
    // Lowering over default rows raises no box, for alternatives or categories.
    EXPECT_EQ(asked, dialogs.messages.size());
    EXPECT_EQ(2, window.get_no_alts());
}

// A raised criteria count marks the model changed and reaches every table.
TEST_F(MainWindowFlow, NewCriteriaReachEveryTable)
{
    window.choose(SMAA_III);
    window.changed = false;
    // Selector index 4 means five criteria.
    window.noc_combo.set_active(5 - 1);
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(5, window.criteria_table.get_no_crit());
    for (MeasurementsTable* t :
         {&window.meas_table, &window.uncert_table, &window.profiles_table, &window.puncert_table}) {
        EXPECT_EQ(5, t->get_no_crit());
        EXPECT_EQ("Criterion 5", t->get_criterion_name(4));
    }
    EXPECT_EQ("Criterion 5", window.card_prefs_table.get_criterion_name(4));
    EXPECT_EQ("Criterion 5", window.ord_prefs_table.get_criterion_name(4));
    EXPECT_EQ(5, window.ex_prefs_table.get_no_crit());
    EXPECT_EQ("Criterion 5", window.ex_prefs_table.get_criterion_name(4));
}

TEST_F(MainWindowFlow, OnePreferenceKindAtATime)
{
    // References into the window let one loop drive each preference kind: its toggle button, its
    // table, its active flag and both button labels.
    struct Kind
    {
        Gtk::Button& button;
        Gtk::Widget& table;
        bool& active;
        const char* add;
        const char* remove;
    };
    Kind kinds[] = {
        {window.ip_card_button, window.card_prefs_table, window.card_prefs_active,
         "Add cardinal (upper and lower bound) preferences", "Remove cardinal preferences"},
        {window.ip_ord_button, window.ord_prefs_table, window.ord_prefs_active, "Add ordinal (ranking) preferences",
         "Remove ordinal preferences"},
        {window.ip_ex_button, window.ex_prefs_table, window.ex_prefs_active, "Add exact preferences",
         "Remove exact preferences"},
    };
    // Preference kinds are toggled from the Preferences page.
    window.choose(SMAA_III);
    window.go_to(Page::preferences);
    // Each kind is added and then removed before the next, so every iteration starts with no kind
    // active.
    for (Kind& k : kinds) {
        SCOPED_TRACE(k.add);
        window.changed = false;
        k.button.clicked();
        EXPECT_TRUE(k.active);
        EXPECT_TRUE(window.changed);
        EXPECT_EQ(k.remove, k.button.get_label());
        // Adding parents the kind's table into prefs_table.
        EXPECT_EQ(&window.prefs_table, k.table.get_parent());
        EXPECT_TRUE(k.table.is_visible());
        // While one kind is active, only its own button stays sensitive.
        for (Kind& other : kinds)
            EXPECT_EQ(&other == &k, other.button.is_sensitive()) << other.add;

        window.changed = false;
        k.button.clicked();
        EXPECT_FALSE(k.active);
        EXPECT_TRUE(window.changed);
        EXPECT_EQ(k.add, k.button.get_label());
        // Removing unparents the table and makes all three buttons sensitive again.
        EXPECT_EQ(nullptr, k.table.get_parent());
        for (Kind& other : kinds)
            EXPECT_TRUE(other.button.is_sensitive()) << other.add;
    }

    // A removed table keeps its values.
    window.ip_ex_button.clicked();
    window.ex_prefs_table.set_weight(2, 0.25);
    window.ip_ex_button.clicked();
    window.ip_ex_button.clicked();
    EXPECT_EQ(0.25, window.ex_prefs_table.get_weight(2));
}

// Criteria 0 real, 1 discrete, 2 Gaussian. Each button sets uncertainties to a portion of the
// measurement's size, except on the discrete criterion.
TEST_F(MainWindowFlow, PortionButtonsFillUncertaintiesOfRealAndGaussianCriteriaOnly)
{
    window.choose(SMAA_TRI);
    CriteriaBlock block = window.criteria_table.get_block();
    block.criteria[0].type = CRIT_UNIF_REAL;
    block.criteria[1].type = CRIT_UNIF_DISCRETE;
    block.criteria[2].type = CRIT_GAUSSIAN;
    window.criteria_table.set_block(block);
    // Leaving the criteria page pushes the new types to the tables before the portions are
    // applied.
    window.go_to(Page::criteria);
    window.go_to(Page::measurements);
    for (int k = 0; k < 3; ++k) {
        // Every criterion gets 24 in row 0 and -7 in row 2. Uncertainty row 0 starts at 7, so
        // untouched cells can be seen.
        window.meas_table.set_measurement(24, 0, k);
        window.meas_table.set_measurement(-7, 2, k);
        window.uncert_table.set_measurement(7, 0, k);
        window.profiles_table.set_measurement(10, 1, k);
        window.puncert_table.set_measurement(7, 1, k);
    }

    struct Case
    {
        Gtk::Button& button;
        // Expected uncertainty for row 0 (measurement 24): 20% gives 4.8, 10% gives 2.4, 5% gives
        // 1.2.
        double real_row0;
        double real_row2; // a negative measurement: a portion of its size
    };
    // Row 2 uses |-7| = 7: 20% gives 1.4, 10% gives 0.7, 5% gives 0.35. Reset gives 0 for both
    // rows.
    const Case cases[] = {
        {window.iuc_20_button, 4.8, 1.4},
        {window.iuc_10_button, 2.4, 0.7},
        {window.iuc_5_button, 1.2, 0.35},
        {window.iuc_reset_button, 0, 0},
    };
    // The portions as one writes them (the products are 4.800000000000001,
    // 1.4000000000000001, ...): the window shows and saves every digit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.get_label());
        c.button.clicked();
        // Exact equality: each stored value must be the written decimal, not the raw product.
        EXPECT_EQ(c.real_row0, window.uncert_table.get_measurement(0, 0));
        EXPECT_EQ(c.real_row0, window.uncert_table.get_measurement(0, 2));
        EXPECT_EQ(c.real_row2, window.uncert_table.get_measurement(2, 0));
        // The discrete column keeps 7 after every button, reset included.
        EXPECT_EQ(7, window.uncert_table.get_measurement(0, 1)); // discrete: untouched
    }

    // The profile page does the same from the profile measurements.
    window.ipuc_20_button.clicked();
    // Profile row 1 holds 10, so 20% gives 2 for the real and Gaussian columns. The discrete
    // column keeps 7.
    EXPECT_EQ(2, window.puncert_table.get_measurement(1, 0));
    EXPECT_EQ(7, window.puncert_table.get_measurement(1, 1));
    EXPECT_EQ(2, window.puncert_table.get_measurement(1, 2));
}

// An ordinal measurement is a rank, so no portion is taken from it.
TEST_F(MainWindowFlow, PortionButtonsLeaveOrdinalCriteriaAlone)
{
    window.choose(SMAA_III);
    CriteriaBlock block = window.criteria_table.get_block();
    block.criteria[0].type = CRIT_ORDINAL;
    window.criteria_table.set_block(block);
    window.go_to(Page::uncertainties);
    // Rank 2 in an ordinal column. Twenty percent would be 0.4, but the uncertainty must stay 0.
    window.meas_table.set_measurement(2, 0, 0); // a rank
    window.iuc_20_button.clicked();
    EXPECT_EQ(0, window.uncert_table.get_measurement(0, 0));
}

// A table's edits count when its page is left; a name and every run setting
// (iterations, seed, lambda, the assignment rule) at once, as Quit counts them.
TEST_F(MainWindowFlow, TitleShowsTheChangeAsQuitWouldCountIt)
{
    // The title mark follows the same counting rules as Quit: table edits when their page is left,
    // names and run settings at once.
    window.choose(SMAA_III);
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(4, 0, 0);
    // No mark while the measurements page is still current.
    EXPECT_EQ("Tavok v1.0", window.get_title());
    window.go_to(Page::criteria);
    // The mark is two spaces, an asterisk and a space after the title.
    EXPECT_EQ("Tavok v1.0  * ", window.get_title());

    window.choose(SMAA_TRI);
    window.go_to(Page::execute);
    const std::function<void()> edits[] = {
        [&] { window.altname_entries[0]->set_text("Dam"); },
        [&] { window.iterations_combo.set_active(1); },
        [&] { window.seed_entry.set_text("7"); },
        [&] { window.lambda_min_entry.set_text("0.6"); },
        [&] { window.lambda_max_entry.set_text("0.9"); },
        [&] { window.rule_combo.set_active(1); },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        // Marks cleared and title reset before each edit, so each mark comes from that edit alone.
        window.clear_changed_info();
        window.set_title("Tavok v1.0");
        edits[i]();
        EXPECT_TRUE(window.changed);
        EXPECT_EQ("Tavok v1.0  * ", window.get_title());
    }

    // With a file name, and not from the quit path's call with the current page.
    window.filename = "/tmp/model.tvk";
    window.set_title("Tavok v1.0 /tmp/model.tvk");
    // Switching to the page already current leaves the title as it is.
    window.on_switch_page(nullptr, window.notebook.get_current_page());
    EXPECT_EQ("Tavok v1.0 /tmp/model.tvk", window.get_title());
    window.go_to(Page::measurements);
    // A real page switch with changed still set appends the mark after the file name.
    EXPECT_EQ("Tavok v1.0 /tmp/model.tvk * ", window.get_title());
}

// Clearing resets the window flag and every table's change mark, but leaves the alternative-names
// flag set.
TEST_F(MainWindowFlow, ClearingChangeInfoResetsEveryTableButNotTheNames)
{
    window.choose(SMAA_TRI);
    window.altname_entries[0]->set_text("A");
    window.meas_table.set_measurement(1, 0, 0);
    window.uncert_table.set_measurement(1, 0, 0);
    window.profiles_table.set_measurement(1, 0, 0);
    window.puncert_table.set_measurement(1, 0, 0);
    window.ex_prefs_table.set_weight(0, 0.5);
    window.card_prefs_table.set_lower_bound(0, 0.1);
    std::vector<int> ranks{3, 2, 1};
    window.ord_prefs_table.set_criterion_ranks(ranks);
    CriteriaBlock block = window.criteria_table.get_block();
    block.criteria[0].name = "Noise";
    window.criteria_table.set_block(block);

    window.clear_changed_info();
    EXPECT_FALSE(window.changed);
    // Every change-trackable table here was edited above, so each false result comes from
    // clearing.
    for (ChangeTrackable* t : std::initializer_list<ChangeTrackable*>{
             &window.meas_table, &window.uncert_table, &window.profiles_table, &window.puncert_table,
             &window.criteria_table, &window.ord_prefs_table, &window.card_prefs_table, &window.ex_prefs_table})
        EXPECT_FALSE(t->has_changed());
    EXPECT_TRUE(window.altnames_changed);
}

// Desensitizing the tabs leaves only the Execute page usable, and sensitizing restores every page.
TEST_F(MainWindowFlow, DuringARunOnlyTheExecutePageStaysSensitive)
{
    window.choose(SMAA_TRI);
    window.sensitivize_tabs(false);
    for (int i = 0; i < window.notebook.get_n_pages(); ++i) {
        Gtk::Widget* page = window.notebook.get_nth_page(i);
        // Only exec_frame, the Execute page, stays sensitive.
        EXPECT_EQ(page == &window.exec_frame, page->is_sensitive()) << i;
    }
    window.sensitivize_tabs(true);
    for (int i = 0; i < window.notebook.get_n_pages(); ++i)
        EXPECT_TRUE(window.notebook.get_nth_page(i)->is_sensitive()) << i;
}

} // namespace

namespace {

// SMAA-TRI's eleven tabs side by side are wider than a 1024-pixel screen;
// the window must not be forced wider than that.
// At the default width of 1000 every tab of SMAA-III and SMAA-3 shows
// without scrolling the tab row.
TEST_F(MainWindowFlow, OpensWideEnoughForTheTabsOfTheRankingMethods)
{
    // Measures each ranking method with scrolling off, so the full tab row counts toward the
    // requested width.
    for (int m : {SMAA_III, SMAA_3}) {
        window.choose(m);
        window.notebook.set_scrollable(false);
        EXPECT_LE(window.size_request().width, 1000) << m;
        // Scrolling is turned back on before the next method is measured.
        window.notebook.set_scrollable(true);
    }
}

TEST_F(MainWindowFlow, EveryPageSetFitsASmallScreen)
{
    // SMAA-TRI is included here, and the window must request no more than 1024 by 768 for any of
    // the three.
    for (int m : {SMAA_TRI, SMAA_III, SMAA_3}) {
        window.choose(m);
        drain();
        Gtk::Requisition size = window.size_request();
        EXPECT_LE(size.width, 1024) << m;
        EXPECT_LE(size.height, 768) << m;
    }
}

} // namespace

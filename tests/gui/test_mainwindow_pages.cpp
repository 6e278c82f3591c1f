// The model pages, the Execute page and the result views as construction
// leaves them: default names and headings, entry limits, the run settings'
// defaults and that editing them marks the model changed, the profile rows
// and the empty "Preferences" page. Real window under Xvfb, scripted dialogs.
#include "window_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MainWindowPages : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    WindowProbe window{dialogs};
};

TEST_F(MainWindowPages, NameEntriesHoldDefaultNamesUpToThirtyCharacters)
{
    struct Case
    {
        std::vector<Gtk::Entry*>& entries;
        const char* prefix;
    };
    const Case cases[] = {{window.altname_entries, "Alternative "}, {window.catname_entries, "Category "}};
    for (const Case& c : cases) {
        ASSERT_EQ(3u, c.entries.size()) << c.prefix;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.prefix + std::to_string(i + 1), c.entries[i]->get_text().raw());
            EXPECT_EQ(20, c.entries[i]->get_width_chars());
        }
        c.entries[0]->set_text(std::string(40, 'x'));
        EXPECT_EQ(std::string(30, 'x'), c.entries[0]->get_text().raw()) << c.prefix;
    }
}

TEST_F(MainWindowPages, TablesStartWithTheNamesOfTheirRowsAndColumns)
{
    for (int i = 0; i < 3; ++i) {
        const std::string alt = "Alternative " + std::to_string(i + 1);
        const std::string crit = "Criterion " + std::to_string(i + 1);
        for (MeasurementsTable* t : {&window.meas_table, &window.uncert_table}) {
            EXPECT_EQ(alt, t->get_alternative_name(i).raw());
            EXPECT_EQ(crit, t->get_criterion_name(i).raw());
        }
        for (MeasurementsTable* t : {&window.profiles_table, &window.puncert_table})
            EXPECT_EQ(crit, t->get_criterion_name(i).raw());
        EXPECT_EQ(crit, window.card_prefs_table.get_criterion_name(i).raw());
        EXPECT_EQ(crit, window.ord_prefs_table.get_criterion_name(i).raw());
        EXPECT_EQ(crit, window.ex_prefs_table.get_criterion_name(i).raw());

        for (ResultsTable* t : {&window.cat_accept_table, &window.iii_rank_table, &window.smaa3_rank_table,
                                &window.pairwise_table, &window.incomp_table})
            EXPECT_EQ(alt, t->get_alternative_name(i).raw());
        // Rank columns are numbered; the pair-wise tables head their columns
        // with the alternatives; the category table with the categories.
        EXPECT_EQ(std::to_string(i + 1), window.iii_rank_table.get_category_name(i).raw());
        EXPECT_EQ(std::to_string(i + 1), window.smaa3_rank_table.get_category_name(i).raw());
        EXPECT_EQ(alt, window.pairwise_table.get_category_name(i).raw());
        EXPECT_EQ(alt, window.incomp_table.get_category_name(i).raw());
        EXPECT_EQ("Category " + std::to_string(i + 1), window.cat_accept_table.get_category_name(i).raw());
    }
    EXPECT_EQ("Rank", window.iii_rank_table.get_corner_name());
    EXPECT_EQ("Rank", window.smaa3_rank_table.get_corner_name());

    // Three categories: two profiles, also in the profile uncertainty table
    // that was created with three rows.
    for (MeasurementsTable* t : {&window.profiles_table, &window.puncert_table}) {
        EXPECT_EQ(2, t->get_no_alts());
        EXPECT_EQ("Profile", t->get_corner_text());
        EXPECT_EQ("Profile 1", t->get_alternative_name(0));
        EXPECT_EQ("Profile 2", t->get_alternative_name(1));
    }
}

TEST_F(MainWindowPages, PreferencesPageStartsWithTheThreeButtonsOnly)
{
    EXPECT_EQ(nullptr, window.card_prefs_table.get_parent());
    EXPECT_EQ(nullptr, window.ord_prefs_table.get_parent());
    EXPECT_EQ(nullptr, window.ex_prefs_table.get_parent());
    // The three buttons and the note that none of them is needed.
    std::vector<Gtk::Widget*> children = window.prefs_table.get_children();
    EXPECT_EQ(4u, children.size());
    bool noted = false;
    for (Gtk::Widget* child : children)
        if (auto* label = dynamic_cast<Gtk::Label*>(child))
            noted = label->get_text().find("No weight information is a valid choice") == 0;
    EXPECT_TRUE(noted);
    EXPECT_EQ("Add exact preferences", window.ip_ex_button.get_label());
    EXPECT_EQ("Add cardinal (upper and lower bound) preferences", window.ip_card_button.get_label());
    EXPECT_EQ("Add ordinal (ranking) preferences", window.ip_ord_button.get_label());
}

TEST_F(MainWindowPages, RunSettingsStartAtTheirDefaultsAndEditsMarkTheModelChanged)
{
    EXPECT_EQ("10000", window.iterations_combo.get_active_text());
    EXPECT_EQ("Pessimistic", window.rule_combo.get_active_text());
    EXPECT_EQ("0.5", window.lambda_min_entry.get_text());
    EXPECT_EQ("1", window.lambda_max_entry.get_text());
    EXPECT_EQ("Inactive", window.progress_bar.get_text());
    EXPECT_EQ(0.0, window.progress_bar.get_fraction());
    EXPECT_FALSE(window.changed);

    struct Case
    {
        const char* what;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"iterations", [&] { window.iterations_combo.set_active(2); }},
        {"assignment rule", [&] { window.rule_combo.set_active(1); }},
        {"lambda min", [&] { window.lambda_min_entry.set_value(0.6); }},
        {"lambda max", [&] { window.lambda_max_entry.set_value(0.9); }},
    };
    for (const Case& c : cases) {
        window.changed = false;
        c.edit();
        EXPECT_TRUE(window.changed) << c.what;
    }
    EXPECT_EQ("50000", window.iterations_combo.get_active_text());
    EXPECT_EQ("Optimistic", window.rule_combo.get_active_text());
}

// No result view and no SMAA-TRI setting is on the Execute page before a
// method places its own.
TEST_F(MainWindowPages, ExecutePageHoldsOnlyTheIterationsRowBeforeAMethodIsChosen)
{
    EXPECT_EQ(1u, window.execute_contents().size());
    EXPECT_EQ(nullptr, window.exec_frame.get_parent());
    EXPECT_EQ(nullptr, window.tri_results_scroll.get_parent());
    EXPECT_EQ(nullptr, window.iii_results_scroll.get_parent());
    EXPECT_EQ(nullptr, window.smaa3_results_scroll.get_parent());
}

} // namespace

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

// A name entry takes names as long as the model file does (255 bytes of
// UTF-8, whatever the letters) and refuses a longer one whole, typed or
// pasted, saying which name it was.
TEST_F(MainWindowPages, NameEntriesHoldDefaultNamesAndRefuseNamesLongerThanTheFileTakes)
{
    // The name entry of criterion `i` in the criteria table's first column.
    const auto criterion_entry = [&](int i) -> NameEntry* {
        for (Gtk::Widget* w : window.criteria_table.get_children()) {
            guint left = 0, top = 0;
            gtk_container_child_get(GTK_CONTAINER(window.criteria_table.gobj()), w->gobj(), "left-attach", &left,
                                    "top-attach", &top, nullptr);
            if (left == 0 && top == static_cast<guint>(i + 1))
                return dynamic_cast<NameEntry*>(w);
        }
        return nullptr;
    };
    struct Case
    {
        std::vector<NameEntry*> entries;
        const char* prefix;
        const char* which;
    };
    const Case cases[]
        = {{window.altname_entries, "Alternative ", "Alternative 2 'Alternative 2'"},
           {window.catname_entries, "Category ", "Category 2 'Category 2'"},
           {{criterion_entry(0), criterion_entry(1), criterion_entry(2)}, "Criterion ", "Criterion 2 'Criterion 2'"}};
    std::string umlauts; // 254 bytes
    for (int i = 0; i < 127; ++i)
        umlauts += "\xC3\xBC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        ASSERT_EQ(3u, c.entries.size());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(c.entries[i]);
            EXPECT_EQ(c.prefix + std::to_string(i + 1), c.entries[i]->get_text().raw());
            EXPECT_EQ(20, c.entries[i]->get_width_chars());
        }
        NameEntry& e = *c.entries[0];
        e.set_text(std::string(255, 'x'));
        EXPECT_EQ(std::string(255, 'x'), e.get_text().raw());
        e.set_text(umlauts + "x");
        EXPECT_EQ(umlauts + "x", e.get_text().raw());

        // One more byte, typed at the end: refused, with a message.
        const std::size_t shown = dialogs.messages.size();
        int position = e.get_text_length();
        e.insert_text("y", 1, position);
        EXPECT_EQ(umlauts + "x", e.get_text().raw());
        // A longer text in place of the second name: that name stays whole.
        NameEntry& second = *c.entries[1];
        second.set_text(umlauts + "\xC3\xBC");
        EXPECT_EQ(c.prefix + std::string("2"), second.get_text().raw());
        ASSERT_EQ(shown + 2, dialogs.messages.size());
        EXPECT_EQ("The name is too long", dialogs.messages.back().primary);
        EXPECT_EQ(std::string(c.which)
                      + ": the name would take 256 bytes; a name takes at most 255 bytes of UTF-8 (a letter outside "
                        "ASCII takes two to four), so it is kept as it was",
                  dialogs.messages.back().secondary.raw());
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
// method places its own: the iterations row, the precision stop and the
// sources to hold under it.
TEST_F(MainWindowPages, ExecutePageHoldsOnlyTheIterationsRowsBeforeAMethodIsChosen)
{
    ASSERT_EQ(3u, window.execute_contents().size());
    EXPECT_EQ(&window.precision_row, window.execute_contents()[1]);
    EXPECT_EQ(&window.hold_boxes, window.execute_contents()[2]);
    EXPECT_EQ(nullptr, window.exec_frame.get_parent());
    EXPECT_EQ(nullptr, window.tri_results_scroll.get_parent());
    EXPECT_EQ(nullptr, window.iii_results_scroll.get_parent());
    EXPECT_EQ(nullptr, window.smaa3_results_scroll.get_parent());
}

} // namespace

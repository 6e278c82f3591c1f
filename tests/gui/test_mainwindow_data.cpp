// Whole tables into and out of the window: a block pasted at the focused
// cell (fits; grows the model after the question, or not after No; refused
// with nothing changed), Edit Undo of a paste and of an import, a single
// value pasted into the focused entry as before, Copy table, and the import
// items with their questions. Real window under Xvfb; questions, messages
// and file choosers are answered by ScriptedDialogs; the rules themselves
// are tested on plain models in the core's tests.
#include "window_probe.h"

#include <gtkmm/clipboard.h>

#include <gtest/gtest.h>

#include "test_files.h"

#include <string>

namespace {

// Makes edit_commands and to_model public and gives the menu handler names used by the tests. Each
// handler forwards straight to edit_commands, so no menu item is activated.
struct DataProbe : WindowProbe
{
    explicit DataProbe(Dialogs& d) : WindowProbe(d) { }
    using MainWindow::edit_commands;
    using MainWindow::to_model;
    void on_menu_copy_table() { edit_commands.copy_table(); }
    void on_menu_import_performance() { edit_commands.import_performance(); }
    void on_menu_import_uncertainties() { edit_commands.import_uncertainties(); }
    void on_menu_paste() { edit_commands.paste(); }
    void on_menu_undo() { edit_commands.undo(); }
    bool paste_text(const std::string& text) { return edit_commands.paste_text(text); }

    // The widget of `table` whose top left cell is (left, top).
    static Gtk::Widget* cell(Gtk::Table& table, int left, int top)
    {
        // Returns the first child whose attach position is (left, top), or nullptr. A widget
        // spanning several cells is matched by its top left only.
        for (Gtk::Widget* w : table.get_children()) {
            guint l = 0, t = 0;
            gtk_container_child_get(GTK_CONTAINER(table.gobj()), w->gobj(), "left-attach", &l, "top-attach", &t,
                                    nullptr);
            if (l == static_cast<guint>(left) && t == static_cast<guint>(top))
                return w;
        }
        return nullptr;
    }

    // Focuses the measurement entry of alternative `row`, criterion `column`.
    void focus_measurement(int row, int column)
    {
        // On failure these ASSERTs return from this helper only, as gtest's fatal assertions do;
        // the second one also checks that the widget really took the focus.
        Gtk::Widget* w = meas_table.widget_of({row, column});
        ASSERT_NE(nullptr, w);
        w->grab_focus();
        ASSERT_EQ(w, get_focus());
    }

    // Criterion i's type selector, as a user picks a type.
    void pick_type(int i, int type)
    {
        // The type selector is the child at column 1, row i + 1 of the criteria table; when that
        // child is not a ComboBoxText, nothing happens.
        if (auto* c = dynamic_cast<Gtk::ComboBoxText*>(cell(criteria_table, 1, i + 1)))
            c->set_active(type);
    }

    void set_sizes(int alts, int crit)
    {
        // The size lists start at 1, so the item for n is at index n - 1.
        noa_combo.set_active(alts - 1);
        noc_combo.set_active(crit - 1);
    }
};

class MainWindowData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts on the measurements page of an SMAA-III model with 8 alternatives and
        // 5 criteria. The model is marked unchanged and no messages are recorded, so neither the
        // welcome box nor anything asked during setup is counted.
        window.show();
        drain();
        window.choose(SMAA_III);
        window.set_sizes(8, 5);
        window.go_to(Page::measurements);
        drain();
        window.clear_changed_info();
        window.changed = false;
        dialogs.messages.clear();
    }

    // dialogs comes before window so that it exists when the window takes it.
    ScriptedDialogs dialogs;
    DataProbe window{dialogs};
};

std::string rows_of(int rows, int columns)
{
    std::string text;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            text += std::to_string(r * 10 + c) + (c + 1 < columns ? "\t" : "\n");
    return text;
}

} // namespace

TEST_F(MainWindowData, ABlockThatFitsFillsFromTheFocusedCellAndUndoTakesItBack)
{
    const Model before = window.to_model();
    // A 2 x 2 block at alternative 6, criterion 3 ends exactly on the last alternative (7) and the
    // last criterion (4) of the 8 x 5 model, so it fits and nothing is asked; "1,5" is read as
    // 1.5.
    window.focus_measurement(6, 3);
    ASSERT_TRUE(window.paste_text("1,5\t7\n-2\t8\n"));
    drain();
    EXPECT_TRUE(dialogs.messages.empty());
    Model expected = before;
    expected.meas.at(6, 3) = 1.5;
    expected.meas.at(6, 4) = 7;
    expected.meas.at(7, 3) = -2;
    expected.meas.at(7, 4) = 8;
    EXPECT_EQ(expected, window.to_model());
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(window.page_of(Page::measurements), window.notebook.get_current_page());
    EXPECT_TRUE(window.edit_commands.undo_action()->get_sensitive());
    // The measurement widget of row 6, criterion 3 sits at left 4, top 7 of the cells grid, one
    // beyond its indices.
    EXPECT_EQ(DataProbe::cell(window.meas_table.get_cells(), 4, 7), window.get_focus())
        << "the focus stays on the cell";

    EXPECT_EQ("_Undo paste of 2 x 2 cells", window.edit_commands.undo_action()->property_label().get_value());
    EXPECT_FALSE(window.edit_commands.redo_action()->get_sensitive());

    // Undo with the model as the paste left it asks nothing and restores the model exactly.
    window.on_menu_undo();
    EXPECT_TRUE(dialogs.messages.empty()) << "nothing changed since the paste: no question";
    EXPECT_EQ(before, window.to_model());
    EXPECT_FALSE(window.edit_commands.undo_action()->get_sensitive());
    EXPECT_EQ(window.page_of(Page::measurements), window.notebook.get_current_page());

    // Redo pastes again; after a change since the Undo it asks first.
    EXPECT_EQ("_Redo paste of 2 x 2 cells", window.edit_commands.redo_action()->property_label().get_value());
    window.edit_commands.redo();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(expected, window.to_model());
    EXPECT_TRUE(window.edit_commands.undo_action()->get_sensitive());
    // Undo again, then change a cell outside the block. Redo now asks, and the queued No leaves
    // the new value in cell (0, 0).
    window.on_menu_undo();
    window.meas_table.set_measurement(99, 0, 0);
    dialogs.answer_message(Gtk::RESPONSE_NO);
    window.edit_commands.redo();
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("Redo the paste of 2 x 2 cells?", dialogs.messages[0].primary);
    EXPECT_EQ(99, window.meas_table.get_measurement(0, 0));
}

TEST_F(MainWindowData, ALargerBlockGrowsTheModelOnlyAfterYes)
{
    const Model before = window.to_model();
    window.focus_measurement(0, 0);

    dialogs.answer_message(Gtk::RESPONSE_NO);
    // rows_of(12, 5) at (0, 0) needs 12 alternatives where the model has 8, so the window offers
    // to add 12 - 8 = 4. With No, nothing is pasted and the model stays unchanged.
    ASSERT_TRUE(window.paste_text(rows_of(12, 5)));
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The pasted block has 12 rows; the model has 8 alternatives; add 4 alternatives?",
              dialogs.messages[0].primary);
    EXPECT_EQ(Gtk::BUTTONS_YES_NO, dialogs.messages[0].buttons);
    EXPECT_EQ(before, window.to_model());
    EXPECT_FALSE(window.changed);

    window.focus_measurement(0, 0);
    dialogs.answer_message(Gtk::RESPONSE_YES);
    ASSERT_TRUE(window.paste_text(rows_of(12, 5)));
    drain();
    // With Yes, the four new alternatives get default names and the uncertainties table grows with
    // the measurements. The last pasted cell (11, 4) holds 11 * 10 + 4 = 114.
    const Model after = window.to_model();
    ASSERT_EQ(12, after.no_alts());
    EXPECT_EQ(12, window.noa_combo.get_active_row_number() + 1);
    EXPECT_EQ("Alternative 12", after.alt_names[11]);
    EXPECT_EQ("Alternative 12", after.meas.row_names[11]);
    EXPECT_EQ(114, after.meas.at(11, 4));
    EXPECT_EQ(12, after.uncert.rows());

    // Undo takes back the growth with the cells.
    window.on_menu_undo();
    EXPECT_EQ(before, window.to_model());
    EXPECT_EQ(8, window.noa_combo.get_active_row_number() + 1);
}

TEST_F(MainWindowData, AFullSizeTableGoesInWithOnePaste)
{
    window.focus_measurement(0, 0);
    dialogs.answer_message(Gtk::RESPONSE_YES);
    // rows_of(50, 20) has MAX_ALTS rows and MAX_CRIT columns, which the message shows as 50 and
    // 20: 42 and 15 more than the 8 x 5 model. One Yes covers both, and the last cell is 49 * 10 +
    // 19 = 509.
    ASSERT_TRUE(window.paste_text(rows_of(MAX_ALTS, MAX_CRIT)));
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The pasted block has 50 rows and 20 columns; the model has 8 alternatives and 5 criteria; add 42 "
              "alternatives and 15 criteria?",
              dialogs.messages[0].primary);
    const Model m = window.to_model();
    ASSERT_EQ(MAX_ALTS, m.no_alts());
    ASSERT_EQ(MAX_CRIT, m.no_crit());
    EXPECT_EQ(0, m.meas.at(0, 0));
    EXPECT_EQ(509, m.meas.at(MAX_ALTS - 1, MAX_CRIT - 1));
}

TEST_F(MainWindowData, ARefusedBlockChangesNothingAndSaysWhere)
{
    // From alternative 1, the bad value in block row 2, column 2 lands on model row 2, criterion
    // 1, so the message names 'Alternative 3' and 'Criterion 2'. The good values are refused along
    // with it.
    window.focus_measurement(1, 0);
    const Model before = window.to_model();
    ASSERT_TRUE(window.paste_text("1\t2\n3\tabc\n"));
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The block cannot be pasted", dialogs.messages[0].primary);
    EXPECT_EQ("Row 2, column 2 of the pasted block ('Alternative 3', 'Criterion 2'): 'abc' is not a number",
              dialogs.messages[0].secondary);
    EXPECT_EQ(before, window.to_model());
    EXPECT_FALSE(window.changed);
    EXPECT_FALSE(window.edit_commands.undo_action()->get_sensitive());

    // Beyond the limits: refused, not asked.
    dialogs.messages.clear();
    window.focus_measurement(1, 0);
    // 50 rows starting at alternative index 1 would need 51 alternatives, above the limit of 50.
    // So no growth is offered; one message explains instead.
    ASSERT_TRUE(window.paste_text(rows_of(50, 2)));
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The pasted block has 50 rows from alternative 2 on; a model has at most 50 alternatives",
              dialogs.messages[0].secondary);
    EXPECT_EQ(before, window.to_model());
}

TEST_F(MainWindowData, DiscreteColumnsAndOtherTablesTakeBlocksFromTheFocusedCell)
{
    window.go_to(Page::criteria);
    drain();
    // The name entry of criterion 2 (column 0, below the headings).
    Gtk::Widget* name = DataProbe::cell(window.criteria_table, 0, 2);
    ASSERT_NE(nullptr, name);
    name->grab_focus();
    // Row 2 of the criteria table is criterion index 1, so 'Cost' goes to criterion 1 and 'Staff'
    // to criterion 2.
    ASSERT_TRUE(window.paste_text("Cost\nStaff\n"));
    EXPECT_EQ("Staff", window.to_model().criteria.criteria[2].name);

    // A discrete column takes whole numbers only, as its entries do.
    window.pick_type(2, CRIT_UNIF_DISCRETE);
    window.go_to(Page::measurements);
    drain();
    window.focus_measurement(0, 1);
    dialogs.messages.clear();
    // From criterion 1, the block's second value lands on 'Staff'. 1.5 suits the first column, but
    // 2.5 is refused there.
    window.paste_text("1.5\t2.5\n");
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("Row 1, column 2 of the pasted block ('Alternative 1', 'Staff'): '2.5' is not a whole number (criterion "
              "'Staff' is discrete)",
              dialogs.messages[0].secondary);

    // Names go down the list from the focused entry.
    window.go_to(Page::alternative_names);
    drain();
    // Names pasted from entry 1 fill alternatives 1 and 2, and the measurement row names follow
    // them.
    window.altname_entries[1]->grab_focus();
    ASSERT_TRUE(window.paste_text("North\nSouth\n"));
    const Model m = window.to_model();
    EXPECT_EQ("North", m.alt_names[1]);
    EXPECT_EQ("South", m.alt_names[2]);
    EXPECT_EQ("South", m.meas.row_names[2]);
}

TEST_F(MainWindowData, WeightsTakeBlocksFromTheFocusedRow)
{
    window.go_to(Page::preferences);
    window.ip_card_button.clicked();
    drain();
    // The "add a lower bound" button of the second criterion.
    Gtk::Widget* add_lower = DataProbe::cell(window.card_prefs_table, 1, 2);
    ASSERT_NE(nullptr, add_lower);
    add_lower->grab_focus();
    // The first row gives criterion 1 its lower and upper bounds. The second row's empty first
    // field leaves criterion 2 without a lower bound and sets its upper bound to 0.5, written with
    // a comma. Criterion 0, above the focus, is untouched.
    ASSERT_TRUE(window.paste_text("0.1\t0.4\n\t0,5\n"));
    EXPECT_TRUE(dialogs.messages.empty());
    Model m = window.to_model();
    EXPECT_TRUE(m.card_prefs.criteria[1].has_lower);
    EXPECT_EQ(0.1, m.card_prefs.criteria[1].lower);
    EXPECT_EQ(0.4, m.card_prefs.criteria[1].upper);
    EXPECT_FALSE(m.card_prefs.criteria[2].has_lower);
    EXPECT_EQ(0.5, m.card_prefs.criteria[2].upper);
    EXPECT_FALSE(m.card_prefs.criteria[0].has_lower);

    window.ip_card_button.clicked();
    window.ip_ex_button.clicked();
    drain();
    // Cell left 1, top 1 is the weight of criterion 0. A single row of five values is spread down
    // the five criteria, 0.3 to the first and 0.1 to the last.
    Gtk::Widget* weight = DataProbe::cell(window.ex_prefs_table, 1, 1);
    ASSERT_NE(nullptr, weight);
    weight->grab_focus();
    // A row copied from a spreadsheet goes down the column.
    ASSERT_TRUE(window.paste_text("0.3\t0.2\t0.2\t0.2\t0.1\n"));
    m = window.to_model();
    EXPECT_EQ(0.3, m.ex_prefs.criteria[0].weight);
    EXPECT_EQ(0.1, m.ex_prefs.criteria[4].weight);
}

TEST_F(MainWindowData, CtrlVTakesTheClipboardAndASingleValueGoesIntoTheEntry)
{
    Glib::RefPtr<Gtk::Clipboard> clipboard = Gtk::Clipboard::get();
    window.focus_measurement(0, 0);
    // The focused measurement widget is an entry, so its text can be checked directly.
    auto* entry = dynamic_cast<Gtk::Entry*>(window.get_focus());
    ASSERT_NE(nullptr, entry);
    entry->set_text("");
    clipboard->set_text("42");
    // A single value goes into the entry's text rather than in as a block, so there is nothing to
    // undo.
    window.on_menu_paste();
    drain();
    EXPECT_EQ("42", entry->get_text());
    EXPECT_TRUE(window.edit_commands.undo_action()->get_sensitive() == false);

    // A block whose header row and name column repeat the table's own names. The numbers 3 and 4
    // land on alternative 0, criteria 0 and 1.
    clipboard->set_text("Alternative\tCriterion 1\tCriterion 2\nAlternative 1\t3\t4\n");
    window.focus_measurement(0, 0);
    window.on_menu_paste();
    drain();
    EXPECT_EQ(3, window.to_model().meas.at(0, 0));
    EXPECT_EQ(4, window.to_model().meas.at(0, 1));

    // Copy table gives the page's table, names included; pasted back it
    // changes nothing.
    window.on_menu_copy_table();
    // wait_for_text blocks until the clipboard delivers its text. find returning 0 means the copy
    // starts with the heading row and then the first alternative's row, with its other cells at 0.
    const std::string copied = clipboard->wait_for_text();
    EXPECT_EQ(0u,
              copied.find("Alternative\tCriterion 1\tCriterion 2\tCriterion 3\tCriterion 4\tCriterion 5\nAlternative "
                          "1\t3\t4\t0\t0\t0\n"))
        << copied;
    const Model before = window.to_model();
    window.focus_measurement(0, 0);
    // Pasting the copy back at (0, 0) leaves the model equal to what it was.
    window.on_menu_paste();
    EXPECT_EQ(before, window.to_model());
}

TEST_F(MainWindowData, ImportAsksBeforeReplacingUnsavedChangesAndUndoTakesItBack)
{
    ScratchFolder folder;
    put_file(folder.path("t.csv"), "site;Cost;Staff\nNorth;1,5;2\nSouth;3;4\n");
    put_file(folder.path("u.csv"), "site;Cost;Staff\nNorth;0,5;1\nSouth;0;0\n");
    put_file(folder.path("bad.csv"), "site;Cost;Staff\nNorth;1,5;x\n");
    const Model before = window.to_model();

    // Changed: the question first; No ends it.
    window.changed = true;
    // With unsaved changes, the import asks first. No stops it before any file chooser is
    // requested.
    dialogs.answer_message(Gtk::RESPONSE_NO);
    window.on_menu_import_performance();
    EXPECT_TRUE(dialogs.file_requests.empty());

    // A bad table: its line and column, nothing changed.
    dialogs.answer_message(Gtk::RESPONSE_YES);
    // Answers are taken in the order they are needed: Yes to the question, then bad.csv from the
    // chooser.
    dialogs.answer_file(Gtk::RESPONSE_OK, folder.path("bad.csv"));
    window.on_menu_import_performance();
    ASSERT_EQ(1u, dialogs.file_requests.size());
    EXPECT_EQ("CSV and TSV files", dialogs.file_requests[0].filters.at(0).name);
    EXPECT_EQ("*.tsv", dialogs.file_requests[0].filters.at(0).other_pattern);
    // The error names the file, its folder, the line and the column, and the model is left as it
    // was.
    EXPECT_EQ(Gtk::MESSAGE_ERROR, dialogs.messages.back().type);
    EXPECT_EQ("File 'bad.csv' in the folder '" + folder.path() + "', line 2, column 3: 'x' is not a number",
              dialogs.messages.back().secondary);
    EXPECT_EQ(before, window.to_model());

    dialogs.answer_message(Gtk::RESPONSE_YES);
    dialogs.answer_file(Gtk::RESPONSE_OK, folder.path("t.csv"));
    window.on_menu_import_performance();
    // t.csv replaces the model with its 2 alternatives and 2 criteria, takes the names from the
    // first column, and the measurements page is shown.
    Model m = window.to_model();
    ASSERT_EQ(2, m.no_alts());
    ASSERT_EQ(2, m.no_crit());
    EXPECT_EQ("South", m.alt_names[1]);
    EXPECT_EQ(1.5, m.meas.at(0, 0));
    EXPECT_EQ(window.page_of(Page::measurements), window.notebook.get_current_page());

    // Only a file is queued for the uncertainties import; its values 0,5 and 1 fill the first
    // alternative's row.
    dialogs.answer_file(Gtk::RESPONSE_OK, folder.path("u.csv"));
    window.on_menu_import_uncertainties();
    m = window.to_model();
    EXPECT_EQ(0.5, m.uncert.at(0, 0));
    EXPECT_EQ(1, m.uncert.at(0, 1));

    // Undo takes back the last import only.
    window.on_menu_undo();
    m = window.to_model();
    EXPECT_EQ(2, m.no_alts());
    EXPECT_EQ(0, m.uncert.at(0, 0));
    // After one Undo the undo action is insensitive, though two imports were made, so only the
    // latest step could be undone.
    EXPECT_FALSE(window.edit_commands.undo_action()->get_sensitive());
}

// A 12 x 6 table copied whole from a spreadsheet, names and all, pasted
// into a fresh model: the names question, then the growth question; No to
// the names pastes the numbers alone.
TEST_F(MainWindowData, ATableWithItsNamesAsksToTakeTheNames)
{
    // Builds a header row of "Site" and "Criterion A" to "Criterion F", then twelve rows "Site 1"
    // to "Site 12" whose cell (r, c) holds r * 10 + c, the last being 115.
    std::string table = "Site";
    for (int c = 0; c < 6; ++c)
        table += "\tCriterion " + std::string(1, static_cast<char>('A' + c));
    table += "\n";
    for (int r = 0; r < 12; ++r) {
        table += "Site " + std::to_string(r + 1);
        for (int c = 0; c < 6; ++c)
            table += "\t" + std::to_string(r * 10 + c);
        table += "\n";
    }
    const Model before = window.to_model();

    window.focus_measurement(0, 0);
    // The two answers are used in the order the questions come: the names first, then the growth
    // to 12 x 6.
    dialogs.answer_message(Gtk::RESPONSE_YES); // the names
    dialogs.answer_message(Gtk::RESPONSE_YES); // 12 x 6
    ASSERT_TRUE(window.paste_text(table));
    drain();
    ASSERT_EQ(2u, dialogs.messages.size());
    EXPECT_EQ("The pasted block's first row and column hold names; take them as the names of the criteria ('Criterion "
              "A', 'Criterion B', 'Criterion C' ...) and alternatives ('Site 1', 'Site 2', 'Site 3' ...)?",
              dialogs.messages[0].primary);
    EXPECT_EQ(Gtk::BUTTONS_YES_NO, dialogs.messages[0].buttons);
    EXPECT_EQ("The pasted block has 12 rows and 6 columns; the model has 8 alternatives and 5 criteria; add 4 "
              "alternatives and 1 criterion?",
              dialogs.messages[1].primary);
    Model m = window.to_model();
    ASSERT_EQ(12, m.no_alts());
    ASSERT_EQ(6, m.no_crit());
    EXPECT_EQ("Site 12", m.alt_names[11]);
    EXPECT_EQ("Criterion F", m.criteria.criteria[5].name);
    EXPECT_EQ(115, m.meas.at(11, 5));
    // The names reach every page that shows them.
    EXPECT_EQ("Site 1", window.altname_entries[0]->get_text());
    EXPECT_EQ("Criterion A", window.criteria_table.get_name(0));
    EXPECT_EQ("Criterion F", window.ex_prefs_table.get_block().criteria[5].name);
    window.go_to(Page::uncertainties);
    drain();
    EXPECT_EQ(m.alt_names, window.to_model().uncert.row_names);

    // Undo, then the same paste with No to the names.
    window.on_menu_undo();
    EXPECT_EQ(before, window.to_model());
    window.go_to(Page::measurements);
    window.focus_measurement(0, 0);
    dialogs.messages.clear();
    // No to the names keeps the first row and column out of the model's names but still pastes the
    // 12 x 6 numbers. The model grows with default names such as 'Alternative 12' and 'Criterion
    // 6'.
    dialogs.answer_message(Gtk::RESPONSE_NO);
    dialogs.answer_message(Gtk::RESPONSE_YES);
    ASSERT_TRUE(window.paste_text(table));
    drain();
    ASSERT_EQ(2u, dialogs.messages.size());
    m = window.to_model();
    ASSERT_EQ(12, m.no_alts());
    EXPECT_EQ("Alternative 12", m.alt_names[11]);
    EXPECT_EQ("Criterion 6", m.criteria.criteria[5].name);
    EXPECT_EQ(115, m.meas.at(11, 5));
}

// The criteria table's cells are its entries and selectors: a threshold
// type pasted and filled down, twenty thresholds pasted at the first
// threshold entry, a type filled into every criterion.
TEST_F(MainWindowData, TheCriteriaTableTakesColumnsAtTheFocusedEntryAndFillsThem)
{
    window.go_to(Page::criteria);
    drain();
    InputCriterionTable& table = window.criteria_table;
    // Focuses the widget of a criteria-table cell. A widget that cannot take focus passes it on to
    // a focusable child. cell_of must then map the focused widget back to the same row and column.
    const auto focus = [&](int row, int column) {
        Gtk::Widget* w = table.widget_of({row, column});
        ASSERT_NE(nullptr, w);
        if (w->property_can_focus())
            w->grab_focus();
        else
            w->child_focus(Gtk::DIR_TAB_FORWARD); // a selector's button
        ASSERT_NE(nullptr, window.get_focus());
        const std::optional<TableCell> cell = table.cell_of(*window.get_focus());
        ASSERT_TRUE(cell) << column;
        EXPECT_EQ(row, cell->row);
        EXPECT_EQ(column, cell->column);
    };

    // Column 9 takes the threshold type. Pasted at criterion 0 and filled down with fill_column,
    // it gives every criterion THRESHOLD_ABS_UNCERT with no message shown.
    focus(0, 9);
    ASSERT_TRUE(window.paste_text("ABS, UNCERT\n"));
    window.edit_commands.fill_column();
    drain();
    EXPECT_TRUE(dialogs.messages.empty());
    for (const CriterionRecord& k : window.to_model().criteria.criteria)
        EXPECT_EQ(THRESHOLD_ABS_UNCERT, k.threshold_type) << k.name;
    // Every cell shown is a widget of its own (the veto is off: its button).
    for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 9})
        focus(4, column);

    // Twenty rows "0,5" to "19,5" pasted at column 3 of criterion 0 need 15 more criteria. After
    // Yes, criterion 19 has indifference base 19.5 and the measurements table has 20 columns.
    focus(0, 3);
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += std::to_string(i) + ",5\n";
    dialogs.answer_message(Gtk::RESPONSE_YES);
    ASSERT_TRUE(window.paste_text(twenty));
    drain();
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The pasted block has 20 rows; the model has 5 criteria; add 15 criteria?", dialogs.messages[0].primary);
    Model m = window.to_model();
    ASSERT_EQ(20, m.no_crit());
    EXPECT_EQ(19.5, m.criteria.criteria[19].indif.base);
    EXPECT_EQ(20, m.meas.columns());
    EXPECT_EQ(table.widget_of({0, 3}), window.get_focus()) << "the focus stays on the cell";

    // Column 1 holds the criterion type: "UNIF, discrete" filled down reaches all 20 criteria and
    // the measurement types.
    focus(2, 1);
    ASSERT_TRUE(window.paste_text("UNIF, discrete\n"));
    window.edit_commands.fill_column();
    drain();
    m = window.to_model();
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(CRIT_UNIF_DISCRETE, m.criteria.criteria[c].type);
        EXPECT_EQ(CRIT_UNIF_DISCRETE, m.meas.types[c]);
    }
    // Reading the model again gives the same result, so the widgets hold what was set.
    EXPECT_EQ(window.to_model(), m) << "what the window shows is what was pasted";
}

// MainWindow: data in and out by whole tables. A block on the clipboard
// pasted at the focused cell, a table copied for a spreadsheet, performance
// tables imported from CSV files, and Undo of the last paste or import.
//
// Every rule (what a block may hold, which header is left out, the
// question before growing, the messages) is the core's (table_clipboard.h,
// performance_import.h); here the focus is found, the questions are asked
// and the plain model the core returns is applied to the pages. GUI thread.
#include "mainwindow.h"

#include "performance_import.h"

#include <glibmm/fileutils.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/stock.h>

namespace {

const char* const paste_primary = "The block cannot be pasted";
const char* const import_primary = "The table cannot be imported";

const FileFilterSpec csv_filter{"CSV files", "*.csv"};
const FileFilterSpec any_filter{"Any files", "*"};

// The child of `container` that holds `widget` (the widget itself or one of
// its ancestors); null when `widget` is not inside `container`.
Gtk::Widget* child_holding(Gtk::Widget* widget, const Gtk::Container& container)
{
    while (widget && widget->get_parent() != &container)
        widget = widget->get_parent();
    return widget;
}

// The left and top cell of `child` in `table`.
void attach_point(Gtk::Table& table, Gtk::Widget& child, int& left, int& top)
{
    guint l = 0, t = 0;
    gtk_container_child_get(GTK_CONTAINER(table.gobj()), child.gobj(), "left-attach", &l, "top-attach", &t,
                            static_cast<void*>(nullptr));
    left = static_cast<int>(l);
    top = static_cast<int>(t);
}

// The widget of `table` whose top left cell is (left, top); null when none.
Gtk::Widget* widget_at(Gtk::Table& table, int left, int top)
{
    for (Gtk::Widget* child : table.get_children()) {
        int l = 0, t = 0;
        attach_point(table, *child, l, t);
        if (l == left && t == top)
            return child;
    }
    return nullptr;
}

// Whether `text` is more than one cell: it has a tab or a line break before
// its last line end.
bool is_block(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r'))
        t.pop_back();
    return t.find_first_of("\t\r\n") != std::string::npos;
}

} // namespace

void MainWindow::add_data_actions()
{
    action_group->add(Gtk::Action::create("EditMenu", "_Edit"));
    undo_action = Gtk::Action::create("EditUndo", Gtk::Stock::UNDO);
    action_group->add(undo_action, Gtk::AccelKey("<control>z"), sigc::mem_fun(*this, &MainWindow::on_menu_undo));
    undo_action->set_sensitive(false);
    action_group->add(Gtk::Action::create("EditPaste", Gtk::Stock::PASTE), Gtk::AccelKey("<control>v"),
                      sigc::mem_fun(*this, &MainWindow::on_menu_paste));
    action_group->add(Gtk::Action::create("EditCopyTable", "Copy _table"),
                      sigc::mem_fun(*this, &MainWindow::on_menu_copy_table));
    action_group->add(Gtk::Action::create("FileImport", "Import Performance _Table..."),
                      sigc::mem_fun(*this, &MainWindow::on_menu_import_performance));
    action_group->add(Gtk::Action::create("FileImportUncertainties", "Import _Uncertainties..."),
                      sigc::mem_fun(*this, &MainWindow::on_menu_import_uncertainties));
}

// ---- where a block goes

bool MainWindow::focused_cell(ModelTable& table, int& row, int& column)
{
    Gtk::Widget* const focus = get_focus();
    if (!focus || !focus->is_sensitive())
        return false;
    const std::optional<Page> page = page_at(method, notebook.get_current_page());
    if (!page)
        return false;
    int left = 0, top = 0;
    const auto in = [&](Gtk::Table& t) {
        Gtk::Widget* const child = child_holding(focus, t);
        if (child)
            attach_point(t, *child, left, top);
        return child != nullptr;
    };
    const auto in_measurements = [&](MeasurementsTable& t, ModelTable as) {
        if (!in(t.get_cells()) || left < 1 || top < 1)
            return false;
        table = as;
        row = top - 1;
        column = left - 1;
        return true;
    };
    const auto in_names = [&](const std::vector<NameEntry*>& entries, ModelTable as) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == focus) {
                table = as;
                row = static_cast<int>(i);
                column = 0;
                return true;
            }
        return false;
    };
    switch (*page) {
    case Page::measurements:
        return in_measurements(meas_table, ModelTable::measurements);
    case Page::uncertainties:
        return in_measurements(uncert_table, ModelTable::uncertainties);
    case Page::profile_measurements:
        return in_measurements(profiles_table, ModelTable::profile_measurements);
    case Page::profile_uncertainties:
        return in_measurements(puncert_table, ModelTable::profile_uncertainties);
    case Page::alternative_names:
        return in_names(altname_entries, ModelTable::alternative_names);
    case Page::category_names:
        return in_names(catname_entries, ModelTable::category_names);
    case Page::criteria:
        if (!in(criteria_table) || left != 0 || top < 1)
            return false;
        table = ModelTable::criterion_names;
        row = top - 1;
        column = 0;
        return true;
    case Page::preferences:
        // The bounds: a lower bound's widgets lie in columns 1 and 2, an
        // upper bound's in 3 and 4, under the headings' row.
        if (card_prefs_active && in(card_prefs_table) && left >= 1 && top >= 1) {
            table = ModelTable::weight_bounds;
            row = top - 1;
            column = left >= 3 ? 1 : 0;
            return true;
        }
        if (ex_prefs_active && in(ex_prefs_table) && left == 1 && top >= 1) {
            table = ModelTable::exact_weights;
            row = top - 1;
            column = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- paste and undo

void MainWindow::on_menu_paste()
{
    const std::string text = Gtk::Clipboard::get()->wait_for_text();
    // A single value goes into the focused entry as the entry pastes it
    // itself, at the cursor.
    Gtk::Entry* const entry = dynamic_cast<Gtk::Entry*>(get_focus());
    if (entry && !is_block(text)) {
        entry->paste_clipboard();
        return;
    }
    if (!paste_text(text) && entry)
        entry->paste_clipboard();
}

bool MainWindow::paste_text(const std::string& text)
{
    ModelTable table = ModelTable::measurements;
    int row = 0, column = 0;
    if (!focused_cell(table, row, column))
        return false;
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current < 0 ? 0 : current));
    const Model before = to_model();
    BlockPaste paste;
    try {
        paste = plan_paste(before, table, row, column, text);
    } catch (const std::string& message) {
        dialogs.inform(this, paste_primary, message);
        return true;
    }
    const std::string question = growth_question(before, paste);
    if (!question.empty()
        && !dialogs.ask_yes_no(this, question, "The new ones get default names and settings, as on \"Select #\"."))
        return true;

    Model after = before;
    if (!question.empty()) {
        // The model grows as it does for sizes chosen on "Select #": new
        // rows and columns get what the window gives them there.
        noa_combo.set_active(paste.no_alts - 1);
        noc_combo.set_active(paste.no_crit - 1);
        noca_combo.set_active(paste.no_cats - 2);
        update_nos();
        after = to_model();
    }
    apply_paste(after, paste);
    replace_model(before, after);
    focus_cell(table, row, column);
    return true;
}

// The cells of a table may be new widgets after the model is applied.
void MainWindow::focus_cell(ModelTable table, int row, int column)
{
    Gtk::Widget* cell = nullptr;
    switch (table) {
    case ModelTable::measurements:
        cell = widget_at(meas_table.get_cells(), column + 1, row + 1);
        break;
    case ModelTable::uncertainties:
        cell = widget_at(uncert_table.get_cells(), column + 1, row + 1);
        break;
    case ModelTable::profile_measurements:
        cell = widget_at(profiles_table.get_cells(), column + 1, row + 1);
        break;
    case ModelTable::profile_uncertainties:
        cell = widget_at(puncert_table.get_cells(), column + 1, row + 1);
        break;
    case ModelTable::exact_weights:
        cell = widget_at(ex_prefs_table, 1, row + 1);
        break;
    case ModelTable::weight_bounds:
        cell = widget_at(card_prefs_table, column == 0 ? 1 : 3, row + 1);
        break;
    case ModelTable::alternative_names:
        cell = altname_entries[row];
        break;
    case ModelTable::category_names:
        cell = catname_entries[row];
        break;
    case ModelTable::criterion_names:
        cell = widget_at(criteria_table, 0, row + 1);
        break;
    case ModelTable::criterion_ranks:
        break;
    }
    if (!cell)
        return;
    if (cell->property_can_focus())
        cell->grab_focus();
    else
        cell->child_focus(Gtk::DIR_TAB_FORWARD); // a rank selector in its box
}

void MainWindow::replace_model(const Model& before, const Model& after)
{
    const int current = notebook.get_current_page();
    apply_model(after);
    // Applying a model runs the method's activation, which ends on the first
    // page; the same method keeps its page set.
    notebook.set_current_page(current < 0 ? 0 : current);
    undo_model = before;
    undone_model = after;
    undo_action->set_sensitive(true);
    changed = true;
    set_title(Glib::ustring(window_title) + " " + filename + " * ");
}

void MainWindow::forget_undo()
{
    undo_action->set_sensitive(false);
    undo_model = undone_model = Model();
}

void MainWindow::on_menu_undo()
{
    if (!undo_action->get_sensitive())
        return;
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current < 0 ? 0 : current));
    if (to_model() != undone_model
        && !dialogs.ask_yes_no(this, "Undo the last paste or import?",
                               "The model has changed since; those changes are taken back too."))
        return;
    stop_run();
    apply_model(undo_model);
    notebook.set_current_page(current < 0 ? 0 : current);
    forget_undo();
    changed = true;
    set_title(Glib::ustring(window_title) + " " + filename + " * ");
}

// ---- copy

void MainWindow::on_menu_copy_table()
{
    const std::optional<Page> page = page_at(method, notebook.get_current_page());
    std::optional<ModelTable> table;
    if (page) {
        switch (*page) {
        case Page::alternative_names:
            table = ModelTable::alternative_names;
            break;
        case Page::category_names:
            table = ModelTable::category_names;
            break;
        case Page::criteria:
            table = ModelTable::criterion_names;
            break;
        case Page::measurements:
            table = ModelTable::measurements;
            break;
        case Page::uncertainties:
            table = ModelTable::uncertainties;
            break;
        case Page::profile_measurements:
            table = ModelTable::profile_measurements;
            break;
        case Page::profile_uncertainties:
            table = ModelTable::profile_uncertainties;
            break;
        case Page::preferences:
            if (card_prefs_active)
                table = ModelTable::weight_bounds;
            else if (ord_prefs_active)
                table = ModelTable::criterion_ranks;
            else if (ex_prefs_active)
                table = ModelTable::exact_weights;
            break;
        default:
            break;
        }
    }
    if (!table) {
        dialogs.inform(this, "Nothing to copy", "This page has no table to copy.");
        return;
    }
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current));
    Gtk::Clipboard::get()->set_text(table_text(to_model(), *table));
}

// ---- import

// The table of the file the user chooses; false when none was chosen or
// the file cannot be read as a table (then the user has been told why).
bool MainWindow::choose_table(const Glib::ustring& title, PerformanceTable& table)
{
    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_OPEN;
    request.title = title;
    request.filters = {csv_filter, any_filter};
    const FileChoice choice = dialogs.choose_file(this, request);
    if (choice.response != Gtk::RESPONSE_OK)
        return false;
    try {
        table = read_performance_table(Glib::file_get_contents(choice.filename));
        return true;
    } catch (const Glib::FileError& e) {
        dialogs.inform(this, import_primary, e.what());
    } catch (const std::string& message) {
        dialogs.inform(this, import_primary, message);
    }
    return false;
}

void MainWindow::on_menu_import_performance()
{
    if (notebook.get_n_pages() <= 1) {
        dialogs.inform(this, import_primary, "Choose a method first.");
        return;
    }
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current < 0 ? 0 : current));
    if (changed
        && !dialogs.ask_yes_no(this, "Model changed",
                               "Model has changed since last save. Do you want to import a performance table "
                               "anyway?"))
        return;
    PerformanceTable table;
    if (!choose_table("Choose a performance table to import", table))
        return;
    const Model before = to_model();
    Model after;
    try {
        after = import_performance_table(before, table);
    } catch (const std::string& message) {
        dialogs.inform(this, import_primary, message);
        return;
    }
    stop_run();
    drop_results(true); // the figures shown were of the model replaced
    replace_model(before, after);
    notebook.set_current_page(page_index(method, Page::measurements));
}

void MainWindow::on_menu_import_uncertainties()
{
    if (notebook.get_n_pages() <= 1) {
        dialogs.inform(this, import_primary, "Choose a method first.");
        return;
    }
    const int current = notebook.get_current_page();
    on_switch_page(nullptr, static_cast<guint>(current < 0 ? 0 : current));
    PerformanceTable table;
    if (!choose_table("Choose a table of uncertainties to import", table))
        return;
    const Model before = to_model();
    Model after;
    try {
        after = import_uncertainties(before, table);
    } catch (const std::string& message) {
        dialogs.inform(this, import_primary, message);
        return;
    }
    stop_run();
    replace_model(before, after);
    notebook.set_current_page(page_index(method, Page::uncertainties));
}

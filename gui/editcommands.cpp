// EditCommands: paste, copy table, import and undo through the window's
// EditHost. GUI thread.
#include "editcommands.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/stock.h>

namespace {

// Primary texts of the error boxes shown when a paste or fill is refused and when an import fails.
const char* const paste_primary = "The block cannot be pasted";
const char* const import_primary = "The table cannot be imported";

// The CSV/TSV filter comes first in the request, so it is the one active; "Any files" lets a table
// with another extension be chosen.
const FileFilterSpec csv_filter{"CSV and TSV files", "*.csv", "*.tsv"};
const FileFilterSpec any_filter{"Any files", "*"};

// Whether `text` is more than one cell: it has a tab or a line break before
// its last line end.
bool is_block(const std::string& text)
{
    // Trailing line ends are removed first, so a single spreadsheet cell copied as "12.5\n" counts
    // as one value, while "1\t2" or "1\n2\n" counts as a block.
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r'))
        t.pop_back();
    return t.find_first_of("\t\r\n") != std::string::npos;
}

} // namespace

// Keeps references only: the window, dialogs and host must outlive this object.
EditCommands::EditCommands(Gtk::Window& window_, Dialogs& dialogs_, EditHost& host_)
    : window(window_), dialogs(dialogs_), host(host_)
{ }

void EditCommands::add_actions(const Glib::RefPtr<Gtk::ActionGroup>& group)
{
    group->add(Gtk::Action::create("EditMenu", "_Edit"));
    undo_action_ = Gtk::Action::create("EditUndo", Gtk::Stock::UNDO);
    // Both actions are created before update_actions runs, because it sets their sensitivity and
    // labels; no other method may call it before add_actions.
    group->add(undo_action_, Gtk::AccelKey("<control>z"), sigc::mem_fun(*this, &EditCommands::undo));
    redo_action_ = Gtk::Action::create("EditRedo", Gtk::Stock::REDO);
    group->add(redo_action_, Gtk::AccelKey("<shift><control>z"), sigc::mem_fun(*this, &EditCommands::redo));
    update_actions();
    group->add(Gtk::Action::create("EditPaste", Gtk::Stock::PASTE), Gtk::AccelKey("<control>v"),
               sigc::mem_fun(*this, &EditCommands::paste));
    group->add(Gtk::Action::create("EditCopyTable", "Copy _table"), sigc::mem_fun(*this, &EditCommands::copy_table));
    group->add(Gtk::Action::create("EditFillColumn", "_Fill column"), Gtk::AccelKey("<control>d"),
               sigc::mem_fun(*this, &EditCommands::fill_column));
    group->add(Gtk::Action::create("FileImport", "Import Performance _Table..."),
               sigc::mem_fun(*this, &EditCommands::import_performance));
    group->add(Gtk::Action::create("FileImportUncertainties", "Import _Uncertainties..."),
               sigc::mem_fun(*this, &EditCommands::import_uncertainties));
}

// ---- where a block goes

std::optional<std::pair<ModelTable, TableCell>> EditCommands::focused_cell()
{
    Gtk::Widget* const focus = window.get_focus();
    // An insensitive focused widget is treated as no focus, so a greyed-out cell never receives a
    // block.
    if (!focus || !focus->is_sensitive())
        return std::nullopt;
    const std::optional<ModelTable> table = host.table_shown();
    CellTable* const cells = table ? host.cells_of(*table) : nullptr;
    if (!cells)
        return std::nullopt;
    const std::optional<TableCell> cell = cells->cell_of(*focus);
    if (!cell)
        return std::nullopt;
    return std::make_pair(*table, *cell);
}

void EditCommands::focus_cell(ModelTable table, TableCell cell)
{
    CellTable* const cells = host.cells_of(table);
    Gtk::Widget* const widget = cells ? cells->widget_of(cell) : nullptr;
    if (!widget)
        return;
    // A cell whose widget cannot take the focus, such as a box holding a rank selector, passes the
    // focus to its first focusable child.
    if (widget->property_can_focus())
        widget->grab_focus();
    else
        widget->child_focus(Gtk::DIR_TAB_FORWARD); // a rank selector in its box
}

// ---- paste and undo

void EditCommands::paste()
{
    const std::string text = Gtk::Clipboard::get()->wait_for_text();
    // A single value goes into the focused entry as the entry pastes it
    // itself, at the cursor.
    Gtk::Entry* const entry = dynamic_cast<Gtk::Entry*>(window.get_focus());
    // A single value goes to the focused entry's own paste; a block goes to the table, and if no
    // table cell has the focus an entry still gets the text.
    if (entry && !is_block(text)) {
        entry->paste_clipboard();
        return;
    }
    if (!paste_text(text) && entry)
        entry->paste_clipboard();
}

bool EditCommands::paste_text(const std::string& text)
{
    const auto focused = focused_cell();
    if (!focused)
        return false;
    // The page's pending edits are folded in first, because paste_block plans the paste on
    // host.to_model() and would otherwise lose what was typed.
    host.commit_current_page();
    paste_block(focused->first, focused->second, focused->second, text);
    return true;
}

void EditCommands::fill_column()
{
    const auto focused = focused_cell();
    if (!focused) {
        dialogs.inform(&window, "Nothing to fill",
                       "Click a cell of a table first: its value goes into every row of its column");
        return;
    }
    const auto [table, cell] = *focused;
    host.commit_current_page();
    // The block starts at row 0 of the focused column, and the focus returns to the cell it came
    // from; a model that would have to grow is not expected here.
    paste_block(table, TableCell{0, cell.column}, cell, column_fill_text(host.to_model(), table, cell.row, cell.column),
                "fill of a column");
}

void EditCommands::paste_block(ModelTable table, TableCell cell, TableCell focus, const std::string& text,
                               const std::string& what)
{
    const Model before = host.to_model();
    BlockPaste block;
    try {
        // plan_paste reports a refusal by throwing a std::string; the message is shown and the
        // model is left unchanged.
        block = plan_paste(before, table, cell.row, cell.column, text);
    } catch (const std::string& message) {
        dialogs.inform(&window, paste_primary, message);
        return;
    }
    const std::string names = names_question(block);
    // No here keeps the model's own names but still goes on with the paste; only the growth
    // question below can cancel it.
    if (!names.empty()
        && !dialogs.ask_yes_no(&window, names, "No pastes the numbers alone and keeps the names the model has"))
        forget_new_names(block);
    const std::string question = growth_question(before, block);
    if (!question.empty()
        && !dialogs.ask_yes_no(&window, question, "The new ones get default names and settings, as on 'Select #'"))
        return;

    // The model grows as it does for sizes chosen on "Select #": new rows
    // and columns get what the window gives them there.
    Model after = question.empty() ? before : host.grown_model(block.no_alts, block.no_crit, block.no_cats);
    apply_paste(after, block);
    // A paste of 12 rows and 6 columns is named "paste of 12 x 6 cells"; a fill passes its own
    // name.
    replace_model(before, after,
                  what.empty()
                      ? "paste of " + std::to_string(block.rows) + " x " + std::to_string(block.columns) + " cells"
                      : what);
    focus_cell(table, focus);
}

void EditCommands::replace_model(const Model& before, const Model& after, const std::string& what)
{
    host.show_edited_model(after);
    // Only one edit is kept: a new paste or import replaces whatever could be undone or redone
    // before.
    undo_model = before;
    undone_model = after;
    edit_name = what;
    undone = false;
    update_actions();
}

void EditCommands::forget_undo()
{
    undo_model = undone_model = Model();
    edit_name.clear();
    undone = false;
    update_actions();
}

void EditCommands::update_actions()
{
    // At most one of the two actions is sensitive at a time; the sensitive one carries the edit's
    // name, e.g. "_Undo paste of 12 x 6 cells".
    undo_action_->set_sensitive(!edit_name.empty() && !undone);
    redo_action_->set_sensitive(!edit_name.empty() && undone);
    undo_action_->property_label()
        = undo_action_->get_sensitive() ? Glib::ustring("_Undo " + edit_name) : Glib::ustring("_Undo");
    redo_action_->property_label()
        = redo_action_->get_sensitive() ? Glib::ustring("_Redo " + edit_name) : Glib::ustring("_Redo");
}

bool EditCommands::step(const Model& expected, const Model& to, const std::string& question)
{
    host.commit_current_page();
    // The model is compared after committing the page; if it differs from what the edit left, a
    // Yes throws away the later changes as well.
    if (host.to_model() != expected
        && !dialogs.ask_yes_no(&window, question, "The model has changed since; those changes are taken back too"))
        return false;
    // The run stops but its figures stay on screen (drop_results is false).
    host.end_run(false);
    host.show_edited_model(to);
    return true;
}

void EditCommands::undo()
{
    // These methods are public, so they check the same state that sets the actions' sensitivity
    // and do nothing when there is nothing to undo.
    if (edit_name.empty() || undone)
        return;
    if (!step(undone_model, undo_model, "Undo the " + edit_name + "?"))
        return;
    undone = true;
    update_actions();
}

void EditCommands::redo()
{
    if (edit_name.empty() || !undone)
        return;
    // Redo expects the model as Undo left it (undo_model) and puts back the state right after the
    // edit.
    if (!step(undo_model, undone_model, "Redo the " + edit_name + "?"))
        return;
    undone = false;
    update_actions();
}

// ---- copy

void EditCommands::copy_table()
{
    const std::optional<ModelTable> table = host.table_shown();
    if (!table) {
        dialogs.inform(&window, "Nothing to copy", "This page has no table to copy");
        return;
    }
    host.commit_current_page();
    // The text is built from the committed model, so values typed but not yet folded in are copied
    // too.
    Gtk::Clipboard::get()->set_text(table_text(host.to_model(), *table));
}

// ---- import

bool EditCommands::choose_table(const Glib::ustring& title, PerformanceTable& table, std::string& path)
{
    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_OPEN;
    request.title = title;
    request.filters = {csv_filter, any_filter};
    const FileChoice choice = dialogs.choose_file(&window, request);
    // A cancelled or closed chooser ends the import without a message.
    if (choice.response != Gtk::RESPONSE_OK)
        return false;
    try {
        // Both readers throw a std::string on failure; `path` is set only when the whole file has
        // been read as a table.
        table = read_performance_table(read_table_file(choice.filename));
        path = choice.filename;
        return true;
    } catch (const std::string& message) {
        dialogs.file_error(&window, import_primary, choice.filename, message);
    }
    return false;
}

void EditCommands::import_performance()
{
    import_table(
        "Choose a performance table to import",
        [](const Model& model, const PerformanceTable& table) { return import_performance_table(model, table); },
        Page::measurements, "import of a performance table");
}

void EditCommands::import_uncertainties()
{
    // The leading :: picks the free import function; inside this member function an unqualified
    // name would find the member of the same name.
    import_table("Choose a table of uncertainties to import", ::import_uncertainties, Page::uncertainties,
                 "import of uncertainties");
}

void EditCommands::import_table(const Glib::ustring& title,
                                const std::function<Model(const Model&, const PerformanceTable&)>& import, Page page,
                                const std::string& what)
{
    // Checked before any question or file chooser, so without a method the user sees only this
    // message.
    if (!host.method_chosen()) {
        dialogs.inform(&window, import_primary, "Choose a method first");
        return;
    }
    host.commit_current_page();
    // A performance table makes another model: unsaved changes go.
    const bool performance = page == Page::measurements;
    // Only a performance-table import asks about unsaved changes; importing uncertainties changes
    // the current model and keeps going.
    if (performance && host.has_unsaved_changes()
        && !dialogs.ask_yes_no(&window, "The model has changed since it was saved",
                               "Import a performance table anyway?"))
        return;
    PerformanceTable table;
    std::string path;
    if (!choose_table(title, table, path))
        return;
    const Model before = host.to_model();
    Model after;
    try {
        // The import function reports a bad table by throwing a std::string; it is shown as a file
        // error naming the chosen file, and nothing changes.
        after = import(before, table);
    } catch (const std::string& message) {
        dialogs.file_error(&window, import_primary, path, message);
        return;
    }
    // A performance import drops the figures shown; an uncertainties import stops the run but
    // keeps them.
    host.end_run(performance); // the figures shown were of the model replaced
    replace_model(before, after, what);
    host.show_page(page);
}

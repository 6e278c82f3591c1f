// EditCommands: the Edit menu and the File menu's imports. A block on the
// clipboard pasted at the focused cell, a column filled with the focused
// cell's value, a table copied for a spreadsheet, performance tables and
// uncertainties imported from CSV files, and Undo and Redo of the last of
// these edits, named in the menu ("Undo paste of 12 x 6 cells").
//
// Every rule (what a block may hold, which header is left out, the question
// before growing, the messages) is the core's (table_clipboard.h,
// performance_import.h); here the focused cell is found through the
// window's tables (CellTable), the questions are asked and the plain model
// the core returns is handed back to the window. The window holds one
// EditCommands and answers for itself through EditHost. GUI thread.
#ifndef TAVOK_GUI_EDITCOMMANDS_H
#define TAVOK_GUI_EDITCOMMANDS_H

#include "celltable.h"
#include "dialogs.h"
#include "method_pages.h"
#include "model.h"
#include "performance_import.h"
#include "table_clipboard.h"

#include <gtkmm/action.h>
#include <gtkmm/actiongroup.h>
#include <gtkmm/window.h>

#include <functional>
#include <optional>
#include <string>

// What the edit commands need of the window that holds them.
class EditHost
{
public:
    // The model's table the page shown holds (on "Preferences", that of the
    // weight information in use); none on other pages or before a method.
    virtual std::optional<ModelTable> table_shown() = 0;
    // The window's cells of `table`; null where the window has none.
    virtual CellTable* cells_of(ModelTable table) = 0;
    // Folds the edits of the page shown into the model, as leaving it would.
    virtual void commit_current_page() = 0;
    // The model the pages hold.
    virtual Model to_model() = 0;
    // The pages grown as "Select #" grows them to these sizes, as a model.
    virtual Model grown_model(int alts, int crit, int cats) = 0;
    // Shows `model` on the page shown and marks the model changed.
    virtual void show_edited_model(const Model& model) = 0;
    // A run going on stops; with `drop_results` the figures shown, which
    // were of the model replaced, go too.
    virtual void end_run(bool drop_results) = 0;
    virtual bool method_chosen() = 0;
    virtual bool has_unsaved_changes() = 0;
    virtual void show_page(Page page) = 0;

protected:
    ~EditHost() = default;
};

class EditCommands
{
public:
    EditCommands(Gtk::Window& window, Dialogs& dialogs, EditHost& host);
    EditCommands(const EditCommands&) = delete;
    EditCommands& operator=(const EditCommands&) = delete;

    // The Edit menu's actions and the File menu's import items.
    void add_actions(const Glib::RefPtr<Gtk::ActionGroup>& group);

    // Edit, Paste (Ctrl+V): a block on the clipboard goes to the focused
    // cell of a table (paste_text); a single value into the focused entry,
    // as the entry pastes.
    void paste();
    // Pastes `text` with its first cell on the focused table cell: refused
    // with a message (nothing changed), or after the question when the
    // model must grow, or at once. False when no table cell has the focus.
    bool paste_text(const std::string& text);
    // Edit, Fill column (Ctrl+D): the focused cell's value into every row
    // of its column, as a paste of that column (the model does not grow).
    void fill_column();
    void copy_table();
    void import_performance();
    void import_uncertainties();
    // Edit, Undo (Ctrl+Z): the model as it was before the last paste or
    // import; asks first when it has changed since.
    void undo();
    // Edit, Redo (Shift+Ctrl+Z): the paste or import undone, again; asks
    // first when the model has changed since the Undo.
    void redo();
    // Nothing to undo or redo (another model is on screen).
    void forget_undo();
    const Glib::RefPtr<Gtk::Action>& undo_action() const { return undo_action_; }
    const Glib::RefPtr<Gtk::Action>& redo_action() const { return redo_action_; }

private:
    // The table and its cell that hold the focus, on the page shown.
    std::optional<std::pair<ModelTable, TableCell>> focused_cell();
    // Pastes `text` with its first cell on `cell` of `table`: refused with a
    // message, or after the questions (new names, a larger model), then
    // the focus on `focus`; `what` names it for Undo (a paste by default).
    void paste_block(ModelTable table, TableCell cell, TableCell focus, const std::string& text,
                     const std::string& what = std::string());
    // Gives the focus to that cell (after a paste, whose cells may be new).
    void focus_cell(ModelTable table, TableCell cell);
    // The table of the file the user chooses, and its path; false when none
    // was chosen or the file cannot be read as a table (then the user has
    // been told why).
    bool choose_table(const Glib::ustring& title, PerformanceTable& table, std::string& path);
    // File, Import ...: the table chosen by `title` through `import` into
    // the model, then `page` shown; `what` names it for Undo.
    void import_table(const Glib::ustring& title,
                      const std::function<Model(const Model&, const PerformanceTable&)>& import, Page page,
                      const std::string& what);
    // Shows `after`, marks the model changed and keeps `before` for Undo of
    // `what` ("paste of 12 x 6 cells").
    void replace_model(const Model& before, const Model& after, const std::string& what);
    // Undo and Redo: `to` in place of the model, after the question when the
    // model is no longer `expected`.
    bool step(const Model& expected, const Model& to, const std::string& question);
    // The actions' labels and sensitivity for what can be undone or redone.
    void update_actions();

    Gtk::Window& window;
    Dialogs& dialogs;
    EditHost& host;
    Glib::RefPtr<Gtk::Action> undo_action_, redo_action_;
    Model undo_model;      // before the last paste or import
    Model undone_model;    // right after it
    std::string edit_name; // "paste of 12 x 6 cells"; empty: nothing to undo or redo
    bool undone = false;   // the edit was undone: Redo, not Undo, is offered
};

#endif

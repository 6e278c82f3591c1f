// MainWindow: the single top-level window, a notebook wizard.
//
// The window owns, as plain members, every page, widget and model table for
// the whole life of the process; nothing is created per model (a new method
// rebuilds the page set, a new problem size resizes the tables in place).
// Members are declared in a fixed order: construction follows it and
// destruction reverses it. State and handlers are protected so that tests can
// look at them through a subclass; nothing outside the window writes them.
//
// Threads: everything runs on the GUI thread, except the simulation run on
// the worker thread, which shares only `running`, `iterations_done`,
// `iterations_target` and the result cells with it and wakes the GUI thread
// through `dispatcher`.
//
// The implementation is split by concern: mainwindow.cpp (construction,
// menu, destruction), mainwindow_pages.cpp (building the pages, one function
// per page), mainwindow_flow.cpp (method activation, page flow, problem
// size, names, preference kinds, uncertainty portions, change marks),
// mainwindow_file.cpp (file commands, quit, message boxes),
// mainwindow_model.cpp (the pages as the plain model and back), mainwindow_run.cpp
// (run control), mainwindow_data.cpp (the host of the edit commands: paste,
// copy table, import and undo are EditCommands').
#ifndef TAVOK_GUI_MAINWINDOW_H
#define TAVOK_GUI_MAINWINDOW_H

#include "cardinalpreferencestable.h"
#include "changetrackable.h"
#include "dialogs.h"
#include "editcommands.h"
#include "exactpreferencestable.h"
#include "inputcriteriontable.h"
#include "measurementstable.h"
#include "method_pages.h"
#include "nameentry.h"
#include "model.h" // SmaaMethod, crittype
#include "numberentry.h"
#include "ordinalpreferencestable.h"
#include "precisionrow.h"
#include "reportexport.h"
#include "resultstable.h"
#include "resultsview.h"
#include "runcontrol.h"
#include "holdboxes.h"
#include "runcadence.h"
#include "runtrace.h"
#include "scalesrow.h"
#include "sourcesdialog.h"
#include "performance_import.h"
#include "table_clipboard.h"

#include <glibmm/dispatcher.h>
#include <gtkmm/actiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/recentaction.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/table.h>
#include <gtkmm/uimanager.h>
#include <gtkmm/window.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class MainWindow : public Gtk::Window, protected RunControl, protected EditHost
{
public:
    // The program's window: dialogs are real and block until answered.
    // `greet`: the welcome box at start (not when a file is opened at once).
    explicit MainWindow(bool greet = true);
    // Every dialog (the welcome box included) goes through `dialogs`, which
    // must outlive the window; tests pass a ScriptedDialogs.
    explicit MainWindow(Dialogs& dialogs, bool greet = true);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Problem size; every part that needs it asks these.
    int get_no_alts() const { return no_alts; }
    int get_no_crit() const { return no_crit; }
    int get_no_cats() const { return no_cats; }

    // Opens the model file `path` (a command-line argument) as File, Open
    // would after its chooser; a file that cannot be read is reported in
    // the same message box and the window stays as it was.
    void open_at_start(const std::string& path);

    // Marks the model changed: the title shows " * " at once, and figures
    // of a completed run say whether they are still the model's.
    void set_changed();

    // Fixed texts.
    static const char* const window_title;   // "Tavok v1.0"
    static const char* const ui_description; // the menu bar
    static const char* const welcome_primary;
    static const char* const welcome_secondary;
    static const char* const model_mime_type; // "application/x-tavok-model"
    static const char* const done_text;       // "Done"
    static const char* const stale_text;      // "Done - the model has changed since this run"

protected:
    // ---- construction steps (mainwindow.cpp, mainwindow_pages.cpp)
    // Builds the menu bar from `ui` with the UI manager. A description that
    // does not parse or has no "/MenuBar" ends the process with status 1
    // after a message on standard error.
    Gtk::Widget* build_menu_bar(const Glib::ustring& ui);
    void build_method_page();
    void build_size_page();
    // The model pages, the Execute page and the result views, in the order
    // below; none of them is put into the notebook here.
    void build_model_pages();
    void build_altnames_page();
    void build_catnames_page();
    void build_criteria_page();
    void build_measurement_pages(); // "Prof meas" and "Measurements"
    void build_uncertainty_pages(); // "Uncertainties" and "Prof uncert"
    void build_preferences_page();
    void build_execute_page();
    void build_result_views();
    void build_navigation();
    // A new name entry as every name page holds it, connected to `on_changed`
    // before its text is set (so setting it runs the handler), packed into
    // `box` and shown. Owned by the caller's vector.
    NameEntry* create_name_entry(Gtk::VBox& box, const Glib::ustring& name, void (MainWindow::*on_changed)());
    // A name entry refused a text that would have made its name `bytes`
    // long: says which name (mainwindow_flow.cpp).
    void on_name_too_long(const NameEntry* entry, std::size_t bytes);
    void on_criterion_name_too_long(int index, std::size_t bytes);

    // ---- method activation and page flow (mainwindow_flow.cpp)
    void activate_method_smaa2();
    void activate_method_smaaTRI();
    void activate_method_smaaIII();
    void activate_method_smaa3();
    // The steps the four activations share; the method's own differences
    // come from its page set and the Execute-page contents.
    void activate_method(int new_method);
    // Before SMAA-TRI replaces the ordinal criteria by "UNIF, real" (their
    // ranks lost): asks, naming them; true when there are none or on Yes.
    bool may_drop_ordinal_criteria();
    void show_category_selector(bool shown);
    void place_execute_contents(int for_method);
    Gtk::Widget& page_widget(Page page);
    void on_switch_page(GtkNotebookPage* page, guint page_num);
    // What leaving `page` does: push names or criteria into the other
    // tables, or mark the model changed when one of its tables changed.
    void leave_page(Page page);
    void on_forw_button_clicked();
    void on_back_button_clicked();

    // ---- problem size (mainwindow_flow.cpp)
    // A changed size selector. Lowering a count past rows that hold names
    // or values other than a new row's asks first; No sets the selectors
    // back.
    void update_nos();
    void resize_alternatives(int noa);
    void resize_criteria(int noc);
    void resize_categories(int noca);

    // ---- names and criteria carried between pages (mainwindow_flow.cpp)
    void on_altname_changed();
    void on_catname_changed();
    void update_altnames();
    void update_catnames();
    void update_criteriainfo();
    // Alternative `index`'s name into the rows of the measurement, uncertainty
    // and result tables and the columns of the pair-wise tables.
    void name_alternative(int index, const Glib::ustring& name);
    // Criterion `index`'s name and type into the four measurement tables,
    // its name into the three preference tables.
    void pass_criterion(int index);

    // ---- preference kinds and uncertainty portions (mainwindow_flow.cpp)
    void on_ip_card_button_clicked();
    void on_ip_ord_button_clicked();
    void on_ip_ex_button_clicked();
    // Adds or removes `table`, the kind behind `button`; while one kind is in
    // the page, the buttons of the two others are insensitive.
    void toggle_preferences(Gtk::Widget& table, bool& active, Gtk::Button& button, const char* add_label,
                            const char* remove_label, Gtk::Button& other1, Gtk::Button& other2);
    void on_iuc_but_clicked(double portion);
    void on_ipuc_but_clicked(double portion);

    // ---- change marks and run-time sensitivity (mainwindow_flow.cpp)
    // "Tavok v1.0", then the file name once there is one or the model has
    // changed, then " * " while it has unsaved changes.
    void update_title();
    // `changed` = false and every model table's change flag cleared; names
    // flags and title untouched. Run by save and open after success.
    void clear_changed_info();
    // The contents of every page but "Execute"; the tabs stay clickable.
    void sensitivize_tabs(bool sensitive);

    // ---- file commands and quit (mainwindow_file.cpp)
    // Folds the visible page's edits, writes the model to `path` (an
    // existing file is replaced whole or not at all), then clears the change
    // marks and records `path` as `filename` and in the title. Throws the
    // writer's std::string message, changing nothing.
    void save_model(const std::string& path);
    // Reads the whole file first, then applies it; on success clears the
    // change marks and records `path`. Throws the reader's std::string
    // message, leaving the window, `changed`, `filename` and title as they
    // were.
    void load_model(const std::string& path);
    // Every table and page of a model just opened or made starts at its top
    // left.
    void scroll_to_start();
    // Before the model on screen gives way (Quit, New, Open, Open Recent):
    // folds the edits of the page shown, and with unsaved changes asks
    // "Save changes to "NAME" before closing?". True to go on: no changes,
    // "Close without Saving", or "Save" that saved.
    bool may_close_model();
    // File, New: after may_close_model, the method's default model of 3
    // alternatives, 3 criteria and 3 categories, no file name, on the first
    // page (before a method is chosen only the file name goes).
    void on_menu_new();
    void on_menu_open();
    // File, Open Recent: the model picked in its submenu, as File, Open.
    void on_menu_open_recent();
    // Opens `path` after may_close_model; errors as for File, Open.
    void open_model_file(const std::string& path);
    // Adds `path` to the toolkit's recent files with the model file type.
    void remember_recent(const std::string& path);
    void on_menu_save();
    void on_menu_save_as();
    void on_menu_quit();
    bool on_quit_proxy(void* event);
    void on_menu_about();
    // Help, User Guide: opens the first of guide_places that exists with the
    // desktop's handler of its type (HTML: the web browser); a message box
    // says when none exists, naming the places, or it cannot be opened.
    void on_menu_guide();
    // Where the user guide (HTML) may be, in order: installed under the
    // prefix the program runs from (BINDIR/../DOCDIR/guide.html), then in the
    // build folder the program was built in, rendered there from the source
    // tree's guide (for a program run from its build folder).
    static std::vector<std::string> default_guide_places();
    std::vector<std::string> guide_places = default_guide_places();

    // ---- the pages as the plain model, and back (mainwindow_model.cpp)
    // What the pages hold now: names, every table, the preference kinds and
    // the run settings. Saving writes it; a run takes its snapshot from it.
    Model to_model() override;
    // Sets the window from `model` through the same operations a user's
    // choices run: method button, sizes, names, criteria, measurement
    // blocks, preference kinds, run settings. The result does not depend on
    // what the window held before, except that with `with_hidden_cells`
    // false the cells a plain model file leaves out (the standard
    // deviations of Gaussian criteria) keep their values. Leaves the change
    // marks, `filename` and the title to the caller. `model` must be valid
    // (as read_model_file returns it).
    void apply_model(const Model& model, bool with_hidden_cells = true);

    // ---- the edit commands' host (mainwindow_data.cpp; editcommands.h)
    std::optional<ModelTable> table_shown() override;
    CellTable* cells_of(ModelTable table) override;
    // Folds the edits of the page shown into its tables, as leaving it does.
    void commit_current_page() override;
    Model grown_model(int alts, int crit, int cats) override;
    void show_edited_model(const Model& model) override;
    void end_run(bool drop_results) override;
    bool method_chosen() override;
    bool has_unsaved_changes() override;
    void show_page(Page page) override;

    // ---- run control (mainwindow_run.cpp); the worker, the shared state
    // and the dispatcher are RunControl's (runcontrol.h)
    // GUI thread. "Execute" / "Re-execute": takes the snapshot of the pages,
    // makes them and the run settings insensitive and starts the worker; a
    // snapshot the core refuses is reported in a message box and nothing
    // starts. "Cancel": stops the worker and joins it.
    void on_but_execute_clicked();
    // GUI thread, the dispatcher's handler: progress, completion or the end
    // of a cancelled or failed run.
    void update_runstatus();
    void set_run_settings_sensitive(bool sensitive);
    // Before a run of `model`: true when it may run; otherwise its problems
    // were shown ("The model cannot be run"), or the question about scales
    // the data leaves was answered No.
    bool may_run(const Model& model);
    // GUI thread. "Sources...": checks the model as Execute does, then runs
    // the table of the uncertainty by source in its own window
    // (sources_dialog, made at the first use).
    void on_sources_clicked();
    // GUI thread, no worker: the central weight and measure tables sized
    // and named for the run of `model` about to start.
    void size_measure_tables(const Model& model);
    // The acceptability tables a run of `method` fills (the central weights
    // and measures come with every method that ranks); null where the
    // method has none of that kind.
    struct RunTables
    {
        ResultsTable* ranks = nullptr;
        ResultsTable* pairwise = nullptr;
        ResultsTable* incomparability = nullptr;
        ResultsTable* categories = nullptr;
        std::vector<ResultsTable*> all() const;
    };
    RunTables result_tables_of(int method);
    // Worker thread: the percentages into the method's result tables.
    void store_results(const SimulationTables& tables) override;
    // GUI thread, while a run publishes: the progress bar and the result
    // tables catch up with the newest notification, each when `cadence`
    // says it is due, else from a timer.
    void catch_up_with_run();
    // The progress bar for a run going on.
    void show_run_progress(const RunStatus& status);
    void draw_results_now();
    bool on_redraw_timeout();
    RunCadence cadence; // when the bar and the tables follow a run
    // GUI thread: the figures of the run shown in the method's tables, with
    // the names the run was started with, into the result view (export,
    // copy, chart, precision). Nothing before the run's first publication:
    // the tables still show the previous figures then.
    void show_figures();
    // GUI thread: the figures shown stop belonging to the last run (another
    // model, method or size); the result view drops them and, with no run
    // going on, every result table of every method is left blank.
    void drop_results();
    // GUI thread, no run going on: every result table blank.
    void clear_result_tables();
    // GUI thread: after a completed run, "Done" while the model is still the
    // one the run was of, "Done - the model has changed since this run"
    // once it is not.
    void mark_stale_results();
    // The heading of the confidence factors and holistic acceptability:
    // "Confidence factors (of the first 6000 of 50000 iterations) and
    // holistic acceptability indices" while the pass is short of its target.
    static std::string measures_heading(int confidence_done, int confidence_target);

    Dialogs& dialogs;

    // ---- shell state
    int method = SMAA_2;          // SmaaMethod; written only by the activations
    bool changed = false;         // unsaved changes, window-wide
    int previous_page = 0;        // the page shown before the current switch
    bool altnames_changed = true; // names not yet pushed into the tables
    bool catnames_changed = true;
    bool card_prefs_active = false;
    bool ord_prefs_active = false;
    bool ex_prefs_active = false;
    bool applying_model = false; // apply_model runs: no questions on the way

    // ---- shell widgets: menu, notebook, navigation row
    Gtk::Notebook notebook;
    Gtk::VBox main_box; // menu bar, notebook, navigation row
    Glib::RefPtr<Gtk::UIManager> ui_manager;
    Glib::RefPtr<Gtk::ActionGroup> action_group;
    Glib::RefPtr<Gtk::RecentAction> recent_action;
    sigc::connection switch_page_connection; // cut first on destruction
    Gtk::HBox nav_box;
    Gtk::Button back_button, forw_button;

    // ---- "Select method" page
    Gtk::Frame method_frame;
    Gtk::Label method_label;
    // no_method_button is the group's initially active member; it is never
    // packed, so no visible button looks selected at start.
    Gtk::RadioButton no_method_button, smaa2_button, smaaTRI_button, smaaIII_button, smaa3_button;
    Gtk::RadioButtonGroup method_group;
    Gtk::VBox method_box;

    // ---- "Select #" page
    Gtk::Frame nos_frame;
    Gtk::Table nos_table;
    Gtk::ComboBoxText noa_combo, noc_combo, noca_combo;
    Gtk::Label noa_label, noc_label, noca_label;

    // ---- "Alternative names" and "Category names" pages
    // Name entries are the window's only heap widgets: created with new,
    // deleted when the count shrinks and in the destructor.
    Gtk::Frame altnames_frame;
    Gtk::VBox altnames_box;
    Gtk::ScrolledWindow altnames_scroll;
    std::vector<NameEntry*> altname_entries;
    EntryColumn altname_cells{altname_entries};
    Gtk::Frame catnames_frame;
    Gtk::VBox catnames_box;
    Gtk::Label catnames_label;
    Gtk::ScrolledWindow catnames_scroll;
    std::vector<NameEntry*> catname_entries;
    EntryColumn catname_cells{catname_entries};

    // ---- "Criteria" page
    Gtk::Frame criteria_frame;
    Gtk::VBox criteria_box; // the table, then SMAA-2's row of the scales
    InputCriterionTable criteria_table;
    Gtk::ScrolledWindow criteria_scroll;
    ScalesRow scales_row{criteria_table, *this, [this] { set_changed(); }}; // SMAA-2 only

    // ---- "Prof meas" and "Measurements" pages
    Gtk::Label profiles_label;
    Gtk::VBox profiles_box;
    Gtk::Frame profiles_frame;
    MeasurementsTable profiles_table; // rows: profiles (categories - 1)
    Gtk::ScrolledWindow profiles_scroll;
    Gtk::Label meas_label;
    Gtk::VBox meas_box;
    Gtk::Frame meas_frame;
    MeasurementsTable meas_table; // rows: alternatives
    Gtk::ScrolledWindow meas_scroll;

    // ---- "Uncertainties" and "Prof uncert" pages, with their portion buttons
    Gtk::Frame uncert_frame;
    Gtk::Label uncert_label;
    Gtk::VBox uncert_box;
    MeasurementsTable uncert_table;
    Gtk::ScrolledWindow uncert_scroll;
    Gtk::HBox iuc_box;
    Gtk::Label iuc_label;
    Gtk::Button iuc_reset_button, iuc_5_button, iuc_10_button, iuc_20_button;
    Gtk::Frame puncert_frame;
    Gtk::Label puncert_label;
    Gtk::VBox puncert_box;
    MeasurementsTable puncert_table;
    Gtk::ScrolledWindow puncert_scroll;
    Gtk::HBox ipuc_box;
    Gtk::Label ipuc_label;
    Gtk::Button ipuc_reset_button, ipuc_5_button, ipuc_10_button, ipuc_20_button;

    // ---- "Preferences" page: three kinds, at most one in the page
    Gtk::ScrolledWindow prefs_scroll;
    Gtk::Frame prefs_frame;
    Gtk::Table prefs_table;
    Gtk::Button ip_card_button, ip_ord_button, ip_ex_button;
    Gtk::Label prefs_note; // that no preferences is a valid choice
    CardinalPreferencesTable card_prefs_table;
    OrdinalPreferencesTable ord_prefs_table;
    ExactPreferencesTable ex_prefs_table;

    // ---- "Execute" page: run settings, Execute button, progress
    Gtk::Frame exec_frame;
    Gtk::HBox exec_box; // iterations, Execute button, progress bar
    Gtk::Label iterations_label;
    Gtk::ComboBoxText iterations_combo;
    Gtk::Label seed_label;
    NumberEntry seed_entry{false};                         // 0 to 4294967295
    Gtk::HBox confidence_row;                              // not SMAA-TRI
    PrecisionRow precision_row{[this] { set_changed(); }}; // under the iterations row
    Gtk::CheckButton confidence_check;                     // "Confidence factors": the second pass
    HoldBoxes hold_boxes;                                  // "Hold at central values", under the precision row
    Gtk::Button sources_button;                            // "Sources...": the table of the uncertainty by source
    Gtk::VBox exec_vbox;                                   // exec_box, the method's settings and result view
    ResultsTable cat_accept_table;
    Gtk::Button but_execute;
    Gtk::ProgressBar progress_bar;
    Gtk::HBox rule_box; // SMAA-TRI only
    Gtk::Label rule_label;
    Gtk::ComboBoxText rule_combo;
    Gtk::HBox lambda_row; // SMAA-TRI only
    Gtk::Label lambda_min_label, lambda_max_label;
    NumberEntry lambda_min_entry, lambda_max_entry;

    // ---- result views; a method activation places its own on "Execute",
    // inside results_view (switch, chart, export, precision)
    ResultsView results_view{dialogs};
    ReportExport report_export{dialogs, results_view}; // File, Export Report...
    Gtk::ScrolledWindow tri_results_scroll, iii_results_scroll, smaa3_results_scroll;
    Gtk::Label smaa3_rank_label, cat_accept_label;
    Gtk::VBox tri_results_box, iii_results_box, smaa3_results_box; // SMAA-2 shows smaa3_results_box
    Gtk::Label iii_rank_label;
    ResultsTable smaa3_rank_table, iii_rank_table; // SMAA-2's and SMAA-3's ranks, SMAA-III's
    Gtk::Label pairwise_label;
    ResultsTable pairwise_table;
    Gtk::Label incomp_label;
    ResultsTable incomp_table;
    // Under the ranks of SMAA-2, SMAA-III and SMAA-3 (moved into the
    // method's result box): central weights (alternatives x criteria), and
    // confidence factors and holistic acceptability (alternatives x 2).
    Gtk::VBox measures_box;
    Gtk::Label central_label, measures_label;
    ResultsTable central_table, measures_table;

    // ---- Edit menu and imports
    EditCommands edit_commands{*this, dialogs, *this};

    // ---- run control, GUI thread
    int run_threads = 0;       // threads of a run: 0 the core's choice
    int run_method = SMAA_III; // the method of the run whose tables are shown
    // The names and sizes the last run was started with; what its figures
    // are of. run_results_current is false once the tables stop being its.
    std::vector<std::string> run_alt_names, run_cat_names, run_crit_names;
    bool run_confidence = false;  // the last run has the confidence factors' pass
    double run_precision = 0.0;   // the last run's precision stop in points, 0 none
    std::string run_weights_note; // how the last run drew its weights, or empty
    bool run_results_current = false;
    // The model a completed run was of (its figures are on screen while
    // run_completed holds).
    Model run_model;
    bool run_completed = false;
    RunStatus run_status;             // the newest notification's state
    gint64 run_started_us = 0;        // monotonic time the last run started
    gint64 confidence_started_us = 0; // that its confidence factors' pass started; 0 before
    std::string run_done_text;        // "Done in 3.2 s" after the last completed run
    std::unique_ptr<SourcesDialog> sources_dialog;
    sigc::connection redraw_timer;
    RunTrace run_trace; // TAVOK_TRACE_RUN=1: when a run starts and when it is on screen

    // ---- model file and problem size
    std::string filename; // last saved or opened; empty at start
    int no_alts = 3;
    int no_crit = 3;
    int no_cats = 3; // SMAA-TRI categories; profiles are no_cats - 1
};

#endif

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
// menu, destruction), mainwindow_pages.cpp (building the pages),
// mainwindow_flow.cpp (method activation, page flow, problem size),
// mainwindow_file.cpp (file commands, quit, message boxes),
// mainwindow_run.cpp (run control).
#ifndef TAVOK_GUI_MAINWINDOW_H
#define TAVOK_GUI_MAINWINDOW_H

#include "dialogs.h"

#include <glibmm/dispatcher.h>
#include <gtkmm/actiongroup.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/table.h>
#include <gtkmm/uimanager.h>
#include <gtkmm/window.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// The active method, the order of the method buttons.
enum SmaaMethod
{
    SMAA_2 = 0,
    SMAA_TRI = 1,
    SMAA_III = 2,
    SMAA_3 = 3,
};

class MainWindow : public Gtk::Window
{
public:
    // The program's window: dialogs are real and block until answered.
    MainWindow();
    // Every dialog (the welcome box included) goes through `dialogs`, which
    // must outlive the window; tests pass a ScriptedDialogs.
    explicit MainWindow(Dialogs& dialogs);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Problem size; every part that needs it asks these.
    int get_no_alts() const { return no_alts; }
    int get_no_crit() const { return no_crit; }
    int get_no_cats() const { return no_cats; }

    // Marks the model changed (the title shows it at the next page switch).
    void set_changed();

    // Fixed texts.
    static const char* const window_title;        // "Tavok v1.0"
    static const char* const ui_description;      // the menu bar
    static const char* const welcome_primary;
    static const char* const welcome_secondary;

protected:
    // ---- construction steps (mainwindow.cpp, mainwindow_pages.cpp)
    // Builds the menu bar from `ui` with the UI manager. A description that
    // does not parse or has no "/MenuBar" ends the process with status 1
    // after a message on standard error.
    Gtk::Widget* build_menu_bar(const Glib::ustring& ui);
    void build_method_page();
    void build_size_page();
    void build_navigation();

    // ---- method activation and page flow (mainwindow_flow.cpp)
    void activate_method_smaa2();
    void activate_method_smaaTRI();
    void activate_method_smaaIII();
    void activate_method_smaa3();
    void on_switch_page(GtkNotebookPage* page, guint page_num);
    void on_forw_button_clicked();
    void on_back_button_clicked();
    void update_nos();

    // ---- file commands and quit (mainwindow_file.cpp)
    void on_menu_open();
    void on_menu_save();
    void on_menu_save_as();
    void on_menu_quit();
    bool on_quit_proxy(void* event);
    void on_menu_about();
    void info_dialog(std::string message);

    // ---- run control (mainwindow_run.cpp)
    void update_runstatus();
    // Clears `running` and joins the worker if there is one. GUI thread.
    void stop_run();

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

    // ---- shell widgets: menu, notebook, navigation row
    Glib::Dispatcher dispatcher; // worker -> GUI thread: update_runstatus
    Gtk::Notebook notebook;
    Gtk::VBox main_box;          // menu bar, notebook, navigation row
    Glib::RefPtr<Gtk::UIManager> ui_manager;
    Glib::RefPtr<Gtk::ActionGroup> action_group;
    sigc::connection switch_page_connection; // cut first on destruction
    Gtk::HBox nav_box;
    Gtk::Button back_button, forw_button;

    // ---- "Select method" page
    Gtk::Frame method_frame;
    Gtk::Label method_label;
    // smaa2_button is the group's initially active member; it is never
    // packed, so no visible button looks selected at start.
    Gtk::RadioButton smaa2_button, smaaTRI_button, smaaIII_button, smaa3_button;
    Gtk::RadioButtonGroup method_group;
    Gtk::VBox method_box;

    // ---- "Select #" page
    Gtk::Frame nos_frame;
    Gtk::Table nos_table;
    Gtk::ComboBoxText noa_combo, noc_combo, noca_combo;
    Gtk::Label noa_label, noc_label, noca_label;

    // ---- model pages, Execute page and result views
    // Name entries are the window's only heap widgets: created with new,
    // deleted when the count shrinks and in the destructor.
    std::vector<Gtk::Entry*> altname_entries;
    std::vector<Gtk::Entry*> catname_entries;

    // ---- run state, shared with the worker thread
    std::thread sim_thread;
    std::atomic<bool> running{false};
    std::atomic<int> iterations_done{0};
    std::atomic<int> iterations_target{0};

    // ---- model file and problem size
    std::string filename; // last saved or opened; empty at start
    int no_alts = 3;
    int no_crit = 3;
    int no_cats = 3; // SMAA-TRI categories; profiles are no_cats - 1
};

#endif

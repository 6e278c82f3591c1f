// MainWindow: construction in the order of its steps, the menu, destruction.
#include "mainwindow.h"

#include "tavok_version.h"

#include <gtkmm/recentfilter.h>
#include <gtkmm/stock.h>

#include <cstdlib>
#include <iostream>

const char* const MainWindow::window_title = "Tavok v" TAVOK_VERSION;

const char* const MainWindow::ui_description = "<ui>"
                                               "  <menubar name='MenuBar'>"
                                               "    <menu action='FileMenu'>"
                                               "      <menuitem action='FileNew'/>"
                                               "      <menuitem action='FileOpen'/>"
                                               "      <menuitem action='FileOpenRecent'/>"
                                               "      <menuitem action='FileSave'/>"
                                               "      <menuitem action='FileSaveAs'/>"
                                               "      <separator/>"
                                               "      <menuitem action='FileImport'/>"
                                               "      <menuitem action='FileImportUncertainties'/>"
                                               "      <separator/>"
                                               "      <menuitem action='FileExportReport'/>"
                                               "      <separator/>"
                                               "      <menuitem action='FileQuit'/>"
                                               "    </menu>"
                                               "    <menu action='EditMenu'>"
                                               "      <menuitem action='EditUndo'/>"
                                               "      <menuitem action='EditRedo'/>"
                                               "      <menuitem action='EditPaste'/>"
                                               "      <menuitem action='EditCopyTable'/>"
                                               "      <menuitem action='EditFillColumn'/>"
                                               "    </menu>"
                                               "    <menu action='HelpMenu'>"
                                               "      <menuitem action='HelpGuide'/>"
                                               "      <menuitem action='HelpAbout'/>"
                                               "    </menu>"
                                               "  </menubar>"
                                               "</ui>";

const char* const MainWindow::model_mime_type = "application/x-tavok-model";
const char* const MainWindow::done_text = "Done";
const char* const MainWindow::stale_text = "Done - the model has changed since this run";

const char* const MainWindow::welcome_primary = "Welcome to Tavok v" TAVOK_VERSION;
const char* const MainWindow::welcome_secondary
    = "Stochastic multicriteria acceptability analysis with ELECTRE III and ELECTRE TRI";

namespace {
GtkDialogs& real_dialogs()
{
    static GtkDialogs instance;
    return instance;
}
} // namespace

MainWindow::MainWindow(bool greet) : MainWindow(real_dialogs(), greet)
{ }

// Every table starts at the initial problem size, 3 alternatives, 3
// criteria and 3 categories (2 profiles); the profile uncertainty table is
// brought from 3 rows to 2 while its page is built.
MainWindow::MainWindow(Dialogs& dialogs_, bool greet)
    : dialogs(dialogs_), nos_table(2, 3), criteria_table(3, 3, false), profiles_table(3, 2, false, false, true),
      meas_table(3, 3, false, false, false), uncert_table(3, 3, false, true, true),
      puncert_table(3, 3, false, true, true), prefs_table(1, 1), card_prefs_table(3), ord_prefs_table(3),
      ex_prefs_table(3), cat_accept_table(3, 3), lambda_min_entry(true), lambda_max_entry(true), smaa3_rank_table(3, 3),
      iii_rank_table(3, 3), pairwise_table(3, 3), incomp_table(3, 3), central_table(3, 3), measures_table(3, 2)
{
    // 1. Window settings (the state members start at their initial values).
    update_title();
    set_border_width(5);
    // Every tab of SMAA-III and SMAA-3 in view, within a 1024 x 768 screen.
    set_default_size(1000, 700);
    for (Gtk::ScrolledWindow* scroll :
         {&altnames_scroll, &catnames_scroll, &criteria_scroll, &profiles_scroll, &meas_scroll, &uncert_scroll,
          &puncert_scroll, &prefs_scroll, &tri_results_scroll, &iii_results_scroll, &smaa3_results_scroll})
        scroll->set_shadow_type(Gtk::SHADOW_NONE);

    // 2. Closing from the title bar runs the quit logic; the worker wakes
    //    this thread through the dispatcher.
    signal_delete_event().connect(sigc::mem_fun(*this, &MainWindow::on_quit_proxy), true);
    criteria_table.signal_name_too_long().connect(sigc::mem_fun(*this, &MainWindow::on_criterion_name_too_long));
    dispatcher.connect(sigc::mem_fun(*this, &MainWindow::update_runstatus));
    add(main_box);
    previous_page = 0;

    // 3. Menu bar.
    main_box.pack_start(*build_menu_bar(ui_description), Gtk::PACK_SHRINK, 0);

    // 4. Notebook; the progress bar idles until the first run.
    notebook.set_border_width(5);
    // SMAA-TRI's eleven tabs are wider than the default width; scrolling
    // tabs keep the window within a 1024-pixel screen.
    notebook.set_scrollable(true);
    main_box.pack_start(notebook, Gtk::PACK_EXPAND_WIDGET, 0);
    progress_bar.set_text("Inactive");
    progress_bar.set_fraction(0.0);

    // 5., 6. The method page and the problem-size page.
    build_method_page();
    build_size_page();

    // 7. The model pages, the Execute page and the result views; the method
    //    activations put them into the notebook.
    build_model_pages();

    // 8. Only the method page is in the notebook until a method is chosen.
    notebook.append_page(method_frame, "Select method");
    build_navigation();

    // 9. Show everything but the never-shown "no method" button;
    //    construction itself is no change of the model.
    show_all_children();
    no_method_button.set_sensitive(false);
    smaa2_button.set_sensitive(true);
    smaaTRI_button.set_sensitive(true);
    smaaIII_button.set_sensitive(true);
    smaa3_button.set_sensitive(true);
    changed = false;
    update_title();

    // 10. Greeting; returns when it is closed.
    if (greet)
        dialogs.inform(this, welcome_primary, welcome_secondary, Gtk::BUTTONS_CLOSE, true);
}

MainWindow::~MainWindow()
{
    // Cut the page-switch connection first: removing pages while the
    // children are destroyed must not run the handler on half-destroyed pages.
    switch_page_connection.disconnect();
    for (NameEntry*& entry : altname_entries) {
        delete entry;
        entry = nullptr;
    }
    for (NameEntry*& entry : catname_entries) {
        delete entry;
        entry = nullptr;
    }
    // A std::thread must not be destroyed while joinable; the quit path has
    // normally joined the worker already.
    stop_run();
}

void MainWindow::set_changed()
{
    changed = true;
    update_title();
    mark_stale_results();
}

Gtk::Widget* MainWindow::build_menu_bar(const Glib::ustring& ui)
{
    action_group = Gtk::ActionGroup::create();
    action_group->add(Gtk::Action::create("FileMenu", "_File"));
    action_group->add(Gtk::Action::create("HelpMenu", "_Help"));
    // Stock items bring their label, icon and accelerator.
    action_group->add(Gtk::Action::create("FileNew", Gtk::Stock::NEW), sigc::mem_fun(*this, &MainWindow::on_menu_new));
    action_group->add(Gtk::Action::create("FileOpen", Gtk::Stock::OPEN),
                      sigc::mem_fun(*this, &MainWindow::on_menu_open));
    // The toolkit's recent files, models only; its submenu lists them.
    recent_action = Gtk::RecentAction::create("FileOpenRecent", "Open _Recent");
    Gtk::RecentFilter models;
    models.add_mime_type(model_mime_type);
    models.add_pattern("*.tvk");
    recent_action->add_filter(models);
    recent_action->set_show_not_found(false);
    recent_action->set_sort_type(Gtk::RECENT_SORT_MRU);
    recent_action->signal_item_activated().connect(sigc::mem_fun(*this, &MainWindow::on_menu_open_recent));
    action_group->add(recent_action);
    action_group->add(Gtk::Action::create("FileSave", Gtk::Stock::SAVE),
                      sigc::mem_fun(*this, &MainWindow::on_menu_save));
    // GTK 2's Save As stock item carries no accelerator of its own.
    action_group->add(Gtk::Action::create("FileSaveAs", Gtk::Stock::SAVE_AS), Gtk::AccelKey("<control><shift>s"),
                      sigc::mem_fun(*this, &MainWindow::on_menu_save_as));
    action_group->add(Gtk::Action::create("FileExportReport", "Export _Report..."),
                      sigc::mem_fun(report_export, &ReportExport::on_export));
    action_group->add(Gtk::Action::create("FileQuit", Gtk::Stock::QUIT),
                      sigc::mem_fun(*this, &MainWindow::on_menu_quit));
    action_group->add(Gtk::Action::create("HelpGuide", Gtk::Stock::HELP, "_User Guide"), Gtk::AccelKey("F1"),
                      sigc::mem_fun(*this, &MainWindow::on_menu_guide));
    action_group->add(Gtk::Action::create("HelpAbout", Gtk::Stock::ABOUT),
                      sigc::mem_fun(*this, &MainWindow::on_menu_about));
    edit_commands.add_actions(action_group);

    ui_manager = Gtk::UIManager::create();
    ui_manager->insert_action_group(action_group, 0);
    add_accel_group(ui_manager->get_accel_group());

    try {
        ui_manager->add_ui_from_string(ui);
    } catch (const Glib::Error& ex) {
        std::cerr << "tavok: The menus cannot be built: " << ex.what().raw() << "\n";
        std::exit(1);
    }
    Gtk::Widget* menu_bar = ui_manager->get_widget("/MenuBar");
    if (!menu_bar) {
        std::cerr << "tavok: The menu bar cannot be found" << std::endl;
        std::exit(1);
    }
    return menu_bar;
}

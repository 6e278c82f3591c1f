// MainWindow: saving and opening models, the file commands, quitting and
// message boxes. Every dialog goes through `dialogs`. GUI thread only.
#include "mainwindow.h"

#include "messages.h"
#include "modelfile.h"

#include <glibmm/fileutils.h>
#include <glibmm/convert.h>
#include <glibmm/miscutils.h>
#include <gtkmm/recentmanager.h>

#include <unistd.h>

namespace {

const char* const open_error = "The model cannot be opened";
const char* const save_error = "The model cannot be saved";

const FileFilterSpec tvk_filter{"Tavok Files", "*.tvk"};
const FileFilterSpec any_filter{"Any files", "*"};

} // namespace

// ---- model file

void MainWindow::save_model(const std::string& path)
{
    commit_current_page();
    write_model_file(to_model(), path);
    clear_changed_info();
    filename = path;
    update_title();
    remember_recent(path);
}

// The whole file is read and checked before the window is touched, so a
// file that fails to load leaves the model on screen as it was.
void MainWindow::load_model(const std::string& path)
{
    bool spreads_read = false;
    const Model model = read_model_file(path, &spreads_read);
    // The figures shown are of the model about to be replaced.
    drop_results();
    apply_model(model, spreads_read);
    scales_row.set_following(false); // the file's scales are the analyst's
    scroll_to_start();
    edit_commands.forget_undo(); // the model undo would give back is another file's
    clear_changed_info();
    filename = path;
    update_title();
    remember_recent(path);
}

void MainWindow::scroll_to_start()
{
    for (HeadedGrid* table : std::initializer_list<HeadedGrid*>{
             &meas_table, &uncert_table, &profiles_table, &puncert_table, &cat_accept_table, &iii_rank_table,
             &smaa3_rank_table, &pairwise_table, &incomp_table, &central_table, &measures_table})
        table->scroll_to_start();
    for (Gtk::ScrolledWindow* scroll :
         {&altnames_scroll, &catnames_scroll, &criteria_scroll, &profiles_scroll, &meas_scroll, &uncert_scroll,
          &puncert_scroll, &prefs_scroll, &tri_results_scroll, &iii_results_scroll, &smaa3_results_scroll}) {
        for (Gtk::Adjustment* a : {scroll->get_hadjustment(), scroll->get_vadjustment()})
            a->set_value(a->get_lower());
    }
}

void MainWindow::remember_recent(const std::string& path)
{
    try {
        const std::string absolute
            = Glib::path_is_absolute(path) ? path : Glib::build_filename(Glib::get_current_dir(), path);
        Gtk::RecentManager::Data data;
        data.mime_type = model_mime_type;
        data.app_name = Glib::get_application_name();
        data.app_exec = "tavok %f";
        // The toolkit keeps the list in the user's data folder but does not
        // make it; on a new account it would only warn on the terminal.
        g_mkdir_with_parents(Glib::get_user_data_dir().c_str(), 0700);
        Gtk::RecentManager::get_default()->add_item(Glib::filename_to_uri(absolute), data);
    } catch (const Glib::Error&) {
        // The list of recent files is a convenience; the model is saved.
    }
}

// ---- file commands

bool MainWindow::may_close_model()
{
    // The edits of the page on screen count as if it were left.
    commit_current_page();
    if (!changed)
        return true;
    const std::string name = filename.empty() ? "Untitled" : Glib::path_get_basename(filename);
    switch (dialogs.ask_save_changes(this, name)) {
    case SaveChoice::discard:
        return true;
    case SaveChoice::save:
        on_menu_save(); // Save As without a file name; may be given up
        return !changed;
    case SaveChoice::cancel:
        break;
    }
    return false;
}

void MainWindow::on_menu_new()
{
    if (!may_close_model())
        return;
    stop_run();
    drop_results();
    if (notebook.get_n_pages() > 1) {
        apply_model(make_default_model(method, 3, 3, 3));
        notebook.set_current_page(0);
    }
    scales_row.set_following(true);
    scroll_to_start();
    clear_changed_info();
    filename.clear();
    update_title();
}

void MainWindow::on_menu_open_recent()
{
    const Glib::ustring uri = recent_action->get_current_uri();
    if (uri.empty())
        return;
    std::string path;
    try {
        path = Glib::filename_from_uri(uri);
    } catch (const Glib::Error& error) {
        dialogs.run_message(this,
                            MessageRequest{Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, open_error,
                                           at_place("File '" + uri + "'", sentence(error.what().raw())), false});
        return;
    }
    open_model_file(path);
}

void MainWindow::open_model_file(const std::string& path)
{
    if (!may_close_model())
        return;
    // The run reads the tables the load is about to replace.
    stop_run();
    open_at_start(path);
}

void MainWindow::on_menu_open()
{
    // Opening replaces the model: unsaved edits are given up only when the
    // user says so.
    if (!may_close_model())
        return;

    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_OPEN;
    request.title = "Choose a file to open";
    request.filters = {tvk_filter, any_filter};
    const FileChoice choice = dialogs.choose_file(this, request);
    if (choice.response != Gtk::RESPONSE_OK)
        return; // a run in progress goes on

    // The run reads the tables the load is about to replace: stop it first,
    // as quitting does.
    stop_run();
    open_at_start(choice.filename);
}

void MainWindow::open_at_start(const std::string& path)
{
    try {
        load_model(path);
        notebook.set_current_page(notebook.get_n_pages() - 1);
    } catch (const std::string& error) {
        // A file that is plainly no model is named as such: the reader's
        // complaint about its first line would not help.
        const std::string note = foreign_file_note(path, "tables come in with File, Import Performance Table...");
        dialogs.file_error(this, open_error, path, note.empty() ? error : note, false);
    }
}

void MainWindow::on_menu_save()
{
    if (filename.empty()) {
        on_menu_save_as();
        return;
    }
    // The current file is the user's own choice: replaced without a question.
    try {
        save_model(filename);
    } catch (const std::string& error) {
        dialogs.file_error(this, save_error, filename, error, false);
    }
}

// Shown again after a failed save, after No to replacing a file and after
// the window manager closed it; only Cancel and a successful save end it.
void MainWindow::on_menu_save_as()
{
    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_SAVE;
    request.title = "Choose a file to save as";
    request.filters = {tvk_filter};
    request.initial_filename = filename;
    for (;;) {
        const FileChoice choice = dialogs.choose_file(this, request);
        if (choice.response == Gtk::RESPONSE_CANCEL)
            return;
        if (choice.response != Gtk::RESPONSE_OK)
            continue;
        std::string name = choice.filename;
        if (name.find(".tvk") == std::string::npos)
            name += ".tvk";
        request.initial_filename = name;
        // Asked here rather than by the chooser, which would see the name
        // before ".tvk" is added.
        if (Glib::file_test(name, Glib::FILE_TEST_EXISTS)
            && !dialogs.ask_yes_no(
                this, "A file named '" + Glib::path_get_basename(name) + "' already exists; replace it?", ""))
            continue;
        try {
            save_model(name);
            return;
        } catch (const std::string& error) {
            dialogs.file_error(this, save_error, name, error, false);
        }
    }
}

// ---- quitting

void MainWindow::on_menu_quit()
{
    stop_run();
    if (may_close_model())
        hide(); // ends the main loop
}

// The window is never destroyed by the toolkit: it closes only when
// on_menu_quit hides it.
bool MainWindow::on_quit_proxy(void*)
{
    on_menu_quit();
    return true;
}

// ---- message boxes

void MainWindow::on_menu_about()
{
    dialogs.inform(this, window_title,
                   "This software comes without any warranty; no responsibility is taken for "
                   "losses or damages its use may cause",
                   Gtk::BUTTONS_CLOSE, true);
}

std::vector<std::string> MainWindow::default_guide_places()
{
    std::vector<std::string> places;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        const std::string bindir = Glib::path_get_dirname(self);
        places.push_back(Glib::build_filename(Glib::path_get_dirname(bindir), TAVOK_INSTALL_DOCDIR, "guide.html"));
    }
    places.push_back(Glib::build_filename(TAVOK_BUILD_DOCS_DIR, "guide.html"));
    return places;
}

void MainWindow::on_menu_guide()
{
    std::string guide;
    for (const std::string& place : guide_places)
        if (Glib::file_test(place, Glib::FILE_TEST_IS_REGULAR)) {
            guide = place;
            break;
        }
    MessageRequest request;
    request.type = Gtk::MESSAGE_ERROR;
    if (guide.empty()) {
        request.primary = "The user guide cannot be found";
        request.secondary = "It is not installed; looked for:";
        for (const std::string& place : guide_places)
            request.secondary += "\n" + Glib::filename_display_name(place);
        dialogs.run_message(this, request);
        return;
    }
    if (!Glib::path_is_absolute(guide))
        guide = Glib::build_filename(Glib::get_current_dir(), guide);
    std::string error;
    if (!dialogs.show_uri(this, Glib::filename_to_uri(guide), error)) {
        request.primary = "The user guide cannot be opened";
        request.secondary = at_place("File '" + Glib::filename_display_name(guide) + "'", sentence(error));
        dialogs.run_message(this, request);
    }
}

/*
 * Defines the shared dialog helpers on the Dialogs base and the two back ends they call. The
 * helpers (ask_yes_no, ask_save_changes, inform, file_error) only fill a MessageRequest and pass
 * it to the virtual run_message, so their texts and button choices hold for both back ends.
 * GtkDialogs builds real Gtk::MessageDialog and Gtk::FileChooserDialog objects, blocks in run()
 * and hides them before returning. ScriptedDialogs records each request before answering it from
 * the front of its queues, so a test can check what was asked even after its answers have run out.
 */
#include "dialogs.h"

#include "messages.h"

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/stock.h>
#include <gtk/gtk.h>
#include <glibmm/miscutils.h>

#include <memory>

bool Dialogs::ask_yes_no(Gtk::Window* parent, const Glib::ustring& primary, const Glib::ustring& secondary)
{
    MessageRequest request;
    request.type = Gtk::MESSAGE_QUESTION;
    request.buttons = Gtk::BUTTONS_YES_NO;
    request.primary = primary;
    request.secondary = secondary;
    request.modal = true;
    // Any other answer counts as No, including closing the box (Gtk::RESPONSE_DELETE_EVENT).
    return run_message(parent, request) == Gtk::RESPONSE_YES;
}

SaveChoice Dialogs::ask_save_changes(Gtk::Window* parent, const Glib::ustring& name)
{
    MessageRequest request;
    request.type = Gtk::MESSAGE_WARNING;
    request.buttons = Gtk::BUTTONS_NONE;
    request.primary = "Save changes to '" + name + "' before closing?";
    request.secondary = "If you close without saving, the changes since the last save are lost";
    // Save comes last, which makes it the default and gives it the focus in run_message;
    // BUTTONS_NONE leaves these three as the only buttons.
    const OwnButtons buttons = {{"Close _without Saving", Gtk::RESPONSE_REJECT},
                                {Gtk::Stock::CANCEL.id, Gtk::RESPONSE_CANCEL},
                                {Gtk::Stock::SAVE.id, Gtk::RESPONSE_ACCEPT}};
    switch (run_message(parent, request, buttons)) {
    case Gtk::RESPONSE_REJECT:
        return SaveChoice::discard;
    case Gtk::RESPONSE_ACCEPT:
        return SaveChoice::save;
    // Cancel, and also closing the box (Gtk::RESPONSE_DELETE_EVENT), land here, so only an
    // explicit choice discards or saves.
    default:
        return SaveChoice::cancel;
    }
}

std::string file_error_text(const std::string& path, const std::string& reason)
{
    // A relative path is made absolute against the working folder so the folder can be named; for
    // example "data.csv" run from /tmp gives basename "data.csv" and folder "/tmp".
    const std::string absolute
        = Glib::path_is_absolute(path) ? path : Glib::build_filename(Glib::get_current_dir(), path);
    return at_place("File '" + Glib::path_get_basename(absolute) + "' in the folder '"
                        + Glib::path_get_dirname(absolute) + "'",
                    reason);
}

void Dialogs::file_error(Gtk::Window* parent, const Glib::ustring& primary, const std::string& path,
                         const std::string& reason, bool modal)
{
    run_message(parent,
                MessageRequest{Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, primary, file_error_text(path, reason), modal});
}

void Dialogs::inform(Gtk::Window* parent, const Glib::ustring& primary, const Glib::ustring& secondary,
                     Gtk::ButtonsType buttons, bool modal)
{
    MessageRequest request;
    request.type = Gtk::MESSAGE_INFO;
    request.buttons = buttons;
    request.primary = primary;
    request.secondary = secondary;
    request.modal = modal;
    run_message(parent, request);
}

int GtkDialogs::run_message(Gtk::Window* parent, const MessageRequest& request, const OwnButtons& buttons)
{
    // Texts are plain, never markup: a message may quote a file name or an
    // error text holding '<' or '&'.
    std::unique_ptr<Gtk::MessageDialog> dialog;
    // Without a parent the box is a top-level window; with one it opens over and modal to that
    // window when request.modal is set.
    if (parent)
        dialog.reset(
            new Gtk::MessageDialog(*parent, request.primary, false, request.type, request.buttons, request.modal));
    else
        dialog.reset(new Gtk::MessageDialog(request.primary, false, request.type, request.buttons, request.modal));
    // An empty secondary text is skipped so the box shows no empty second paragraph.
    if (!request.secondary.empty())
        dialog->set_secondary_text(request.secondary);
    for (const auto& button : buttons) {
        // A label that names a registered stock item is added as a stock button with its icon; any
        // other label is added as plain text, keeping its "_" mnemonic.
        const Gtk::StockID stock(button.first);
        Gtk::StockItem item;
        if (Gtk::Stock::lookup(stock, item))
            dialog->add_button(stock, button.second);
        else
            dialog->add_button(button.first, button.second); // with its mnemonic
    }
    if (!buttons.empty()) {
        // The default has the focus too, so that Return never discards.
        dialog->set_default_response(buttons.back().second);
        // The response's button may be missing, so the focus is given only when a widget is found.
        if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog->gobj()), buttons.back().second))
            gtk_widget_grab_focus(button);
    }
    const int response = dialog->run();
    // run() returns with the dialog still shown; hiding it before the unique_ptr destroys it
    // removes it from the screen at once.
    dialog->hide();
    return response;
}

FileChoice GtkDialogs::choose_file(Gtk::Window* parent, const FileRequest& request)
{
    // The filters outlive the dialog that refers to them.
    std::vector<std::unique_ptr<Gtk::FileFilter>> filters;
    // Cancel is added before the accept button, so the accept button sits last in the row.
    Gtk::FileChooserDialog dialog(request.title, request.action);
    if (parent)
        dialog.set_transient_for(*parent);
    dialog.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    dialog.add_button(request.action == Gtk::FILE_CHOOSER_ACTION_SAVE ? Gtk::Stock::SAVE : Gtk::Stock::OPEN,
                      Gtk::RESPONSE_OK);
    for (const FileFilterSpec& filter_spec : request.filters) {
        filters.emplace_back(new Gtk::FileFilter);
        filters.back()->set_name(filter_spec.name);
        filters.back()->add_pattern(filter_spec.pattern);
        if (!filter_spec.other_pattern.empty())
            filters.back()->add_pattern(filter_spec.other_pattern);
        // Filters are added in request order, so the first one in the request is the one active
        // when the chooser opens.
        dialog.add_filter(*filters.back());
    }
    if (!request.initial_filename.empty()) {
        // A Save chooser also puts the basename in its name entry; set_filename then points the
        // chooser at the given path.
        if (request.action == Gtk::FILE_CHOOSER_ACTION_SAVE)
            dialog.set_current_name(Glib::path_get_basename(request.initial_filename));
        dialog.set_filename(request.initial_filename);
    } else {
        // Without a folder GTK opens on "Recently Used", where a path cannot
        // be typed; start in the working folder as the Save chooser does.
        dialog.set_current_folder(Glib::get_current_dir());
    }
    FileChoice choice;
    choice.response = dialog.run();
    // The filename is read only for OK; a cancelled or closed chooser leaves it empty.
    if (choice.response == Gtk::RESPONSE_OK)
        choice.filename = dialog.get_filename();
    dialog.hide();
    return choice;
}

bool GtkDialogs::show_uri(Gtk::Window* parent, const std::string& uri, std::string& error)
{
    GdkScreen* screen = parent ? gtk_window_get_screen(parent->gobj()) : gdk_screen_get_default();
    GError* failure = nullptr;
    if (gtk_show_uri(screen, uri.c_str(), GDK_CURRENT_TIME, &failure))
        return true;
    // The GError text is copied into `error` before the GError is freed; a failure without a
    // GError gets a fixed reason.
    error = failure && failure->message ? failure->message : "the desktop has no viewer for it";
    if (failure)
        g_error_free(failure);
    return false;
}

int ScriptedDialogs::run_message(Gtk::Window*, const MessageRequest& request, const OwnButtons& buttons)
{
    // Recorded before the queue is checked, so a request with no queued answer still shows up in
    // messages.
    messages.push_back(request);
    message_buttons.push_back(buttons);
    if (message_answers.empty())
        return Gtk::RESPONSE_DELETE_EVENT;
    const int response = message_answers.front();
    message_answers.pop_front();
    return response;
}

FileChoice ScriptedDialogs::choose_file(Gtk::Window*, const FileRequest& request)
{
    file_requests.push_back(request);
    if (file_answers.empty())
        return FileChoice{Gtk::RESPONSE_CANCEL, std::string()};
    const FileChoice choice = file_answers.front();
    file_answers.pop_front();
    return choice;
}

bool ScriptedDialogs::show_uri(Gtk::Window*, const std::string& uri, std::string& error)
{
    shown_uris.push_back(uri);
    if (uri_failures.empty())
        return true;
    error = uri_failures.front();
    uri_failures.pop_front();
    // A queued empty text counts as success and a non-empty one as a failure with that reason;
    // either way one entry is used up.
    return error.empty();
}

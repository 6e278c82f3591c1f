// Dialogs: the one way the window and its widgets show modal dialogs.
//
// Every message box, question and file chooser goes through a Dialogs
// object, so that tests can replace the real one (GtkDialogs, which runs
// Gtk::MessageDialog and Gtk::FileChooserDialog and blocks until the user
// answers) by ScriptedDialogs, which records what would have been shown and
// returns queued answers without blocking. GUI thread only.
#ifndef TAVOK_GUI_DIALOGS_H
#define TAVOK_GUI_DIALOGS_H

#include <gtkmm/dialog.h>
#include <gtkmm/enums.h>
#include <gtkmm/filechooser.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <deque>
#include <string>
#include <vector>

// A message box: kind, buttons and texts.
struct MessageRequest
{
    Gtk::MessageType type = Gtk::MESSAGE_INFO;
    Gtk::ButtonsType buttons = Gtk::BUTTONS_OK;
    Glib::ustring primary;
    Glib::ustring secondary;
    bool modal = true;
};

// Buttons of a message box's own, left to right: a label (a stock id such
// as "gtk-cancel", or a text with an underlined mnemonic) and the response
// it gives; the last is the default.
using OwnButtons = std::vector<std::pair<Glib::ustring, int>>;

// The answers to "Save changes to "NAME" before closing?".
enum class SaveChoice { discard, cancel, save };

// A file type filter of a file chooser, e.g. { "Tavok Files", "*.tvk" }; a
// second pattern, where given, widens it ({ "Tables", "*.csv", "*.tsv" }).
struct FileFilterSpec
{
    Glib::ustring name;
    Glib::ustring pattern;
    Glib::ustring other_pattern = Glib::ustring();
};

// A file chooser: open or save, its title and filters (the first is active).
struct FileRequest
{
    Gtk::FileChooserAction action = Gtk::FILE_CHOOSER_ACTION_OPEN;
    Glib::ustring title;
    std::vector<FileFilterSpec> filters;
    // Preselected file when not empty (e.g. the name given before a failed save).
    std::string initial_filename;
};

// What the user did with a file chooser: the response (Gtk::RESPONSE_OK,
// Gtk::RESPONSE_CANCEL, Gtk::RESPONSE_DELETE_EVENT, ...) and, for OK, the file.
struct FileChoice
{
    int response = Gtk::RESPONSE_CANCEL;
    std::string filename;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Shows the message box parented to `parent` (may be null) and waits until
    // it is answered or closed; returns the response id (Gtk::RESPONSE_YES,
    // Gtk::RESPONSE_CLOSE, Gtk::RESPONSE_DELETE_EVENT, ...). `buttons` come
    // after those of request.buttons.
    virtual int run_message(Gtk::Window* parent, const MessageRequest& request, const OwnButtons& buttons = {}) = 0;

    // Shows the file chooser transient for `parent` and waits for an answer.
    virtual FileChoice choose_file(Gtk::Window* parent, const FileRequest& request) = 0;

    // Opens `uri` (e.g. "file:///...") in the desktop's viewer for its type on
    // `parent`'s screen, without waiting for the viewer. False, with the
    // reason in `error`, when there is no viewer or it cannot be started.
    virtual bool show_uri(Gtk::Window* parent, const std::string& uri, std::string& error) = 0;

    // A Yes/No question; true only for Yes.
    bool ask_yes_no(Gtk::Window* parent, const Glib::ustring& primary, const Glib::ustring& secondary);
    // "Save changes to "NAME" before closing?" with "Close without Saving"
    // (Gtk::RESPONSE_REJECT), "Cancel" (Gtk::RESPONSE_CANCEL) and "Save"
    // (Gtk::RESPONSE_ACCEPT, the default); closing the box is Cancel.
    SaveChoice ask_save_changes(Gtk::Window* parent, const Glib::ustring& name);
    // An information box with one button, waited for until closed.
    void inform(Gtk::Window* parent, const Glib::ustring& primary, const Glib::ustring& secondary,
                Gtk::ButtonsType buttons = Gtk::BUTTONS_OK, bool modal = true);
    // An error box about the file `path`: `primary` says what failed ("The
    // model cannot be opened"); the text names the file and its folder on
    // its first line and gives `reason` under it (file_error_text).
    void file_error(Gtk::Window* parent, const Glib::ustring& primary, const std::string& path,
                    const std::string& reason, bool modal = true);
};

// "NAME" in the folder FOLDER, a line break, then `reason` begun with a
// capital letter.
std::string file_error_text(const std::string& path, const std::string& reason);

// The real dialogs: block in Gtk::Dialog::run() until the user answers.
class GtkDialogs : public Dialogs
{
public:
    int run_message(Gtk::Window* parent, const MessageRequest& request, const OwnButtons& buttons = {}) override;
    FileChoice choose_file(Gtk::Window* parent, const FileRequest& request) override;
    bool show_uri(Gtk::Window* parent, const std::string& uri, std::string& error) override;
};

// Test dialogs: never block. Every request is recorded; answers are taken
// from the queues in order. With an empty queue a message box answers
// Gtk::RESPONSE_DELETE_EVENT (as if closed by the window manager) and a file
// chooser answers Gtk::RESPONSE_CANCEL. A URI is recorded and opens unless
// a failure has been queued.
class ScriptedDialogs : public Dialogs
{
public:
    int run_message(Gtk::Window* parent, const MessageRequest& request, const OwnButtons& buttons = {}) override;
    FileChoice choose_file(Gtk::Window* parent, const FileRequest& request) override;
    bool show_uri(Gtk::Window* parent, const std::string& uri, std::string& error) override;

    // Queue the answer to the next message box / file chooser.
    void answer_message(int response) { message_answers.push_back(response); }
    void answer_file(int response, const std::string& filename = std::string())
    {
        file_answers.push_back(FileChoice{response, filename});
    }

    std::vector<MessageRequest> messages;    // every message box shown, in order
    std::vector<OwnButtons> message_buttons; // the own buttons of each
    std::vector<FileRequest> file_requests;  // every file chooser shown, in order
    std::vector<std::string> shown_uris;     // every URI given to show_uri, in order
    // The errors of the next show_uri calls, in order; an empty text opens.
    std::deque<std::string> uri_failures;
    std::deque<int> message_answers;
    std::deque<FileChoice> file_answers;
};

#endif

// The real dialogs behind the Dialogs seam, answered from the main loop the
// way a user would answer them: a timeout finds the dialog among the
// toplevel windows, checks what it shows and sends a response. The scripted
// dialogs that the other tests use are checked for their replay order.
#include "dialogs.h"

#include <gtest/gtest.h>
#include <glibmm/fileutils.h>
#include <glibmm/main.h>
#include <glibmm/miscutils.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/filefilter.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <functional>
#include <string>

namespace {

// Returns the first visible toplevel window of dynamic type DialogType, or nullptr when there is
// none. A dialog that is hidden after use is skipped, so a dialog left over from an earlier
// question is never answered again.
template <class DialogType> DialogType* find_toplevel()
{
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (auto* dialog = dynamic_cast<DialogType*>(window))
            if (dialog->is_visible())
                return dialog;
    }
    return nullptr;
}

// Calls `answer` with the shown dialog once `ready` holds for it (checked
// every 50 ms, for at most 10 s; then the dialog is cancelled).
template <class DialogType>
void answer_when(std::function<bool(DialogType&)> ready, std::function<void(DialogType&)> answer)
{
    // The count sits behind a shared_ptr because the lambda captures by copy and is not mutable,
    // yet every call must increment the same counter. 200 tries at 50 ms each give the 10 s limit.
    auto tries = std::make_shared<int>(0);
    Glib::signal_timeout().connect(
        [=]() {
            DialogType* dialog = find_toplevel<DialogType>();
            // No dialog shown yet: keep polling. After 200 tries the timeout stops without a
            // recorded failure.
            if (!dialog)
                return ++*tries < 200;
            // Returning false disconnects the timeout, so each answer_when call answers exactly
            // one dialog.
            if (ready(*dialog)) {
                answer(*dialog);
                return false;
            }
            if (++*tries < 200)
                return true;
            // Cancelling lets the blocking dialog call return, so the test fails instead of
            // hanging.
            ADD_FAILURE() << "the dialog never became ready";
            dialog->response(Gtk::RESPONSE_CANCEL);
            return false;
        },
        50);
}

TEST(GtkDialogs, QuestionReturnsTheUsersAnswer)
{
    GtkDialogs dialogs;
    Gtk::Window parent;
    // RESPONSE_DELETE_EVENT is the window being closed. Only RESPONSE_YES should give true.
    for (int response : {Gtk::RESPONSE_YES, Gtk::RESPONSE_NO, Gtk::RESPONSE_DELETE_EVENT}) {
        Glib::ustring shown_primary;
        // Armed before ask_yes_no, because the timeout runs inside the dialog's own loop and is
        // what answers it while ask_yes_no waits.
        answer_when<Gtk::MessageDialog>([](Gtk::MessageDialog&) { return true; },
                                        [&](Gtk::MessageDialog& d) {
                                            shown_primary = d.property_text().get_value();
                                            EXPECT_TRUE(d.get_modal());
                                            EXPECT_EQ(&parent, d.get_transient_for());
                                            d.response(response);
                                        });
        const bool yes = dialogs.ask_yes_no(&parent, "Model changed", "Exit anyway?");
        EXPECT_EQ(response == Gtk::RESPONSE_YES, yes) << response;
        EXPECT_EQ("Model changed", shown_primary);
    }
    // All three dialogs must be hidden again once answered.
    EXPECT_EQ(nullptr, find_toplevel<Gtk::MessageDialog>()); // hidden after use
}

TEST(GtkDialogs, FileChooserShowsItsFiltersAndReturnsTheChosenFile)
{
    std::string dir_template = Glib::build_filename(Glib::get_tmp_dir(), "tavok-XXXXXX");
    // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so dir_template holds the
    // created directory's name afterwards.
    ASSERT_NE(nullptr, ::mkdtemp(&dir_template[0]));
    const std::string dir = dir_template;
    const std::string file = Glib::build_filename(dir, "model.tvk");
    // The file must exist so that the open chooser can select it as its initial file.
    Glib::file_set_contents(file, "2\n");

    GtkDialogs dialogs;
    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_OPEN;
    request.title = "Choose a file to open";
    request.filters = {{"Tavok Files", "*.tvk"}, {"Any files", "*"}};
    request.initial_filename = file;

    std::vector<Glib::ustring> filter_names;
    Glib::ustring active_filter;
    // Waits until the chooser reports the requested file as selected. Answering earlier could
    // return some other filename.
    answer_when<Gtk::FileChooserDialog>([&](Gtk::FileChooserDialog& d) { return d.get_filename() == file; },
                                        [&](Gtk::FileChooserDialog& d) {
                                            EXPECT_EQ("Choose a file to open", d.get_title());
                                            for (Gtk::FileFilter* f : d.list_filters())
                                                filter_names.push_back(f->get_name());
                                            if (d.get_filter())
                                                active_filter = d.get_filter()->get_name();
                                            d.response(Gtk::RESPONSE_OK);
                                        });
    const FileChoice choice = dialogs.choose_file(nullptr, request);
    EXPECT_EQ(Gtk::RESPONSE_OK, choice.response);
    EXPECT_EQ(file, choice.filename);
    // Filters keep the request's order, and the first one is active.
    EXPECT_EQ((std::vector<Glib::ustring>{"Tavok Files", "Any files"}), filter_names);
    EXPECT_EQ("Tavok Files", active_filter);

    // Cancel gives no file.
    answer_when<Gtk::FileChooserDialog>([](Gtk::FileChooserDialog&) { return true; },
                                        [](Gtk::FileChooserDialog& d) { d.response(Gtk::RESPONSE_CANCEL); });
    const FileChoice cancelled = dialogs.choose_file(nullptr, request);
    EXPECT_EQ(Gtk::RESPONSE_CANCEL, cancelled.response);
    EXPECT_TRUE(cancelled.filename.empty());

    // A save chooser starts on the name given before (e.g. after a failed
    // save) even when that file does not exist yet.
    const std::string new_file = Glib::build_filename(dir, "new.tvk");
    // The same request is reused, switched to a save chooser whose initial name does not exist on
    // disk.
    request.action = Gtk::FILE_CHOOSER_ACTION_SAVE;
    request.title = "Choose a file to save as";
    request.filters = {{"Tavok Files", "*.tvk"}};
    request.initial_filename = new_file;
    answer_when<Gtk::FileChooserDialog>([&](Gtk::FileChooserDialog& d) { return d.get_filename() == new_file; },
                                        [](Gtk::FileChooserDialog& d) { d.response(Gtk::RESPONSE_OK); });
    const FileChoice saved = dialogs.choose_file(nullptr, request);
    EXPECT_EQ(Gtk::RESPONSE_OK, saved.response);
    EXPECT_EQ(new_file, saved.filename);

    // Only model.tvk was ever written, because the save chooser only returns a name. The directory
    // is therefore empty and rmdir can remove it.
    std::remove(file.c_str());
    ::rmdir(dir.c_str());
}

// Answers are queued ahead of the calls and used up in order. Once the queue is empty, ask_yes_no
// gives false and choose_file gives RESPONSE_CANCEL. Every call is recorded, inform included, so
// three messages and two file requests are expected.
TEST(ScriptedDialogs, RecordsRequestsAndReplaysAnswersInOrder)
{
    ScriptedDialogs dialogs;
    dialogs.answer_message(Gtk::RESPONSE_YES);
    dialogs.answer_file(Gtk::RESPONSE_OK, "/tmp/a.tvk");

    EXPECT_TRUE(dialogs.ask_yes_no(nullptr, "Q1", "first"));
    EXPECT_FALSE(dialogs.ask_yes_no(nullptr, "Q2", "no answer queued: closed"));
    dialogs.inform(nullptr, "Message", "text", Gtk::BUTTONS_OK, false);
    ASSERT_EQ(3u, dialogs.messages.size());
    EXPECT_EQ("Q2", dialogs.messages[1].primary);
    EXPECT_EQ(Gtk::MESSAGE_INFO, dialogs.messages[2].type);
    EXPECT_FALSE(dialogs.messages[2].modal);

    FileRequest request;
    request.title = "Choose a file to save as";
    const FileChoice first = dialogs.choose_file(nullptr, request);
    EXPECT_EQ(Gtk::RESPONSE_OK, first.response);
    EXPECT_EQ("/tmp/a.tvk", first.filename);
    EXPECT_EQ(Gtk::RESPONSE_CANCEL, dialogs.choose_file(nullptr, request).response);
    EXPECT_EQ(2u, dialogs.file_requests.size());
}

} // namespace

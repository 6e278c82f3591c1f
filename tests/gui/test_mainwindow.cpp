// MainWindow as it stands after construction (title, menu and accelerators,
// the method and problem-size pages, initial state, the welcome box), the
// ways to quit, the menu's failure exits, and the numeric locale the process
// runs in. Windows are built with ScriptedDialogs, so no dialog blocks; quit
// paths are driven through the same actions, accelerators and delete events
// the toolkit delivers for a user.
#include "mainwindow.h"
#include "numberentry.h"
#include "startup.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include "main_loop.h"
#include <gtkmm/accelmap.h>
#include <gtkmm/main.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Makes the named MainWindow members public, so the tests can read the window's state and drive
// its widgets directly.
struct TestWindow : MainWindow
{
    explicit TestWindow(Dialogs& d) : MainWindow(d) { }
    using MainWindow::action_group;
    using MainWindow::altnames_changed;
    using MainWindow::back_button;
    using MainWindow::build_menu_bar;
    using MainWindow::card_prefs_active;
    using MainWindow::catnames_changed;
    using MainWindow::changed;
    using MainWindow::ex_prefs_active;
    using MainWindow::filename;
    using MainWindow::forw_button;
    using MainWindow::guide_places;
    using MainWindow::main_box;
    using MainWindow::method;
    using MainWindow::method_box;
    using MainWindow::no_method_button;
    using MainWindow::noa_combo;
    using MainWindow::noc_combo;
    using MainWindow::noca_combo;
    using MainWindow::notebook;
    using MainWindow::ord_prefs_active;
    using MainWindow::previous_page;
    using MainWindow::running;
    using MainWindow::smaa2_button;
    using MainWindow::smaa3_button;
    using MainWindow::smaaIII_button;
    using MainWindow::smaaTRI_button;
    using MainWindow::ui_manager;
};

class MainWindowTest : public ::testing::Test
{
protected:
    // dialogs is declared before window, so it is built first and already exists when the window's
    // constructor takes the reference and records the welcome box.
    ScriptedDialogs dialogs;
    TestWindow window{dialogs};
};

TEST_F(MainWindowTest, GreetsOnceWithAClosableInformationBox)
{
    // Built by the fixture alone, the window has recorded exactly one message request.
    ASSERT_EQ(1u, dialogs.messages.size());
    const MessageRequest& welcome = dialogs.messages[0];
    EXPECT_EQ(Gtk::MESSAGE_INFO, welcome.type);
    EXPECT_EQ(Gtk::BUTTONS_CLOSE, welcome.buttons);
    EXPECT_TRUE(welcome.modal);
    EXPECT_EQ("Welcome to Tavok v1.0", welcome.primary);
    EXPECT_EQ("Stochastic multicriteria acceptability analysis with ELECTRE III and ELECTRE TRI", welcome.secondary);
}

TEST_F(MainWindowTest, StartsWithTheMethodPageOnlyAndAnUnchangedModel)
{
    EXPECT_EQ("Tavok v1.0", window.get_title());
    int width = 0, height = 0;
    window.get_default_size(width, height);
    EXPECT_EQ(1000, width);
    EXPECT_EQ(700, height);
    EXPECT_EQ(5u, window.get_border_width());

    // Before a method is chosen, only the method page exists.
    ASSERT_EQ(1, window.notebook.get_n_pages());
    EXPECT_EQ("Select method", window.notebook.get_tab_label_text(*window.notebook.get_nth_page(0)));

    // The page shows a label and the four methods, none selected; the
    // group's active member is a button that is never shown.
    std::vector<Glib::ustring> shown;
    for (Gtk::Widget* child : window.method_box.get_children()) {
        EXPECT_TRUE(child->is_visible());
        if (auto* button = dynamic_cast<Gtk::RadioButton*>(child)) {
            shown.push_back(button->get_label());
            EXPECT_TRUE(button->is_sensitive());
            EXPECT_FALSE(button->get_active());
        }
    }
    EXPECT_EQ((std::vector<Glib::ustring>{"SMAA-2", "SMAA-TRI", "SMAA-III", "SMAA-3"}), shown);
    EXPECT_EQ(nullptr, window.no_method_button.get_parent());
    EXPECT_FALSE(window.no_method_button.is_sensitive());
    EXPECT_TRUE(window.no_method_button.get_active());
    // Five members: the four methods shown plus no_method_button. That button has no parent, is
    // insensitive and is the active one, so no visible method is shown as chosen.
    EXPECT_EQ(5u, g_slist_length(gtk_radio_button_get_group(window.no_method_button.gobj())));

    EXPECT_EQ("<- Go back", window.back_button.get_label());
    EXPECT_EQ("Continue ->", window.forw_button.get_label());
    EXPECT_TRUE(window.back_button.is_visible());
    EXPECT_TRUE(window.forw_button.is_visible());

    // method already holds SMAA_2 although no visible button is active.
    EXPECT_EQ(SMAA_2, window.method);
    EXPECT_FALSE(window.changed);
    EXPECT_TRUE(window.altnames_changed);
    EXPECT_TRUE(window.catnames_changed);
    EXPECT_FALSE(window.card_prefs_active || window.ord_prefs_active || window.ex_prefs_active);
    EXPECT_FALSE(window.running);
    EXPECT_EQ(0, window.previous_page);
    EXPECT_TRUE(window.filename.empty());
    EXPECT_EQ(3, window.get_no_alts());
    EXPECT_EQ(3, window.get_no_crit());
    EXPECT_EQ(3, window.get_no_cats());
}

TEST_F(MainWindowTest, MenuHoldsTheStockItemsWithTheirAccelerators)
{
    // The menu bar is the window's first row.
    std::vector<Gtk::Widget*> rows = window.main_box.get_children();
    ASSERT_FALSE(rows.empty());
    // The front child of main_box must be the same widget the UI manager gives for /MenuBar.
    EXPECT_EQ(window.ui_manager->get_widget("/MenuBar"), rows.front());

    // A key of 0 stands for no accelerator, and then the modifiers are not compared.
    struct Case
    {
        const char* path;
        const char* action;
        const char* label;
        guint key;
        Gdk::ModifierType mods;
    };
    const auto ctrl = Gdk::CONTROL_MASK;
    const Case cases[] = {
        {"/MenuBar/FileMenu/FileNew", "FileNew", "_New", GDK_n, ctrl},
        {"/MenuBar/FileMenu/FileOpen", "FileOpen", "_Open", GDK_o, ctrl},
        {"/MenuBar/FileMenu/FileOpenRecent", "FileOpenRecent", "Open _Recent", 0, Gdk::ModifierType(0)},
        {"/MenuBar/FileMenu/FileSave", "FileSave", "_Save", GDK_s, ctrl},
        {"/MenuBar/FileMenu/FileSaveAs", "FileSaveAs", "Save _As", GDK_s, ctrl | Gdk::SHIFT_MASK},
        {"/MenuBar/FileMenu/FileImport", "FileImport", "Import Performance _Table...", 0, Gdk::ModifierType(0)},
        {"/MenuBar/FileMenu/FileImportUncertainties", "FileImportUncertainties", "Import _Uncertainties...", 0,
         Gdk::ModifierType(0)},
        {"/MenuBar/FileMenu/FileExportReport", "FileExportReport", "Export _Report...", 0, Gdk::ModifierType(0)},
        {"/MenuBar/FileMenu/FileQuit", "FileQuit", "_Quit", GDK_q, ctrl},
        {"/MenuBar/EditMenu/EditUndo", "EditUndo", "_Undo", GDK_z, ctrl},
        {"/MenuBar/EditMenu/EditPaste", "EditPaste", "_Paste", GDK_v, ctrl},
        {"/MenuBar/EditMenu/EditCopyTable", "EditCopyTable", "Copy _table", 0, Gdk::ModifierType(0)},
        {"/MenuBar/EditMenu/EditFillColumn", "EditFillColumn", "_Fill column", GDK_d, ctrl},
        {"/MenuBar/HelpMenu/HelpGuide", "HelpGuide", "_User Guide", GDK_F1, Gdk::ModifierType(0)},
        {"/MenuBar/HelpMenu/HelpAbout", "HelpAbout", "_About", 0, Gdk::ModifierType(0)},
    };
    for (const Case& c : cases) {
        EXPECT_NE(nullptr, window.ui_manager->get_widget(c.path)) << c.path;
        Glib::RefPtr<Gtk::Action> action = window.action_group->get_action(c.action);
        ASSERT_TRUE(action) << c.action;
        EXPECT_EQ(c.label, action->property_label().get_value()) << c.action;
        Gtk::AccelKey key;
        // An action with no accel map entry counts as key 0, so unbound actions match the cases
        // that expect none.
        const bool bound = Gtk::AccelMap::lookup_entry(action->get_accel_path(), key);
        EXPECT_EQ(c.key, bound ? key.get_key() : 0u) << c.action;
        if (c.key) {
            EXPECT_EQ(c.mods, key.get_mod()) << c.action;
        }
    }
    // Alt+F, Alt+E and Alt+H open the menus.
    EXPECT_EQ("_File", window.action_group->get_action("FileMenu")->property_label().get_value());
    EXPECT_EQ("_Edit", window.action_group->get_action("EditMenu")->property_label().get_value());
    EXPECT_EQ("_Help", window.action_group->get_action("HelpMenu")->property_label().get_value());
    auto* file_item = dynamic_cast<Gtk::MenuItem*>(window.ui_manager->get_widget("/MenuBar/FileMenu"));
    ASSERT_NE(nullptr, file_item);
    // The visible File items, separators left out, must be the nine File entries listed above, so
    // no item is shown there without a case.
    int items = 0;
    for (Gtk::Widget* child : file_item->get_submenu()->get_children())
        items += child->is_visible() && !dynamic_cast<Gtk::SeparatorMenuItem*>(child) ? 1 : 0;
    EXPECT_EQ(9, items);
}

// Help, User Guide opens the first place that holds the guide as a file:
// URI; no guide, or no viewer for it, is an error box naming the files.
TEST_F(MainWindowTest, UserGuideOpensTheFirstGuideFoundOrSaysWhyNot)
{
    // Run from the build folder, the guide rendered there as HTML is found.
    const std::vector<std::string> defaults = window.guide_places;
    // The default list has two places, with the build folder's HTML guide last.
    ASSERT_EQ(2u, defaults.size());
    EXPECT_EQ(std::string(TAVOK_BINARY_DIR) + "/docs/guide.html", defaults.back());
    // ScriptedDialogs records the URI in shown_uris rather than opening it.
    window.action_group->get_action("HelpGuide")->activate();
    ASSERT_EQ(1u, dialogs.shown_uris.size());
    EXPECT_EQ(Glib::filename_to_uri(std::string(TAVOK_BINARY_DIR) + "/docs/guide.html"), dialogs.shown_uris[0]);
    EXPECT_EQ(1u, dialogs.messages.size()); // the welcome box only

    const ScratchFolder dir;
    put_file(dir.path("guide #1.md"), "# Guide\n");
    // The missing file and the folder are passed over, and the Markdown file is taken before the
    // default, so the order of guide_places decides. Its URI percent-encodes the space as %20 and
    // the # as %23.
    window.guide_places = {dir.path("missing.md"), dir.path(), dir.path("guide #1.md"), defaults.back()};
    window.action_group->get_action("HelpGuide")->activate();
    ASSERT_EQ(2u, dialogs.shown_uris.size());
    EXPECT_EQ("file://" + dir.path() + "/guide%20%231.md", dialogs.shown_uris[1]);

    // The queued failure makes the next URI request fail with this text. The error box repeats
    // that text after the file name, with a lower-case first letter.
    dialogs.uri_failures.push_back("No application is registered as handling this file");
    window.action_group->get_action("HelpGuide")->activate();
    ASSERT_EQ(2u, dialogs.messages.size());
    EXPECT_EQ(Gtk::MESSAGE_ERROR, dialogs.messages[1].type);
    EXPECT_EQ("The user guide cannot be opened", dialogs.messages[1].primary);
    EXPECT_EQ("File '" + dir.path("guide #1.md") + "': no application is registered as handling this file",
              dialogs.messages[1].secondary);

    window.guide_places = {dir.path("missing.md"), dir.path()};
    window.action_group->get_action("HelpGuide")->activate();
    // Three URIs: the failed attempt was recorded, while nothing is requested when no guide is
    // found. The box then lists every place looked at, one per line.
    EXPECT_EQ(3u, dialogs.shown_uris.size());
    ASSERT_EQ(3u, dialogs.messages.size());
    EXPECT_EQ("The user guide cannot be found", dialogs.messages[2].primary);
    EXPECT_EQ("It is not installed; looked for:\n" + dir.path("missing.md") + "\n" + dir.path(),
              dialogs.messages[2].secondary);
}

TEST_F(MainWindowTest, SizeSelectorsOfferTheirRangesAndShowThree)
{
    struct Case
    {
        Gtk::ComboBoxText* combo;
        int rows;
        const char* first;
        const char* last;
    };
    // noca_combo starts at 2, so its 19 rows run from "2" to "20", while the other two lists start
    // at 1.
    const Case cases[] = {
        {&window.noa_combo, 50, "1", "50"},
        {&window.noc_combo, 20, "1", "20"},
        {&window.noca_combo, 19, "2", "20"},
    };
    for (const Case& c : cases) {
        Glib::RefPtr<Gtk::TreeModel> model = c.combo->get_model();
        ASSERT_EQ(c.rows, static_cast<int>(model->children().size())) << c.first;
        Glib::ustring text;
        model->children()[0]->get_value(0, text);
        EXPECT_EQ(c.first, text);
        model->children()[c.rows - 1]->get_value(0, text);
        EXPECT_EQ(c.last, text);
        EXPECT_EQ("3", c.combo->get_active_text());
    }

    // Connected once filled: a new choice resizes and marks the model changed.
    window.noa_combo.set_active(4);
    window.noc_combo.set_active(0);
    window.noca_combo.set_active(18);
    EXPECT_EQ(5, window.get_no_alts());
    EXPECT_EQ(1, window.get_no_crit());
    EXPECT_EQ(20, window.get_no_cats());
    EXPECT_TRUE(window.changed);
}

TEST_F(MainWindowTest, NavigationBeforeAMethodIsChosenChangesNothing)
{
    window.show();
    drain();
    const std::size_t shown = dialogs.messages.size();
    window.forw_button.clicked();
    // "Continue ->" says why it does not go on.
    ASSERT_EQ(shown + 1, dialogs.messages.size());
    EXPECT_EQ("Choose a method first", dialogs.messages.back().primary);
    // Going back from the first page neither moves nor adds a page.
    window.back_button.clicked();
    EXPECT_EQ(0, window.notebook.get_current_page());
    EXPECT_EQ(1, window.notebook.get_n_pages());
    EXPECT_FALSE(window.changed);
    EXPECT_EQ("Tavok v1.0", window.get_title());
}

// Quit through the menu action, the accelerator, and the title-bar close
// button (a delete event). The window is only hidden, never destroyed.
enum class QuitBy { menu, accelerator, close_button };

void quit(TestWindow& window, QuitBy how)
{
    switch (how) {
    case QuitBy::menu:
        window.action_group->get_action("FileQuit")->activate();
        break;
    case QuitBy::accelerator:
        // The accelerator goes through the window's accel groups; true means some group handled
        // Ctrl+Q.
        EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(window.gobj()), GDK_q, GDK_CONTROL_MASK));
        break;
    case QuitBy::close_button: {
        // A delete event is built for the window's GdkWindow and dispatched by gtk_main_do_event,
        // the way the title-bar close button's event arrives. The window gets a reference of its
        // own because gdk_event_free releases it.
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
        event->any.send_event = TRUE;
        gtk_main_do_event(event);
        gdk_event_free(event);
        break;
    }
    }
    drain();
}

TEST(MainWindowQuit, EveryQuitPathHidesTheWindowAndAsksOnlyWhenChanged)
{
    for (QuitBy how : {QuitBy::menu, QuitBy::accelerator, QuitBy::close_button}) {
        // The trace shows 0, 1 or 2 for menu, accelerator and close button.
        SCOPED_TRACE(static_cast<int>(how));
        ScriptedDialogs dialogs;
        TestWindow window(dialogs);
        window.show();
        drain();

        // Unchanged: no question.
        quit(window, how);
        EXPECT_FALSE(window.is_visible());
        EXPECT_EQ(1u, dialogs.messages.size()); // the welcome box only
        // After quitting, the GTK object is still a window, so the show() below reuses it.
        EXPECT_TRUE(GTK_IS_WINDOW(window.gobj()));

        // Changed: "Cancel" (or closing the box) keeps the window and the change.
        window.show();
        drain();
        window.set_changed();
        // The queued Cancel answers the save question that the change now makes quitting ask.
        dialogs.answer_message(Gtk::RESPONSE_CANCEL);
        quit(window, how);
        ASSERT_EQ(2u, dialogs.messages.size());
        EXPECT_EQ(Gtk::BUTTONS_NONE, dialogs.messages[1].buttons);
        EXPECT_EQ("Save changes to 'Untitled' before closing?", dialogs.messages[1].primary);
        // Three buttons of the window's own in this order: reject closes without saving, cancel
        // keeps the window, accept saves. The last two use stock ids as labels.
        const OwnButtons three = {{"Close _without Saving", Gtk::RESPONSE_REJECT},
                                  {"gtk-cancel", Gtk::RESPONSE_CANCEL},
                                  {"gtk-save", Gtk::RESPONSE_ACCEPT}};
        EXPECT_EQ(three, dialogs.message_buttons[1]);
        EXPECT_TRUE(window.is_visible());
        EXPECT_TRUE(window.changed);
        quit(window, how); // no queued answer: the box was closed
        EXPECT_TRUE(window.is_visible());

        // Answering "Close without Saving" hides the window.
        dialogs.answer_message(Gtk::RESPONSE_REJECT);
        quit(window, how);
        EXPECT_FALSE(window.is_visible());
    }
}

// Each call builds a window in the child process and hands build_menu_bar a bad UI description.
// The unterminated one must end the process with some reason after the prefix. The one with no
// menubar named MenuBar must print exactly one line.
TEST(MainWindowMenu, FailuresEndTheProcessWithStatusOne)
{
    // A child process of its own: it opens its own display connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto build_with = [](const char* ui) {
        ScriptedDialogs dialogs;
        TestWindow window(dialogs);
        window.build_menu_bar(ui);
    };
    EXPECT_EXIT(build_with("<ui><menubar name='MenuBar'>"), ::testing::ExitedWithCode(1),
                "^tavok: The menus cannot be built: .+\n");
    EXPECT_EXIT(build_with("<ui><toolbar name='ToolBar'/></ui>"), ::testing::ExitedWithCode(1),
                "^tavok: The menu bar cannot be found\n$");
}

// The toolkit takes the whole locale from the environment; numbers must
// still be written and read with a decimal point afterwards.
TEST(Startup, NumbersStayClassicUnderACommaLocale)
{
    // The string setlocale returns may be overwritten by later calls, so the current name is
    // copied before switching.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale installed";
    // A comma decimal point confirms the German locale is really in effect before the restore is
    // tested.
    ASSERT_STREQ(",", std::localeconv()->decimal_point);

    // After restore_classic_numbers, C formatting and parsing use the point: "%f" of 2.5 writes
    // "2.500000", and atof reads "2.5" back as 2.5.
    restore_classic_numbers();
    EXPECT_STREQ(".", std::localeconv()->decimal_point);
    char text[32];
    std::snprintf(text, sizeof text, "%f", 2.5);
    EXPECT_STREQ("2.500000", text);
    EXPECT_EQ(2.5, std::atof("2.5"));
    // Only numbers go back to "C"; the user's language stays.
    EXPECT_STREQ("de_DE.UTF-8", std::setlocale(LC_MESSAGES, nullptr));

    // A NumberEntry writes -2.25 with a point and reads its own text back exactly.
    NumberEntry entry(true);
    entry.set_value(-2.25);
    EXPECT_EQ("-2.25", entry.get_text());
    EXPECT_EQ(-2.25, entry.get_value());

    // The saved locale is put back, so later tests in this process see what they started with.
    std::setlocale(LC_ALL, saved.c_str());
}

// Whatever locale the tests were started under (ctest runs them once under
// de_DE.UTF-8 as well), the prepared process uses the classic number format.
TEST(Startup, PreparedProcessUsesClassicNumbers)
{
    // The C numeric category and the global C++ locale must both be classic here with no call in
    // this test, so the process was prepared before the tests ran.
    EXPECT_STREQ(".", std::localeconv()->decimal_point);
    EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
    EXPECT_EQ(std::locale::classic(), std::locale());
    const char* lc_all = std::getenv("LC_ALL");
    // The messages category is checked only when the run was started with LC_ALL set to
    // de_DE.UTF-8; it must have kept that language.
    if (lc_all && std::string(lc_all) == "de_DE.UTF-8") {
        EXPECT_STREQ("de_DE.UTF-8", std::setlocale(LC_MESSAGES, nullptr));
    }
}

} // namespace

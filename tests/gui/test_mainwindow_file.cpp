// Saving and opening models from the window, and the file commands: a
// hand-built model of each method written to a file, opened into a fresh
// window and into one holding another model (discrete and Gaussian
// criteria), saved again byte for byte; failed opens that leave the window
// as it was; the Save / Save As rules and the questions before replacing a
// model or a file. Real window under Xvfb; choosers and message boxes are
// answered by ScriptedDialogs.
#include "window_probe.h"

#include "modelfile.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glibmm/convert.h>
#include <glibmm/miscutils.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct FileProbe : WindowProbe
{
    explicit FileProbe(Dialogs& d, bool greet = true) : WindowProbe(d, greet) { }
    using MainWindow::but_execute;
    using MainWindow::load_model;
    using MainWindow::on_menu_about;
    using MainWindow::on_menu_new;
    using MainWindow::on_menu_open;
    using MainWindow::on_menu_save;
    using MainWindow::on_menu_save_as;
    using MainWindow::running;
    using MainWindow::save_model;
    using MainWindow::sim_thread;
    using MainWindow::to_model;

    // Worker thread: holds the run at iteration 150 until it is cancelled,
    // so that a test acts while the run is certainly going on.
    void iteration_completed(int done) override
    {
        if (done != 150)
            return;
        at_150 = true;
        while (running.load())
            std::this_thread::yield();
    }
    std::atomic<bool> at_150{false};

    // Criterion i's type selector, as a user picks a type.
    void pick_type(int i, int type)
    {
        for (Gtk::Widget* w : criteria_table.get_children()) {
            guint left = 0, top = 0;
            gtk_container_child_get(GTK_CONTAINER(criteria_table.gobj()), w->gobj(), "left-attach", &left, "top-attach",
                                    &top, nullptr);
            if (left == 1 && top == static_cast<guint>(i + 1))
                if (auto* c = dynamic_cast<Gtk::ComboBoxText*>(w))
                    c->set_active(type);
        }
    }
};

std::string text_of(const Model& m)
{
    std::ostringstream out;
    write_model(out, m);
    return out.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Two models' file texts, compared line by line so that a failure names
// the fields that differ.
::testing::AssertionResult same_model(const Model& expected, const Model& actual)
{
    const std::vector<std::string> e = lines_of(text_of(expected)), a = lines_of(text_of(actual));
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    int reported = 0;
    for (std::size_t i = 0; i < std::max(e.size(), a.size()) && reported < 8; ++i) {
        const std::string x = i < e.size() ? e[i] : "(none)", y = i < a.size() ? a[i] : "(none)";
        if (x != y) {
            if (reported++ == 0)
                r = ::testing::AssertionFailure();
            r << "line " << i + 1 << ": expected " << x << ", window " << y << "\n";
        }
    }
    return r;
}

// A model of `method` using every kind of value the file holds: a real
// criterion with uncertain thresholds and a veto, a discrete one, a
// Gaussian one with percentages, and an ordinal one (a real one for
// SMAA-TRI, which has no ordinal criteria); values such as 1234.5678 and
// 0.00001; all three preference blocks filled, one kind active.
Model sample_model(int method)
{
    const bool tri = method == SMAA_TRI;
    Model m = make_default_model(method, 4, 4, tri ? 4 : 3);
    rename_alternative(m, 0, "North site");
    rename_alternative(m, 3, "Übersee");
    m.cat_names[0] = "Poor";
    rename_criterion(m, 0, "Cost (EUR)");
    rename_criterion(m, 2, "Noise");

    set_criterion_type(m, 1, CRIT_UNIF_DISCRETE);
    set_criterion_type(m, 2, CRIT_GAUSSIAN);
    set_criterion_type(m, 3, tri ? CRIT_UNIF_REAL : CRIT_ORDINAL);
    std::vector<CriterionRecord>& c = m.criteria.criteria;
    c[0].ascending = false;
    c[0].threshold_type = THRESHOLD_ABS_UNCERT;
    c[0].indif = {false, false, false, THRESHOLD_ABS_UNCERT, 1.5, 0.5};
    c[0].pref = {false, false, false, THRESHOLD_ABS_UNCERT, 3.25, 1};
    c[0].veto = {false, true, false, THRESHOLD_ABS_UNCERT, 1234.5678, 2};
    c[1].indif = {false, false, true, THRESHOLD_ABS_DET, 1, 0};
    c[1].pref = {false, false, true, THRESHOLD_ABS_DET, 2, 0};
    c[1].veto.discrete = true;
    c[2].threshold_type = THRESHOLD_PROS_DET;
    c[2].indif = {false, false, false, THRESHOLD_PROS_DET, 2.5, 0};
    c[2].pref = {false, false, false, THRESHOLD_PROS_DET, 7.5, 0};
    c[2].veto.type = THRESHOLD_PROS_DET;
    if (tri) {
        c[3].threshold_type = THRESHOLD_PROS_UNCERT;
        for (ThresholdBoxBlock* b : {&c[3].indif, &c[3].pref, &c[3].veto})
            b->type = THRESHOLD_PROS_UNCERT;
        c[3].pref.base = 0.00001;
        c[3].pref.limit = 12.5;
    }

    const double meas[4][3] = {{1234.5678, 3, 0.5}, {0.00001, 7, 2.25}, {42, 0, 1}, {1, 12, 3}};
    for (int a = 0; a < 4; ++a) {
        for (int k = 0; k < 3; ++k) {
            m.meas.at(a, k) = meas[a][k];
            m.uncert.at(a, k) = k == 1 ? 1 : meas[a][k] / 8; // Gaussian: hidden cells
        }
        if (!tri)
            m.meas.at(a, 3) = a == 1 ? 1 : a == 0 ? 2 : 3; // ranks 2 1 3 3
        else
            m.meas.at(a, 3) = 10 + a;
    }
    for (int p = 0; p < m.profiles.rows(); ++p)
        for (int k = 0; k < 3; ++k) {
            m.profiles.at(p, k) = k == 1 ? 2 + 3 * p : 10.5 * (p + 1);
            m.puncert.at(p, k) = k == 1 ? 1 : 0.75 + p;
        }

    m.card_prefs.criteria[0].has_lower = true;
    m.card_prefs.criteria[0].lower = 0.1;
    m.card_prefs.criteria[2].has_upper = true;
    m.card_prefs.criteria[2].upper = 0.45;
    const int ranks[] = {2, 1, 4, 3};
    const double weights[] = {0.1, 0.2, 0.3, 0.4};
    for (int i = 0; i < 4; ++i) {
        m.ord_prefs.criteria[i].rank = ranks[i];
        m.ex_prefs.criteria[i].weight = weights[i];
    }
    m.card_prefs_active = method == SMAA_TRI;
    m.ord_prefs_active = method == SMAA_III;
    m.ex_prefs_active = method == SMAA_3;
    m.iterations = method == SMAA_3 ? "50000" : "20000";
    m.optimistic = tri;
    m.lambda_min = 0.65;
    m.lambda_max = 0.9;
    return m;
}

// Another model in the window: other method and sizes, every criterion
// "UNIF, discrete", then some turned Gaussian through the criteria page
// (a Gaussian criterion keeps the integer-only entries its discrete past
// left), a preference kind in the page.
void fill_with_other_model(FileProbe& w, const std::string& dir, int loaded_method)
{
    const int method = loaded_method == SMAA_TRI ? SMAA_III : SMAA_TRI;
    Model other = make_default_model(method, 6, 5, 5);
    for (int i = 0; i < 5; ++i)
        set_criterion_type(other, i, CRIT_UNIF_DISCRETE);
    other.ex_prefs_active = true;
    write_model_file(other, dir + "/other.tvk");
    w.load_model(dir + "/other.tvk");
    w.go_to(Page::criteria);
    for (int i = 0; i < 5; ++i)
        w.pick_type(i, i % 2 ? CRIT_GAUSSIAN : CRIT_UNIF_DISCRETE);
    w.go_to(Page::measurements);
    w.uncert_table.set_measurement(9, 0, 2); // a spread the file does not carry
    drain();
}

class MainWindowFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        drain();
    }
    void TearDown() override { drain(); }

    const ScratchFolder scratch;
    const std::string dir = scratch.path();
    ScriptedDialogs dialogs;
    FileProbe window{dialogs};
};

TEST_F(MainWindowFile, EachMethodSavedAndOpenedAgainIsTheSameModelWhateverTheWindowHeld)
{
    for (int method : {SMAA_2, SMAA_TRI, SMAA_III, SMAA_3}) {
        SCOPED_TRACE(method);
        const Model m = sample_model(method);
        const std::string first = dir + "/first.tvk", second = dir + "/second.tvk";
        write_model_file(m, first);

        ScriptedDialogs d;
        FileProbe fresh(d);
        fresh.load_model(first);
        EXPECT_TRUE(same_model(m, fresh.to_model()));
        EXPECT_EQ(method, fresh.method);
        EXPECT_DOUBLE_EQ(1234.5678, fresh.meas_table.get_measurement(0, 0));
        EXPECT_DOUBLE_EQ(0.00001, fresh.meas_table.get_measurement(1, 0));
        if (method != SMAA_2) {
            EXPECT_DOUBLE_EQ(1234.5678, fresh.criteria_table.get_veto_threshold_base(0));
        }
        EXPECT_DOUBLE_EQ(0.5 / 8, fresh.uncert_table.get_measurement(0, 2)); // Gaussian
        EXPECT_EQ("Übersee", fresh.altname_entries[3]->get_text());
        EXPECT_FALSE(fresh.changed);
        EXPECT_EQ(first, fresh.filename);
        EXPECT_EQ("Tavok v1.0 " + first, fresh.get_title());

        // Saved by the window: the same bytes as the file it came from.
        fresh.save_model(second);
        EXPECT_EQ(file_text(first), file_text(second));

        // Opened over another model: the same window state.
        fill_with_other_model(window, dir, method);
        window.load_model(second);
        EXPECT_TRUE(same_model(m, window.to_model()));
        EXPECT_EQ(method, window.method);
        EXPECT_EQ(m.card_prefs_active, window.card_prefs_active);
        EXPECT_EQ(m.ord_prefs_active, window.ord_prefs_active);
        EXPECT_EQ(m.ex_prefs_active, window.ex_prefs_active);
        // At most one kind in the page, and its button the only sensitive one.
        for (const auto& k : {std::make_pair(&window.ip_card_button, m.card_prefs_active),
                              std::make_pair(&window.ip_ord_button, m.ord_prefs_active),
                              std::make_pair(&window.ip_ex_button, m.ex_prefs_active)}) {
            const bool any = m.card_prefs_active || m.ord_prefs_active || m.ex_prefs_active;
            EXPECT_EQ(!any || k.second, k.first->is_sensitive());
        }
    }
}

// Without the trailing section (a file in the plain layout), the standard
// deviations of Gaussian criteria keep what the window held.
TEST_F(MainWindowFile, PlainLayoutKeepsTheGaussianSpreadsTheWindowHeld)
{
    const Model m = sample_model(SMAA_III);
    std::string text = text_of(m);
    const std::size_t section = text.find("gaussian spreads\n");
    ASSERT_NE(std::string::npos, section);
    put_file(dir + "/plain.tvk", text.substr(0, section));

    window.load_model(dir + "/plain.tvk");
    EXPECT_EQ(0.0, window.uncert_table.get_measurement(0, 2));
    window.uncert_table.set_measurement(2.5, 0, 2);
    window.load_model(dir + "/plain.tvk");
    EXPECT_EQ(2.5, window.uncert_table.get_measurement(0, 2));
    EXPECT_DOUBLE_EQ(1234.5678 / 8, window.uncert_table.get_measurement(0, 0));
}

// Every failure leaves the model on screen, its change mark, file name and
// title as they were, and says why after the fixed prefix.
TEST_F(MainWindowFile, FailedOpenLeavesTheWindowAsItWasAndSaysWhy)
{
    const Model m = sample_model(SMAA_TRI);
    const std::string good = dir + "/good.tvk";
    write_model_file(m, good);
    const std::string whole = file_text(good);
    struct Case
    {
        const char* name;
        std::string text; // empty: no such file
        const char* message;
    };
    const Case cases[] = {
        {"missing.tvk", "", ": cannot be opened for reading (no such file or directory)"},
        {"method4.tvk", "4" + whole.substr(1), ", line 1, header, method: unknown method (0-3): 4"},
        {"truncated.tvk", whole.substr(0, whole.size() * 2 / 3), ", line "},
        {"badnumber.tvk", whole.substr(0, whole.find("\n1234.5678\n")) + "\n12x4\n", ", line "},
        // Files that are plainly no model say so.
        {"table.csv", "Alternative,Cost,Staff\nNorth,12,3\n",
         ": not a Tavok model (it looks like a table); tables come in with File, Import Performance Table..."},
        {"picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         ": not a Tavok model (it holds binary data, not text)"},
    };
    window.load_model(good);
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(77, 2, 0); // an unsaved edit
    const std::string before = text_of(window.to_model());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        if (!c.text.empty())
            put_file(path, c.text);
        dialogs.answer_message(Gtk::RESPONSE_REJECT); // close without saving
        dialogs.answer_file(Gtk::RESPONSE_OK, path);
        const std::size_t shown = dialogs.messages.size();
        window.on_menu_open();
        ASSERT_EQ(shown + 2, dialogs.messages.size());
        EXPECT_EQ("Save changes to 'good.tvk' before closing?", dialogs.messages[shown].primary);
        const MessageRequest& box = dialogs.messages[shown + 1];
        EXPECT_EQ(Gtk::MESSAGE_ERROR, box.type);
        EXPECT_EQ("The model cannot be opened", box.primary);
        // The file and its folder, then the reader's message, which for a
        // read error goes on with where and what.
        const std::string start = "File '" + std::string(c.name) + "' in the folder '" + dir + "'" + c.message;
        EXPECT_EQ(start, box.secondary.substr(0, start.size())) << box.secondary;
        EXPECT_FALSE(box.modal);
        EXPECT_EQ(before, text_of(window.to_model()));
        EXPECT_TRUE(window.changed);
        EXPECT_EQ(good, window.filename);
        EXPECT_EQ("Tavok v1.0 " + good + " * ", window.get_title()); // the edit, folded in
    }
}

TEST_F(MainWindowFile, OpenAsksBeforeReplacingUnsavedChangesAndLandsOnTheLastPage)
{
    const std::string path = dir + "/m.tvk";
    write_model_file(sample_model(SMAA_3), path);

    // Unchanged: straight to the chooser, with its title and filters.
    dialogs.answer_file(Gtk::RESPONSE_OK, path);
    window.on_menu_open();
    ASSERT_EQ(1u, dialogs.file_requests.size());
    const FileRequest& open = dialogs.file_requests[0];
    EXPECT_EQ(Gtk::FILE_CHOOSER_ACTION_OPEN, open.action);
    EXPECT_EQ("Choose a file to open", open.title);
    ASSERT_EQ(2u, open.filters.size());
    EXPECT_EQ("Tavok Files", open.filters[0].name);
    EXPECT_EQ("*.tvk", open.filters[0].pattern);
    EXPECT_EQ("Any files", open.filters[1].name);
    EXPECT_EQ("*", open.filters[1].pattern);
    EXPECT_EQ(1u, dialogs.messages.size()); // the welcome box only
    EXPECT_EQ(window.notebook.get_n_pages() - 1, window.notebook.get_current_page());

    // An edit on the page on screen counts; Cancel keeps it and shows no chooser.
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(5, 0, 0);
    dialogs.answer_message(Gtk::RESPONSE_CANCEL);
    window.on_menu_open();
    ASSERT_EQ(2u, dialogs.messages.size());
    EXPECT_EQ("Save changes to 'm.tvk' before closing?", dialogs.messages[1].primary);
    EXPECT_EQ(1u, dialogs.file_requests.size());
    EXPECT_EQ(5, window.meas_table.get_measurement(0, 0));
    EXPECT_TRUE(window.changed);

    // Close without Saving, then Cancel in the chooser: nothing changes either.
    dialogs.answer_message(Gtk::RESPONSE_REJECT);
    window.on_menu_open();
    EXPECT_EQ(2u, dialogs.file_requests.size());
    EXPECT_EQ(5, window.meas_table.get_measurement(0, 0));

    dialogs.answer_message(Gtk::RESPONSE_REJECT);
    dialogs.answer_file(Gtk::RESPONSE_OK, path);
    window.on_menu_open();
    EXPECT_DOUBLE_EQ(1234.5678, window.meas_table.get_measurement(0, 0));
    EXPECT_FALSE(window.changed);
}

// "Save" in the question saves first (Save As without a name) and goes on
// only when that worked: a cancelled Save As keeps the window as it was.
TEST_F(MainWindowFile, SaveInTheQuestionSavesAndGoesOnOnlyIfItWorked)
{
    const std::string path = dir + "/m.tvk";
    write_model_file(sample_model(SMAA_3), path);
    window.choose(SMAA_III);
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(5, 0, 0);

    dialogs.answer_message(Gtk::RESPONSE_ACCEPT);
    dialogs.answer_file(Gtk::RESPONSE_CANCEL); // the Save As chooser
    window.on_menu_quit();
    EXPECT_TRUE(window.is_visible());
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(1u, dialogs.file_requests.size());

    const std::string saved = dir + "/saved.tvk";
    dialogs.answer_message(Gtk::RESPONSE_ACCEPT);
    dialogs.answer_file(Gtk::RESPONSE_OK, saved);
    dialogs.answer_file(Gtk::RESPONSE_OK, path); // then the Open chooser
    window.on_menu_open();
    EXPECT_EQ(5, read_model_file(saved).meas.at(0, 0));
    EXPECT_EQ(path, window.filename);
    EXPECT_DOUBLE_EQ(1234.5678, window.meas_table.get_measurement(0, 0));

    // With a file name Save writes it without a chooser; then Quit goes on.
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(6, 0, 0);
    dialogs.answer_message(Gtk::RESPONSE_ACCEPT);
    window.on_menu_quit();
    EXPECT_FALSE(window.is_visible());
    EXPECT_EQ(6, read_model_file(path).meas.at(0, 0));
    EXPECT_EQ(3u, dialogs.file_requests.size());
}

// File, New asks over unsaved changes like Open, then starts the method's
// default model without a file name on the first page; a model given on the
// command line opens as File, Open would, its errors too.
TEST_F(MainWindowFile, NewStartsTheDefaultModelAndTheCommandLineOpensAFile)
{
    const std::string path = dir + "/m.tvk";
    write_model_file(sample_model(SMAA_3), path);
    window.open_at_start(path);
    EXPECT_EQ(path, window.filename);
    EXPECT_DOUBLE_EQ(1234.5678, window.meas_table.get_measurement(0, 0));
    EXPECT_EQ(window.notebook.get_n_pages() - 1, window.notebook.get_current_page());
    const std::size_t shown = dialogs.messages.size();
    window.open_at_start(dir + "/missing.tvk");
    ASSERT_EQ(shown + 1, dialogs.messages.size());
    EXPECT_EQ("File 'missing.tvk' in the folder '" + dir
                  + "': cannot be opened for reading (no such file or directory)",
              dialogs.messages.back().secondary);
    EXPECT_EQ(path, window.filename);

    window.go_to(Page::measurements);
    window.meas_table.set_measurement(5, 0, 0);
    dialogs.answer_message(Gtk::RESPONSE_CANCEL);
    window.on_menu_new();
    EXPECT_EQ(5, window.meas_table.get_measurement(0, 0));
    EXPECT_EQ(path, window.filename);

    dialogs.answer_message(Gtk::RESPONSE_REJECT);
    window.on_menu_new();
    EXPECT_EQ(make_default_model(SMAA_3, 3, 3, 3), window.to_model());
    EXPECT_TRUE(window.filename.empty());
    EXPECT_FALSE(window.changed);
    EXPECT_EQ("Tavok v1.0", window.get_title());
    EXPECT_EQ(0, window.notebook.get_current_page());
}

// A window made to open a file at once has no welcome box; the list of
// recent files is kept on an account whose data folder does not exist yet.
TEST_F(MainWindowFile, AFileOnTheCommandLineComesWithoutWelcomeAndIsRemembered)
{
    ScriptedDialogs quiet;
    FileProbe opened(quiet, false);
    EXPECT_TRUE(quiet.messages.empty());

    const std::string data = Glib::get_user_data_dir();
    std::filesystem::remove_all(data);
    const std::string path = dir + "/m.tvk";
    write_model_file(sample_model(SMAA_3), path);
    opened.open_at_start(path);
    EXPECT_TRUE(quiet.messages.empty());
    EXPECT_TRUE(std::filesystem::is_directory(data));
    // The toolkit writes its list a moment after a change.
    const std::string list = data + "/recently-used.xbel";
    for (int i = 0; i < 100 && !std::filesystem::exists(list); ++i) {
        drain();
        g_usleep(20000);
    }
    std::ifstream in(list);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find(Glib::filename_to_uri(path))) << list;
}

// Cancelling the chooser leaves the run going; choosing a file stops and
// joins the run before the tables are replaced.
TEST_F(MainWindowFile, OpeningDuringARunStopsItOnceAFileIsChosen)
{
    const std::string path = dir + "/m.tvk";
    write_model_file(sample_model(SMAA_3), path);
    window.choose(SMAA_III);
    window.go_to(Page::execute);
    window.but_execute.clicked();
    while (!window.at_150)
        std::this_thread::yield();

    dialogs.answer_message(Gtk::RESPONSE_REJECT);
    window.on_menu_open(); // chooser cancelled
    EXPECT_TRUE(window.running);
    dialogs.answer_message(Gtk::RESPONSE_REJECT);
    dialogs.answer_file(Gtk::RESPONSE_OK, path);
    window.on_menu_open();
    EXPECT_FALSE(window.running);
    EXPECT_FALSE(window.sim_thread.joinable());
    EXPECT_EQ(SMAA_3, window.method);
    EXPECT_DOUBLE_EQ(1234.5678, window.meas_table.get_measurement(0, 0));
    drain();
}

TEST_F(MainWindowFile, SaveWithoutANameIsSaveAsAndTheTvkRule)
{
    window.choose(SMAA_III);
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {{"model", "model.tvk"}, {"a.tvk.old", "a.tvk.old"}, {"b.tvk", "b.tvk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        window.filename.clear();
        const std::size_t asked = dialogs.file_requests.size();
        dialogs.answer_file(Gtk::RESPONSE_OK, dir + "/" + c.chosen);
        window.on_menu_save();
        ASSERT_EQ(asked + 1, dialogs.file_requests.size());
        const FileRequest& r = dialogs.file_requests.back();
        EXPECT_EQ(Gtk::FILE_CHOOSER_ACTION_SAVE, r.action);
        EXPECT_EQ("Choose a file to save as", r.title);
        ASSERT_EQ(1u, r.filters.size());
        EXPECT_EQ("Tavok Files", r.filters[0].name);
        const std::string path = dir + "/" + c.written;
        EXPECT_EQ(path, window.filename);
        EXPECT_EQ("Tavok v1.0 " + path, window.get_title());
        EXPECT_EQ(text_of(window.to_model()), file_text(path));
    }
    EXPECT_NE(0, access((dir + "/a.tvk.old.tvk").c_str(), F_OK));

    // With a name, Save writes over it without a chooser or a question.
    window.set_changed();
    const std::size_t shown = dialogs.messages.size(), asked = dialogs.file_requests.size();
    window.on_menu_save();
    EXPECT_EQ(shown, dialogs.messages.size());
    EXPECT_EQ(asked, dialogs.file_requests.size());
    EXPECT_FALSE(window.changed);
}

TEST_F(MainWindowFile, SaveAsShowsTheChooserAgainUntilSavedOrCancelled)
{
    window.choose(SMAA_TRI);
    const std::string existing = dir + "/existing.tvk";
    put_file(existing, "keep me\n");
    std::ofstream(dir + "/plainfile") << "x";
    const std::string unwritable = dir + "/plainfile/model"; // not even root can

    // A failed save, a window-manager close, No to replacing: each shows the
    // chooser again; Cancel ends without writing anything.
    dialogs.answer_file(Gtk::RESPONSE_OK, unwritable);
    dialogs.answer_file(Gtk::RESPONSE_DELETE_EVENT);
    dialogs.answer_file(Gtk::RESPONSE_OK, dir + "/existing");
    dialogs.answer_message(Gtk::RESPONSE_NO);
    dialogs.answer_file(Gtk::RESPONSE_CANCEL);
    window.on_menu_save_as();
    EXPECT_EQ(4u, dialogs.file_requests.size());
    ASSERT_EQ(3u, dialogs.messages.size());
    EXPECT_EQ(Gtk::MESSAGE_ERROR, dialogs.messages[1].type);
    EXPECT_EQ("The model cannot be saved", dialogs.messages[1].primary);
    EXPECT_EQ("File 'model.tvk' in the folder '" + dir
                  + "/plainfile': cannot be opened for writing (not a directory in the folder '" + dir + "/plainfile')",
              dialogs.messages[1].secondary);
    EXPECT_EQ(Gtk::MESSAGE_QUESTION, dialogs.messages[2].type);
    EXPECT_EQ(Gtk::BUTTONS_YES_NO, dialogs.messages[2].buttons);
    EXPECT_EQ("A file named 'existing.tvk' already exists; replace it?", dialogs.messages[2].primary);
    EXPECT_EQ("keep me\n", file_text(existing));
    EXPECT_TRUE(window.filename.empty());
    EXPECT_EQ("Tavok v1.0", window.get_title());

    // Yes replaces it.
    dialogs.answer_file(Gtk::RESPONSE_OK, existing);
    dialogs.answer_message(Gtk::RESPONSE_YES);
    window.on_menu_save_as();
    EXPECT_EQ(text_of(window.to_model()), file_text(existing));
    EXPECT_EQ(existing, window.filename);
}

TEST_F(MainWindowFile, QuitAfterASaveCloses)
{
    window.choose(SMAA_III);
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(3, 1, 1);
    window.save_model(dir + "/q.tvk");
    window.on_menu_quit();
    EXPECT_FALSE(window.is_visible());
    EXPECT_EQ(1u, dialogs.messages.size());
}

TEST_F(MainWindowFile, AboutNamesTheProgramAndDisclaimsWarranty)
{
    window.on_menu_about();
    ASSERT_EQ(2u, dialogs.messages.size());
    const MessageRequest& about = dialogs.messages[1];
    EXPECT_EQ(Gtk::MESSAGE_INFO, about.type);
    EXPECT_EQ(Gtk::BUTTONS_CLOSE, about.buttons);
    EXPECT_TRUE(about.modal);
    EXPECT_EQ("Tavok v1.0", about.primary);
    EXPECT_EQ(
        "This software comes without any warranty; no responsibility is taken for losses or damages its use may cause",
        about.secondary);
}

} // namespace

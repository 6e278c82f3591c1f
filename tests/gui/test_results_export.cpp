// The result view of the Execute page: "Export..." against tavok-batch --csv
// of the same saved model (byte for byte), "Copy" read back from the
// clipboard, failed exports, when the buttons are offered, which names go
// with the figures, the chart and the precision line. Real window under
// Xvfb; file choosers and message boxes answered through ScriptedDialogs.
#include "run_probe.h"

#include "acceptability_chart.h"
#include "analysis_report.h"
#include "modelfile.h"
#include "results_text.h"

#include <gdk/gdk.h>

#include <gtest/gtest.h>

#include "test_files.h"
#include <glibmm/timer.h>
#include <gtkmm/clipboard.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool file_exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// The CSV or clipboard text without the date line of its [run] table, which
// must be there, well-formed: each run has its own date.
std::string without_date(const std::string& text, char separator = ',')
{
    static const std::regex line("(^|\n)date[,\t]\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z\n$");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, line)) << text;
    EXPECT_NE(std::string::npos, text.find(std::string("\ndate") + separator)) << text;
    return std::regex_replace(text, line, "$1");
}

class ResultsExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.cadence.interval_ms = 0;
        window.show();
        drain();
        dialogs.messages.clear(); // the welcome box
    }

    // Resizing the window and laying out what it shows takes round trips to
    // the X server: let the main loop run until `done` holds (at most 2 s).
    template <class Pred> bool settle_until(Pred done)
    {
        for (int i = 0; i < 1000 && !done(); ++i) {
            Glib::usleep(10 * 1000);
            drain();
        }
        return done();
    }

    // Redraws during a run come at most every redraw interval, which these
    // tests set to 0: a publication paused at is drawn once the loop runs.
    void wait_for_redraw() { drain(); }

    void TearDown() override
    {
        if (window.running)
            window.but_execute.clicked();
        drain();
    }

    std::string path(const std::string& name) const { return scratch.path(name); }

    // tavok-batch --csv over `model_path`.
    std::string batch_csv(const std::string& model_path)
    {
        const std::string out = path("batch.csv");
        const std::string command
            = std::string(TAVOK_BINARY_DIR) + "/tools/tavok-batch --csv '" + model_path + "' > '" + out + "'";
        EXPECT_EQ(0, std::system(command.c_str())) << command;
        return file_text(out);
    }

    // "Export..." answered with `file`.
    void export_to(const std::string& file)
    {
        dialogs.answer_file(Gtk::RESPONSE_OK, file);
        view().get_export_button().clicked();
    }

    ResultsView& view() { return window.results_view; }

    // Export, Copy and Save chart offered (all) or not (none).
    void expect_offered(bool offered)
    {
        EXPECT_EQ(offered, view().get_export_button().is_sensitive());
        EXPECT_EQ(offered, view().get_copy_button().is_sensitive());
        EXPECT_EQ(offered, view().get_save_chart_button().is_sensitive());
    }

    const ScratchFolder scratch;
    ScriptedDialogs dialogs;
    RunProbe window{dialogs};
};

// The window's export is tavok-batch's --csv output for the same model, for
// every method, with names that need quoting.
TEST_F(ResultsExport, ExportEqualsTavokBatchCsvOfTheSavedModel)
{
    for (int method : {SMAA_TRI, SMAA_III, SMAA_3}) {
        SCOPED_TRACE(method);
        window.choose_with_uncertain_model(method);
        window.go_to(Page::alternative_names);
        window.altname_entries[1]->set_text("Site \"B\", north");
        // Named as a save names it: the [run] table says which file.
        const std::string model = path("model.tvk");
        window.filename = model;
        window.go_to(Page::execute);
        window.execute_to_the_end();
        ASSERT_PRED1(is_done_text, window.progress_bar.get_text());

        write_model_file(window.to_model(), model);
        const std::string csv = path("window.csv");
        export_to(csv);
        EXPECT_TRUE(dialogs.messages.empty());
        ASSERT_EQ(1u, dialogs.file_requests.size());
        const FileRequest& request = dialogs.file_requests.back();
        EXPECT_EQ(Gtk::FILE_CHOOSER_ACTION_SAVE, request.action);
        ASSERT_EQ(1u, request.filters.size());
        EXPECT_EQ("CSV files", request.filters[0].name);
        EXPECT_EQ("*.csv", request.filters[0].pattern);

        const std::string exported = file_text(csv);
        EXPECT_NE(std::string::npos, exported.find("\"Site \"\"B\"\", north\""));
        EXPECT_NE(std::string::npos, exported.find("\n[run]\nkey,value\nmodel,model.tvk\n")) << exported;
        EXPECT_EQ(without_date(batch_csv(model)), without_date(exported));
        dialogs.file_requests.clear();
        std::remove(csv.c_str());
    }
}

// A name without an extension gets ".csv"; an existing file is replaced
// only after a Yes; Cancel writes nothing.
TEST_F(ResultsExport, ExportAddsTheExtensionAndAsksBeforeReplacing)
{
    window.choose_with_uncertain_model(SMAA_3);
    window.execute_to_the_end();

    export_to(path("ranks"));
    const std::string written = file_text(path("ranks.csv"));
    EXPECT_EQ(0u, written.find("[smaa3_rank]\n"));

    std::ofstream(path("old.csv")) << "keep me";
    dialogs.answer_file(Gtk::RESPONSE_OK, path("old.csv"));
    dialogs.answer_message(Gtk::RESPONSE_NO);
    view().get_export_button().clicked(); // No, then the chooser again: cancelled
    EXPECT_EQ("keep me", file_text(path("old.csv")));
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("A file named 'old.csv' already exists; replace it?", dialogs.messages[0].primary);
    EXPECT_EQ(3u, dialogs.file_requests.size());
    EXPECT_EQ(path("old.csv"), dialogs.file_requests.back().initial_filename);

    dialogs.answer_file(Gtk::RESPONSE_OK, path("old.csv"));
    dialogs.answer_message(Gtk::RESPONSE_YES);
    view().get_export_button().clicked();
    EXPECT_EQ(written, file_text(path("old.csv")));
}

// A folder that does not exist, and a "folder" that is a file: the error
// box names the file and the reason; nothing is written and the results
// stay on offer.
TEST_F(ResultsExport, FailedExportShowsWhyAndWritesNothing)
{
    window.choose_with_uncertain_model(SMAA_III);
    window.execute_to_the_end();
    std::ofstream(path("plain")) << "x";
    const std::string targets[] = {path("missing/out.csv"), path("plain/out.csv")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        dialogs.messages.clear();
        export_to(target);
        ASSERT_EQ(1u, dialogs.messages.size());
        const MessageRequest& m = dialogs.messages[0];
        EXPECT_EQ(Gtk::MESSAGE_ERROR, m.type);
        EXPECT_EQ(ResultsView::export_error, m.primary);
        const std::string folder = target.substr(0, target.rfind('/'));
        EXPECT_EQ(0u, m.secondary.find("File 'out.csv' in the folder '" + folder + "': cannot be opened for writing"))
            << m.secondary;
        EXPECT_FALSE(file_exists(target));
        expect_offered(true);
        EXPECT_PRED1(is_done_text, window.progress_bar.get_text());
    }
}

// The clipboard holds the tables as tab-separated cells whose numbers are
// exactly the ones shown.
TEST_F(ResultsExport, CopyPutsTheShownNumbersOnTheClipboard)
{
    window.choose_with_uncertain_model(SMAA_III);
    window.execute_to_the_end();
    Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text("before");
    view().get_copy_button().clicked();
    const std::string text = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->wait_for_text();

    // Title, header, three rows; an empty line between tables.
    const ResultsTable* shown[] = {&window.iii_rank_table, &window.pairwise_table, &window.incomp_table};
    const char* titles[] = {"Rank acceptability indices", "Pair-wise winning indices", "Incomparability indices"};
    std::istringstream in(text);
    std::string line;
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(titles[t]);
        if (t > 0) {
            ASSERT_TRUE(std::getline(in, line));
            EXPECT_EQ("", line);
        }
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(titles[t], line);
        ASSERT_TRUE(std::getline(in, line)); // header
        EXPECT_EQ(3, std::count(line.begin(), line.end(), '\t'));
        for (int a = 0; a < 3; ++a) {
            ASSERT_TRUE(std::getline(in, line));
            std::istringstream cells(line);
            std::string cell;
            ASSERT_TRUE(std::getline(cells, cell, '\t'));
            EXPECT_EQ("Alternative " + std::to_string(a + 1), cell);
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(std::getline(cells, cell, '\t'));
                EXPECT_EQ(shown[t]->get_value(a, k), std::strtod(cell.c_str(), nullptr)) << a << "," << k;
            }
            EXPECT_FALSE(std::getline(cells, cell, '\t'));
        }
    }
    // Last, what produced them.
    const std::size_t run = text.find("\n\nRun\n");
    ASSERT_NE(std::string::npos, run) << text;
    EXPECT_EQ(
        "Run\nkey\tvalue\nmodel\tunsaved\nmethod\tSMAA-III\niterations\t10000\nseed\t666\nprecision\t0.98\nversion\t"
            + std::string(window.results_view.get_run_info().version) + "\n",
        without_date(text.substr(run + 2), '\t'));
}

// The choosers offer the model file's name with their extension until a
// name has been chosen; File, Export Report... writes the PDF of the run,
// says why when there is nothing to report or the file cannot be written.
TEST_F(ResultsExport, ExportReportWritesThePdfOfTheRunAndOffersTheModelsName)
{
    window.choose_with_uncertain_model(SMAA_TRI);
    window.report_export.on_export();
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ(ReportExport::nothing_yet, dialogs.messages[0].primary);
    EXPECT_TRUE(dialogs.file_requests.empty());

    window.filename = path("supplier risk.tvk");
    window.execute_to_the_end();
    dialogs.answer_file(Gtk::RESPONSE_CANCEL);
    view().get_export_button().clicked();
    ASSERT_EQ(1u, dialogs.file_requests.size());
    EXPECT_EQ(path("supplier risk.csv"), dialogs.file_requests.back().initial_filename);

    dialogs.answer_file(Gtk::RESPONSE_OK, path("report"));
    window.report_export.on_export();
    ASSERT_EQ(2u, dialogs.file_requests.size());
    const FileRequest& request = dialogs.file_requests.back();
    EXPECT_EQ(ReportExport::title, request.title);
    EXPECT_EQ(path("supplier risk.pdf"), request.initial_filename);
    ASSERT_EQ(1u, request.filters.size());
    EXPECT_EQ("*.pdf", request.filters[0].pattern);
    const std::string pdf = file_text(path("report.pdf"));
    EXPECT_EQ(0u, pdf.find("%PDF-")) << pdf.substr(0, 20);
    EXPECT_NE(std::string::npos, pdf.find("Analysis report: supplier risk.tvk"));
    EXPECT_EQ(1u, dialogs.messages.size());

    dialogs.answer_file(Gtk::RESPONSE_OK, path("missing/report.pdf"));
    window.report_export.on_export();
    ASSERT_EQ(2u, dialogs.messages.size());
    EXPECT_EQ(ReportExport::error, dialogs.messages[1].primary);
    EXPECT_EQ(0u,
              dialogs.messages[1].secondary.find("File 'report.pdf' in the folder '" + path("missing")
                                                 + "': cannot be opened for writing"))
        << dialogs.messages[1].secondary;

    window.execute_and_pause_at(200);
    window.report_export.on_export();
    ASSERT_EQ(3u, dialogs.messages.size());
    EXPECT_EQ(ReportExport::still_running, dialogs.messages[2].primary);
}

// Nothing computed: nothing offered. During a run: nothing offered, though
// the figures so far are shown. After a cancel or the end: offered. A
// cancel before the first publication of a first run leaves nothing to offer.
TEST_F(ResultsExport, ButtonsAreOfferedOnlyWhenFiguresAreShownAndNoRunGoesOn)
{
    window.choose_with_uncertain_model(SMAA_TRI);
    expect_offered(false);
    EXPECT_EQ("", view().get_precision_label().get_text());

    window.execute_and_pause_at(50);
    window.but_execute.clicked(); // cancel before the first publication
    drain();
    expect_offered(false);
    EXPECT_TRUE(view().get_results().empty());

    window.execute_and_pause_at(250);
    wait_for_redraw(); // the publications of 100 and 200
    expect_offered(false);
    EXPECT_FALSE(view().get_results().empty());
    EXPECT_TRUE(view().get_tables_button().is_sensitive());
    EXPECT_TRUE(view().get_chart_button().is_sensitive());
    window.but_execute.clicked();
    drain();
    expect_offered(true);

    window.execute_to_the_end();
    expect_offered(true);
}

// The figures go with the names of their run: renaming afterwards changes
// nothing in the export; a new size, another method or another model drops
// them (and opening zeroes the tables); an unsuccessful open keeps them.
TEST_F(ResultsExport, FiguresKeepTheNamesOfTheirRunUntilTheyAreDropped)
{
    window.choose_with_uncertain_model(SMAA_III);
    const std::string model = path("model.tvk");
    window.filename = model; // as a save leaves it
    window.execute_to_the_end();
    write_model_file(window.to_model(), model);
    const std::string expected = without_date(batch_csv(model));

    window.go_to(Page::alternative_names);
    window.altname_entries[0]->set_text("Renamed");
    window.go_to(Page::execute);
    drain();
    export_to(path("renamed.csv"));
    EXPECT_EQ(expected, without_date(file_text(path("renamed.csv"))));

    // Opening a broken file changes nothing.
    std::ofstream(path("broken.tvk")) << "not a model\n";
    dialogs.answer_file(Gtk::RESPONSE_OK, path("broken.tvk"));
    window.clear_changed_info();
    window.on_menu_open();
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("The model cannot be opened", dialogs.messages[0].primary);
    EXPECT_EQ(0u, dialogs.messages[0].secondary.find("File 'broken.tvk' in the folder "));
    expect_offered(true);

    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool zeroed;
    };
    const Case cases[] = {
        {"open",
         [&] {
             dialogs.answer_file(Gtk::RESPONSE_OK, model);
             window.clear_changed_info();
             window.on_menu_open();
         },
         true},
        {"size", [&] { window.noa_combo.set_active(3); }, true},
        {"method", [&] { window.choose(SMAA_3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.choose_with_uncertain_model(SMAA_III);
        window.execute_to_the_end();
        expect_offered(true);
        dialogs.messages.clear();
        c.act();
        drain();
        EXPECT_TRUE(dialogs.messages.empty());
        expect_offered(false);
        EXPECT_TRUE(view().get_results().empty());
        EXPECT_EQ("", view().get_precision_label().get_text());
        EXPECT_EQ(nullptr, view().get_chart_area().get_table());
        if (c.zeroed) {
            EXPECT_EQ(0.0, window.iii_rank_table.get_value(0, 0));
        }
    }
}

TEST_F(ResultsExport, PrecisionLineFollowsThePublications)
{
    window.choose_with_uncertain_model(SMAA_3);
    window.execute_and_pause_at(250);
    wait_for_redraw();
    // During the run the line is of a publication at least that far.
    const std::string during = view().get_precision_label().get_text();
    EXPECT_EQ(0u, during.find("With ")) << during;
    window.but_execute.clicked();
    drain();
    EXPECT_EQ(precision_line(200), view().get_precision_label().get_text());

    window.execute_to_the_end();
    EXPECT_EQ("With 10000 iterations each percentage is within \u00b11.0 points of its exact value (95 % confidence)",
              view().get_precision_label().get_text());
}

// The chart of a run: drawn from the method's acceptability table while the
// run publishes and at its end, with the segment colours of the palette at
// the places the percentages give.
TEST_F(ResultsExport, ChartDrawsTheAcceptabilityTableDuringAndAfterARun)
{
    window.resize(1000, 800);
    drain(); // the new size before the pages change the window's request
    window.choose_with_uncertain_model(SMAA_TRI);
    view().get_chart_button().set_active(true);
    ChartArea& chart = view().get_chart_area();
    ASSERT_TRUE(settle_until([&] { return chart.get_allocation().get_width() > 800; }));
    EXPECT_TRUE(view().showing_chart());
    const int before = chart.get_draw_count();

    window.execute_and_pause_at(250);
    wait_for_redraw();
    ASSERT_NE(nullptr, chart.get_table());
    EXPECT_EQ("cat_accept", chart.get_table()->key);
    const int during = chart.get_draw_count();
    EXPECT_GT(during, before);
    window.but_execute.clicked();
    drain();
    window.execute_to_the_end();
    EXPECT_GT(chart.get_draw_count(), during);

    // The table drawn is the one shown, and so are the bars' colours: every
    // visible segment wider than 6 pixels has the colour of its category in
    // its middle, read above its percentage.
    const LabelledTable& table = *chart.get_table();
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(window.cat_accept_table.get_value(a, k), table.value(a, k));
    const Gtk::Allocation area = chart.get_allocation();
    cairo_surface_t* pad = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(pad);
    const ChartLayout layout = layout_acceptability_chart(cr, area.get_width(), chart.get_drawn_height(), table);
    cairo_destroy(cr);
    cairo_surface_destroy(pad);
    ASSERT_EQ(3u, layout.bars.size());
    // Only what the scrolled window shows can be read back.
    const int visible = std::min(area.get_height(), chart.get_parent()->get_allocation().get_height());
    GdkPixbuf* shot = gdk_pixbuf_get_from_drawable(nullptr, chart.get_window()->gobj(), nullptr, 0, 0, 0, 0,
                                                   area.get_width(), visible);
    ASSERT_NE(nullptr, shot);
    int checked = 0;
    for (int a = 0; a < 3; ++a) {
        if (layout.bars[a].y + layout.bars[a].h >= visible)
            break;
        double x = layout.bars[a].x;
        for (int k = 0; k < 3; ++k) {
            const double w = layout.bars[a].w * table.value(a, k) / 100;
            if (w > 6) {
                const int px = static_cast<int>(x + w / 2);
                const int py = static_cast<int>(std::ceil(layout.bars[a].y + 0.15 * layout.bars[a].h));
                const guchar* p = gdk_pixbuf_get_pixels(shot) + py * gdk_pixbuf_get_rowstride(shot)
                    + px * gdk_pixbuf_get_n_channels(shot);
                const ChartColour c = chart_column_colour(table, k);
                EXPECT_NEAR(c.r * 255, p[0], 1) << a << "," << k;
                EXPECT_NEAR(c.g * 255, p[1], 1) << a << "," << k;
                EXPECT_NEAR(c.b * 255, p[2], 1) << a << "," << k;
                ++checked;
            }
            x += w;
        }
    }
    g_object_unref(shot);
    EXPECT_GE(checked, 3);

    view().get_tables_button().set_active(true);
    EXPECT_FALSE(view().showing_chart());
}

// With 50 alternatives the chart asks for the height at which every bar
// stays readable and scrolls.
TEST_F(ResultsExport, ChartOfFiftyAlternativesScrollsAtItsReadableHeight)
{
    window.resize(1000, 800);
    window.choose(SMAA_3);
    window.go_to(Page::execute);
    view().get_chart_button().set_active(true);
    LabelledTable t;
    t.key = "smaa3_rank";
    t.title = "Rank acceptability indices";
    t.corner = "Rank";
    for (int i = 0; i < 50; ++i) {
        t.rows.push_back("Alternative " + std::to_string(i + 1));
        t.columns.push_back(std::to_string(i + 1));
    }
    t.values.assign(50 * 50, 2.0);
    view().show_results({t}, 10000);
    ChartArea& chart = view().get_chart_area();
    const auto readable = [&] {
        return static_cast<int>(std::ceil(acceptability_chart_height(t, chart.get_allocation().get_width())));
    };
    EXPECT_TRUE(settle_until([&] { return chart.get_allocation().get_height() == readable(); }))
        << chart.get_allocation().get_height() << " against " << readable();
    EXPECT_GT(chart.get_allocation().get_height(), 50 * 12);
    Gtk::Widget* scroll = chart.get_parent()->get_parent();
    EXPECT_LT(scroll->get_allocation().get_height(), chart.get_allocation().get_height());
}

// Figures that arrive while "Tables" is shown size the chart for themselves:
// 6 alternatives after 50 and 50 after 6 get each their readable height
// when the chart is shown again.
TEST_F(ResultsExport, ChartHeightFollowsFiguresThatArriveWhileTablesAreShown)
{
    window.resize(1000, 800);
    window.choose(SMAA_3);
    window.go_to(Page::execute);
    const auto ranks = [](int n) {
        LabelledTable t;
        t.key = "smaa3_rank";
        t.title = "Rank acceptability indices";
        t.corner = "Rank";
        for (int i = 0; i < n; ++i) {
            t.rows.push_back("Alternative " + std::to_string(i + 1));
            t.columns.push_back(std::to_string(i + 1));
        }
        t.values.assign(n * n, 100.0 / n);
        return t;
    };
    ChartArea& chart = view().get_chart_area();
    for (int n : {6, 50, 6}) {
        SCOPED_TRACE(n);
        view().get_tables_button().set_active(true);
        drain();
        const LabelledTable t = ranks(n);
        view().show_results({t}, 10000);
        drain();
        view().get_chart_button().set_active(true);
        const auto readable = [&] {
            return static_cast<int>(std::ceil(acceptability_chart_height(t, chart.get_allocation().get_width())));
        };
        EXPECT_TRUE(settle_until([&] { return chart.get_allocation().get_height() >= readable(); }))
            << chart.get_allocation().get_height() << " against " << readable();
        // Drawn at that height, not stretched over a taller window.
        EXPECT_TRUE(settle_until([&] { return chart.get_drawn_height() == readable(); }))
            << chart.get_drawn_height() << " against " << readable();
    }
    view().clear_results();
    EXPECT_TRUE(settle_until([&] { return chart.get_drawn_height() == 0; }));
}

// "Save chart..." writes PNG or SVG by the extension (PNG without one); a
// name of another type or a path that cannot be written is refused in a
// message box.
TEST_F(ResultsExport, SaveChartWritesPngOrSvgByTheExtension)
{
    window.choose_with_uncertain_model(SMAA_III);
    window.execute_to_the_end();
    struct Case
    {
        const char* name;    // chosen in the chooser
        const char* written; // the file expected, or "" for a refusal
        const char* starts;  // its first bytes
    };
    const Case cases[] = {
        {"chart.png", "chart.png", "\x89PNG"}, {"chart.SVG", "chart.SVG", "<?xml"},
        {"plain", "plain.png", "\x89PNG"},     {"chart.jpg", "", ""},
        {"missing/chart.png", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        dialogs.answer_file(Gtk::RESPONSE_OK, path(c.name));
        view().get_save_chart_button().clicked();
        const FileRequest& request = dialogs.file_requests.back();
        ASSERT_EQ(2u, request.filters.size());
        EXPECT_EQ("*.png", request.filters[0].pattern);
        EXPECT_EQ("*.svg", request.filters[1].pattern);
        if (*c.written) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(0u, file_text(path(c.written)).find(c.starts));
        } else {
            ASSERT_EQ(1u, dialogs.messages.size());
            EXPECT_EQ(ResultsView::save_chart_error, dialogs.messages[0].primary);
            const std::string file = std::filesystem::path(c.name).filename().string();
            EXPECT_EQ(0u, dialogs.messages[0].secondary.find("File '" + file + "' in the folder "))
                << dialogs.messages[0].secondary;
            EXPECT_FALSE(file_exists(path(c.name)));
        }
    }
}

} // namespace

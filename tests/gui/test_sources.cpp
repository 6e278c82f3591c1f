// "Hold at central values" and "Sources..." on the Execute page, with real
// widgets under Xvfb: the boxes each method shows, a run with held sources
// against the core's run of the same snapshot, the sources window's table
// and chart against the core's table, its Cancel, and a model the runs
// refuse.
#include "run_probe.h"

#include "central_values.h"
#include "model_snapshot.h"
#include "sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <glibmm/fileutils.h>
#include <unistd.h>

namespace {

// Lifts the hold boxes, the "Sources..." button and the sources dialog out of MainWindow's
// protected part so the tests can tick, click and inspect them; RunProbe's constructors are
// inherited, so it is built from the fixture's scripted dialogs.
struct SourcesProbe : RunProbe
{
    using MainWindow::hold_boxes;
    using MainWindow::sources_button;
    using MainWindow::sources_dialog;
    using RunProbe::RunProbe;
};

// Every test gets a fresh window. TearDown cancels a sources dialog a test left behind, then
// drains, so its runs are stopped before the window goes.
class SourcesWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shown and drained before the test body, so the window's startup events are handled
        // before any widget is clicked or read.
        window.show();
        drain();
    }
    void TearDown() override
    {
        if (window.sources_dialog)
            window.sources_dialog->cancel();
        drain();
    }

    // The core's table of the window's model.
    SourcesResult core_sources()
    {
        // `go` stays true and the observer is silent, so this core run always goes to completion;
        // it is built from the window's own model, so its table answers for exactly what the
        // dialog was given.
        std::atomic<bool> go{true};
        SourcesObserver quiet;
        const SourcesOutcome o = run_sources(make_simulation_snapshot(window.to_model()), go, quiet, 1);
        EXPECT_EQ(SimulationStatus::completed, o.status);
        return o.result;
    }

    // Declared before the window on purpose: members are built in declaration order, so the
    // dialogs exist when the window takes a reference to them, and they are destroyed after it.
    ScriptedDialogs dialogs;
    SourcesProbe window{dialogs};
};

} // namespace

TEST_F(SourcesWindow, EachMethodShowsTheBoxesOfItsSources)
{
    // All four source bits; each method shows a box only for the sources in its method_source_set.
    const unsigned every[] = {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS, SOURCE_THRESHOLDS, SOURCE_CUTTING_LEVEL};
    for (int method : {SMAA_TRI, SMAA_III, SMAA_2, SMAA_3}) {
        window.choose(method);
        window.go_to(Page::execute);
        drain();
        for (unsigned source : every)
            EXPECT_EQ((method_source_set(method) & source) != 0, window.hold_boxes.get_box(source).is_visible())
                << "method " << method << ", " << source_name(source);
    }
    // A box of a source the method lacks holds nothing, ticked or not.
    window.hold_boxes.get_box(SOURCE_THRESHOLDS).set_active(true);
    // The method is still SMAA_3 from the loop's last pass, which has both sources, so held()
    // reports both ticked bits.
    window.hold_boxes.get_box(SOURCE_WEIGHTS).set_active(true);
    EXPECT_EQ(SOURCE_WEIGHTS | SOURCE_THRESHOLDS, window.hold_boxes.held());
    window.choose(SMAA_2);
    window.go_to(Page::execute);
    drain();
    // SMAA_2 has no thresholds (its sources table has no Thresholds column), so the box that is
    // still ticked drops out of held().
    EXPECT_EQ(SOURCE_WEIGHTS, window.hold_boxes.held());
}

TEST_F(SourcesWindow, ARunWithHeldSourcesShowsTheCoresFigures)
{
    window.choose_with_uncertain_model(SMAA_III);
    window.hold_boxes.get_box(SOURCE_WEIGHTS).set_active(true);
    window.hold_boxes.get_box(SOURCE_THRESHOLDS).set_active(true);
    // The window's run must end on a "Done in ..." text before its tables are compared.
    window.execute_to_the_end();
    ASSERT_PRED1(is_done_text, window.progress_bar.get_text());
    SimulationSnapshot s = make_simulation_snapshot(window.to_model());
    s.held = SOURCE_WEIGHTS | SOURCE_THRESHOLDS;
    std::atomic<bool> go{true};
    SimulationObserver quiet;
    // The same snapshot is run by the core with the window's held mask and then with none; the
    // assertion below makes sure holding changes the figures, so the comparison would catch a
    // window that ignored the boxes.
    const SimulationOutcome held = run_simulation(s, go, quiet, 1);
    s.held = 0;
    const SimulationOutcome free = run_simulation(s, go, quiet, 1);
    ASSERT_NE(free.tables.rank_acceptability, held.tables.rank_acceptability) << "holding must change the figures";
    // The comparison is exact, not within a tolerance: the window must show the very figures the
    // core gives for the same snapshot and mask, over the 3 alternatives of the uncertain model.
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(held.tables.rank(a, k), window.iii_rank_table.get_value(a, k)) << a << ", " << k;
    const std::string precision = window.results_view.get_precision_label().get_text();
    EXPECT_NE(std::string::npos, precision.find("\nHeld at central values: weights, thresholds")) << precision;
    // What Export and Copy hand on says so too.
    EXPECT_EQ("weights, thresholds", window.results_view.get_run_info().held);
    // Boxes and "Sources..." wait while a run goes on.
    window.execute_and_pause_at(100);
    // While the run is paused it still counts as going on, so neither the boxes nor "Sources..."
    // can be used until it finishes.
    EXPECT_FALSE(window.hold_boxes.is_sensitive());
    EXPECT_FALSE(window.sources_button.is_sensitive());
    window.but_execute.clicked();
    drain();
    EXPECT_TRUE(window.hold_boxes.is_sensitive());
    EXPECT_TRUE(window.sources_button.is_sensitive());
}

TEST_F(SourcesWindow, SourcesShowsTheCoresTableAndChart)
{
    struct Case
    {
        int method;
        // One column per source of the method, between "All uncertain" and "All held"; SMAA-TRI
        // adds a Category column after the alternative's name.
        std::vector<std::string> headings;
    } cases[] = {
        {SMAA_III, {"Alternative", "All uncertain", "Weights", "Measurements", "Thresholds", "All held"}},
        {SMAA_2, {"Alternative", "All uncertain", "Weights", "Measurements", "All held"}},
        {SMAA_TRI,
         {"Alternative", "Category", "All uncertain", "Weights", "Measurements", "Thresholds", "Cutting level",
          "All held"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("method " + std::to_string(c.method));
        window.choose_with_uncertain_model(c.method);
        window.sources_button.clicked();
        ASSERT_TRUE(window.sources_dialog);
        SourcesDialog& d = *window.sources_dialog;
        EXPECT_TRUE(d.is_visible());
        EXPECT_TRUE(d.get_modal());
        // finish() lets the runs end; only then does the button read "Close" and the table have
        // rows.
        d.finish();
        drain();
        EXPECT_EQ("Close", d.get_close_button().get_label());
        EXPECT_EQ(c.headings, d.headings());
        const SourcesResult expected = core_sources();
        const Model model = window.to_model();
        const std::vector<std::vector<std::string>> rows = d.rows();
        ASSERT_EQ(3u, rows.size());
        for (int a = 0; a < 3; ++a) {
            // A row as the dialog should show it: the alternative's name, then the cells
            // sources_row formats from the core's result.
            std::vector<std::string> row{model.alt_names[a]};
            for (const std::string& cell : sources_row(expected, a, model.cat_names, 0))
                row.push_back(cell);
            EXPECT_EQ(row, rows[a]) << "alternative " << a;
        }
        ASSERT_NE(nullptr, d.get_chart());
        EXPECT_EQ(expected.alone, d.get_chart()->result.alone);
        // Page 1 is the chart; forcing a draw proves the area really paints once it is shown.
        d.get_notebook().set_current_page(1);
        draw_now();
        EXPECT_GT(d.get_chart_area().get_draw_count(), 0);
        // "Save chart..." as a PNG; a name without an extension gets ".png".
        const std::string stem = "sources-chart-" + std::to_string(::getpid()) + "-" + std::to_string(c.method);
        dialogs.answer_file(Gtk::RESPONSE_OK, stem);
        d.get_save_chart_button().clicked();
        EXPECT_TRUE(Glib::file_test(stem + ".png", Glib::FILE_TEST_IS_REGULAR));
        std::remove((stem + ".png").c_str());
        d.get_close_button().clicked();
        drain();
        EXPECT_FALSE(d.is_visible());
    }
}

TEST_F(SourcesWindow, CancelStopsTheRunsAndShowsNoTable)
{
    window.choose_with_uncertain_model(SMAA_III);
    // 50000 iterations keep the runs going long enough for the dialog to be caught while it is
    // running.
    window.iterations_combo.set_active_text("50000");
    window.sources_button.clicked();
    SourcesDialog& d = *window.sources_dialog;
    ASSERT_TRUE(d.is_running());
    EXPECT_EQ("Cancel", d.get_close_button().get_label());
    // Cancel stops the runs at once (is_running is false before any drain); the texts and the
    // empty table follow only after the drain.
    d.get_close_button().clicked();
    EXPECT_FALSE(d.is_running());
    drain();
    EXPECT_EQ("Cancelled", d.get_progress_bar().get_text());
    EXPECT_EQ("The runs were cancelled: there is no table", d.get_status_label().get_text());
    EXPECT_TRUE(d.rows().empty());
    EXPECT_EQ(nullptr, d.get_chart());
    EXPECT_FALSE(d.get_save_chart_button().is_sensitive());
    EXPECT_TRUE(d.is_visible()) << "the window stays until closed";
    // Started again, it completes.
    window.iterations_combo.set_active_text("10000");
    // The button now closes the window; "Sources..." opens it again with 10000 iterations, and
    // this time it completes with one row per alternative.
    d.get_close_button().clicked();
    window.sources_button.clicked();
    d.finish();
    EXPECT_EQ(3u, d.rows().size());
}

TEST_F(SourcesWindow, AModelTheRunsRefuseIsNamedAndNothingRuns)
{
    window.choose_with_uncertain_model(SMAA_III);
    window.hold_boxes.get_box(SOURCE_WEIGHTS).set_active(true);
    window.go_to(Page::uncertainties);
    // A negative uncertainty on the first alternative's first measurement makes the model one the
    // runs refuse.
    window.uncert_table.set_measurement(-1.0, 0, 0); // a negative uncertainty
    window.go_to(Page::execute);
    drain();
    // Only messages that appear after this point are counted, so earlier ones cannot satisfy the
    // check.
    const std::size_t shown = dialogs.messages.size();
    window.sources_button.clicked();
    ASSERT_EQ(shown + 1, dialogs.messages.size());
    EXPECT_EQ("The model cannot be run", dialogs.messages.back().primary);
    EXPECT_NE(std::string::npos, dialogs.messages.back().secondary.find("Alternative 1"))
        << dialogs.messages.back().secondary;
    // Either no dialog was made or it never started a run.
    EXPECT_FALSE(window.sources_dialog && window.sources_dialog->is_running());
}

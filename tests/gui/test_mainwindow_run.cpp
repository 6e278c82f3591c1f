// Running the analysis from the Execute page: the window as plain model,
// start and completion, cancel, re-run, refused and failed runs, quitting
// during a run, and the figures against the core and against tavok-batch.
// Real window under Xvfb with scripted dialogs. A test waits for the worker
// by joining it (or by a hook the worker calls at a chosen iteration), then
// drains the main loop to deliver the dispatcher's notifications.
#include "run_probe.h"

#include "classificationcell.h"

#include "model_check.h"
#include "model_snapshot.h"
#include "modelfile.h"
#include "precision.h"
#include "results_text.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>
#include <gdkmm/pixbuf.h>

#include "test_files.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class MainWindowRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        drain();
    }

    void TearDown() override
    {
        if (window.running)
            window.but_execute.clicked();
        drain();
    }

    void choose_with_uncertain_model(int method) { window.choose_with_uncertain_model(method); }

    // The core's run over the snapshot of the window's model.
    SimulationTables core_tables(int iterations = 0)
    {
        SimulationSnapshot s = make_simulation_snapshot(window.to_model());
        if (iterations > 0)
            s.iterations_target = iterations;
        std::atomic<bool> run{true};
        SimulationObserver quiet;
        SimulationOutcome o = run_simulation(s, run, quiet, 1);
        EXPECT_EQ(SimulationStatus::completed, o.status);
        return o.tables;
    }

    // Every value the window shows against `t`, exactly.
    void expect_shown(const SimulationTables& t)
    {
        const int w = t.no_alts;
        for (int a = 0; a < w; ++a) {
            SCOPED_TRACE(a);
            if (t.method == SMAA_III) {
                for (int k = 0; k < w; ++k) {
                    EXPECT_EQ(t.rank(a, k), window.iii_rank_table.get_value(a, k)) << k;
                    EXPECT_EQ(t.winning(a, k), window.pairwise_table.get_value(a, k)) << k;
                    EXPECT_EQ(t.incomparable(a, k), window.incomp_table.get_value(a, k)) << k;
                }
            } else if (t.method == SMAA_3 || t.method == SMAA_2) {
                for (int k = 0; k < w; ++k)
                    EXPECT_EQ(t.rank(a, k), window.smaa3_rank_table.get_value(a, k)) << k;
            } else {
                for (int k = 0; k < t.no_cats; ++k)
                    EXPECT_EQ(t.category(a, k), window.cat_accept_table.get_value(a, k)) << k;
            }
            if (!method_ranks(t.method))
                continue;
            // Undefined figures are NaN on both sides.
            auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
            for (int c = 0; c < t.no_crit; ++c)
                EXPECT_PRED2(same, t.central_weight(a, c), window.central_table.get_value(a, c)) << c;
            EXPECT_PRED2(same, t.confidence.empty() ? std::nan("") : t.confidence[a],
                         window.measures_table.get_value(a, 0));
            EXPECT_PRED2(same, t.holistic[a], window.measures_table.get_value(a, 1));
        }
    }

    // Every result table of every method has no figures (blank cells).
    void expect_no_tables_shown()
    {
        for (ResultsTable* t :
             {&window.cat_accept_table, &window.iii_rank_table, &window.smaa3_rank_table, &window.pairwise_table,
              &window.incomp_table, &window.central_table, &window.measures_table})
            EXPECT_TRUE(t->is_blank()) << t->get_corner_name();
    }

    std::vector<Gtk::Widget*> input_pages()
    {
        std::vector<Gtk::Widget*> pages;
        for (int i = 0; i < window.notebook.get_n_pages(); ++i)
            if (window.notebook.get_nth_page(i) != &window.exec_frame)
                pages.push_back(window.notebook.get_nth_page(i));
        return pages;
    }

    // Pages and run settings all sensitive (idle) or all insensitive.
    void expect_editable(bool editable)
    {
        for (Gtk::Widget* page : input_pages())
            EXPECT_EQ(editable, page->is_sensitive());
        EXPECT_TRUE(window.exec_frame.is_sensitive());
        EXPECT_EQ(editable, window.iterations_combo.is_sensitive());
        EXPECT_EQ(editable, window.seed_entry.is_sensitive());
        EXPECT_EQ(editable, window.precision_row.is_sensitive());
        EXPECT_EQ(editable, window.rule_box.is_sensitive());
        EXPECT_EQ(editable, window.lambda_min_entry.is_sensitive());
        EXPECT_EQ(editable, window.lambda_max_entry.is_sensitive());
    }

    void expect_state(const char* button, const char* progress)
    {
        EXPECT_EQ(button, window.but_execute.get_label());
        if (std::string(progress) == "Done")
            EXPECT_PRED1(is_done_text, window.progress_bar.get_text());
        else
            EXPECT_EQ(progress, window.progress_bar.get_text());
    }

    ScriptedDialogs dialogs;
    RunProbe window{dialogs};
};

TEST_F(MainWindowRun, ToModelIsTheDefaultModelOfAFreshWindow)
{
    for (int method : {SMAA_TRI, SMAA_III, SMAA_3}) {
        SCOPED_TRACE(method);
        window.choose(method);
        drain();
        EXPECT_TRUE(window.to_model() == make_default_model(method, 3, 3, 3));
    }
}

TEST_F(MainWindowRun, ToModelCarriesTheRunSettingsAndPreferenceKind)
{
    window.choose(SMAA_TRI);
    window.iterations_combo.set_active(2);
    window.rule_combo.set_active(1);
    window.lambda_min_entry.set_value(0.6);
    window.lambda_max_entry.set_value(0.8);
    window.ip_ord_button.clicked();
    const Model m = window.to_model();
    EXPECT_EQ("50000", m.iterations);
    EXPECT_TRUE(m.optimistic);
    EXPECT_EQ(0.6, m.lambda_min);
    EXPECT_EQ(0.8, m.lambda_max);
    EXPECT_TRUE(m.ord_prefs_active);
    EXPECT_FALSE(m.card_prefs_active);
    EXPECT_FALSE(m.ex_prefs_active);
}

// Completion, the figures of the core, and "Re-execute" giving them again.
TEST_F(MainWindowRun, EachMethodRunsToCompletionWithTheCoreFiguresAndRerunsIdentically)
{
    for (int method : {SMAA_2, SMAA_TRI, SMAA_III, SMAA_3}) {
        SCOPED_TRACE(method);
        choose_with_uncertain_model(method);
        const SimulationTables expected = core_tables();

        window.execute_to_the_end();
        expect_state("Re-execute", "Done");
        EXPECT_EQ(1.0, window.progress_bar.get_fraction());
        EXPECT_FALSE(window.running);
        EXPECT_FALSE(window.sim_thread.joinable());
        expect_editable(true);
        expect_shown(expected);

        window.execute_to_the_end();
        expect_state("Re-execute", "Done");
        expect_shown(expected);
    }
}

// The confidence factors' pass shows its own progress, a cancel in it keeps
// the run's figures whole and the factors so far, and the check box skips it.
TEST_F(MainWindowRun, TheConfidencePassHasItsProgressAndCanBeCancelledOrSkipped)
{
    choose_with_uncertain_model(SMAA_2);
    window.iterations_combo.set_active(0); // 10000
    // Held while it stores the figures of 300, before their count: the
    // window shows those of 200.
    window.execute_and_pause_in_confidence_pass_at(300);
    drain();
    EXPECT_EQ("Confidence factors: 2 %", window.progress_bar.get_text());
    EXPECT_DOUBLE_EQ(0.02, window.progress_bar.get_fraction());
    EXPECT_TRUE(window.results_view.get_export_button().is_sensitive()) << "the run's own tables are complete";

    window.but_execute.clicked();
    drain();
    expect_state("Execute", "Done; confidence factors stopped");
    const std::vector<LabelledTable>& shown = window.results_view.get_results();
    ASSERT_EQ(5u, shown.size());
    EXPECT_EQ("Confidence factors (of the first 300 of 10000 iterations)", shown[2].title);
    EXPECT_EQ("Confidence factors (of the first 300 of 10000 iterations) and holistic acceptability indices",
              window.measures_label.get_text());
    SimulationTables whole = core_tables();
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(whole.rank(a, k), window.smaa3_rank_table.get_value(a, k));

    window.confidence_check.set_active(false);
    window.execute_to_the_end();
    expect_state("Re-execute", "Done");
    std::vector<std::string> keys;
    for (const LabelledTable& t : window.results_view.get_results())
        keys.push_back(t.key);
    EXPECT_EQ((std::vector<std::string>{"smaa2_rank", "central_weights", "holistic", "central_iterations"}), keys);
    EXPECT_EQ("Confidence factors and holistic acceptability indices", window.measures_label.get_text());
    for (int a = 0; a < 3; ++a)
        EXPECT_TRUE(std::isnan(window.measures_table.get_value(a, 0))) << "no confidence factors: \"-\"";
}

// Figures of an older state of the model say so, and come back to "Done"
// when the edit is undone; a new size or an opened model drops them: an
// empty bar, "Execute", and the chart says there is nothing yet.
TEST_F(MainWindowRun, ResultsOfAnOlderModelSayItAndAnotherModelHasNone)
{
    const char* const stale = "Done - the model has changed since this run";
    choose_with_uncertain_model(SMAA_TRI);
    window.execute_to_the_end();
    expect_state("Re-execute", "Done");

    window.go_to(Page::measurements);
    window.meas_table.set_measurement(11, 0, 0);
    window.go_to(Page::execute);
    expect_state("Re-execute", stale);
    window.go_to(Page::measurements);
    window.meas_table.set_measurement(10, 0, 0);
    window.go_to(Page::execute);
    expect_state("Re-execute", "Done");
    for (const std::function<void()>& edit : std::vector<std::function<void()>>{
             [&] { window.iterations_combo.set_active(1); }, [&] { window.rule_combo.set_active(1); },
             [&] { window.lambda_min_entry.set_text("0.7"); }}) {
        edit();
        expect_state("Re-execute", stale);
        window.execute_to_the_end();
        expect_state("Re-execute", "Done");
    }

    const ScratchFolder dir;
    const std::string file = dir.path("m.tvk");
    write_model_file(window.to_model(), file);
    for (const std::function<void()>& drop : std::vector<std::function<void()>>{
             [&] { window.noc_combo.set_active(3); }, [&] { window.noa_combo.set_active(5); },
             [&] { window.load_model(file); }, [&] { window.smaa3_button.set_active(true); },
             [&] { window.smaaIII_button.set_active(true); }}) {
        window.execute_to_the_end();
        expect_state("Re-execute", "Done");
        drop();
        drain();
        expect_state("Execute", "Inactive");
        EXPECT_EQ(0.0, window.progress_bar.get_fraction());
        EXPECT_TRUE(window.results_view.get_results().empty());
        EXPECT_EQ(nullptr, window.results_view.get_chart_area().get_table());
        expect_no_tables_shown();
    }
}

// Undo that takes the method back with the model: no table of the run of
// the other method stays on screen.
TEST_F(MainWindowRun, UndoThatChangesTheMethodLeavesNoTablesOfTheRun)
{
    choose_with_uncertain_model(SMAA_III);
    window.execute_to_the_end();
    window.go_to(Page::measurements);
    window.meas_table.widget_of({0, 0})->grab_focus();
    ASSERT_TRUE(window.edit_commands.paste_text("12\t13\n"));
    window.smaa2_button.set_active(true);
    expect_no_tables_shown();
    window.execute_to_the_end();
    EXPECT_FALSE(window.smaa3_rank_table.is_blank());

    dialogs.answer_message(Gtk::RESPONSE_YES); // "Undo the paste of 1 x 2 cells?"
    window.edit_commands.undo();
    drain();
    EXPECT_EQ(SMAA_III, window.method);
    expect_state("Execute", "Inactive");
    expect_no_tables_shown();
}

// The worker stops at iteration 250 until the cancel: the notifications of
// 100 and 200 are handled while it runs, then "Cancel" joins it.
TEST_F(MainWindowRun, CancelAfter250IterationsLeavesTheFiguresOfIteration200)
{
    choose_with_uncertain_model(SMAA_TRI);
    const SimulationTables at_200 = core_tables(200);

    window.execute_and_pause_at(250);
    drain();
    // The time left shows once a second has passed (not always the case here).
    EXPECT_EQ("Cancel", window.but_execute.get_label());
    EXPECT_EQ(0u, window.progress_bar.get_text().find("Processing... 2 %")) << window.progress_bar.get_text();
    EXPECT_DOUBLE_EQ(0.02, window.progress_bar.get_fraction());
    expect_editable(false);

    window.but_execute.clicked();
    EXPECT_FALSE(window.sim_thread.joinable());
    drain();
    expect_state("Execute", "Inactive");
    EXPECT_DOUBLE_EQ(0.02, window.progress_bar.get_fraction());
    expect_editable(true);
    expect_shown(at_200);
    EXPECT_EQ(1u, dialogs.messages.size()); // the welcome only

    // A new run after the cancel starts from the seed again.
    const SimulationTables full = core_tables();
    window.execute_to_the_end();
    expect_state("Re-execute", "Done");
    expect_shown(full);
}

// The tables on screen at "Done" are the completed run's, pixel for pixel as
// a lone cell draws each value, though the redraws after the figures of a
// cancelled run paint only the cells whose text or colour changed.
TEST_F(MainWindowRun, TheTablesOnScreenAtDoneAreThoseOfTheCompletedRun)
{
    choose_with_uncertain_model(SMAA_III);
    window.execute_and_pause_at(250);
    draw_now();
    window.but_execute.clicked();
    draw_now();
    window.execute_to_the_end();
    draw_now();

    Gtk::Window alone_window;
    ClassificationCell alone;
    alone_window.add(alone);
    alone_window.show_all();
    int compared = 0;
    for (ResultsTable* t : {&window.iii_rank_table, &window.pairwise_table, &window.incomp_table}) {
        Glib::RefPtr<Gdk::Window> cells = t->get_cells().get_window();
        GdkRegion* visible = gdk_drawable_get_visible_region(cells->gobj());
        for (int a = 0; a < 3; ++a) {
            for (int k = 0; k < 3; ++k) {
                const Gdk::Rectangle area = t->get_cell_area(a, k);
                GdkRectangle r{area.get_x(), area.get_y(), area.get_width(), area.get_height()};
                if (gdk_region_rect_in(visible, &r) != GDK_OVERLAP_RECTANGLE_IN)
                    continue;
                alone.set_value(t->get_value(a, k));
                alone.queue_draw();
                draw_now();
                auto shot = [&](const Glib::RefPtr<Gdk::Window>& from, int x, int y) {
                    return Gdk::Pixbuf::create(Glib::RefPtr<Gdk::Drawable>(from), x, y, r.width, r.height);
                };
                Glib::RefPtr<Gdk::Pixbuf> shown = shot(cells, r.x, r.y), expected = shot(alone.get_window(), 0, 0);
                const size_t bytes = static_cast<size_t>(shown->get_rowstride()) * shown->get_height();
                EXPECT_EQ(0, std::memcmp(shown->get_pixels(), expected->get_pixels(), bytes))
                    << t->get_corner_name() << " " << a << ", " << k << ": " << t->get_value(a, k);
                ++compared;
            }
        }
        gdk_region_destroy(visible);
    }
    EXPECT_GE(compared, 9) << "the rank acceptabilities at least are in view";
}

// A run stopped before its first publication: the previous figures stay.
TEST_F(MainWindowRun, CancelBeforeTheFirstPublicationKeepsThePreviousFigures)
{
    choose_with_uncertain_model(SMAA_III);
    window.execute_to_the_end();
    const SimulationTables full = core_tables();

    window.execute_and_pause_at(50);
    window.but_execute.clicked();
    drain();
    expect_state("Execute", "Inactive");
    EXPECT_EQ(1.0, window.progress_bar.get_fraction());
    expect_shown(full);
}

TEST_F(MainWindowRun, RefusedModelsShowTheCoreMessageAndStayIdle)
{
    struct Case
    {
        const char* what;
        std::function<void(RunProbe&)> set_up;
    };
    const Case cases[] = {
        {"exact weights all zero", [](RunProbe& w) { w.ip_ex_button.clicked(); }},
        {"lower bounds above 1",
         [](RunProbe& w) {
             CardinalPreferencesBlock b = w.card_prefs_table.get_block();
             for (CardinalPreference& p : b.criteria) {
                 p.has_lower = true;
                 p.lower = 0.4;
             }
             w.card_prefs_table.set_block(b);
             w.ip_card_button.clicked();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs d;
        RunProbe w(d);
        w.choose(SMAA_III);
        c.set_up(w);
        const std::string expected = problems_text(check_model_for_run(w.to_model()));
        ASSERT_FALSE(expected.empty());

        w.but_execute.clicked();
        drain();
        ASSERT_EQ(2u, d.messages.size()); // the welcome, then the refusal
        EXPECT_EQ(Gtk::MESSAGE_ERROR, d.messages[1].type);
        EXPECT_EQ(expected, d.messages[1].secondary);
        EXPECT_FALSE(w.running);
        EXPECT_FALSE(w.sim_thread.joinable());
        EXPECT_EQ("Execute", w.but_execute.get_label());
        EXPECT_EQ("Inactive", w.progress_bar.get_text());
        for (int i = 0; i < w.notebook.get_n_pages(); ++i)
            EXPECT_TRUE(w.notebook.get_nth_page(i)->is_sensitive()) << i;
    }
}

TEST_F(MainWindowRun, EveryRuleTheModelBreaksIsListedInOneBox)
{
    // Twelve discrete cells whose maximum is below their minimum: the box
    // names ten and says how many more there are; nothing runs.
    Model m = make_default_model(SMAA_III, 12, 1, 2);
    set_criterion_type(m, 0, CRIT_UNIF_DISCRETE);
    for (int r = 0; r < 12; ++r)
        m.meas.at(r, 0) = 5;
    const ScratchFolder dir;
    write_model_file(m, dir.path("check.tvk"));
    window.load_model(dir.path("check.tvk"));
    const std::size_t shown = dialogs.messages.size();
    window.but_execute.clicked();
    drain();
    ASSERT_EQ(shown + 1, dialogs.messages.size());
    const MessageRequest& box = dialogs.messages[shown];
    EXPECT_EQ("The model cannot be run", box.primary);
    const std::string text = box.secondary;
    EXPECT_EQ(
        0u, text.find("Alternative 'Alternative 1', criterion 'Criterion 1': the maximum 0 is below the minimum 5\n"));
    EXPECT_NE(std::string::npos, text.find("'Alternative 10'"));
    EXPECT_EQ(std::string::npos, text.find("'Alternative 11'"));
    EXPECT_EQ("\nand 2 more", text.substr(text.size() - 11));
    EXPECT_FALSE(window.running);
    EXPECT_EQ("Execute", window.but_execute.get_label());
}

// Upper bounds 0.3 and 0.7 leave the single weight vector (0.3, 0.7), which
// no rejection draw meets exactly: the run gives every iteration that vector
// and ends as any other.
TEST_F(MainWindowRun, BoundsThatLeaveOneWeightVectorRunToTheEnd)
{
    window.choose(SMAA_III);
    window.noc_combo.set_active(1); // 2 criteria
    drain();
    CardinalPreferencesBlock b = window.card_prefs_table.get_block();
    ASSERT_EQ(2u, b.criteria.size());
    b.criteria[0].has_upper = true;
    b.criteria[0].upper = 0.3;
    b.criteria[1].has_upper = true;
    b.criteria[1].upper = 0.7;
    window.card_prefs_table.set_block(b);
    window.ip_card_button.clicked();
    window.go_to(Page::execute);
    drain();

    window.execute_to_the_end();
    expect_state("Re-execute", "Done");
    EXPECT_EQ(1u, dialogs.messages.size()); // the welcome only
    expect_shown(core_tables());
}

// The seed: a model's own, kept in its file, marks the model changed, and
// gives the figures of the core with that seed. Bounds that need hit-and-run
// say so under the precision line.
TEST_F(MainWindowRun, TheSeedIsTheModelsAndHitAndRunIsNamed)
{
    choose_with_uncertain_model(SMAA_3);
    window.go_to(Page::execute);
    drain();
    EXPECT_EQ("666", window.seed_entry.get_text());
    EXPECT_EQ(DEFAULT_SEED, window.to_model().seed);
    window.clear_changed_info();
    window.seed_entry.set_text("4294967295");
    EXPECT_TRUE(window.changed);
    window.seed_entry.set_text("4294967296"); // beyond the range: refused
    EXPECT_EQ("4294967295", window.seed_entry.get_text());
    window.seed_entry.set_text("12345");
    EXPECT_EQ(12345u, window.to_model().seed);
    // Saved and opened again.
    const ScratchFolder dir;
    write_model_file(window.to_model(), dir.path("seed.tvk"));
    window.seed_entry.set_text("1");
    window.load_model(dir.path("seed.tvk"));
    EXPECT_EQ("12345", window.seed_entry.get_text());
    EXPECT_FALSE(window.changed);

    window.execute_to_the_end();
    expect_shown(core_tables());
    Model other = window.to_model();
    other.seed = DEFAULT_SEED;
    SimulationSnapshot s = make_simulation_snapshot(other);
    std::atomic<bool> run{true};
    SimulationObserver quiet;
    EXPECT_NE(window.smaa3_rank_table.get_value(0, 0), run_simulation(s, run, quiet, 1).tables.rank(0, 0))
        << "another seed, other figures";
    EXPECT_EQ(std::string::npos, window.results_view.get_precision_label().get_text().find("hit-and-run"));

    // Upper bounds of 0.35 on three criteria leave 0.25 % of the weights.
    CardinalPreferencesBlock b = window.card_prefs_table.get_block();
    for (CardinalPreference& p : b.criteria) {
        p.has_upper = true;
        p.upper = 0.35;
    }
    window.card_prefs_table.set_block(b);
    window.ip_card_button.clicked();
    window.go_to(Page::execute);
    drain();
    window.execute_to_the_end();
    expect_state("Re-execute", "Done");
    expect_shown(core_tables());
    const std::string label = window.results_view.get_precision_label().get_text();
    EXPECT_EQ(precision_line(10000) + "\n" + weight_sampling_note(make_simulation_snapshot(window.to_model())), label);
    EXPECT_NE(std::string::npos, label.find("\nWeights are drawn by hit-and-run: the bounds leave ")) << label;
}

// The precision stop: a check and its points under the iterations row, the
// model's (saved, opened, an edit), ending the run where the core ends it
// and saying so; each acceptability cell's tooltip gives its own half-width.
TEST_F(MainWindowRun, APrecisionStopIsTheModelsEndsTheRunAndEachCellShowsItsHalfWidth)
{
    choose_with_uncertain_model(SMAA_III);
    PrecisionRow& row = window.precision_row;
    const std::vector<Gtk::Widget*> contents = window.execute_contents();
    ASSERT_GE(contents.size(), 2u);
    EXPECT_EQ(&row, contents[1]) << "right under the iterations";
    EXPECT_TRUE(row.is_visible());
    EXPECT_FALSE(row.get_check().get_active());
    EXPECT_FALSE(row.get_points().is_sensitive());
    EXPECT_EQ("1.00", row.get_points().get_text());
    EXPECT_EQ(0.0, window.to_model().precision);

    window.clear_changed_info();
    row.get_check().set_active(true);
    EXPECT_TRUE(window.changed);
    EXPECT_TRUE(row.get_points().is_sensitive());
    EXPECT_EQ(1.0, window.to_model().precision);
    window.clear_changed_info();
    row.get_points().set_value(2.5);
    EXPECT_TRUE(window.changed);
    EXPECT_EQ(2.5, window.to_model().precision);
    row.get_points().set_value(9); // beyond the range: held at 5
    EXPECT_EQ(5.0, window.to_model().precision);
    row.get_points().set_value(2.5);

    // Saved and opened again; a model without the stop turns it off.
    const ScratchFolder dir;
    write_model_file(window.to_model(), dir.path("stop.tvk"));
    Model off = window.to_model();
    off.precision = 0.0;
    write_model_file(off, dir.path("off.tvk"));
    window.load_model(dir.path("off.tvk"));
    EXPECT_FALSE(row.get_check().get_active());
    EXPECT_EQ(0.0, window.to_model().precision);
    window.load_model(dir.path("stop.tvk"));
    EXPECT_TRUE(row.get_check().get_active());
    EXPECT_EQ(2.5, window.to_model().precision);
    EXPECT_FALSE(window.changed);

    // The run ends where the core's does, with its figures, and says so.
    window.execute_to_the_end();
    expect_state("Re-execute", "Done");
    const SimulationTables core = core_tables();
    const int stop = core.iterations_done;
    EXPECT_LT(stop, 10000);
    EXPECT_EQ(stop, window.iterations_done.load());
    expect_shown(core);
    const std::string label = window.results_view.get_precision_label().get_text();
    EXPECT_EQ(precision_line(stop) + "\n" + precision_stop_text(core, 2.5), label);
    EXPECT_NE(std::string::npos,
              label.find("Stopped after " + std::to_string(stop)
                         + " iterations: every index within "
                           "\xC2\xB1"
                           "2.5 points (95 %)"));

    // Tooltips, at the middle of a cell in the coordinates the toolkit asks
    // with (the cells' own allocation).
    auto tip = [](ResultsTable& t, int r, int c) {
        const Gdk::Rectangle area = t.get_cell_area(r, c);
        const Gtk::Allocation cells = t.get_cells().get_allocation();
        return t
            .cell_tooltip_at(area.get_x() - cells.get_x() + area.get_width() / 2,
                             area.get_y() - cells.get_y() + area.get_height() / 2)
            .raw();
    };
    EXPECT_EQ(cell_half_width_text(core.rank(1, 2), stop), tip(window.iii_rank_table, 1, 2));
    EXPECT_EQ(cell_half_width_text(core.winning(0, 2), stop), tip(window.pairwise_table, 0, 2));
    EXPECT_EQ(cell_half_width_text(core.incomparable(2, 1), stop), tip(window.incomp_table, 2, 1));
    EXPECT_EQ("", tip(window.pairwise_table, 1, 1)) << "an alternative with itself";
    EXPECT_EQ("", tip(window.central_table, 0, 0)) << "no acceptability";
    EXPECT_EQ("", window.iii_rank_table.cell_tooltip_at(-5, -5));
}

TEST_F(MainWindowRun, QuitDuringARunStopsTheWorkerFirst)
{
    choose_with_uncertain_model(SMAA_III);
    window.execute_and_pause_at(150);
    dialogs.answer_message(Gtk::RESPONSE_REJECT); // close without saving
    window.on_menu_quit();
    EXPECT_FALSE(window.running);
    EXPECT_FALSE(window.sim_thread.joinable());
    EXPECT_FALSE(window.is_visible());
    drain();
    expect_state("Execute", "Inactive");
}

// The figures the window shows are the ones tavok-batch prints for the
// same model, read back from its exact CSV output.
TEST_F(MainWindowRun, ShowsTheFiguresTavokBatchPrintsForTheSameModel)
{
    choose_with_uncertain_model(SMAA_III);
    window.execute_to_the_end();
    ASSERT_PRED1(is_done_text, window.progress_bar.get_text());

    const ScratchFolder dir;
    const std::string model = dir.path("model.tvk");
    const std::string csv = dir.path("out.csv");
    write_model_file(window.to_model(), model);
    const std::string command = std::string(TAVOK_BINARY_DIR) + "/tools/tavok-batch --csv " + model + " > " + csv;
    ASSERT_EQ(0, std::system(command.c_str())) << command;

    // [key], a header line, then "name,v1,v2,..." per row.
    std::map<std::string, std::vector<std::vector<double>>> tables;
    std::ifstream in(csv);
    std::string line, key;
    bool header = false;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.front() == '[') {
            key = line.substr(1, line.size() - 2);
            header = true;
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<double> row;
        std::stringstream cells(line.substr(line.find(',') + 1));
        std::string cell;
        while (std::getline(cells, cell, ','))
            row.push_back(std::strtod(cell.c_str(), nullptr));
        tables[key].push_back(row);
    }

    const std::pair<const char*, ResultsTable*> shown[] = {
        {"iii_rank", &window.iii_rank_table},
        {"pairwise", &window.pairwise_table},
        {"incomp", &window.incomp_table},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.first);
        const auto& t = tables[s.first];
        ASSERT_EQ(3u, t.size());
        for (int a = 0; a < 3; ++a) {
            ASSERT_EQ(3u, t[a].size());
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(t[a][k], s.second->get_value(a, k)) << a << "," << k;
        }
    }
}

} // namespace

// MainWindow: run control. The worker thread runs the simulation over a
// snapshot taken here; this thread starts, cancels and joins it and shows
// its progress and results (the protocol itself is RunControl's).
#include "mainwindow.h"

#include "central_values.h"
#include "model_check.h"
#include "model_snapshot.h"
#include "precision.h"
#include "results_text.h"

#include <glibmm/main.h>

#include <cassert>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

// GUI thread: "Execute" / "Cancel" / "Re-execute".
void MainWindow::on_but_execute_clicked()
{
    if (running) {
        // The worker's final notification is handled after this returns.
        stop_run();
        return;
    }
    run_trace.run_started();
    // Read the pages here, on their own thread, before the worker exists.
    // The names the figures of this run will be of, whatever is renamed later.
    const Model model = to_model();
    if (!may_run(model))
        return;
    SimulationSnapshot snapshot = make_simulation_snapshot(model);
    snapshot.confidence = confidence_check.get_active();
    snapshot.held = hold_boxes.held();

    sensitivize_tabs(false);
    progress_bar.set_text(run_progress_text(0, snapshot.iterations_target, 0.0));
    but_execute.set_label("Cancel");
    set_run_settings_sensitive(false);
    results_view.set_running(true);
    run_method = method;
    // How the run draws its weights and what it holds, shown under the
    // precision line (after the precision stop's sentence, if any).
    run_weights_note = weight_sampling_note(snapshot);
    for (const std::string& held : {held_sources_note(snapshot), held_weights_note(snapshot)})
        if (!held.empty())
            run_weights_note += (run_weights_note.empty() ? "" : "\n") + held;
    run_precision = snapshot.precision;
    results_view.set_run_note(run_weights_note);
    run_alt_names = model.alt_names;
    run_cat_names = model.cat_names;
    run_crit_names = snapshot.criterion_names;
    run_confidence = snapshot.confidence && method_ranks(method);
    size_measure_tables(model);
    run_results_current = true;
    run_model = model;
    results_view.set_run(model, filename, held_sources_text(snapshot));
    run_completed = false;
    run_started_us = g_get_monotonic_time();
    confidence_started_us = 0;
    cadence.start(run_started_us);
    start_run(std::move(snapshot), run_threads);
    run_trace.worker_started();
}

// GUI thread, woken by the worker through `dispatcher`.
void MainWindow::update_runstatus()
{
    const RunStatus status = take_runstatus();
    switch (status.kind) {
    case RunStatus::completed:
        run_trace.run_completed();
        sensitivize_tabs(true);
        but_execute.set_label("Re-execute");
        but_execute.show();
        progress_bar.set_fraction(1.0);
        run_completed = true;
        run_done_text
            = std::string(done_text) + " in " + run_time_text((g_get_monotonic_time() - run_started_us) / 1e6);
        progress_bar.set_text(run_done_text);
        mark_stale_results(); // edits made during the run
        set_run_settings_sensitive(true);
        results_view.set_running(false);
        break;
    case RunStatus::stopped:
        but_execute.set_label("Execute");
        but_execute.show();
        // Stopped in the confidence factors' pass, the run's own figures
        // are whole.
        progress_bar.set_text(status.iterations_target > 0 && status.iterations_done == status.iterations_target
                                  ? "Done; confidence factors stopped"
                                  : "Inactive");
        // The fraction of the figures shown: those of the last publication,
        // whose own notification may have been folded into this one, or,
        // before the first, still those of the previous run.
        if (status.iterations_done > 0)
            progress_bar.set_fraction(status.fraction());
        set_run_settings_sensitive(true);
        sensitivize_tabs(true);
        results_view.set_running(false);
        run_trace.run_stopped();
        break;
    case RunStatus::progress:
        // The run's own tables are complete: they may be exported, copied
        // and charted while the pass goes on.
        if (status.in_confidence_pass() && confidence_started_us == 0) {
            confidence_started_us = g_get_monotonic_time();
            results_view.set_running(false);
        }
        run_status = status;
        cadence.notified();
        catch_up_with_run();
        break;
    }
    if (status.kind != RunStatus::progress) {
        redraw_timer.disconnect();
        cadence.clear();
        draw_results_now();
    }
    // Last: a real message box runs a main loop of its own, in which further
    // notifications may arrive; the window is idle by then.
    if (!status.message.empty())
        dialogs.run_message(
            this, MessageRequest{Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, "The run has stopped", status.message, true});
}

void MainWindow::set_run_settings_sensitive(bool sensitive)
{
    iterations_combo.set_sensitive(sensitive);
    seed_entry.set_sensitive(sensitive);
    rule_box.set_sensitive(sensitive);
    lambda_min_entry.set_sensitive(sensitive);
    lambda_max_entry.set_sensitive(sensitive);
    confidence_check.set_sensitive(sensitive);
    precision_row.set_sensitive(sensitive);
    hold_boxes.set_sensitive(sensitive);
    sources_button.set_sensitive(sensitive);
}

bool MainWindow::may_run(const Model& model)
{
    const std::vector<std::string> problems = check_model_for_run(model);
    if (!problems.empty()) {
        dialogs.run_message(this,
                            MessageRequest{Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, "The model cannot be run",
                                           problems_text(problems), true});
        return false;
    }
    return scales_row.may_run(dialogs, this, model);
}

// GUI thread: "Sources...".
void MainWindow::on_sources_clicked()
{
    if (running)
        return;
    const Model model = to_model();
    if (!may_run(model))
        return;
    if (!sources_dialog)
        sources_dialog.reset(new SourcesDialog(*this, dialogs));
    sources_dialog->start(make_simulation_snapshot(model), model.alt_names, model.cat_names, run_threads);
}

void MainWindow::size_measure_tables(const Model& model)
{
    assert(!running);
    // Resizing leaves the tables blank; otherwise the figures of the
    // previous run stay until this one publishes, as in the other tables
    // (a run cancelled before its first publication leaves them).
    const int w = model.no_alts(), nc = model.no_crit();
    if (central_table.get_no_alts() != w || central_table.get_no_cats() != nc)
        central_table.resize(w, nc);
    if (measures_table.get_no_alts() != w)
        measures_table.resize(w, 2);
    for (int a = 0; a < w; ++a) {
        central_table.set_alternative_name(a, model.alt_names[a]);
        measures_table.set_alternative_name(a, model.alt_names[a]);
    }
    for (int c = 0; c < nc; ++c)
        central_table.set_category_name(c, model.criteria.criteria[c].name);
}

std::vector<ResultsTable*> MainWindow::RunTables::all() const
{
    std::vector<ResultsTable*> tables;
    for (ResultsTable* t : {ranks, pairwise, incomparability, categories})
        if (t)
            tables.push_back(t);
    return tables;
}

MainWindow::RunTables MainWindow::result_tables_of(int for_method)
{
    RunTables tables;
    switch (for_method) {
    case SMAA_III:
        tables.ranks = &iii_rank_table;
        tables.pairwise = &pairwise_table;
        tables.incomparability = &incomp_table;
        break;
    case SMAA_2:
    case SMAA_3:
        tables.ranks = &smaa3_rank_table;
        break;
    case SMAA_TRI:
        tables.categories = &cat_accept_table;
        break;
    default:
        break;
    }
    return tables;
}

// Worker thread. ResultsTable::set_value only stores there; the redraw is
// draw_results_now's on the GUI thread.
void MainWindow::store_results(const SimulationTables& t)
{
    const RunTables tables = result_tables_of(t.method);
    for (int a = 0; a < t.no_alts; ++a) {
        for (int k = 0; k < t.no_alts; ++k) {
            if (tables.ranks)
                tables.ranks->set_value(a, k, t.rank(a, k));
            if (tables.pairwise)
                tables.pairwise->set_value(a, k, t.winning(a, k));
            if (tables.incomparability)
                tables.incomparability->set_value(a, k, t.incomparable(a, k));
        }
        for (int k = 0; tables.categories && k < t.no_cats; ++k)
            tables.categories->set_value(a, k, t.category(a, k));
    }
    if (!method_ranks(t.method))
        return;
    for (int a = 0; a < t.no_alts; ++a) {
        for (int c = 0; c < t.no_crit; ++c)
            central_table.set_value(a, c, t.central_weight(a, c));
        measures_table.set_value(a, 0, t.confidence.empty() ? std::nan("") : t.confidence[a]);
        measures_table.set_value(a, 1, t.holistic[a]);
    }
}

void MainWindow::catch_up_with_run()
{
    const gint64 now = g_get_monotonic_time();
    if (cadence.take_progress(now))
        show_run_progress(run_status);
    if (cadence.take_tables(now))
        draw_results_now();
    if (redraw_timer.connected() || !cadence.pending())
        return;
    const gint64 due = cadence.next_due();
    redraw_timer = Glib::signal_timeout().connect(sigc::mem_fun(*this, &MainWindow::on_redraw_timeout),
                                                  static_cast<unsigned>((due - now + 999) / 1000));
}

void MainWindow::show_run_progress(const RunStatus& status)
{
    const gint64 now = g_get_monotonic_time();
    progress_bar.set_fraction(status.fraction());
    const std::string text = status.in_confidence_pass()
        ? confidence_progress_text(status.confidence_done, status.confidence_target,
                                   (now - confidence_started_us) / 1e6)
        : run_progress_text(status.iterations_done, status.iterations_target, (now - run_started_us) / 1e6);
    if (progress_bar.get_text() != text)
        progress_bar.set_text(text);
}

void MainWindow::draw_results_now()
{
    cadence.tables_drawn(g_get_monotonic_time());
    for (ResultsTable* table : result_tables_of(run_method).all())
        table->redraw_values();
    central_table.redraw_values();
    measures_table.redraw_values();
    show_figures();
}

// The figures take a round trip: the worker stores every publication into
// the result tables' cells (store_results), and this reads them back into
// plain tables for the result view. The cells are the one place the worker
// and this thread share figures (each an untorn atomic value the worker
// writes before it publishes the count), so the export, the copy, the chart
// and the precision line always show exactly the numbers in the cells.
void MainWindow::show_figures()
{
    // The count first, then the values: the worker stores the values before
    // the count, so the figures read are at least as new as the count. After
    // the run (the worker joined) both are those of its last publication.
    const int done = iterations_done.load();
    if (!run_results_current || done <= 0)
        return;
    const int w = static_cast<int>(run_alt_names.size());
    const int cats = static_cast<int>(run_cat_names.size());
    const int nc = static_cast<int>(run_crit_names.size());
    SimulationTables t;
    t.reset(run_method, w, cats, nc, run_confidence);
    t.iterations_done = done;
    t.iterations_target = iterations_target.load();
    t.confidence_done = run_confidence ? confidence_done.load() : 0;
    t.confidence_target = run_confidence ? t.iterations_target : 0;
    const RunTables tables = result_tables_of(run_method);
    for (int a = 0; a < w; ++a) {
        if (tables.categories) {
            for (int k = 0; k < cats; ++k)
                t.category_acceptability[a * cats + k] = tables.categories->get_value(a, k);
            continue;
        }
        for (int c = 0; c < nc; ++c)
            t.central_weights[a * nc + c] = central_table.get_value(a, c);
        if (run_confidence)
            t.confidence[a] = measures_table.get_value(a, 0);
        t.holistic[a] = measures_table.get_value(a, 1);
        for (int k = 0; k < w; ++k) {
            t.rank_acceptability[a * w + k] = tables.ranks->get_value(a, k);
            if (tables.pairwise) {
                t.pairwise_winning[a * w + k] = tables.pairwise->get_value(a, k);
                t.incomparability[a * w + k] = tables.incomparability->get_value(a, k);
            }
        }
    }
    // How many iterations each alternative's central weights rest on.
    for (int a = 0; a < w && tables.ranks; ++a) {
        const int first = first_rank_iterations(t, a);
        central_table.set_row_tooltip(a,
                                      "The central weights of " + run_alt_names[a] + " rest on the "
                                          + std::to_string(first) + " of " + std::to_string(done)
                                          + " iterations in which it was ranked first.");
    }
    // The pass begins once the run's own iterations are done.
    const bool pass_begun = done >= t.iterations_target;
    // Where a precision stop left the run, once its own iterations are done.
    if (run_precision > 0.0) {
        std::string note = pass_begun ? precision_stop_text(t, run_precision) : std::string();
        if (!run_weights_note.empty())
            note += (note.empty() ? "" : "\n") + run_weights_note;
        results_view.set_run_note(note);
    }
    // A label's new text lays the window out again, even the same text.
    const std::string heading
        = measures_heading(pass_begun ? t.confidence_done : t.confidence_target, t.confidence_target);
    if (measures_label.get_text() != heading)
        measures_label.set_text(heading);
    results_view.show_results(make_result_tables(t, run_alt_names, run_cat_names, run_crit_names), done);
}

void MainWindow::drop_results()
{
    run_results_current = false;
    run_completed = false;
    results_view.clear_results();
    measures_label.set_text(measures_heading(0, 0));
    // While a worker writes into the tables they stay its; the window drops
    // results only with no run going on.
    if (running)
        return;
    // As before the first run: nothing of this model has run yet.
    progress_bar.set_fraction(0.0);
    progress_bar.set_text("Inactive");
    but_execute.set_label("Execute");
    clear_result_tables();
}

void MainWindow::clear_result_tables()
{
    assert(!running); // a worker may be writing into them
    for (ResultsTable* table : {&cat_accept_table, &iii_rank_table, &smaa3_rank_table, &pairwise_table, &incomp_table,
                                &central_table, &measures_table})
        table->clear();
}

std::string MainWindow::measures_heading(int confidence_done, int confidence_target)
{
    return confidence_title(confidence_done, confidence_target) + " and holistic acceptability indices";
}

void MainWindow::mark_stale_results()
{
    if (!run_completed || running)
        return;
    progress_bar.set_text(to_model() == run_model ? run_done_text : stale_text);
}

bool MainWindow::on_redraw_timeout()
{
    redraw_timer.disconnect(); // one shot: a new one may be needed below
    catch_up_with_run();
    return false;
}

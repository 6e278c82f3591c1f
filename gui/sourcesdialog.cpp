/*
 * Runs the sources analysis on a worker thread and shows it in a modal dialog. start resets the
 * heading, table and chart, then runs run_sources over a copy of the snapshot. The worker's
 * Observer stores progress in atomics and wakes the GUI thread through the dispatcher, with
 * notify_pending keeping at most one wake-up queued. on_notified updates the bar, or once running
 * is false joins the worker and shows the outcome. A completed outcome fills the list store,
 * points the chart area at the dialog's own chart and allows saving it as PNG.
 */
#include "sourcesdialog.h"

#include "results_text.h"

#include <gdkmm/window.h>
#include <glibmm/miscutils.h>

#include <cassert>

// ------------------------------------------------------------ the chart

void SourcesChartArea::set_chart(const SourcesChart* c)
{
    chart = c;
    // -1 matches no width, so the next allocation asks for the height again.
    sized_width = -1;
    const int width = get_allocation().get_width();
    // A height is requested at once only when the area already has a real width. The + 0.5 rounds
    // it, so 412.6 becomes 413; without a chart, -1 drops the request.
    set_size_request(-1, chart && width > 1 ? static_cast<int>(sources_chart_height(*chart, width) + 0.5) : -1);
    queue_draw();
}

void SourcesChartArea::on_size_allocate(Gtk::Allocation& allocation)
{
    Gtk::DrawingArea::on_size_allocate(allocation);
    // The height follows the width: asked again when the width changes.
    if (chart && allocation.get_width() != sized_width) {
        sized_width = allocation.get_width();
        set_size_request(-1, static_cast<int>(sources_chart_height(*chart, sized_width) + 0.5));
    }
}

bool SourcesChartArea::on_expose_event(GdkEventExpose* event)
{
    Glib::RefPtr<Gdk::Window> window = get_window();
    // An area without a window, not yet realized, draws nothing but still counts the event as
    // handled.
    if (!window)
        return true;
    cairo_t* cr = gdk_cairo_create(window->gobj());
    gdk_cairo_region(cr, event->region);
    // Drawing is clipped to the exposed region; the chart is still drawn whole within it.
    cairo_clip(cr);
    const Gtk::Allocation a = get_allocation();
    if (chart) {
        draw_sources_chart(cr, a.get_width(), a.get_height(), *chart);
        // draw_count counts chart drawings only, not the blank white fill.
        ++draw_count;
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    return true;
}

// ----------------------------------------------------------- the worker

// Worker thread: the runs' progress into the atomics, then a notification
// unless one is pending.
class SourcesDialog::Observer : public SourcesObserver
{
public:
    explicit Observer(SourcesDialog& d) : dialog(d) { }
    void progress(int run, int runs, int done, int target) override
    {
        dialog.run_count.store(runs);
        dialog.target.store(target);
        dialog.done.store(done);
        // run_index is stored last with release; on_notified loads it first with acquire, so the
        // counts stored before it are visible there.
        dialog.run_index.store(run, std::memory_order_release);
        // Emits only when no notification is pending; on_notified clears the flag before it reads.
        if (!dialog.notify_pending.exchange(true, std::memory_order_acq_rel))
            dialog.dispatcher.emit();
    }

private:
    SourcesDialog& dialog;
};

SourcesDialog::SourcesDialog(Gtk::Window& parent, Dialogs& d) : dialogs(d), close_button("Cancel")
{
    set_title("Uncertainty by source");
    set_transient_for(parent);
    set_modal(true);
    set_default_size(760, 600);
    set_border_width(8);
    heading.set_alignment(0.0, 0.5);
    heading.set_line_wrap(true);
    status.set_alignment(0.0, 0.5);
    note.set_alignment(0.0, 0.5);
    table_scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    chart_scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    table_scroll.add(table);
    chart_scroll.add(chart_area);
    notebook.append_page(table_scroll, "Table");
    notebook.append_page(chart_scroll, "Chart");
    store = Gtk::ListStore::create(columns);
    table.set_model(store);
    buttons.set_layout(Gtk::BUTTONBOX_END);
    buttons.set_spacing(6);
    buttons.pack_start(save_chart_button, Gtk::PACK_SHRINK);
    buttons.pack_start(close_button, Gtk::PACK_SHRINK);
    box.set_spacing(6);
    box.pack_start(heading, Gtk::PACK_SHRINK);
    box.pack_start(progress, Gtk::PACK_SHRINK);
    box.pack_start(status, Gtk::PACK_SHRINK);
    box.pack_start(notebook, Gtk::PACK_EXPAND_WIDGET);
    box.pack_start(note, Gtk::PACK_SHRINK);
    box.pack_start(buttons, Gtk::PACK_SHRINK);
    add(box);
    close_button.signal_clicked().connect(sigc::mem_fun(*this, &SourcesDialog::on_close_clicked));
    save_chart_button.signal_clicked().connect(sigc::mem_fun(*this, &SourcesDialog::on_save_chart_clicked));
    dispatcher.connect(sigc::mem_fun(*this, &SourcesDialog::on_notified));
}

SourcesDialog::~SourcesDialog()
{
    running.store(false);
    if (worker.joinable())
        worker.join();
}

void SourcesDialog::start(const SimulationSnapshot& s, const std::vector<std::string>& alt_names,
                          const std::vector<std::string>& cat_names, int threads)
{
    assert(!is_running());
    // Copied into the member because the worker reads it after start returns.
    snapshot = s;
    chart = SourcesChart();
    chart.alt_names = alt_names;
    chart.cat_names = cat_names;
    shown = false;
    chart_area.set_chart(nullptr);
    store->clear();
    // The columns depend on the method and result, so they are rebuilt by fill_table after each
    // run.
    for (Gtk::TreeViewColumn* c : table.get_columns())
        table.remove_column(*c);
    const bool tri = s.method == SMAA_TRI;
    heading.set_markup(
        std::string("<b>") + (tri ? "Acceptability of the most likely category" : "First-rank acceptability")
        + ", by source of uncertainty</b>\n"
        + (tri ? "Each alternative's acceptability for the category it most likely belongs to"
               : "Each alternative's acceptability for rank 1")
        + " with everything uncertain, with each source alone uncertain and the others held at "
          "their central values, and "
        + (tri ? "its category" : "its rank") + " with everything held. " + std::to_string(s.iterations_target)
        + " iterations a run, seed " + std::to_string(s.seed) + ".");
    status.set_text("");
    note.set_text("");
    progress.set_fraction(0.0);
    progress.set_text("Starting");
    progress.show();
    close_button.set_label("Cancel");
    save_chart_button.set_sensitive(false);
    show_all();

    // Reset before the worker starts; the worker writes it, and the GUI thread reads it only after
    // join in finish.
    outcome = SourcesOutcome();
    run_index.store(0);
    run_count.store(sources_runs(s.method));
    done.store(0);
    target.store(s.iterations_target);
    running.store(true);
    worker = std::thread([this, threads] {
        Observer observer(*this);
        outcome = run_sources(snapshot, running, observer, threads);
        // Release after outcome is written, then one notification; a notification still pending
        // does the same job, since its handler sees running false and finishes.
        running.store(false, std::memory_order_release);
        if (!notify_pending.exchange(true, std::memory_order_acq_rel))
            dispatcher.emit();
    });
}

void SourcesDialog::on_notified()
{
    // Cleared before anything is read, so a store the worker makes after this point gets a new
    // wake-up.
    notify_pending.exchange(false, std::memory_order_acq_rel);
    // After cancel or finish has joined, the worker's last emit still arrives and stops here.
    if (!worker.joinable())
        return; // a notification the end was already shown for
    if (!running.load(std::memory_order_acquire)) {
        finish();
        return;
    }
    const int run = run_index.load(std::memory_order_acquire);
    // max(1, ...) keeps a zero target from dividing by zero.
    const int runs = run_count.load(), d = done.load(), t = std::max(1, target.load());
    // Run 0 has everything uncertain; run k holds source k - 1 of method_sources alone uncertain.
    const std::string what = run == 0 ? "everything uncertain"
                                      : source_name(method_sources(snapshot.method)[run - 1]) + " alone uncertain";
    // Run index 1 of 3 with 500 of 1000 done gives (1 + 0.5) / 3 = 0.5 and the text "Run 2 of 3,
    // ...: 50 %", with the percentage rounded down.
    progress.set_fraction((run + static_cast<double>(d) / t) / runs);
    progress.set_text("Run " + std::to_string(run + 1) + " of " + std::to_string(runs) + ", " + what + ": "
                      + std::to_string(d * 100 / t) + " %");
}

void SourcesDialog::finish()
{
    // A second call, for example cancel after the end was shown, does nothing.
    if (!worker.joinable())
        return;
    worker.join();
    show_outcome();
}

void SourcesDialog::cancel()
{
    // Clearing running first lets the join in finish return once the worker stops.
    running.store(false);
    finish();
}

void SourcesDialog::show_outcome()
{
    close_button.set_label("Close");
    switch (outcome.status) {
    case SimulationStatus::completed:
        progress.hide();
        // The chart area keeps a pointer to the member chart, which start clears before the next
        // run replaces it.
        chart.result = outcome.result;
        // shown gates on_save_chart_clicked: only a completed outcome can be saved.
        shown = true;
        fill_table();
        chart_area.set_chart(&chart);
        note.set_text(sources_weights_note(chart.result));
        save_chart_button.set_sensitive(true);
        break;
    case SimulationStatus::cancelled:
        progress.set_text("Cancelled");
        status.set_text("The runs were cancelled: there is no table");
        break;
    case SimulationStatus::refused:
        progress.set_text("Stopped");
        status.set_text("The runs cannot be made: " + outcome.message);
        break;
    }
}

void SourcesDialog::fill_table()
{
    const SourcesResult& r = chart.result;
    std::vector<std::string> titles{"Alternative"};
    for (std::string c : sources_columns(r)) {
        // Capitalises the first letter of a copy of each column heading.
        c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
        titles.push_back(c);
    }
    for (std::size_t k = 0; k < titles.size(); ++k) {
        table.append_column(titles[k], columns.text[k]);
        // Figures to the right, names to the left.
        Gtk::CellRenderer* cell = table.get_column(static_cast<int>(k))->get_first_cell_renderer();
        // Column 0 is left-aligned, and for SMAA_TRI so are column 1 and the last one; every other
        // column is right-aligned. With four titles under SMAA_TRI, only column 2 is
        // right-aligned.
        const bool name = k == 0 || (r.method == SMAA_TRI && (k == 1 || k + 1 == titles.size()));
        cell->set_property("xalign", name ? 0.0f : 1.0f);
    }
    for (int a = 0; a < r.no_alts; ++a) {
        Gtk::TreeModel::Row row = *store->append();
        row[columns.text[0]] = chart.alt_names[a];
        // The cells follow the name, so cell k goes into column k + 1.
        const std::vector<std::string> cells = sources_row(r, a, chart.cat_names, 0);
        for (std::size_t k = 0; k < cells.size(); ++k)
            row[columns.text[k + 1]] = cells[k];
    }
}

std::vector<std::string> SourcesDialog::headings()
{
    std::vector<std::string> out;
    for (Gtk::TreeViewColumn* c : table.get_columns())
        out.push_back(c->get_title());
    return out;
}

std::vector<std::vector<std::string>> SourcesDialog::rows()
{
    std::vector<std::vector<std::string>> out;
    // The column count comes from the view, so each row has as many cells as headings returns;
    // before a completed run both are empty.
    const std::size_t n = table.get_columns().size();
    for (const Gtk::TreeModel::Row& row : store->children()) {
        std::vector<std::string> cells;
        for (std::size_t k = 0; k < n; ++k)
            cells.push_back(Glib::ustring(row[columns.text[k]]));
        out.push_back(cells);
    }
    return out;
}

void SourcesDialog::on_close_clicked()
{
    // While running, the button cancels and the dialog stays open to show that the runs were
    // cancelled.
    if (is_running()) {
        cancel();
        return;
    }
    hide();
}

bool SourcesDialog::on_delete_event(GdkEventAny*)
{
    if (is_running())
        cancel();
    hide();
    // Returning true stops the default handling, so the window is only hidden and can be started
    // again.
    return true;
}

void SourcesDialog::on_save_chart_clicked()
{
    if (!shown)
        return;
    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_SAVE;
    request.title = "Save Chart of the Sources";
    request.filters = {{"PNG images", "*.png"}};
    request.initial_filename = last_chart_name;
    const FileChoice choice = dialogs.choose_file(this, request);
    // A cancelled chooser or an empty name saves nothing.
    if (choice.response != Gtk::RESPONSE_OK || choice.filename.empty())
        return;
    std::string path = choice.filename;
    // Only the base name is checked: "report" becomes "report.png", while "a.b" is kept as it is.
    if (Glib::path_get_basename(path).find('.') == std::string::npos)
        path += ".png";
    // Remembered before saving, so the name is offered again even after a failure.
    last_chart_name = path;
    try {
        save_sources_chart(path, chart);
    } catch (const std::string& error) {
        dialogs.file_error(this, "The chart could not be saved", path, error);
    }
}

/*
 * Shows a run's LabelledTables either on a tables page, a widget supplied by set_tables_view, or
 * on a chart page. On that page, ChartArea draws the acceptability chart and, when a
 * "central_weights" table is present, a second chart below it. set_run records the model and run
 * details that exports carry, and show_results replaces the tables, refreshes the charts and the
 * precision line, and updates which buttons can be used. set_running makes the export, copy and
 * save-chart buttons unusable while a run goes on. Those buttons write the current results as CSV,
 * as text on the clipboard, or as a chart image, choosing the file through Dialogs and showing any
 * failure thrown as std::string.
 */
#include "resultsview.h"

#include "acceptability_chart.h"
#include "tavok_version.h"

#include <gdk/gdk.h>
#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/window.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

const char* const ResultsView::export_title = "Export results";
const char* const ResultsView::export_error = "The results could not be exported";
const char* const ResultsView::save_chart_title = "Save chart";
const char* const ResultsView::save_chart_error = "The chart could not be saved";

// ---- ChartArea

const char* const ChartArea::no_results_text = "No results yet";

ChartArea::ChartArea()
{
    // The height stays -1 until a table and an allocated width give one.
    set_size_request(min_width, -1);
}

void ChartArea::set_table(const LabelledTable* t)
{
    // The table is referred to, not copied: it must outlive this setting, which is why
    // show_results sets null before replacing its results. Null draws "No results yet".
    table = t;
    // Forgets the width last sized for, so request_height recomputes even when the width is
    // unchanged.
    sized_width = -1;
    if (get_realized())
        request_height(get_allocation().get_width());
    queue_draw();
}

// The chart's height follows the width it is given (the legend wraps), so
// the request is renewed whenever the width changes; the width itself
// follows the scrolled window, so this settles after one round.
void ChartArea::request_height(int width)
{
    // An allocation at the width already sized for asks for nothing new, which ends the
    // request/allocate round.
    if (width == sized_width)
        return;
    sized_width = width;
    // Without a table, height -1 leaves the height to the packing.
    const int height = table ? static_cast<int>(std::ceil(acceptability_chart_height(*table, width))) : -1;
    set_size_request(min_width, height);
}

void ChartArea::on_size_allocate(Gtk::Allocation& allocation)
{
    Gtk::DrawingArea::on_size_allocate(allocation);
    request_height(allocation.get_width());
}

bool ChartArea::on_expose_event(GdkEventExpose* event)
{
    Glib::RefPtr<Gdk::Window> window = get_window();
    if (!window)
        return true;
    ++draw_count;
    const Gtk::Allocation a = get_allocation();
    cairo_t* cr = gdk_cairo_create(window->gobj());
    // Clipped to the exposed region; the white paint covers everything under it, including space
    // below a shorter chart.
    gdk_cairo_region(cr, event->region);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (table) {
        // At the height its data needs, not stretched over a taller window.
        drawn_height
            = std::min(a.get_height(), static_cast<int>(std::ceil(acceptability_chart_height(*table, a.get_width()))));
        draw_acceptability_chart(cr, a.get_width(), drawn_height, *table);
    } else {
        drawn_height = 0;
        Glib::RefPtr<Pango::Layout> layout = create_pango_layout(no_results_text);
        int w = 0, h = 0;
        layout->get_pixel_size(w, h);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        // Centred horizontally, 20 pixels from the top; std::max keeps the text at the left edge
        // when it is wider than the area.
        cairo_move_to(cr, std::max(0, (a.get_width() - w) / 2), 20);
        pango_cairo_show_layout(cr, layout->gobj());
    }
    cairo_destroy(cr);
    return true;
}

// ---- ResultsView

ResultsView::ResultsView(Dialogs& d)
    : dialogs(d), tables_button("Tables"), chart_button("Chart"), export_button("Export..."), copy_button("Copy"),
      save_chart_button("Save chart...")
{
    // In a two-button radio group, choosing either button toggles tables_button, so this one
    // handler sees every switch.
    Gtk::RadioButton::Group group = tables_button.get_group();
    chart_button.set_group(group);
    tables_button.set_active(true);
    tables_button.signal_toggled().connect(sigc::mem_fun(*this, &ResultsView::on_switch_toggled));
    export_button.signal_clicked().connect(sigc::mem_fun(*this, &ResultsView::on_export_clicked));
    copy_button.signal_clicked().connect(sigc::mem_fun(*this, &ResultsView::on_copy_clicked));
    save_chart_button.signal_clicked().connect(sigc::mem_fun(*this, &ResultsView::on_save_chart_clicked));

    controls.pack_start(tables_button, Gtk::PACK_SHRINK, 5);
    controls.pack_start(chart_button, Gtk::PACK_SHRINK, 5);
    // pack_end places the first packed widget rightmost, so the buttons read Export, Copy, Save
    // chart from left to right.
    controls.pack_end(save_chart_button, Gtk::PACK_SHRINK, 5);
    controls.pack_end(copy_button, Gtk::PACK_SHRINK, 5);
    controls.pack_end(export_button, Gtk::PACK_SHRINK, 5);

    chart_scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    // The acceptability chart fills the view (its "No results yet" too)
    // unless the central weights' chart follows it.
    charts_box.pack_start(chart_area, Gtk::PACK_EXPAND_WIDGET, 0);
    charts_box.pack_start(central_chart_area, Gtk::PACK_SHRINK, 0);
    chart_scroll.add(charts_box);
    // The notebook without tabs or border serves only as a switch between the two pages the radio
    // buttons select.
    pages.set_show_tabs(false);
    pages.set_show_border(false);
    pages.append_page(tables_holder);
    pages.append_page(chart_scroll);

    precision_label.set_alignment(0.0, 0.5);
    precision_label.set_tooltip_text("How far each percentage may lie from the value endless iterations would give.");
    pack_start(controls, Gtk::PACK_SHRINK, 0);
    pack_start(pages, Gtk::PACK_EXPAND_WIDGET, 0);
    pack_start(precision_label, Gtk::PACK_SHRINK, 5);
    set_legend(false);
    legend_label.set_alignment(0.0, 0.5);
    legend_label.set_line_wrap(true);
    pack_start(legend_label, Gtk::PACK_SHRINK, 0);
    // With no results yet, the export, copy and save-chart buttons start unusable.
    update_sensitivity();
}

void ResultsView::set_tables_view(Gtk::Widget& view)
{
    // Setting the view already shown does nothing. Otherwise the holder keeps one child, the old
    // view being removed first.
    if (view.get_parent() == &tables_holder)
        return;
    if (Gtk::Widget* old = get_tables_view())
        tables_holder.remove(*old);
    tables_holder.pack_start(view, Gtk::PACK_EXPAND_WIDGET, 0);
}

void ResultsView::on_map()
{
    Gtk::VBox::on_map();
    // Asks the tables view to lay itself out again whenever this view is mapped.
    if (Gtk::Widget* view = get_tables_view())
        view->queue_resize();
}

Gtk::Widget* ResultsView::get_tables_view()
{
    std::vector<Gtk::Widget*> children = tables_holder.get_children();
    return children.empty() ? nullptr : children.front();
}

void ResultsView::show_results(std::vector<LabelledTable> tables, int iterations_done)
{
    // The date of the figures: when they last changed (a redraw of the same
    // figures keeps it). The confidence factors' heading counts their pass.
    std::string stamp = std::to_string(iterations_done);
    for (const LabelledTable& t : tables)
        stamp += '\n' + t.title;
    if (stamp != figures_stamp) {
        figures_stamp = stamp;
        run_info.date = utc_date_text(std::time(nullptr));
    }
    run_info.iterations = iterations_done;
    // The chart refers into `results`: let go of it before they change.
    chart_area.set_table(nullptr);
    results = std::move(tables);
    chart_area.set_table(find_acceptability_table(results));
    const LabelledTable* central = nullptr;
    for (const LabelledTable& t : results)
        if (t.key == "central_weights")
            central = &t;
    // A copy, so that NaN values can be drawn as 0 without changing the results that are exported
    // or copied.
    if (central) {
        central_chart_table = *central;
        for (double& v : central_chart_table.values)
            if (std::isnan(v))
                v = 0.0;
    }
    central_chart_area.set_table(central ? &central_chart_table : nullptr);
    // The acceptability chart expands and fills only when no central weights' chart follows it.
    gtk_box_set_child_packing(GTK_BOX(charts_box.gobj()), GTK_WIDGET(chart_area.gobj()), !central, !central, 0,
                              GTK_PACK_START);
    // Without results there is no precision line, and the run note is added only below a precision
    // line.
    std::string precision = results.empty() ? std::string() : precision_line(iterations_done);
    if (!precision.empty() && !run_note.empty())
        precision += "\n" + run_note;
    if (precision_label.get_text() != precision)
        precision_label.set_text(precision); // a new text lays the window out again
    update_sensitivity();
}

void ResultsView::set_run_note(const std::string& note)
{
    run_note = note;
}

void ResultsView::clear_results()
{
    // The empty stamp "0" differs from any stamp with results, so clearing also takes a new date.
    show_results({}, 0);
}

void ResultsView::set_run(const Model& model, const std::string& path, const std::string& held)
{
    run_model = model;
    model_path = path;
    run_info.model = Glib::path_get_basename(path);
    // An empty path gives no model name.
    if (path.empty())
        run_info.model.clear();
    run_info.method = model.method;
    run_info.seed = model.seed;
    run_info.precision_stop = model.precision;
    // The most iterations count only under a precision stop. atoi gives 0 for text that is not a
    // number.
    run_info.most_iterations = model.precision > 0.0 ? std::atoi(model.iterations.c_str()) : 0;
    run_info.held = held;
    run_info.version = TAVOK_VERSION;
    // The next show_results takes a new date even if the new run's figures have the same stamp.
    figures_stamp.clear();
}

void ResultsView::set_legend(bool with_measures)
{
    std::string text = "Acceptability cells: green above 50 %, light green above 25 %, red above 0.05 %, white "
                       "otherwise.";
    if (with_measures)
        text += " Central weights, confidence factors and holistic acceptability are not coloured.";
    legend_label.set_text(text);
}

void ResultsView::set_running(bool r)
{
    running = r;
    update_sensitivity();
}

void ResultsView::update_sensitivity()
{
    const bool offered = !running && !results.empty();
    export_button.set_sensitive(offered);
    copy_button.set_sensitive(offered);
    // Saving a chart also needs an acceptability table among the results.
    save_chart_button.set_sensitive(offered && find_acceptability_table(results));
}

void ResultsView::on_switch_toggled()
{
    pages.set_current_page(tables_button.get_active() ? tables_page : chart_page);
    // Figures that arrived while the tables were shown may need another
    // height; the viewport around the chart lays it out again only when
    // asked from outside.
    if (showing_chart()) {
        // Setting the same table again makes the chart compute its height for the current width.
        chart_area.set_table(chart_area.get_table());
        if (Gtk::Widget* viewport = chart_area.get_parent())
            viewport->queue_resize();
    }
}

Gtk::Window* ResultsView::parent_window()
{
    return dynamic_cast<Gtk::Window*>(get_toplevel());
}

std::string ResultsView::choose_output_file(const char* title, const std::vector<FileFilterSpec>& filters,
                                            const std::string& extension, std::string& last_name)
{
    FileRequest request;
    request.action = Gtk::FILE_CHOOSER_ACTION_SAVE;
    request.title = title;
    request.filters = filters;
    request.initial_filename = last_name;
    // The first time, the model's path is offered with its extension replaced: "dir/cars.xml"
    // becomes "dir/cars.csv". A dot in a directory name is kept: "dir.v2/cars" becomes
    // "dir.v2/cars.csv".
    if (last_name.empty() && !model_path.empty()) {
        std::string stem = model_path;
        const std::size_t dot = stem.rfind('.');
        if (dot != std::string::npos && dot > stem.rfind('/'))
            stem.erase(dot);
        request.initial_filename = stem + extension;
    }
    for (;;) {
        const FileChoice choice = dialogs.choose_file(parent_window(), request);
        // Cancelling, or choosing no name, gives an empty string, which every caller takes as "do
        // nothing".
        if (choice.response != Gtk::RESPONSE_OK || choice.filename.empty())
            return std::string();
        std::string name = choice.filename;
        // The extension is added only when the file's name has no dot, so "out" becomes "out.csv"
        // and "out.txt" is kept as it is.
        if (Glib::path_get_basename(name).find('.') == std::string::npos)
            name += extension;
        request.initial_filename = name;
        // Asked here rather than by the chooser, which would see the name
        // before the extension is added.
        if (Glib::file_test(name, Glib::FILE_TEST_EXISTS)
            && !dialogs.ask_yes_no(parent_window(),
                                   "A file named '" + Glib::path_get_basename(name) + "' already exists; replace it?",
                                   ""))
            continue;
        // Only an accepted name is remembered and offered next time. A declined replacement
        // reopens the chooser at that name.
        last_name = name;
        return name;
    }
}

void ResultsView::show_error(const char* primary, const std::string& path, const std::string& message)
{
    dialogs.file_error(parent_window(), primary, path, message);
}

void ResultsView::on_export_clicked()
{
    if (results.empty())
        return;
    const std::string path = choose_output_file(export_title, {{"CSV files", "*.csv"}}, ".csv", last_export);
    if (path.empty())
        return;
    // Only failures thrown as std::string are caught and shown; the path comes back in the error
    // box.
    try {
        save_results_csv(path, results, run_info);
    } catch (const std::string& error) {
        show_error(export_error, path, error);
    }
}

void ResultsView::on_copy_clicked()
{
    if (results.empty())
        return;
    // The clipboard text carries the same run details as the CSV export.
    Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text(format_results_tsv(results, run_info));
}

void ResultsView::on_save_chart_clicked()
{
    const LabelledTable* table = find_acceptability_table(results);
    if (!table)
        return;
    // PNG is the default; a name the user gives with another extension, such as ".svg", keeps it.
    const std::string path = choose_output_file(save_chart_title, {{"PNG images", "*.png"}, {"SVG drawings", "*.svg"}},
                                                ".png", last_chart);
    if (path.empty())
        return;
    try {
        save_acceptability_chart(path, *table);
    } catch (const std::string& error) {
        show_error(save_chart_error, path, error);
    }
}

// ResultsView: the result area of the Execute page. A row of controls
// ("Tables" / "Chart" switch, "Export...", "Copy", "Save chart..."), under
// it either the method's result tables (a view the window owns and hands in
// with set_tables_view) or the acceptability chart, and under both the line
// that states how precise the percentages are.
//
// The view holds the figures shown as plain ResultTables, named with the
// names of the run they come from; the window hands them in at each redraw
// of its tables (show_results) and drops them when the tables stop being
// that run's (clear_results). Export, copy and the chart use only these, so
// they never pair the numbers of one model with the names of another.
//
// Owned by MainWindow as a member; GUI thread only. Every file chooser and
// message box goes through the window's Dialogs.
#ifndef TAVOK_GUI_RESULTSVIEW_H
#define TAVOK_GUI_RESULTSVIEW_H

#include "dialogs.h"
#include "model.h"
#include "results_text.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

// The acceptability chart of a LabelledTable, drawn at the area's width and
// as tall as the chart needs to stay readable (it sits in a scrolled
// window). Says "No results yet" while it has no table.
class ChartArea : public Gtk::DrawingArea
{
public:
    ChartArea();
    // The table to draw, or nullptr; not owned, must stay valid until the
    // next call. Redraws.
    void set_table(const LabelledTable* table);
    const LabelledTable* get_table() const { return table; }
    // Expose events handled so far (each draws the chart once).
    int get_draw_count() const { return draw_count; }
    // The height the chart was last drawn at: what its data needs, however
    // tall the area is; 0 without a table.
    int get_drawn_height() const { return drawn_height; }

    static constexpr int min_width = 360;
    // Shown in the area while it has no table: "No results yet".
    static const char* const no_results_text;

protected:
    bool on_expose_event(GdkEventExpose* event) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;

private:
    void request_height(int width);

    const LabelledTable* table = nullptr;
    int sized_width = -1; // the width the height request was computed for
    int draw_count = 0;
    int drawn_height = 0;
};

class ResultsView : public Gtk::VBox
{
public:
    explicit ResultsView(Dialogs& dialogs);
    ResultsView(const ResultsView&) = delete;
    ResultsView& operator=(const ResultsView&) = delete;

    // Puts `view` (the method's result tables) under "Tables", in place of
    // the previous one; the view is not owned.
    void set_tables_view(Gtk::Widget& view);
    // The legend of the colours under the tables; `with_measures`: it also
    // says that the ranking methods' measures are not coloured.
    void set_legend(bool with_measures);
    Gtk::Widget* get_tables_view();

    // The figures shown now, of `iterations_done` completed iterations, as
    // make_result_tables gives them. Updates the chart and the precision
    // line.
    void show_results(std::vector<LabelledTable> tables, int iterations_done);
    // Nothing computed: no chart, no precision line, no export.
    void clear_results();
    // The run whose figures come next: the model as it was run and the
    // file it was last saved to or opened from (empty for none). Export and
    // Copy end with its [run] table (the iterations and date those of the
    // figures shown), the report draws the model, and the save choosers
    // offer the model file's name first.
    // `held`: the sources the run holds at their central values
    // (held_sources_text), empty for none.
    void set_run(const Model& model, const std::string& model_path, const std::string& held = std::string());
    const Model& get_run_model() const { return run_model; }
    const RunInfo& get_run_info() const { return run_info; }
    bool is_running() const { return running; }
    // Asks for a file to write with a chooser of `title` and `filters`,
    // offering `last_name`, or without one the model file's name with
    // `extension`; a name without an extension gets `extension`; an
    // existing file is replaced only after a Yes. Empty when the user gave
    // up.
    std::string choose_output_file(const char* title, const std::vector<FileFilterSpec>& filters,
                                   const std::string& extension, std::string& last_name);
    void show_error(const char* primary, const std::string& path, const std::string& message);
    // A line about how the figures' run drew them (the hit-and-run note),
    // shown under the precision line with the figures; empty for none.
    void set_run_note(const std::string& note);
    const std::vector<LabelledTable>& get_results() const { return results; }

    // During a run export, copy and saving the chart are not offered.
    void set_running(bool running);

    // The controls, for the window's tests to press as a user would.
    Gtk::RadioButton& get_tables_button() { return tables_button; }
    Gtk::RadioButton& get_chart_button() { return chart_button; }
    Gtk::Button& get_export_button() { return export_button; }
    Gtk::Button& get_copy_button() { return copy_button; }
    Gtk::Button& get_save_chart_button() { return save_chart_button; }
    Gtk::Label& get_precision_label() { return precision_label; }
    ChartArea& get_chart_area() { return chart_area; }
    // Under the acceptability chart: the central weights of a ranking
    // method, one bar per alternative split by criterion (empty where an
    // alternative has none).
    ChartArea& get_central_chart_area() { return central_chart_area; }
    bool showing_chart() const { return pages.get_current_page() == chart_page; }

    // Texts of the file choosers and error boxes.
    static const char* const export_title;     // "Export results"
    static const char* const export_error;     // "The results could not be exported"
    static const char* const save_chart_title; // "Save chart"
    static const char* const save_chart_error; // "The chart could not be saved"

protected:
    // The tables sit in a viewport, which keeps their size changes to
    // itself; those made while the Execute page was not shown (a new
    // problem size, new names) are laid out only when the view asks again
    // from outside the viewport, as it does whenever it appears.
    void on_map() override;

private:
    void on_export_clicked();
    void on_copy_clicked();
    void on_save_chart_clicked();
    void on_switch_toggled();
    void update_sensitivity();
    Gtk::Window* parent_window();

    static constexpr int tables_page = 0;
    static constexpr int chart_page = 1;

    Dialogs& dialogs;
    std::vector<LabelledTable> results; // empty: nothing computed
    bool running = false;
    std::string last_export, last_chart; // the names chosen last, offered again
    Model run_model;
    RunInfo run_info;
    std::string model_path;
    std::string figures_stamp; // what the figures shown are of: the date changes with it

    Gtk::HBox controls;
    Gtk::RadioButton tables_button, chart_button;
    Gtk::Button export_button, copy_button, save_chart_button;
    Gtk::Label legend_label;
    Gtk::Notebook pages; // tables, chart; no tabs: the switch turns them
    Gtk::VBox tables_holder;
    Gtk::ScrolledWindow chart_scroll;
    Gtk::VBox charts_box; // the acceptability chart, then the central weights'
    ChartArea chart_area, central_chart_area;
    LabelledTable central_chart_table; // the central weights, undefined rows as 0
    Gtk::Label precision_label;
    std::string run_note;
};

#endif

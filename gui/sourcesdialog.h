// SourcesDialog: "Sources" on the Execute page. A window over the main one
// that runs the table of the uncertainty by source (run_sources, sources.h)
// on a worker thread of its own, shows the progress of its runs with a
// Cancel button, and then the table (each alternative's first-rank
// acceptability, SMAA-TRI: of its most likely category, with everything
// uncertain, with each source alone uncertain, and what everything held
// gives) and its chart.
//
// Modal while shown, so the model and the main window's run stay as they
// are; closing it cancels its runs. Owned by the window.
//
// Threads: the worker only runs run_sources over a snapshot copied before
// it starts and stores its progress in atomics, then wakes this thread
// through a dispatcher (one notification pending at a time); the outcome is
// read here only after the worker is joined.
#ifndef TAVOK_GUI_SOURCESDIALOG_H
#define TAVOK_GUI_SOURCESDIALOG_H

#include "dialogs.h"
#include "sources_chart.h"
#include "sources.h"

#include <glibmm/dispatcher.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/notebook.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// The chart of a SourcesChart at the area's width, as tall as it needs.
class SourcesChartArea : public Gtk::DrawingArea
{
public:
    // The chart to draw, or nullptr; not owned. Redraws.
    void set_chart(const SourcesChart* chart);
    int get_draw_count() const { return draw_count; }

protected:
    bool on_expose_event(GdkEventExpose* event) override;
    void on_size_allocate(Gtk::Allocation& allocation) override;

private:
    const SourcesChart* chart = nullptr;
    int sized_width = -1;
    int draw_count = 0;
};

class SourcesDialog : public Gtk::Window
{
public:
    SourcesDialog(Gtk::Window& parent, Dialogs& dialogs);
    ~SourcesDialog() override;
    SourcesDialog(const SourcesDialog&) = delete;
    SourcesDialog& operator=(const SourcesDialog&) = delete;

    // Shows the window and starts the runs of `snapshot` on `threads`
    // threads (as run_simulation takes them); the names are those of the
    // table. The snapshot must pass check_simulation_snapshot. Nothing may
    // be running.
    void start(const SimulationSnapshot& snapshot, const std::vector<std::string>& alt_names,
               const std::vector<std::string>& cat_names, int threads = 0);
    // Stops the runs and waits for the worker; the window says so.
    void cancel();
    bool is_running() const { return worker.joinable(); }
    // Waits for the worker to end and shows what it left (tests; the window
    // hears of the end through the dispatcher).
    void finish();

    // The table as shown: the headings and each row's cells.
    std::vector<std::string> headings();
    std::vector<std::vector<std::string>> rows();
    // The figures shown, or nullptr before a completed table.
    const SourcesChart* get_chart() const { return shown ? &chart : nullptr; }

    Gtk::Button& get_close_button() { return close_button; }
    Gtk::Button& get_save_chart_button() { return save_chart_button; }
    Gtk::ProgressBar& get_progress_bar() { return progress; }
    Gtk::Label& get_status_label() { return status; }
    Gtk::Notebook& get_notebook() { return notebook; }
    SourcesChartArea& get_chart_area() { return chart_area; }

protected:
    bool on_delete_event(GdkEventAny* event) override;

private:
    class Observer;
    void on_notified();
    void on_close_clicked();
    void on_save_chart_clicked();
    // After the worker is joined: the table and chart, or why there are none.
    void show_outcome();
    void fill_table();

    Dialogs& dialogs;
    Gtk::VBox box;
    Gtk::Label heading, status, note;
    Gtk::ProgressBar progress;
    Gtk::Notebook notebook;
    Gtk::ScrolledWindow table_scroll, chart_scroll;
    Gtk::TreeView table;
    SourcesChartArea chart_area;
    Gtk::HButtonBox buttons;
    Gtk::Button save_chart_button{"Save chart..."};
    Gtk::Button close_button;

    // Eight columns of text: the most a table has (name, category, all
    // uncertain, four sources, all held).
    struct Columns : Gtk::TreeModelColumnRecord
    {
        Gtk::TreeModelColumn<Glib::ustring> text[8];
        Columns()
        {
            for (auto& c : text)
                add(c);
        }
    } columns;
    Glib::RefPtr<Gtk::ListStore> store;

    SimulationSnapshot snapshot;
    SourcesChart chart;
    bool shown = false;
    std::string last_chart_name;

    std::thread worker;
    std::atomic<bool> running{false};
    Glib::Dispatcher dispatcher;
    std::atomic<bool> notify_pending{false};
    std::atomic<int> run_index{0}, run_count{0}, done{0}, target{0};
    SourcesOutcome outcome; // the worker's; read after joining it
};

#endif

// The SMAA-III result view (rank acceptability, pair-wise winning and
// incomparability tables) on a real window under Xvfb:
//   - resizing the three tables from 3 to 50 alternatives, until drawn;
//   - a publication (7500 values stored) followed by the redraw of the three
//     tables, until the X server has drawn everything; once with the tables
//     fully on screen, once inside scrolled windows as on the Execute page.
// For comparison, the same view built the straightforward way, a
// ClassificationCell widget per value, at sizes where that still finishes.
// Every timed step ends with the drawing forced to complete (pending events
// handled, updates processed, the X server synchronised).
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include <gdk/gdk.h>
#include <gtkmm/box.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "classificationcell.h"
#include "main_loop.h"
#include "resultstable.h"
#include "startup.h"

namespace {

// A grid of headings and one ClassificationCell widget per value, laid out
// like ResultsTable.
class WidgetPerCellTable : public Gtk::Table
{
public:
    WidgetPerCellTable(int noa, int noc) { resize(noa, noc); }
    ~WidgetPerCellTable() override { clear(); }

    int get_no_alts() const { return n_alts; }
    void redraw_values() { queue_draw(); }
    void resize(int noa, int noc)
    {
        clear();
        Gtk::Table::resize(noa + 1, noc + 1);
        n_alts = noa;
        for (int a = 0; a < noa; ++a)
            add_child(new Gtk::Label(), 0, a + 1, alt_labels);
        for (int k = 0; k < noc; ++k)
            add_child(new Gtk::Label(), k + 1, 0, cat_labels);
        for (int k = 0; k < noc; ++k)
            for (int a = 0; a < noa; ++a)
                add_child(new ClassificationCell(), k + 1, a + 1, cells);
    }
    void set_corner_name(const Glib::ustring&) { }
    void set_alternative_name(int i, const Glib::ustring& s) { alt_labels[i]->set_text(s); }
    void set_category_name(int i, const Glib::ustring& s) { cat_labels[i]->set_text(s); }
    void set_value(int a, int k, double v) { cells[a + k * n_alts]->set_value(v); }

private:
    template <class W> void add_child(W* w, int column, int row, std::vector<W*>& into)
    {
        into.push_back(w);
        attach(*w, column, column + 1, row, row + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
        w->show();
    }
    void clear()
    {
        auto drop = [this](auto& children) {
            for (Gtk::Widget* w : children) {
                remove(*w);
                delete w;
            }
            children.clear();
        };
        drop(cells);
        drop(alt_labels);
        drop(cat_labels);
    }

    int n_alts = 0;
    std::vector<Gtk::Label*> alt_labels;
    std::vector<Gtk::Label*> cat_labels;
    std::vector<ClassificationCell*> cells;
};

template <class Table> struct ResultView
{
    Gtk::Window window;
    Gtk::HBox box;
    Gtk::ScrolledWindow scrolls[3];
    Table rank{3, 3}, pairwise{3, 3}, incomp{3, 3};
    Table* tables[3] = {&rank, &pairwise, &incomp};

    explicit ResultView(bool scrolled)
    {
        window.add(box);
        for (int t = 0; t < 3; ++t) {
            if (scrolled) {
                scrolls[t].set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
                scrolls[t].set_size_request(400, 300);
                scrolls[t].add(*tables[t]);
                box.pack_start(scrolls[t], false, false);
            } else {
                box.pack_start(*tables[t], false, false);
            }
        }
        rank.set_corner_name("Rank");
        window.show_all();
        draw_now();
    }

    void resize(int n)
    {
        for (Table* t : tables) {
            t->resize(n, n);
            for (int a = 0; a < n; ++a)
                t->set_alternative_name(a, "Alternative " + std::to_string(a + 1));
        }
        for (int k = 0; k < n; ++k) {
            rank.set_category_name(k, std::to_string(k + 1));
            pairwise.set_category_name(k, "Alternative " + std::to_string(k + 1));
            incomp.set_category_name(k, "Alternative " + std::to_string(k + 1));
        }
    }

    // Stores the values on another thread, as the run's worker does, varied
    // per round so every colour and text occurs.
    void publish(int round)
    {
        std::thread worker([this, round] {
            for (Table* t : tables) {
                const int n = t->get_no_alts();
                for (int a = 0; a < n; ++a)
                    for (int k = 0; k < n; ++k)
                        t->set_value(a, k, ((a * 7 + k * 13 + round * 17) % 1001) / 10.0);
            }
        });
        worker.join();
    }
};

// state.range(0): the number of alternatives to grow to.
template <class Table> void BM_ResizeFrom3(benchmark::State& state)
{
    ResultView<Table> view(false);
    for (auto _ : state) {
        state.PauseTiming();
        view.resize(3);
        draw_now();
        state.ResumeTiming();
        view.resize(static_cast<int>(state.range(0)));
        draw_now();
    }
}

// state.range(0): the number of alternatives; state.range(1): 0 = the three
// tables fully on screen, 1 = in 400 x 300 scrolled windows as on the
// Execute page.
template <class Table> void BM_RedrawAfterPublication(benchmark::State& state)
{
    ResultView<Table> view(state.range(1) != 0);
    view.resize(static_cast<int>(state.range(0)));
    draw_now();
    int round = 0;
    for (auto _ : state) {
        view.publish(++round);
        for (Table* t : view.tables)
            t->redraw_values();
        draw_now();
    }
}

BENCHMARK_TEMPLATE(BM_ResizeFrom3, ResultsTable)
    ->Arg(12)
    ->Arg(24)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(BM_RedrawAfterPublication, ResultsTable)
    ->ArgsProduct({{12, 24, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// Growing a widget-per-cell view to 50 alternatives takes many minutes.
BENCHMARK_TEMPLATE(BM_ResizeFrom3, WidgetPerCellTable)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_TEMPLATE(BM_RedrawAfterPublication, WidgetPerCellTable)
    ->ArgsProduct({{12, 24}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    prepare_process_before_toolkit();
    Gtk::Main kit(argc, argv);
    restore_classic_numbers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

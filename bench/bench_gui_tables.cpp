// Resizing the model tables from 3 x 3 to 50 alternatives x 20 criteria and
// changing the type of one column of a full table, with the table in a shown
// window inside a scrolled view as on the model pages. Each measured step
// includes the layout and drawing that follow it (the event loop is drained
// after a round trip to the X server). Run under a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_gui_tables
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <clocale>
#include <iostream>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "measurementstable.h"
#include "ordinalpreferencestable.h"

namespace {

void settle()
{
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
    gdk_display_sync(gdk_display_get_default());
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
}

// A window with a scrolled view, as the main window's pages have.
struct Page
{
    Gtk::Window window;
    Gtk::ScrolledWindow scroller;
    Page()
    {
        window.set_default_size(1000, 700);
        scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
        window.add(scroller);
    }
    void show(Gtk::Widget& table)
    {
        scroller.add(table);
        window.show_all();
        settle();
    }
};

// The four measurement tables of the main window differ in these flags.
std::unique_ptr<MeasurementsTable> make_table(bool uncertainties, int nc, int na)
{
    auto t = std::make_unique<MeasurementsTable>(nc, na, false, uncertainties, uncertainties);
    for (int c = 0; c < nc; ++c)
        t->set_criterion_type(c, static_cast<crittype>(0));
    return t;
}

// What the main window does for a new problem size: resize, then names.
void resize_and_name(MeasurementsTable& t, int nc, int na)
{
    t.resize(nc, na);
    for (int a = 0; a < na; ++a)
        t.set_alternative_name(a, "Alternative " + std::to_string(a + 1));
    for (int c = 0; c < nc; ++c)
        t.set_criterion_name(c, "Criterion " + std::to_string(c + 1));
}

void BM_ResizeTo50x20(benchmark::State& state)
{
    const bool uncertainties = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        auto t = make_table(uncertainties, 3, 3);
        resize_and_name(*t, 3, 3);
        page->show(*t);
        state.ResumeTiming();

        resize_and_name(*t, 20, 50);
        settle();

        state.PauseTiming();
        t.reset();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResizeTo50x20)->ArgName("uncert")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ShrinkFrom50x20(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        auto t = make_table(false, 20, 50);
        resize_and_name(*t, 20, 50);
        page->show(*t);
        state.ResumeTiming();

        t->resize(3, 3);
        settle();

        state.PauseTiming();
        t.reset();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShrinkFrom50x20)->Unit(benchmark::kMillisecond);

// One column of a shown 50 x 20 table changes type and back again.
void BM_ColumnTypeRoundTrip(benchmark::State& state)
{
    const int to = static_cast<int>(state.range(0));
    Page page;
    auto t = make_table(false, 20, 50);
    resize_and_name(*t, 20, 50);
    page.show(*t);
    for (auto _ : state) {
        t->set_criterion_type(10, static_cast<crittype>(to));
        settle();
        t->set_criterion_type(10, static_cast<crittype>(0));
        settle();
    }
}
BENCHMARK(BM_ColumnTypeRoundTrip)->ArgName("type")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_GrowOrdinalColumnTo50(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        auto t = make_table(false, 1, 3);
        t->set_criterion_type(0, static_cast<crittype>(3));
        page->show(*t);
        state.ResumeTiming();

        t->resize(1, 50);
        settle();

        state.PauseTiming();
        t.reset();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GrowOrdinalColumnTo50)->Unit(benchmark::kMillisecond);

void BM_OrdinalPreferencesTo20(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        auto t = std::make_unique<OrdinalPreferencesTable>(3);
        page->show(*t);
        state.ResumeTiming();

        t->resize(20);
        settle();

        state.PauseTiming();
        t.reset();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrdinalPreferencesTo20)->Unit(benchmark::kMillisecond);

// Reference for the figures above: 1000 plain entries in a plain Gtk::Table,
// created and shown at once, with the same padding and scrolled view.
void BM_ReferencePlainGridShow(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<Page>();
        auto grid = std::make_unique<Gtk::Table>();
        std::vector<std::unique_ptr<Gtk::Entry>> entries;
        for (int i = 0; i < 1000; ++i) {
            entries.push_back(std::make_unique<Gtk::Entry>());
            entries.back()->set_width_chars(4);
            entries.back()->set_text("0.0");
            grid->attach(*entries.back(), i % 20, i % 20 + 1, i / 20, i / 20 + 1, Gtk::SHRINK, Gtk::SHRINK, 5, 5);
        }
        page->show(*grid);

        state.PauseTiming();
        entries.clear();
        grid.reset();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReferencePlainGridShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    benchmark::Initialize(&argc, argv);
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << "bench_gui_tables needs a display; run it under xvfb-run -a\n";
        return 1;
    }
    Gtk::Main kit(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

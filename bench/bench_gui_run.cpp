// A run from the window against the same run in tavok-batch: SMAA-III, 50
// alternatives, 20 criteria with uncertain measurements, 10000 iterations.
//   - Window: "Execute" pressed on the shown Execute page (1000 x 740, the
//     three result tables in view), the main loop run until "Done" and the
//     last redraw finished: the worker, its notifications and every redraw.
//   - Batch: the tavok-batch process over the same model, saved from the
//     window (start, reading the file, the run, printing the tables).
//   - Core: run_simulation alone in this process, for reference.
// Each runs once per repetition: one run takes seconds. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_gui_run
//       --benchmark_enable_random_interleaving=true   (one line)
#include <benchmark/benchmark.h>

#include <gdk/gdk.h>
#include <gtkmm/main.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "mainwindow.h"
#include "main_loop.h"
#include "model_snapshot.h"
#include "modelfile.h"
#include "startup.h"
#include "window_probe.h" // is_done_text

namespace {

struct BenchWindow : MainWindow
{
    explicit BenchWindow(Dialogs& d) : MainWindow(d) { }

    // SMAA-III, 50 x 20, measurements 10..59 with 10 % uncertainty,
    // indifference 1 and preference 3; left on the Execute page.
    void build_model()
    {
        smaaIII_button.clicked();
        noa_combo.set_active(49);
        noc_combo.set_active(19);
        CriteriaBlock criteria = criteria_table.get_block();
        for (CriterionRecord& c : criteria.criteria) {
            c.indif.base = 1;
            c.pref.base = 3;
        }
        criteria_table.set_block(criteria);
        for (int a = 0; a < 50; ++a)
            for (int c = 0; c < 20; ++c)
                meas_table.set_measurement(10 + (a * 7 + c * 13) % 50, a, c);
        iuc_10_button.clicked();
        for (int page = 1; page < notebook.get_n_pages(); ++page)
            notebook.set_current_page(page); // carries every page's edits
        draw_now();
    }

    void run_to_done()
    {
        but_execute.clicked();
        while (!is_done_text(progress_bar.get_text())) // "Done in 3.2 s"
            Gtk::Main::iteration(true);
        draw_now();
    }

    Model model() { return to_model(); }
};

// CPU seconds (user + system) of this process's threads, or of its
// finished children.
double cpu_seconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + 1e-6 * (u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Wall time is what a person waits for; on a shared machine the CPU time
// of the work (all threads; for tavok-batch its process) is the steadier
// figure, so it is reported as well.
template <typename Run> void timed(benchmark::State& state, int who, Run run)
{
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpu_seconds(who);
        run();
        cpu += cpu_seconds(who) - before;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

ScriptedDialogs* dialogs;
BenchWindow* window;
std::string model_path;

void Window(benchmark::State& state)
{
    timed(state, RUSAGE_SELF, [] { window->run_to_done(); });
}

void Batch(benchmark::State& state)
{
    const std::string command = std::string(TAVOK_BATCH) + " " + model_path + " > /dev/null";
    timed(state, RUSAGE_CHILDREN, [&] {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("tavok-batch failed");
    });
}

void Core(benchmark::State& state)
{
    const SimulationSnapshot s = make_simulation_snapshot(window->model());
    timed(state, RUSAGE_SELF, [&] {
        std::atomic<bool> running{true};
        SimulationObserver quiet;
        benchmark::DoNotOptimize(run_simulation(s, running, quiet));
    });
}

BENCHMARK(Window)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Batch)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Core)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    prepare_process_before_toolkit();
    Gtk::Main kit(argc, argv);
    restore_classic_numbers();
    benchmark::Initialize(&argc, argv);

    ScriptedDialogs d;
    BenchWindow w(d);
    dialogs = &d;
    window = &w;
    w.resize(1000, 740);
    w.show();
    w.build_model();
    char dir[] = "/tmp/tavok-bench-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    model_path = std::string(dir) + "/model.tvk";
    write_model_file(w.model(), model_path);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(model_path.c_str());
    rmdir(dir);
    return 0;
}

// Whole simulation runs of 10000 iterations (SMAA-III, SMAA-3, SMAA-TRI with
// 5 categories; 50 x 20 and 10 x 5; uniform real measurements with spread,
// absolute uncertain thresholds, veto on half of the criteria, no weight
// information), each measured together with its parts in the same process,
// all on one thread and in that thread's CPU time (the run is told to use
// one thread, so the clock sees all of its work):
//   run    run_simulation on one thread (iter_per_s);
//   floor  the concordance computation alone, 10000 times (ELECTRE III: the
//          concordance matrix; ELECTRE TRI: both concordances of every
//          alternative-profile pair), the least an analysis can cost;
//   own    the run's work beyond the engine's analyze(): its draws, copying
//          a draw into the engine and counting an analysis, each timed in a
//          loop of its own, as a share of the run (draws_%, count_%).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>

#include "bench_model.h"
#include "electre.h"
#include "analyzer.h"
#include "simulation.h"

namespace {

const int iterations = 10000;

// CPU time of this thread: the machine may be shared, and a long loop
// measured by the wall clock would be charged for other processes' time.
double thread_seconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double concordance_floor(SimulationAnalyzer& analyzer, const SimulationSnapshot& s)
{
    const double t0 = thread_seconds();
    if (s.method == SMAA_TRI) {
        electre_tri& tri = static_cast<electre_tri&>(analyzer.engine());
        double sink = 0;
        for (int it = 0; it < iterations; ++it)
            for (int a = 0; a < s.no_alts; ++a)
                for (int k = 0; k < s.no_profiles(); ++k)
                    for (int c = 0; c < s.no_crit; ++c) {
                        sink += tri.criteria[c]->weight * tri.concordance(c, tri.alternatives[a], tri.profiles[k]);
                        sink += tri.criteria[c]->weight * tri.concordance(c, tri.profiles[k], tri.alternatives[a]);
                    }
        benchmark::DoNotOptimize(sink);
    } else {
        electre& iii = static_cast<electre&>(analyzer.engine());
        for (int it = 0; it < iterations; ++it) {
            iii.calculate_concordance_matrix();
            benchmark::ClobberMemory();
        }
    }
    return thread_seconds() - t0;
}

void BM_SimulationRun(benchmark::State& state, int method, int w, int nc)
{
    const SimulationSnapshot s = bench_model(method, w, nc, iterations);
    for (auto _ : state) {
        std::atomic<bool> running(true);
        SimulationObserver quiet;

        const double t0 = thread_seconds();
        const SimulationOutcome outcome = run_simulation(s, running, quiet, 1);
        const double run = thread_seconds() - t0;
        if (outcome.status != SimulationStatus::completed)
            state.SkipWithError("run did not complete");

        // The run's own parts, each in a loop of its own over as many
        // iterations: the draws, copying one draw into the engine, and
        // counting one analysis.
        SimulationSampler sampler(s);
        SimulationAnalyzer analyzer(s);
        IterationDraw draw;
        sampler.prepare(draw);
        double t = thread_seconds();
        for (int it = 0; it < iterations; ++it)
            sampler.draw(draw, running);
        const double draws = thread_seconds() - t;

        t = thread_seconds();
        for (int it = 0; it < iterations; ++it) {
            analyzer.load(draw);
            benchmark::ClobberMemory();
        }
        const double load = thread_seconds() - t;

        analyzer.analyze(draw);
        SimulationCounts counts;
        counts.reset(s.method, s.no_alts, s.no_cats);
        t = thread_seconds();
        for (int it = 0; it < iterations; ++it)
            analyzer.count(counts);
        const double count = thread_seconds() - t;
        benchmark::DoNotOptimize(counts.rank_counts.data());

        const double floor = concordance_floor(analyzer, s);

        state.SetIterationTime(run);
        state.counters["iter_per_s"] = iterations / run;
        state.counters["run/floor"] = run / floor;
        state.counters["own_%"] = 100.0 * (draws + load + count) / run;
        state.counters["draws_%"] = 100.0 * draws / run;
        state.counters["count_%"] = 100.0 * count / run;
    }
}

// The confidence factors' pass against the run it follows: the same model
// run on one thread without and with the pass, in this thread's CPU time,
// three times each in alternation (with/without: the median of the three
// ratios of the whole run with the pass to the run without it); `central`
// is the number of alternatives that have central weights, each of which
// the pass asks about once per iteration.
void BM_ConfidencePass(benchmark::State& state, int method, int w, int nc)
{
    SimulationSnapshot s = bench_model(method, w, nc, 1000);
    SimulationSnapshot with_pass = s;
    with_pass.confidence = true;
    for (auto _ : state) {
        std::atomic<bool> running(true);
        SimulationObserver quiet;
        double ratios[3], total = 0.0;
        int central = 0;
        for (double& ratio : ratios) {
            double t0 = thread_seconds();
            const SimulationOutcome plain = run_simulation(s, running, quiet, 1);
            const double without = thread_seconds() - t0;
            t0 = thread_seconds();
            const SimulationOutcome both = run_simulation(with_pass, running, quiet, 1);
            const double with = thread_seconds() - t0;
            if (plain.status != SimulationStatus::completed || both.status != SimulationStatus::completed)
                state.SkipWithError("run did not complete");
            ratio = with / without;
            total += with;
            central = 0;
            for (int a = 0; a < w; ++a)
                central += both.tables.rank(a, 0) > 0;
        }
        std::sort(ratios, ratios + 3);
        state.SetIterationTime(total / 3);
        state.counters["with/without"] = ratios[1];
        state.counters["central"] = central;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ConfidencePass, smaa_2_10x5, SMAA_2, 10, 5)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(BM_ConfidencePass, smaa_2_50x20, SMAA_2, 50, 20)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(BM_ConfidencePass, smaa_III_10x5, SMAA_III, 10, 5)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(BM_ConfidencePass, smaa_III_50x20, SMAA_III, 50, 20)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(BM_ConfidencePass, smaa_3_10x5, SMAA_3, 10, 5)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(BM_ConfidencePass, smaa_3_50x20, SMAA_3, 50, 20)->Iterations(1)->UseManualTime();

BENCHMARK_CAPTURE(BM_SimulationRun, smaa_III_50x20, SMAA_III, 50, 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationRun, smaa_3_50x20, SMAA_3, 50, 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationRun, smaa_TRI_50x20, SMAA_TRI, 50, 20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationRun, smaa_III_10x5, SMAA_III, 10, 5)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationRun, smaa_3_10x5, SMAA_3, 10, 5)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulationRun, smaa_TRI_10x5, SMAA_TRI, 10, 5)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Weight vectors drawn within narrow bounds by hit-and-run, measured against
// the engine's work per iteration, in one process:
//   BM_HitAndRunVector/k   one hit-and-run vector for k free criteria with
//                          narrow upper bounds (one rejection try in several
//                          hundred or more would succeed); counter
//                          analyses_per_vector: the vector's time as a share
//                          of one ELECTRE III analysis at 50 x 20, timed in
//                          the same benchmark (thread CPU time).
//   BM_BoundedRun/threads  a 50 x 20 SMAA-III run of 2000 iterations whose 20
//                          criteria each have an upper bound of 0.06
//                          (hit-and-run), and the same run without weight
//                          information, one after the other (wall clock, so
//                          that every thread of the run counts); counter
//                          bounded_over_plain: the ratio of the two.
//   BM_CentralWeights/k    the centre of the same narrow bounds for k
//                          criteria as held weights find it before a run:
//                          the mean of CENTROID_DRAWS hit-and-run vectors.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>

#include "bench_model.h"
#include "analyzer.h"
#include "central_values.h"
#include "simulation.h"
#include "weight_bounds.h"

namespace {

double thread_seconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Seconds of one ELECTRE III analysis at 50 x 20 on this thread.
double analysis_seconds()
{
    const SimulationSnapshot s = bench_model(SMAA_III, 50, 20, 1);
    SimulationSampler sampler(s);
    SimulationAnalyzer analyzer(s);
    IterationDraw d;
    sampler.prepare(d);
    std::atomic<bool> running(true);
    sampler.draw(d, running);
    const int n = 200;
    const double t0 = thread_seconds();
    for (int i = 0; i < n; ++i)
        analyzer.analyze(d);
    return (thread_seconds() - t0) / n;
}

void BM_HitAndRunVector(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    const std::vector<bool> has_lower(k, false), has_upper(k, true);
    const std::vector<double> lower(k, 0.0), upper(k, 1.2 / k);
    BoundedWeights bounds(has_lower, lower, has_upper, upper);
    if (!bounds.uses_hit_and_run()) {
        state.SkipWithError("the bounds do not need hit-and-run");
        return;
    }
    RandomGenerator rng(666);
    std::atomic<bool> running(true);
    std::vector<double> w(k);
    bounds.draw(rng, w.data(), running); // the burn-in
    double vector_time = 0;
    long vectors = 0;
    for (auto _ : state) {
        const double t0 = thread_seconds();
        for (int i = 0; i < 100; ++i)
            bounds.draw(rng, w.data(), running);
        vector_time += thread_seconds() - t0;
        vectors += 100;
        benchmark::DoNotOptimize(w.data());
    }
    state.SetItemsProcessed(vectors);
    state.counters["thinning"] = BoundedWeights::thinning(k);
    state.counters["acceptance"] = bounds.acceptance();
    state.counters["analyses_per_vector"] = (vector_time / vectors) / analysis_seconds();
}
BENCHMARK(BM_HitAndRunVector)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

double run_seconds(const SimulationSnapshot& s, int threads)
{
    std::atomic<bool> running(true);
    SimulationObserver quiet;
    const auto t0 = std::chrono::steady_clock::now();
    const SimulationOutcome o = run_simulation(s, running, quiet, threads);
    benchmark::DoNotOptimize(o.tables.rank_acceptability.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_BoundedRun(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const SimulationSnapshot plain = bench_model(SMAA_III, 50, 20, 2000);
    SimulationSnapshot bounded = plain;
    bounded.card_prefs_active = true;
    for (int c = 0; c < bounded.no_crit; ++c) {
        bounded.has_upper[c] = true;
        bounded.upper_bounds[c] = 0.06;
    }
    double bounded_time = 0, plain_time = 0;
    for (auto _ : state) {
        bounded_time += run_seconds(bounded, threads);
        plain_time += run_seconds(plain, threads);
    }
    state.counters["bounded_over_plain"] = bounded_time / plain_time;
}
BENCHMARK(BM_BoundedRun)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CentralWeights(benchmark::State& state)
{
    const int k = static_cast<int>(state.range(0));
    SimulationSnapshot s = bench_model(SMAA_III, 1, k, 1);
    s.card_prefs_active = true;
    for (int c = 0; c < k; ++c) {
        s.has_upper[c] = true;
        s.upper_bounds[c] = 1.2 / k;
    }
    if (!central_weights_sampled(s)) {
        state.SkipWithError("the bounds do not need hit-and-run");
        return;
    }
    std::atomic<bool> running(true);
    for (auto _ : state) {
        const CentralWeights w = central_weights(s, running);
        benchmark::DoNotOptimize(w.weights.data());
    }
}
BENCHMARK(BM_CentralWeights)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

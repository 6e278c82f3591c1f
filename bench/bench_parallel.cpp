// The Monte Carlo run on several threads against one thread, and the 50 x 20
// SMAA-III run against a straightforward implementation of the same rules.
//
//   speedup   wall time of run_simulation on 1 thread over its time on 2
//             threads (same snapshot, same process; each the faster of two
//             runs, as other processes share the machine). 50 x 20 for the
//             three methods, and small models, where a second thread costs
//             more than it gives (where simulation_threads picks one).
//   ceiling   what the machine allows at the moment: twice the wall time of
//             one single-thread run over the time of two independent
//             single-thread runs side by side (2.0 on two idle cores; less
//             while other processes load the machine).
//   naive     the 50 x 20 SMAA-III run done plainly: the same draws, then
//             a branchy concordance and discordance loop per pair and
//             criterion, a distillation over std::set copies, the counts as
//             the run counts them. Its tables must equal the run's bit for
//             bit (else the benchmark fails); naive/run is its wall time
//             over the run's with the default threads, naive/run1 over the
//             run's on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "bench_model.h"
#include "analyzer.h"
#include "simulation.h"

namespace {

// 50 x 20 as bench_simulation has it: uniform real measurements with spread,
// absolute uncertain thresholds, veto on half of the criteria, no weight
// information.
double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Wall time of one run; the outcome goes to *out.
double timed_run(const SimulationSnapshot& s, int threads, SimulationOutcome* out)
{
    std::atomic<bool> running(true);
    SimulationObserver quiet;
    const auto t0 = std::chrono::steady_clock::now();
    *out = run_simulation(s, running, quiet, threads);
    return seconds_since(t0);
}

// Faster of two runs.
double best_of_two(const SimulationSnapshot& s, int threads, SimulationOutcome* out)
{
    const double a = timed_run(s, threads, out);
    const double b = timed_run(s, threads, out);
    return std::min(a, b);
}

void BM_Speedup(benchmark::State& state, int method, int w, int nc, int iterations)
{
    const SimulationSnapshot s = bench_model(method, w, nc, iterations);
    for (auto _ : state) {
        SimulationOutcome one, two;
        const double t1 = best_of_two(s, 1, &one);
        const double t2 = best_of_two(s, 2, &two);
        SimulationOutcome side[2];
        const auto t0 = std::chrono::steady_clock::now();
        std::thread other([&] { timed_run(s, 1, &side[1]); });
        timed_run(s, 1, &side[0]);
        other.join();
        const double pair = seconds_since(t0);
        if (one.status != SimulationStatus::completed || two.status != SimulationStatus::completed)
            state.SkipWithError("run did not complete");
        if (one.tables.rank_acceptability != two.tables.rank_acceptability
            || one.tables.category_acceptability != two.tables.category_acceptability)
            state.SkipWithError("2 threads gave other tables than 1");
        state.SetIterationTime(t2);
        state.counters["speedup"] = t1 / t2;
        state.counters["ceiling"] = 2 * t1 / pair;
        state.counters["iter_per_s_1"] = iterations / t1;
        state.counters["iter_per_s_2"] = iterations / t2;
        state.counters["auto_threads"] = simulation_threads(s, 0);
    }
}

// ------------------------------------------------------- the plain way

// ELECTRE III over one drawn iteration, as plainly as the rules read.
class NaiveElectre3
{
public:
    explicit NaiveElectre3(const SimulationSnapshot& snapshot) : s(snapshot), n(snapshot.no_alts) { }

    // Median-preorder, downward and upward ranks (1-based) of the iteration.
    void analyze(const IterationDraw& d, std::vector<int>& median, std::vector<int>& down, std::vector<int>& up)
    {
        const int m = s.no_crit;
        S_.assign(static_cast<size_t>(n) * n, 0.0);
        double weight_sum = 0.0;
        for (int j = 0; j < m; ++j)
            weight_sum += d.weights[j];
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                if (a == b) {
                    S_[a * n + b] = 1.0;
                    continue;
                }
                double sum = 0.0;
                for (int j = 0; j < m; ++j)
                    sum += d.weights[j] * partial(j, d, a, b, false);
                const double C = sum / weight_sum;
                double cred = C;
                for (int j = 0; j < m; ++j) {
                    if (!s.has_veto[j])
                        continue;
                    const double D = partial(j, d, a, b, true);
                    if (D > C)
                        cred = cred * ((1.0 - D) / (1.0 - C));
                }
                S_[a * n + b] = cred;
            }
        const std::vector<std::set<int>> descending = distill(true);
        std::vector<std::set<int>> ascending = distill(false);
        std::reverse(ascending.begin(), ascending.end());
        for (size_t k = 0; k < descending.size(); ++k)
            for (int x : descending[k])
                down[x] = static_cast<int>(k) + 1;
        for (size_t k = 0; k < ascending.size(); ++k)
            for (int x : ascending[k])
                up[x] = static_cast<int>(k) + 1;

        // Final preorder by the number of alternatives each one is preferred
        // to; the median splits each final class by |down - up|.
        std::map<int, std::set<int>, std::greater<int>> by_score;
        for (int x = 0; x < n; ++x) {
            int wins = 0;
            for (int y = 0; y < n; ++y)
                if (y != x && ((down[x] < down[y] && up[x] <= up[y]) || (up[x] < up[y] && down[x] <= down[y])))
                    ++wins;
            by_score[wins].insert(x);
        }
        int rank = 0;
        for (const auto& cls : by_score) {
            std::map<int, std::set<int>> by_difference;
            for (int x : cls.second)
                by_difference[std::abs(down[x] - up[x])].insert(x);
            for (const auto& part : by_difference) {
                ++rank;
                for (int x : part.second)
                    median[x] = rank;
            }
        }
    }

private:
    // Partial concordance (or discordance) of a over b on criterion j, the
    // thresholds at a's measurement.
    double partial(int j, const IterationDraw& d, int a, int b, bool discordance) const
    {
        double ga = d.alt_values[a * s.no_crit + j];
        double gb = d.alt_values[b * s.no_crit + j];
        const double q = d.thresholds[j * 3], p = d.thresholds[j * 3 + 1], v = d.thresholds[j * 3 + 2];
        if (!s.ascending[j]) {
            ga = -ga;
            gb = -gb;
        }
        const double diff = gb - ga;
        if (discordance) {
            if (diff >= v)
                return 1.0;
            if (diff < p)
                return 0.0;
            return (diff - p) / (v - p);
        }
        if (diff <= q)
            return 1.0;
        if (diff > p)
            return 0.0;
        return ((ga + p) - gb) / (p - q);
    }

    static double slope(double l) { return -0.15 * l + 0.3; }

    std::vector<std::set<int>> distill(bool descending) const
    {
        std::set<int> rest;
        for (int x = 0; x < n; ++x)
            rest.insert(x);
        std::vector<std::set<int>> classes;
        while (!rest.empty()) {
            std::set<int> D = rest;
            double lambda = 0.0;
            if (D.size() > 1)
                for (int x : D)
                    for (int y : D)
                        if (x != y)
                            lambda = std::max(lambda, S_[x * n + y]);
            while (D.size() > 1) {
                const double t = lambda - slope(lambda);
                double next = 0.0;
                for (int x : D)
                    for (int y : D)
                        if (x != y && S_[x * n + y] < t && S_[x * n + y] > next)
                            next = S_[x * n + y];
                std::map<int, int> qual;
                for (int x : D)
                    for (int y : D) {
                        if (x == y)
                            continue;
                        const double sxy = S_[x * n + y], syx = S_[y * n + x];
                        if (sxy > next && sxy > syx + slope(sxy)) {
                            ++qual[x];
                            --qual[y];
                        }
                    }
                int best = qual[*D.begin()];
                for (int x : D)
                    best = descending ? std::max(best, qual[x]) : std::min(best, qual[x]);
                std::set<int> kept;
                for (int x : D)
                    if (qual[x] == best)
                        kept.insert(x);
                D = kept;
                lambda = next;
                if (next == 0.0)
                    break;
            }
            classes.push_back(D);
            for (int x : D)
                rest.erase(x);
        }
        return classes;
    }

    const SimulationSnapshot& s;
    const int n;
    std::vector<double> S_; // credibility, [a * n + b]
};

SimulationTables naive_run(const SimulationSnapshot& s)
{
    std::atomic<bool> running(true);
    SimulationSampler sampler(s);
    IterationDraw d;
    sampler.prepare(d);
    NaiveElectre3 engine(s);
    const int n = s.no_alts;
    std::vector<int> median(n), down(n), up(n);
    SimulationCounts counts;
    counts.reset(s.method, n, 0);
    for (int it = 0; it < s.iterations_target; ++it) {
        sampler.draw(d, running);
        engine.analyze(d, median, down, up);
        for (int a = 0; a < n; ++a) {
            ++counts.rank_counts[a * n + median[a] - 1];
            for (int b = 0; b < n; ++b) {
                counts.win_counts[a * n + b] += median[a] < median[b];
                counts.incomp_counts[a * n + b]
                    += (up[a] < up[b] && down[a] > down[b]) || (up[a] > up[b] && down[a] < down[b]);
            }
        }
    }
    SimulationTables t;
    t.reset(s.method, n, 0);
    t.set_from(counts, s.iterations_target);
    return t;
}

void BM_AgainstNaive(benchmark::State& state)
{
    const int iterations = 10000;
    const SimulationSnapshot s = bench_model(SMAA_III, 50, 20, iterations);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const SimulationTables naive = naive_run(s);
        const double naive_time = seconds_since(t0);
        SimulationOutcome one, all;
        const double run1 = timed_run(s, 1, &one);
        const double run = timed_run(s, 0, &all);
        if (naive.rank_acceptability != all.tables.rank_acceptability
            || naive.pairwise_winning != all.tables.pairwise_winning
            || naive.incomparability != all.tables.incomparability
            || one.tables.incomparability != all.tables.incomparability)
            state.SkipWithError("the plain implementation gave other tables");
        state.SetIterationTime(run);
        state.counters["naive/run"] = naive_time / run;
        state.counters["naive/run1"] = naive_time / run1;
        state.counters["threads"] = simulation_threads(s, 0);
    }
}

} // namespace

#define SPEEDUP(name, method, w, nc, iterations)                                                                       \
    BENCHMARK_CAPTURE(BM_Speedup, name, method, w, nc, iterations)                                                     \
        ->Iterations(1)                                                                                                \
        ->UseManualTime()                                                                                              \
        ->Unit(benchmark::kMillisecond)

SPEEDUP(smaa_III_50x20, SMAA_III, 50, 20, 10000);
SPEEDUP(smaa_3_50x20, SMAA_3, 50, 20, 10000);
SPEEDUP(smaa_TRI_50x20, SMAA_TRI, 50, 20, 10000);
// Small models: where the second thread stops paying.
SPEEDUP(smaa_III_4x3, SMAA_III, 4, 3, 20000);
SPEEDUP(smaa_III_6x5, SMAA_III, 6, 5, 20000);
SPEEDUP(smaa_III_10x5, SMAA_III, 10, 5, 20000);
SPEEDUP(smaa_III_15x8, SMAA_III, 15, 8, 20000);
SPEEDUP(smaa_3_6x5, SMAA_3, 6, 5, 20000);
SPEEDUP(smaa_3_10x5, SMAA_3, 10, 5, 20000);
SPEEDUP(smaa_3_15x8, SMAA_3, 15, 8, 20000);
SPEEDUP(smaa_TRI_6x3, SMAA_TRI, 6, 3, 20000);
SPEEDUP(smaa_TRI_10x5, SMAA_TRI, 10, 5, 20000);
SPEEDUP(smaa_TRI_20x8, SMAA_TRI, 20, 8, 20000);
BENCHMARK(BM_AgainstNaive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// One engine analysis, as the simulation runs it once per iteration, on
// seeded random models of 10 x 5 and 50 x 20 (alternatives x criteria; every
// other criterion with a veto): ELECTRE III, the maximin rule, ELECTRE TRI
// with 5 categories (both rules), and the floor: the concordance matrix
// alone. Each benchmark cycles through a few models so that the distillation
// sees different rankings. After the run the ratio of each analysis to the
// floor of the same size is printed.
#include "electre.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int models = 8;

struct Criterion
{
    double weight, q, p, v;
    bool ascending, veto;
};

struct RandomModel
{
    std::vector<Criterion> criteria;
    std::vector<std::vector<double>> values; // per alternative
};

RandomModel draw_model(int n, int m, unsigned seed)
{
    std::mt19937 gen(seed);
    auto uniform = [&gen](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    RandomModel model;
    for (int j = 0; j < m; j++) {
        Criterion c;
        c.weight = uniform(0.1, 1.0);
        c.ascending = uniform(0, 1) < 0.5;
        c.q = uniform(0, 5);
        c.p = c.q + uniform(0, 10);
        c.veto = j % 2 == 1;
        c.v = c.p + uniform(10, 40);
        model.criteria.push_back(c);
    }
    model.values.assign(n, std::vector<double>(m));
    for (auto& row : model.values)
        for (double& x : row)
            x = uniform(0, 100);
    return model;
}

template <typename Engine> void fill(Engine& e, const RandomModel& model)
{
    const int m = static_cast<int>(model.criteria.size());
    for (int j = 0; j < m; j++) {
        const Criterion& c = model.criteria[j];
        std::string name = "g" + std::to_string(j), d;
        if (c.veto)
            e.set_criterion(j, new electre_criterion(name, d, c.weight, c.ascending, 0.0, c.q, 0.0, c.p, 0.0, c.v));
        else
            e.set_criterion(j, new electre_criterion(name, d, c.weight, c.ascending, 0.0, c.q, 0.0, c.p));
    }
    for (size_t i = 0; i < model.values.size(); i++) {
        std::string name = "A" + std::to_string(i), d;
        double* v = new double[m];
        std::copy(model.values[i].begin(), model.values[i].end(), v);
        e.set_alternative(static_cast<int>(i), new electre_alternative(name, d, m, v));
    }
}

std::vector<std::unique_ptr<electre>> electre_models(int n, int m, bool maximin)
{
    std::vector<std::unique_ptr<electre>> engines;
    for (int k = 0; k < models; k++) {
        auto e = std::make_unique<electre>(n, m, -0.15, 0.3);
        fill(*e, draw_model(n, m, 1000u + k));
        if (maximin)
            e->set_rule_maximin();
        e->analyze();
        engines.push_back(std::move(e));
    }
    return engines;
}

void BM_ElectreIII(benchmark::State& state)
{
    auto engines = electre_models(state.range(0), state.range(1), false);
    size_t k = 0;
    for (auto _ : state) {
        electre& e = *engines[k++ % models];
        e.analyze();
        benchmark::DoNotOptimize(e.get_preorderrank(0));
    }
}

void BM_Maximin(benchmark::State& state)
{
    auto engines = electre_models(state.range(0), state.range(1), true);
    size_t k = 0;
    for (auto _ : state) {
        electre& e = *engines[k++ % models];
        e.analyze();
        benchmark::DoNotOptimize(e.get_final_preorderrank(0));
    }
}

// The questions the simulation asks after each ELECTRE III analysis: every
// median rank and every pair's incomparability.
void BM_ElectreIIIQueries(benchmark::State& state)
{
    auto engines = electre_models(state.range(0), state.range(1), false);
    const int n = state.range(0);
    size_t k = 0;
    for (auto _ : state) {
        const electre& e = *engines[k++ % models];
        int sum = 0;
        for (int a = 0; a < n; a++) {
            sum += e.get_preorderrank(a);
            for (int b = 0; b < n; b++)
                sum += e.are_incomparable(a, b);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The floor: the concordance matrix alone (weight_sum was set by the first
// analysis).
void BM_Floor(benchmark::State& state)
{
    auto engines = electre_models(state.range(0), state.range(1), false);
    size_t k = 0;
    for (auto _ : state) {
        electre& e = *engines[k++ % models];
        e.calculate_concordance_matrix();
        benchmark::DoNotOptimize(e.concordance_matrix);
        benchmark::ClobberMemory();
    }
}

template <bool Optimistic> void BM_ElectreTri(benchmark::State& state)
{
    const int n = state.range(0), m = state.range(1), categories = 5;
    std::vector<std::unique_ptr<electre_tri>> engines;
    for (int k = 0; k < models; k++) {
        const RandomModel model = draw_model(n, m, 1000u + k);
        auto tri = std::make_unique<electre_tri>(categories, m, n);
        fill(*tri, model);
        for (int b = 0; b + 1 < categories; b++) {
            std::string name = "B" + std::to_string(b), d;
            double* v = new double[m];
            for (int j = 0; j < m; j++) {
                const double level = 100.0 * (b + 1) / categories;
                v[j] = model.criteria[j].ascending ? level : 100.0 - level;
            }
            tri->set_profile(b, new electre_alternative(name, d, m, v));
        }
        tri->lambda = 0.75;
        tri->optimistic = Optimistic;
        engines.push_back(std::move(tri));
    }
    size_t k = 0;
    for (auto _ : state) {
        electre_tri& tri = *engines[k++ % models];
        tri.analyze();
        benchmark::DoNotOptimize(tri.assignments.data());
    }
}

// Five short repetitions each; the ratios use the fastest repetition, the
// one least disturbed by other work on the machine.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({10, 5})->Args({50, 20});
    b->MinTime(0.2)->Repetitions(5)->DisplayAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK(BM_ElectreIII)->Apply(sizes);
BENCHMARK(BM_ElectreIIIQueries)->Apply(sizes);
BENCHMARK(BM_Maximin)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_ElectreTri, false)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_ElectreTri, true)->Apply(sizes);

// Console output plus the ratios to the floor of the same size.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred)
                times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
    }
    void print_ratios() const
    {
        for (const char* size : {"10/5", "50/20"}) {
            const auto floor = times.find(std::string("BM_Floor/") + size);
            if (floor == times.end())
                continue;
            std::printf("\nFastest CPU time over the floor (concordance matrix only) at %s:\n", size);
            for (const auto& entry : times) {
                const std::string& name = entry.first;
                const std::string suffix = std::string("/") + size;
                if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
                    && name != floor->first)
                    std::printf("  %-36s %6.2f\n", name.c_str(), entry.second / floor->second);
            }
        }
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}

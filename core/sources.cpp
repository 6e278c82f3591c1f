/*
 * Builds the uncertainty-by-source table. It runs one simulation with nothing held, or reuses
 * tables the caller already has, then one run per method source with every other source held, then
 * one single-iteration analysis with every source held. Each run's figure per alternative is its
 * first-rank acceptability, or for SMAA-TRI the acceptability of its most likely category. The CSV
 * and text formatters both build rows through sources_columns and sources_row, so the two outputs
 * keep the same column order.
 */
#include "sources.h"

#include "analyzer.h"
#include "delimited_text.h"
#include "modelfile.h"
#include "results_text.h"
#include "sampler.h"

#include <algorithm>
#include <cmath>

namespace {

// Hands one run's publications on as the progress of run `run`.
class RunProgress : public SimulationObserver
{
public:
    RunProgress(SourcesObserver& o, int r, int n) : observer(o), run(r), runs(n) { }
    void publish(const SimulationTables& t) override
    {
        // The run index is passed along with the iteration counts, so the observer can show
        // progress across all the runs and not just within one.
        observer.progress(run, runs, t.iterations_done, t.iterations_target);
    }

private:
    SourcesObserver& observer;
    int run, runs;
};

// Each alternative's figure of a run: its first-rank acceptability, or
// that of the category `category` gives it.
std::vector<double> figures_of(const SimulationTables& t, const std::vector<int>& category)
{
    // `category` is read only for SMAA-TRI, so for ranking methods it may be empty; the ternary
    // evaluates just one branch.
    std::vector<double> out(t.no_alts);
    for (int a = 0; a < t.no_alts; ++a)
        out[a] = t.method == SMAA_TRI ? t.category(a, category[a]) : t.rank(a, 0);
    return out;
}

} // namespace

int sources_runs(int method)
{
    // The all-uncertain run plus one run per source; a method with 3 sources gives 4. The held
    // analysis is not counted.
    return 1 + static_cast<int>(method_sources(method).size());
}

std::vector<int> held_analysis(const SimulationSnapshot& snapshot, const std::atomic<bool>& running)
{
    // A copy, so setting `held` leaves the caller's snapshot unchanged.
    SimulationSnapshot s = snapshot;
    s.held = method_source_set(s.method);
    // Computing the central values may test `running`; when they are not ready, the empty result
    // tells the caller the analysis was cancelled.
    const HeldValues values(s, running);
    if (!values.ready())
        return {};
    // Exactly one draw is made with every source at its held value, so each alternative's counts
    // come from a single iteration.
    SimulationSampler sampler(s);
    sampler.hold(&values);
    IterationDraw draw;
    sampler.prepare(draw);
    // Any result other than `drawn`, such as a stop on `running`, yields an empty vector.
    if (sampler.draw(draw, running) != SimulationSampler::drawn)
        return {};
    SimulationAnalyzer analyzer(s);
    analyzer.analyze(draw);
    SimulationCounts counts;
    counts.reset(s.method, s.no_alts, s.no_cats);
    analyzer.count(counts);
    // One iteration: each alternative's one count is its rank or category.
    const int w = s.no_alts;
    const int columns = s.method == SMAA_TRI ? s.no_cats : w;
    const std::vector<int>& table = s.method == SMAA_TRI ? counts.cat_counts : counts.rank_counts;
    std::vector<int> out(w, 0);
    // Of a row's columns only one count can be nonzero after one iteration. Ranks come out 1-based
    // and categories 0-based; for example, a rank row of [0,1,0] gives rank 2.
    for (int a = 0; a < w; ++a)
        for (int k = 0; k < columns; ++k)
            if (table[a * columns + k] > 0)
                out[a] = s.method == SMAA_TRI ? k : k + 1;
    return out;
}

SourcesOutcome run_sources(const SimulationSnapshot& snapshot, const std::atomic<bool>& running,
                           SourcesObserver& observer, int threads, const SimulationTables* all_uncertain)
{
    SourcesOutcome outcome;
    // A non-empty message leaves the status at its default of refused.
    outcome.message = check_simulation_snapshot(snapshot);
    if (!outcome.message.empty())
        return outcome;
    SourcesResult& r = outcome.result;
    r.method = snapshot.method;
    r.no_alts = snapshot.no_alts;
    r.iterations = snapshot.iterations_target;
    r.sources = method_sources(snapshot.method);
    const int runs = sources_runs(snapshot.method);
    // The bit mask of every source of the method; each source run clears one bit from it.
    const unsigned every = method_source_set(snapshot.method);

    SimulationSnapshot s = snapshot;
    // No run in the table does the confidence pass.
    s.confidence = false;
    SimulationOutcome last;
    // Each call overwrites `last`, so the pointer it returns is valid only until the next call.
    // That is why the first run's tables are copied into `first`.
    auto run = [&](int index, unsigned held) -> const SimulationTables* {
        s.held = held;
        RunProgress progress(observer, index, runs);
        last = run_simulation(s, running, progress, threads);
        // The failing run's status and message become the outcome's, and the result is left partly
        // filled.
        if (last.status != SimulationStatus::completed) {
            outcome.status = last.status;
            outcome.message = last.message;
            return nullptr;
        }
        return &last.tables;
    };

    SimulationTables first;
    if (all_uncertain) {
        first = *all_uncertain;
        // The given tables stand in for run 0, so their progress is reported once as that run's.
        observer.progress(0, runs, first.iterations_done, first.iterations_target);
    } else {
        const SimulationTables* t = run(0, 0);
        if (!t)
            return outcome;
        first = *t;
    }
    // The strict comparison keeps the lower index on ties, so the worse category wins when two are
    // equal.
    if (r.method == SMAA_TRI)
        for (int a = 0; a < r.no_alts; ++a) {
            int best = 0;
            for (int k = 1; k < first.no_cats; ++k)
                if (first.category(a, k) > first.category(a, best))
                    best = k;
            r.category.push_back(best);
        }
    r.all_uncertain = figures_of(first, r.category);
    // Laid out row by row, one row per alternative, with one column per source, as alone_value
    // reads it.
    r.alone.assign(static_cast<std::size_t>(r.no_alts) * r.sources.size(), 0.0);
    for (std::size_t i = 0; i < r.sources.size(); ++i) {
        // Only source i stays uncertain. For example, every = 0b111 and source 0b010 give held =
        // 0b101.
        const SimulationTables* t = run(static_cast<int>(i) + 1, every & ~r.sources[i]);
        if (!t)
            return outcome;
        const std::vector<double> figures = figures_of(*t, r.category);
        for (int a = 0; a < r.no_alts; ++a)
            r.alone[a * r.sources.size() + i] = figures[a];
    }
    // Set here as well because central_weights below reads `s` and must see every source held.
    s.held = every;
    r.held = held_analysis(s, running);
    // An empty result from held_analysis is reported as a cancellation.
    if (r.held.empty()) {
        outcome.status = SimulationStatus::cancelled;
        return outcome;
    }
    // With cardinal preferences alone, the basis says whether the bounds' centroid was sampled or
    // computed exactly; otherwise it comes from central_weights.
    r.weights_basis = s.card_prefs_active && !s.ord_prefs_active
        ? (central_weights_sampled(s) ? CentralWeightsBasis::bounds_sampled : CentralWeightsBasis::bounds_exact)
        : central_weights(s, running).basis;
    outcome.status = SimulationStatus::completed;
    return outcome;
}

std::vector<std::string> sources_columns(const SourcesResult& r)
{
    std::vector<std::string> columns;
    if (r.method == SMAA_TRI)
        columns.push_back("category");
    columns.push_back("all uncertain");
    for (unsigned source : r.sources)
        columns.push_back(source_name(source));
    columns.push_back("all held");
    return columns;
}

std::vector<std::string> sources_row(const SourcesResult& r, int alt, const std::vector<std::string>& cat_names,
                                     int decimals)
{
    // A negative `decimals` gives exact text through format_real rather than rounded percentages.
    auto percent = [&](double x) { return decimals < 0 ? format_real(x) : percent_text(x, decimals); };
    std::vector<std::string> row;
    if (r.method == SMAA_TRI)
        row.push_back(cat_names[r.category[alt]]);
    row.push_back(percent(r.all_uncertain[alt]));
    for (std::size_t i = 0; i < r.sources.size(); ++i)
        row.push_back(percent(r.alone_value(alt, i)));
    // The held column shows a category name for SMAA-TRI and a 1-based rank number for ranking
    // methods.
    row.push_back(r.method == SMAA_TRI ? cat_names[r.held[alt]] : std::to_string(r.held[alt]));
    return row;
}

std::string format_sources_csv(const SourcesResult& r, const std::vector<std::string>& alt_names,
                               const std::vector<std::string>& cat_names)
{
    // A section tag, then a header whose first column names the alternatives; csv_field escapes
    // each cell.
    std::string out = "[sources]\nalternative";
    for (const std::string& c : sources_columns(r))
        out += ',' + c;
    out += '\n';
    for (int a = 0; a < r.no_alts; ++a) {
        out += csv_field(alt_names[a]);
        // -1 decimals writes exact values, so the CSV reads back without rounding.
        for (const std::string& cell : sources_row(r, a, cat_names, -1))
            out += ',' + csv_field(cell);
        out += '\n';
    }
    return out;
}

std::string format_sources_text(const SourcesResult& r, const std::vector<std::string>& alt_names,
                                const std::vector<std::string>& cat_names)
{
    std::vector<std::vector<std::string>> lines;
    // The empty first heading sits above the column of alternative names.
    std::vector<std::string> heading{""};
    for (const std::string& c : sources_columns(r))
        heading.push_back(c);
    lines.push_back(heading);
    for (int a = 0; a < r.no_alts; ++a) {
        std::vector<std::string> line{alt_names[a]};
        for (const std::string& cell : sources_row(r, a, cat_names, 0))
            line.push_back(cell);
        lines.push_back(line);
    }
    // Every line has as many cells as the heading, since the rows come from the same columns.
    // Widths are counted in UTF-8 characters, not bytes, so non-ASCII names still align.
    std::vector<int> widths(heading.size(), 0);
    for (const auto& line : lines)
        for (std::size_t k = 0; k < line.size(); ++k)
            widths[k] = std::max(widths[k], utf8_characters(line[k]));
    std::string out = r.method == SMAA_TRI ? "Acceptability of the most likely category, by source of uncertainty\n"
                                           : "First-rank acceptability, by source of uncertainty\n";
    for (const auto& line : lines) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            // The pad is the column width minus this cell's character count; the widest cell gets
            // none.
            const std::string pad(widths[k] - utf8_characters(line[k]), ' ');
            // Names to the left, figures to the right.
            out += k == 0 ? line[k] + pad : "  " + pad + line[k];
        }
        out += '\n';
    }
    return out;
}

std::string sources_weights_note(const SourcesResult& r)
{
    // The note depends only on the basis recorded by run_sources.
    return central_weights_note(r.weights_basis);
}

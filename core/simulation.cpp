#include "simulation.h"

#include "analysis_team.h"
#include "central_values.h"
#include "analyzer.h"
#include "messages.h"
#include "precision.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <locale>
#include <sstream>
#include <thread>

namespace {

// Numbers in messages: the stream's default format in the "C" locale.
std::string number_text(double x)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << x;
    return out.str();
}

std::string criterion_text(const SimulationSnapshot& s, int c)
{
    if (c < static_cast<int>(s.criterion_names.size()) && !s.criterion_names[c].empty())
        return "Criterion " + quoted(s.criterion_names[c]);
    return "Criterion " + std::to_string(c + 1);
}

template <typename T> void resize_table(std::vector<T>& v, int old_cols, int rows, int cols, T fill)
{
    // Keeps the cells that survive a change of both dimensions.
    std::vector<T> out(static_cast<size_t>(rows) * cols, fill);
    if (old_cols > 0) {
        const int old_rows = static_cast<int>(v.size()) / old_cols;
        for (int r = 0; r < rows && r < old_rows; ++r)
            for (int c = 0; c < cols && c < old_cols; ++c)
                out[r * cols + c] = v[r * old_cols + c];
    }
    v.swap(out);
}

bool snapshot_sizes_agree(const SimulationSnapshot& s)
{
    const size_t nc = s.no_crit;
    const size_t cells = static_cast<size_t>(s.no_alts) * nc;
    const size_t prof_cells = static_cast<size_t>(s.no_profiles()) * nc;
    return s.crit_types.size() == nc && s.threshold_types.size() == nc && s.ascending.size() == nc
        && s.has_veto.size() == nc && s.threshold_percentage.size() == nc && s.indif_bases.size() == nc
        && s.pref_bases.size() == nc && s.veto_bases.size() == nc && s.indif_limits.size() == nc
        && s.pref_limits.size() == nc && s.veto_limits.size() == nc && s.has_lower.size() == nc
        && s.lower_bounds.size() == nc && s.has_upper.size() == nc && s.upper_bounds.size() == nc
        && s.criterion_ranks.size() == nc && s.exact_weights.size() == nc && s.scale_min.size() == nc
        && s.scale_max.size() == nc && s.meas_means.size() == cells && s.meas_spreads.size() == cells
        && (s.method != SMAA_TRI || (s.prof_means.size() == prof_cells && s.prof_spreads.size() == prof_cells));
}

} // namespace

void SimulationSnapshot::resize(int alts, int crit, int cats)
{
    assert(alts >= 0 && crit >= 0 && cats >= 0);
    const int old_crit = no_crit;
    resize_table(meas_means, old_crit, alts, crit, 0.0);
    resize_table(meas_spreads, old_crit, alts, crit, 0.0);
    const int profiles = cats > 0 ? cats - 1 : 0;
    resize_table(prof_means, old_crit, profiles, crit, 0.0);
    resize_table(prof_spreads, old_crit, profiles, crit, 0.0);
    const size_t nc = crit;
    criterion_names.resize(nc);
    crit_types.resize(nc, CRIT_UNIF_REAL);
    threshold_types.resize(nc, THRESHOLD_ABS_DET);
    ascending.resize(nc, true);
    has_veto.resize(nc, false);
    threshold_percentage.resize(nc, false);
    for (std::vector<double>* v : {&indif_bases, &pref_bases, &veto_bases, &indif_limits, &pref_limits, &veto_limits,
                                   &lower_bounds, &upper_bounds, &exact_weights, &scale_min})
        v->resize(nc, 0.0);
    scale_max.resize(nc, 100.0);
    has_lower.resize(nc, false);
    has_upper.resize(nc, false);
    const int old_ranks = static_cast<int>(criterion_ranks.size());
    criterion_ranks.resize(nc);
    for (int c = old_ranks; c < crit; ++c)
        criterion_ranks[c] = c + 1;
    no_alts = alts;
    no_crit = crit;
    no_cats = cats;
}

void SimulationCounts::reset(int method, int alts, int cats, int crit)
{
    no_alts = alts;
    no_cats = cats;
    no_crit = crit;
    const bool ranks = method_ranks(method);
    const size_t square = static_cast<size_t>(alts) * alts;
    rank_counts.assign(ranks ? square : 0, 0);
    win_counts.assign(method == SMAA_III ? square : 0, 0);
    incomp_counts.assign(method == SMAA_III ? square : 0, 0);
    cat_counts.assign(method == SMAA_TRI ? static_cast<size_t>(alts) * cats : 0, 0);
    central_sums.assign(ranks ? static_cast<size_t>(alts) * crit : 0, 0);
    confidence_counts.assign(ranks ? alts : 0, 0);
}

void SimulationCounts::add(const SimulationCounts& other)
{
    assert(other.rank_counts.size() == rank_counts.size() && other.win_counts.size() == win_counts.size()
           && other.incomp_counts.size() == incomp_counts.size() && other.cat_counts.size() == cat_counts.size()
           && other.central_sums.size() == central_sums.size()
           && other.confidence_counts.size() == confidence_counts.size());
    for (size_t k = 0; k < rank_counts.size(); ++k)
        rank_counts[k] += other.rank_counts[k];
    for (size_t k = 0; k < win_counts.size(); ++k)
        win_counts[k] += other.win_counts[k];
    for (size_t k = 0; k < incomp_counts.size(); ++k)
        incomp_counts[k] += other.incomp_counts[k];
    for (size_t k = 0; k < cat_counts.size(); ++k)
        cat_counts[k] += other.cat_counts[k];
    for (size_t k = 0; k < central_sums.size(); ++k)
        central_sums[k] += other.central_sums[k];
    for (size_t k = 0; k < confidence_counts.size(); ++k)
        confidence_counts[k] += other.confidence_counts[k];
}

void SimulationTables::reset(int m, int alts, int cats, int crit, bool confidence_pass)
{
    method = m;
    no_alts = alts;
    no_cats = cats;
    no_crit = crit;
    iterations_done = 0;
    confidence_done = 0;
    const bool ranks = method_ranks(m);
    const size_t square = static_cast<size_t>(alts) * alts;
    const double undefined = std::nan("");
    rank_acceptability.assign(ranks ? square : 0, 0.0);
    pairwise_winning.assign(m == SMAA_III ? square : 0, 0.0);
    incomparability.assign(m == SMAA_III ? square : 0, 0.0);
    category_acceptability.assign(m == SMAA_TRI ? static_cast<size_t>(alts) * cats : 0, 0.0);
    central_weights.assign(ranks ? static_cast<size_t>(alts) * crit : 0, undefined);
    holistic.assign(ranks ? alts : 0, 0.0);
    confidence.assign(ranks && confidence_pass ? alts : 0, undefined);
}

namespace {

void percentages(const std::vector<int>& counts, std::vector<double>& out, int done)
{
    // count * 100 / completed: one rounding, so 3126 of 10000 is 31.26
    // exactly as its text says (count * 100 is exact in a double).
    for (size_t k = 0; k < counts.size(); ++k)
        out[k] = static_cast<double>(counts[k]) * 100.0 / done;
}

} // namespace

void SimulationTables::set_from(const SimulationCounts& counts, int done)
{
    assert(done > 0);
    assert(counts.rank_counts.size() == rank_acceptability.size()
           && counts.cat_counts.size() == category_acceptability.size());
    iterations_done = done;
    percentages(counts.rank_counts, rank_acceptability, done);
    percentages(counts.win_counts, pairwise_winning, done);
    percentages(counts.incomp_counts, incomparability, done);
    percentages(counts.cat_counts, category_acceptability, done);
    if (!method_ranks(method))
        return;
    const int w = no_alts;
    for (int a = 0; a < w; ++a) {
        // The mean weight vector of the iterations that ranked a first.
        const int first = counts.rank_counts[a * w];
        for (int c = 0; c < no_crit && counts.central_sums.size() == central_weights.size(); ++c) {
            const double sum = static_cast<double>(counts.central_sums[a * no_crit + c]) / CENTRAL_WEIGHT_UNIT;
            central_weights[a * no_crit + c] = first > 0 ? sum * 100.0 / first : std::nan("");
        }
        // Meta-weights (m - r) / (m - 1): 1 for rank 1, 0 for the last.
        double h = w == 1 ? rank_acceptability[0] : 0.0;
        for (int r = 1; r <= w && w > 1; ++r)
            h += static_cast<double>(w - r) / (w - 1) * rank_acceptability[a * w + r - 1];
        holistic[a] = h;
    }
}

void SimulationTables::set_confidence(const SimulationCounts& counts, int done)
{
    assert(done > 0 && counts.confidence_counts.size() == confidence.size());
    confidence_done = done;
    for (int a = 0; a < no_alts; ++a)
        confidence[a] = std::isnan(central_weights[a * no_crit])
            ? std::nan("")
            : static_cast<double>(counts.confidence_counts[a]) * 100.0 / done;
}

std::string check_simulation_snapshot(const SimulationSnapshot& s)
{
    if (s.method != SMAA_2 && s.method != SMAA_TRI && s.method != SMAA_III && s.method != SMAA_3)
        return "The method is " + std::to_string(s.method)
            + "; it must be 0 (SMAA-2), 1 (SMAA-TRI), 2 (SMAA-III) or 3 (SMAA-3)";
    if (s.no_alts < 1)
        return "The number of alternatives is " + std::to_string(s.no_alts) + "; it must be at least 1";
    if (s.no_crit < 1)
        return "The number of criteria is " + std::to_string(s.no_crit) + "; it must be at least 1";
    if (s.method == SMAA_TRI && s.no_cats < 1)
        return "The number of categories is " + std::to_string(s.no_cats) + "; it must be at least 1";
    if (s.iterations_target < 1)
        return "The number of iterations is " + std::to_string(s.iterations_target) + "; it must be at least 1";
    if (s.precision != 0.0 && !(s.precision >= PRECISION_MIN_POINTS && s.precision <= PRECISION_MAX_POINTS))
        return "The precision is " + number_text(s.precision) + "; it must be 0 (no stop) or between "
            + number_text(PRECISION_MIN_POINTS) + " and " + number_text(PRECISION_MAX_POINTS);
    assert(snapshot_sizes_agree(s));

    const int nc = s.no_crit;
    for (int c = 0; c < nc; ++c)
        if (s.crit_types[c] < CRIT_UNIF_REAL || s.crit_types[c] > CRIT_ORDINAL)
            return criterion_text(s, c) + ": the type is " + std::to_string(s.crit_types[c])
                + "; it must be 0 (uniform real), 1 (uniform discrete), 2 (Gaussian) or 3 (ordinal)";
    if (s.ord_prefs_active) {
        for (int c = 0; c < nc; ++c)
            if (s.criterion_ranks[c] < 1 || s.criterion_ranks[c] > nc)
                return criterion_text(s, c) + ": the rank is " + std::to_string(s.criterion_ranks[c])
                    + "; it must lie between 1 and " + std::to_string(nc);
    } else if (s.card_prefs_active) {
        double lower_sum = 0.0;
        for (int c = 0; c < nc; ++c) {
            if (!s.has_lower[c])
                continue;
            if (!(s.lower_bounds[c] >= 0.0))
                return criterion_text(s, c) + ": the lower weight bound is " + number_text(s.lower_bounds[c])
                    + "; it must not be negative";
            lower_sum += s.lower_bounds[c];
        }
        // Bounds typed as decimals may sum to 1 plus a rounding error.
        const double slack = 1e-9;
        if (!(lower_sum <= 1.0 + slack))
            return "The lower weight bounds sum to " + number_text(lower_sum) + "; they must not exceed 1";
        double upper_sum = 0.0;
        bool every_upper = true;
        for (int c = 0; c < nc; ++c) {
            if (!s.has_upper[c]) {
                every_upper = false;
                continue;
            }
            const double lower = s.has_lower[c] ? s.lower_bounds[c] : 0.0;
            if (!(s.upper_bounds[c] >= lower))
                return criterion_text(s, c) + ": the upper weight bound is " + number_text(s.upper_bounds[c])
                    + "; it must not be below its lower bound " + number_text(lower);
            upper_sum += s.upper_bounds[c];
        }
        if (every_upper && !(upper_sum >= 1.0 - slack))
            return "The upper weight bounds sum to " + number_text(upper_sum)
                + "; with an upper bound on every criterion they must sum to at least 1";
    } else if (s.ex_prefs_active) {
        double sum = 0.0;
        for (int c = 0; c < nc; ++c) {
            if (!(s.exact_weights[c] >= 0.0))
                return criterion_text(s, c) + ": the exact weight is " + number_text(s.exact_weights[c])
                    + "; it must not be negative";
            sum += s.exact_weights[c];
        }
        if (!(sum > 0.0))
            return "The exact weights sum to " + number_text(sum) + "; they must sum to more than 0";
    }
    // SMAA-2 scales each cardinal criterion from its minimum to its maximum.
    if (s.method == SMAA_2)
        for (int c = 0; c < nc; ++c)
            if (s.crit_types[c] != CRIT_ORDINAL && !(s.scale_max[c] > s.scale_min[c]))
                return criterion_text(s, c) + ": the scale is " + number_text(s.scale_min[c]) + " to "
                    + number_text(s.scale_max[c]) + "; its maximum must be above its minimum";
    return std::string();
}

// -------------------------------------------------------------------- run

int simulation_threads(const SimulationSnapshot& s, int requested)
{
    assert(requested >= 0);
    if (requested > 0)
        return std::min(requested, MAX_SIMULATION_THREADS);
    const int cores = static_cast<int>(std::min<unsigned>(std::thread::hardware_concurrency(), MAX_SIMULATION_THREADS));
    if (cores <= 1)
        return 1;
    // Comparisons of one iteration on one criterion: ELECTRE III compares
    // every ordered pair of alternatives, ELECTRE TRI every alternative with
    // every profile both ways (at most).
    const double alts = std::max(s.no_alts, 0);
    const double comparisons = s.method == SMAA_TRI ? 2.0 * alts * std::max(s.no_profiles(), 0) : alts * alts;
    if (comparisons * std::max(s.no_crit, 0) < PARALLEL_MIN_COMPARISONS)
        return 1;
    return cores;
}

namespace {

enum class Step { go_on, completed, cancelled };

// One pass of a run of at most `target` iterations: draws with `sampler`
// and analyses on `threads` threads (analyzers of the confidence pass when
// `central` is given), counting into `counts`, and calls `complete` after
// each completed iteration, in order, until it says the pass completed or
// was cancelled. A pass that completes leaves the sampler's generator where
// the single-thread loop leaves it, also when `complete` ends it before
// `target` (a precision stop) with blocks drawn ahead. Returns how the pass
// ended: completed, or cancelled (by `complete`, or when a draw or an
// analysis found the cancel flag cleared).
//
// With several threads the draws stay on this thread in the run's order, a
// block of iterations up to the next publication at a time, up to
// BLOCKS_AHEAD blocks ahead; this thread and the workers analyse the drawn
// iterations. When the oldest block is fully counted, its counts are added
// (integer sums, so the order of the analyses does not matter) and its
// iterations completed in order, as the single-thread loop does one by one.
// A block the cancel flag cut short is dropped: the tables stay those of the
// last publication.
template <typename Complete>
SimulationStatus run_pass(const SimulationSnapshot& s, int target, int threads, SimulationSampler& sampler,
                          SimulationCounts& counts, const std::atomic<bool>& running,
                          const std::vector<double>* central, Complete complete)
{
    if (threads == 1) {
        SimulationAnalyzer analyzer(s);
        analyzer.set_central_weights(central);
        IterationDraw draw;
        sampler.prepare(draw);
        for (;;) {
            if (sampler.draw(draw, running) != SimulationSampler::drawn)
                return SimulationStatus::cancelled;
            analyzer.analyze(draw);
            analyzer.count(counts);
            const Step step = complete();
            if (step == Step::completed)
                return SimulationStatus::completed;
            if (step == Step::cancelled)
                return SimulationStatus::cancelled;
        }
    }

    AnalysisTeam team(s, threads, running, central);
    team.prepare(sampler);
    int iterations_drawn = 0, done = 0;
    // The generator after each block drawn and not yet collected, by block
    // number: a pass that ends at a block's end goes on from there.
    RandomGenerator after_block[AnalysisTeam::BLOCKS_AHEAD];
    int blocks_drawn = 0, blocks_collected = 0;
    SimulationSampler::Status last_draw = SimulationSampler::drawn;
    for (;;) {
        if (team.block_done()) {
            const int size = team.collect(counts);
            const RandomGenerator& generator_after = after_block[blocks_collected++ % AnalysisTeam::BLOCKS_AHEAD];
            if (size < 0)
                return SimulationStatus::cancelled;
            for (int k = 0; k < size; ++k) {
                ++done;
                const Step step = complete();
                if (step == Step::completed) {
                    sampler.generator() = generator_after;
                    return SimulationStatus::completed;
                }
                if (step == Step::cancelled)
                    return SimulationStatus::cancelled;
            }
            // A block cut short by the draw is the last one.
            if (done == iterations_drawn && last_draw != SimulationSampler::drawn)
                return SimulationStatus::cancelled;
            continue;
        }
        if (!running.load())
            return SimulationStatus::cancelled;
        if (last_draw == SimulationSampler::drawn && iterations_drawn < target && team.slot_free()) {
            int size = 0;
            last_draw = team.draw(sampler, std::min(PUBLICATION_INTERVAL, target - iterations_drawn), &size);
            iterations_drawn += size;
            after_block[blocks_drawn++ % AnalysisTeam::BLOCKS_AHEAD] = sampler.generator();
            continue;
        }
        if (!team.analyse_one())
            team.wait_for_block();
    }
}

// Each alternative's central weight vector (summing to 1), NaN where it was
// never ranked first.
std::vector<double> central_weight_vectors(const SimulationCounts& counts)
{
    const int w = counts.no_alts, nc = counts.no_crit;
    std::vector<double> central(static_cast<size_t>(w) * nc, std::nan(""));
    for (int a = 0; a < w; ++a) {
        const int first = counts.rank_counts[a * w];
        if (first > 0)
            for (int c = 0; c < nc; ++c)
                central[a * nc + c]
                    = static_cast<double>(counts.central_sums[a * nc + c]) / CENTRAL_WEIGHT_UNIT / first;
    }
    return central;
}

} // namespace

SimulationOutcome run_simulation(const SimulationSnapshot& s, const std::atomic<bool>& running,
                                 SimulationObserver& observer, int threads)
{
    SimulationOutcome outcome;
    outcome.message = check_simulation_snapshot(s);
    if (!outcome.message.empty()) {
        outcome.status = SimulationStatus::refused;
        observer.stopped(outcome);
        return outcome;
    }
    threads = simulation_threads(s, threads);

    // Set-up: everything the loop uses is made here.
    SimulationSampler sampler(s);
    SimulationCounts counts;
    counts.reset(s.method, s.no_alts, s.no_cats, s.no_crit);
    const bool confidence_pass = s.confidence && method_ranks(s.method);
    SimulationTables& tables = outcome.tables;
    tables.reset(s.method, s.no_alts, s.no_cats, s.no_crit, confidence_pass);
    tables.iterations_target = s.iterations_target;
    tables.confidence_target = confidence_pass ? s.iterations_target : 0;

    // What follows each completed iteration: the observer hears of it, every
    // 100th (and the last) publishes the counts, then the run completes or
    // tests the cancel flag. A precision stop is decided on the published
    // tables alone, so it falls on the same iteration for every thread count;
    // the publication where it holds is the run's last.
    int done = 0;
    int target = s.iterations_target;
    auto complete_iteration = [&]() {
        ++done;
        observer.iteration_completed(done);
        if (done % PUBLICATION_INTERVAL == 0 || done == target) {
            tables.set_from(counts, done);
            if (s.precision > 0.0 && done < target && precise_enough(tables, s.precision)) {
                target = done;
                tables.iterations_target = done;
                tables.confidence_target = confidence_pass ? done : 0;
            }
            observer.publish(tables);
        }
        if (done == target)
            return Step::completed;
        return running.load() ? Step::go_on : Step::cancelled;
    };
    auto stop = [&](SimulationStatus status) {
        outcome.status = status;
        outcome.iterations_done = done;
        if (outcome.status != SimulationStatus::completed)
            observer.stopped(outcome);
        return outcome;
    };

    // Held sources: their central values, found before the first draw.
    std::unique_ptr<HeldValues> held;
    if (s.held != 0) {
        held.reset(new HeldValues(s, running));
        if (!held->ready())
            return stop(SimulationStatus::cancelled);
        sampler.hold(held.get());
    }
    if (run_pass(s, target, threads, sampler, counts, running, nullptr, complete_iteration)
        != SimulationStatus::completed)
        return stop(SimulationStatus::cancelled);
    if (!confidence_pass)
        return stop(SimulationStatus::completed);

    // The confidence pass: as many iterations as the run did, the same draws
    // but for the weights, each alternative analysed with its central
    // weights; the run's sequence goes on where the run left it.
    const std::vector<double> central = central_weight_vectors(counts);
    sampler.draw_no_weights();
    int checked = 0;
    auto complete_check = [&]() {
        ++checked;
        if (checked % PUBLICATION_INTERVAL == 0 || checked == target) {
            tables.set_confidence(counts, checked);
            observer.publish(tables);
        }
        if (checked == target)
            return Step::completed;
        return running.load() ? Step::go_on : Step::cancelled;
    };
    if (run_pass(s, target, threads, sampler, counts, running, &central, complete_check) != SimulationStatus::completed)
        return stop(SimulationStatus::cancelled);
    return stop(SimulationStatus::completed);
}

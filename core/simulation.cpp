#include "simulation.h"

#include "analysis_team.h"

#include <algorithm>
#include <cassert>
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
        return "criterion \"" + s.criterion_names[c] + "\"";
    return "criterion " + std::to_string(c + 1);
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
        && s.criterion_ranks.size() == nc && s.exact_weights.size() == nc && s.meas_means.size() == cells
        && s.meas_spreads.size() == cells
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
                                   &lower_bounds, &upper_bounds, &exact_weights})
        v->resize(nc, 0.0);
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

void SimulationCounts::reset(int method, int alts, int cats)
{
    no_alts = alts;
    no_cats = cats;
    const bool ranks = method == SMAA_III || method == SMAA_3;
    const size_t square = static_cast<size_t>(alts) * alts;
    rank_counts.assign(ranks ? square : 0, 0);
    win_counts.assign(method == SMAA_III ? square : 0, 0);
    incomp_counts.assign(method == SMAA_III ? square : 0, 0);
    cat_counts.assign(method == SMAA_TRI ? static_cast<size_t>(alts) * cats : 0, 0);
}

void SimulationCounts::add(const SimulationCounts& other)
{
    assert(other.rank_counts.size() == rank_counts.size() && other.win_counts.size() == win_counts.size()
           && other.incomp_counts.size() == incomp_counts.size() && other.cat_counts.size() == cat_counts.size());
    for (size_t k = 0; k < rank_counts.size(); ++k)
        rank_counts[k] += other.rank_counts[k];
    for (size_t k = 0; k < win_counts.size(); ++k)
        win_counts[k] += other.win_counts[k];
    for (size_t k = 0; k < incomp_counts.size(); ++k)
        incomp_counts[k] += other.incomp_counts[k];
    for (size_t k = 0; k < cat_counts.size(); ++k)
        cat_counts[k] += other.cat_counts[k];
}

void SimulationTables::reset(int m, int alts, int cats)
{
    method = m;
    no_alts = alts;
    no_cats = cats;
    iterations_done = 0;
    const bool ranks = m == SMAA_III || m == SMAA_3;
    const size_t square = static_cast<size_t>(alts) * alts;
    rank_acceptability.assign(ranks ? square : 0, 0.0);
    pairwise_winning.assign(m == SMAA_III ? square : 0, 0.0);
    incomparability.assign(m == SMAA_III ? square : 0, 0.0);
    category_acceptability.assign(m == SMAA_TRI ? static_cast<size_t>(alts) * cats : 0, 0.0);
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
}

std::string check_simulation_snapshot(const SimulationSnapshot& s)
{
    if (s.method == SMAA_2)
        return "SMAA-2 has no simulation run; only SMAA-TRI, SMAA-III and SMAA-3 models can be executed";
    if (s.method != SMAA_TRI && s.method != SMAA_III && s.method != SMAA_3)
        return "method is " + std::to_string(s.method) + "; it must be 1 (SMAA-TRI), 2 (SMAA-III) or 3 (SMAA-3)";
    if (s.no_alts < 1)
        return "number of alternatives is " + std::to_string(s.no_alts) + "; it must be at least 1";
    if (s.no_crit < 1)
        return "number of criteria is " + std::to_string(s.no_crit) + "; it must be at least 1";
    if (s.method == SMAA_TRI && s.no_cats < 1)
        return "number of categories is " + std::to_string(s.no_cats) + "; it must be at least 1";
    if (s.iterations_target < 1)
        return "number of iterations is " + std::to_string(s.iterations_target) + "; it must be at least 1";
    assert(snapshot_sizes_agree(s));

    const int nc = s.no_crit;
    for (int c = 0; c < nc; ++c)
        if (s.crit_types[c] < CRIT_UNIF_REAL || s.crit_types[c] > CRIT_ORDINAL)
            return "type of " + criterion_text(s, c) + " is " + std::to_string(s.crit_types[c])
                + "; it must be 0 (uniform real), 1 (uniform discrete), 2 (Gaussian) or 3 (ordinal)";
    if (s.ord_prefs_active) {
        for (int c = 0; c < nc; ++c)
            if (s.criterion_ranks[c] < 1 || s.criterion_ranks[c] > nc)
                return "rank of " + criterion_text(s, c) + " is " + std::to_string(s.criterion_ranks[c])
                    + "; it must lie between 1 and " + std::to_string(nc);
    } else if (s.card_prefs_active) {
        double lower_sum = 0.0;
        for (int c = 0; c < nc; ++c) {
            if (!s.has_lower[c])
                continue;
            if (!(s.lower_bounds[c] >= 0.0))
                return "lower weight bound of " + criterion_text(s, c) + " is " + number_text(s.lower_bounds[c])
                    + "; it must not be negative";
            lower_sum += s.lower_bounds[c];
        }
        // Bounds typed as decimals may sum to 1 plus a rounding error.
        const double slack = 1e-9;
        if (!(lower_sum <= 1.0 + slack))
            return "lower weight bounds sum to " + number_text(lower_sum) + "; they must not exceed 1";
        double upper_sum = 0.0;
        bool every_upper = true;
        for (int c = 0; c < nc; ++c) {
            if (!s.has_upper[c]) {
                every_upper = false;
                continue;
            }
            const double lower = s.has_lower[c] ? s.lower_bounds[c] : 0.0;
            if (!(s.upper_bounds[c] >= lower))
                return "upper weight bound of " + criterion_text(s, c) + " is " + number_text(s.upper_bounds[c])
                    + "; it must not be below its lower bound " + number_text(lower);
            upper_sum += s.upper_bounds[c];
        }
        if (every_upper && !(upper_sum >= 1.0 - slack))
            return "upper weight bounds sum to " + number_text(upper_sum)
                + "; with an upper bound on every criterion they must sum to at least 1";
    } else if (s.ex_prefs_active) {
        double sum = 0.0;
        for (int c = 0; c < nc; ++c) {
            if (!(s.exact_weights[c] >= 0.0))
                return "exact weight of " + criterion_text(s, c) + " is " + number_text(s.exact_weights[c])
                    + "; it must not be negative";
            sum += s.exact_weights[c];
        }
        if (!(sum > 0.0))
            return "exact weights sum to " + number_text(sum) + "; they must sum to more than 0";
    }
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
    counts.reset(s.method, s.no_alts, s.no_cats);
    SimulationTables& tables = outcome.tables;
    tables.reset(s.method, s.no_alts, s.no_cats);
    tables.iterations_target = s.iterations_target;

    // What follows each completed iteration, in both loops: the observer
    // hears of it, every 100th (and the last) publishes the counts, then
    // the run completes or tests the cancel flag.
    enum Step { go_on, completed, cancelled };
    int done = 0;
    auto complete_iteration = [&]() {
        ++done;
        observer.iteration_completed(done);
        if (done % PUBLICATION_INTERVAL == 0 || done == s.iterations_target) {
            tables.set_from(counts, done);
            observer.publish(tables);
        }
        if (done == s.iterations_target)
            return completed;
        return running.load() ? go_on : cancelled;
    };
    auto stop = [&](SimulationStatus status, SimulationSampler::Status) {
        outcome.status = status;
        outcome.iterations_done = done;
        if (outcome.status != SimulationStatus::completed)
            observer.stopped(outcome);
        return outcome;
    };

    if (threads == 1) {
        SimulationAnalyzer analyzer(s);
        IterationDraw draw;
        sampler.prepare(draw);
        for (;;) {
            const SimulationSampler::Status drawn = sampler.draw(draw, running);
            if (drawn != SimulationSampler::drawn)
                return stop(SimulationStatus::cancelled, drawn);
            analyzer.analyze(draw);
            analyzer.count(counts);
            const Step step = complete_iteration();
            if (step == completed)
                return stop(SimulationStatus::completed, drawn);
            if (step == cancelled)
                return stop(SimulationStatus::cancelled, drawn);
        }
    }

    // Several threads: the draws stay on this thread in the run's order, a
    // block of iterations up to the next publication at a time, up to
    // BLOCKS_AHEAD blocks ahead; this thread and the workers analyse the
    // drawn iterations. When the oldest block is fully counted, its counts
    // are added (integer sums, so the order of the analyses does not matter)
    // and its iterations completed in order, as the single-thread loop does
    // one by one. A block the cancel flag cut short is dropped: the tables
    // stay those of the last publication.
    AnalysisTeam team(s, threads, running);
    team.prepare(sampler);
    int iterations_drawn = 0;
    SimulationSampler::Status last_draw = SimulationSampler::drawn;
    for (;;) {
        if (team.block_done()) {
            const int size = team.collect(counts);
            if (size < 0)
                return stop(SimulationStatus::cancelled, SimulationSampler::cancelled);
            for (int k = 0; k < size; ++k) {
                const Step step = complete_iteration();
                if (step == completed)
                    return stop(SimulationStatus::completed, SimulationSampler::drawn);
                if (step == cancelled)
                    return stop(SimulationStatus::cancelled, SimulationSampler::cancelled);
            }
            // A block cut short by the draw is the last one.
            if (done == iterations_drawn && last_draw != SimulationSampler::drawn)
                return stop(SimulationStatus::cancelled, last_draw);
            continue;
        }
        if (!running.load())
            return stop(SimulationStatus::cancelled, SimulationSampler::cancelled);
        if (last_draw == SimulationSampler::drawn && iterations_drawn < s.iterations_target && team.slot_free()) {
            int size = 0;
            last_draw
                = team.draw(sampler, std::min(PUBLICATION_INTERVAL, s.iterations_target - iterations_drawn), &size);
            iterations_drawn += size;
            continue;
        }
        if (!team.analyse_one())
            team.wait_for_block();
    }
}

#include "simulation.h"

#include <cassert>
#include <locale>
#include <sstream>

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
        && (s.method != SimulationSnapshot::SMAA_TRI
            || (s.prof_means.size() == prof_cells && s.prof_spreads.size() == prof_cells));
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
    crit_types.resize(nc, UNIFORM_REAL);
    threshold_types.resize(nc, ABS_DET);
    ascending.resize(nc, true);
    has_veto.resize(nc, false);
    threshold_percentage.resize(nc, false);
    for (std::vector<double>* v : { &indif_bases, &pref_bases, &veto_bases, &indif_limits, &pref_limits,
                                    &veto_limits, &lower_bounds, &upper_bounds, &exact_weights })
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
    const bool ranks = method == SimulationSnapshot::SMAA_III || method == SimulationSnapshot::SMAA_3;
    const size_t square = static_cast<size_t>(alts) * alts;
    rank_counts.assign(ranks ? square : 0, 0);
    win_counts.assign(method == SimulationSnapshot::SMAA_III ? square : 0, 0);
    incomp_counts.assign(method == SimulationSnapshot::SMAA_III ? square : 0, 0);
    cat_counts.assign(method == SimulationSnapshot::SMAA_TRI ? static_cast<size_t>(alts) * cats : 0, 0);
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
    const bool ranks = m == SimulationSnapshot::SMAA_III || m == SimulationSnapshot::SMAA_3;
    const size_t square = static_cast<size_t>(alts) * alts;
    rank_acceptability.assign(ranks ? square : 0, 0.0);
    pairwise_winning.assign(m == SimulationSnapshot::SMAA_III ? square : 0, 0.0);
    incomparability.assign(m == SimulationSnapshot::SMAA_III ? square : 0, 0.0);
    category_acceptability.assign(m == SimulationSnapshot::SMAA_TRI ? static_cast<size_t>(alts) * cats : 0, 0.0);
}

namespace {

void percentages(const std::vector<int>& counts, std::vector<double>& out, int done)
{
    // count / completed * 100, in this order.
    for (size_t k = 0; k < counts.size(); ++k)
        out[k] = static_cast<double>(counts[k]) / done * 100.0;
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
    typedef SimulationSnapshot S;
    if (s.method == S::SMAA_2)
        return "SMAA-2 has no simulation run; only SMAA-TRI, SMAA-III and SMAA-3 models can be executed";
    if (s.method != S::SMAA_TRI && s.method != S::SMAA_III && s.method != S::SMAA_3)
        return "method is " + std::to_string(s.method) + "; it must be 1 (SMAA-TRI), 2 (SMAA-III) or 3 (SMAA-3)";
    if (s.no_alts < 1)
        return "number of alternatives is " + std::to_string(s.no_alts) + "; it must be at least 1";
    if (s.no_crit < 1)
        return "number of criteria is " + std::to_string(s.no_crit) + "; it must be at least 1";
    if (s.method == S::SMAA_TRI && s.no_cats < 1)
        return "number of categories is " + std::to_string(s.no_cats) + "; it must be at least 1";
    if (s.iterations_target < 1)
        return "number of iterations is " + std::to_string(s.iterations_target) + "; it must be at least 1";
    assert(snapshot_sizes_agree(s));

    const int nc = s.no_crit;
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
        if (!(lower_sum <= 1.0))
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
        if (every_upper && !(upper_sum >= 1.0))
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

SimulationOutcome run_simulation(const SimulationSnapshot& snapshot, const std::atomic<bool>& /*running*/,
                                 SimulationObserver& observer)
{
    SimulationOutcome outcome;
    outcome.status = SimulationStatus::refused;
    outcome.message = check_simulation_snapshot(snapshot);
    if (outcome.message.empty()) {
        outcome.status = SimulationStatus::failed;
        outcome.message = "the simulation is not available in this build";
    }
    observer.stopped(outcome);
    return outcome;
}

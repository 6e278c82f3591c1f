#include "simulation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <locale>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "electre.h"
#include "weight_bounds.h"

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
        && (s.method != SMAA_TRI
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
    crit_types.resize(nc, CRIT_UNIF_REAL);
    threshold_types.resize(nc, THRESHOLD_ABS_DET);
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

// ---------------------------------------------------------------- sampler

std::string weight_sampling_note(const SimulationSnapshot& s)
{
    if (!s.card_prefs_active || s.ord_prefs_active)
        return std::string();
    return weight_sampling_note(BoundedWeights(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds));
}

SimulationSampler::SimulationSampler(const SimulationSnapshot& snapshot)
    : s(snapshot), rng(snapshot.seed), sorted_weights(snapshot.no_crit, 0.0)
{
    if (s.card_prefs_active && !s.ord_prefs_active)
        bounds.reset(new BoundedWeights(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds));
}

SimulationSampler::~SimulationSampler() = default;

void SimulationSampler::prepare(IterationDraw& d) const
{
    const int nc = s.no_crit;
    d.lambda = s.lambda_min;
    d.alt_values.assign(static_cast<size_t>(s.no_alts) * nc, 0.0);
    d.prof_values.assign(s.method == SMAA_TRI ? static_cast<size_t>(s.no_profiles()) * nc : 0, 0.0);
    d.weights.assign(nc, 0.0);
    d.thresholds.assign(static_cast<size_t>(nc) * 3, 0.0);
    // Ordinal measurements are the ranks as chosen; they are never drawn.
    for (int c = 0; c < nc; ++c) {
        if (s.crit_types[c] != CRIT_ORDINAL)
            continue;
        for (int j = 0; j < s.no_alts; ++j)
            d.alt_values[j * nc + c] = s.meas_means[j * nc + c];
        for (size_t k = 0; k < d.prof_values.size() / nc; ++k)
            d.prof_values[k * nc + c] = s.prof_means[k * nc + c];
    }
    if (!s.ord_prefs_active && !s.card_prefs_active && s.ex_prefs_active)
        d.weights = s.exact_weights;
}

double SimulationSampler::draw_measurement(int type, double m, double u)
{
    switch (type) {
    case CRIT_UNIF_REAL:
        return (m - u) + rng.draw_unit() * 2.0 * u;
    case CRIT_UNIF_DISCRETE: {
        // The integers from the entered minimum to the entered maximum,
        // equally likely. Divides by 32768, not 32767: hi + 1 stays out of reach.
        const double lo = std::round(std::min(m, u));
        const double hi = std::round(std::max(m, u));
        const int r = rng.draw();
        return lo + std::floor(r * (hi - lo + 1.0) / (RandomGenerator::RANGE_MAX + 1.0));
    }
    case CRIT_GAUSSIAN:
        return create_gaussian(rng, m, u);
    default:
        assert(false && "ordinal measurements are not drawn");
        return m;
    }
}

SimulationSampler::Status SimulationSampler::draw_weights(double* weights, const std::atomic<bool>& running)
{
    const int nc = s.no_crit;
    if (s.ord_prefs_active) {
        // Rank 1 is the most important criterion: it gets the largest weight.
        create_sumtoone_sorted(rng, sorted_weights.data(), nc);
        for (int c = 0; c < nc; ++c)
            weights[c] = sorted_weights[s.criterion_ranks[c] - 1];
        return drawn;
    }
    if (s.card_prefs_active)
        return bounds->draw(rng, weights, running) ? drawn : cancelled;
    if (s.ex_prefs_active)
        return drawn;  // the exact weights set by prepare stay
    create_sumtoone_rand(rng, weights, nc);
    return drawn;
}

SimulationSampler::Status SimulationSampler::draw(IterationDraw& d, const std::atomic<bool>& running)
{
    const int nc = s.no_crit;
    const int w = s.no_alts;
    const bool tri = s.method == SMAA_TRI;
    const int profiles = tri ? s.no_profiles() : 0;
    if (tri)
        d.lambda = s.lambda_min + rng.draw_unit() * (s.lambda_max - s.lambda_min);
    const int rows = std::max(w, profiles);
    for (int c = 0; c < nc; ++c) {
        const int type = s.crit_types[c];
        if (type == CRIT_ORDINAL)
            continue;
        for (int j = 0; j < rows; ++j) {
            if (j < w)
                d.alt_values[j * nc + c] = draw_measurement(type, s.meas_means[j * nc + c], s.meas_spreads[j * nc + c]);
            if (j < profiles)
                d.prof_values[j * nc + c] = draw_measurement(type, s.prof_means[j * nc + c], s.prof_spreads[j * nc + c]);
        }
    }
    const Status weights = draw_weights(d.weights.data(), running);
    if (weights != drawn)
        return weights;
    for (int c = 0; c < nc; ++c) {
        const int t = s.threshold_types[c];
        if (!threshold_uncertain(t))
            continue;
        double* th = &d.thresholds[c * 3];
        th[0] = (s.indif_bases[c] - s.indif_limits[c]) + rng.draw_unit() * 2.0 * s.indif_limits[c];
        th[1] = (s.pref_bases[c] - s.pref_limits[c]) + rng.draw_unit() * 2.0 * s.pref_limits[c];
        th[2] = (s.veto_bases[c] - s.veto_limits[c]) + rng.draw_unit() * 2.0 * s.veto_limits[c];
    }
    return drawn;
}

// --------------------------------------------------------------- analyzer

namespace {

electre_criterion* make_criterion(const SimulationSnapshot& s, int c)
{
    std::string name = "x";
    std::string description = "x";
    const double weight = 1.0;  // placeholder: every iteration sets the weights
    if (s.crit_types[c] == CRIT_ORDINAL)
        // A smaller rank is better; indifference 0 and preference 1 on the rank scale.
        return new electre_criterion(name, description, weight, false, 0.0, 0.0, 0.0, 1.0);
    const double q = s.indif_bases[c];
    const double p = s.pref_bases[c];
    const double v = s.veto_bases[c];
    const bool asc = s.ascending[c];
    if (s.threshold_percentage[c]) {
        if (s.has_veto[c])
            return new electre_criterion(name, description, weight, asc, q / 100, 0.0, p / 100, 0.0, v / 100, 0.0);
        return new electre_criterion(name, description, weight, asc, q / 100, 0.0, p / 100, 0.0);
    }
    if (s.has_veto[c])
        return new electre_criterion(name, description, weight, asc, 0.0, q, 0.0, p, 0.0, v);
    return new electre_criterion(name, description, weight, asc, 0.0, q, 0.0, p);
}

electre_alternative* make_alternative(int nc)
{
    std::string name = "x";
    std::string description = "x";
    return new electre_alternative(name, description, nc, new double[nc]());
}

} // namespace

SimulationAnalyzer::SimulationAnalyzer(const SimulationSnapshot& snapshot)
    : s(snapshot), ranks(snapshot.no_alts, 0), up_ranks(snapshot.no_alts, 0), down_ranks(snapshot.no_alts, 0)
{
    const int nc = s.no_crit;
    const int w = s.no_alts;
    if (s.method == SMAA_TRI) {
        tri = new electre_tri(s.no_cats, nc, w);
        base.reset(tri);
        tri->optimistic = s.optimistic;
        tri->lambda = s.lambda_min;
    } else {
        assert(s.method == SMAA_III || s.method == SMAA_3);
        iii = new electre(w, nc, -0.15, 0.3);
        base.reset(iii);
    }
    for (int c = 0; c < nc; ++c)
        base->set_criterion(c, make_criterion(s, c));
    for (int j = 0; j < w; ++j) {
        alternatives.push_back(make_alternative(nc));
        base->set_alternative(j, alternatives.back());
    }
    if (tri)
        for (int k = 0; k < s.no_profiles(); ++k) {
            profiles.push_back(make_alternative(nc));
            tri->set_profile(k, profiles.back());
        }
    if (s.method == SMAA_3)
        iii->set_rule_maximin();
}

SimulationAnalyzer::~SimulationAnalyzer() = default;

void SimulationAnalyzer::load(const IterationDraw& d)
{
    const int nc = s.no_crit;
    if (tri)
        tri->lambda = d.lambda;
    for (size_t j = 0; j < alternatives.size(); ++j)
        for (int c = 0; c < nc; ++c)
            alternatives[j]->set_value(c, d.alt_values[j * nc + c]);
    for (size_t k = 0; k < profiles.size(); ++k)
        for (int c = 0; c < nc; ++c)
            profiles[k]->set_value(c, d.prof_values[k * nc + c]);
    base->set_weights(d.weights.data());
    for (int c = 0; c < nc; ++c) {
        const double* th = &d.thresholds[c * 3];
        if (s.threshold_types[c] == THRESHOLD_ABS_UNCERT) {
            base->set_direct_pref_th(c, th[1]);
            base->set_direct_indif_th(c, th[0]);
            base->set_direct_veto_th(c, th[2]);
        } else if (s.threshold_types[c] == THRESHOLD_PROS_UNCERT) {
            base->set_pros_pref_th(c, th[1] / 100);
            base->set_pros_indif_th(c, th[0] / 100);
            base->set_pros_veto_th(c, th[2] / 100);
        }
    }
}

void SimulationAnalyzer::analyze(const IterationDraw& d)
{
    load(d);
    base->analyze();
}

void SimulationAnalyzer::count(SimulationCounts& counts)
{
    const int w = s.no_alts;
    if (tri) {
        for (int j = 0; j < w; ++j)
            ++counts.cat_counts[j * s.no_cats + tri->assignments[j]];
        return;
    }
    if (s.method == SMAA_3) {
        for (int j = 0; j < w; ++j)
            ++counts.rank_counts[j * w + iii->get_final_preorderrank(j) - 1];
        return;
    }
    // Each rank is read once per iteration: w^2 engine queries per iteration
    // would cost as much as a small analysis. The pair counts are added
    // without branches (the outcomes of the pairs are unpredictable), four
    // pairs at a time.
    for (int j = 0; j < w; ++j) {
        ranks[j] = iii->get_preorderrank(j);
        up_ranks[j] = iii->get_uprank(j);
        down_ranks[j] = iii->get_downrank(j);
        ++counts.rank_counts[j * w + ranks[j] - 1];
    }
    typedef int Ints __attribute__((vector_size(16)));
    const int lanes = static_cast<int>(sizeof(Ints) / sizeof(int));
    const int* const r = ranks.data();
    const int* const up = up_ranks.data();
    const int* const down = down_ranks.data();
    for (int a1 = 0; a1 < w; ++a1) {
        int* const wins = &counts.win_counts[a1 * w];
        int* const incomparable = &counts.incomp_counts[a1 * w];
        const int r1 = r[a1], u1 = up[a1], d1 = down[a1];
        int a2 = 0;
        for (; a2 + lanes <= w; a2 += lanes) {
            // Comparisons give -1 per lane that holds.
            Ints r2, u2, d2, win, inc;
            std::memcpy(&r2, r + a2, sizeof r2);
            std::memcpy(&u2, up + a2, sizeof u2);
            std::memcpy(&d2, down + a2, sizeof d2);
            std::memcpy(&win, wins + a2, sizeof win);
            std::memcpy(&inc, incomparable + a2, sizeof inc);
            win -= r1 < r2;
            inc -= ((u1 < u2) & (d1 > d2)) | ((u1 > u2) & (d1 < d2));
            std::memcpy(wins + a2, &win, sizeof win);
            std::memcpy(incomparable + a2, &inc, sizeof inc);
        }
        for (; a2 < w; ++a2) {
            wins[a2] += r1 < r[a2];
            // The engine's are_incomparable: the two distillations order the
            // pair in opposite ways (never true for a1 == a2).
            incomparable[a2] += ((u1 < up[a2]) & (d1 > down[a2])) | ((u1 > up[a2]) & (d1 < down[a2]));
        }
    }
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
    const double comparisons = s.method == SMAA_TRI
        ? 2.0 * alts * std::max(s.no_profiles(), 0) : alts * alts;
    if (comparisons * std::max(s.no_crit, 0) < PARALLEL_MIN_COMPARISONS)
        return 1;
    return cores;
}

namespace {

const int PUBLICATION_INTERVAL = 100;

// The analysts of a parallel run: the coordinating thread (member 0) and
// threads - 1 worker threads, each with an engine of its own.
//
// The coordinator draws blocks of iterations (those of one publication) into
// a ring of BLOCKS_AHEAD slots, so the analysis can run up to that many
// blocks ahead of the publications. Every member takes the drawn
// iterations one at a time, in order, from a shared counter, and counts each
// into its own counts for the iteration's slot; nobody waits at the end of a
// block, so a member the system pauses holds up only the publication of its
// block, not the others' work. The coordinator publishes a block once all its
// iterations are counted, and only then draws a new block into its slot.
// A member that finds the cancel flag cleared after taking an iteration
// marks the iteration's block abandoned instead of analysing it. The
// destructor ends and joins every worker, also when the run leaves by an
// exception.
//
// Threads: every public function on the coordinating thread only. Hand-over
// of a slot: the coordinator fills it, then raises `drawn` (release); a
// member takes iteration i only after reading `drawn` > i (acquire); a
// member counts, then raises its slot's `analysed` (release), which the
// coordinator reads (acquire) before it reads the counts.
class AnalysisTeam
{
public:
    static const int BLOCKS_AHEAD = 3;

    AnalysisTeam(const SimulationSnapshot& s, int threads, const std::atomic<bool>& running_flag)
        : running(running_flag), members(threads)
    {
        const int capacity = std::min(PUBLICATION_INTERVAL, s.iterations_target);
        for (Slot& slot : slots) {
            slot.draws.resize(capacity);
            slot.counts.resize(members);
            for (SimulationCounts& c : slot.counts)
                c.reset(s.method, s.no_alts, s.no_cats);
        }
        for (int t = 0; t < members; ++t)
            analyzers.emplace_back(new SimulationAnalyzer(s));
        try {
            for (int t = 1; t < members; ++t)
                workers.emplace_back(&AnalysisTeam::work, this, t);
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the members there are share the work.
        }
    }

    ~AnalysisTeam()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        work_ready.notify_all();
        for (std::thread& t : workers)
            t.join();
    }

    AnalysisTeam(const AnalysisTeam&) = delete;
    AnalysisTeam& operator=(const AnalysisTeam&) = delete;

    // Prepares the buffers of every slot (ordinal ranks, exact weights).
    void prepare(const SimulationSampler& sampler)
    {
        for (Slot& slot : slots)
            for (IterationDraw& d : slot.draws)
                sampler.prepare(d);
    }

    // Whether the next block can be drawn: its slot's previous block is
    // published.
    bool slot_free() const { return blocks < published + BLOCKS_AHEAD; }

    // Draws the next block, `wanted` iterations, into its slot and hands what
    // was drawn to the members. Returns the draw's status (drawn when the
    // block is whole); *size receives the iterations drawn.
    SimulationSampler::Status draw(SimulationSampler& sampler, int wanted, int* drawn_size)
    {
        assert(slot_free());
        const int start = drawn.load(std::memory_order_relaxed);
        Slot& slot = slots[blocks % BLOCKS_AHEAD];
        int size = 0;
        SimulationSampler::Status status = SimulationSampler::drawn;
        while (size < wanted) {
            status = sampler.draw(slot.draws[size], running);
            if (status != SimulationSampler::drawn)
                break;
            ++size;
        }
        slot.size = size;
        *drawn_size = size;
        ++blocks;
        slot.analysed.store(0, std::memory_order_relaxed);
        slot.abandoned.store(false, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(mutex);
            drawn.store(start + size, std::memory_order_release);
        }
        work_ready.notify_all();
        return status;
    }

    // Whether every iteration of the oldest unpublished block is analysed.
    bool block_done() const
    {
        const Slot& slot = slots[published % BLOCKS_AHEAD];
        return published < blocks && slot.analysed.load(std::memory_order_acquire) == slot.size;
    }

    // Analyses one drawn iteration on this thread; false when none is left.
    bool analyse_one() { return take_and_analyse(0); }

    // Waits a little for the oldest unpublished block (a worker reports its
    // last iteration; the time limit lets the caller look at the cancel flag).
    void wait_for_block()
    {
        std::unique_lock<std::mutex> lock(mutex);
        block_finished.wait_for(lock, std::chrono::milliseconds(5), [this] { return block_done(); });
    }

    // The oldest unpublished block, once done: adds its counts to total and
    // returns its size, or returns -1 when it was abandoned; frees its slot.
    int collect(SimulationCounts& total)
    {
        assert(block_done());
        Slot& slot = slots[published % BLOCKS_AHEAD];
        const bool whole = !slot.abandoned.load(std::memory_order_relaxed);
        for (SimulationCounts& c : slot.counts) {
            if (whole)
                total.add(c);
            for (std::vector<int>* v : { &c.rank_counts, &c.win_counts, &c.incomp_counts, &c.cat_counts })
                std::fill(v->begin(), v->end(), 0);
        }
        ++published;
        return whole ? slot.size : -1;
    }

private:
    struct Slot
    {
        std::vector<IterationDraw> draws;     // prepared buffers, one per iteration
        int size = 0;                         // iterations drawn into the slot
        std::vector<SimulationCounts> counts; // [member]
        std::atomic<int> analysed{ 0 };       // iterations counted (or abandoned)
        std::atomic<bool> abandoned{ false };
    };

    // A worker thread: takes iterations until quit.
    void work(int member)
    {
        for (;;) {
            if (take_and_analyse(member))
                continue;
            std::unique_lock<std::mutex> lock(mutex);
            work_ready.wait(lock, [this] {
                return quit || next.load(std::memory_order_relaxed) < drawn.load(std::memory_order_relaxed);
            });
            if (quit)
                return;
        }
    }

    bool take_and_analyse(int member)
    {
        int i = next.load(std::memory_order_relaxed);
        do {
            if (i >= drawn.load(std::memory_order_acquire))
                return false;
        } while (!next.compare_exchange_weak(i, i + 1, std::memory_order_relaxed));
        Slot& slot = slots[(i / PUBLICATION_INTERVAL) % BLOCKS_AHEAD];
        // The same iteration boundary as the single-thread loop's test.
        if (running.load())
            analyzers[member]->analyze(slot.draws[i % PUBLICATION_INTERVAL]);
        else
            slot.abandoned.store(true, std::memory_order_relaxed);
        if (!slot.abandoned.load(std::memory_order_relaxed))
            analyzers[member]->count(slot.counts[member]);
        // Read before the report: once the block is reported whole, the
        // coordinator may reuse the slot.
        const int size = slot.size;
        if (slot.analysed.fetch_add(1, std::memory_order_acq_rel) + 1 == size) {
            // The block's last iteration: the coordinator may be waiting.
            { std::lock_guard<std::mutex> lock(mutex); }
            block_finished.notify_one();
        }
        return true;
    }

    const std::atomic<bool>& running;
    const int members;
    std::vector<std::unique_ptr<SimulationAnalyzer>> analyzers;  // [member]
    Slot slots[BLOCKS_AHEAD];
    std::vector<std::thread> workers;  // members 1..
    int blocks = 0;                    // blocks drawn (coordinator only)
    int published = 0;                 // blocks published (coordinator only)

    std::mutex mutex;
    std::condition_variable work_ready;      // iterations drawn, or quit
    std::condition_variable block_finished;  // a block's last iteration is counted
    bool quit = false;
    std::atomic<int> drawn{ 0 };  // iterations drawn so far
    std::atomic<int> next{ 0 };   // the next iteration to take
};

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
            last_draw = team.draw(sampler, std::min(PUBLICATION_INTERVAL, s.iterations_target - iterations_drawn), &size);
            iterations_drawn += size;
            continue;
        }
        if (!team.analyse_one())
            team.wait_for_block();
    }
}

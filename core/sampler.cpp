// SimulationSampler: the draws of one iteration, in the run's order, from
// the run's one generator; and what a run says about how it draws weights.
#include "sampler.h"

#include "central_values.h"
#include "weight_bounds.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

std::string weight_sampling_note(const SimulationSnapshot& s)
{
    if (!s.card_prefs_active || s.ord_prefs_active)
        return std::string();
    return weight_sampling_note(BoundedWeights(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds));
}

// The generator is seeded from the snapshot's seed, so one seed always gives the same sequence of
// draws. sorted_weights is scratch space for the ordinal weight draw.
SimulationSampler::SimulationSampler(const SimulationSnapshot& snapshot)
    : s(snapshot), rng(snapshot.seed), sorted_weights(snapshot.no_crit, 0.0)
{
    // This is the same test as weight_sampling_note. draw_weights checks ordinal preferences
    // first, so it only dereferences bounds when this condition held and bounds was built.
    if (s.card_prefs_active && !s.ord_prefs_active)
        bounds.reset(new BoundedWeights(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds));
    if (s.method != SMAA_2)
        return;
    // SMAA-2 values an ordinal criterion by its levels (ordinal_levels).
    const int nc = s.no_crit;
    // Only SMAA-2 fills the level tables. For other methods they stay empty, and draw() never
    // calls draw_levels.
    level_of.resize(nc);
    levels.assign(nc, 0);
    for (int c = 0; c < nc; ++c)
        if (s.crit_types[c] == CRIT_ORDINAL)
            levels[c] = ordinal_levels(s, c, level_of[c]);
    // A criterion has at most no_alts distinct ranks, so every level index fits in this scratch
    // buffer.
    level_values.assign(s.no_alts, 0.0);
}

SimulationSampler::~SimulationSampler() = default;

// Example: ranks 2, 5, 2, 7 give the distinct list 2, 5, 7, so level_of is 0, 1, 0, 2 and the
// function returns 3. lower_bound finds each mean exactly because every mean is in the list.
int ordinal_levels(const SimulationSnapshot& s, int c, std::vector<int>& level_of)
{
    const int nc = s.no_crit;
    std::vector<double> ranks;
    for (int j = 0; j < s.no_alts; ++j)
        ranks.push_back(s.meas_means[j * nc + c]);
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    level_of.clear();
    for (int j = 0; j < s.no_alts; ++j)
        level_of.push_back(
            static_cast<int>(std::lower_bound(ranks.begin(), ranks.end(), s.meas_means[j * nc + c]) - ranks.begin()));
    return static_cast<int>(ranks.size());
}

void SimulationSampler::prepare(IterationDraw& d) const
{
    const int nc = s.no_crit;
    // lambda_min stays as the cutting level for methods other than SMAA-TRI. draw() replaces it
    // for SMAA-TRI.
    d.lambda = s.lambda_min;
    d.alt_values.assign(static_cast<size_t>(s.no_alts) * nc, 0.0);
    // For methods other than SMAA-TRI, prof_values is empty, so the profile loop below runs zero
    // times.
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
    // Exact weights are used only when no ordinal or cardinal preferences are active. This matches
    // the order of tests in draw_weights, which then leaves these weights in place.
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
        // criterion_ranks are 1-based. Example: ranks 2, 1, 3 give criterion 1 the first element
        // of sorted_weights, and criteria 0 and 2 the second and third.
        for (int c = 0; c < nc; ++c)
            weights[c] = sorted_weights[s.criterion_ranks[c] - 1];
        return drawn;
    }
    if (s.card_prefs_active)
        return bounds->draw(rng, weights, running) ? drawn : cancelled;
    if (s.ex_prefs_active)
        return drawn; // the exact weights set by prepare stay
    create_sumtoone_rand(rng, weights, nc);
    return drawn;
}

void SimulationSampler::draw_levels(IterationDraw& d, int c)
{
    // SMAA-O: the best level 1, the worst 0, the levels between them the
    // draws of uniform numbers in (0, 1), sorted, the largest for the best.
    const int L = levels[c];
    // Example: L = 4 gives 1, two sorted draws, then 0. L = 2 gives 1 and 0, and the sort range is
    // empty. Adding 0.5 keeps every draw strictly between 0 and 1.
    level_values[0] = 1.0;
    for (int k = 1; k < L - 1; ++k)
        level_values[k] = (rng.draw() + 0.5) / (RandomGenerator::RANGE_MAX + 1.0);
    std::sort(level_values.begin() + 1, level_values.begin() + std::max(1, L - 1), std::greater<double>());
    if (L > 1)
        level_values[L - 1] = 0.0;
    const int nc = s.no_crit;
    for (int j = 0; j < s.no_alts; ++j)
        d.alt_values[j * nc + c] = level_values[level_of[c][j]];
}

SimulationSampler::Status SimulationSampler::draw(IterationDraw& d, const std::atomic<bool>& running)
{
    const int nc = s.no_crit;
    const int w = s.no_alts;
    const bool tri = s.method == SMAA_TRI;
    const int profiles = tri ? s.no_profiles() : 0;
    // The cutting level is drawn before any measurement. Changing the order of draws would change
    // every value that follows from the same seed.
    if (tri)
        d.lambda = s.lambda_min + rng.draw_unit() * (s.lambda_max - s.lambda_min);
    // One loop covers both tables: alternative j and profile j are drawn one after the other.
    const int rows = std::max(w, profiles);
    for (int c = 0; c < nc; ++c) {
        const int type = s.crit_types[c];
        // Outside SMAA-2, ordinal criteria keep the ranks that prepare copied in.
        if (type == CRIT_ORDINAL) {
            if (s.method == SMAA_2)
                draw_levels(d, c);
            continue;
        }
        for (int j = 0; j < rows; ++j) {
            if (j < w)
                d.alt_values[j * nc + c] = draw_measurement(type, s.meas_means[j * nc + c], s.meas_spreads[j * nc + c]);
            if (j < profiles)
                d.prof_values[j * nc + c]
                    = draw_measurement(type, s.prof_means[j * nc + c], s.prof_spreads[j * nc + c]);
        }
    }
    // In the confidence pass no random numbers are spent on weights, and the buffer keeps its
    // earlier contents.
    if (weights_drawn) {
        const Status weights = draw_weights(d.weights.data(), running);
        if (weights != drawn)
            return weights;
    }
    // SMAA-2 has no thresholds.
    for (int c = 0; c < nc && s.method != SMAA_2; ++c) {
        const int t = s.threshold_types[c];
        // Only uncertain threshold types are drawn. Other criteria's entries are not written here.
        if (!threshold_uncertain(t))
            continue;
        double* th = &d.thresholds[c * 3];
        th[0] = (s.indif_bases[c] - s.indif_limits[c]) + rng.draw_unit() * 2.0 * s.indif_limits[c];
        th[1] = (s.pref_bases[c] - s.pref_limits[c]) + rng.draw_unit() * 2.0 * s.pref_limits[c];
        th[2] = (s.veto_bases[c] - s.veto_limits[c]) + rng.draw_unit() * 2.0 * s.veto_limits[c];
    }
    // Held values are applied after every draw. The held sources have already used their random
    // numbers, so every other source gets the same values as in a run without holding.
    if (held)
        held->apply(d);
    return drawn;
}

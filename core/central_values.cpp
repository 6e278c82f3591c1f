#include "central_values.h"

#include "sampler.h"
#include "weight_bounds.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

std::vector<unsigned> method_sources(int method)
{
    switch (method) {
    case SMAA_2:
        return {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS};
    case SMAA_TRI:
        return {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS, SOURCE_THRESHOLDS, SOURCE_CUTTING_LEVEL};
    default:
        return {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS, SOURCE_THRESHOLDS};
    }
}

unsigned method_source_set(int method)
{
    unsigned set = 0;
    for (unsigned source : method_sources(method))
        set |= source;
    return set;
}

std::string source_name(unsigned source)
{
    switch (source) {
    case SOURCE_WEIGHTS:
        return "weights";
    case SOURCE_MEASUREMENTS:
        return "measurements";
    case SOURCE_THRESHOLDS:
        return "thresholds";
    case SOURCE_CUTTING_LEVEL:
        return "cutting level";
    default:
        return std::string();
    }
}

unsigned parse_source_list(const std::string& list)
{
    unsigned set = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        const std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned source = 0;
        for (unsigned s : {SOURCE_WEIGHTS, SOURCE_MEASUREMENTS, SOURCE_THRESHOLDS, SOURCE_CUTTING_LEVEL})
            if (word == source_name(s))
                source = s;
        if (word == "cutting-level")
            source = SOURCE_CUTTING_LEVEL;
        if (source == 0)
            throw "'" + word + "' is no source; the sources are weights, measurements, thresholds and cutting-level";
        set |= source;
        if (comma == std::string::npos)
            return set;
        start = comma + 1;
    }
}

double central_measurement(int type, double mean, double spread)
{
    switch (type) {
    case CRIT_UNIF_DISCRETE: {
        // The run draws the whole numbers between the rounded ends.
        const double lo = std::round(std::min(mean, spread));
        const double hi = std::round(std::max(mean, spread));
        return std::floor((lo + hi) / 2.0 + 0.5);
    }
    default:
        // Uniform: the middle of mean +- spread; Gaussian: the mean; ordinal:
        // the rank.
        return mean;
    }
}

double central_level(int level, int levels)
{
    // The levels between the best and the worst are the sorted draws of
    // levels - 2 uniform numbers: the k-th largest has the mean
    // 1 - k / (levels - 1).
    return levels <= 1 ? 1.0 : 1.0 - static_cast<double>(level) / (levels - 1);
}

namespace {

// The centroid of {y >= 0, sum(y) = total, y_j <= caps[j]}, by inclusion and
// exclusion over the subsets A of caps that the point exceeds: each such
// part is a simplex of total - caps(A) shifted by caps(A), whose volume
// goes as (total - caps(A))^(k - 1) and whose centroid is caps on A plus an
// even share of the rest.
std::vector<double> centroid_under_caps(const std::vector<double>& caps, double total)
{
    const int k = static_cast<int>(caps.size());
    std::vector<double> y(k, 0.0);
    if (k == 0 || total <= 0.0)
        return y;
    if (k == 1) {
        y[0] = total;
        return y;
    }
    double cap_sum = 0.0;
    for (double c : caps)
        cap_sum += c;
    if (cap_sum - total <= 1e-12) // room only at the caps
        return caps;
    std::vector<int> order(k);
    for (int i = 0; i < k; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return caps[a] < caps[b]; });
    double volume = 0.0, shared = 0.0; // sum of sign * v and of sign * v * rest / k
    std::vector<double> in_subset(k, 0.0);
    std::vector<int> chosen;
    std::function<void(int, double, double)> visit = [&](int from, double used, double sign) {
        const double v = sign * power(1.0 - used / total, k - 1);
        volume += v;
        shared += v * (total - used) / k;
        for (int j : chosen)
            in_subset[j] += v;
        for (int i = from; i < k; ++i) {
            const int j = order[i];
            if (used + caps[j] >= total)
                break; // ascending caps: every later one reaches it too
            chosen.push_back(j);
            visit(i + 1, used + caps[j], -sign);
            chosen.pop_back();
        }
    };
    visit(0, 0.0, 1.0);
    for (int j = 0; j < k; ++j)
        y[j] = (in_subset[j] * caps[j] + shared) / volume;
    return y;
}

CentralWeights bounded_centroid(const SimulationSnapshot& s, const std::atomic<bool>& running)
{
    const int n = s.no_crit;
    CentralWeights out;
    out.weights.assign(n, 0.0);
    const BoundedWeights sampler(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds);
    if (sampler.uses_hit_and_run()) {
        // Too narrow for the sums: the mean of the run's own sampler's
        // draws, from a generator of its own so that the run's draws stay.
        BoundedWeights draws(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds);
        RandomGenerator rng(s.seed);
        std::vector<double> w(n, 0.0);
        for (int i = 0; i < CENTROID_DRAWS; ++i) {
            if (!draws.draw(rng, w.data(), running)) {
                out.basis = CentralWeightsBasis::cancelled;
                return out;
            }
            for (int c = 0; c < n; ++c)
                out.weights[c] += w[c];
        }
        for (double& x : out.weights)
            x /= CENTROID_DRAWS;
        out.basis = CentralWeightsBasis::bounds_sampled;
        return out;
    }
    // The bounds as BoundedWeights reads them: pinned weights stay, the free
    // ones share what the lower bounds leave, each up to its cap.
    double lower_sum = 0.0;
    std::vector<double> lower(n, 0.0), caps;
    std::vector<int> free;
    for (int c = 0; c < n; ++c)
        if (s.has_lower[c]) {
            lower[c] = s.lower_bounds[c];
            lower_sum += lower[c];
        }
    const double left = 1.0 - lower_sum;
    for (int c = 0; c < n; ++c) {
        if (s.has_upper[c] && s.upper_bounds[c] == lower[c])
            continue;
        free.push_back(c);
        caps.push_back(s.has_upper[c] ? std::min(s.upper_bounds[c] - lower[c], left) : left);
    }
    const std::vector<double> y = centroid_under_caps(caps, left);
    out.weights = lower;
    for (std::size_t i = 0; i < free.size(); ++i)
        out.weights[free[i]] += y[i];
    out.basis = CentralWeightsBasis::bounds_exact;
    return out;
}

} // namespace

bool central_weights_sampled(const SimulationSnapshot& s)
{
    return !s.ord_prefs_active && s.card_prefs_active
        && BoundedWeights(s.has_lower, s.lower_bounds, s.has_upper, s.upper_bounds).uses_hit_and_run();
}

CentralWeights central_weights(const SimulationSnapshot& s, const std::atomic<bool>& running)
{
    const int n = s.no_crit;
    CentralWeights out;
    if (s.ord_prefs_active) {
        // The k-th largest of n weights uniform on the simplex has the mean
        // (1/n) sum_{i=k}^{n} 1/i; a criterion takes the one of its rank.
        std::vector<double> sorted(n, 0.0);
        double tail = 0.0;
        for (int k = n; k >= 1; --k) {
            tail += 1.0 / k;
            sorted[k - 1] = tail / n;
        }
        out.basis = CentralWeightsBasis::ranking;
        for (int c = 0; c < n; ++c)
            out.weights.push_back(sorted[s.criterion_ranks[c] - 1]);
        return out;
    }
    if (s.card_prefs_active)
        return bounded_centroid(s, running);
    if (s.ex_prefs_active) {
        out.basis = CentralWeightsBasis::exact;
        out.weights = s.exact_weights;
        return out;
    }
    out.basis = CentralWeightsBasis::equal;
    out.weights.assign(n, 1.0 / n);
    return out;
}

std::string held_sources_text(const SimulationSnapshot& s)
{
    std::string held;
    for (unsigned source : method_sources(s.method))
        if (s.held & source)
            held += (held.empty() ? "" : ", ") + source_name(source);
    return held;
}

std::string held_sources_note(const SimulationSnapshot& s)
{
    const std::string held = held_sources_text(s);
    return held.empty() ? held : "Held at central values: " + held;
}

std::string central_weights_note(CentralWeightsBasis basis)
{
    if (basis == CentralWeightsBasis::bounds_exact)
        return "Held weights: the centroid of the bounds, computed exactly";
    if (basis == CentralWeightsBasis::bounds_sampled)
        return "Held weights: the centroid of the bounds, estimated from " + std::to_string(CENTROID_DRAWS)
            + " draws of the run's sampler";
    return std::string();
}

std::string held_weights_note(const SimulationSnapshot& s)
{
    if (!(s.held & SOURCE_WEIGHTS) || s.ord_prefs_active || !s.card_prefs_active)
        return std::string();
    return central_weights_note(central_weights_sampled(s) ? CentralWeightsBasis::bounds_sampled
                                                           : CentralWeightsBasis::bounds_exact);
}

HeldValues::HeldValues(const SimulationSnapshot& snapshot, const std::atomic<bool>& running) : s(snapshot)
{
    const int nc = s.no_crit;
    if (s.held & SOURCE_WEIGHTS) {
        weights_ = central_weights(s, running);
        ready_ = weights_.basis != CentralWeightsBasis::cancelled;
    }
    if (!(s.held & SOURCE_MEASUREMENTS))
        return;
    alt_values.resize(s.meas_means.size());
    for (std::size_t k = 0; k < alt_values.size(); ++k)
        alt_values[k] = central_measurement(s.crit_types[k % nc], s.meas_means[k], s.meas_spreads[k]);
    if (s.method == SMAA_TRI) {
        prof_values.resize(s.prof_means.size());
        for (std::size_t k = 0; k < prof_values.size(); ++k)
            prof_values[k] = central_measurement(s.crit_types[k % nc], s.prof_means[k], s.prof_spreads[k]);
    }
    if (s.method != SMAA_2)
        return;
    // SMAA-2 values an ordinal criterion by the levels of its distinct
    // ranks, as the sampler does: the smallest rank the best level.
    std::vector<int> level_of;
    for (int c = 0; c < nc; ++c) {
        if (s.crit_types[c] != CRIT_ORDINAL)
            continue;
        const int levels = ordinal_levels(s, c, level_of);
        for (int j = 0; j < s.no_alts; ++j)
            alt_values[j * nc + c] = central_level(level_of[j], levels);
    }
}

void HeldValues::apply(IterationDraw& d) const
{
    if (s.held & SOURCE_MEASUREMENTS) {
        std::copy(alt_values.begin(), alt_values.end(), d.alt_values.begin());
        std::copy(prof_values.begin(), prof_values.end(), d.prof_values.begin());
    }
    if (s.held & SOURCE_WEIGHTS)
        std::copy(weights_.weights.begin(), weights_.weights.end(), d.weights.begin());
    if ((s.held & SOURCE_THRESHOLDS) && s.method != SMAA_2)
        for (int c = 0; c < s.no_crit; ++c) {
            double* th = &d.thresholds[c * 3];
            th[0] = s.indif_bases[c];
            th[1] = s.pref_bases[c];
            th[2] = s.veto_bases[c];
        }
    if ((s.held & SOURCE_CUTTING_LEVEL) && s.method == SMAA_TRI)
        d.lambda = (s.lambda_min + s.lambda_max) / 2.0;
}

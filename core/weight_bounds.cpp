#include "weight_bounds.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <charconv>
#include <functional>
#include <limits>

// x^e by repeated multiplication: the same bits on every machine.
double power(double x, int e)
{
    double r = 1.0;
    for (int i = 0; i < e; ++i)
        r *= x;
    return r;
}

namespace {

// Unit draws as one number in [0, 1] from two draws (30 bits), finer than
// one draw's 32768 steps along a chord.
double fine_unit(int hi, int lo)
{
    const double steps = RandomGenerator::RANGE_MAX + 1.0;
    return (hi * steps + lo) / (steps * steps - 1.0);
}

} // namespace

double acceptance_probability(const std::vector<double>& caps_in, double total)
{
    const int n = static_cast<int>(caps_in.size());
    if (total <= 0.0 || n == 0)
        return 1.0;
    if (n == 1)
        return caps_in[0] >= total ? 1.0 : 0.0;
    // Ascending caps: once a cap reaches the total with the subset so far,
    // every later one does too.
    std::vector<double> caps = caps_in;
    std::sort(caps.begin(), caps.end());
    double sum = 0.0;
    std::function<void(int, double, double)> visit = [&](int from, double used, double sign) {
        sum += sign * power(1.0 - used / total, n - 1);
        for (int j = from; j < n; ++j) {
            if (used + caps[j] >= total)
                break;
            visit(j + 1, used + caps[j], -sign);
        }
    };
    visit(0, 0.0, 1.0);
    return std::min(1.0, std::max(0.0, sum));
}

// Every k^2-th point. Pair moves resample two weights at a time, so k^2
// moves touch every free weight about 2k times; the chain then forgets where
// it was even on bounds whose widths differ by many orders of magnitude
// (the tests compare it with exact samplers on such bounds).
int BoundedWeights::thinning(int k)
{
    return std::max(1, k * k);
}
int BoundedWeights::burn_in(int k)
{
    return 10 * thinning(k);
}

BoundedWeights::BoundedWeights(const std::vector<bool>& has_lower_in, const std::vector<double>& lower_in,
                               const std::vector<bool>& has_upper_in, const std::vector<double>& upper_in,
                               Sampler sampler)
    : n(static_cast<int>(lower_in.size())), has_upper(has_upper_in), lower(n, 0.0), upper(n, 1.0), pinned(n, false)
{
    assert(has_lower_in.size() == lower_in.size() && has_upper_in.size() == lower_in.size()
           && upper_in.size() == lower_in.size());
    double lower_sum = 0.0;
    for (int c = 0; c < n; ++c) {
        if (has_lower_in[c]) {
            lower[c] = lower_in[c];
            lower_sum += lower[c];
        }
        if (has_upper[c])
            upper[c] = upper_in[c];
        pinned[c] = has_upper[c] && upper[c] == lower[c];
        if (!pinned[c])
            free.push_back(c);
    }
    left = 1.0 - lower_sum;
    const int k = static_cast<int>(free.size());
    caps.resize(k);
    double cap_sum = 0.0;
    for (int i = 0; i < k; ++i) {
        const int c = free[i];
        caps[i] = has_upper[c] ? std::min(upper[c] - lower[c], left) : left;
        cap_sum += caps[i];
    }
    scratch.assign(k, 0.0);
    acceptance_ = acceptance_probability(caps, left);
    if (sampler == Sampler::rejection || (sampler == Sampler::chosen && acceptance_ >= REJECTION_MIN_ACCEPTANCE))
        return;
    // Bounds that leave room only at the upper bounds (up to rounding):
    // that one point is every draw.
    if (cap_sum - left <= 1e-12) {
        all_at_upper = true;
        return;
    }
    hit_and_run = true;
    // An interior point: every free weight the same share of its cap.
    point.resize(k);
    for (int i = 0; i < k; ++i)
        point[i] = caps[i] * (left / cap_sum);
    block.assign(RandomGenerator::MAX_BLOCK, 0);
}

bool BoundedWeights::draw(RandomGenerator& rng, double* weights, const std::atomic<bool>& running)
{
    for (int c = 0; c < n; ++c)
        if (pinned[c])
            weights[c] = lower[c];
    if (all_at_upper) {
        for (int c : free)
            weights[c] = upper[c];
        return true;
    }
    if (!hit_and_run)
        return draw_by_rejection(rng, weights, running);
    const int k = free_criteria();
    if (!burnt_in) {
        if (!walk(rng, burn_in(k), running))
            return false;
        burnt_in = true;
    }
    if (!walk(rng, thinning(k), running))
        return false;
    for (int i = 0; i < k; ++i)
        weights[free[i]] = lower[free[i]] + point[i];
    return true;
}

bool BoundedWeights::draw_by_rejection(RandomGenerator& rng, double* weights, const std::atomic<bool>& running)
{
    // With no pinned criterion this is the draw of every criterion at once:
    // a uniform split of what the lower bounds leave, plus the lower bounds,
    // rejected at the first weight above its upper bound.
    const int k = free_criteria();
    if (k == 0)
        return true;
    for (;;) {
        if (!running.load())
            return false;
        create_sumto_rand(rng, scratch.data(), k, left);
        bool accepted = true;
        for (int i = 0; i < k; ++i) {
            const int c = free[i];
            weights[c] = scratch[i] + lower[c];
            if (has_upper[c] && weights[c] > upper[c]) {
                accepted = false; // the remaining criteria are not looked at
                break;
            }
        }
        if (accepted)
            return true;
    }
}

bool BoundedWeights::walk(RandomGenerator& rng, int steps, const std::atomic<bool>& running)
{
    // The moves' draws come in blocks (four a move), as many calls of
    // draw() would give them.
    constexpr int per_block = RandomGenerator::MAX_BLOCK / 4;
    for (int s = 0; s < steps; s += per_block) {
        if (!running.load())
            return false;
        const int moves = std::min(per_block, steps - s);
        rng.draw_block(block.data(), 4 * moves);
        for (int m = 0; m < moves; ++m)
            move(block.data() + 4 * m);
    }
    return true;
}

void BoundedWeights::move(const int* draws)
{
    // Two distinct free weights i and j, every pair equally likely up to
    // the 32768 steps of a draw (any choice of pairs keeps the uniform
    // distribution: each move does on its own).
    const int k = free_criteria();
    const int i = (draws[0] * k) >> 15;
    int j = (draws[1] * (k - 1)) >> 15;
    if (j >= i)
        ++j;
    // Their sum stays; the share of i is uniform over what both caps allow.
    const double sum = point[i] + point[j];
    const double lo = std::max(0.0, sum - caps[j]);
    const double hi = std::max(lo, std::min(caps[i], sum));
    point[i] = lo + fine_unit(draws[2], draws[3]) * (hi - lo);
    point[j] = std::min(caps[j], std::max(0.0, sum - point[i]));
}

std::string weight_sampling_note(const BoundedWeights& bounds)
{
    if (!bounds.uses_hit_and_run())
        return std::string();
    const double percent = bounds.acceptance() * 100.0;
    std::string text = "less than 0.0001";
    if (percent >= 0.0001) {
        // Two significant digits, no exponent, a point whatever the locale.
        const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(percent))));
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, percent, std::chars_format::fixed, decimals);
        text.assign(buf, r.ptr);
    }
    return "Weights are drawn by hit-and-run: the bounds leave " + text
        + " % of the weights that meet the lower bounds";
}

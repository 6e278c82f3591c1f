#include "weight_bounds.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <charconv>
#include <functional>
#include <limits>

namespace {

// x^e by repeated multiplication: the same bits on every machine.
double power(double x, int e)
{
    double r = 1.0;
    for (int i = 0; i < e; ++i)
        r *= x;
    return r;
}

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

// Every ceil(k^2 / 2)-th point: with 20000 draws where rejection also works
// (one try in 20 succeeding), the marginal distributions of the two
// samplers differ by a Kolmogorov-Smirnov distance of about 0.015 at 5 and
// at 20 criteria, no more than two samples of rejection differ by; with
// k^2 / 4 steps at 20 criteria they differ by up to 0.026.
int BoundedWeights::thinning(int k)
{
    return std::max(1, (k * k + 1) / 2);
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
    direction.assign(k, 0.0);
    block.assign(12 * k + 2, 0);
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
    for (int s = 0; s < steps; ++s) {
        if (s % 100 == 0 && !running.load())
            return false;
        step(rng);
    }
    return true;
}

void BoundedWeights::step(RandomGenerator& rng)
{
    const int k = free_criteria();
    // The step's draws in one block: twelve per normal variate, two for the
    // point on the chord.
    int* draws = block.data();
    rng.draw_block(draws, 12 * k + 2);
    // A direction uniform on the hyperplane sum = 0: normal variates (the
    // sum of twelve uniform draws less 6; integer sums and one
    // multiplication, the same on every machine) less their mean.
    constexpr double unit = 1.0 / RandomGenerator::RANGE_MAX;
    double mean = 0.0;
    for (int i = 0; i < k; ++i) {
        const int* d = draws + 12 * i;
        const int sum
            = ((d[0] + d[1]) + (d[2] + d[3])) + ((d[4] + d[5]) + (d[6] + d[7])) + ((d[8] + d[9]) + (d[10] + d[11]));
        direction[i] = sum * unit - 6.0;
        mean += direction[i];
    }
    mean /= k;
    // The chord through the point: 0 <= point + t * direction <= caps. Each
    // coordinate bounds t from both sides; a coordinate the direction does
    // not move bounds nothing.
    double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    for (int i = 0; i < k; ++i) {
        const double d = direction[i] -= mean;
        if (d == 0)
            continue;
        const double inverse = 1.0 / d;
        const double a = -point[i] * inverse, b = (caps[i] - point[i]) * inverse;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return; // a direction of zeros: stay
    const double t = lo + fine_unit(draws[12 * k], draws[12 * k + 1]) * (hi - lo);
    for (int i = 0; i < k; ++i)
        point[i] = std::min(caps[i], std::max(0.0, point[i] + t * direction[i]));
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
        + " % of the weights that meet the lower bounds.";
}

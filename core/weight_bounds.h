// Weights drawn within lower and upper bounds: uniform over the weight
// vectors w with l <= w <= u and sum(w) = 1.
//
// A criterion whose bounds pin its weight (l = u, an upper bound of 0
// among them) gets exactly that weight; the others, the free criteria,
// share what is left. Two samplers give the same distribution:
// - rejection: the free weights as a uniform split of what is left over the
//   lower bounds, drawn again while one is above its upper bound. Used when
//   one try succeeds with probability at least REJECTION_MIN_ACCEPTANCE, so
//   a draw needs about 100 tries at most.
// - hit-and-run along pairs of weights: a Markov chain inside the polytope
//   of the free weights. Each move takes two free weights, keeps their sum
//   and gives the first a uniform share of what both bounds allow (the
//   chord of the polytope in the direction e_i - e_j). The polytope's faces
//   are bounds of single weights, so such chords are never cut short by a
//   bound of a third weight: a weight whose bounds are a hair apart slows
//   only the moves it takes part in, where a random direction through all
//   weights would be cut to that hair's width. After a burn-in, every
//   thinning-th point is a draw. Used when rejection would take too long,
//   however narrow the bounds.
// Both take every random number from the run's generator, so a run is
// reproducible from its seed.
#ifndef TAVOK_CORE_WEIGHT_BOUNDS_H
#define TAVOK_CORE_WEIGHT_BOUNDS_H

#include "random.h"

#include <atomic>
#include <string>
#include <vector>

// One rejection try must succeed at least this often for rejection to be used.
constexpr double REJECTION_MIN_ACCEPTANCE = 0.01;

// The probability that a uniform point of {x >= 0, sum(x) = total} in
// caps.size() dimensions has x_j <= caps[j] for every j: by inclusion and
// exclusion, the sum over subsets S of (-1)^|S| max(0, 1 - sum_S caps / total)
// ^ (n - 1). Subsets whose caps reach the total add nothing and are not
// visited, so caps at or above the total cost nothing. 1 when total <= 0 or
// there is a single dimension whose cap holds the total.
double acceptance_probability(const std::vector<double>& caps, double total);

// x^e for e >= 0 by repeated multiplication: the same bits on every machine,
// which std::pow does not promise.
double power(double x, int e);

class BoundedWeights
{
public:
    // Hit-and-run steps between two draws for k free criteria, and steps
    // before the first.
    static int thinning(int free_criteria);
    static int burn_in(int free_criteria);

    // Which sampler draws: the one the acceptance probability chooses, or
    // one of the two whatever it is (to compare them).
    enum class Sampler { chosen, rejection, hit_and_run };

    // Bounds per criterion as the snapshot holds them: a lower bound where
    // has_lower (0 elsewhere), an upper bound where has_upper (1 elsewhere).
    // The bounds must be feasible (check_simulation_snapshot).
    BoundedWeights(const std::vector<bool>& has_lower, const std::vector<double>& lower,
                   const std::vector<bool>& has_upper, const std::vector<double>& upper,
                   Sampler sampler = Sampler::chosen);

    // The probability that one rejection try succeeds.
    double acceptance() const { return acceptance_; }
    bool uses_hit_and_run() const { return hit_and_run; }
    int free_criteria() const { return static_cast<int>(free.size()); }

    // Writes one weight vector (sum 1, within the bounds) into weights[0..n-1].
    // Returns false only when `running` was found cleared (tested at every
    // rejection try and every hundred hit-and-run steps).
    bool draw(RandomGenerator& rng, double* weights, const std::atomic<bool>& running);

private:
    bool draw_by_rejection(RandomGenerator& rng, double* weights, const std::atomic<bool>& running);
    bool walk(RandomGenerator& rng, int steps, const std::atomic<bool>& running);
    void move(const int* draws);

    int n;
    std::vector<bool> has_upper;
    std::vector<double> lower, upper; // lower 0 and upper 1 where there is no bound
    std::vector<int> free;            // the criteria whose weights are drawn
    std::vector<bool> pinned;         // per criterion: l = u
    double left = 0.0;                // 1 minus every lower bound, in criterion order
    double acceptance_ = 1.0;
    bool hit_and_run = false;
    bool all_at_upper = false; // the free weights have room only at their upper bounds
    // Hit-and-run state, over the free criteria: the point above the lower
    // bounds and its caps.
    std::vector<double> point, caps;
    std::vector<int> block; // the draws of a block of moves
    bool burnt_in = false;
    std::vector<double> scratch; // rejection: the free share
};

// "Weights are drawn by hit-and-run: the bounds leave 0.2 % of the weights
// that meet the lower bounds." for bounds that use hit-and-run, else empty.
std::string weight_sampling_note(const BoundedWeights& bounds);

#endif

// The draws of a run's iterations: IterationDraw holds one iteration's
// drawn inputs, SimulationSampler draws them in the run's order. A building
// block of run_simulation (simulation.h): a run draws with one sampler and
// analyses with one analyzer per thread (analyzer.h); a parallel run draws
// a block of iterations with the one sampler (the draw order is the run's),
// analyses the block with one analyzer per thread and adds up the threads'
// counts (analysis_team.h).
#ifndef TAVOK_CORE_SAMPLER_H
#define TAVOK_CORE_SAMPLER_H

#include "random.h"
#include "simulation.h"

#include <atomic>
#include <memory>
#include <vector>

class BoundedWeights;
class HeldValues;

// The drawn inputs of one iteration.
struct IterationDraw
{
    double lambda = 0.0;             // SMAA-TRI cutting level
    std::vector<double> alt_values;  // no_alts x no_crit; ordinal criteria keep their ranks,
                                     // SMAA-2: their levels' values as drawn
    std::vector<double> prof_values; // profiles x no_crit, SMAA-TRI only
    std::vector<double> weights;     // no_crit; exact weights stay as prepared
    std::vector<double> thresholds;  // no_crit x 3: indifference, preference, veto as drawn
                                     // (criteria of threshold type 1 or 3 only)
};

// Draws iterations in the run's order from its own generator, seeded with
// the snapshot's seed on construction. Keeps a reference to the snapshot, which must have
// passed check_simulation_snapshot and must outlive the sampler.
// SMAA-2's levels of the ordinal criterion c: its distinct ranks, the
// smallest (the best) first, tied alternatives sharing a level and gaps
// between ranks closed. Sets level_of[j] for every alternative j and
// returns the number of levels.
int ordinal_levels(const SimulationSnapshot& s, int c, std::vector<int>& level_of);

class SimulationSampler
{
public:
    enum Status { drawn, cancelled };

    explicit SimulationSampler(const SimulationSnapshot& snapshot);
    ~SimulationSampler();
    SimulationSampler(const SimulationSampler&) = delete;
    SimulationSampler& operator=(const SimulationSampler&) = delete;
    // Sizes the buffers of an iteration and sets its fixed values (ordinal
    // ranks, exact weights). Allocates; call it before the loop.
    void prepare(IterationDraw& draw) const;
    // Draws one iteration into a prepared buffer: the cutting level, the
    // measurements criterion by criterion (each profile right after the
    // alternative of the same index; for SMAA-2, an ordinal criterion's
    // levels at its place: the best 1, the worst 0, those between the
    // sorted draws of uniform numbers in (0, 1)), the weights, the uncertain
    // thresholds. `running` is tested at every try of a cardinal weight draw
    // by rejection and every hundred hit-and-run steps.
    Status draw(IterationDraw& draw, const std::atomic<bool>& running);
    // From now on draw() leaves the weights out (the confidence pass, whose
    // weights are the central ones).
    void draw_no_weights() { weights_drawn = false; }
    // From now on every draw() ends by putting the held sources of the
    // snapshot at their central values (`values` outlives the sampler's use;
    // nullptr holds nothing). The held sources are drawn all the same, so
    // the others keep their draws.
    void hold(const HeldValues* values) { held = values; }
    RandomGenerator& generator() { return rng; }

private:
    double draw_measurement(int type, double mean, double spread);
    Status draw_weights(double* weights, const std::atomic<bool>& running);
    void draw_levels(IterationDraw& d, int crit);

    const SimulationSnapshot& s;
    RandomGenerator rng;
    std::vector<double> sorted_weights;
    std::unique_ptr<BoundedWeights> bounds; // cardinal weight information
    bool weights_drawn = true;
    const HeldValues* held = nullptr;
    // SMAA-2: per ordinal criterion, each alternative's level (0 the best)
    // and the number of levels; scratch for the values of the levels.
    std::vector<std::vector<int>> level_of;
    std::vector<int> levels;
    std::vector<double> level_values;
};

#endif

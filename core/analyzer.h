// SimulationAnalyzer: the analysis of one drawn iteration and its counts, a
// building block of run_simulation (simulation.h); sampler.h says how the
// blocks go together.
#ifndef TAVOK_CORE_ANALYZER_H
#define TAVOK_CORE_ANALYZER_H

#include "sampler.h"
#include "simulation.h"

#include <memory>
#include <vector>

class electre_base;
class electre;
class electre_tri;
class electre_alternative;

// The analysis of the method of a snapshot, fed one drawn iteration at a
// time: an engine (ELECTRE III for SMAA-III and SMAA-3, ELECTRE TRI for
// SMAA-TRI) or, for SMAA-2, the weighted sum of the criteria's values.
class SimulationAnalyzer
{
public:
    explicit SimulationAnalyzer(const SimulationSnapshot& snapshot);
    ~SimulationAnalyzer();
    SimulationAnalyzer(const SimulationAnalyzer&) = delete;
    SimulationAnalyzer& operator=(const SimulationAnalyzer&) = delete;

    // Writes the drawn values into the engine.
    void load(const IterationDraw& draw);
    // load(draw), then one analysis; in the confidence pass one analysis
    // per alternative with central weights, with those weights.
    void analyze(const IterationDraw& draw);
    // Adds the outcome of the last analysis to counts (sized for the method).
    void count(SimulationCounts& counts);
    // Switches to the confidence pass: `central` holds each alternative's
    // central weights (no_alts x no_crit, summing to 1; NaN where undefined)
    // and must outlive the analyzer's use.
    // Allocates; call it before the loop.
    void set_central_weights(const std::vector<double>* central);
    electre_base& engine() { return *base; }

private:
    // Ranks of the last analysis into `ranks` (1 the best, ties shared).
    void read_ranks();
    void weighted_sums(const IterationDraw& d, const double* weights);
    // SMAA-2: each alternative's criterion values into scaled_values, and
    // the weighted sum of one alternative's.
    void criterion_values(const IterationDraw& d);
    double utility(int alt, const double* weights) const;
    // The confidence pass: the values criterion by criterion, and every
    // alternative's weighted sum from them into values.
    void criterion_columns();
    void utilities(const double* weights);

    const SimulationSnapshot& s;
    std::unique_ptr<electre_base> base;                   // owns criteria, alternatives and profiles
    electre* iii = nullptr;                               // SMAA-III and SMAA-3
    electre_tri* tri = nullptr;                           // SMAA-TRI
    std::vector<electre_alternative*> alternatives;       // owned by the engine
    std::vector<electre_alternative*> profiles;           // owned by the engine
    std::vector<int> ranks, up_ranks, down_ranks;         // per alternative, last analysis
    std::vector<double> values;                           // SMAA-2: per alternative, last analysis
    std::vector<double> scaled_values;                    // SMAA-2: no_alts x no_crit, last draw
    std::vector<double> scaled_columns;                   // SMAA-2: the same, no_crit x no_alts padded to 16
    int smaa2_rival = -1;                                 // SMAA-2: the last alternative found larger
    std::vector<int> smaa2_rivals;                        // SMAA-2: per alternative, the same with its weights
    std::vector<double> scaled_weights;                   // SMAA-2: the weights summing to 1
    std::vector<long long> weight_units;                  // the last analysis's weights, in CENTRAL_WEIGHT_UNIT
    const std::vector<double>* central_weights = nullptr; // the confidence pass
    std::vector<char> first_with_central;                 // per alternative, the confidence pass
    // The confidence pass with an engine: the alternatives with central
    // weights, their weights and the engine's answers.
    std::vector<int> central_alts;
    std::vector<const double*> central_rows;
    std::vector<char> central_first;
};

#endif

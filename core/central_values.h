// The central values of a model's uncertain inputs, and holding some of
// them there in a run.
//
// A run's uncertainty comes from four sources: the weights, the
// measurements (of the alternatives and of SMAA-TRI's profiles), the
// uncertain thresholds (ELECTRE methods) and the cutting level (SMAA-TRI).
// Holding a source puts every draw of it at its central value, the mean of
// what the run draws for it:
// - a measurement: the middle of a uniform interval, the mean of a normal,
//   the middle of a discrete interval rounded (halves up), an ordinal's rank
//   (SMAA-2 values ordinal levels on an even ladder from 1 for the best
//   down to 0, the mean of its drawn levels);
// - an uncertain threshold: its base;
// - the cutting level: the middle of its range;
// - the weights: the mean weight vector of the weight information: equal
//   weights without any, (1/n) sum_{k=r}^{n} 1/k for the criterion ranked r
//   of n, the exact weights, and for bounds the centroid of the weight
//   vectors that meet them: by inclusion and exclusion where one rejection
//   try succeeds often enough for the sums to keep their precision, else the
//   mean of CENTROID_DRAWS draws of the run's own hit-and-run sampler from a
//   generator of its own seeded with the run's seed.
//
// A held source is still drawn and its draw then replaced, so the other
// sources get exactly the draws they get when nothing is held, whatever is
// held, and on every thread count (the draws stay on the drawing thread).
#ifndef TAVOK_CORE_CENTRAL_VALUES_H
#define TAVOK_CORE_CENTRAL_VALUES_H

#include "simulation.h"

#include <atomic>
#include <string>
#include <vector>

struct IterationDraw;

// The sources of uncertainty, as bits of a set (SimulationSnapshot::held).
enum UncertaintySource : unsigned {
    SOURCE_WEIGHTS = 1u,
    SOURCE_MEASUREMENTS = 2u,
    SOURCE_THRESHOLDS = 4u,
    SOURCE_CUTTING_LEVEL = 8u
};

// The sources a method has, in the order the window and the tables list
// them: SMAA-2 the weights and the measurements; SMAA-III and SMAA-3 also
// the thresholds; SMAA-TRI also the cutting level.
std::vector<unsigned> method_sources(int method);
// All of them as one set.
unsigned method_source_set(int method);

// "weights", "measurements", "thresholds", "cutting level".
std::string source_name(unsigned source);

// A comma-separated list of source names ("weights,thresholds"; the
// cutting level also as "cutting-level") as a set. Throws a std::string
// message naming the first word that is no source.
unsigned parse_source_list(const std::string& list);

// The central value of a measurement of crittype `type` entered as `mean`
// and `spread` (discrete: the two ends; ordinal: the rank).
double central_measurement(int type, double mean, double spread);

// SMAA-2: the central value of ordinal level `level` (0 the best) of
// `levels`: 1 - level / (levels - 1), and 1 for a single level.
double central_level(int level, int levels);

// How the central weights were found.
enum class CentralWeightsBasis {
    equal,          // no weight information
    ranking,        // the centroid of the ranking's weights
    exact,          // the exact weights
    bounds_exact,   // the centroid of the bounds, by inclusion and exclusion
    bounds_sampled, // the mean of CENTROID_DRAWS draws of the run's sampler
    cancelled       // the draws were stopped
};

// Draws whose mean stands for the centroid of bounds too narrow for the
// exact sums: were they independent, each weight's standard error would be
// at most 0.2 % of its range.
constexpr int CENTROID_DRAWS = 20000;

struct CentralWeights
{
    CentralWeightsBasis basis = CentralWeightsBasis::equal;
    std::vector<double> weights; // no_crit, summing to 1
};

// The central weights of the snapshot's weight information (the first
// active kind of ordinal, cardinal, exact, as the run uses them). Sampled
// bounds test `running` every hundred hit-and-run steps.
CentralWeights central_weights(const SimulationSnapshot& s, const std::atomic<bool>& running);
// Whether central_weights would sample (and take some time).
bool central_weights_sampled(const SimulationSnapshot& s);

// "weights, thresholds": the held sources of the snapshot's method in their
// order; empty when nothing is held.
std::string held_sources_text(const SimulationSnapshot& s);
// "Held at central values: weights, thresholds"; empty when nothing is held.
std::string held_sources_note(const SimulationSnapshot& s);

// What held weights from bounds are, for the notes of a run or a sources
// table: "Held weights: the centroid of the bounds, computed exactly" or
// "... estimated from 20000 draws of the run's sampler"; empty for the other
// bases.
std::string central_weights_note(CentralWeightsBasis basis);
// central_weights_note of the snapshot's weights when they are held.
std::string held_weights_note(const SimulationSnapshot& s);

// The central values a run puts in place of the held sources' draws.
class HeldValues
{
public:
    // For s.held of the snapshot, which must pass check_simulation_snapshot.
    // Computes the central weights when they are held (central_weights).
    HeldValues(const SimulationSnapshot& s, const std::atomic<bool>& running);
    // Whether the central weights could be computed (not cancelled).
    bool ready() const { return ready_; }
    // Replaces the held parts of one drawn iteration by their central values.
    void apply(IterationDraw& draw) const;
    const CentralWeights& weights() const { return weights_; }

private:
    const SimulationSnapshot& s;
    bool ready_ = true;
    CentralWeights weights_;
    std::vector<double> alt_values, prof_values; // central measurements
};

#endif

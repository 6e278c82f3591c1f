// The Monte Carlo run: a plain snapshot of the model, the run over it and
// what the run reports.
//
// The window copies its tables into a SimulationSnapshot on the GUI thread
// and hands it to run_simulation on its worker thread; the headless batch
// tool builds the snapshot from a model file. The run draws every uncertain
// quantity per iteration with its own RandomGenerator (seeded with the
// model's seed, 666 unless set, so a model always gives the same figures),
// runs one ELECTRE
// analysis, and counts the outcome in integer counts. Every 100 completed
// iterations it turns the counts into percentage tables and hands them to a
// SimulationObserver. Nothing in the loop allocates: the engine, the working
// arrays and the tables are made in the set-up and reused.
//
// Threads: run_simulation and every observer call run on the caller's
// thread (the window's worker, the coordinator of the run). With more than
// one thread the run starts threads - 1 analysis threads of its own and
// joins them before it returns; they draw nothing and call no observer, so
// every publication is bit-for-bit the one of the single-thread run. The
// only value shared with the caller's other threads is the cancel flag, an
// atomic another thread clears and the run reads.
#ifndef TAVOK_CORE_SIMULATION_H
#define TAVOK_CORE_SIMULATION_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "codes.h"
#include "random.h"

// Everything a run reads of the model, copied once before the run (on the
// GUI thread, by the window). Plain data: size it with resize(), then fill
// it. Per-criterion vectors have no_crit entries; the measurement tables are row-major, element [row][crit]
// at row * no_crit + crit, with the values exactly as the tables return them.
struct SimulationSnapshot
{
    int method = SMAA_III;
    int no_alts = 0;
    int no_crit = 0;
    int no_cats = 0; // SMAA-TRI: categories; the profiles number no_cats - 1
    int iterations_target = 10000;
    std::uint32_t seed = DEFAULT_SEED; // of the run's generator
    double lambda_min = 0.0;           // SMAA-TRI cutting level range
    double lambda_max = 0.0;
    bool optimistic = false; // SMAA-TRI rule: true "Optimistic", false "Pessimistic"
    // SMAA-2, SMAA-III, SMAA-3: after the run, a second pass of as many
    // iterations for the confidence factors (central weights and holistic
    // acceptability come with the run itself).
    bool confidence = true;
    // Precision stop: the run ends at the first publication where every
    // acceptability index is within +-precision points (95 %, precision.h),
    // iterations_target being the most it does; 0: no stop.
    double precision = 0.0;
    // Sources of uncertainty held at their central values: a set of
    // UncertaintySource bits (central_values.h); 0 draws everything.
    unsigned held = 0;

    // Per criterion.
    std::vector<std::string> criterion_names; // only for messages; may be empty
    std::vector<int> crit_types;              // crittype
    std::vector<int> threshold_types;         // ThresholdType
    std::vector<bool> ascending;
    std::vector<bool> has_veto;
    std::vector<bool> threshold_percentage; // threshold type 2 or 3
    // Threshold bases and spreads as entered (percentages for the
    // proportional types); the spreads matter for types 1 and 3 only.
    std::vector<double> indif_bases, pref_bases, veto_bases;
    std::vector<double> indif_limits, pref_limits, veto_limits;
    // SMAA-2: the scale of each cardinal criterion's value function.
    std::vector<double> scale_min, scale_max;

    // Measurements (mean, discrete minimum or rank) and uncertainties
    // (half-width, discrete maximum or standard deviation).
    std::vector<double> meas_means;   // no_alts x no_crit
    std::vector<double> meas_spreads; // no_alts x no_crit
    std::vector<double> prof_means;   // (no_cats - 1) x no_crit, SMAA-TRI only
    std::vector<double> prof_spreads; // (no_cats - 1) x no_crit, SMAA-TRI only

    // Weight information; the first active kind of ordinal, cardinal, exact
    // is used, none active means no weight information.
    bool card_prefs_active = false;
    bool ord_prefs_active = false;
    bool ex_prefs_active = false;
    std::vector<bool> has_lower;
    std::vector<double> lower_bounds; // 0 where has_lower is false
    std::vector<bool> has_upper;
    std::vector<double> upper_bounds; // read only where has_upper is true
    std::vector<int> criterion_ranks; // 1-based, 1 the most important
    std::vector<double> exact_weights;

    // Sets the sizes and sizes every vector to them, keeping the values of
    // entries that survive; new entries are zero, false, ascending true,
    // rank = its criterion's position + 1.
    void resize(int alts, int crit, int cats);

    int no_profiles() const { return no_cats > 0 ? no_cats - 1 : 0; }
    double& meas_mean(int alt, int crit) { return meas_means[alt * no_crit + crit]; }
    double& meas_spread(int alt, int crit) { return meas_spreads[alt * no_crit + crit]; }
    double& prof_mean(int prof, int crit) { return prof_means[prof * no_crit + crit]; }
    double& prof_spread(int prof, int crit) { return prof_spreads[prof * no_crit + crit]; }
};

// Whether a method ranks the alternatives (SMAA-2, SMAA-III, SMAA-3), and so
// has central weights, confidence factors and holistic acceptability.
constexpr bool method_ranks(int method)
{
    return method == SMAA_2 || method == SMAA_III || method == SMAA_3;
}

// The unit of the sums of central weights: weights are added as integers of
// 2^-40, so that the sums, like the counts, do not depend on the order in
// which the threads add them.
constexpr double CENTRAL_WEIGHT_UNIT = 1099511627776.0; // 2^40

// Outcome counts of the completed iterations, integers, row-major
// [alternative][column]. Counts of separate blocks of iterations add up.
struct SimulationCounts
{
    int no_alts = 0;
    int no_cats = 0;
    int no_crit = 0;
    std::vector<int> rank_counts;   // SMAA-2, SMAA-III, SMAA-3: no_alts x no_alts, [alt][rank - 1]
    std::vector<int> win_counts;    // SMAA-III: [a1][a2], a1 ranked strictly before a2
    std::vector<int> incomp_counts; // SMAA-III: [a1][a2], the two incomparable
    std::vector<int> cat_counts;    // SMAA-TRI: no_alts x no_cats, [alt][category]
    // Ranking methods: per alternative, the sum of the (normalised) weight
    // vectors of the iterations in which it had rank 1, in CENTRAL_WEIGHT_UNIT
    // (no_alts x no_crit); and the iterations of the confidence pass in which
    // it had rank 1 with its central weights.
    std::vector<long long> central_sums;
    std::vector<int> confidence_counts;

    // Sizes the tables of the method and sets every count to 0 (without the
    // number of criteria, no central weights are kept).
    void reset(int method, int alts, int cats, int crit = 0);
    // Adds the counts of another block of iterations of the same run.
    void add(const SimulationCounts& other);
};

// The result tables of one publication: each value is
// count * 100 / iterations_done, a percentage, not rounded. Tables the method
// does not have are empty. Rows are alternatives; rank columns are ranks
// 1..no_alts, category columns are categories 0 (worst) .. no_cats - 1.
// Undefined values (the central weights and confidence factor of an
// alternative never ranked first) are NaN.
struct SimulationTables
{
    int method = SMAA_III;
    int no_alts = 0;
    int no_cats = 0;
    int no_crit = 0;
    int iterations_done = 0; // completed iterations the figures are of
    // The run's target; a precision stop lowers it to iterations_done in the
    // publication where the run stops (and the confidence target with it).
    int iterations_target = 0;
    std::vector<double> rank_acceptability;     // SMAA-2, SMAA-III, SMAA-3
    std::vector<double> pairwise_winning;       // SMAA-III
    std::vector<double> incomparability;        // SMAA-III
    std::vector<double> category_acceptability; // SMAA-TRI
    // Ranking methods: each alternative's central weight vector in percent
    // (no_alts x no_crit, rows summing to 100) and its holistic
    // acceptability index sum_r (m - r) / (m - 1) * b_r in percent.
    std::vector<double> central_weights;
    std::vector<double> holistic;
    // The confidence pass: each alternative's confidence factor in percent,
    // of confidence_done of confidence_target iterations (target 0: no
    // pass; the vector is then empty).
    std::vector<double> confidence;
    int confidence_done = 0;
    int confidence_target = 0;

    double rank(int alt, int rank_index) const { return rank_acceptability[alt * no_alts + rank_index]; }
    double winning(int a1, int a2) const { return pairwise_winning[a1 * no_alts + a2]; }
    double incomparable(int a1, int a2) const { return incomparability[a1 * no_alts + a2]; }
    double category(int alt, int cat) const { return category_acceptability[alt * no_cats + cat]; }

    double central_weight(int alt, int crit) const { return central_weights[alt * no_crit + crit]; }

    // Sizes the tables of the method (zeros; central weights and confidence
    // factors undefined); `confidence_pass` sizes the confidence factors.
    void reset(int method, int alts, int cats, int crit = 0, bool confidence_pass = false);
    // Percentages of counts over iterations_done completed iterations, with
    // the central weights and holistic acceptability of a ranking method.
    void set_from(const SimulationCounts& counts, int done);
    // The confidence factors of `done` iterations of the confidence pass.
    void set_confidence(const SimulationCounts& counts, int done);
};

enum class SimulationStatus {
    completed, // reached iterations_target
    cancelled, // the cancel flag was found cleared
    refused    // the snapshot cannot be run; message says why
};

struct SimulationOutcome
{
    SimulationStatus status = SimulationStatus::refused;
    int iterations_done = 0; // completed iterations
    std::string message;     // refused runs: what is wrong
    SimulationTables tables; // the last publication (all zero before the first)
};

// What the run reports while it runs. Every call is made on the run's own
// thread. The defaults do nothing.
class SimulationObserver
{
public:
    virtual ~SimulationObserver() = default;
    // After every completed iteration, before the cancel flag is tested.
    // Called in the loop: keep it cheap.
    virtual void iteration_completed(int /*iterations_done*/) { }
    // After every 100 completed iterations, and after the last one when the
    // target is not a multiple of 100; then, for a run with a confidence
    // pass, after every 100 iterations of the pass (and its last), with
    // iterations_done == iterations_target and confidence_done growing. The
    // last publication of a completed run has iterations_done ==
    // iterations_target and confidence_done == confidence_target; nothing
    // else follows it.
    virtual void publish(const SimulationTables& /*tables*/) { }
    // Once, when the run ends without completing: cancelled or refused.
    // Not called for a completed run.
    virtual void stopped(const SimulationOutcome& /*outcome*/) { }
};

// Most threads a run starts.
constexpr int MAX_SIMULATION_THREADS = 64;
// Below this many partial concordances per iteration (alternatives squared
// times criteria for ELECTRE III, twice alternatives times profiles times
// criteria for ELECTRE TRI) a second thread costs more in hand-over than it
// saves in analysis, so a run left to choose takes one thread.
constexpr double PARALLEL_MIN_COMPARISONS = 500;

// The threads a run of the snapshot uses when asked for `requested`:
// requested itself (at most MAX_SIMULATION_THREADS) when positive; for 0,
// one per core, or 1 on a single core or for a model below
// PARALLEL_MIN_COMPARISONS.
int simulation_threads(const SimulationSnapshot& snapshot, int requested);

// What a run of the snapshot says about how it draws its weights: the
// hit-and-run note of its cardinal bounds (weight_sampling_note), or empty.
std::string weight_sampling_note(const SimulationSnapshot& snapshot);

// Checks a snapshot before a run. Returns an empty string when it can run,
// otherwise a message naming the value and the rule it breaks.
std::string check_simulation_snapshot(const SimulationSnapshot& snapshot);

// Runs the simulation of the snapshot until iterations_target iterations are
// done, or with a precision stop until the first publication whose tables
// meet it (precise_enough), followed for a ranking method with `confidence` by the confidence
// pass of as many iterations (measurements and thresholds drawn as in the
// run, the weights fixed at each alternative's central weights, one analysis
// per alternative that has them), or until `running` is found false (tested once per iteration and at every
// try or hundred steps of a cardinal weight draw). Refuses snapshots that
// check_simulation_snapshot refuses, without drawing.
//
// `threads` as simulation_threads takes it: 0 (the default) picks one per
// core, 1 runs on the caller's thread alone. Every thread count gives the
// same publications and the same outcome of a completed run. With
// several threads the caller's thread draws the iterations, in the run's
// order, up to three publications ahead, and analyses with the others; the
// observer hears of a publication's 100 iterations (iteration_completed,
// one call each, in order) when all of them are analysed, just before the
// publication, and the cancel flag is tested after each of those calls as
// in the single-thread run. A cancel that reaches the analysis drops the
// unpublished iterations, so the outcome's iterations_done may then be that
// of the last publication rather than the iteration where the single-thread
// run would have stopped; the tables are those of the last publication
// either way.
SimulationOutcome run_simulation(const SimulationSnapshot& snapshot, const std::atomic<bool>& running,
                                 SimulationObserver& observer, int threads = 0);

#endif

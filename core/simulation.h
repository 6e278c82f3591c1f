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

// Outcome counts of the completed iterations, integers, row-major
// [alternative][column]. Counts of separate blocks of iterations add up.
struct SimulationCounts
{
    int no_alts = 0;
    int no_cats = 0;
    std::vector<int> rank_counts;   // SMAA-III, SMAA-3: no_alts x no_alts, [alt][rank - 1]
    std::vector<int> win_counts;    // SMAA-III: [a1][a2], a1 ranked strictly before a2
    std::vector<int> incomp_counts; // SMAA-III: [a1][a2], the two incomparable
    std::vector<int> cat_counts;    // SMAA-TRI: no_alts x no_cats, [alt][category]

    // Sizes the tables of the method and sets every count to 0.
    void reset(int method, int alts, int cats);
    // Adds the counts of another block of iterations of the same run.
    void add(const SimulationCounts& other);
};

// The result tables of one publication: each value is
// count * 100 / iterations_done, a percentage, not rounded. Tables the method
// does not have are empty. Rows are alternatives; rank columns are ranks
// 1..no_alts, category columns are categories 0 (worst) .. no_cats - 1.
struct SimulationTables
{
    int method = SMAA_III;
    int no_alts = 0;
    int no_cats = 0;
    int iterations_done = 0; // completed iterations the figures are of
    int iterations_target = 0;
    std::vector<double> rank_acceptability;     // SMAA-III, SMAA-3
    std::vector<double> pairwise_winning;       // SMAA-III
    std::vector<double> incomparability;        // SMAA-III
    std::vector<double> category_acceptability; // SMAA-TRI

    double rank(int alt, int rank_index) const { return rank_acceptability[alt * no_alts + rank_index]; }
    double winning(int a1, int a2) const { return pairwise_winning[a1 * no_alts + a2]; }
    double incomparable(int a1, int a2) const { return incomparability[a1 * no_alts + a2]; }
    double category(int alt, int cat) const { return category_acceptability[alt * no_cats + cat]; }

    // Sizes the tables of the method (zeros).
    void reset(int method, int alts, int cats);
    // Percentages of counts over iterations_done completed iterations.
    void set_from(const SimulationCounts& counts, int done);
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
    // target is not a multiple of 100. The last publication of a completed
    // run has tables.iterations_done == tables.iterations_target; nothing
    // else follows it.
    virtual void publish(const SimulationTables& /*tables*/) { }
    // Once, when the run ends without completing: cancelled or refused.
    // Not called for a completed run.
    virtual void stopped(const SimulationOutcome& /*outcome*/) { }
};

// Building blocks of run_simulation. A run draws with one sampler and
// analyses with one analyzer per thread; a parallel run draws a block of
// iterations with the one sampler (the draw order is the run's), analyses
// the block with one analyzer per thread and adds up the threads' counts.

class BoundedWeights;

// The drawn inputs of one iteration.
struct IterationDraw
{
    double lambda = 0.0;             // SMAA-TRI cutting level
    std::vector<double> alt_values;  // no_alts x no_crit; ordinal criteria keep their ranks
    std::vector<double> prof_values; // profiles x no_crit, SMAA-TRI only
    std::vector<double> weights;     // no_crit; exact weights stay as prepared
    std::vector<double> thresholds;  // no_crit x 3: indifference, preference, veto as drawn
                                     // (criteria of threshold type 1 or 3 only)
};

// Draws iterations in the run's order from its own generator, seeded with
// the snapshot's seed on construction. Keeps a reference to the snapshot, which must have
// passed check_simulation_snapshot and must outlive the sampler.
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
    // alternative of the same index), the weights, the uncertain thresholds.
    // `running` is tested at every try of a cardinal weight draw by
    // rejection and every hundred hit-and-run steps.
    Status draw(IterationDraw& draw, const std::atomic<bool>& running);
    RandomGenerator& generator() { return rng; }

private:
    double draw_measurement(int type, double mean, double spread);
    Status draw_weights(double* weights, const std::atomic<bool>& running);

    const SimulationSnapshot& s;
    RandomGenerator rng;
    std::vector<double> sorted_weights;
    std::unique_ptr<BoundedWeights> bounds; // cardinal weight information
};

class electre_base;
class electre;
class electre_tri;
class electre_alternative;

// One engine for the method of a snapshot (ELECTRE III for SMAA-III and
// SMAA-3, ELECTRE TRI for SMAA-TRI), fed one drawn iteration at a time.
class SimulationAnalyzer
{
public:
    explicit SimulationAnalyzer(const SimulationSnapshot& snapshot);
    ~SimulationAnalyzer();
    SimulationAnalyzer(const SimulationAnalyzer&) = delete;
    SimulationAnalyzer& operator=(const SimulationAnalyzer&) = delete;

    // Writes the drawn values into the engine.
    void load(const IterationDraw& draw);
    // load(draw), then one analysis.
    void analyze(const IterationDraw& draw);
    // Adds the outcome of the last analysis to counts (sized for the method).
    void count(SimulationCounts& counts);
    electre_base& engine() { return *base; }

private:
    const SimulationSnapshot& s;
    std::unique_ptr<electre_base> base;             // owns criteria, alternatives and profiles
    electre* iii = nullptr;                         // SMAA-III and SMAA-3
    electre_tri* tri = nullptr;                     // SMAA-TRI
    std::vector<electre_alternative*> alternatives; // owned by the engine
    std::vector<electre_alternative*> profiles;     // owned by the engine
    std::vector<int> ranks, up_ranks, down_ranks;   // per alternative, last analysis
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
// done or `running` is found false (tested once per iteration and at every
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

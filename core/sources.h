// The uncertainty split by its sources: a model run with everything
// uncertain, then with each source of the method alone uncertain (the
// others held at their central values, central_values.h), and analysed
// once with everything held. Every run uses the snapshot's seed, so the
// table is reproducible, and since a held source is still drawn, each run
// draws its uncertain source exactly as the run with everything uncertain
// does.
//
// What each alternative's row shows: for a ranking method its first-rank
// acceptability in each run and its rank with everything held; for
// SMAA-TRI the acceptability, in each run, of the category it most likely
// belongs to with everything uncertain, and its category with everything
// held.
#ifndef TAVOK_CORE_SOURCES_H
#define TAVOK_CORE_SOURCES_H

#include "central_values.h"
#include "simulation.h"

#include <atomic>
#include <string>
#include <vector>

struct SourcesResult
{
    int method = SMAA_III;
    int no_alts = 0;
    int iterations = 0;            // of each run
    std::vector<unsigned> sources; // the method's sources, in column order (method_sources)
    // SMAA-TRI: per alternative, its most likely category with everything
    // uncertain (0 the worst; of equal ones the worse).
    std::vector<int> category;
    std::vector<double> all_uncertain; // per alternative, in percent
    std::vector<double> alone;         // no_alts x sources.size(): that source alone uncertain
    // Per alternative, with everything held: its rank (1 the best, ties
    // shared) or its category (0 the worst).
    std::vector<int> held;
    CentralWeightsBasis weights_basis = CentralWeightsBasis::equal;

    double alone_value(int alt, std::size_t source_index) const { return alone[alt * sources.size() + source_index]; }
};

// What run_sources reports, on its own thread.
class SourcesObserver
{
public:
    virtual ~SourcesObserver() = default;
    // After each publication of run `run` (0-based) of `runs`: `done` of
    // `target` iterations.
    virtual void progress(int /*run*/, int /*runs*/, int /*done*/, int /*target*/) { }
};

struct SourcesOutcome
{
    SimulationStatus status = SimulationStatus::refused;
    std::string message; // refused: what is wrong
    SourcesResult result;
};

// The number of runs of the method's sources table, with everything
// uncertain and each source alone (the analysis with everything held is
// no run).
int sources_runs(int method);

// Runs the sources table of `snapshot` (its `held` and `confidence` are
// not used: every run sets its own and none has the confidence pass), each
// run on `threads` threads as run_simulation takes them, until done or
// `running` is found false. `all_uncertain`, when given, are the tables of
// a completed run of the snapshot with nothing held, which stand for the
// first run.
SourcesOutcome run_sources(const SimulationSnapshot& snapshot, const std::atomic<bool>& running,
                           SourcesObserver& observer, int threads = 0, const SimulationTables* all_uncertain = nullptr);

// The snapshot analysed once with every source held: each alternative's
// rank (ranking methods) or category (SMAA-TRI). Empty when cancelled
// (computing the central weights of narrow bounds tests `running`).
std::vector<int> held_analysis(const SimulationSnapshot& snapshot, const std::atomic<bool>& running);

// The headings of the table's columns after the alternative's name:
// SMAA-TRI "category" first, then "all uncertain", each source's name,
// "all held".
std::vector<std::string> sources_columns(const SourcesResult& r);
// Each row's cells as text under those headings: the names of categories
// (cat_names, worst first), the percentages with `decimals` decimals
// (percent_text), the rank as a whole number; exact values (shortest text
// that reads back the same) when `decimals` is negative.
std::vector<std::string> sources_row(const SourcesResult& r, int alt, const std::vector<std::string>& cat_names,
                                     int decimals);

// "[sources]", the header "alternative,<columns>" and one line per
// alternative with exact values, for tavok-batch --csv.
std::string format_sources_csv(const SourcesResult& r, const std::vector<std::string>& alt_names,
                               const std::vector<std::string>& cat_names);
// The table for people: a title, the headings and right-aligned whole
// percentages.
std::string format_sources_text(const SourcesResult& r, const std::vector<std::string>& alt_names,
                                const std::vector<std::string>& cat_names);

// What the table's weights rest on, for held weights from bounds:
// "Held weights: the centroid of the bounds, computed exactly" or
// "... estimated from 20000 draws of the run's sampler"; empty otherwise.
std::string sources_weights_note(const SourcesResult& r);

#endif

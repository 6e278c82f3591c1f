// The threads of a parallel run (core only: run_simulation uses it).
#ifndef TAVOK_CORE_ANALYSIS_TEAM_H
#define TAVOK_CORE_ANALYSIS_TEAM_H

#include "sampler.h"
#include "simulation.h"

#include <atomic>
#include <memory>
#include <vector>

// Iterations between two publications of a run.
constexpr int PUBLICATION_INTERVAL = 100;

// The analysts of a parallel run: the coordinating thread (member 0) and
// threads - 1 worker threads, each with an engine of its own.
//
// The coordinator draws blocks of iterations (those of one publication) into
// a ring of BLOCKS_AHEAD slots, so the analysis can run up to that many
// blocks ahead of the publications. Every member takes the drawn
// iterations one at a time, in order, from a shared counter, and counts each
// into its own counts for the iteration's slot; nobody waits at the end of a
// block, so a member the system pauses holds up only the publication of its
// block, not the others' work. The coordinator publishes a block once all its
// iterations are counted, and only then draws a new block into its slot.
// A member that finds the cancel flag cleared after taking an iteration
// marks the iteration's block abandoned instead of analysing it. The
// destructor ends and joins every worker, also when the run leaves by an
// exception.
//
// Threads: every public function on the coordinating thread only. Hand-over
// of a slot: the coordinator fills it, then raises `drawn` (release); a
// member takes iteration i only after reading `drawn` > i (acquire); a
// member counts, then raises its slot's `analysed` (release), which the
// coordinator reads (acquire) before it reads the counts.
class AnalysisTeam
{
public:
    static const int BLOCKS_AHEAD = 3;

    // `central`: the central weights of the confidence pass (see
    // SimulationAnalyzer::set_central_weights), or null for the run itself.
    AnalysisTeam(const SimulationSnapshot& s, int threads, const std::atomic<bool>& running_flag,
                 const std::vector<double>* central = nullptr);
    // Ends and joins every worker.
    ~AnalysisTeam();
    AnalysisTeam(const AnalysisTeam&) = delete;
    AnalysisTeam& operator=(const AnalysisTeam&) = delete;

    // Prepares the buffers of every slot (ordinal ranks, exact weights).
    void prepare(const SimulationSampler& sampler);
    // Whether the next block can be drawn: its slot's previous block is
    // published.
    bool slot_free() const;
    // Draws the next block, `wanted` iterations, into its slot and hands what
    // was drawn to the members. Returns the draw's status (drawn when the
    // block is whole); *drawn_size receives the iterations drawn.
    SimulationSampler::Status draw(SimulationSampler& sampler, int wanted, int* drawn_size);
    // Whether every iteration of the oldest unpublished block is analysed.
    bool block_done() const;
    // Analyses one drawn iteration on this thread; false when none is left.
    bool analyse_one();
    // Waits a little for the oldest unpublished block (a worker reports its
    // last iteration; the time limit lets the caller look at the cancel flag).
    void wait_for_block();
    // The oldest unpublished block, once done: adds its counts to total and
    // returns its size, or returns -1 when it was abandoned; frees its slot.
    int collect(SimulationCounts& total);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

#endif

// AnalysisTeam: the threads of a parallel run (analysis_team.h).
#include "analysis_team.h"

#include "analyzer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

class AnalysisTeam::Impl
{
public:
    // `central`: the central weights of the confidence pass (see
    // SimulationAnalyzer::set_central_weights), or null for the run itself.
    Impl(const SimulationSnapshot& s, int threads, const std::atomic<bool>& running_flag,
         const std::vector<double>* central)
        : running(running_flag), members(threads)
    {
        const int capacity = std::min(PUBLICATION_INTERVAL, s.iterations_target);
        for (Slot& slot : slots) {
            slot.draws.resize(capacity);
            slot.counts.resize(members);
            for (SimulationCounts& c : slot.counts)
                c.reset(s.method, s.no_alts, s.no_cats, s.no_crit);
        }
        for (int t = 0; t < members; ++t) {
            analyzers.emplace_back(new SimulationAnalyzer(s));
            analyzers.back()->set_central_weights(central);
        }
        try {
            for (int t = 1; t < members; ++t)
                workers.emplace_back(&Impl::work, this, t);
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the members there are share the work.
        }
    }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        work_ready.notify_all();
        for (std::thread& t : workers)
            t.join();
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Prepares the buffers of every slot (ordinal ranks, exact weights).
    void prepare(const SimulationSampler& sampler)
    {
        for (Slot& slot : slots)
            for (IterationDraw& d : slot.draws)
                sampler.prepare(d);
    }

    // Whether the next block can be drawn: its slot's previous block is
    // published.
    bool slot_free() const { return blocks < published + BLOCKS_AHEAD; }

    // Draws the next block, `wanted` iterations, into its slot and hands what
    // was drawn to the members. Returns the draw's status (drawn when the
    // block is whole); *size receives the iterations drawn.
    SimulationSampler::Status draw(SimulationSampler& sampler, int wanted, int* drawn_size)
    {
        assert(slot_free());
        const int start = drawn.load(std::memory_order_relaxed);
        Slot& slot = slots[blocks % BLOCKS_AHEAD];
        int size = 0;
        SimulationSampler::Status status = SimulationSampler::drawn;
        while (size < wanted) {
            status = sampler.draw(slot.draws[size], running);
            if (status != SimulationSampler::drawn)
                break;
            ++size;
        }
        slot.size = size;
        *drawn_size = size;
        ++blocks;
        slot.analysed.store(0, std::memory_order_relaxed);
        slot.abandoned.store(false, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(mutex);
            drawn.store(start + size, std::memory_order_release);
        }
        work_ready.notify_all();
        return status;
    }

    // Whether every iteration of the oldest unpublished block is analysed.
    bool block_done() const
    {
        const Slot& slot = slots[published % BLOCKS_AHEAD];
        return published < blocks && slot.analysed.load(std::memory_order_acquire) == slot.size;
    }

    // Analyses one drawn iteration on this thread; false when none is left.
    bool analyse_one() { return take_and_analyse(0); }

    // Waits a little for the oldest unpublished block (a worker reports its
    // last iteration; the time limit lets the caller look at the cancel flag).
    void wait_for_block()
    {
        std::unique_lock<std::mutex> lock(mutex);
        block_finished.wait_for(lock, std::chrono::milliseconds(5), [this] { return block_done(); });
    }

    // The oldest unpublished block, once done: adds its counts to total and
    // returns its size, or returns -1 when it was abandoned; frees its slot.
    int collect(SimulationCounts& total)
    {
        assert(block_done());
        Slot& slot = slots[published % BLOCKS_AHEAD];
        const bool whole = !slot.abandoned.load(std::memory_order_relaxed);
        for (SimulationCounts& c : slot.counts) {
            if (whole)
                total.add(c);
            for (std::vector<int>* v :
                 {&c.rank_counts, &c.win_counts, &c.incomp_counts, &c.cat_counts, &c.confidence_counts})
                std::fill(v->begin(), v->end(), 0);
            std::fill(c.central_sums.begin(), c.central_sums.end(), 0);
        }
        ++published;
        return whole ? slot.size : -1;
    }

private:
    struct Slot
    {
        std::vector<IterationDraw> draws;     // prepared buffers, one per iteration
        int size = 0;                         // iterations drawn into the slot
        std::vector<SimulationCounts> counts; // [member]
        std::atomic<int> analysed{0};         // iterations counted (or abandoned)
        std::atomic<bool> abandoned{false};
    };

    // A worker thread: takes iterations until quit.
    void work(int member)
    {
        for (;;) {
            if (take_and_analyse(member))
                continue;
            std::unique_lock<std::mutex> lock(mutex);
            work_ready.wait(lock, [this] {
                return quit || next.load(std::memory_order_relaxed) < drawn.load(std::memory_order_relaxed);
            });
            if (quit)
                return;
        }
    }

    bool take_and_analyse(int member)
    {
        int i = next.load(std::memory_order_relaxed);
        do {
            if (i >= drawn.load(std::memory_order_acquire))
                return false;
        } while (!next.compare_exchange_weak(i, i + 1, std::memory_order_relaxed));
        Slot& slot = slots[(i / PUBLICATION_INTERVAL) % BLOCKS_AHEAD];
        // The same iteration boundary as the single-thread loop's test.
        if (running.load())
            analyzers[member]->analyze(slot.draws[i % PUBLICATION_INTERVAL]);
        else
            slot.abandoned.store(true, std::memory_order_relaxed);
        if (!slot.abandoned.load(std::memory_order_relaxed))
            analyzers[member]->count(slot.counts[member]);
        // Read before the report: once the block is reported whole, the
        // coordinator may reuse the slot.
        const int size = slot.size;
        if (slot.analysed.fetch_add(1, std::memory_order_acq_rel) + 1 == size) {
            // The block's last iteration: the coordinator may be waiting.
            {
                std::lock_guard<std::mutex> lock(mutex);
            }
            block_finished.notify_one();
        }
        return true;
    }

    const std::atomic<bool>& running;
    const int members;
    std::vector<std::unique_ptr<SimulationAnalyzer>> analyzers; // [member]
    Slot slots[BLOCKS_AHEAD];
    std::vector<std::thread> workers; // members 1..
    int blocks = 0;                   // blocks drawn (coordinator only)
    int published = 0;                // blocks published (coordinator only)

    std::mutex mutex;
    std::condition_variable work_ready;     // iterations drawn, or quit
    std::condition_variable block_finished; // a block's last iteration is counted
    bool quit = false;
    std::atomic<int> drawn{0}; // iterations drawn so far
    std::atomic<int> next{0};  // the next iteration to take
};

AnalysisTeam::AnalysisTeam(const SimulationSnapshot& s, int threads, const std::atomic<bool>& running_flag,
                           const std::vector<double>* central)
    : impl(new Impl(s, threads, running_flag, central))
{ }

AnalysisTeam::~AnalysisTeam() = default;

void AnalysisTeam::prepare(const SimulationSampler& sampler)
{
    impl->prepare(sampler);
}

bool AnalysisTeam::slot_free() const
{
    return impl->slot_free();
}

SimulationSampler::Status AnalysisTeam::draw(SimulationSampler& sampler, int wanted, int* drawn_size)
{
    return impl->draw(sampler, wanted, drawn_size);
}

bool AnalysisTeam::block_done() const
{
    return impl->block_done();
}

bool AnalysisTeam::analyse_one()
{
    return impl->analyse_one();
}

void AnalysisTeam::wait_for_block()
{
    impl->wait_for_block();
}

int AnalysisTeam::collect(SimulationCounts& total)
{
    return impl->collect(total);
}

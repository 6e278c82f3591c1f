// Nothing in the iteration loop allocates. A global operator new counts
// every allocation of this process; around single-thread loops of each
// method (draw, analysis, counting, publication) and around the engines'
// analyses alone, the count must not move once the first iteration has
// run. A run of 1000 iterations must make the allocations of a run of 100.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "electre.h"
#include "analyzer.h"
#include "simulation.h"

#include "allocation_counter.h"

namespace {

// Every measurement type (SMAA-TRI has no ordinal criteria), direct and
// proportional thresholds, fixed and uncertain, vetoes on every other
// criterion, cardinal weight bounds.
SimulationSnapshot model(int method, int w, int nc)
{
    SimulationSnapshot s;
    s.method = method;
    s.resize(w, nc, method == SMAA_TRI ? 5 : 0);
    s.lambda_min = 0.6;
    s.lambda_max = 0.9;
    s.card_prefs_active = true;
    s.has_lower[0] = true;
    s.lower_bounds[0] = 0.05;
    for (int c = 0; c < nc; ++c) {
        const int type = c % (method == SMAA_TRI ? 3 : 4);
        s.crit_types[c] = type;
        s.ascending[c] = c % 3 != 0;
        s.has_veto[c] = c % 2 == 0;
        s.threshold_types[c] = type == CRIT_ORDINAL ? THRESHOLD_ABS_DET : c % 4;
        s.threshold_percentage[c] = s.threshold_types[c] >= THRESHOLD_PROS_DET;
        const double scale = s.threshold_percentage[c] ? 5 : 1;
        s.indif_bases[c] = 2 * scale;
        s.pref_bases[c] = 6 * scale;
        s.veto_bases[c] = 20 * scale;
        s.indif_limits[c] = 1 * scale;
        s.pref_limits[c] = 2 * scale;
        s.veto_limits[c] = 5 * scale;
        for (int j = 0; j < w; ++j) {
            s.meas_mean(j, c) = type == CRIT_ORDINAL ? 1 + (j * 7 + c) % w : 50 + (j * 37 + c * 11) % 40;
            s.meas_spread(j, c) = type == CRIT_UNIF_DISCRETE ? s.meas_mean(j, c) + 5 : 5;
        }
        for (int k = 0; k < s.no_profiles(); ++k) {
            s.prof_mean(k, c) = 52 + 9 * (s.ascending[c] ? k : s.no_profiles() - 1 - k);
            s.prof_spread(k, c) = type == CRIT_UNIF_DISCRETE ? s.prof_mean(k, c) + 2 : 3;
        }
    }
    return s;
}

struct Method
{
    const char* name;
    int method;
};
const Method methods[] = {{"SMAA-III", SMAA_III}, {"SMAA-3", SMAA_3}, {"SMAA-TRI", SMAA_TRI}};

TEST(NoAllocation, IterationLoopOfEachMethod)
{
    // Small and full-size models; the distillation takes other paths for
    // small and large sets of alternatives.
    for (const Method& m : methods)
        for (int w : {7, 50}) {
            const SimulationSnapshot s = model(m.method, w, w == 7 ? 5 : 20);
            ASSERT_EQ("", check_simulation_snapshot(s));
            SimulationSampler sampler(s);
            SimulationAnalyzer analyzer(s);
            IterationDraw d;
            sampler.prepare(d);
            SimulationCounts counts;
            counts.reset(s.method, s.no_alts, s.no_cats);
            SimulationTables tables;
            tables.reset(s.method, s.no_alts, s.no_cats);
            SimulationObserver quiet;
            std::atomic<bool> running(true);
            // The first analysis sizes what the engine keeps of its results.
            sampler.draw(d, running);
            analyzer.analyze(d);
            analyzer.count(counts);
            const long before = allocations.load();
            for (int it = 2; it <= 200; ++it) {
                ASSERT_EQ(SimulationSampler::drawn, sampler.draw(d, running));
                analyzer.analyze(d);
                analyzer.count(counts);
                if (it % 100 == 0) {
                    tables.set_from(counts, it);
                    quiet.publish(tables);
                }
            }
            EXPECT_EQ(before, allocations.load()) << m.name << ", " << w << " alternatives";
        }
}

TEST(NoAllocation, RunsOfOneThreadAllocateTheSameForAnyLength)
{
    for (const Method& m : methods) {
        SimulationSnapshot s = model(m.method, 12, 6);
        SimulationObserver quiet;
        std::atomic<bool> running(true);
        long made[2];
        for (int k = 0; k < 2; ++k) {
            s.iterations_target = k == 0 ? 100 : 1000;
            const long before = allocations.load();
            ASSERT_EQ(SimulationStatus::completed, run_simulation(s, running, quiet, 1).status);
            made[k] = allocations.load() - before;
        }
        EXPECT_EQ(made[0], made[1]) << m.name;
    }
}

TEST(NoAllocation, EngineAnalyses)
{
    // The engines alone, as the simulation runs them; after the first
    // analysis, the rankings rewritten in place.
    const SimulationSnapshot s = model(SMAA_III, 30, 8);
    for (bool maximin : {false, true}) {
        SimulationSnapshot m = s;
        m.method = maximin ? SMAA_3 : SMAA_III;
        SimulationAnalyzer analyzer(m);
        electre& e = static_cast<electre&>(analyzer.engine());
        e.analyze();
        const long before = allocations.load();
        for (int it = 0; it < 50; ++it) {
            e.set_measurement(it % 30, 0, 50.0 + it);
            e.analyze();
        }
        EXPECT_EQ(before, allocations.load()) << (maximin ? "maximin" : "distillation");
    }
    SimulationAnalyzer analyzer(model(SMAA_TRI, 30, 8));
    electre_tri& tri = static_cast<electre_tri&>(analyzer.engine());
    const long before = allocations.load();
    for (int it = 0; it < 50; ++it) {
        tri.optimistic = it % 2;
        tri.set_measurement(it % 30, 0, 50.0 + it);
        tri.analyze();
    }
    EXPECT_EQ(before, allocations.load()) << "ELECTRE TRI";
}

} // namespace

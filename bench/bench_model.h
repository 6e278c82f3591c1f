// The model the run benchmarks measure: w alternatives and nc criteria of
// uniform real measurements with a spread, absolute uncertain thresholds, a
// veto on every other criterion, no weight information, no confidence
// factors' pass; SMAA-TRI with 5 categories whose profiles lie among the
// measurements; SMAA-2 with the criteria scaled 40 to 100.
#ifndef TAVOK_BENCH_BENCH_MODEL_H
#define TAVOK_BENCH_BENCH_MODEL_H

#include "simulation.h"

inline SimulationSnapshot bench_model(int method, int w, int nc, int iterations)
{
    SimulationSnapshot s;
    s.method = method;
    s.resize(w, nc, method == SMAA_TRI ? 5 : 0);
    s.iterations_target = iterations;
    s.confidence = false; // the run alone; bench_simulation times the confidence pass apart
    s.lambda_min = 0.65;
    s.lambda_max = 0.85;
    for (int c = 0; c < nc; ++c) {
        s.threshold_types[c] = THRESHOLD_ABS_UNCERT;
        s.ascending[c] = c % 3 != 0;
        s.has_veto[c] = c % 2 == 0;
        s.indif_bases[c] = 2;
        s.indif_limits[c] = 1;
        s.pref_bases[c] = 6;
        s.pref_limits[c] = 2;
        s.veto_bases[c] = 20;
        s.veto_limits[c] = 5;
        s.scale_min[c] = 40;
        s.scale_max[c] = 100;
        for (int j = 0; j < w; ++j) {
            s.meas_mean(j, c) = 50 + (j * 37 + c * 11) % 40;
            s.meas_spread(j, c) = 5;
        }
        for (int k = 0; k < s.no_profiles(); ++k) {
            s.prof_mean(k, c) = 52 + 9 * k;
            s.prof_spread(k, c) = 3;
        }
    }
    return s;
}

#endif

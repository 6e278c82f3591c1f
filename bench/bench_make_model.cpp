// Writes the model the run benchmarks measure (bench_model.h) as a ".tvk"
// file, for benchmarks of the whole program (bench/window_vs_batch.sh):
//   bench_make_model ALTERNATIVES CRITERIA ITERATIONS FILE.tvk
// SMAA-III, measurements with a uniform spread of 5, uncertain absolute
// thresholds and a veto on every other criterion, no weight information.
#include "model.h"
#include "modelfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const int w = argc == 5 ? std::atoi(argv[1]) : 0;
    const int nc = argc == 5 ? std::atoi(argv[2]) : 0;
    const std::string iterations = argc == 5 ? argv[3] : "";
    if (w < 2 || w > 50 || nc < 1 || nc > 20
        || (iterations != "10000" && iterations != "20000" && iterations != "50000")) {
        std::fputs("usage: bench_make_model ALTERNATIVES(2-50) CRITERIA(1-20) 10000|20000|50000 FILE.tvk\n", stderr);
        return 2;
    }
    Model m = make_default_model(SMAA_III, w, nc, 3);
    m.iterations = iterations;
    for (int c = 0; c < nc; ++c) {
        CriterionRecord& r = m.criteria.criteria[c];
        r.ascending = c % 3 != 0;
        r.threshold_type = THRESHOLD_ABS_UNCERT;
        for (ThresholdBoxBlock* box : {&r.indif, &r.pref, &r.veto})
            box->type = THRESHOLD_ABS_UNCERT;
        r.indif.base = 2;
        r.indif.limit = 1;
        r.pref.base = 6;
        r.pref.limit = 2;
        r.veto.disabled = c % 2 != 0;
        r.veto.base = 20;
        r.veto.limit = 5;
        for (int j = 0; j < w; ++j) {
            m.meas.at(j, c) = 50 + (j * 37 + c * 11) % 40;
            m.uncert.at(j, c) = 5;
        }
    }
    try {
        write_model_file(m, argv[4]);
    } catch (const std::string& error) {
        std::fprintf(stderr, "bench_make_model: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

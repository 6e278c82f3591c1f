/*
 * Turns a Model into the flat SimulationSnapshot that a run takes. make_simulation_snapshot sizes
 * the snapshot from the model's counts and copies the run settings. It then copies each
 * criterion's type, scale, thresholds and weight information, with ordinal thresholds zeroed.
 * Last, it copies the four measurement tables through copy_table, which reads each cell with
 * table_value.
 */
#include "model_snapshot.h"

#include <cassert>
#include <cstdlib>

namespace {

// get_measurement of a table: an ordinal cell of a table without rank
// selectors reads 0.0, every other cell its value.
double table_value(const MeasurementsBlock& t, int row, int column)
{
    if (t.no_rank_boxes && t.types[column] == CRIT_ORDINAL)
        return 0.0;
    return t.at(row, column);
}

void copy_table(const MeasurementsBlock& t, std::vector<double>& out, int rows, int nc)
{
    // The table must have exactly the rows and columns the snapshot was sized for. This is only an
    // assert, so it is compiled out when NDEBUG is defined.
    assert(t.rows() == rows && t.columns() == nc);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < nc; ++c)
            out[static_cast<size_t>(r) * nc + c] = table_value(t, r, c);
}

} // namespace

SimulationSnapshot make_simulation_snapshot(const Model& m)
{
    const int w = m.no_alts();
    const int nc = m.no_crit();
    const int ncat = m.no_cats();
    assert(m.card_prefs.criteria.size() == static_cast<size_t>(nc));
    assert(m.ord_prefs.criteria.size() == static_cast<size_t>(nc));
    assert(m.ex_prefs.criteria.size() == static_cast<size_t>(nc));

    SimulationSnapshot s;
    s.resize(w, nc, ncat);
    s.method = m.method;
    // atoi gives 0 for text that does not start with a number; read_model accepts only "10000",
    // "20000" or "50000" here.
    s.iterations_target = std::atoi(m.iterations.c_str());
    s.lambda_min = m.lambda_min;
    s.lambda_max = m.lambda_max;
    s.seed = m.seed;
    s.precision = m.precision;
    s.optimistic = m.optimistic;

    for (int i = 0; i < nc; ++i) {
        const CriterionRecord& c = m.criteria.criteria[i];
        s.criterion_names[i] = c.name;
        s.crit_types[i] = c.type;
        s.threshold_types[i] = c.threshold_type;
        s.ascending[i] = c.ascending;
        s.scale_min[i] = c.scale_min;
        s.scale_max[i] = c.scale_max;
        s.has_veto[i] = !c.veto.disabled;
        s.threshold_percentage[i] = threshold_proportional(c.threshold_type);
        // The threshold accessors give 0.0 for an ordinal criterion.
        const bool ordinal = c.type == CRIT_ORDINAL;
        s.indif_bases[i] = ordinal ? 0.0 : c.indif.base;
        s.pref_bases[i] = ordinal ? 0.0 : c.pref.base;
        s.veto_bases[i] = ordinal ? 0.0 : c.veto.base;
        s.indif_limits[i] = ordinal ? 0.0 : c.indif.limit;
        s.pref_limits[i] = ordinal ? 0.0 : c.pref.limit;
        s.veto_limits[i] = ordinal ? 0.0 : c.veto.limit;

        const CardinalPreference& cp = m.card_prefs.criteria[i];
        s.has_lower[i] = cp.has_lower;
        // An absent bound is stored as 0.0, and has_lower tells the run to ignore it.
        s.lower_bounds[i] = cp.has_lower ? cp.lower : 0.0;
        s.has_upper[i] = cp.has_upper;
        s.upper_bounds[i] = cp.has_upper ? cp.upper : 0.0;
        s.criterion_ranks[i] = m.ord_prefs.criteria[i].rank;
        s.exact_weights[i] = m.ex_prefs.criteria[i].weight;
    }
    s.card_prefs_active = m.card_prefs_active;
    s.ord_prefs_active = m.ord_prefs_active;
    s.ex_prefs_active = m.ex_prefs_active;

    copy_table(m.meas, s.meas_means, w, nc);
    copy_table(m.uncert, s.meas_spreads, w, nc);
    // The profiles separate the categories, so there is one fewer than the categories: 3
    // categories give 2 profile rows.
    copy_table(m.profiles, s.prof_means, ncat - 1, nc);
    copy_table(m.puncert, s.prof_spreads, ncat - 1, nc);
    return s;
}

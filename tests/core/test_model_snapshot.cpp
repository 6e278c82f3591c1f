// Tests of the plain model -> simulation snapshot mapping: the snapshot must
// hold what the window's tables hand to a run through their accessors
// (ordinal criteria without thresholds, ranks in ordinal cells, nothing in
// the ordinal cells of uncertainty tables, absent bounds as 0, ...).
#include "model_snapshot.h"

#include <gtest/gtest.h>

TEST(ModelSnapshot, HoldsWhatTheTablesHandToARun)
{
    // The arguments after the method are the numbers of alternatives, criteria and categories, in
    // that order, so this model has 3 of each and two profile rows.
    Model m = make_default_model(SMAA_TRI, 3, 3, 3);
    // Cleared first so that the next line can give criterion 1 the ordinal type; a table that
    // takes cardinal types only does not hold one.
    m.criteria.only_cardinal = false;
    set_criterion_type(m, 1, CRIT_ORDINAL);
    set_criterion_type(m, 2, CRIT_GAUSSIAN);
    CriterionRecord& real = m.criteria.criteria[0];
    real.ascending = false;
    real.threshold_type = THRESHOLD_PROS_UNCERT;
    // Only the base (5) and the last value (1) reach the snapshot, as indif_bases and
    // indif_limits. The proportional type 3 makes threshold_percentage true for this criterion.
    real.indif = {false, false, false, 3, 5, 1};
    real.pref = {false, false, false, 3, 10, 2};
    real.veto = {false, true, false, 3, 40, 4}; // veto switched on
    CriterionRecord& ordinal = m.criteria.criteria[1];
    // The 7s must not reach the snapshot: indif_bases and indif_limits read 0 for this ordinal
    // criterion.
    ordinal.indif = {false, false, false, 0, 7, 7}; // hidden by the ordinal type
    m.criteria.criteria[2].threshold_type = THRESHOLD_NONE;
    for (int r = 0; r < 3; ++r) {
        m.meas.at(r, 0) = 10.5 + r;
        // Ranks 3, 2, 1, one per alternative, land at flat positions 1, 4 and 7 of meas_means.
        m.meas.at(r, 1) = 3 - r; // ranks
        m.meas.at(r, 2) = 100 + r;
        m.uncert.at(r, 0) = 0.5;
        m.uncert.at(r, 1) = 9; // no widget holds it: reads 0.0
        m.uncert.at(r, 2) = 2.5 + r;
    }
    // The profile tables are row-major too: profile 1, criterion 0 is flat index 1*3+0 = 3 of
    // prof_means. The ordinal column is expected to read 1 and 2 although this code never writes
    // it.
    m.profiles.at(1, 0) = 12;
    m.puncert.at(1, 2) = 1.25;
    m.card_prefs_active = true;
    // The fields are name, has_lower, lower, has_upper, upper. Criterion 0's upper of 0.7 and
    // criterion 2's lower of 0.3 are switched off, so they must not show as bounds.
    m.card_prefs.criteria[0] = {"Criterion 1", true, 0.2, false, 0.7};
    m.card_prefs.criteria[2] = {"Criterion 3", false, 0.3, true, 0.6};
    m.ord_prefs.criteria = {{"a", 2}, {"b", 3}, {"c", 1}};
    m.ex_prefs.criteria[1].weight = 0.4;
    // Iterations are held as text and reach the snapshot as the integer 20000.
    m.iterations = "20000";
    m.optimistic = true;
    m.lambda_min = 0.6;
    m.lambda_max = 0.8;

    const SimulationSnapshot s = make_simulation_snapshot(m);
    EXPECT_EQ(SMAA_TRI, s.method);
    EXPECT_EQ(3, s.no_alts);
    EXPECT_EQ(3, s.no_crit);
    EXPECT_EQ(3, s.no_cats);
    EXPECT_EQ(20000, s.iterations_target);
    EXPECT_TRUE(s.optimistic);
    EXPECT_EQ(0.6, s.lambda_min);
    EXPECT_EQ(0.8, s.lambda_max);

    // The types are written as integers, with ordinal as 3 and Gaussian as 2.
    EXPECT_EQ((std::vector<int>{0, 3, 2}), s.crit_types);
    // THRESHOLD_NONE becomes -1, and the ordinal criterion reads 0 here, whatever its record
    // holds.
    EXPECT_EQ((std::vector<int>{3, 0, -1}), s.threshold_types);
    EXPECT_EQ((std::vector<bool>{false, true, true}), s.ascending);
    EXPECT_EQ((std::vector<bool>{true, false, false}), s.has_veto);
    EXPECT_EQ((std::vector<bool>{true, false, false}), s.threshold_percentage);
    EXPECT_EQ((std::vector<double>{5, 0, 0}), s.indif_bases);
    EXPECT_EQ((std::vector<double>{10, 0, 0}), s.pref_bases);
    EXPECT_EQ((std::vector<double>{40, 0, 0}), s.veto_bases);
    EXPECT_EQ((std::vector<double>{1, 0, 0}), s.indif_limits);
    EXPECT_EQ((std::vector<double>{4, 0, 0}), s.veto_limits);

    // Row-major by alternative: 11.5 at index 3 is alternative 1, criterion 0 (10.5 + 1).
    EXPECT_EQ((std::vector<double>{10.5, 3, 100, 11.5, 2, 101, 12.5, 1, 102}), s.meas_means);
    // The ordinal column is 0 for every alternative, though the uncertainty table holds 9 there.
    EXPECT_EQ((std::vector<double>{0.5, 0, 2.5, 0.5, 0, 3.5, 0.5, 0, 4.5}), s.meas_spreads);
    EXPECT_EQ((std::vector<double>{0, 1, 0, 12, 2, 0}), s.prof_means);
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 0, 1.25}), s.prof_spreads);

    EXPECT_TRUE(s.card_prefs_active);
    EXPECT_FALSE(s.ord_prefs_active);
    EXPECT_FALSE(s.ex_prefs_active);
    EXPECT_EQ((std::vector<bool>{true, false, false}), s.has_lower);
    EXPECT_EQ((std::vector<double>{0.2, 0, 0}), s.lower_bounds);
    EXPECT_EQ((std::vector<bool>{false, false, true}), s.has_upper);
    EXPECT_EQ(0.6, s.upper_bounds[2]);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), s.criterion_ranks);
    EXPECT_EQ((std::vector<double>{0, 0.4, 0}), s.exact_weights);
    // An empty message means the snapshot passes its own consistency check.
    EXPECT_EQ("", check_simulation_snapshot(s));
}

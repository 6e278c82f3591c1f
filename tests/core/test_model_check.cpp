// Tests of the check before a run: a sound model of each method passes, each
// rule broken is refused with a message naming what breaks it, every problem
// is reported (not only the first), and the message box text shows ten.
#include "model_check.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A sound SMAA-TRI model: 2 alternatives, 2 criteria (price descending,
// staff discrete), 3 categories whose profiles are ordered.
Model tri_model()
{
    Model m = make_default_model(SMAA_TRI, 2, 2, 3);
    m.alt_names = {"Harbour North", "Ridge"};
    m.criteria.criteria[0].name = "Price";
    m.criteria.criteria[0].ascending = false;
    m.criteria.criteria[0].indif.base = 1;
    m.criteria.criteria[0].pref.base = 2;
    m.criteria.criteria[0].veto = {false, true, false, THRESHOLD_ABS_DET, 5, 0};
    m.criteria.criteria[1].name = "Staff";
    set_criterion_type(m, 1, CRIT_UNIF_DISCRETE);
    m.meas.at(0, 1) = 3;
    m.uncert.at(0, 1) = 5;
    m.profiles.row_names = {"Low", "High"};
    m.profiles.at(0, 0) = 50; // price: smaller is better
    m.profiles.at(1, 0) = 40;
    m.profiles.at(0, 1) = 2;
    m.profiles.at(1, 1) = 4;
    m.puncert.at(0, 1) = 2;
    m.puncert.at(1, 1) = 4;
    m.lambda_min = 0.6;
    m.lambda_max = 0.8;
    return m;
}

} // namespace

TEST(ModelCheck, SoundModelsOfEveryMethodPass)
{
    EXPECT_EQ(std::vector<std::string>{}, check_model_for_run(tri_model()));
    for (int method : {SMAA_III, SMAA_3}) {
        Model m = tri_model();
        m.method = method;
        // Profiles and the cutting level are not part of these methods.
        m.profiles.at(1, 0) = 99;
        m.lambda_min = 2;
        set_criterion_type(m, 0, CRIT_ORDINAL);
        EXPECT_EQ(std::vector<std::string>{}, check_model_for_run(m)) << method;
    }
}

TEST(ModelCheck, EachBrokenRuleIsRefusedByName)
{
    struct Case
    {
        std::function<void(Model&)> edit;
        std::string problem;
    };
    const Case cases[] = {
        {[](Model& m) { m.uncert.at(1, 1) = -1; },
         "Alternative 'Ridge', criterion 'Staff': the maximum -1 is below the minimum 0"},
        {[](Model& m) { m.puncert.at(1, 1) = 3; },
         "Profile 'High', criterion 'Staff': the maximum 3 is below the minimum 4"},
        {[](Model& m) {
             m.lambda_min = 0.9;
             m.lambda_max = 0.3;
         },
         "Cutting level (lambda): the minimum 0.9 is above the maximum 0.3"},
        {[](Model& m) { m.lambda_max = 1.5; }, "Cutting level (lambda): the maximum 1.5 is outside 0 to 1"},
        {[](Model& m) { m.lambda_min = -0.1; }, "Cutting level (lambda): the minimum -0.1 is outside 0 to 1"},
        {[](Model& m) { m.criteria.criteria[0].indif.base = -1; },
         "Criterion 'Price': the indifference threshold -1 is negative"},
        {[](Model& m) {
             m.criteria.criteria[0].threshold_type = THRESHOLD_ABS_UNCERT;
             m.criteria.criteria[0].pref.limit = -0.5;
         },
         "Criterion 'Price': the spread -0.5 of the preference threshold is negative"},
        {[](Model& m) { m.uncert.at(0, 0) = -2; },
         "Alternative 'Harbour North', criterion 'Price': the uncertainty -2 is negative"},
        {[](Model& m) {
             set_criterion_type(m, 0, CRIT_GAUSSIAN);
             m.uncert.at(1, 0) = -3;
         },
         "Alternative 'Ridge', criterion 'Price': the standard deviation -3 is negative"},
        {[](Model& m) { m.criteria.criteria[0].indif.base = 3; },
         "Criterion 'Price': the indifference threshold 3 is above the preference threshold 2"},
        {[](Model& m) { m.criteria.criteria[0].veto.base = 1.5; },
         "Criterion 'Price': the veto threshold 1.5 is below the preference threshold 2"},
        {[](Model& m) { m.profiles.at(1, 0) = 60; },
         "Profile 'High', criterion 'Price': 60 is above 50 of 'Low', the profile under it (a profile must be at "
         "least as good as the one under it, smaller is better)"},
        {[](Model& m) {
             m.profiles.at(1, 1) = 1;
             m.puncert.at(1, 1) = 1;
         },
         "Profile 'High', criterion 'Staff': 1 is below 2 of 'Low', the profile under it (a profile must be at "
         "least as good as the one under it, larger is better)"},
        {[](Model& m) {
             m.criteria.only_cardinal = false;
             set_criterion_type(m, 0, CRIT_ORDINAL);
         },
         "Criterion 'Price': SMAA-TRI takes no ordinal criteria"},
        {[](Model& m) {
             m.card_prefs_active = true;
             m.card_prefs.criteria[0] = {"Price", true, 0.7, false, 0};
             m.card_prefs.criteria[1] = {"Staff", true, 0.6, false, 0};
         },
         "The lower weight bounds sum to 1.3; they must not exceed 1"},
        // A discrete criterion's draws are whole numbers: every number that
        // bounds them is one.
        {[](Model& m) { m.meas.at(0, 1) = 3.5; },
         "Alternative 'Harbour North', criterion 'Staff': the minimum 3.5 is not a whole number (the criterion is "
         "discrete)"},
        {[](Model& m) { m.uncert.at(0, 1) = 4.5; },
         "Alternative 'Harbour North', criterion 'Staff': the maximum 4.5 is not a whole number (the criterion is "
         "discrete)"},
        {[](Model& m) { m.profiles.at(0, 1) = 1.5; },
         "Profile 'Low', criterion 'Staff': the minimum 1.5 is not a whole number (the criterion is discrete)"},
        {[](Model& m) { m.puncert.at(1, 1) = 4.25; },
         "Profile 'High', criterion 'Staff': the maximum 4.25 is not a whole number (the criterion is discrete)"},
        {[](Model& m) {
             m.criteria.criteria[1].indif.base = 0.5;
             m.criteria.criteria[1].pref.base = 2;
         },
         "Criterion 'Staff': the indifference threshold 0.5 is not a whole number (the criterion is discrete)"},
        {[](Model& m) { m.criteria.criteria[1].veto = {false, true, true, THRESHOLD_ABS_DET, 7.5, 0}; },
         "Criterion 'Staff': the veto threshold 7.5 is not a whole number (the criterion is discrete)"},
        {[](Model& m) {
             CriterionRecord& k = m.criteria.criteria[1];
             k.threshold_type = THRESHOLD_ABS_UNCERT;
             k.pref = {false, false, true, THRESHOLD_ABS_UNCERT, 3, 1.5};
         },
         "Criterion 'Staff': the spread 1.5 of the preference threshold is not a whole number (the criterion is "
         "discrete)"},
        // An uncertain threshold's spread must not pass its value, so that no
        // draw is negative.
        {[](Model& m) {
             m.criteria.criteria[0].threshold_type = THRESHOLD_ABS_UNCERT;
             m.criteria.criteria[0].indif.limit = 1.0000001;
         },
         "Criterion 'Price': the spread 1.0000001 of the indifference threshold is above its value 1 (a drawn "
         "threshold would be negative)"},
        {[](Model& m) {
             m.criteria.criteria[0].threshold_type = THRESHOLD_PROS_UNCERT;
             m.criteria.criteria[0].veto.limit = 9;
         },
         "Criterion 'Price': the spread 9 of the veto threshold is above its value 5 (a drawn threshold would be "
         "negative)"},
    };
    for (const Case& c : cases) {
        Model m = tri_model();
        c.edit(m);
        EXPECT_EQ(std::vector<std::string>{c.problem}, check_model_for_run(m));
    }

    // What a run never uses is not refused: a disabled veto below the
    // preference threshold, the spread of a fixed threshold.
    Model unused = tri_model();
    unused.criteria.criteria[0].veto = {true, true, false, THRESHOLD_ABS_DET, -7, 0};
    unused.criteria.criteria[0].indif.limit = -1;
    EXPECT_EQ(std::vector<std::string>{}, check_model_for_run(unused));

    // Spreads up to their values pass (the smallest draw is 0), and so does
    // a threshold of 0 without a spread; a real criterion's thresholds may
    // be fractions.
    Model spreads = tri_model();
    CriterionRecord& price = spreads.criteria.criteria[0];
    price.threshold_type = THRESHOLD_ABS_UNCERT;
    price.indif.limit = 1;
    price.pref = {false, false, false, THRESHOLD_ABS_UNCERT, 2.5, 1.25};
    spreads.criteria.criteria[1].threshold_type = THRESHOLD_ABS_UNCERT;
    spreads.criteria.criteria[1].pref = {false, false, true, THRESHOLD_ABS_UNCERT, 3, 2};
    EXPECT_EQ(std::vector<std::string>{}, check_model_for_run(spreads));
}

TEST(ModelCheck, Smaa2ScalesMustGiveFinitePlaces)
{
    // Criterion 1 real, criterion 2 discrete, criterion 3 Gaussian; two
    // alternatives.
    auto model = [] {
        Model m = make_default_model(SMAA_2, 2, 3, 2);
        m.alt_names = {"Low", "High"};
        m.criteria.criteria[0].name = "Real";
        m.criteria.criteria[1].name = "Whole";
        m.criteria.criteria[2].name = "Bell";
        set_criterion_type(m, 1, CRIT_UNIF_DISCRETE);
        set_criterion_type(m, 2, CRIT_GAUSSIAN);
        for (int c = 0; c < 3; ++c) {
            m.meas.at(0, c) = 10;
            m.meas.at(1, c) = 20;
            m.uncert.at(0, c) = c == 1 ? 10 : 1;
            m.uncert.at(1, c) = c == 1 ? 30 : 1;
        }
        return m;
    };
    EXPECT_EQ(std::vector<std::string>{}, check_model_for_run(model()));

    struct Case
    {
        std::function<void(Model&)> edit;
        std::string problem; // empty: the model passes
    };
    const Case cases[] = {
        {[](Model& m) { m.criteria.criteria[0].scale_max = 1e-310; },
         "Criterion 'Real': the scale 0 to 1e-310 is too narrow for the values of alternative 'Low' (from 9 to 11): "
         "their places on it are too large to add up"},
        // A narrow scale is fine where the values are as close.
        {[](Model& m) {
             m.criteria.criteria[0].scale_min = 1e-300;
             m.criteria.criteria[0].scale_max = 2e-300;
             m.meas.at(0, 0) = m.meas.at(1, 0) = 1.5e-300;
             m.uncert.at(0, 0) = m.uncert.at(1, 0) = 0.5e-300;
         },
         ""},
        // A Gaussian draw reaches six standard deviations.
        {[](Model& m) {
             m.criteria.criteria[2].scale_max = 1e-300;
             m.meas.at(0, 2) = m.meas.at(1, 2) = 0;
             m.uncert.at(0, 2) = 0;
             m.uncert.at(1, 2) = 2e6;
         },
         "Criterion 'Bell': the scale 0 to 1e-300 is too narrow for the values of alternative 'High' (from -1.2e+07 "
         "to 1.2e+07): their places on it are too large to add up"},
        {[](Model& m) {
             m.criteria.criteria[0].scale_min = -1.7e308;
             m.criteria.criteria[0].scale_max = 1.7e308;
         },
         "Criterion 'Real': the scale -1.7e+308 to 1.7e+308 is wider than a number can be"},
        {[](Model& m) { m.criteria.criteria[1].scale_max = 99.5; },
         "Criterion 'Whole': the scale's maximum 99.5 is not a whole number (the criterion is discrete)"},
    };
    for (const Case& c : cases) {
        Model m = model();
        c.edit(m);
        EXPECT_EQ(c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem},
                  check_model_for_run(m));
    }
}

TEST(ModelCheck, EveryProblemIsReportedAndTheMessageShowsTen)
{
    Model m = make_default_model(SMAA_III, 12, 1, 2);
    set_criterion_type(m, 0, CRIT_UNIF_DISCRETE);
    for (int r = 0; r < 12; ++r)
        m.meas.at(r, 0) = 5; // maximum 0 below the minimum 5, twelve times
    const std::vector<std::string> problems = check_model_for_run(m);
    ASSERT_EQ(12u, problems.size());
    EXPECT_EQ("Alternative 'Alternative 12', criterion 'Criterion 1': the maximum 0 is below the minimum 5",
              problems[11]);

    const std::string text = problems_text(problems);
    EXPECT_EQ(problems[0] + "\n", text.substr(0, problems[0].size() + 1));
    EXPECT_EQ(std::string::npos, text.find("Alternative 11'"));
    EXPECT_EQ("\nand 2 more", text.substr(text.size() - 11));
    EXPECT_EQ(problems[0], problems_text({problems[0]}));
}

// The scales SMAA-2 gets from the data: the range of every draw of each
// cardinal criterion (uniform intervals, discrete ranges, Gaussian means
// +- 6 standard deviations), ends rounded outwards; the warning before a
// run names the criterion, the range and the scale.
TEST(ModelCheck, Smaa2ScalesFitTheDrawsAndWarnWhenTheyReachOutside)
{
    Model m = make_default_model(SMAA_2, 2, 5, 2);
    m.alt_names = {"Boreal", "Ember"};
    const char* const names[] = {"Cost", "Staff", "Noise", "Rank", "Flat"};
    for (int c = 0; c < 5; ++c)
        m.criteria.criteria[c].name = names[c];
    set_criterion_type(m, 1, CRIT_UNIF_DISCRETE);
    set_criterion_type(m, 2, CRIT_GAUSSIAN);
    set_criterion_type(m, 3, CRIT_ORDINAL);
    // Cost 800 +- 80 and 1600 +- 160; staff from 3 to 5 and 2 to 9; noise
    // 0.1 with sd 0.2 and 0.3 with sd 0.1; ranks; flat all 250.
    const double cells[2][5][2]
        = {{{800, 80}, {3, 5}, {0.1, 0.2}, {1, 0}, {250, 0}}, {{1600, 160}, {2, 9}, {0.3, 0.1}, {2, 0}, {250, 0}}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            m.meas.at(r, c) = cells[r][c][0];
            if (c != 3)
                m.uncert.at(r, c) = cells[r][c][1];
        }
    m.criteria.criteria[3].scale_min = 7; // an ordinal criterion has no scale: kept
    m.criteria.criteria[3].scale_max = 8;
    m.criteria.criteria[4].scale_max = 200; // does not hold 250

    EXPECT_EQ((std::vector<std::string>{
                  "Criterion 'Cost': the measurements reach from 720 to 1760, outside the scale 0 to 100",
                  "Criterion 'Noise': the measurements reach from -1.1 to 1.3000000000000003, outside the scale 0 to "
                  "100",
                  "Criterion 'Flat': the measurements reach from 250 to 250, outside the scale 0 to 200"}),
              scale_warnings(m));
    // Other methods have no scales to warn of.
    Model iii = m;
    iii.method = SMAA_III;
    EXPECT_TRUE(scale_warnings(iii).empty());

    EXPECT_EQ(4, fit_scales_to_data(m));
    const double scales[5][2] = {{720, 1760}, {2, 9}, {-1.1, 1.3}, {7, 8}, {0, 500}};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(scales[c][0], m.criteria.criteria[c].scale_min) << names[c];
        EXPECT_EQ(scales[c][1], m.criteria.criteria[c].scale_max) << names[c];
    }
    EXPECT_TRUE(scale_warnings(m).empty());
    EXPECT_TRUE(check_model_for_run(m).empty());
    EXPECT_EQ(0, fit_scales_to_data(m)); // fitted scales stay as they are

    // Noise's maximum is 1.3000000000000003 in binary: 1.3 misses it by
    // rounding alone. Where the values are close together compared with
    // their size, 15 digits are too few: the end goes one step outwards.
    Model close = make_default_model(SMAA_2, 1, 1, 2);
    close.meas.at(0, 0) = 1000000.0000000001;
    close.uncert.at(0, 0) = 1e-9;
    fit_scales_to_data(close);
    EXPECT_EQ(999999.999999999, close.criteria.criteria[0].scale_min);
    EXPECT_EQ(1000000.00000001, close.criteria.criteria[0].scale_max);
    EXPECT_TRUE(scale_warnings(close).empty());
    close.criteria.criteria[0].scale_max = 1000000.000000001;
    EXPECT_EQ(1u, scale_warnings(close).size());
    // A value that is all there is, with a scale that holds it, keeps the
    // scale (a new model's zeros keep 0 to 100).
    Model zeros = make_default_model(SMAA_2, 3, 2, 2);
    EXPECT_EQ(0, fit_scales_to_data(zeros));
}

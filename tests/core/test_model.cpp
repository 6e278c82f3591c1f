// Operations on the plain model: what lowering the problem size would
// delete beyond the defaults a new row or column starts with.
#include "model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A model of 5 alternatives, 4 criteria and 4 categories, changed by one
// case, brought down to 3, 2 and 2: what goes that is not a default.
TEST(ResizeLoss, NamesEveryRowOrColumnThatHoldsMoreThanItsDefaults)
{
    // Each case edits a fresh default model of 5 alternatives, 4 criteria and 4 categories, then
    // lists the names data_lost_by_resize must report for each of the three dimensions when
    // brought down to 3, 2 and 2.
    struct Case
    {
        const char* what;
        std::function<void(Model&)> edit;
        // An empty list means that dimension loses nothing beyond its defaults; names are given as
        // the model holds them, default names included.
        Names alternatives, criteria, categories;
    };
    const Case cases[] = {
        {"defaults only", [](Model&) {}, {}, {}, {}},
        {"a kept alternative renamed", [](Model& m) { m.alt_names[2] = "Kept"; }, {}, {}, {}},
        {"a dropped alternative renamed", [](Model& m) { m.alt_names[3] = "Hazel"; }, {"Hazel"}, {}, {}},
        {"a measurement", [](Model& m) { m.meas.at(3, 0) = 7; }, {"Alternative 4"}, {}, {}},
        {"an uncertainty", [](Model& m) { m.uncert.at(4, 1) = 0.5; }, {"Alternative 5"}, {}, {}},
        {"ranks as a new ordinal column has them",
         [](Model& m) { set_criterion_type(m, 0, CRIT_ORDINAL); },
         {},
         {},
         {}},
        {"a rank moved",
         [](Model& m) {
             // The ordinal type gives column 0 the ranks a new ordinal column has, which the case
             // above shows count as defaults.
             set_criterion_type(m, 0, CRIT_ORDINAL);
             // Moving alternative 5's rank away from its default makes that dropped row hold data,
             // so "Alternative 5" is expected.
             m.meas.at(4, 0) = 1;
         },
         {"Alternative 5"},
         {},
         {}},
        {"a dropped criterion renamed", [](Model& m) { m.criteria.criteria[3].name = "Price"; }, {}, {"Price"}, {}},
        {"a criterion's type", [](Model& m) { set_criterion_type(m, 2, CRIT_UNIF_DISCRETE); }, {}, {"Criterion 3"}, {}},
        {"a veto", [](Model& m) { m.criteria.criteria[2].veto.disabled = false; }, {}, {"Criterion 3"}, {}},
        {"a threshold", [](Model& m) { m.criteria.criteria[3].pref.base = 2; }, {}, {"Criterion 4"}, {}},
        {"a measurement in a dropped column", [](Model& m) { m.meas.at(0, 3) = 1; }, {}, {"Criterion 4"}, {}},
        {"a weight bound", [](Model& m) { m.card_prefs.criteria[3].has_upper = true; }, {}, {"Criterion 4"}, {}},
        {"a ranking of the criteria",
         [](Model& m) {
             // Swapping ranks between criteria 1 and 4 changes both, but only criterion 4 is
             // dropped, so only it is named.
             m.ord_prefs.criteria[0].rank = 4;
             m.ord_prefs.criteria[3].rank = 1;
         },
         {},
         {"Criterion 4"},
         {}},
        {"an exact weight", [](Model& m) { m.ex_prefs.criteria[2].weight = 0.3; }, {}, {"Criterion 3"}, {}},
        {"a dropped category renamed", [](Model& m) { m.cat_names[2] = "High"; }, {}, {}, {"High"}},
        // Profile 3 separates categories 3 and 4: it goes with category 4.
        {"a profile", [](Model& m) { m.profiles.at(2, 0) = 5; }, {}, {}, {"Category 4"}},
        {"a profile's uncertainty", [](Model& m) { m.puncert.at(1, 1) = 5; }, {}, {}, {"Category 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model per case keeps one case's edit from reaching the next.
        Model m = make_default_model(SMAA_III, 5, 4, 4);
        c.edit(m);
        const ResizeLoss loss = data_lost_by_resize(m, 3, 2, 2);
        EXPECT_EQ(c.alternatives, loss.alternatives);
        EXPECT_EQ(c.criteria, loss.criteria);
        EXPECT_EQ(c.categories, loss.categories);
        // loss.empty() must agree with the lists: true only when all three are empty.
        EXPECT_EQ(c.alternatives.empty() && c.criteria.empty() && c.categories.empty(), loss.empty());
    }
}

TEST(ResizeLoss, CountsThatDoNotShrinkLoseNothing)
{
    Model m = make_default_model(SMAA_TRI, 5, 4, 4);
    m.alt_names[4] = "Hazel";
    m.criteria.criteria[3].name = "Price";
    m.cat_names[3] = "Best";
    // Counts equal to or above the model's own drop no row or column, so renamed last entries are
    // not reported.
    EXPECT_TRUE(data_lost_by_resize(m, 5, 4, 4).empty());
    EXPECT_TRUE(data_lost_by_resize(m, 50, 20, 20).empty());
    // Lowering only the alternatives from 5 to 4 drops just the renamed fifth; the renamed
    // criterion and category stay.
    EXPECT_EQ(Names{"Hazel"}, data_lost_by_resize(m, 4, 4, 4).alternatives);
}

} // namespace

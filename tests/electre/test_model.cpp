// The outranking model shared by both engines: partial concordance and
// discordance worked by hand from the threshold rules, threshold setters,
// ownership of the slots, and one death test per guarded entry point
// (the assertion texts are part of the engine's vocabulary).
#include "helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using test::alternative;
using test::criterion;

namespace {

// One engine with one criterion and two alternatives whose measurements the
// cases overwrite.
struct Pair
{
    electre engine{2, 1, -0.15, 0.3};
    Pair(bool ascending, test::Thresholds th)
    {
        engine.set_criterion(0, criterion("g", 1.0, ascending, th));
        engine.set_alternative(0, alternative("a", {0.0}));
        engine.set_alternative(1, alternative("b", {0.0}));
    }
    double c(double ga, double gb)
    {
        engine.set_measurement(0, 0, ga);
        engine.set_measurement(1, 0, gb);
        return engine.concordance(0, engine.alternatives[0], engine.alternatives[1]);
    }
    double d(double ga, double gb)
    {
        engine.set_measurement(0, 0, ga);
        engine.set_measurement(1, 0, gb);
        return engine.discordance(0, engine.alternatives[0], engine.alternatives[1]);
    }
};

TEST(PartialIndices, WorkedValues)
{
    struct Case
    {
        bool ascending;
        test::Thresholds th;
        double ga, gb, c, d;
    };
    const test::Thresholds qpv{1, 3, true, 6};
    const Case cases[] = {
        {true, qpv, 10, 10, 1.0, 0.0},   // no difference
        {true, qpv, 10, 11, 1.0, 0.0},   // d = q
        {true, qpv, 10, 12, 0.5, 0.0},   // half way from q to p
        {true, qpv, 10, 13, 0.0, 0.0},   // d = p
        {true, qpv, 10, 14.5, 0.0, 0.5}, // half way from p to v
        {true, qpv, 10, 16, 0.0, 1.0},   // d = v
        {true, qpv, 10, 30, 0.0, 1.0},   // beyond v
        {true, qpv, 10, 2, 1.0, 0.0},    // a better
        {false, qpv, 10, 8, 0.5, 0.0},   // descending: d = 2
        {false, qpv, 10, 12, 1.0, 0.0},  // descending: a better
        {false, qpv, 10, 4, 0.0, 1.0},   // descending: d = 6 = v
        // q >= p: a step at q for the concordance
        {true, {2, 1, true, 6}, 10, 12, 1.0, 0.2},
        {true, {2, 1, true, 6}, 10, 13, 0.0, 0.4},
        // v <= p: a step at v for the discordance
        {true, {1, 6, true, 4}, 10, 13.5, 0.5, 0.0},
        {true, {1, 6, true, 4}, 10, 14, 0.4, 1.0},
    };
    for (const Case& k : cases) {
        Pair pair(k.ascending, k.th);
        EXPECT_DOUBLE_EQ(k.c, pair.c(k.ga, k.gb)) << k.ga << " vs " << k.gb;
        EXPECT_DOUBLE_EQ(k.d, pair.d(k.ga, k.gb)) << k.ga << " vs " << k.gb;
    }
}

TEST(PartialIndices, ProportionalThresholdsFollowTheFirstAlternative)
{
    // q = 10 %, p = 30 %, v = 60 % of the first alternative's raw value.
    Pair pair(true, {});
    pair.engine.set_pros_indif_th(0, 0.1);
    pair.engine.set_pros_pref_th(0, 0.3);
    pair.engine.set_pros_veto_th(0, 0.6);
    pair.engine.criteria[0]->has_veto = true;
    // At 10: q = 1, p = 3, v = 6. At 12: q = 1.2, p = 3.6.
    EXPECT_DOUBLE_EQ(0.5, pair.c(10, 12));
    EXPECT_DOUBLE_EQ(1.0, pair.c(12, 10));
    EXPECT_DOUBLE_EQ(0.5, pair.d(10, 14.5));
    // 20 -> 25: q = 2, p = 6, c = (6 - 5) / 4; the other way round 25 -> 20
    // is no disadvantage.
    EXPECT_DOUBLE_EQ(0.25, pair.c(20, 25));

    // Descending: thresholds from the positive raw value 10 (q = 1, p = 3),
    // not from -10.
    Pair desc(false, {});
    desc.engine.set_pros_indif_th(0, 0.1);
    desc.engine.set_pros_pref_th(0, 0.3);
    EXPECT_DOUBLE_EQ(0.5, desc.c(10, 8));
}

TEST(ThresholdSetters, WriteOnePartAndZeroTheOther)
{
    electre e(1, 1, -0.15, 0.3);
    e.set_criterion(0, criterion("g", 1.0, true, {1, 2, true, 3}));
    electre_criterion* c = e.criteria[0];
    c->indif_th_pros = c->pref_th_pros = c->veto_th_pros = 0.5;

    e.set_direct_indif_th(0, 4);
    e.set_direct_pref_th(0, 5);
    e.set_direct_veto_th(0, 6);
    EXPECT_EQ(0.0, c->indif_th_pros);
    EXPECT_EQ(0.0, c->pref_th_pros);
    EXPECT_EQ(0.0, c->veto_th_pros);
    EXPECT_EQ(4.0, e.q(0, 100));
    EXPECT_EQ(5.0, e.p(0, 100));
    EXPECT_EQ(6.0, e.v(0, 100));

    e.set_pros_indif_th(0, 0.01);
    e.set_pros_pref_th(0, 0.02);
    e.set_pros_veto_th(0, 0.03);
    EXPECT_EQ(0.0, c->indif_th_direct);
    EXPECT_EQ(0.0, c->pref_th_direct);
    EXPECT_EQ(0.0, c->veto_th_direct);
    EXPECT_DOUBLE_EQ(1.0, e.q(0, 100));
    EXPECT_DOUBLE_EQ(2.0, e.p(0, 100));
    EXPECT_DOUBLE_EQ(3.0, e.v(0, 100));
    EXPECT_TRUE(c->has_veto);

    // A veto written into a criterion without veto is stored, not enabled.
    e.set_criterion(0, criterion("h", 1.0, true, {}));
    e.set_direct_veto_th(0, 7);
    EXPECT_FALSE(e.criteria[0]->has_veto);
    EXPECT_EQ(7.0, e.criteria[0]->veto_th_direct);
}

TEST(Model, ConstructorsStoreWhatTheyAreGiven)
{
    std::string name = "Cost", desc = "euro";
    electre_criterion with(name, desc, 2.0, false, 0.1, 1.0, 0.2, 2.0, 0.3, 3.0);
    EXPECT_EQ("Cost", with.name);
    EXPECT_EQ("euro", with.description);
    EXPECT_EQ(2.0, with.weight);
    EXPECT_FALSE(with.ascending);
    EXPECT_EQ(0.1, with.indif_th_pros);
    EXPECT_EQ(1.0, with.indif_th_direct);
    EXPECT_EQ(0.2, with.pref_th_pros);
    EXPECT_EQ(2.0, with.pref_th_direct);
    EXPECT_TRUE(with.has_veto);
    EXPECT_EQ(0.3, with.veto_th_pros);
    EXPECT_EQ(3.0, with.veto_th_direct);

    electre_criterion without(name, desc, 2.0, true, 0.1, 1.0, 0.2, 2.0);
    EXPECT_FALSE(without.has_veto);
    EXPECT_EQ(0.0, without.veto_th_pros);
    EXPECT_EQ(0.0, without.veto_th_direct);

    // The alternative keeps the caller's array; its copy gets its own.
    double* values = new double[2]{1.0, 2.5};
    electre_alternative a(name, desc, 2, values);
    EXPECT_EQ(values, a.values);
    electre_alternative copy(a);
    EXPECT_NE(values, copy.values);
    copy.set_value(1, 9.0);
    EXPECT_EQ(2.5, a.get_value(1));
    EXPECT_EQ(9.0, copy.get_value(1));
    EXPECT_EQ("Cost", copy.name);
    EXPECT_EQ(2, copy.no_crit);
}

TEST(Model, SettingASlotAgainReplacesItsOccupant)
{
    // Under the leak checker, a first occupant that is not deleted fails.
    electre e(2, 2, -0.15, 0.3);
    e.set_criterion(1, criterion("first", 1.0, true, {}));
    e.set_criterion(1, criterion("second", 1.0, true, {}));
    e.set_alternative(0, alternative("x", {1, 2}));
    e.set_alternative(0, alternative("y", {3, 4}));
    EXPECT_EQ("second", e.criteria[1]->name);
    EXPECT_EQ(nullptr, e.criteria[0]);
    EXPECT_EQ("y", e.alternatives[0]->name);
    EXPECT_EQ(2, e.get_no_crit());
    EXPECT_EQ(2, e.get_no_alts());

    const double w[] = {3.0, 4.0};
    e.set_criterion(0, criterion("c0", 1.0, true, {}));
    e.set_weights(w);
    EXPECT_EQ(3.0, e.criteria[0]->weight);
    EXPECT_EQ(4.0, e.criteria[1]->weight);
}

using DeathTestModel = ::testing::Test;

TEST(DeathTestModel, PreconditionsFailWithTheirTexts)
{
    struct Case
    {
        const char* text;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"_name.size() > 0", [] { test::criterion("", 1.0, true, {}); }},
        {"_name.size() > 0",
         [] {
             test::criterion("", 1.0, true, {0, 0, true, 0});
         }},
        {"nc > 0",
         [] {
             std::string n = "a", d;
             electre_alternative(n, d, 0, nullptr);
         }},
        {"n.size() > 0",
         [] {
             std::string n, d;
             electre_alternative(n, d, 1, new double[1]);
         }},
        {"crit_index >= 0 && crit_index < no_crit",
         [] {
             std::unique_ptr<electre_alternative> a(alternative("a", {1}));
             a->get_value(1);
         }},
        {"crit_index >= 0 && crit_index < no_crit",
         [] {
             std::unique_ptr<electre_alternative> a(alternative("a", {1}));
             a->set_value(-1, 0.0);
         }},
        {"noa > 0", [] { electre(0, 1, -0.15, 0.3); }},
        {"noc > 0", [] { electre(1, 0, -0.15, 0.3); }},
        {"crit_index >= 0 & crit_index < get_no_crit()",
         [] {
             electre e(1, 1, -0.15, 0.3);
             e.set_criterion(1, nullptr);
         }},
        {"alt_index >= 0 & alt_index < get_no_alts()",
         [] {
             electre e(1, 1, -0.15, 0.3);
             e.set_alternative(-1, nullptr);
         }},
        {"alt >= 0",
         [] {
             electre e(1, 1, -0.15, 0.3);
             e.set_measurement(-1, -1, 0.0);
         }},
        {"alt < get_no_alts()",
         [] {
             electre e(1, 1, -0.15, 0.3);
             e.set_measurement(1, -1, 0.0);
         }},
        {"crit >= 0",
         [] {
             electre e(1, 1, -0.15, 0.3);
             e.set_measurement(0, -1, 0.0);
         }},
        {"crit < get_no_crit()",
         [] {
             electre e(1, 1, -0.15, 0.3);
             e.set_measurement(0, 1, 0.0);
         }},
        {"crit_index >= 0 & crit_index < get_no_crit() && a && b",
         [] {
             electre e(1, 1, -0.15, 0.3);
             std::unique_ptr<electre_alternative> a(alternative("a", {1}));
             e.concordance(0, a.get(), nullptr);
         }},
        {"crit_index >= 0 & crit_index < get_no_crit() && a && b",
         [] {
             electre e(1, 1, -0.15, 0.3);
             std::unique_ptr<electre_alternative> a(alternative("a", {1}));
             e.discordance(1, a.get(), a.get());
         }},
    };
    for (const Case& k : cases)
        EXPECT_DEATH(k.call(), test::literal(k.text)) << k.text;
}

} // namespace

// ELECTRE III: credibility worked by hand, distillations and the two
// preorders on small credibility matrices written straight into the engine
// (worked through by hand with s(l) = 0.3 - 0.15 l), full analyses of tiny
// models, the maximin rule, and the rank getters' preconditions.
#include "helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using test::alternative;
using test::criterion;

namespace {

using Classes = std::vector<std::set<int>>;

// An engine of n alternatives on one criterion whose credibility matrix the
// test writes itself.
struct Fixture
{
    electre engine;
    explicit Fixture(int n) : engine(n, 1, -0.15, 0.3)
    {
        engine.set_criterion(0, criterion("g", 1.0, true, {}));
        for (int i = 0; i < n; i++)
            engine.set_alternative(i, alternative("A" + std::to_string(i + 1), {0.0}));
    }
    // The exploitation part of analyze() on the given credibilities.
    void exploit(const std::vector<double>& S)
    {
        std::copy(S.begin(), S.end(), engine.credibility_matrix);
        engine.calculate_distillations();
        engine.combine_distillations();
    }
};

TEST(Distillation, HandWorkedCredibilityMatrices)
{
    struct Case
    {
        const char* what;
        std::vector<double> S;
        Classes down, up, final_, median;
    };
    const Case cases[] = {
        // l = 0.7, t = 0.505, l' = 0.2: 0.7 > 0.2 + 0.195.
        {"0.7 / 0.2", {1, 0.7, 0.2, 1}, {{0}, {1}}, {{0}, {1}}, {{0}, {1}}, {{0}, {1}}},
        // t = 0.85 and the only lower credibility is 0: the qualifications
        // at level 0 still separate the two.
        {"1 / 0", {1, 1, 0, 1}, {{0}, {1}}, {{0}, {1}}, {{0}, {1}}, {{0}, {1}}},
        // Neither beats the other by the discrimination threshold.
        {"0.6 / 0.5", {1, 0.6, 0.5, 1}, {{0, 1}}, {{0, 1}}, {{0, 1}}, {{0, 1}}},
        // Three alternatives, one pass per class: 0 P 1 and 1 P 2 at 0.6.
        {"chain",
         {1, 0.9, 0.6, /**/ 0.5, 1, 0.8, /**/ 0.3, 0.4, 1},
         {{0}, {1}, {2}},
         {{0}, {1}, {2}},
         {{0}, {1}, {2}},
         {{0}, {1}, {2}}},
        // First pass at 0.55 keeps {0, 1} (and, ascending, {2, 3}); the next
        // level inside {0, 1} is the zero credibility S(1, 0), where 0 beats 1.
        {"pass at level 0",
         {1, 0.55, 0.9, 0.9, /**/ 0, 1, 0.9, 0.9, /**/ 0.2, 0.2, 1, 0.5, /**/ 0.2, 0.2, 0.5, 1},
         {{0}, {1}, {2, 3}},
         {{0}, {1}, {2, 3}},
         {{0}, {1}, {2, 3}},
         {{0}, {1}, {2, 3}}},
    };
    for (const Case& k : cases) {
        Fixture f(static_cast<int>(std::lround(std::sqrt(k.S.size()))));
        f.exploit(k.S);
        EXPECT_EQ(k.down, f.engine.downward_distillation.sets()) << k.what;
        EXPECT_EQ(k.up, f.engine.upward_distillation.sets()) << k.what;
        EXPECT_EQ(k.final_, f.engine.final_preorder.sets()) << k.what;
        EXPECT_EQ(k.median, f.engine.median_preorder.sets()) << k.what;
    }
}

TEST(Distillation, QualificationsCountStrengthsAndWeaknesses)
{
    // S(0, 1) = 0.9 beats S(1, 0) = 0.5 by more than s(0.9) = 0.165, and
    // S(1, 2) = 0.8 beats S(2, 1) = 0.4 by more than s(0.8) = 0.18; at level
    // 0.6, S(0, 2) = 0.6 is not above the level.
    Fixture f(3);
    const double S[] = {1, 0.9, 0.6, 0.5, 1, 0.8, 0.3, 0.4, 1};
    std::copy(S, S + 9, f.engine.credibility_matrix);
    std::vector<int> quals;
    EXPECT_EQ(1, f.engine.calculate_qualifications({0, 1, 2}, quals, 0.6, true));
    EXPECT_EQ((std::vector<int>{1, 0, -1}), quals);
    EXPECT_EQ(-1, f.engine.calculate_qualifications({0, 1, 2}, quals, 0.6, false));
    // Only the members of D take part: in {1, 2} at level 0.85 nothing counts.
    EXPECT_EQ(0, f.engine.calculate_qualifications({1, 2}, quals, 0.85, true));
    EXPECT_EQ((std::vector<int>{0, 0}), quals);
    // A subset distils on its own credibilities.
    EXPECT_EQ((Classes{{1}, {2}}), f.engine.distillate({1, 2}, true));
    EXPECT_EQ((Classes{{2}, {1}}), f.engine.distillate({1, 2}, false));
}

TEST(Combination, OppositeDistillationsAreIncomparable)
{
    Fixture f(2);
    f.engine.downward_distillation = {{0}, {1}};
    f.engine.upward_distillation = {{1}, {0}};
    f.engine.combine_distillations();
    EXPECT_EQ((Classes{{0, 1}}), f.engine.final_preorder.sets());
    EXPECT_EQ((Classes{{0, 1}}), f.engine.median_preorder.sets());
    EXPECT_TRUE(f.engine.are_incomparable(0, 1));
    EXPECT_TRUE(f.engine.are_incomparable(1, 0));
    EXPECT_FALSE(f.engine.are_incomparable(1, 1));
    EXPECT_EQ(1, f.engine.get_preorderrank(0));
    EXPECT_EQ(1, f.engine.get_preorderrank(1));
    EXPECT_EQ(1, f.engine.get_downrank(0));
    EXPECT_EQ(2, f.engine.get_downrank(1));

    // A collection replaced from outside is read as it now stands.
    f.engine.final_preorder = {{1}, {0}};
    EXPECT_EQ(2, f.engine.get_final_preorderrank(0));
    EXPECT_EQ(1, f.engine.get_final_preorderrank(1));
}

TEST(Combination, GettersReadCollectionsAssignedAfterAnAnalysis)
{
    // After an analysis ranks A1 before A2 everywhere, each collection is
    // assigned the reverse, of the same size: from a list, and from another
    // engine's analysis. The getters give the ranks as the collections now
    // stand.
    struct Case
    {
        const char* what;
        electre_ranking electre::*collection;
        int (electre::*rank)(int) const;
    };
    const Case cases[] = {
        {"downward", &electre::downward_distillation, &electre::get_downrank},
        {"upward", &electre::upward_distillation, &electre::get_uprank},
        {"final", &electre::final_preorder, &electre::get_final_preorderrank},
        {"median", &electre::median_preorder, &electre::get_preorderrank},
    };
    auto engine = [](double a1, double a2) {
        auto e = std::make_unique<electre>(2, 1, -0.15, 0.3);
        e->set_criterion(0, criterion("g", 1.0, true, {0, 1}));
        e->set_alternative(0, alternative("A1", {a1}));
        e->set_alternative(1, alternative("A2", {a2}));
        e->analyze();
        return e;
    };
    const Classes reversed{{1}, {0}};
    for (const Case& k : cases) {
        std::unique_ptr<electre> e = engine(10, 0);
        ASSERT_EQ(1, ((*e).*k.rank)(0)) << k.what;
        (*e).*k.collection = reversed;
        EXPECT_EQ(2, ((*e).*k.rank)(0)) << k.what;
        EXPECT_EQ(1, ((*e).*k.rank)(1)) << k.what;

        std::unique_ptr<electre> again = engine(10, 0), other = engine(0, 10);
        (*again).*k.collection = (*other).*k.collection;
        EXPECT_EQ(2, ((*again).*k.rank)(0)) << k.what;
        EXPECT_EQ(1, ((*again).*k.rank)(1)) << k.what;
    }
}

TEST(Combination, MedianSplitsAFinalClassByDistanceBetweenDistillations)
{
    // 3 is preferred to all; 0 and 2 sit in one class of both distillations
    // (|rd - ru| = 0), 1 is first downward and last upward (|rd - ru| = 2),
    // so 0, 1, 2 share the final class and the median puts {0, 2} first.
    Fixture f(4);
    f.engine.downward_distillation = {{1, 3}, {0, 2}};
    f.engine.upward_distillation = {{3}, {0, 2}, {1}};
    f.engine.combine_distillations();
    EXPECT_EQ((Classes{{3}, {0, 1, 2}}), f.engine.final_preorder.sets());
    EXPECT_EQ((Classes{{3}, {0, 2}, {1}}), f.engine.median_preorder.sets());
    const int median[] = {2, 3, 2, 1};
    for (int a = 0; a < 4; a++)
        EXPECT_EQ(median[a], f.engine.get_preorderrank(a)) << a;
    EXPECT_TRUE(f.engine.are_incomparable(0, 1));
    EXPECT_FALSE(f.engine.are_incomparable(0, 2));
    EXPECT_FALSE(f.engine.are_incomparable(3, 1));
}

TEST(Analysis, OneAlternative)
{
    electre e(1, 2, -0.15, 0.3);
    e.set_criterion(0, criterion("g", 1.0, true, {0, 1, true, 2}));
    e.set_criterion(1, criterion("h", 2.0, false, {}));
    e.set_alternative(0, alternative("A", {3, 4}));
    e.analyze();
    EXPECT_EQ(1.0, e.concordance_matrix[0]);
    EXPECT_EQ(1.0, e.credibility_matrix[0]);
    EXPECT_EQ(1.0, e.min_concordance[0]);
    const Classes one{{0}};
    EXPECT_EQ(one, e.downward_distillation.sets());
    EXPECT_EQ(one, e.upward_distillation.sets());
    EXPECT_EQ(one, e.final_preorder.sets());
    EXPECT_EQ(one, e.median_preorder.sets());
    EXPECT_EQ(1, e.get_downrank(0));
    EXPECT_EQ(1, e.get_uprank(0));
    EXPECT_EQ(1, e.get_final_preorderrank(0));
    EXPECT_EQ(1, e.get_preorderrank(0));
    EXPECT_FALSE(e.are_incomparable(0, 0));
}

TEST(Analysis, CompleteOutrankingOneWayRanksTheTwoApart)
{
    // One criterion, q = 0, p = 1: A1 at 10 against A2 at 0 gives
    // S(0, 1) = 1 and S(1, 0) = 0.
    electre e(2, 1, -0.15, 0.3);
    e.set_criterion(0, criterion("g", 1.0, true, {0, 1}));
    e.set_alternative(0, alternative("A1", {10}));
    e.set_alternative(1, alternative("A2", {0}));
    e.analyze();
    EXPECT_EQ(1.0, e.credibility_matrix[1]);
    EXPECT_EQ(0.0, e.credibility_matrix[2]);
    EXPECT_EQ(1, e.get_preorderrank(0));
    EXPECT_EQ(2, e.get_preorderrank(1));
    EXPECT_EQ(1, e.get_final_preorderrank(0));
    EXPECT_EQ(2, e.get_final_preorderrank(1));
    EXPECT_FALSE(e.are_incomparable(0, 1));

    // The same with the criterion reversed and the values swapped.
    e.set_criterion(0, criterion("g", 1.0, false, {0, 1}));
    e.set_measurement(0, 0, 0);
    e.set_measurement(1, 0, 10);
    e.analyze();
    EXPECT_EQ(1, e.get_preorderrank(0));
    EXPECT_EQ(2, e.get_preorderrank(1));
}

TEST(Analysis, CredibilityWeakenedByDiscordanceAboveConcordance)
{
    // A1 = (10, 0), A2 = (0, 8); weights 3 and 1; g: q = 0, p = 1;
    // h: q = 0, p = 1, v = 9 (veto).
    //   C(0, 1) = 3/4, D_h(0, 1) = (8 - 1) / 8 = 0.875 > C:
    //   S(0, 1) = 0.75 * 0.125 / 0.25 = 0.375.
    //   C(1, 0) = 1/4, D(1, 0) = 0: S(1, 0) = 0.25.
    struct Case
    {
        double v;
        bool veto;
        double d01, s01;
    };
    const Case cases[] = {
        {9, true, 0.875, 0.375},
        {8, true, 1.0, 0.0},          // the veto is reached: S = 0
        {20, true, 7.0 / 19.0, 0.75}, // D below C: not weakened
        {9, false, 0.0, 0.75},        // no veto: D stays 0 however large the gap
    };
    for (const Case& k : cases) {
        electre e(2, 2, -0.15, 0.3);
        e.set_criterion(0, criterion("g", 3.0, true, {0, 1}));
        e.set_criterion(1, criterion("h", 1.0, true, {0, 1, k.veto, k.v}));
        e.set_alternative(0, alternative("A1", {10, 0}));
        e.set_alternative(1, alternative("A2", {0, 8}));
        e.analyze();
        EXPECT_DOUBLE_EQ(0.75, e.concordance_matrix[1]) << k.v;
        EXPECT_DOUBLE_EQ(0.25, e.concordance_matrix[2]) << k.v;
        // The analysis does not keep the discordances; asked for, they
        // are the ones that weakened the credibility.
        e.calculate_discordance_matrices();
        EXPECT_DOUBLE_EQ(k.d01, e.discordance_matrices[1][1]) << k.v;
        EXPECT_EQ(0.0, e.discordance_matrices[1][2]) << k.v;
        EXPECT_EQ(0.0, e.discordance_matrices[0][1]) << "g has no veto";
        EXPECT_DOUBLE_EQ(k.s01, e.credibility_matrix[1]) << k.v;
        EXPECT_DOUBLE_EQ(0.25, e.credibility_matrix[2]) << k.v;
    }
}

TEST(Analysis, ConcordanceIsTheWeightShareInFavour)
{
    // Three criteria against one: C(0, 1) is the weight share where A1 is at
    // least as good. Weights read afresh by every analysis.
    electre e(2, 3, -0.15, 0.3);
    for (int j = 0; j < 3; j++)
        e.set_criterion(j, criterion("g" + std::to_string(j), 1.0, true, {0, 0}));
    e.set_alternative(0, alternative("A1", {1, 1, 0}));
    e.set_alternative(1, alternative("A2", {0, 0, 1}));
    e.analyze();
    EXPECT_DOUBLE_EQ(2.0 / 3.0, e.concordance_matrix[1]);
    EXPECT_DOUBLE_EQ(1.0 / 3.0, e.concordance_matrix[2]);
    EXPECT_DOUBLE_EQ(2.0 / 3.0, e.min_concordance[0]);
    EXPECT_DOUBLE_EQ(1.0 / 3.0, e.min_concordance[1]);
    const double w[] = {1.0, 1.0, 6.0};
    e.set_weights(w);
    e.analyze();
    EXPECT_DOUBLE_EQ(0.25, e.concordance_matrix[1]);
    EXPECT_DOUBLE_EQ(0.75, e.concordance_matrix[2]);
}

TEST(Maximin, RanksBySmallestConcordance)
{
    // One criterion, q = 0, p = 10; A1 = 0, A2 = 6, A3 = 0:
    // C(0, 1) = (0 + 10 - 6) / 10 = 0.4 = C(2, 1); A2 is never worse.
    // min_concordance 0.4, 1, 0.4 gives {A2}, {A1, A3}.
    electre e(3, 1, -0.15, 0.3);
    e.set_criterion(0, criterion("g", 1.0, true, {0, 10}));
    e.set_alternative(0, alternative("A1", {0}));
    e.set_alternative(1, alternative("A2", {6}));
    e.set_alternative(2, alternative("A3", {0}));
    e.set_rule_maximin();
    e.analyze();
    EXPECT_DOUBLE_EQ(0.4, e.min_concordance[0]);
    EXPECT_EQ(1.0, e.min_concordance[1]);
    EXPECT_DOUBLE_EQ(0.4, e.min_concordance[2]);
    EXPECT_EQ((Classes{{1}, {0, 2}}), e.final_preorder.sets());
    EXPECT_EQ(2, e.get_final_preorderrank(0));
    EXPECT_EQ(1, e.get_final_preorderrank(1));
    EXPECT_EQ(2, e.get_final_preorderrank(2));
    // Nothing else is computed: S(0, 1) would be 0.4.
    EXPECT_TRUE(e.downward_distillation.empty());
    EXPECT_TRUE(e.upward_distillation.empty());
    EXPECT_TRUE(e.median_preorder.empty());
    EXPECT_EQ(0.0, e.credibility_matrix[1]);
    EXPECT_TRUE(e.discordance_matrices.empty());

    // A new analysis overwrites the ranking.
    e.set_measurement(1, 0, -6);
    e.analyze();
    EXPECT_EQ((Classes{{0, 2}, {1}}), e.final_preorder.sets());
}

using DeathTestElectre = ::testing::Test;

TEST(DeathTestElectre, RankGettersAndIncomparability)
{
    struct Case
    {
        const char* text;
        std::function<void(electre&)> call;
    };
    const Case cases[] = {
        {"a1 >= 0", [](electre& e) { e.are_incomparable(-1, -1); }},
        {"a2 >= 0", [](electre& e) { e.are_incomparable(0, -1); }},
        {"a1 < get_no_alts()", [](electre& e) { e.are_incomparable(2, 2); }},
        {"a2 < get_no_alts()", [](electre& e) { e.are_incomparable(0, 2); }},
        {"0", [](electre& e) { e.get_downrank(0); }},
        {"0", [](electre& e) { e.get_uprank(0); }},
        {"0", [](electre& e) { e.get_final_preorderrank(0); }},
        {"0", [](electre& e) { e.get_preorderrank(0); }},
    };
    for (const Case& k : cases) {
        electre e(2, 1, -0.15, 0.3);
        EXPECT_DEATH(k.call(e), "Assertion `" + test::literal(k.text) + "' failed") << k.text;
    }
    // The maximin rule leaves the median preorder unwritten.
    electre e(2, 1, -0.15, 0.3);
    e.set_criterion(0, criterion("g", 1.0, true, {}));
    e.set_alternative(0, alternative("A1", {0}));
    e.set_alternative(1, alternative("A2", {1}));
    e.set_rule_maximin();
    e.analyze();
    EXPECT_EQ(1, e.get_final_preorderrank(1));
    EXPECT_DEATH(e.get_preorderrank(0), "Assertion `0' failed");
}

} // namespace

TEST(Weightings, EachAnswerIsWhatAFullAnalysisRanks)
{
    // ranks_one() shares the partial concordances among weight vectors and
    // stops each distillation as soon as the answer is known (a dominance
    // in the ascending distillation, bounded preference scores in the
    // descending one). On models with few measurement levels (ties, equal
    // credibilities), veto thresholds at the preference threshold (a full
    // discordance at once) and weight vectors with zeros, every answer must
    // be the median (or, under the maximin rule, the final) preorder's
    // rank 1 of a whole analysis, in both builds of the kernels.
    std::mt19937 rng(2929);
    const int sizes[][2] = {{1, 1}, {2, 2}, {6, 3}, {11, 4}, {17, 2}, {26, 5}, {38, 3}, {50, 4}};
    int asked = 0, first = 0;
    for (bool baseline : {false, true}) {
        electre_use_baseline_kernels(baseline);
        for (bool maximin : {false, true})
            for (const auto& size : sizes)
                for (int model = 0; model < 40; model++) {
                    const int n = size[0], m = size[1];
                    electre fast(n, m, -0.15, 0.3), full(n, m, -0.15, 0.3);
                    const unsigned seed = rng();
                    for (electre* e : {&fast, &full}) {
                        std::mt19937 same(seed); // the same model in both
                        for (int j = 0; j < m; j++) {
                            const double q = same() % 3, p = q + same() % 4;
                            const bool veto = same() % 2 == 0;
                            const double v = p + (same() % 2 ? 0 : 2 + same() % 6);
                            e->set_criterion(j,
                                             criterion("g" + std::to_string(j), 1.0, same() % 3 != 0, {q, p, veto, v}));
                        }
                        for (int i = 0; i < n; i++) {
                            std::string name = "A" + std::to_string(i + 1), description;
                            double* values = new double[m];
                            for (int j = 0; j < m; j++)
                                values[j] = 2.0 * (same() % (3 + model % 8));
                            e->set_alternative(i, new electre_alternative(name, description, m, values));
                        }
                        if (maximin)
                            e->set_rule_maximin();
                    }
                    fast.reserve_weightings();
                    fast.prepare_weightings();
                    std::vector<std::vector<double>> weights(n, std::vector<double>(m));
                    std::vector<const double*> rows(n);
                    std::vector<int> alts(n);
                    for (int i = 0; i < n; i++) {
                        // Leaning towards the criteria where i is good,
                        // so that it often comes first; zeros among them.
                        for (int j = 0; j < m; j++) {
                            const electre_criterion* c = fast.criteria[j];
                            int below = 0;
                            for (int k = 0; k < n; k++) {
                                const double x = fast.alternatives[i]->values[j], y = fast.alternatives[k]->values[j];
                                below += c->ascending ? y <= x : y >= x;
                            }
                            weights[i][j] = rng() % 3 == 0 ? 0.0 : 0.5 * (rng() % 3) + 4.0 * below / n;
                        }
                        weights[i][rng() % m] = 1.0; // never all zero
                        rows[i] = weights[i].data();
                        alts[i] = i;
                    }
                    // Then each alternative twice in one call, with its own
                    // weights and its neighbour's: the engine remembers
                    // from the first call which alternative was found
                    // larger, and questions about one alternative cannot
                    // share a pass over the rows.
                    for (int call = 0; call < 2; call++) {
                        std::vector<const double*> asked_rows(rows);
                        std::vector<int> asked_alts(alts);
                        if (call == 1)
                            for (int i = 0; i < n; i++) {
                                asked_rows.push_back(rows[(i + 1) % n]);
                                asked_alts.push_back(i);
                            }
                        const int count = static_cast<int>(asked_alts.size());
                        std::vector<char> answers(count);
                        fast.ranks_one(asked_rows.data(), asked_alts.data(), count, answers.data());
                        for (int i = 0; i < count; i++) {
                            const int a = asked_alts[i];
                            full.set_weights(asked_rows[i]);
                            full.analyze();
                            const int rank = maximin ? full.get_final_preorderrank(a) : full.get_preorderrank(a);
                            ASSERT_EQ(rank == 1, answers[i] != 0)
                                << (maximin ? "maximin" : "distillations") << ", " << n << " x " << m << ", model "
                                << model << ", call " << call << ", question " << i << " about alternative " << a
                                << (baseline ? ", baseline kernels" : "");
                            asked++;
                            first += rank == 1;
                        }
                    }
                }
    }
    electre_use_baseline_kernels(false);
    EXPECT_GT(first, asked / 10);
    EXPECT_LT(first, asked * 9 / 10);
}

// ELECTRE TRI: pessimistic and optimistic assignment on small models worked
// by hand (credibilities as weight shares with q = p = 0), the cutting level
// at equality, vetoes, and the constructor's and setters' preconditions.
#include "helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using test::alternative;
using test::criterion;

namespace {

struct Model
{
    std::vector<double> weights;
    std::vector<test::Thresholds> thresholds;
    std::vector<std::vector<double>> profiles;
    std::vector<double> alternative;
};

// Category of the model's single alternative under both rules.
std::pair<int, int> assign(const Model& m, double lambda)
{
    const int noc = static_cast<int>(m.weights.size());
    const int cats = static_cast<int>(m.profiles.size()) + 1;
    electre_tri tri(cats, noc, 1);
    for (int j = 0; j < noc; j++)
        tri.set_criterion(j,
                          criterion("g" + std::to_string(j), m.weights[j], true,
                                    m.thresholds.empty() ? test::Thresholds{} : m.thresholds[j]));
    auto values = [](const std::vector<double>& v) {
        std::string n = "x", d;
        double* a = new double[v.size()];
        std::copy(v.begin(), v.end(), a);
        return new electre_alternative(n, d, static_cast<int>(v.size()), a);
    };
    tri.set_alternative(0, values(m.alternative));
    for (int k = 0; k + 1 < cats; k++)
        tri.set_profile(k, values(m.profiles[k]));
    tri.lambda = lambda;
    tri.optimistic = false;
    tri.analyze();
    const int pessimistic = tri.assignments[0];
    tri.optimistic = true;
    tri.analyze();
    return {pessimistic, tri.assignments[0]};
}

TEST(ElectreTri, Assignments)
{
    struct Case
    {
        const char* what;
        Model model;
        double lambda;
        int pessimistic, optimistic;
    };
    const Model one{{1}, {}, {{10}, {20}}, {0}};
    auto at = [](Model m, std::vector<double> a) {
        m.alternative = a;
        return m;
    };
    const Model two{{1, 1}, {}, {{10, 10}, {20, 20}}, {25, 5}};
    const Model three{{1, 1, 2}, {}, {{10, 10, 10}}, {15, 5, 5}};
    const Model veto{{1, 1}, {{0, 0}, {0, 0, true, 5}}, {{20, 16}}, {30, 10}};
    const Case cases[] = {
        {"no profiles", {{1}, {}, {}, {7}}, 0.5, 0, 0},
        {"between the profiles", at(one, {15}), 0.5, 1, 1},
        {"on the upper profile", at(one, {20}), 0.5, 2, 2},
        {"on the lower profile", at(one, {10}), 0.5, 1, 1},
        {"below both", at(one, {5}), 0.5, 0, 0},
        {"above both", at(one, {50}), 0.5, 2, 2},
        // Every concordance in both directions is 0.5 < 0.75.
        {"equal weights, mixed", two, 0.75, 0, 2},
        {"equal weights, mixed, l = 0.5", two, 0.5, 2, 2},
        // sigma(a, b) = sigma(b, a) = 0.5 = l: outranks; not preferred.
        {"both at the level", {{1, 1}, {}, {{10, 10}}, {15, 5}}, 0.5, 1, 1},
        // sigma(a, b) = 0.25, sigma(b, a) = 0.75.
        {"profile exactly at the level", three, 0.75, 0, 0},
        {"profile below the level", three, 0.76, 0, 1},
        {"alternative exactly at the level", three, 0.25, 1, 1},
        // The profile beats the alternative on h by 6 >= v = 5.
        // ... and the profile, not weakened, is then strictly preferred.
        {"veto", veto, 0.5, 0, 0},
        // D = 1/5 stays below C = 1/2.
        {"veto not reached", at(veto, {30, 15}), 0.5, 1, 1},
        {"no veto on h", {{1, 1}, {}, {{20, 16}}, {30, 10}}, 0.5, 1, 1},
        // v = 5 <= q = 10: D = 1 but C = 1, so nothing is weakened.
        {"veto under full concordance", {{1, 1}, {{0, 0}, {10, 10, true, 5}}, {{20, 16}}, {30, 10}}, 0.5, 1, 1},
    };
    for (const Case& k : cases) {
        const std::pair<int, int> got = assign(k.model, k.lambda);
        EXPECT_EQ(k.pessimistic, got.first) << k.what;
        EXPECT_EQ(k.optimistic, got.second) << k.what;
    }
}

TEST(ElectreTri, ThresholdsFollowTheFirstArgumentOfEachComparison)
{
    // Proportional preference threshold of 50 %, q = 0. Alternative 10,
    // profile 14: sigma(a, b) uses p = 5 at the alternative:
    // (10 + 5 - 14) / 5 = 0.2; sigma(b, a) uses p = 7 at the profile: 1.
    electre_tri tri(2, 1, 1);
    tri.set_criterion(0, criterion("g", 2.0, true, {}));
    tri.set_pros_pref_th(0, 0.5);
    tri.set_alternative(0, alternative("a", {10}));
    tri.set_profile(0, alternative("b", {14}));
    const struct
    {
        double lambda;
        bool optimistic;
        int category;
    } cases[] = {{0.2, false, 1}, {0.21, false, 0}, {0.21, true, 0}, {0.2, true, 1}};
    for (const auto& k : cases) {
        tri.lambda = k.lambda;
        tri.optimistic = k.optimistic;
        tri.analyze();
        EXPECT_EQ(k.category, tri.assignments[0]) << k.lambda << " " << k.optimistic;
    }
    EXPECT_DOUBLE_EQ(2.0, tri.weight_sum);
}

TEST(ElectreTri, Defaults)
{
    electre_tri tri(3, 1, 2);
    EXPECT_EQ(0.75, tri.lambda);
    EXPECT_FALSE(tri.optimistic);
    EXPECT_EQ(3, tri.num_classes);
    EXPECT_EQ((std::vector<int>{0, 0}), tri.assignments);
    EXPECT_EQ((std::vector<electre_alternative*>{nullptr, nullptr}), tri.profiles);
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), tri.class_names);
    // A profile set twice: the first is deleted (checked under the leak
    // checker).
    tri.set_profile(1, alternative("b", {1}));
    tri.set_profile(1, alternative("c", {2}));
    EXPECT_EQ("c", tri.profiles[1]->name);
    tri.set_class_name(2, "best");
    EXPECT_EQ("best", tri.class_names[2]);
}

using DeathTestElectreTri = ::testing::Test;

TEST(DeathTestElectreTri, Preconditions)
{
    struct Case
    {
        const char* text;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"num_cl > 0", [] { electre_tri(0, 1, 1); }},
        {"noa > 0", [] { electre_tri(2, 1, 0); }},
        {"alt_index >= 0 & alt_index < num_classes-1",
         [] {
             electre_tri tri(2, 1, 1);
             tri.set_profile(1, nullptr);
         }},
        {"index >= 0 & index < num_classes",
         [] {
             electre_tri tri(2, 1, 1);
             tri.set_class_name(2, "x");
         }},
    };
    for (const Case& k : cases)
        EXPECT_DEATH(k.call(), "Assertion `" + test::literal(k.text) + "' failed") << k.text;
}

} // namespace

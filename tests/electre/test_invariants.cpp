// Properties every analysis must have, checked on a few hundred random
// models drawn from a fixed seed (mixed directions, direct and proportional
// thresholds, vetoes on some criteria): partitions into dense 1-based
// classes, consistent getters and incomparability, preorders that respect
// the preference relation, ranking unchanged by scaling the weights,
// ELECTRE TRI's pessimistic category never above the optimistic one, and
// the same bits from both builds of the vector kernels.
#include "helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Classes = std::vector<std::set<int>>;

struct Random
{
    std::mt19937 gen{20240611u};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
};

// A random ELECTRE III model. Measurements are coarse (multiples of 0.5)
// so that ties and exact threshold hits occur.
std::unique_ptr<electre> random_model(Random& r, int n, int m)
{
    auto e = std::make_unique<electre>(n, m, -0.15, 0.3);
    for (int j = 0; j < m; j++) {
        std::string name = "g" + std::to_string(j), d;
        const double q = r.uniform(0, 2), p = q + r.uniform(0, 4);
        if (r.chance(0.5))
            e->set_criterion(j,
                             new electre_criterion(name, d, r.uniform(0.1, 5), r.chance(0.5), 0.0, q, 0.0, p, 0.0,
                                                   p + r.uniform(0, 6)));
        else
            e->set_criterion(j, new electre_criterion(name, d, r.uniform(0.1, 5), r.chance(0.5), 0.0, q, 0.0, p));
        if (r.chance(0.25)) {
            e->set_pros_indif_th(j, q / 20);
            e->set_pros_pref_th(j, p / 20);
            e->set_pros_veto_th(j, (p + 3) / 20);
        }
    }
    for (int i = 0; i < n; i++) {
        std::string name = "A" + std::to_string(i), d;
        double* v = new double[m];
        for (int j = 0; j < m; j++)
            v[j] = r.integer(0, 40) * 0.5;
        e->set_alternative(i, new electre_alternative(name, d, m, v));
    }
    return e;
}

// Each alternative in exactly one non-empty class; the getter gives the
// 1-based position of that class.
void expect_partition(const electre_ranking& ranking, int n, int (electre::*rank)(int) const, const electre& e,
                      const char* what)
{
    const Classes classes = ranking.sets();
    std::vector<int> seen(n, 0);
    for (size_t k = 0; k < classes.size(); k++) {
        EXPECT_FALSE(classes[k].empty()) << what;
        for (int x : classes[k]) {
            ASSERT_TRUE(x >= 0 && x < n) << what;
            seen[x]++;
            EXPECT_EQ(static_cast<int>(k) + 1, (e.*rank)(x)) << what;
        }
    }
    for (int x = 0; x < n; x++)
        EXPECT_EQ(1, seen[x]) << what << " alternative " << x;
}

TEST(Invariants, RandomElectreIIIModels)
{
    Random r;
    for (int model = 0; model < 300; model++) {
        SCOPED_TRACE("model " + std::to_string(model));
        const int n = r.integer(1, 12), m = r.integer(1, 6);
        std::unique_ptr<electre> e = random_model(r, n, m);
        e->analyze();
        e->calculate_discordance_matrices();

        expect_partition(e->downward_distillation, n, &electre::get_downrank, *e, "down");
        expect_partition(e->upward_distillation, n, &electre::get_uprank, *e, "up");
        expect_partition(e->final_preorder, n, &electre::get_final_preorderrank, *e, "final");
        expect_partition(e->median_preorder, n, &electre::get_preorderrank, *e, "median");

        // The matrices hold exactly what the per-pair indices give, summed
        // and weakened in criterion order.
        for (int a = 0; a < n; a++)
            for (int b = 0; b < n; b++) {
                if (a == b)
                    continue;
                electre_alternative *x = e->alternatives[a], *y = e->alternatives[b];
                double sum = 0.0;
                for (int j = 0; j < m; j++)
                    sum += e->criteria[j]->weight * e->concordance(j, x, y);
                const double C = sum / e->weight_sum;
                double S = C;
                for (int j = 0; j < m; j++) {
                    const double D = e->criteria[j]->has_veto ? e->discordance(j, x, y) : 0.0;
                    ASSERT_EQ(D, e->discordance_matrices[j][a * n + b]);
                    if (D > C)
                        S = S * ((1.0 - D) / (1.0 - C));
                }
                ASSERT_EQ(C, e->concordance_matrix[a * n + b]);
                ASSERT_EQ(S, e->credibility_matrix[a * n + b]);
            }

        for (int a = 0; a < n; a++) {
            EXPECT_EQ(1.0, e->concordance_matrix[a * n + a]);
            EXPECT_EQ(1.0, e->credibility_matrix[a * n + a]);
            for (int b = 0; b < n; b++) {
                const double C = e->concordance_matrix[a * n + b];
                const double S = e->credibility_matrix[a * n + b];
                EXPECT_TRUE(C >= 0.0 && C <= 1.0) << C;
                EXPECT_TRUE(S >= 0.0 && S <= C) << S << " " << C;
                EXPECT_LE(e->min_concordance[a], b == a ? 1.0 : C);
            }
            EXPECT_FALSE(e->are_incomparable(a, a));
            for (int b = 0; b < n; b++) {
                EXPECT_EQ(e->are_incomparable(a, b), e->are_incomparable(b, a));
                const int dd = e->get_downrank(a) - e->get_downrank(b);
                const int du = e->get_uprank(a) - e->get_uprank(b);
                // Preferred: better in one distillation, not worse in the other.
                const bool preferred = (dd < 0 && du <= 0) || (du < 0 && dd <= 0);
                if (preferred) {
                    EXPECT_LT(e->get_final_preorderrank(a), e->get_final_preorderrank(b));
                    EXPECT_LT(e->get_preorderrank(a), e->get_preorderrank(b));
                }
                EXPECT_EQ((dd < 0 && du > 0) || (dd > 0 && du < 0), e->are_incomparable(a, b));
                // The median preorder refines the final one.
                if (e->get_final_preorderrank(a) < e->get_final_preorderrank(b)) {
                    EXPECT_LT(e->get_preorderrank(a), e->get_preorderrank(b));
                }
            }
        }

        // Weights scaled by powers of two give bit-identical indices, hence
        // identical rankings; any other factor may move the last bit.
        const Classes down = e->downward_distillation.sets(), up = e->upward_distillation.sets();
        const Classes final_ = e->final_preorder.sets(), median = e->median_preorder.sets();
        std::vector<double> w(m);
        for (const double factor : {0.25, 8.0}) {
            for (int j = 0; j < m; j++)
                w[j] = e->criteria[j]->weight * factor;
            e->set_weights(w.data());
            e->analyze();
            EXPECT_EQ(down, e->downward_distillation.sets());
            EXPECT_EQ(up, e->upward_distillation.sets());
            EXPECT_EQ(final_, e->final_preorder.sets());
            EXPECT_EQ(median, e->median_preorder.sets());
        }

        // The public step-by-step interface agrees with the analysis.
        std::set<int> all;
        for (int i = 0; i < n; i++)
            all.insert(i);
        EXPECT_EQ(down, e->distillate(all, true));
        Classes ascending = e->distillate(all, false);
        EXPECT_EQ(up, Classes(ascending.rbegin(), ascending.rend()));
    }
}

TEST(Invariants, RandomMaximinModels)
{
    Random r;
    for (int model = 0; model < 200; model++) {
        SCOPED_TRACE("model " + std::to_string(model));
        const int n = r.integer(1, 12), m = r.integer(1, 6);
        std::unique_ptr<electre> e = random_model(r, n, m);
        e->set_rule_maximin();
        e->analyze();
        expect_partition(e->final_preorder, n, &electre::get_final_preorderrank, *e, "maximin");
        for (int a = 0; a < n; a++)
            for (int b = 0; b < n; b++) {
                const double ma = e->min_concordance[a], mb = e->min_concordance[b];
                const int ra = e->get_final_preorderrank(a), rb = e->get_final_preorderrank(b);
                EXPECT_EQ(ma > mb, ra < rb);
                EXPECT_EQ(ma == mb, ra == rb);
            }
    }
}

// A random ELECTRE TRI model: direct thresholds, vetoes on some criteria,
// profiles ordered on every criterion.
std::unique_ptr<electre_tri> random_tri_model(Random& r, int n, int m, int cats)
{
    auto tri = std::make_unique<electre_tri>(cats, m, n);
    for (int j = 0; j < m; j++) {
        const double q = r.uniform(0, 2), p = q + r.uniform(0, 4);
        const bool veto = r.chance(0.5);
        tri->set_criterion(j,
                           test::criterion("g" + std::to_string(j), r.uniform(0.1, 5), r.chance(0.5),
                                           {q, p, veto, p + r.uniform(0, 6)}));
    }
    for (int k = 0; k + 1 < cats; k++) {
        std::string name = "B" + std::to_string(k), d;
        double* v = new double[m];
        for (int j = 0; j < m; j++) {
            const double step = (k + 1) * 20.0 / cats;
            v[j] = tri->criteria[j]->ascending ? step : 20.0 - step;
        }
        tri->set_profile(k, new electre_alternative(name, d, m, v));
    }
    for (int i = 0; i < n; i++) {
        std::string name = "A" + std::to_string(i), d;
        double* v = new double[m];
        for (int j = 0; j < m; j++)
            v[j] = r.integer(0, 40) * 0.5;
        tri->set_alternative(i, new electre_alternative(name, d, m, v));
    }
    tri->lambda = r.uniform(0.5, 1.0);
    return tri;
}

TEST(Invariants, RandomElectreTriModels)
{
    // The pessimistic category never exceeds the optimistic one.
    Random r;
    for (int model = 0; model < 300; model++) {
        SCOPED_TRACE("model " + std::to_string(model));
        const int n = r.integer(1, 10), m = r.integer(1, 6), cats = r.integer(1, 6);
        std::unique_ptr<electre_tri> tri = random_tri_model(r, n, m, cats);
        tri->optimistic = false;
        tri->analyze();
        const std::vector<int> pessimistic = tri->assignments;
        tri->optimistic = true;
        tri->analyze();
        for (int i = 0; i < n; i++) {
            EXPECT_GE(pessimistic[i], 0);
            EXPECT_LE(pessimistic[i], tri->assignments[i]) << "alternative " << i;
            EXPECT_LT(tri->assignments[i], cats);
        }
    }
}

} // namespace

TEST(Invariants, BaselineAndAvx2KernelsGiveTheSameBits)
{
    // Everything one model gives with both builds of the kernels: matrices
    // compared as bytes, rankings, the maximin ranking, ELECTRE TRI
    // categories under both rules. Sizes around the vector widths and large
    // enough for the vector paths of the distillation, measurements on a
    // half-unit grid (ties with the thresholds) and arbitrary reals.
    if (std::string(electre_matrix_kernels()) == "baseline")
        GTEST_SKIP() << "this processor runs the baseline kernels only";
    Random r;
    for (int model = 0; model < 200; model++) {
        SCOPED_TRACE("model " + std::to_string(model));
        const int n = model % 4 == 0 ? r.integer(14, 40) : r.integer(1, 13), m = r.integer(1, 6);
        std::unique_ptr<electre> e = random_model(r, n, m);
        if (model % 2)
            for (int i = 0; i < n; i++)
                for (int j = 0; j < m; j++)
                    e->set_measurement(i, j, r.uniform(-10, 30));
        std::unique_ptr<electre_tri> tri = random_tri_model(r, n, m, r.integer(1, 6));
        const size_t bytes = static_cast<size_t>(n) * n * sizeof(double);
        std::vector<std::vector<char>> matrices[2];
        std::vector<Classes> rankings[2];
        std::vector<std::vector<int>> categories[2];
        for (int pass = 0; pass < 2; pass++) {
            electre_use_baseline_kernels(pass == 1);
            e->maximin_rule = 0.0;
            e->analyze();
            e->calculate_discordance_matrices();
            matrices[pass].emplace_back((char*)e->concordance_matrix, (char*)e->concordance_matrix + bytes);
            matrices[pass].emplace_back((char*)e->credibility_matrix, (char*)e->credibility_matrix + bytes);
            for (double* d : e->discordance_matrices)
                matrices[pass].emplace_back((char*)d, (char*)d + bytes);
            for (const electre_ranking* k :
                 {&e->downward_distillation, &e->upward_distillation, &e->final_preorder, &e->median_preorder})
                rankings[pass].push_back(k->sets());
            e->set_rule_maximin();
            e->analyze();
            matrices[pass].emplace_back((char*)e->min_concordance.data(), (char*)(e->min_concordance.data() + n));
            rankings[pass].push_back(e->final_preorder.sets());
            for (bool optimistic : {false, true}) {
                tri->optimistic = optimistic;
                tri->analyze();
                categories[pass].push_back(tri->assignments);
            }
        }
        electre_use_baseline_kernels(false);
        ASSERT_EQ(matrices[0], matrices[1]);
        ASSERT_EQ(rankings[0], rankings[1]);
        ASSERT_EQ(categories[0], categories[1]);
    }
    EXPECT_EQ(std::string("avx2"), electre_matrix_kernels());
}

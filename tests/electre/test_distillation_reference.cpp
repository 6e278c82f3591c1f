// The engine's distillations and preorders against a plain reference on
// thousands of seeded random credibility matrices: the reference follows the
// rules step by step (pair by pair, the discrimination test recomputed in
// every qualification, every extraction searching its remainder afresh, the
// members kept in std::set), and both must give the same classes. The
// matrices mix coarse grids (ties), zeros and ones (distillations that reach
// level 0), pairs exactly on the discrimination threshold, arbitrary reals,
// random diagonals (never read), and sizes from 1 to 70.
#include "helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Classes = std::vector<std::set<int>>;

// The rules written plainly, on an n x n credibility matrix.
struct Reference
{
    const std::vector<double>& S;
    int n;
    double slope = -0.15, intercept = 0.3;

    double s(double lambda) const { return slope * lambda + intercept; }
    double at(int x, int y) const { return S[static_cast<size_t>(x) * n + y]; }

    // Largest S(x, y) strictly below `below` over ordered pairs of distinct
    // members; 0.0 when there is none.
    double largest(const std::set<int>& D, double below) const
    {
        double best = 0.0;
        for (int x : D)
            for (int y : D)
                if (x != y && at(x, y) < below && at(x, y) > best)
                    best = at(x, y);
        return best;
    }

    bool preferred(int x, int y, double lambda) const { return at(x, y) > lambda && at(x, y) > at(y, x) + s(at(x, y)); }

    int qualifications(const std::set<int>& D, std::vector<int>& quals, double lambda, bool descending) const
    {
        quals.clear();
        for (int x : D) {
            int q = 0;
            for (int y : D)
                if (y != x)
                    q += preferred(x, y, lambda) - preferred(y, x, lambda);
            quals.push_back(q);
        }
        int best = 0;
        for (int q : quals)
            if (descending ? q > best : q < best)
                best = q;
        return best;
    }

    // The classes of A in extraction order. Qualifications are computed at
    // level 0 too, once, before the distillation stops.
    Classes distillate(std::set<int> A, bool descending) const
    {
        Classes out;
        while (!A.empty()) {
            std::set<int> D = A;
            double lambda = D.size() < 2 ? 0.0 : largest(D, INFINITY);
            while (D.size() > 1) {
                const double next = largest(D, lambda - s(lambda));
                std::vector<int> quals;
                const int best = qualifications(D, quals, next, descending);
                std::set<int> kept;
                size_t k = 0;
                for (int x : D)
                    if (quals[k++] == best)
                        kept.insert(x);
                D = kept;
                lambda = next;
                if (next == 0.0)
                    break;
            }
            out.push_back(D);
            for (int x : D)
                A.erase(x);
        }
        return out;
    }
};

// The final and median preorders from the two distillations (classes best
// first), by the rules: x is preferred to y when it is before y in one and
// not after it in the other; classes by decreasing number of alternatives
// each is preferred to; the median splits each final class by the distance
// between the two positions, smaller first.
void reference_preorders(const Classes& down, const Classes& up, int n, Classes& final_, Classes& median)
{
    std::vector<int> rd(n), ru(n), score(n, 0);
    for (size_t k = 0; k < down.size(); k++)
        for (int x : down[k])
            rd[x] = static_cast<int>(k);
    for (size_t k = 0; k < up.size(); k++)
        for (int x : up[k])
            ru[x] = static_cast<int>(k);
    for (int x = 0; x < n; x++)
        for (int y = 0; y < n; y++)
            score[x] += (rd[x] < rd[y] && ru[x] <= ru[y]) || (ru[x] < ru[y] && rd[x] <= rd[y]);
    final_.clear();
    median.clear();
    for (int sc = n - 1; sc >= 0; sc--) {
        std::set<int> c;
        for (int x = 0; x < n; x++)
            if (score[x] == sc)
                c.insert(x);
        if (c.empty())
            continue;
        final_.push_back(c);
        for (int diff = 0; diff < n; diff++) {
            std::set<int> part;
            for (int x : c)
                if (std::abs(rd[x] - ru[x]) == diff)
                    part.insert(x);
            if (!part.empty())
                median.push_back(part);
        }
    }
}

struct Random
{
    std::mt19937 gen{515151u};
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
};

// A random credibility matrix of one of several kinds.
std::vector<double> random_credibilities(Random& r, int n, int kind)
{
    std::vector<double> S(static_cast<size_t>(n) * n);
    const Reference ref{S, n};
    for (int x = 0; x < n; x++)
        for (int y = 0; y < n; y++) {
            double v = 0.0;
            switch (kind) {
            case 0:
                v = r.integer(0, 10) / 10.0;
                break; // a coarse grid
            case 1:
                v = r.uniform(0.0, 1.0);
                break; // reals
            case 2:
                v = r.chance(0.7) ? 0.0 : r.integer(0, 4) / 4.0;
                break; // mostly zeros
            case 3:
                v = r.chance(0.5) ? 1.0 : 0.0;
                break; // level 0 at once
            default:
                v = r.chance(0.2) ? 0.0 : 0.5 + r.integer(0, 50) / 100.0;
                break;
            }
            S[static_cast<size_t>(x) * n + y] = v;
        }
    if (kind == 4)
        // Pairs on the discrimination threshold: S(y, x) = S(x, y) - s(S(x, y)).
        for (int x = 0; x < n; x++)
            for (int y = x + 1; y < n; y++)
                if (r.chance(0.3)) {
                    const double sxy = S[static_cast<size_t>(x) * n + y];
                    S[static_cast<size_t>(y) * n + x] = std::max(0.0, sxy - ref.s(sxy));
                }
    return S;
}

// An engine of n alternatives whose credibility matrix the test writes.
struct Engine
{
    electre e;
    explicit Engine(int n) : e(n, 1, -0.15, 0.3)
    {
        e.set_criterion(0, test::criterion("g", 1.0, true, {}));
        for (int i = 0; i < n; i++)
            e.set_alternative(i, test::alternative("A" + std::to_string(i), {0.0}));
    }
};

TEST(DistillationReference, RandomCredibilityMatrices)
{
    Random r;
    for (int model = 0; model < 2000; model++) {
        const int n = model % 10 == 0 ? r.integer(60, 70) : r.integer(1, 24);
        const int kind = model % 5;
        // Every other model on the baseline build of the kernels (the
        // other lane count).
        const bool baseline = model % 2 == 1;
        electre_use_baseline_kernels(baseline);
        SCOPED_TRACE("model " + std::to_string(model) + ", n " + std::to_string(n) + ", kind " + std::to_string(kind)
                     + (baseline ? ", baseline kernels" : ""));
        const std::vector<double> S = random_credibilities(r, n, kind);
        const Reference ref{S, n};
        Engine engine(n);
        std::copy(S.begin(), S.end(), engine.e.credibility_matrix);

        std::set<int> all;
        for (int i = 0; i < n; i++)
            all.insert(i);
        for (bool descending : {true, false})
            ASSERT_EQ(ref.distillate(all, descending), engine.e.distillate(all, descending))
                << (descending ? "descending" : "ascending");

        // The analysis's own path: both distillations at once, then the
        // preorders.
        engine.e.calculate_distillations();
        engine.e.combine_distillations();
        const Classes down = ref.distillate(all, true);
        Classes up = ref.distillate(all, false);
        std::reverse(up.begin(), up.end());
        Classes final_, median;
        reference_preorders(down, up, n, final_, median);
        ASSERT_EQ(down, engine.e.downward_distillation.sets());
        ASSERT_EQ(up, engine.e.upward_distillation.sets());
        ASSERT_EQ(final_, engine.e.final_preorder.sets());
        ASSERT_EQ(median, engine.e.median_preorder.sets());

        // A random subset, and the qualifications at a level taken from the
        // matrix, at 0 and at a level between entries.
        std::set<int> part;
        for (int i = 0; i < n; i++)
            if (r.chance(0.6))
                part.insert(i);
        for (bool descending : {true, false})
            ASSERT_EQ(ref.distillate(part, descending), engine.e.distillate(part, descending));
        for (double lambda : {S[r.integer(0, n * n - 1)], 0.0, r.uniform(0.0, 1.0)}) {
            std::vector<int> want, got;
            const int best = ref.qualifications(part, want, lambda, model % 2 == 0);
            ASSERT_EQ(best, engine.e.calculate_qualifications(part, got, lambda, model % 2 == 0));
            ASSERT_EQ(want, got) << "level " << lambda;
        }
    }
    electre_use_baseline_kernels(false);
}

} // namespace

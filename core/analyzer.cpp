// SimulationAnalyzer: one engine for the method of a snapshot, fed one drawn
// iteration at a time, and the counting of its outcome.
#include "simulation.h"

#include "electre.h"

#include <cassert>
#include <cstring>

namespace {

electre_criterion* make_criterion(const SimulationSnapshot& s, int c)
{
    std::string name = "x";
    std::string description = "x";
    const double weight = 1.0; // placeholder: every iteration sets the weights
    if (s.crit_types[c] == CRIT_ORDINAL)
        // A smaller rank is better; indifference 0 and preference 1 on the rank scale.
        return new electre_criterion(name, description, weight, false, 0.0, 0.0, 0.0, 1.0);
    const double q = s.indif_bases[c];
    const double p = s.pref_bases[c];
    const double v = s.veto_bases[c];
    const bool asc = s.ascending[c];
    if (s.threshold_percentage[c]) {
        if (s.has_veto[c])
            return new electre_criterion(name, description, weight, asc, q / 100, 0.0, p / 100, 0.0, v / 100, 0.0);
        return new electre_criterion(name, description, weight, asc, q / 100, 0.0, p / 100, 0.0);
    }
    if (s.has_veto[c])
        return new electre_criterion(name, description, weight, asc, 0.0, q, 0.0, p, 0.0, v);
    return new electre_criterion(name, description, weight, asc, 0.0, q, 0.0, p);
}

electre_alternative* make_alternative(int nc)
{
    std::string name = "x";
    std::string description = "x";
    return new electre_alternative(name, description, nc, new double[nc]());
}

} // namespace

SimulationAnalyzer::SimulationAnalyzer(const SimulationSnapshot& snapshot)
    : s(snapshot), ranks(snapshot.no_alts, 0), up_ranks(snapshot.no_alts, 0), down_ranks(snapshot.no_alts, 0)
{
    const int nc = s.no_crit;
    const int w = s.no_alts;
    if (s.method == SMAA_TRI) {
        tri = new electre_tri(s.no_cats, nc, w);
        base.reset(tri);
        tri->optimistic = s.optimistic;
        tri->lambda = s.lambda_min;
    } else {
        assert(s.method == SMAA_III || s.method == SMAA_3);
        iii = new electre(w, nc, -0.15, 0.3);
        base.reset(iii);
    }
    for (int c = 0; c < nc; ++c)
        base->set_criterion(c, make_criterion(s, c));
    for (int j = 0; j < w; ++j) {
        alternatives.push_back(make_alternative(nc));
        base->set_alternative(j, alternatives.back());
    }
    if (tri)
        for (int k = 0; k < s.no_profiles(); ++k) {
            profiles.push_back(make_alternative(nc));
            tri->set_profile(k, profiles.back());
        }
    if (s.method == SMAA_3)
        iii->set_rule_maximin();
}

SimulationAnalyzer::~SimulationAnalyzer() = default;

void SimulationAnalyzer::load(const IterationDraw& d)
{
    const int nc = s.no_crit;
    if (tri)
        tri->lambda = d.lambda;
    for (size_t j = 0; j < alternatives.size(); ++j)
        for (int c = 0; c < nc; ++c)
            alternatives[j]->set_value(c, d.alt_values[j * nc + c]);
    for (size_t k = 0; k < profiles.size(); ++k)
        for (int c = 0; c < nc; ++c)
            profiles[k]->set_value(c, d.prof_values[k * nc + c]);
    base->set_weights(d.weights.data());
    for (int c = 0; c < nc; ++c) {
        const double* th = &d.thresholds[c * 3];
        if (s.threshold_types[c] == THRESHOLD_ABS_UNCERT) {
            base->set_direct_pref_th(c, th[1]);
            base->set_direct_indif_th(c, th[0]);
            base->set_direct_veto_th(c, th[2]);
        } else if (s.threshold_types[c] == THRESHOLD_PROS_UNCERT) {
            base->set_pros_pref_th(c, th[1] / 100);
            base->set_pros_indif_th(c, th[0] / 100);
            base->set_pros_veto_th(c, th[2] / 100);
        }
    }
}

void SimulationAnalyzer::analyze(const IterationDraw& d)
{
    load(d);
    base->analyze();
}

void SimulationAnalyzer::count(SimulationCounts& counts)
{
    const int w = s.no_alts;
    if (tri) {
        for (int j = 0; j < w; ++j)
            ++counts.cat_counts[j * s.no_cats + tri->assignments[j]];
        return;
    }
    if (s.method == SMAA_3) {
        for (int j = 0; j < w; ++j)
            ++counts.rank_counts[j * w + iii->get_final_preorderrank(j) - 1];
        return;
    }
    // Each rank is read once per iteration: w^2 engine queries per iteration
    // would cost as much as a small analysis. The pair counts are added
    // without branches (the outcomes of the pairs are unpredictable), four
    // pairs at a time.
    for (int j = 0; j < w; ++j) {
        ranks[j] = iii->get_preorderrank(j);
        up_ranks[j] = iii->get_uprank(j);
        down_ranks[j] = iii->get_downrank(j);
        ++counts.rank_counts[j * w + ranks[j] - 1];
    }
    typedef int Ints __attribute__((vector_size(16)));
    const int lanes = static_cast<int>(sizeof(Ints) / sizeof(int));
    const int* const r = ranks.data();
    const int* const up = up_ranks.data();
    const int* const down = down_ranks.data();
    for (int a1 = 0; a1 < w; ++a1) {
        int* const wins = &counts.win_counts[a1 * w];
        int* const incomparable = &counts.incomp_counts[a1 * w];
        const int r1 = r[a1], u1 = up[a1], d1 = down[a1];
        int a2 = 0;
        for (; a2 + lanes <= w; a2 += lanes) {
            // Comparisons give -1 per lane that holds.
            Ints r2, u2, d2, win, inc;
            std::memcpy(&r2, r + a2, sizeof r2);
            std::memcpy(&u2, up + a2, sizeof u2);
            std::memcpy(&d2, down + a2, sizeof d2);
            std::memcpy(&win, wins + a2, sizeof win);
            std::memcpy(&inc, incomparable + a2, sizeof inc);
            win -= r1 < r2;
            inc -= ((u1 < u2) & (d1 > d2)) | ((u1 > u2) & (d1 < d2));
            std::memcpy(wins + a2, &win, sizeof win);
            std::memcpy(incomparable + a2, &inc, sizeof inc);
        }
        for (; a2 < w; ++a2) {
            wins[a2] += r1 < r[a2];
            // The engine's are_incomparable: the two distillations order the
            // pair in opposite ways (never true for a1 == a2).
            incomparable[a2] += ((u1 < up[a2]) & (d1 > down[a2])) | ((u1 > up[a2]) & (d1 < down[a2]));
        }
    }
}

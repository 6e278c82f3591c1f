// SimulationAnalyzer: the analysis of one drawn iteration (an engine, or the
// weighted sums of SMAA-2), and the counting of its outcome.
#include "analyzer.h"
#include "simulation.h"

#include "electre.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <numeric>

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
    : s(snapshot), ranks(snapshot.no_alts, 0), up_ranks(snapshot.no_alts, 0), down_ranks(snapshot.no_alts, 0),
      values((snapshot.no_alts + 15) / 16 * 16, 0.0),
      scaled_values(static_cast<size_t>(snapshot.no_alts) * snapshot.no_crit, 0.0),
      scaled_columns(static_cast<size_t>((snapshot.no_alts + 15) / 16 * 16) * snapshot.no_crit, 0.0),
      scaled_weights(snapshot.no_crit, 0.0), weight_units(snapshot.no_crit, 0), first_with_central(snapshot.no_alts, 0)
{
    const int nc = s.no_crit;
    const int w = s.no_alts;
    if (s.method == SMAA_2) {
        // Weighted sums: no engine. No rival found yet: each its own.
        smaa2_rivals.resize(w);
        std::iota(smaa2_rivals.begin(), smaa2_rivals.end(), 0);
        return;
    }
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

void SimulationAnalyzer::criterion_values(const IterationDraw& d)
{
    // A cardinal criterion's value is its place on its scale (1 at the
    // better end, not clipped), an ordinal one's the value of its level as
    // drawn.
    const int nc = s.no_crit;
    for (int j = 0; j < s.no_alts; ++j) {
        const double* x = &d.alt_values[static_cast<size_t>(j) * nc];
        double* v = &scaled_values[static_cast<size_t>(j) * nc];
        for (int c = 0; c < nc; ++c) {
            v[c] = x[c];
            if (s.crit_types[c] != CRIT_ORDINAL)
                v[c] = s.ascending[c] ? (x[c] - s.scale_min[c]) / (s.scale_max[c] - s.scale_min[c])
                                      : (s.scale_max[c] - x[c]) / (s.scale_max[c] - s.scale_min[c]);
        }
    }
}

void SimulationAnalyzer::criterion_columns()
{
    // The values criterion by criterion, the alternatives padded to a
    // multiple of 16 (the last one repeated), for the engine's kernel.
    const int nc = s.no_crit;
    const int w = s.no_alts;
    const int rows = (w + 15) / 16 * 16;
    for (int c = 0; c < nc; ++c)
        for (int j = 0; j < rows; ++j)
            scaled_columns[static_cast<size_t>(c) * rows + j]
                = scaled_values[static_cast<size_t>(j < w ? j : w - 1) * nc + c];
}

void SimulationAnalyzer::utilities(const double* weights)
{
    // Each sum is utility() of its alternative: the same operations in the
    // same order.
    electre_weighted_columns(scaled_columns.data(), (s.no_alts + 15) / 16 * 16, s.no_crit, weights, values.data());
}

double SimulationAnalyzer::utility(int alt, const double* weights) const
{
    // u_j = sum_c w_c v_c(x_jc), summed in criterion order.
    const int nc = s.no_crit;
    const double* v = &scaled_values[static_cast<size_t>(alt) * nc];
    double u = 0.0;
    for (int c = 0; c < nc; ++c)
        u += weights[c] * v[c];
    return u;
}

void SimulationAnalyzer::weighted_sums(const IterationDraw& d, const double* weights)
{
    criterion_values(d);
    for (int j = 0; j < s.no_alts; ++j)
        values[j] = utility(j, weights);
}

void SimulationAnalyzer::set_central_weights(const std::vector<double>* central)
{
    central_weights = central;
    if (central && iii) {
        iii->reserve_weightings();
        central_alts.assign(s.no_alts, 0);
        central_rows.assign(s.no_alts, nullptr);
        central_first.assign(s.no_alts, 0);
    }
}

void SimulationAnalyzer::read_ranks()
{
    const int w = s.no_alts;
    if (s.method == SMAA_2) {
        // 1 + the number of alternatives of a strictly larger value.
        for (int j = 0; j < w; ++j) {
            int better = 0;
            for (int k = 0; k < w; ++k)
                better += values[k] > values[j];
            ranks[j] = 1 + better;
        }
    } else if (s.method == SMAA_3) {
        for (int j = 0; j < w; ++j)
            ranks[j] = iii->get_final_preorderrank(j);
    } else {
        for (int j = 0; j < w; ++j)
            ranks[j] = iii->get_preorderrank(j);
    }
}

void SimulationAnalyzer::analyze(const IterationDraw& d)
{
    const int nc = s.no_crit;
    if (!central_weights) {
        if (method_ranks(s.method)) {
            // The weights as the analysis uses them, summing to 1, in the
            // units of the central weights' sums.
            double sum = 0.0;
            for (int c = 0; c < nc; ++c)
                sum += d.weights[c];
            for (int c = 0; c < nc; ++c)
                weight_units[c] = std::llround(d.weights[c] / sum * CENTRAL_WEIGHT_UNIT);
        }
        if (s.method == SMAA_2) {
            double sum = 0.0;
            for (int c = 0; c < nc; ++c)
                sum += d.weights[c];
            for (int c = 0; c < nc; ++c)
                scaled_weights[c] = d.weights[c] / sum;
            weighted_sums(d, scaled_weights.data());
            return;
        }
        load(d);
        base->analyze();
        return;
    }
    // The confidence pass: each alternative that has central weights, with
    // them; the outcome is whether it is ranked first. What depends on the
    // draw alone (the criteria's values, the partial concordances and
    // discordances) is computed once for all of them.
    if (s.method == SMAA_2) {
        criterion_values(d);
        criterion_columns();
    } else {
        load(d);
        iii->prepare_weightings();
    }
    if (s.method != SMAA_2) {
        int count = 0;
        for (int a = 0; a < s.no_alts; ++a) {
            first_with_central[a] = 0;
            const double* central = &(*central_weights)[static_cast<size_t>(a) * nc];
            if (std::isnan(central[0]))
                continue;
            central_alts[count] = a;
            central_rows[count++] = central;
        }
        iii->ranks_one(central_rows.data(), central_alts.data(), count, central_first.data());
        for (int i = 0; i < count; ++i)
            first_with_central[central_alts[i]] = central_first[i];
        return;
    }
    for (int a = 0; a < s.no_alts; ++a) {
        first_with_central[a] = 0;
        const double* central = &(*central_weights)[static_cast<size_t>(a) * nc];
        if (std::isnan(central[0]))
            continue;
        // First when no other alternative's value is larger. The
        // alternative found larger with these weights the last time is asked
        // first (it often is again), then the one found larger with any.
        const double own = utility(a, central);
        const int rival = smaa2_rivals[a];
        if (rival != a && utility(rival, central) > own)
            continue;
        if (smaa2_rival >= 0 && smaa2_rival != a && smaa2_rival != rival && utility(smaa2_rival, central) > own) {
            smaa2_rivals[a] = smaa2_rival;
            continue;
        }
        utilities(central);
        bool first = true;
        for (int k = 0; k < s.no_alts; ++k)
            if (values[k] > own) {
                first = false;
                smaa2_rival = k;
                smaa2_rivals[a] = k;
                break;
            }
        first_with_central[a] = first;
    }
}

void SimulationAnalyzer::count(SimulationCounts& counts)
{
    const int w = s.no_alts;
    const int nc = s.no_crit;
    if (central_weights) {
        for (int j = 0; j < w; ++j)
            counts.confidence_counts[j] += first_with_central[j];
        return;
    }
    if (tri) {
        for (int j = 0; j < w; ++j)
            ++counts.cat_counts[j * s.no_cats + tri->assignments[j]];
        return;
    }
    // Each alternative of rank 1 adds the weights of the iteration to its
    // central weights.
    auto add_central = [&](int j) {
        if (counts.central_sums.empty())
            return; // counts sized without the criteria keep no central weights
        long long* sums = &counts.central_sums[static_cast<size_t>(j) * nc];
        for (int c = 0; c < nc; ++c)
            sums[c] += weight_units[c];
    };
    if (s.method == SMAA_3 || s.method == SMAA_2) {
        read_ranks();
        for (int j = 0; j < w; ++j) {
            ++counts.rank_counts[j * w + ranks[j] - 1];
            if (ranks[j] == 1)
                add_central(j);
        }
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
        if (ranks[j] == 1)
            add_central(j);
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

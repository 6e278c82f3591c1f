// The outranking engine. See electre.h for the classes and their contracts.
//
// Every formula is evaluated in one fixed order (sums over the criteria in
// index order, the partial concordance as ((ga + p) - gb) / (p - q), the
// credibility as C weakened criterion by criterion in index order) and the
// build forbids contracted multiply-adds: the distillation compares
// credibilities, so a different rounding could flip a ranking.
#include "electre.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Several preconditions keep their historical texts, which combine the
// comparisons with a bitwise '&'; the report must quote them as written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"

namespace
{

// cond ? a : b, selected through bit masks so that the compiler emits no
// branch: in the matrix loops the case of each pair is data-dependent and
// a mispredicted branch costs more than the arithmetic.
inline double select(bool cond, double a, double b)
{
    std::uint64_t ua, ub;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(cond);
    const std::uint64_t r = (ua & mask) | (ub & ~mask);
    double out;
    std::memcpy(&out, &r, sizeof out);
    return out;
}

// The matrix rows of one criterion, several pairs at a time: two lanes in
// SSE2 (the x86-64 baseline), four in AVX2 (GCC's generic vectors). Each lane
// performs exactly the scalar operations, in the scalar order, and IEEE
// arithmetic rounds a lane as it rounds a scalar, so both builds and the
// scalar tail give the same bits. Compared lanes are all-ones or all-zeros
// masks, and the selections are bitwise, as in select(). (No helper
// functions: passing these vectors by value would depend on the instruction
// set, and GCC warns about that.)
// Lanes of `Bytes` bytes: four doubles for AVX2, one where nothing better
// is known.
template <int Bytes> struct Lanes
{
    typedef double Vec __attribute__((vector_size(Bytes)));
    typedef long long Mask __attribute__((vector_size(Bytes)));
    static constexpr int count = Bytes / static_cast<int>(sizeof(double));
};

// C(a, b) += w * c_j(a, b) for every pair, the oriented measurements g given.
// c_j is 1 when d = g[b] - g[a] <= q, 0 when d > p, else ((g[a] + p) - g[b]) /
// range.
template <int Bytes>
inline __attribute__((always_inline)) void add_concordances(double* C, const double* g,
                                                            const double* lower,
                                                            const double* upper,
                                                            const double* range_of, int n,
                                                            double w)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec one_v, weight;
    for (int k = 0; k < L; k++) {
        one_v[k] = 1.0;
        weight[k] = w;
    }
    const Mask one = (Mask)one_v;
    for (int a = 0; a < n; a++) {
        double* const row = C + static_cast<size_t>(a) * n;
        const double ga = g[a], q = lower[a], p = upper[a], range = range_of[a];
        const double gap = ga + p;
        Vec vga, vq, vp, vrange, vgap;
        for (int k = 0; k < L; k++) {
            vga[k] = ga;
            vq[k] = q;
            vp[k] = p;
            vrange[k] = range;
            vgap[k] = gap;
        }
        int b = 0;
        for (; b + L <= n; b += L) {
            Vec gb, sum;
            std::memcpy(&gb, g + b, sizeof gb);
            std::memcpy(&sum, row + b, sizeof sum);
            const Vec d = gb - vga;
            const Vec linear = (vgap - gb) / vrange;
            // d <= q: 1; otherwise d > p: 0 (all bits clear); otherwise linear.
            const Mask le = d <= vq, gt = d > vp;
            const Mask rest = (Mask)linear & ~gt;
            const Vec ci = (Vec)((one & le) | (rest & ~le));
            sum = sum + weight * ci;
            std::memcpy(row + b, &sum, sizeof sum);
        }
        for (; b < n; b++) {
            const double gb = g[b];
            const double d = gb - ga;
            const double linear = ((ga + p) - gb) / range;
            const double ci = select(d <= q, 1.0, select(d > p, 0.0, linear));
            row[b] += w * ci;
        }
    }
}

// D_j(a, b) for every pair: 1 when d = g[b] - g[a] >= v, 0 when d < p, else
// (d - p) / range; the diagonal 0.
template <int Bytes>
inline __attribute__((always_inline)) void set_discordances(double* D, const double* g,
                                                            const double* lower,
                                                            const double* upper,
                                                            const double* range_of, int n)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec one_v;
    for (int k = 0; k < L; k++)
        one_v[k] = 1.0;
    const Mask one = (Mask)one_v;
    for (int a = 0; a < n; a++) {
        double* const row = D + static_cast<size_t>(a) * n;
        const double ga = g[a], p = lower[a], v = upper[a], range = range_of[a];
        Vec vga, vp, vv, vrange;
        for (int k = 0; k < L; k++) {
            vga[k] = ga;
            vp[k] = p;
            vv[k] = v;
            vrange[k] = range;
        }
        int b = 0;
        for (; b + L <= n; b += L) {
            Vec gb;
            std::memcpy(&gb, g + b, sizeof gb);
            const Vec d = gb - vga;
            const Vec linear = (d - vp) / vrange;
            // d >= v: 1; otherwise d < p: 0; otherwise linear.
            const Mask ge = d >= vv, lt = d < vp;
            const Mask rest = (Mask)linear & ~lt;
            const Vec di = (Vec)((one & ge) | (rest & ~ge));
            std::memcpy(row + b, &di, sizeof di);
        }
        for (; b < n; b++) {
            const double d = g[b] - ga;
            const double linear = (d - p) / range;
            row[b] = select(d >= v, 1.0, select(d < p, 0.0, linear));
        }
        row[a] = 0.0;
    }
}

// The two kernels compiled for the baseline and, on x86, once more for
// AVX2, chosen once per process by what the processor has. (A dispatch of
// our own rather than GCC's target_clones: its resolvers run before the
// sanitizers' run-time is up.)
struct MatrixKernels
{
    void (*add_concordances)(double*, const double*, const double*, const double*, const double*, int,
                             double);
    void (*set_discordances)(double*, const double*, const double*, const double*, const double*, int);
};

// The baseline kernels in SSE2 intrinsics: written in generic vectors, GCC
// turns the bitwise selection into a lane-by-lane conditional move when it
// has no blend instruction, which costs more than the scalar loop.
#ifdef __SSE2__
void add_concordances_baseline(double* C, const double* g, const double* lower, const double* upper,
                               const double* range_of, int n, double w)
{
    const __m128d one = _mm_set1_pd(1.0), weight = _mm_set1_pd(w);
    for (int a = 0; a < n; a++) {
        double* const row = C + static_cast<size_t>(a) * n;
        const double ga = g[a], q = lower[a], p = upper[a], range = range_of[a];
        const __m128d vga = _mm_set1_pd(ga), vq = _mm_set1_pd(q), vp = _mm_set1_pd(p);
        const __m128d vrange = _mm_set1_pd(range), vgap = _mm_set1_pd(ga + p);
        int b = 0;
        for (; b + 2 <= n; b += 2) {
            const __m128d gb = _mm_loadu_pd(g + b);
            const __m128d d = _mm_sub_pd(gb, vga);
            const __m128d linear = _mm_div_pd(_mm_sub_pd(vgap, gb), vrange);
            const __m128d le = _mm_cmple_pd(d, vq), gt = _mm_cmpgt_pd(d, vp);
            const __m128d rest = _mm_andnot_pd(gt, linear);
            const __m128d ci = _mm_or_pd(_mm_and_pd(le, one), _mm_andnot_pd(le, rest));
            _mm_storeu_pd(row + b, _mm_add_pd(_mm_loadu_pd(row + b), _mm_mul_pd(weight, ci)));
        }
        for (; b < n; b++) {
            const double gb = g[b];
            const double d = gb - ga;
            const double linear = ((ga + p) - gb) / range;
            const double ci = select(d <= q, 1.0, select(d > p, 0.0, linear));
            row[b] += w * ci;
        }
    }
}

void set_discordances_baseline(double* D, const double* g, const double* lower, const double* upper,
                               const double* range_of, int n)
{
    const __m128d one = _mm_set1_pd(1.0);
    for (int a = 0; a < n; a++) {
        double* const row = D + static_cast<size_t>(a) * n;
        const double ga = g[a], p = lower[a], v = upper[a], range = range_of[a];
        const __m128d vga = _mm_set1_pd(ga), vp = _mm_set1_pd(p), vv = _mm_set1_pd(v);
        const __m128d vrange = _mm_set1_pd(range);
        int b = 0;
        for (; b + 2 <= n; b += 2) {
            const __m128d d = _mm_sub_pd(_mm_loadu_pd(g + b), vga);
            const __m128d linear = _mm_div_pd(_mm_sub_pd(d, vp), vrange);
            const __m128d ge = _mm_cmpge_pd(d, vv), lt = _mm_cmplt_pd(d, vp);
            const __m128d rest = _mm_andnot_pd(lt, linear);
            _mm_storeu_pd(row + b, _mm_or_pd(_mm_and_pd(ge, one), _mm_andnot_pd(ge, rest)));
        }
        for (; b < n; b++) {
            const double d = g[b] - ga;
            const double linear = (d - p) / range;
            row[b] = select(d >= v, 1.0, select(d < p, 0.0, linear));
        }
        row[a] = 0.0;
    }
}
#else
void add_concordances_baseline(double* C, const double* g, const double* lower, const double* upper,
                               const double* range_of, int n, double w)
{
    add_concordances<8>(C, g, lower, upper, range_of, n, w);
}

void set_discordances_baseline(double* D, const double* g, const double* lower, const double* upper,
                               const double* range_of, int n)
{
    set_discordances<8>(D, g, lower, upper, range_of, n);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void add_concordances_avx2(double* C, const double* g,
                                                           const double* lower, const double* upper,
                                                           const double* range_of, int n, double w)
{
    add_concordances<32>(C, g, lower, upper, range_of, n, w);
}

__attribute__((target("avx2"))) void set_discordances_avx2(double* D, const double* g,
                                                           const double* lower, const double* upper,
                                                           const double* range_of, int n)
{
    set_discordances<32>(D, g, lower, upper, range_of, n);
}
#endif

const MatrixKernels baseline_kernels = {add_concordances_baseline, set_discordances_baseline};

const MatrixKernels* best_kernels()
{
#if defined(__x86_64__) || defined(__i386__)
    static const MatrixKernels avx2 = {add_concordances_avx2, set_discordances_avx2};
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return &avx2;
#endif
    return &baseline_kernels;
}

// The kernels in use; set on first use or by electre_use_baseline_kernels.
std::atomic<const MatrixKernels*> chosen_kernels{nullptr};

const MatrixKernels& matrix_kernels()
{
    const MatrixKernels* k = chosen_kernels.load(std::memory_order_acquire);
    if (!k) {
        k = best_kernels();
        chosen_kernels.store(k, std::memory_order_release);
    }
    return *k;
}

// Partial concordance c(a, b) on criterion c, given the raw measurements of a
// and b. The thresholds follow a's raw value; the orientation comes after.
inline double partial_concordance(const electre_criterion* c, double ga, double gb)
{
    const double q = c->indif_th_pros * ga + c->indif_th_direct;
    const double p = c->pref_th_pros * ga + c->pref_th_direct;
    if (!c->ascending) {
        ga = -ga;
        gb = -gb;
    }
    const double d = gb - ga;
    // d <= q: 1; otherwise d > p: 0; otherwise linear (then p > q).
    const double linear = ((ga + p) - gb) / select(p > q, p - q, 1.0);
    return select(d <= q, 1.0, select(d > p, 0.0, linear));
}

// Partial discordance D(a, b) on criterion c (has_veto is the caller's
// business).
inline double partial_discordance(const electre_criterion* c, double ga, double gb)
{
    const double p = c->pref_th_pros * ga + c->pref_th_direct;
    const double v = c->veto_th_pros * ga + c->veto_th_direct;
    if (!c->ascending) {
        ga = -ga;
        gb = -gb;
    }
    const double d = gb - ga;
    // d >= v: 1; otherwise d < p: 0; otherwise linear (then v > p).
    const double linear = (d - p) / select(v > p, v - p, 1.0);
    return select(d >= v, 1.0, select(d < p, 0.0, linear));
}

double sum_of_weights(const std::vector<electre_criterion*>& criteria)
{
    double sum = 0.0;
    for (const electre_criterion* c : criteria)
        sum += c->weight;
    return sum;
}

// Prints the criteria row items: each item, separated by tabs, the last one
// followed by the line end.
template <typename Item>
void print_row(FILE* f, const char* heading, const std::vector<electre_criterion*>& criteria,
               Item item)
{
    fprintf(f, "%s", heading);
    const size_t m = criteria.size();
    for (size_t j = 0; j < m; j++) {
        if (criteria[j])
            item(criteria[j]);
        else
            fprintf(f, "NULL");
        fprintf(f, j + 1 < m ? "\t" : "\n");
    }
}

} // namespace

// ---------------------------------------------------------------- criterion

electre_criterion::electre_criterion(std::string& _name, std::string& _description,
                                     double _weight, bool _ascending, double _indif_th_pros,
                                     double _indif_th_direct, double _pref_th_pros,
                                     double _pref_th_direct, double _veto_th_pros,
                                     double _veto_th_direct)
    : name(_name), description(_description), weight(_weight), ascending(_ascending),
      indif_th_pros(_indif_th_pros), indif_th_direct(_indif_th_direct),
      pref_th_pros(_pref_th_pros), pref_th_direct(_pref_th_direct), has_veto(true),
      veto_th_pros(_veto_th_pros), veto_th_direct(_veto_th_direct)
{
    assert(_name.size() > 0);
}

electre_criterion::electre_criterion(std::string& _name, std::string& _description,
                                     double _weight, bool _ascending, double _indif_th_pros,
                                     double _indif_th_direct, double _pref_th_pros,
                                     double _pref_th_direct)
    : name(_name), description(_description), weight(_weight), ascending(_ascending),
      indif_th_pros(_indif_th_pros), indif_th_direct(_indif_th_direct),
      pref_th_pros(_pref_th_pros), pref_th_direct(_pref_th_direct), has_veto(false),
      veto_th_pros(0.0), veto_th_direct(0.0)
{
    assert(_name.size() > 0);
}

// -------------------------------------------------------------- alternative

electre_alternative::electre_alternative(std::string& n, std::string& d, int nc,
                                         double* _values)
    : no_crit(nc), values(_values)
{
    assert(nc > 0);
    assert(n.size() > 0);
    name = n;
    description = d;
}

electre_alternative::electre_alternative(electre_alternative& other)
    : name(other.name), description(other.description), no_crit(other.no_crit),
      values(new double[other.no_crit])
{
    std::copy(other.values, other.values + other.no_crit, values);
}

electre_alternative::~electre_alternative()
{
    if (values)
        delete[] values;
}

void electre_alternative::print(FILE* f)
{
    fprintf(f, "%s", name.c_str());
    for (int i = 0; i < no_crit; i++)
        fprintf(f, "\t%f", values[i]);
    fprintf(f, "\n");
}

// --------------------------------------------------------------------- base

electre_base::electre_base(int noa, int noc)
{
    assert(noa > 0);
    assert(noc > 0);
    alternatives.assign(noa, nullptr);
    criteria.assign(noc, nullptr);
}

electre_base::~electre_base()
{
    for (electre_criterion* c : criteria)
        delete c;
    for (electre_alternative* a : alternatives)
        delete a;
}

void electre_base::set_criterion(int crit_index, electre_criterion* c)
{
    assert(crit_index >= 0 & crit_index < get_no_crit());
    delete criteria[crit_index];
    criteria[crit_index] = c;
}

void electre_base::set_alternative(int alt_index, electre_alternative* a)
{
    assert(alt_index >= 0 & alt_index < get_no_alts());
    delete alternatives[alt_index];
    alternatives[alt_index] = a;
}

void electre_base::set_weights(const double* w)
{
    for (int i = 0; i < get_no_crit(); i++)
        criteria[i]->weight = w[i];
}

void electre_base::set_weights(double* w)
{
    set_weights(const_cast<const double*>(w));
}

void electre_base::set_direct_pref_th(int crit, double x)
{
    criteria[crit]->pref_th_pros = 0.0;
    criteria[crit]->pref_th_direct = x;
}

void electre_base::set_direct_indif_th(int crit, double x)
{
    criteria[crit]->indif_th_pros = 0.0;
    criteria[crit]->indif_th_direct = x;
}

void electre_base::set_direct_veto_th(int crit, double x)
{
    criteria[crit]->veto_th_pros = 0.0;
    criteria[crit]->veto_th_direct = x;
}

void electre_base::set_pros_pref_th(int crit, double x)
{
    criteria[crit]->pref_th_pros = x;
    criteria[crit]->pref_th_direct = 0.0;
}

void electre_base::set_pros_indif_th(int crit, double x)
{
    criteria[crit]->indif_th_pros = x;
    criteria[crit]->indif_th_direct = 0.0;
}

void electre_base::set_pros_veto_th(int crit, double x)
{
    criteria[crit]->veto_th_pros = x;
    criteria[crit]->veto_th_direct = 0.0;
}

void electre_base::set_measurement(int alt, int crit, double x)
{
    assert(alt >= 0);
    assert(alt < get_no_alts());
    assert(crit >= 0);
    assert(crit < get_no_crit());
    alternatives[alt]->set_value(crit, x);
}

double electre_base::q(int crit, double x) const
{
    return criteria[crit]->indif_th_pros * x + criteria[crit]->indif_th_direct;
}

double electre_base::p(int crit, double x) const
{
    return criteria[crit]->pref_th_pros * x + criteria[crit]->pref_th_direct;
}

double electre_base::v(int crit, double x) const
{
    return criteria[crit]->veto_th_pros * x + criteria[crit]->veto_th_direct;
}

double electre_base::concordance(int crit_index, electre_alternative* a,
                                 electre_alternative* b) const
{
    assert(crit_index >= 0 & crit_index < get_no_crit() && a && b);
    return partial_concordance(criteria[crit_index], a->get_value(crit_index),
                               b->get_value(crit_index));
}

double electre_base::discordance(int crit_index, electre_alternative* a,
                                 electre_alternative* b) const
{
    assert(crit_index >= 0 & crit_index < get_no_crit() && a && b);
    return partial_discordance(criteria[crit_index], a->get_value(crit_index),
                               b->get_value(crit_index));
}

// ---------------------------------------------------------------- ELECTRE III

electre::electre(int noa, int noc, double _s_slope, double _s_intercept)
    : electre_base(noa, noc), s_slope(_s_slope), s_intercept(_s_intercept),
      concordance_matrix(nullptr), credibility_matrix(nullptr), weight_sum(0.0),
      maximin_rule(0.0)
{
    const size_t n = static_cast<size_t>(noa);
    concordance_matrix = new double[n * n]();
    credibility_matrix = new double[n * n]();
    discordance_matrices.resize(noc);
    for (double*& d : discordance_matrices)
        d = new double[n * n]();
    column.resize(n);
    pair_scratch.resize(n * n);
    row_lower.resize(n);
    row_upper.resize(n);
    row_range.resize(n);
    discordance_zero.assign(noc, 1);
    remaining.resize(n);
    distillate_set.resize(n);
    qual_scratch.resize(n);
    class_of.resize(n);
    down_pos.resize(n);
    up_pos.resize(n);
    score.resize(n);
    order.resize(n);
    for (RankCache* cache : {&down_cache, &up_cache, &final_cache, &median_cache})
        cache->rank.assign(n, 0);
}

electre::~electre()
{
    for (double* d : discordance_matrices)
        delete[] d;
    delete[] concordance_matrix;
    delete[] credibility_matrix;
}

void electre::set_rule_maximin()
{
    maximin_rule = 1.0;
}

void electre::analyze()
{
    weight_sum = sum_of_weights(criteria);
    calculate_concordance_matrix();
    if (maximin_rule != 0.0) {
        compute_maximin();
        return;
    }
    calculate_discordance_matrices();
    calculate_credibility_matrix();

    const int n = get_no_alts();
    for (int i = 0; i < n; i++)
        remaining[i] = i;
    int classes = distill(remaining.data(), n, true, down_pos.data());
    set_collection(downward_distillation, down_cache, down_pos, classes);

    for (int i = 0; i < n; i++)
        remaining[i] = i;
    classes = distill(remaining.data(), n, false, up_pos.data());
    // The ascending distillation extracts the worst class first.
    for (int i = 0; i < n; i++)
        up_pos[i] = classes - 1 - up_pos[i];
    set_collection(upward_distillation, up_cache, up_pos, classes);

    combine_distillations();
}

void electre::calculate_concordance_matrix()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    min_concordance.resize(n);
    double* const C = concordance_matrix;
    std::fill(C, C + static_cast<size_t>(n) * n, 0.0);

    // Criterion by criterion, so each pair's sum still runs over the
    // criteria in index order. The inner loops are partial_concordance()
    // with the thresholds of the first alternative hoisted and the three
    // cases selected without branches (random data mispredicts them); the
    // diagonal is computed too and overwritten below.
    double* const oriented = column.data();
    const MatrixKernels& kernels = matrix_kernels();
    for (int j = 0; j < m; j++) {
        const electre_criterion* c = criteria[j];
        const double w = c->weight;
        for (int b = 0; b < n; b++)
            oriented[b] = alternatives[b]->values[j];
        for (int a = 0; a < n; a++) {
            // Thresholds at the raw value of a, before the orientation.
            const double raw = oriented[a];
            const double q = c->indif_th_pros * raw + c->indif_th_direct;
            const double p = c->pref_th_pros * raw + c->pref_th_direct;
            // Only used when q < d <= p, that is when p > q.
            const double range = p > q ? p - q : 1.0;
            row_lower[a] = q;
            row_upper[a] = p;
            row_range[a] = range;
        }
        if (!c->ascending)
            for (int b = 0; b < n; b++)
                oriented[b] = -oriented[b];
        kernels.add_concordances(C, oriented, row_lower.data(), row_upper.data(), row_range.data(), n,
                                 w);
    }

    for (int a = 0; a < n; a++) {
        double* row = C + static_cast<size_t>(a) * n;
        double lowest = 1.0;
        for (int b = 0; b < n; b++) {
            if (b == a) {
                row[b] = 1.0;
                continue;
            }
            row[b] = row[b] / weight_sum;
            if (row[b] < lowest)
                lowest = row[b];
        }
        min_concordance[a] = lowest;
    }
}

void electre::calculate_discordance_matrices()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    const size_t nn = static_cast<size_t>(n) * n;
    const MatrixKernels& kernels = matrix_kernels();
    for (int j = 0; j < m; j++) {
        const electre_criterion* c = criteria[j];
        double* D = discordance_matrices[j];
        if (!c->has_veto) {
            // A criterion without veto never weakens anything; its matrix
            // stays zero from one analysis to the next.
            if (!discordance_zero[j]) {
                std::fill(D, D + nn, 0.0);
                discordance_zero[j] = 1;
            }
            continue;
        }
        discordance_zero[j] = 0;
        // partial_discordance() without branches, as in the concordance.
        double* const oriented = column.data();
        for (int b = 0; b < n; b++)
            oriented[b] = alternatives[b]->values[j];
        for (int a = 0; a < n; a++) {
            const double raw = oriented[a];
            const double p = c->pref_th_pros * raw + c->pref_th_direct;
            const double v = c->veto_th_pros * raw + c->veto_th_direct;
            // Only used when p <= d < v, that is when v > p.
            const double range = v > p ? v - p : 1.0;
            row_lower[a] = p;
            row_upper[a] = v;
            row_range[a] = range;
        }
        if (!c->ascending)
            for (int b = 0; b < n; b++)
                oriented[b] = -oriented[b];
        kernels.set_discordances(D, oriented, row_lower.data(), row_upper.data(), row_range.data(), n);
    }
}

void electre::calculate_credibility_matrix()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    const size_t nn = static_cast<size_t>(n) * n;
    const double* const C = concordance_matrix;
    double* const S = credibility_matrix;
    std::copy(C, C + nn, S);
    for (int a = 0; a < n; a++)
        S[static_cast<size_t>(a) * n + a] = 1.0;

    // Criterion by criterion, so each pair is still weakened in index order
    // of the criteria. Entries of criteria without veto are all 0 and never
    // exceed a concordance, so those criteria are skipped.
    for (int j = 0; j < m; j++) {
        if (!criteria[j]->has_veto)
            continue;
        const double* D = discordance_matrices[j];
        // First the pairs this criterion weakens, listed without branches,
        // then the divisions for those pairs only.
        int* const weakened = pair_scratch.data();
        size_t count = 0;
        for (size_t i = 0; i < nn; i++) {
            weakened[count] = static_cast<int>(i);
            count += D[i] > C[i];
        }
        for (size_t k = 0; k < count; k++) {
            const size_t i = static_cast<size_t>(weakened[k]);
            S[i] = S[i] * ((1.0 - D[i]) / (1.0 - C[i]));
        }
    }
}

// Largest credibility S(x, y) strictly below `below` over the ordered pairs
// of distinct members; 0.0 when there is none.
// Largest credibility strictly below `below` among row[members[from..to)],
// folded into the running maxima m0 and m1 (two independent chains).
static inline void scan_below(const double* row, const int* members, int from, int to,
                              double below, double& m0, double& m1)
{
    int k = from;
    for (; k + 2 <= to; k += 2) {
        const double s0 = row[members[k]], s1 = row[members[k + 1]];
        const double c0 = select(s0 < below, s0, 0.0), c1 = select(s1 < below, s1, 0.0);
        m0 = c0 > m0 ? c0 : m0;
        m1 = c1 > m1 ? c1 : m1;
    }
    if (k < to) {
        const double s0 = row[members[k]];
        const double c0 = select(s0 < below, s0, 0.0);
        m0 = c0 > m0 ? c0 : m0;
    }
}

double electre::largest_credibility(const int* members, int count, double below) const
{
    const int n = get_no_alts();
    const double* const S = credibility_matrix;
    // Credibilities are never negative, so 0.0 is both the start and the
    // answer when no pair qualifies. Branch-free: the comparisons go into
    // selects and maxima (a maximum does not depend on the order).
    double m0 = 0.0, m1 = 0.0;
    for (int i = 0; i < count; i++) {
        const double* row = S + static_cast<size_t>(members[i]) * n;
        scan_below(row, members, 0, i, below, m0, m1);
        scan_below(row, members, i + 1, count, below, m0, m1);
    }
    return m0 > m1 ? m0 : m1;
}

// Qualifications of the members (sorted by index) at cut level lambda into
// out_quals; returns the best one.
int electre::qualify(const int* members, int count, double lambda, bool descending,
                     int* out_quals) const
{
    const int n = get_no_alts();
    const double* const S = credibility_matrix;
    std::fill(out_quals, out_quals + count, 0);
    // x is preferred to y at this level when S(x, y) > lambda and
    // S(x, y) > S(y, x) + s(S(x, y)): a strength of x, a weakness of y.
    for (int i = 0; i < count; i++) {
        const int x = members[i];
        const double* row = S + static_cast<size_t>(x) * n;
        int qual_x = 0;
        for (int k = i + 1; k < count; k++) {
            const int y = members[k];
            const double sxy = row[y];
            const double syx = S[static_cast<size_t>(y) * n + x];
            const int x_over_y = (sxy > lambda) & (sxy > syx + s(sxy));
            const int y_over_x = (syx > lambda) & (syx > sxy + s(syx));
            qual_x += x_over_y - y_over_x;
            out_quals[k] += y_over_x - x_over_y;
        }
        out_quals[i] += qual_x;
    }
    // The qualifications sum to 0, so a running best from 0 finds the true
    // maximum (minimum).
    int best = 0;
    for (int i = 0; i < count; i++)
        if (descending ? out_quals[i] > best : out_quals[i] < best)
            best = out_quals[i];
    return best;
}

// Distils the members (sorted by index; the array is consumed) into classes,
// in extraction order; positions[x] receives the class position of each
// member x. Returns the number of classes. Works in place in the engine's
// scratch arrays: no allocation.
int electre::distill(int* members, int count, bool descending, int* positions)
{
    int classes = 0;
    int* const D = distillate_set.data();
    int* const Q = qual_scratch.data();
    while (count > 0) {
        std::copy(members, members + count, D);
        int size = count;
        double lambda =
            size < 2 ? 0.0 : largest_credibility(D, size, std::numeric_limits<double>::infinity());
        while (size > 1) {
            const double t = lambda - s(lambda);
            const double next = largest_credibility(D, size, t);
            const int best = qualify(D, size, next, descending, Q);
            int kept = 0;
            for (int i = 0; i < size; i++)
                if (Q[i] == best)
                    D[kept++] = D[i];
            size = kept;
            lambda = next;
            if (next == 0.0)
                break;
        }
        // The distillate is one class; the rest goes on.
        int rest = 0;
        for (int i = 0, k = 0; i < count; i++) {
            if (k < size && members[i] == D[k]) {
                positions[members[i]] = classes;
                k++;
            } else {
                members[rest++] = members[i];
            }
        }
        count = rest;
        classes++;
    }
    return classes;
}

std::vector<std::set<int>> electre::distillate(std::set<int> A, bool descending)
{
    std::vector<int> members(A.begin(), A.end());
    std::vector<int> positions(get_no_alts(), -1);
    const int classes = distill(members.data(), static_cast<int>(members.size()), descending,
                                positions.data());
    std::vector<std::set<int>> result(classes);
    for (int x : A)
        result[positions[x]].insert(x);
    return result;
}

int electre::calculate_qualifications(std::set<int> D, std::vector<int>& quals_out,
                                      double lambda, bool descending)
{
    const std::vector<int> members(D.begin(), D.end());
    quals_out.assign(members.size(), 0);
    return qualify(members.data(), static_cast<int>(members.size()), lambda, descending,
                   quals_out.data());
}

// Writes `classes` classes into the collection from the class position of
// each alternative, and caches the ranks.
void electre::set_collection(std::vector<std::set<int>>& collection, RankCache& cache,
                             const std::vector<int>& positions, int classes)
{
    const int n = get_no_alts();
    collection.resize(classes);
    for (std::set<int>& c : collection)
        c.clear();
    for (int x = 0; x < n; x++) {
        // Members arrive in increasing order: insert at the end.
        collection[positions[x]].insert(collection[positions[x]].end(), x);
        cache.rank[x] = positions[x] + 1;
    }
    cache.classes = collection.data();
    cache.count = collection.size();
}

// Class positions of the collection's members (-1 for none); returns false
// when the collection does not place every alternative exactly once.
static bool positions_of(const std::vector<std::set<int>>& collection, std::vector<int>& pos)
{
    std::fill(pos.begin(), pos.end(), -1);
    const int n = static_cast<int>(pos.size());
    bool complete = true;
    for (size_t k = 0; k < collection.size(); k++)
        for (int x : collection[k]) {
            if (x < 0 || x >= n || pos[x] != -1)
                complete = false;
            else
                pos[x] = static_cast<int>(k);
        }
    for (int x = 0; x < n; x++)
        if (pos[x] == -1)
            complete = false;
    return complete;
}

void electre::combine_distillations()
{
    const int n = get_no_alts();
    // Read the positions from the collections themselves, so the combination
    // always describes what the collections hold.
    bool down_ok = positions_of(downward_distillation, down_pos);
    bool up_ok = positions_of(upward_distillation, up_pos);
    for (int x = 0; x < n; x++) {
        down_cache.rank[x] = down_ok ? down_pos[x] + 1 : 0;
        up_cache.rank[x] = up_ok ? up_pos[x] + 1 : 0;
    }
    down_cache.classes = downward_distillation.data();
    down_cache.count = downward_distillation.size();
    up_cache.classes = upward_distillation.data();
    up_cache.count = upward_distillation.size();
    const int* const rd = down_pos.data();
    const int* const ru = up_pos.data();

    // x is preferred to y when one distillation puts x before y and the
    // other does not put y before x.
    for (int x = 0; x < n; x++) {
        int wins = 0;
        for (int y = 0; y < n; y++) {
            if (y == x)
                continue;
            const bool down_xy = rd[x] < rd[y], down_yx = rd[y] < rd[x];
            const bool up_xy = ru[x] < ru[y], up_yx = ru[y] < ru[x];
            const bool preferred = (down_xy && ru[x] <= ru[y]) || (up_xy && rd[x] <= rd[y]);
            const double r1 = down_xy && down_yx ? 1.0 : 0.0;
            const double r2 = up_xy && up_yx ? 1.0 : 0.0;
            const double r3 = preferred && down_yx ? 1.0 : 0.0;
            const double r4 = preferred && up_yx ? 1.0 : 0.0;
            assert(r1 == 0.0);
            assert(r2 == 0.0);
            assert(r3 == 0.0);
            assert(r4 == 0.0);
            if (preferred)
                wins++;
        }
        score[x] = wins;
    }

    // Final preorder: decreasing score, equal scores in one class. class_of
    // marks the scores present, then maps each to its class position.
    std::fill(class_of.begin(), class_of.end(), 0);
    for (int x = 0; x < n; x++)
        class_of[score[x]] = 1;
    int classes = 0;
    for (int sc = n - 1; sc >= 0; sc--)
        if (class_of[sc])
            class_of[sc] = ++classes; // 1-based until used
    for (int x = 0; x < n; x++)
        order[x] = class_of[score[x]] - 1;
    set_collection(final_preorder, final_cache, order, classes);

    // Median preorder: each final class split by |rd - ru|, smaller
    // differences first.
    int median_classes = 0;
    for (int k = 0; k < classes; k++) {
        std::fill(class_of.begin(), class_of.end(), 0);
        for (int x : final_preorder[k])
            class_of[std::abs(rd[x] - ru[x])] = 1;
        for (int diff = 0; diff < n; diff++)
            if (class_of[diff])
                class_of[diff] = ++median_classes;
        for (int x : final_preorder[k])
            order[x] = class_of[std::abs(rd[x] - ru[x])] - 1;
    }
    set_collection(median_preorder, median_cache, order, median_classes);
}

void electre::compute_maximin()
{
    const int n = get_no_alts();
    for (int i = 0; i < n; i++)
        order[i] = i;
    const std::vector<double>& mc = min_concordance;
    std::sort(order.begin(), order.end(), [&mc](int a, int b) {
        return mc[a] > mc[b] || (mc[a] == mc[b] && a < b);
    });
    int classes = 0;
    for (int i = 0; i < n; i++) {
        if (i == 0 || mc[order[i]] != mc[order[i - 1]])
            classes++;
        class_of[order[i]] = classes - 1;
    }
    set_collection(final_preorder, final_cache, class_of, classes);
}

// Ranks come from the cache the engine wrote with the collection; a
// collection stored anew from outside is searched instead.
int electre::rank_in(const std::vector<std::set<int>>& collection, const RankCache& cache,
                     int a)
{
    if (cache.classes == collection.data() && cache.count == collection.size() && a >= 0 &&
        a < static_cast<int>(cache.rank.size()) && cache.rank[a] > 0)
        return cache.rank[a];
    for (size_t k = 0; k < collection.size(); k++)
        if (collection[k].count(a))
            return static_cast<int>(k) + 1;
    assert(0);
    return 0;
}

int electre::get_downrank(int a) const
{
    return rank_in(downward_distillation, down_cache, a);
}

int electre::get_uprank(int a) const
{
    return rank_in(upward_distillation, up_cache, a);
}

int electre::get_final_preorderrank(int a) const
{
    return rank_in(final_preorder, final_cache, a);
}

int electre::get_preorderrank(int a) const
{
    return rank_in(median_preorder, median_cache, a);
}

bool electre::are_incomparable(int a1, int a2) const
{
    assert(a1 >= 0);
    assert(a2 >= 0);
    assert(a1 < get_no_alts());
    assert(a2 < get_no_alts());
    if (a1 == a2)
        return false;
    const int u1 = get_uprank(a1), u2 = get_uprank(a2);
    const int d1 = get_downrank(a1), d2 = get_downrank(a2);
    return (u1 < u2 && d1 > d2) || (u1 > u2 && d1 < d2);
}

void electre::print(FILE* f)
{
    fprintf(f, "ALT\n");
    for (electre_alternative* a : alternatives) {
        if (a)
            a->print(f);
        else
            fprintf(f, "NULL\n");
    }
    print_preorders(f);
}

void electre::print_preorders(FILE* f)
{
    const struct
    {
        const char* heading;
        const std::vector<std::set<int>>* classes;
    } sections[] = {
        {"Descending (downward) distillations:", &downward_distillation},
        {"Ascending (upward) distillations:", &upward_distillation},
        {"Final partial preorder:", &final_preorder},
        {"Median complete preorder:", &median_preorder},
    };
    for (const auto& section : sections) {
        fprintf(f, "%s\n", section.heading);
        for (size_t k = 0; k < section.classes->size(); k++) {
            fprintf(f, "\t[%d]: ", static_cast<int>(k) + 1);
            for (int x : (*section.classes)[k])
                fprintf(f, "%s ", alternatives[x]->name.c_str());
            fprintf(f, "\n");
        }
    }
}

// ---------------------------------------------------------------- ELECTRE TRI

electre_tri::electre_tri(int num_cl, int noc, int noa)
    : electre_base(noa, noc), num_classes(num_cl), weight_sum(0.0)
{
    assert(num_cl > 0);
    assignments.assign(noa, 0);
    profiles.assign(num_cl - 1, nullptr);
    class_names.assign(num_cl, std::string());
}

electre_tri::~electre_tri()
{
    for (electre_alternative* b : profiles)
        delete b;
}

void electre_tri::set_profile(int alt_index, electre_alternative* b)
{
    assert(alt_index >= 0 & alt_index < num_classes-1);
    delete profiles[alt_index];
    profiles[alt_index] = b;
}

void electre_tri::set_class_name(int index, const std::string& s)
{
    assert(index >= 0 & index < num_classes);
    class_names[index] = s;
}

double electre_tri::sigma(const electre_alternative* x, const electre_alternative* y) const
{
    const int m = get_no_crit();
    double sum = 0.0;
    for (int j = 0; j < m; j++)
        sum += criteria[j]->weight * partial_concordance(criteria[j], x->values[j], y->values[j]);
    const double C = sum / weight_sum;
    double S = C;
    for (int j = 0; j < m; j++) {
        if (!criteria[j]->has_veto)
            continue;
        const double D = partial_discordance(criteria[j], x->values[j], y->values[j]);
        if (D > C)
            S = S * ((1.0 - D) / (1.0 - C));
    }
    return S;
}

void electre_tri::analyze()
{
    weight_sum = sum_of_weights(criteria);
    const int n = get_no_alts();
    for (int i = 0; i < n; i++) {
        const electre_alternative* a = alternatives[i];
        if (optimistic) {
            // From the worst profile up: stop below the first profile that is
            // strictly preferred to a.
            int k = 0;
            while (k != num_classes - 1) {
                const electre_alternative* b = profiles[k];
                if (sigma(b, a) >= lambda && sigma(a, b) < lambda)
                    break;
                k++;
            }
            assign_to_class(i, k);
        } else {
            // From the best profile down: stop above the first profile a
            // outranks.
            int k = num_classes - 2;
            while (k != -1) {
                if (sigma(a, profiles[k]) >= lambda)
                    break;
                k--;
            }
            assign_to_class(i, k + 1);
        }
    }
}

void electre_tri::print(FILE* f)
{
    print_row(f, "ALT\t", criteria, [f](const electre_criterion* c) {
        fprintf(f, "%s(%s)", c->name.c_str(), c->ascending ? "a" : "d");
    });
    for (electre_alternative* a : alternatives) {
        if (a)
            a->print(f);
        else
            fprintf(f, "NULL\n");
    }
    print_row(f, "WEIGHT\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%f", c->weight); });
    print_row(f, "PROFILE\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%s", c->name.c_str()); });
    for (electre_alternative* b : profiles) {
        if (b)
            b->print(f);
        else
            fprintf(f, "NULL\n");
    }
    print_row(f, "THRESHOLD\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%s", c->name.c_str()); });
    print_row(f, "P\t", criteria, [f](const electre_criterion* c) {
        fprintf(f, "%f,%f", c->pref_th_pros, c->pref_th_direct);
    });
    print_row(f, "Q\t", criteria, [f](const electre_criterion* c) {
        fprintf(f, "%f,%f", c->indif_th_pros, c->indif_th_direct);
    });
    print_row(f, "V\t", criteria, [f](const electre_criterion* c) {
        fprintf(f, "%f,%f", c->veto_th_pros, c->veto_th_direct);
    });
    fprintf(f, "CLASS\n");
    for (const std::string& name : class_names)
        fprintf(f, "%s\n", name.c_str());
}

void electre_tri::print_results(FILE* f)
{
    fprintf(f, "Alternative\tClass\n");
    for (size_t i = 0; i < alternatives.size(); i++)
        fprintf(f, "%s\t%s\n", alternatives[i]->name.c_str(),
                class_names[assignments[i]].c_str());
}

// ------------------------------------------------------------- kernels

const char* electre_matrix_kernels()
{
    return &matrix_kernels() == &baseline_kernels ? "baseline" : "avx2";
}

void electre_use_baseline_kernels(bool baseline)
{
    chosen_kernels.store(baseline ? &baseline_kernels : best_kernels(), std::memory_order_release);
}

#pragma GCC diagnostic pop

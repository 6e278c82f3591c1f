// The outranking engine. See electre.h for the classes and their contracts.
//
// Every formula is evaluated in one fixed order (sums over the criteria in
// index order, the partial concordance as ((ga + p) - gb) / (p - q), the
// credibility as C weakened criterion by criterion in index order) and the
// build forbids contracted multiply-adds: the distillation compares
// credibilities, so a different rounding could flip a ranking.
#include "electre.h"
#include "kernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>

// Several preconditions keep their historical texts, which combine the
// comparisons with a bitwise '&'; the report must quote them as written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"

using namespace electre_kernels;

namespace {

// Four weighted sums of packed partial concordances at once (independent,
// so they do not wait for one another), each from 0.0 in criterion order:
// sums[k] = the sum over j < m of w[j] * p[k][j * PACK].
inline void four_sums(const double* const p[4], const double* w, int m, double sums[4])
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int j = 0; j < m; j++) {
        s0 = s0 + w[j] * p[0][j * PACK];
        s1 = s1 + w[j] * p[1][j * PACK];
        s2 = s2 + w[j] * p[2][j * PACK];
        s3 = s3 + w[j] * p[3][j * PACK];
    }
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
    sums[3] = s3;
}

// Partial concordance c(a, b) on criterion c, given the raw measurements of a
// and b. The thresholds follow a's raw value; the orientation comes after.
inline double partial_concordance(const electre_criterion* c, double ga, double gb)
{
    const double q = indifference_at(c, ga);
    const double p = preference_at(c, ga);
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
    const double p = preference_at(c, ga);
    const double v = veto_at(c, ga);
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
void print_row(FILE* f, const char* heading, const std::vector<electre_criterion*>& criteria, Item item)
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

electre_criterion::electre_criterion(std::string& _name, std::string& _description, double _weight, bool _ascending,
                                     double _indif_th_pros, double _indif_th_direct, double _pref_th_pros,
                                     double _pref_th_direct, double _veto_th_pros, double _veto_th_direct)
    : name(_name), description(_description), weight(_weight), ascending(_ascending), indif_th_pros(_indif_th_pros),
      indif_th_direct(_indif_th_direct), pref_th_pros(_pref_th_pros), pref_th_direct(_pref_th_direct), has_veto(true),
      veto_th_pros(_veto_th_pros), veto_th_direct(_veto_th_direct)
{
    assert(_name.size() > 0);
}

electre_criterion::electre_criterion(std::string& _name, std::string& _description, double _weight, bool _ascending,
                                     double _indif_th_pros, double _indif_th_direct, double _pref_th_pros,
                                     double _pref_th_direct)
    : name(_name), description(_description), weight(_weight), ascending(_ascending), indif_th_pros(_indif_th_pros),
      indif_th_direct(_indif_th_direct), pref_th_pros(_pref_th_pros), pref_th_direct(_pref_th_direct), has_veto(false),
      veto_th_pros(0.0), veto_th_direct(0.0)
{
    assert(_name.size() > 0);
}

// -------------------------------------------------------------- alternative

electre_alternative::electre_alternative(std::string& n, std::string& d, int nc, double* _values)
    : no_crit(nc), values(_values)
{
    assert(nc > 0);
    assert(n.size() > 0);
    name = n;
    description = d;
}

electre_alternative::electre_alternative(electre_alternative& other)
    : name(other.name), description(other.description), no_crit(other.no_crit), values(new double[other.no_crit])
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
    return indifference_at(criteria[crit], x);
}

double electre_base::p(int crit, double x) const
{
    return preference_at(criteria[crit], x);
}

double electre_base::v(int crit, double x) const
{
    return veto_at(criteria[crit], x);
}

double electre_base::concordance(int crit_index, electre_alternative* a, electre_alternative* b) const
{
    assert(crit_index >= 0 & crit_index < get_no_crit() && a && b);
    return partial_concordance(criteria[crit_index], a->get_value(crit_index), b->get_value(crit_index));
}

double electre_base::discordance(int crit_index, electre_alternative* a, electre_alternative* b) const
{
    assert(crit_index >= 0 & crit_index < get_no_crit() && a && b);
    return partial_discordance(criteria[crit_index], a->get_value(crit_index), b->get_value(crit_index));
}

// ------------------------------------------------------------------ ranking

electre_ranking::electre_ranking(const std::vector<std::set<int>>& classes)
{
    int top = -1;
    for (const std::set<int>& c : classes) {
        for (int x : c) {
            member_list.push_back(x);
            top = std::max(top, x);
        }
        class_end.push_back(static_cast<int>(member_list.size()));
    }
    ranks.assign(top + 1, 0);
    for (size_t k = 0; k < classes.size(); k++)
        for (int x : classes[k])
            if (x >= 0 && ranks[x] == 0)
                ranks[x] = static_cast<int>(k) + 1;
}

electre_ranking::members electre_ranking::operator[](size_t k) const
{
    assert(k < class_end.size());
    const int* const all = member_list.data();
    return members(all + (k == 0 ? 0 : class_end[k - 1]), all + class_end[k]);
}

std::vector<std::set<int>> electre_ranking::sets() const
{
    std::vector<std::set<int>> out(size());
    for (size_t k = 0; k < size(); k++)
        for (int x : (*this)[k])
            out[k].insert(x);
    return out;
}

void electre_ranking::reserve(int n)
{
    member_list.reserve(n);
    class_end.reserve(n);
    ranks.reserve(n);
}

void electre_ranking::assign(const int* position, int n, int classes)
{
    // Counting sort by class: members in increasing order within a class.
    class_end.assign(classes, 0);
    for (int x = 0; x < n; x++)
        class_end[position[x]]++;
    int start = 0;
    for (int k = 0; k < classes; k++) {
        const int size = class_end[k];
        class_end[k] = start;
        start += size;
    }
    member_list.resize(n);
    ranks.resize(n);
    for (int x = 0; x < n; x++) {
        member_list[class_end[position[x]]++] = x;
        ranks[x] = position[x] + 1;
    }
}

// ---------------------------------------------------------------- ELECTRE III

namespace {

// Distillates of at most this many members are scanned pair by pair; larger
// ones row by row over the padded rows, in vectors.
const int SMALL_DISTILLATE = 8;

// The rank a getter reports: a class number, or the assertion "0" for an
// alternative in no class.
int known_rank(int rank)
{
    if (rank == 0)
        assert(0);
    return rank;
}

} // namespace

electre::electre(int noa, int noc, double _s_slope, double _s_intercept)
    : electre_base(noa, noc), s_slope(_s_slope), s_intercept(_s_intercept), concordance_matrix(nullptr),
      credibility_matrix(nullptr), weight_sum(0.0), maximin_rule(0.0)
{
    const size_t n = static_cast<size_t>(noa);
    concordance_matrix = new double[n * n]();
    credibility_matrix = new double[n * n]();
    // Two vectors of four lanes at a time in the row scans.
    stride = (noa + 7) / 8 * 8;
    const size_t padded = n * stride;
    columns.assign(static_cast<size_t>(noc) * stride, 0.0);
    for (std::vector<double>* m : {&concordance_rows, &credibility_rows, &s_rows, &s_columns, &p_rows, &p_columns})
        m->assign(padded, 0.0);
    d_list.resize(stride + 1); // the kernels list members without branches
    d_mask.assign(stride, 0);
    remaining.resize(stride + 1);
    r_mask.assign(stride, 0);
    scan_rows.resize(stride + 1); // the kernels list rows without branches
    lost_tops.assign(stride, 0);
    lost_cuts.assign(stride, 0);
    row_scratch.resize(n);
    quals.resize(n);
    for (std::vector<double>* v :
         {&r_tops, &r_cuts, &r_cut_levels, &first_tops, &first_cuts, &first_cut_levels, &whole_tops, &whole_cuts})
        v->assign(stride, 0.0);
    whole_quals.assign(stride, 0);
    r_quals.assign(stride, 0.0);
    first_quals.assign(stride, 0.0);
    down_pos.resize(n);
    up_pos.resize(n);
    score.resize(n);
    final_pos.resize(n);
    median_pos.resize(n);
    marks.resize(n + 2);
    order.resize(n);
    for (electre_ranking* r : {&downward_distillation, &upward_distillation, &final_preorder, &median_preorder})
        r->reserve(noa);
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
    calculate_credibility_matrix();
    calculate_distillations();
    combine_distillations();
}

void electre::calculate_concordance_matrix()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    min_concordance.resize(n);
    double* const C = concordance_rows.data();
    std::fill(concordance_rows.begin(), concordance_rows.end(), 0.0);

    // Criterion by criterion, so each pair's sum still runs over the
    // criteria in index order. The kernel is partial_concordance() with the
    // thresholds of the first alternative hoisted and the three cases
    // selected without branches (random data mispredicts them), over padded
    // rows; the diagonal is computed too and overwritten.
    orient_columns();
    const MatrixKernels& kernels = matrix_kernels();
    for (int j = 0; j < m; j++)
        kernels.add_concordances(C, stride, stride, m, false, columns.data() + static_cast<size_t>(j) * stride, n,
                                 criteria[j]);
    // The maximin rule reads only each row's smallest concordance: the
    // division by the weight sum is then made once per row, not per pair.
    kernels.finish_concordances(C, stride, n, weight_sum, maximin_rule == 0.0, min_concordance.data(),
                                concordance_matrix);
}

// The measurements criterion by criterion into `columns`, negated where
// smaller is better (the padding stays 0).
void electre::orient_columns()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    for (int b = 0; b < n; b++) {
        const double* values = alternatives[b]->values;
        for (int j = 0; j < m; j++)
            columns[static_cast<size_t>(j) * stride + b] = values[j];
    }
    for (int j = 0; j < m; j++)
        if (!criteria[j]->ascending)
            for (int b = 0; b < n; b++)
                columns[static_cast<size_t>(j) * stride + b] = -columns[static_cast<size_t>(j) * stride + b];
}

void electre::calculate_discordance_matrices()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    const size_t nn = static_cast<size_t>(n) * n;
    if (discordance_matrices.empty())
        for (int j = 0; j < m; j++)
            discordance_matrices.push_back(new double[nn]());
    orient_columns();
    const MatrixKernels& kernels = matrix_kernels();
    for (int j = 0; j < m; j++) {
        double* D = discordance_matrices[j];
        if (!criteria[j]->has_veto) {
            std::fill(D, D + nn, 0.0);
            continue;
        }
        kernels.discordances(D, nullptr, nullptr, n, columns.data() + static_cast<size_t>(j) * stride, n, criteria[j]);
    }
}

void electre::calculate_credibility_matrix()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    // The concordance matrix into padded rows, and the credibility from it.
    double* const C = concordance_rows.data();
    double* const S = credibility_rows.data();
    for (int a = 0; a < n; a++) {
        const double* row = concordance_matrix + static_cast<size_t>(a) * n;
        std::copy(row, row + n, C + static_cast<size_t>(a) * stride);
        std::copy(row, row + n, S + static_cast<size_t>(a) * stride);
        S[static_cast<size_t>(a) * stride + a] = 1.0;
    }

    // Criterion by criterion, so each pair is still weakened in index order
    // of the criteria; criteria without veto never weaken anything.
    orient_columns();
    const MatrixKernels& kernels = matrix_kernels();
    for (int j = 0; j < m; j++)
        if (criteria[j]->has_veto)
            kernels.discordances(nullptr, S, C, stride, columns.data() + static_cast<size_t>(j) * stride, n,
                                 criteria[j]);
    for (int a = 0; a < n; a++) {
        const double* row = S + static_cast<size_t>(a) * stride;
        std::copy(row, row + n, credibility_matrix + static_cast<size_t>(a) * n);
    }
}

// The credibility matrix as the distillations read it: padded rows with the
// diagonal 0 (a pair of one alternative is never looked at, and 0 neither
// raises a largest credibility nor lies above a cut level), its transpose,
// and the preference matrix with its transpose.
void electre::prepare_exploitation(const double* S, int row_length)
{
    const int n = get_no_alts();
    for (int x = 0; x < n; x++)
        std::copy(S + static_cast<size_t>(x) * row_length, S + static_cast<size_t>(x) * row_length + n,
                  s_rows.begin() + static_cast<size_t>(x) * stride);
    prepare_exploitation_rows();
}

void electre::prepare_exploitation_rows()
{
    const int n = get_no_alts();
    for (int x = 0; x < n; x++) {
        double* const row = s_rows.data() + static_cast<size_t>(x) * stride;
        row[x] = 0.0;
        std::fill(row + n, row + stride, 0.0);
    }
    // What both distillations start from comes with the matrices: the first
    // cut below the largest credibility, each row's largest credibility
    // below it (with the transpose) and the qualifications there (with the
    // preferences).
    const MatrixKernels& kernels = matrix_kernels();
    const double top = kernels.largest_value(s_rows.data(), static_cast<size_t>(n) * stride);
    whole_below = top - s(top);
    kernels.transpose(s_rows.data(), stride, n, s_columns.data(), whole_below, whole_cuts.data());
    whole_level = 0.0;
    for (int x = 0; x < n; x++)
        whole_level = whole_cuts[x] > whole_level ? whole_cuts[x] : whole_level;
    kernels.preferences(s_rows.data(), s_columns.data(), p_rows.data(), p_columns.data(), stride, n, s_slope,
                        s_intercept, whole_tops.data(), whole_level, whole_quals.data());
}

// Makes the members (in increasing order) the distillate at hand.
void electre::set_distillate(const int* members, int count)
{
    std::fill(d_mask.begin(), d_mask.end(), 0);
    for (int i = 0; i < count; i++) {
        d_list[i] = members[i];
        d_mask[members[i]] = ~std::uint64_t(0);
    }
    d_size = count;
}

// Keeps in the distillate the members whose qualification is `best`.
void electre::keep_in_distillate(int best)
{
    int kept = 0;
    for (int i = 0; i < d_size; i++) {
        const int x = d_list[i];
        if (quals[x] == best)
            d_list[kept++] = x;
        else
            d_mask[x] = 0;
    }
    d_size = kept;
}

// The columns the distillate's members occupy, in whole groups of 8.
void electre::distillate_span(int* from, int* to) const
{
    *from = d_size > 0 ? d_list[0] / 8 * 8 : 0;
    *to = d_size > 0 ? (d_list[d_size - 1] / 8 + 1) * 8 : 0;
}

// For the listed rows, the largest credibility strictly below `below` among
// the distillate's members, into out[x].
void electre::scan_rows_below(const int* rows, int count, double below, double* out) const
{
    int from, to;
    distillate_span(&from, &to);
    matrix_kernels().row_maxima(s_rows.data(), stride, rows, count, d_mask.data(), from, to, below, out);
}

// Largest S(x, y) strictly below `below` over the ordered pairs of distinct
// members of the distillate; 0.0 when there is none.
double electre::largest_credibility(double below)
{
    // Credibilities are never negative, so 0.0 is both the start and the
    // answer when no pair qualifies; the diagonal is 0.
    double best = 0.0;
    if (d_size <= SMALL_DISTILLATE) {
        for (int i = 0; i < d_size; i++) {
            const double* row = s_rows.data() + static_cast<size_t>(d_list[i]) * stride;
            for (int k = 0; k < d_size; k++) {
                const double s = row[d_list[k]];
                const double c = select(s < below, s, 0.0);
                best = c > best ? c : best;
            }
        }
        return best;
    }
    double* const found = row_scratch.data();
    scan_rows_below(d_list.data(), d_size, below, found);
    for (int i = 0; i < d_size; i++)
        best = found[d_list[i]] > best ? found[d_list[i]] : best;
    return best;
}

// Qualifications of the distillate's members at cut level lambda into
// quals[x]; returns the best one. x is preferred to y at this level when
// P(x, y) > lambda: a strength of x, a weakness of y.
int electre::qualify(double lambda, bool descending)
{
    int* const out = quals.data();
    if (d_size > SMALL_DISTILLATE) {
        int from, to;
        distillate_span(&from, &to);
        matrix_kernels().qualifications(p_rows.data(), p_columns.data(), stride, d_list.data(), d_size, d_mask.data(),
                                        from, to, lambda, out);
    } else {
        for (int i = 0; i < d_size; i++)
            out[d_list[i]] = 0;
        for (int i = 0; i < d_size; i++) {
            const int x = d_list[i];
            const double* row = p_rows.data() + static_cast<size_t>(x) * stride;
            const double* col = p_columns.data() + static_cast<size_t>(x) * stride;
            int qual_x = 0;
            for (int k = i + 1; k < d_size; k++) {
                const int y = d_list[k];
                const int x_over_y = row[y] > lambda;
                const int y_over_x = col[y] > lambda;
                qual_x += x_over_y - y_over_x;
                out[y] += y_over_x - x_over_y;
            }
            out[x] += qual_x;
        }
    }
    return best_of(descending);
}

// The best qualification of the distillate's members (largest when
// descending, smallest when ascending). The qualifications sum to 0, so a
// running best from 0 finds the true maximum (minimum).
int electre::best_of(bool descending) const
{
    int best = 0;
    for (int i = 0; i < d_size; i++) {
        const int q = quals[d_list[i]];
        if (descending ? q > best : q < best)
            best = q;
    }
    return best;
}

// ---- The remainder of a distillation.
//
// Each extraction starts on the whole remainder R (all members not yet
// extracted): from its largest credibility, the first cut level below it,
// the qualifications of R at that level. One extraction usually removes a
// few members and leaves the next one the same levels, so what each needs
// is kept per row of R from one extraction to the next and updated for the
// removed members only:
//   r_tops[x]     largest credibility of x's row in R;
//   r_cuts[x]     largest credibility of x's row in R strictly below
//                 r_cut_levels[x] (a cut level, or -inf: unknown);
//   r_quals[x]    qualification of x in R at r_qual_level, when
//                 r_quals_known.
// All are exact values of R, as a scan would find them now.

// R becomes the members (in increasing order; the distillate at hand too).
// `tops`, when given, holds each member's largest credibility in R, which
// then needs no scan.
void electre::start_remainder(const int* members, int count, const double* tops)
{
    set_distillate(members, count);
    if (tops)
        for (int i = 0; i < count; i++)
            r_tops[members[i]] = tops[members[i]];
    else
        scan_rows_below(members, count, std::numeric_limits<double>::infinity(), r_tops.data());
    r_top = 0.0;
    for (int i = 0; i < count; i++) {
        r_cut_levels[members[i]] = -std::numeric_limits<double>::infinity();
        r_top = r_tops[members[i]] > r_top ? r_tops[members[i]] : r_top;
    }
    r_quals_known = false;
}

// The largest credibility of R strictly below `below` (the distillate at
// hand is R). A row's known value serves when it was found for a level at
// or above `below` and lies below `below` itself: nothing of the row lies
// between the two levels then.
double electre::remainder_cut(double below)
{
    int from, to;
    distillate_span(&from, &to);
    int* const rows = scan_rows.data();
    int count = 0;
    double best = matrix_kernels().remainder_cuts(r_tops.data(), r_cuts.data(), r_cut_levels.data(), d_mask.data(),
                                                  from, to, below, rows, &count);
    scan_rows_below(rows, count, below, r_cuts.data());
    for (int i = 0; i < count; i++) {
        const int x = rows[i];
        r_cut_levels[x] = below;
        best = r_cuts[x] > best ? r_cuts[x] : best;
    }
    return best;
}

// The qualifications of R at level lambda, the largest credibility of R
// strictly below `below`, into r_quals (the distillate at hand is R). The
// qualifications kept for a level at or above lambda and below `below`
// serve: no credibility of R lies above lambda and below `below`, so none
// lies between the two levels, and a preference (a credibility or 0)
// exceeds one exactly when it exceeds the other.
void electre::remainder_qualify(double lambda, double below)
{
    if (r_quals_known && (r_qual_level == lambda || (lambda <= r_qual_level && r_qual_level < below))) {
        r_qual_level = lambda;
        return;
    }
    qualify(lambda, false);
    for (int i = 0; i < d_size; i++)
        r_quals[d_list[i]] = quals[d_list[i]];
    r_qual_level = lambda;
    r_quals_known = true;
}

// The distillate (R at hand) keeps the members of R of the best
// qualification at level lambda, the largest credibility of R strictly
// below `below`.
void electre::keep_remainder(double lambda, double below, bool descending)
{
    remainder_qualify(lambda, below);
    int from, to;
    distillate_span(&from, &to);
    d_size = matrix_kernels().keep_best(r_quals.data(), d_mask.data(), from, to, descending, d_list.data());
}

// Takes the distillate at hand (a class just extracted, marked in d_mask)
// out of R, the members[0..count) before, and updates what is kept per
// row; returns the size of R after, in members. R becomes the distillate.
int electre::shrink_remainder(int* members, int count, int* positions, int position)
{
    if (d_size == count) {
        for (int i = 0; i < count; i++) {
            positions[members[i]] = position;
            d_mask[members[i]] = 0;
        }
        d_size = 0;
        return 0;
    }
    // A row whose largest credibility (below a cut) lay in the class is
    // looked at again; the qualifications lose the class's strengths and
    // weaknesses. Over the columns of R before: the rows of the class (and
    // of non-members among them) are updated too, and never read.
    const int from = members[0] / 8 * 8, to = (members[count - 1] / 8 + 1) * 8;
    const MatrixKernels& kernels = matrix_kernels();
    for (int k = 0; k < d_size; k++) {
        const size_t at = static_cast<size_t>(d_list[k]) * stride;
        kernels.drop_member(s_columns.data() + at, p_columns.data() + at, p_rows.data() + at, from, to, r_tops.data(),
                            r_cuts.data(), r_qual_level, lost_tops.data(), lost_cuts.data(), r_quals.data(), k == 0);
    }
    // The class's positions; then one pass over R's columns: the rest, in
    // order, as R and as the distillate, with the rows to scan again, and
    // the largest credibility of the others.
    for (int i = 0; i < d_size; i++)
        positions[d_list[i]] = position;
    int rest = 0, stale = 0;
    double top = kernels.shrink_columns(r_mask.data(), d_mask.data(), lost_tops.data(), lost_cuts.data(), r_tops.data(),
                                        r_cuts.data(), r_cut_levels.data(), from, to, members, d_list.data(), &rest,
                                        scan_rows.data(), &stale);
    d_size = rest;
    scan_rows_below(scan_rows.data(), stale, std::numeric_limits<double>::infinity(), r_tops.data());
    for (int i = 0; i < stale; i++)
        top = r_tops[scan_rows[i]] > top ? r_tops[scan_rows[i]] : top;
    r_top = top;
    return rest;
}

// Distils the members (sorted by index) into classes, in extraction order;
// positions[x] receives the class position of each member x. Returns the
// number of classes. With `shared`, the members are every alternative and
// the remainder's state after the first cut was saved in first_state: both
// distillations start from it. A watch may stop it early (see
// DistillationWatch). In the engine's scratch arrays: no allocation.
int electre::distill(const int* members, int count, bool descending, int* positions, bool shared,
                     const DistillationWatch* watch)
{
    int* const R = remaining.data();
    std::copy(members, members + count, R);
    if (shared) {
        set_distillate(R, count);
        restore_first_state();
    } else {
        start_remainder(R, count);
    }
    int watched = watch ? watch->watched : -1;
    const bool dominance = watched >= 0 && !descending && (watch->dominators || watch->top_when_dominant);
    // The members that may dominate watched, in index order (d_mask tells
    // which are still in R).
    int* const dominators = dominator_list.data();
    int dominator_count = 0;
    if (dominance)
        for (int i = 0; i < count; i++) {
            dominated[R[i]] = 0;
            dominance_failed[R[i]] = -1;
            dominators[dominator_count] = R[i];
            dominator_count += watch->dominators && watch->dominators[R[i]] && R[i] != watched;
        }
    int ahead_done = 0;
    int classes = 0;
    // No later cut lies above the last first cut: the remainder only
    // shrinks, so its largest credibility and the level below it do too.
    double cap = std::numeric_limits<double>::infinity();
    while (count > 0) {
        // The distillate is the remainder here (d_mask marks its members).
        std::copy(d_mask.begin(), d_mask.end(), r_mask.begin());
        if (dominance && watched >= 0) {
            for (int i = 0; i < dominator_count; i++) {
                const int x = dominators[i];
                if (d_mask[x] != 0 && dominates(x, watched, R, count, cap, &dominance_failed[x]))
                    return WATCH_OUT;
            }
            if (watch->top_when_dominant) {
                bool all = true;
                for (int i = 0; i < count && all; i++) {
                    const int y = R[i];
                    if (y == watched || dominated[y])
                        continue;
                    all = dominates(watched, y, R, count, cap, &dominance_failed[y]);
                    dominated[y] = all;
                }
                if (all)
                    return WATCH_FIRST;
            }
        }
        if (d_size > 1) {
            // The first cut on R, then further cuts inside the distillate,
            // each below the last, down to level 0 at the lowest: the
            // qualifications are still taken there, then the distillation
            // stops.
            const double below = r_top - s(r_top);
            double lambda = remainder_cut(below);
            cap = lambda;
            keep_remainder(lambda, below, descending);
            while (d_size > 1 && lambda != 0.0) {
                const double next = largest_credibility(lambda - s(lambda));
                keep_in_distillate(qualify(next, descending));
                lambda = next;
            }
        }
        // The distillate is one class; the rest goes on.
        if (watched >= 0) {
            if (d_mask[watched] == 0) {
                for (int i = 0; i < d_size; i++) {
                    if (watch->rivals && watch->rivals[d_list[i]] <= watch->rivals[watched])
                        return WATCH_OUT;
                    if (watch->ahead)
                        ahead_done += watch->ahead[d_list[i]];
                }
            } else {
                if (watch->ahead && watch->ahead_ties)
                    for (int i = 0; i < d_size; i++)
                        ahead_done += watch->ahead[d_list[i]];
                if (watch->ahead && ahead_done < watch->ahead_count)
                    return WATCH_OUT;
                watched = -1;
            }
        }
        count = shrink_remainder(R, count, positions, classes);
        classes++;
        if (watch && watch->scores && watched < 0 && count > 0) {
            assert(positions == down_pos.data());
            const int verdict = score_bounds(watch->watched, classes);
            if (verdict != 0)
                return verdict;
        }
        if (watch && classes == watch->classes)
            break;
    }
    return classes;
}

bool electre::dominates(int x, int z, const int* members, int count, double cap, int* failed) const
{
    const double* const row_x = p_rows.data() + static_cast<size_t>(x) * stride;
    const double* const row_z = p_rows.data() + static_cast<size_t>(z) * stride;
    const double* const column_x = p_columns.data() + static_cast<size_t>(x) * stride;
    const double* const column_z = p_columns.data() + static_cast<size_t>(z) * stride;
    // column_x[y] = P(y, x). u counts at every level up to `cap` that v
    // counts at.
    auto covers = [cap](double u, double v) { return u > cap || u >= v; };
    const double pair = row_x[z];
    if (!covers(pair, row_z[x])) {
        *failed = -1;
        return false;
    }
    // Below P(x, z), when z is never preferred to x, the pair itself gives
    // x two more than z. Each member y that gives z one more than x at some
    // levels (up to cap) costs one of those two when all of those levels
    // lie below P(x, z), and is fatal otherwise.
    const int allowed = row_z[x] == 0.0 ? 2 : 0;
    auto cost = [&](int y) {
        int c = 0;
        if (!covers(row_x[y], row_z[y]))
            c += row_z[y] <= pair || cap < pair ? 1 : 3;
        if (!covers(column_z[y], column_x[y]))
            c += column_x[y] <= pair || cap < pair ? 1 : 3;
        return c;
    };
    // The member that failed last time first: it usually fails again.
    const int last = *failed;
    if (last >= 0 && d_mask[last] != 0 && last != x && last != z && cost(last) > allowed)
        return false;
    int spent = 0;
    for (int i = 0; i < count; i++) {
        const int y = members[i];
        if (y == x || y == z)
            continue;
        spent += cost(y);
        if (spent > allowed) {
            *failed = y;
            return false;
        }
    }
    return true;
}

// The preference score of x (the number of alternatives x is preferred to:
// nowhere after and somewhere before) is known once x is extracted: one not
// extracted yet lies after it in this distillation. One not extracted yet
// is preferred at most to those not extracted yet that lie no higher in the
// ascending distillation, and its class is at least `extracted`.
int electre::score_bounds(int a, int extracted)
{
    const int n = get_no_alts();
    const int* const rd = down_pos.data();
    const int* const ru = up_pos.data();
    int* const below = position_counts.data(); // below[r]: not extracted, ascending position r or after
    int* const known = position_counts.data() + n + 1;
    std::fill(below, below + n + 1, 0);
    int known_count = 0;
    for (int y = 0; y < n; y++) {
        if (rd[y] < 0)
            below[ru[y]]++;
        else
            known[known_count++] = y;
    }
    for (int r = n - 1; r >= 0; r--)
        below[r] += below[r + 1];
    auto known_score = [&](int x) {
        int score_x = below[ru[x]];
        for (int i = 0; i < known_count; i++) {
            const int y = known[i];
            score_x += rd[x] <= rd[y] && ru[x] <= ru[y] && (rd[x] < rd[y] || ru[x] < ru[y]);
        }
        return score_x;
    };
    const int own = known_score(a);
    const int spread = std::abs(rd[a] - ru[a]);
    for (int i = 0; i < known_count; i++) {
        const int x = known[i];
        if (x == a)
            continue;
        const int score_x = known_score(x);
        if (score_x > own || (score_x == own && std::abs(rd[x] - ru[x]) < spread))
            return WATCH_OUT;
    }
    for (int x = 0; x < n; x++) {
        if (rd[x] >= 0)
            continue;
        const int most = below[ru[x]] - 1;
        if (most < own)
            continue;
        const int least_spread = ru[x] < extracted ? extracted - ru[x] : 0;
        if (most > own || least_spread < spread)
            return 0;
    }
    return WATCH_FIRST;
}

void electre::save_first_state()
{
    first_tops = r_tops;
    first_cuts = r_cuts;
    first_cut_levels = r_cut_levels;
    first_quals = r_quals;
    first_qual_level = r_qual_level;
    first_quals_known = r_quals_known;
    first_top = r_top;
}

void electre::restore_first_state()
{
    r_tops = first_tops;
    r_cuts = first_cuts;
    r_cut_levels = first_cut_levels;
    r_quals = first_quals;
    r_qual_level = first_qual_level;
    r_quals_known = first_quals_known;
    r_top = first_top;
}

// Both distillations start on every alternative from the same largest
// credibility, the same first cut and the same qualifications there (the
// best of them differs): computed once and kept by save_first_state.
void electre::begin_distillations(int n)
{
    // The largest credibility of each whole row, the first cut with each
    // row's largest credibility below its level, and the qualifications at
    // the cut came with the matrices (prepare_exploitation_rows): no row is
    // scanned again.
    for (int i = 0; i < n; i++)
        order[i] = i;
    start_remainder(order.data(), n, whole_tops.data());
    if (n > 1) {
        assert(r_top - s(r_top) == whole_below);
        for (int x = 0; x < n; x++) {
            r_cuts[x] = whole_cuts[x];
            r_cut_levels[x] = whole_below;
            r_quals[x] = whole_quals[x];
        }
        r_qual_level = whole_level;
        r_quals_known = true;
    }
    save_first_state();
}

void electre::calculate_distillations()
{
    const int n = get_no_alts();
    prepare_exploitation(credibility_matrix, get_no_alts());
    begin_distillations(n);
    int classes = distill(order.data(), n, true, down_pos.data(), true);
    downward_distillation.assign(down_pos.data(), n, classes);
    classes = distill(order.data(), n, false, up_pos.data(), true);
    // The ascending distillation extracts the worst class first.
    for (int i = 0; i < n; i++)
        up_pos[i] = classes - 1 - up_pos[i];
    upward_distillation.assign(up_pos.data(), n, classes);
}

std::vector<std::set<int>> electre::distillate(std::set<int> A, bool descending)
{
    prepare_exploitation(credibility_matrix, get_no_alts());
    const std::vector<int> members(A.begin(), A.end());
    std::vector<int> positions(get_no_alts(), -1);
    const int classes = distill(members.data(), static_cast<int>(members.size()), descending, positions.data(), false);
    std::vector<std::set<int>> result(classes);
    for (int x : A)
        result[positions[x]].insert(x);
    return result;
}

int electre::calculate_qualifications(std::set<int> D, std::vector<int>& quals_out, double lambda, bool descending)
{
    prepare_exploitation(credibility_matrix, get_no_alts());
    const std::vector<int> members(D.begin(), D.end());
    set_distillate(members.data(), static_cast<int>(members.size()));
    const int best = qualify(lambda, descending);
    quals_out.clear();
    for (int x : members)
        quals_out.push_back(quals[x]);
    return best;
}

void electre::combine_distillations()
{
    const int n = get_no_alts();
    // The positions as the collections hold them now (-1: in no class), so
    // the combination always describes what the collections hold.
    int* const rd = down_pos.data();
    int* const ru = up_pos.data();
    for (int x = 0; x < n; x++) {
        rd[x] = downward_distillation.rank(x) - 1;
        ru[x] = upward_distillation.rank(x) - 1;
    }

    // x is preferred to y when one distillation puts x before y and the
    // other does not put y before x: x is nowhere after y and somewhere
    // before it. The relation must be consistent: no distillation puts x
    // both before and after y; the assertions say which part failed.
    if (matrix_kernels().preference_scores(rd, ru, n, score.data()))
        for (int x = 0; x < n; x++)
            for (int y = 0; y < n; y++) {
                const bool down_xy = rd[x] < rd[y], down_yx = rd[y] < rd[x];
                const bool up_xy = ru[x] < ru[y], up_yx = ru[y] < ru[x];
                const bool preferred = (down_xy || up_xy) && !down_yx && !up_yx;
                const double r1 = down_xy && down_yx ? 1.0 : 0.0;
                const double r2 = up_xy && up_yx ? 1.0 : 0.0;
                const double r3 = preferred && down_yx ? 1.0 : 0.0;
                const double r4 = preferred && up_yx ? 1.0 : 0.0;
                assert(r1 == 0.0);
                assert(r2 == 0.0);
                assert(r3 == 0.0);
                assert(r4 == 0.0);
            }

    // Final preorder: decreasing score, equal scores in one class. marks
    // records the scores present, then maps each to its class number.
    int* const mark = marks.data();
    std::fill(marks.begin(), marks.end(), 0);
    for (int x = 0; x < n; x++)
        mark[score[x]] = 1;
    int classes = 0;
    for (int sc = n - 1; sc >= 0; sc--)
        if (mark[sc])
            mark[sc] = ++classes;
    for (int x = 0; x < n; x++)
        final_pos[x] = mark[score[x]] - 1;
    final_preorder.assign(final_pos.data(), n, classes);

    // Median preorder: each final class split by |rd - ru|, smaller
    // differences first.
    std::fill(marks.begin(), marks.end(), 0);
    int median_classes = 0;
    for (size_t k = 0; k < final_preorder.size(); k++) {
        const electre_ranking::members cls = final_preorder[k];
        for (int x : cls)
            mark[std::abs(rd[x] - ru[x])] = 1;
        for (int diff = 0; diff <= n; diff++)
            if (mark[diff])
                mark[diff] = ++median_classes;
        for (int x : cls)
            median_pos[x] = mark[std::abs(rd[x] - ru[x])] - 1;
        for (int x : cls)
            mark[std::abs(rd[x] - ru[x])] = 0;
    }
    median_preorder.assign(median_pos.data(), n, median_classes);
}

void electre::compute_maximin()
{
    // Decreasing smallest concordance, equal values in one class. The
    // number of alternatives with a larger value orders the alternatives
    // the same way, equal values alike; marks maps those numbers to dense
    // class numbers.
    const int n = get_no_alts();
    int* const mark = marks.data();
    std::fill(marks.begin(), marks.end(), 0);
    matrix_kernels().count_larger(min_concordance.data(), n, score.data());
    for (int a = 0; a < n; a++)
        mark[score[a]] = 1;
    int classes = 0;
    for (int k = 0; k < n; k++)
        if (mark[k])
            mark[k] = ++classes;
    for (int a = 0; a < n; a++)
        final_pos[a] = mark[score[a]] - 1;
    final_preorder.assign(final_pos.data(), n, classes);
}

void electre::reserve_weightings()
{
    const size_t n = static_cast<size_t>(get_no_alts());
    const size_t m = static_cast<size_t>(get_no_crit());
    partial_concordances.assign(n * m * stride, 0.0);
    size_t vetoes = 0;
    for (const electre_criterion* c : criteria)
        vetoes += c->has_veto;
    partial_discordances.assign(vetoes * n * stride, 0.0);
    largest_discordances.assign(n * stride, 0.0);
    weakened_pairs.assign(n * n, 0);
    pair_discordance_start.assign(n * n + 1, 0);
    pair_discordances.assign(vetoes * n * n, 0.0);
    weighted_sums.assign(2 * stride, 0.0);
    row_params.assign(5 * m, 0.0);
    first_members.assign(n, 0);
    row_witness.assign(n, 0);
    const bool maximin = maximin_rule != 0.0;
    lane_weights.assign(maximin ? m * stride : 0, 0.0);
    question_columns.assign(maximin ? 2 * n * stride : 0, 0.0);
    question_totals.assign(n, 0.0);
    question_own.assign(n, 0.0);
    rival_least.assign(n, 0.0);
    row_question_start.assign(n + 1, 0);
    row_questions.assign(2 * n, 0);
    in_batch.assign(n, 0);
    open_rows.assign(n, 0);
    rivals.assign(n, 0);
    dominated.assign(n, 0);
    dominance_failed.assign(n, -1);
    dominator_list.assign(n, 0);
    position_counts.assign(2 * n + 1, 0);
    for (size_t x = 0; x < n; x++)
        rivals[x] = static_cast<int>(x);
    concordance_groups.assign(maximin_rule != 0.0 ? 0 : 4 * n * stride, 0.0);
}

void electre::prepare_weightings()
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    assert(partial_concordances.size() == static_cast<size_t>(n) * m * stride);
    orient_columns();
    if (maximin_rule != 0.0)
        return; // ranks_one packs each row as it goes (maximin_batch)
    const MatrixKernels& kernels = matrix_kernels();
    const size_t row_step = static_cast<size_t>(m) * stride;
    for (int j = 0; j < m; j++)
        kernels.add_concordances(partial_concordances.data() + static_cast<size_t>(j) * PACK, stride, row_step, m, true,
                                 columns.data() + static_cast<size_t>(j) * stride, n, criteria[j]);
    // Each veto criterion's discordances, and each pair's largest.
    const size_t padded = static_cast<size_t>(n) * stride;
    double* const largest = largest_discordances.data();
    std::fill(largest, largest + padded, 0.0);
    size_t at = 0;
    for (int j = 0; j < m; j++)
        if (criteria[j]->has_veto) {
            double* const D = partial_discordances.data() + at;
            kernels.discordances(D, nullptr, nullptr, stride, columns.data() + static_cast<size_t>(j) * stride, n,
                                 criteria[j]);
            kernels.running_maxima(largest, D, padded);
            at += padded;
        }
    // The pairs whose discordances are all below 1 and not all 0, with
    // their positive discordances in criterion order: only these are
    // weakened by factors (a concordance is never negative).
    const size_t vetoes = at / padded;
    int pairs = 0, values = 0;
    for (int x = 0; x < n; x++)
        for (int y = 0; y < n; y++) {
            const size_t i = static_cast<size_t>(x) * stride + y;
            if (!(largest[i] > 0.0 && largest[i] < 1.0))
                continue;
            weakened_pairs[pairs] = static_cast<int>(i);
            pair_discordance_start[pairs++] = values;
            for (size_t v = 0; v < vetoes; v++) {
                const double d = partial_discordances[v * padded + i];
                pair_discordances[values] = d;
                values += d > 0.0;
            }
        }
    pair_discordance_start[pairs] = values;
    weakened_count = pairs;
}

// The largest weighted sum whose C(x, y) (the sum divided by the weight
// sum, at most 1) is no larger than `own`: a pair of x whose sum is at most
// this bounds x's smallest concordance, as the analysis divides it, by
// own. Division by a positive number rounds monotonically, so no larger
// sum has a smaller quotient; when own is 1 every sum qualifies (the
// quotient is taken at most 1).
namespace {
double settling_limit(double total, double own)
{
    const double infinity = std::numeric_limits<double>::infinity();
    if (!(own < 1.0))
        return infinity;
    // own < 1 comes from a quotient below 1: total > 0.
    double limit = own * total;
    while (!(limit / total <= own))
        limit = std::nextafter(limit, -infinity);
    while (std::nextafter(limit, infinity) / total <= own)
        limit = std::nextafter(limit, infinity);
    return limit;
}
} // namespace

// Under the maximin rule a has rank 1 when no other alternative's smallest
// concordance is larger than its own. Questions about distinct
// alternatives go together: one pass over the rows gives each question
// its own smallest concordance, the smallest weighted sum of the row of
// the rival found larger the last time (it often is again: then the
// question is settled) and C(x, a) for every row x, each row packed and
// summed while its values are at hand.
void electre::maximin_ranks(const double* const* weights, const int* alts, int count, char* first)
{
    for (int from = 0; from < count;) {
        int to = from;
        while (to < count && !in_batch[alts[to]])
            in_batch[alts[to++]] = 1;
        for (int i = from; i < to; i++)
            in_batch[alts[i]] = 0;
        maximin_batch(weights + from, alts + from, to - from, first + from);
        from = to;
    }
}

void electre::maximin_batch(const double* const* weights, const int* alts, int count, char* first)
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    const size_t row_step = static_cast<size_t>(m) * stride;
    const MatrixKernels& kernels = matrix_kernels();
    // Each question's weights in its alternative's column; the rows each
    // question sums whole: its alternative's and its rival's.
    std::fill(lane_weights.begin(), lane_weights.end(), 0.0);
    int* const start = row_question_start.data();
    std::fill(start, start + n + 1, 0);
    for (int i = 0; i < count; i++) {
        const int a = alts[i];
        assert(a >= 0 && a < n);
        double total = 0.0;
        for (int j = 0; j < m; j++) {
            total += weights[i][j];
            lane_weights[static_cast<size_t>(j) * stride + a] = weights[i][j];
        }
        question_totals[i] = total;
        start[a + 1]++;
        if (rivals[a] != a)
            start[rivals[a] + 1]++;
    }
    for (int x = 0; x < n; x++)
        start[x + 1] += start[x];
    int* const entries = row_questions.data();
    for (int i = 0; i < count; i++) {
        const int a = alts[i];
        entries[start[a]++] = 2 * i;
        if (rivals[a] != a)
            entries[start[rivals[a]]++] = 2 * i + 1;
    }
    for (int x = n; x > 0; x--)
        start[x] = start[x - 1];
    start[0] = 0;
    // Each row packed, its column sums and its first two questions' sums
    // made on the way; any further question's sums from the row just made.
    double* const column_rows = question_columns.data() + static_cast<size_t>(n) * stride;
    for (int x = 0; x < n; x++) {
        double* const row = partial_concordances.data() + static_cast<size_t>(x) * row_step;
        const int asked = start[x + 1] - start[x];
        const int fused = std::min(asked, 2);
        const double* w[2] = {nullptr, nullptr};
        double* sums[2] = {weighted_sums.data(), weighted_sums.data() + stride};
        double least[2] = {0.0, 0.0};
        for (int e = 0; e < fused; e++)
            w[e] = weights[entries[start[x] + e] / 2];
        kernels.pack_row(criteria.data(), m, columns.data(), stride, n, x, row_params.data(), row, lane_weights.data(),
                         column_rows + static_cast<size_t>(x) * stride, w, fused, sums, least);
        for (int e = 0; e < asked; e++) {
            const int i = entries[start[x] + e] / 2;
            double* const s = sums[e < 2 ? e : 0];
            double smallest = least[e < 2 ? e : 0];
            if (e >= 2) {
                kernels.weighted_row(row, m, weights[i], stride, 0.0, s);
                s[x] = std::numeric_limits<double>::infinity();
                smallest = std::numeric_limits<double>::infinity();
                for (int y = 0; y < n; y++)
                    smallest = s[y] < smallest ? s[y] : smallest;
            }
            if (entries[start[x] + e] % 2 == 1) {
                rival_least[i] = smallest;
                continue;
            }
            // The question's own smallest concordance (x is its
            // alternative) as finish_concordances finds it; its column
            // becomes x's witness.
            for (int y = 0; y < n; y++)
                if (y != x && s[y] == smallest) {
                    row_witness[x] = y;
                    break;
                }
            double own = smallest;
            if (n > 1)
                own = own / question_totals[i];
            question_own[i] = own < 1.0 ? own : 1.0;
        }
    }
    // C(x, a) of each question's a, row by row.
    kernels.transpose(column_rows, stride, n, question_columns.data(), 0.0, nullptr);
    for (int i = 0; i < count; i++)
        first[i] = maximin_settle(weights[i], alts[i], i);
}

// Question i about a, after maximin_batch's pass: the rival first (no y
// of its row settles it: it is larger), then C(x, a) for every other row,
// then the rows' remembered witnesses four at a time, then a search of
// the rows still open.
bool electre::maximin_settle(const double* w, int a, int i)
{
    const int n = get_no_alts();
    const int m = get_no_crit();
    const double limit = settling_limit(question_totals[i], question_own[i]);
    const int first = rivals[a] != a ? rivals[a] : -1;
    if (first >= 0 && !(rival_least[i] <= limit))
        return false;
    const size_t row_step = static_cast<size_t>(m) * stride;
    const double* const column = question_columns.data() + static_cast<size_t>(a) * stride;
    int* const open = open_rows.data();
    int count = 0;
    for (int x = 0; x < n; x++) {
        open[count] = x;
        count += x != a && x != first && !(column[x] <= limit);
    }
    int left = 0;
    for (int k0 = 0; k0 < count; k0 += 4) {
        const double* p[4];
        for (int k = 0; k < 4; k++) {
            const int x = open[k0 + k < count ? k0 + k : k0];
            p[k] = partial_concordances.data() + static_cast<size_t>(x) * row_step + packed_at(m, 0, row_witness[x]);
        }
        double sums[4];
        four_sums(p, w, m, sums);
        for (int k = 0; k < 4 && k0 + k < count; k++) {
            const int x = open[k0 + k];
            const int y = row_witness[x];
            open[left] = x;
            left += y == a || y == x || !(sums[k] <= limit);
        }
    }
    for (int k = 0; k < left; k++) {
        const int x = open[k];
        const int found = matrix_kernels().first_settling(
            partial_concordances.data() + static_cast<size_t>(x) * row_step, m, w, x, n, limit);
        if (found < 0) {
            rivals[a] = x;
            return false;
        }
        row_witness[x] = found;
    }
    return true;
}

void electre::ranks_one(const double* const* weights, const int* alts, int count, char* first)
{
    if (maximin_rule != 0.0) {
        maximin_ranks(weights, alts, count, first);
        return;
    }
    // The concordance matrices of four weight vectors at a time from one
    // pass over the partial concordances (the last vector repeated to fill
    // a group), each as calculate_concordance_matrix makes it.
    const int n = get_no_alts();
    const int m = get_no_crit();
    const size_t padded = static_cast<size_t>(n) * stride;
    const MatrixKernels& kernels = matrix_kernels();
    for (int from = 0; from < count; from += 4) {
        const double* w[4];
        double totals[4];
        for (int k = 0; k < 4; k++) {
            w[k] = weights[std::min(from + k, count - 1)];
            totals[k] = 0.0;
            for (int j = 0; j < m; j++)
                totals[k] += w[k][j];
        }
        // One or two vectors left are summed alone: four at a time would
        // cost more.
        const int group = std::min(4, count - from);
        // Rows end with their last pack of columns: the padding after it
        // keeps what it held (the credibilities' padding is set to 0
        // before the distillations look at it).
        const int columns_used = (n + PACK - 1) / PACK * PACK;
        for (int x = 0; x < n; x++) {
            double* rows[4];
            for (int k = 0; k < 4; k++)
                rows[k] = concordance_groups.data() + k * padded + static_cast<size_t>(x) * stride;
            const double* const partial = partial_concordances.data() + static_cast<size_t>(x) * m * stride;
            if (group > 2)
                kernels.weighted_rows4(partial, m, columns_used, w, totals, rows);
            else
                for (int k = 0; k < group; k++)
                    kernels.weighted_row(partial, m, w[k], stride, totals[k], rows[k]);
            for (int k = 0; k < 4; k++)
                rows[k][x] = 1.0;
        }
        for (int k = 0; k < 4 && from + k < count; k++) {
            assert(alts[from + k] >= 0 && alts[from + k] < n);
            first[from + k] = credibility_rank_one(concordance_groups.data() + k * padded, alts[from + k]);
        }
    }
}

// The credibility matrix from the concordances C (padded rows) as
// calculate_credibility_matrix makes it, each veto criterion weakening in
// order; then whether a has median rank 1.
bool electre::credibility_rank_one(const double* C, int a)
{
    const int n = get_no_alts();
    double* const S = s_rows.data();
    const size_t padded = static_cast<size_t>(n) * stride;
    matrix_kernels().vetoed_credibilities(S, C, largest_discordances.data(), padded);
    for (int k = 0; k < weakened_count; k++) {
        const int i = weakened_pairs[k];
        const double c = C[i];
        if (!(largest_discordances[i] > c))
            continue;
        // A factor of 1 leaves the product exactly as it is: the choice
        // stays out of the chain of products.
        double weakened = c;
        for (int v = pair_discordance_start[k]; v < pair_discordance_start[k + 1]; v++) {
            const double d = pair_discordances[v];
            weakened = weakened * select(d > c, (1.0 - d) / (1.0 - c), 1.0);
        }
        S[i] = weakened;
    }
    prepare_exploitation_rows();
    return distillations_rank_one(a);
}

// calculate_distillations() for the question whether a has median rank 1.
// An alternative x that one distillation puts before a and the other not
// after it is preferred to a, and so to everything a is preferred to: its
// score is larger, and a is not in the first class. The distillations stop
// as soon as they show such an x, or as soon as the scores are bounded
// enough to tell.
bool electre::distillations_rank_one(int a)
{
    const int n = get_no_alts();
    begin_distillations(n);

    // The descending distillation's first class F. When a is not in it,
    // each of its members is preferred to a unless the ascending
    // distillation puts a strictly before it: that distillation stops when
    // it extracts a while one of them is still unextracted, or when one of
    // them dominates a in the remainder (a goes no later). When a is in F,
    // a member of F after a in the ascending distillation is preferred to
    // a; a that dominates the whole remainder ends in its best class, and
    // is then preferred to every alternative but those in both first
    // classes with it.
    std::fill(down_pos.begin(), down_pos.end(), -1);
    DistillationWatch first_class;
    first_class.classes = 1;
    distill(order.data(), n, true, down_pos.data(), true, &first_class);
    int first_count = 0;
    for (int x = 0; x < n; x++) {
        first_members[x] = down_pos[x] == 0;
        first_count += first_members[x];
    }
    const bool in_first = down_pos[a] == 0;
    DistillationWatch ascending;
    ascending.watched = a;
    ascending.ahead = first_members.data();
    ascending.ahead_count = first_count;
    ascending.ahead_ties = in_first;
    ascending.top_when_dominant = in_first;
    ascending.dominators = in_first ? nullptr : first_members.data();
    int classes = distill(order.data(), n, false, up_pos.data(), true, &ascending);
    if (classes < 0)
        return classes == WATCH_FIRST;
    for (int i = 0; i < n; i++)
        up_pos[i] = classes - 1 - up_pos[i];
    if (in_first) {
        // down_pos is the descending distillation after its first class.
        const int verdict = score_bounds(a, 1);
        if (verdict != 0)
            return verdict == WATCH_FIRST;
    }
    std::fill(down_pos.begin(), down_pos.end(), -1);
    DistillationWatch descending;
    descending.watched = a;
    descending.rivals = up_pos.data();
    descending.scores = true;
    classes = distill(order.data(), n, true, down_pos.data(), true, &descending);
    if (classes < 0)
        return classes == WATCH_FIRST;
    return median_rank_one(a);
}

// Whether a is in the first class of the median preorder of the
// distillations just made: among the alternatives of the largest preference
// score (the final preorder's first class), one of those whose two class
// positions differ least.
bool electre::median_rank_one(int a)
{
    const int n = get_no_alts();
    int* const rd = down_pos.data();
    int* const ru = up_pos.data();
    matrix_kernels().preference_scores(rd, ru, n, score.data());
    int best = 0;
    for (int x = 0; x < n; x++)
        best = score[x] > best ? score[x] : best;
    if (score[a] != best)
        return false;
    const int spread = std::abs(rd[a] - ru[a]);
    for (int x = 0; x < n; x++)
        if (score[x] == best && std::abs(rd[x] - ru[x]) < spread)
            return false;
    return true;
}

int electre::get_downrank(int a) const
{
    return known_rank(downward_distillation.rank(a));
}

int electre::get_uprank(int a) const
{
    return known_rank(upward_distillation.rank(a));
}

int electre::get_final_preorderrank(int a) const
{
    return known_rank(final_preorder.rank(a));
}

int electre::get_preorderrank(int a) const
{
    return known_rank(median_preorder.rank(a));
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
        const electre_ranking* classes;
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

electre_tri::electre_tri(int num_cl, int noc, int noa) : electre_base(noa, noc), num_classes(num_cl), weight_sum(0.0)
{
    assert(num_cl > 0);
    assignments.assign(noa, 0);
    profiles.assign(num_cl - 1, nullptr);
    class_names.assign(num_cl, std::string());
    stride = (noa + 3) / 4 * 4;
    columns.assign(static_cast<size_t>(noc) * stride, 0.0);
    outranks.assign(stride, 0.0);
    outranked.assign(stride, 0.0);
    pending.assign(stride, 0);
    candidate.assign(stride, 0);
}

electre_tri::~electre_tri()
{
    for (electre_alternative* b : profiles)
        delete b;
}

void electre_tri::set_profile(int alt_index, electre_alternative* b)
{
    // The text of the precondition is part of the vocabulary.
    // clang-format off
    assert(alt_index >= 0 & alt_index < num_classes-1);
    // clang-format on
    delete profiles[alt_index];
    profiles[alt_index] = b;
}

void electre_tri::set_class_name(int index, const std::string& s)
{
    assert(index >= 0 & index < num_classes);
    class_names[index] = s;
}

void electre_tri::credibilities(int k, bool profile_first, const int* wanted, double* out)
{
    matrix_kernels().profile_credibilities(criteria.data(), get_no_crit(), columns.data(), stride, profiles[k]->values,
                                           profile_first, weight_sum, wanted, get_no_alts(), out);
}

void electre_tri::analyze()
{
    weight_sum = sum_of_weights(criteria);
    const int n = get_no_alts();
    const int m = get_no_crit();
    // The measurements criterion by criterion, so that one comparison with a
    // profile runs across the alternatives.
    for (int i = 0; i < n; i++) {
        const double* values = alternatives[i]->values;
        for (int j = 0; j < m; j++)
            columns[static_cast<size_t>(j) * stride + i] = values[j];
    }
    std::fill(pending.begin(), pending.begin() + n, 1);
    int left = n;
    if (optimistic) {
        // From the worst profile up: a stops below the first profile that is
        // strictly preferred to it (sigma(b, a) >= lambda and sigma(a, b) <
        // lambda); the second credibility only where the first holds.
        for (int k = 0; k < num_classes - 1 && left > 0; k++) {
            credibilities(k, true, pending.data(), outranked.data());
            for (int i = 0; i < n; i++)
                candidate[i] = pending[i] && outranked[i] >= lambda;
            credibilities(k, false, candidate.data(), outranks.data());
            for (int i = 0; i < n; i++)
                if (candidate[i] && outranks[i] < lambda) {
                    assign_to_class(i, k);
                    pending[i] = 0;
                    left--;
                }
        }
        for (int i = 0; i < n; i++)
            if (pending[i])
                assign_to_class(i, num_classes - 1);
    } else {
        // From the best profile down: a stops above the first profile it
        // outranks.
        for (int k = num_classes - 2; k >= 0 && left > 0; k--) {
            credibilities(k, false, pending.data(), outranks.data());
            for (int i = 0; i < n; i++)
                if (pending[i] && outranks[i] >= lambda) {
                    assign_to_class(i, k + 1);
                    pending[i] = 0;
                    left--;
                }
        }
        for (int i = 0; i < n; i++)
            if (pending[i])
                assign_to_class(i, 0);
    }
}

void electre_tri::print(FILE* f)
{
    print_row(f, "ALT\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%s(%s)", c->name.c_str(), c->ascending ? "a" : "d"); });
    for (electre_alternative* a : alternatives) {
        if (a)
            a->print(f);
        else
            fprintf(f, "NULL\n");
    }
    print_row(f, "WEIGHT\t", criteria, [f](const electre_criterion* c) { fprintf(f, "%f", c->weight); });
    print_row(f, "PROFILE\t", criteria, [f](const electre_criterion* c) { fprintf(f, "%s", c->name.c_str()); });
    for (electre_alternative* b : profiles) {
        if (b)
            b->print(f);
        else
            fprintf(f, "NULL\n");
    }
    print_row(f, "THRESHOLD\t", criteria, [f](const electre_criterion* c) { fprintf(f, "%s", c->name.c_str()); });
    print_row(f, "P\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%f,%f", c->pref_th_pros, c->pref_th_direct); });
    print_row(f, "Q\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%f,%f", c->indif_th_pros, c->indif_th_direct); });
    print_row(f, "V\t", criteria,
              [f](const electre_criterion* c) { fprintf(f, "%f,%f", c->veto_th_pros, c->veto_th_direct); });
    fprintf(f, "CLASS\n");
    for (const std::string& name : class_names)
        fprintf(f, "%s\n", name.c_str());
}

void electre_tri::print_results(FILE* f)
{
    fprintf(f, "Alternative\tClass\n");
    for (size_t i = 0; i < alternatives.size(); i++)
        fprintf(f, "%s\t%s\n", alternatives[i]->name.c_str(), class_names[assignments[i]].c_str());
}

#pragma GCC diagnostic pop

// The engine's vector kernels and their dispatch (kernels.h).
#include "kernels.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <limits>

namespace electre_kernels {

namespace {

// The loops over pairs and rows work several values at a time in GCC's
// generic vectors of `Bytes` bytes: 16 for the baseline (SSE2 on x86-64;
// GCC lowers them to what other processors have), 32 for AVX2, chosen at
// run time (below). Each lane performs exactly the scalar operations, in
// the scalar order, and IEEE arithmetic rounds a lane as it rounds a
// scalar, so both builds and the scalar tails give the same bits. Compared
// lanes are all-ones or all-zeros masks; selections (a ? b : c on vectors)
// pick bits, as select() does; maxima, minima and counts do not depend on
// the order in which they are taken. (No helper functions: passing these
// vectors by value would depend on the instruction set, and GCC warns about
// that.)
template <int Bytes> struct Lanes
{
    typedef double Vec __attribute__((vector_size(Bytes)));
    typedef long long Mask __attribute__((vector_size(Bytes)));
    typedef int Ints __attribute__((vector_size(Bytes)));
    static constexpr int count = Bytes / static_cast<int>(sizeof(double));
};

// Appends b + k for each lane k set in m to list, from list[*count] on, in
// increasing order and without branches (which lanes are set depends on the
// data): each lane's column is written, and kept by counting it (list has
// room for one more than it holds).
template <int Bytes>
inline __attribute__((always_inline)) void append_lanes(const typename Lanes<Bytes>::Mask& m, int b, int* list,
                                                        int* count)
{
    int listed = *count;
    for (int k = 0; k < Lanes<Bytes>::count; k++) {
        list[listed] = b + k;
        listed += m[k] != 0;
    }
    *count = listed;
}

// The largest of the lanes of v and 0, through shuffles: halves, then
// neighbours (a maximum does not depend on the order it is taken in).
template <int Bytes> inline __attribute__((always_inline)) double largest_lane(const typename Lanes<Bytes>::Vec& v)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    Vec m = v;
    if constexpr (Lanes<Bytes>::count == 4) {
        const Mask halves = {2, 3, 0, 1}, neighbours = {1, 0, 3, 2};
        const Vec h = __builtin_shuffle(m, halves);
        m = h > m ? h : m;
        const Vec g = __builtin_shuffle(m, neighbours);
        m = g > m ? g : m;
    } else {
        static_assert(Lanes<Bytes>::count == 2, "two or four lanes");
        const Mask neighbours = {1, 0};
        const Vec g = __builtin_shuffle(m, neighbours);
        m = g > m ? g : m;
    }
    return m[0] > 0.0 ? m[0] : 0.0;
}

// ---- Concordance and credibility

// What row a's alternative brings to the partial concordances of criterion
// c: its oriented measurement ga, the thresholds at its raw measurement,
// the range of the linear part (p - q; 1.0 where p <= q, when the linear
// part is never taken) and gap = ga + p.
struct RowTerms
{
    double ga, q, p, range, gap;
};
inline RowTerms row_terms(const electre_criterion* c, double ga)
{
    const double raw = c->ascending ? ga : -ga;
    const double q = indifference_at(c, raw);
    const double p = preference_at(c, raw);
    return {ga, q, p, p > q ? p - q : 1.0, ga + p};
}

// c_j(a, b) in each lane, from b's oriented measurements gb and a's terms
// (RowTerms, or per lane): 1 where d = gb - ga <= q, 0 where d > p, else
// (gap - gb) / range.
template <int Bytes>
inline __attribute__((always_inline)) void
concordance_lanes(const typename Lanes<Bytes>::Vec& gb, const typename Lanes<Bytes>::Vec& ga,
                  const typename Lanes<Bytes>::Vec& q, const typename Lanes<Bytes>::Vec& p,
                  const typename Lanes<Bytes>::Vec& range, const typename Lanes<Bytes>::Vec& gap,
                  typename Lanes<Bytes>::Vec& c)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    Vec one, zero;
    for (int k = 0; k < Lanes<Bytes>::count; k++) {
        one[k] = 1.0;
        zero[k] = 0.0;
    }
    const Vec d = gb - ga;
    const Vec linear = (gap - gb) / range;
    c = d <= q ? one : d > p ? zero : linear;
}

// The matrix loops of one criterion take the matrix as rows of `stride`
// entries (n alternatives, stride >= n) and the criterion's measurements
// g oriented (negated for a criterion where smaller is better), readable up
// to the stride. Where the rows are padded to whole vectors (stride at
// least n rounded up to the vector) the padding is computed too and
// ignored; otherwise the last entries of a row are computed one by one.
// C(a, b) += w * c_j(a, b) for every pair: c_j is 1 when d = g[b] - g[a] <=
// q, 0 when d > p, else ((g[a] + p) - g[b]) / range. With `store`, c_j(a, b)
// itself is written instead, row a at C + a * row_step, column b at
// packed_at(m, 0, b) from there (C points at criterion j's first).
template <int Bytes>
inline __attribute__((always_inline)) void add_concordances(double* C, int stride, size_t row_step, int m, bool store,
                                                            const double* g, int n, const electre_criterion* c)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    const int whole = stride >= (n + L - 1) / L * L ? n : n / L * L;
    const double w = c->weight;
    Vec weight;
    for (int k = 0; k < L; k++)
        weight[k] = w;
    for (int a = 0; a < n; a++) {
        double* const row = C + static_cast<size_t>(a) * row_step;
        const RowTerms t = row_terms(c, g[a]);
        Vec vga, vq, vp, vrange, vgap;
        for (int k = 0; k < L; k++) {
            vga[k] = t.ga;
            vq[k] = t.q;
            vp[k] = t.p;
            vrange[k] = t.range;
            vgap[k] = t.gap;
        }
        int b = 0;
#pragma GCC unroll 2
        for (; b < whole; b += L) {
            Vec gb, sum, ci;
            std::memcpy(&gb, g + b, sizeof gb);
            concordance_lanes<Bytes>(gb, vga, vq, vp, vrange, vgap, ci);
            if (store) {
                // When a vector is a pack, b is a multiple of PACK and
                // packed_at(m, 0, b) is b * m.
                if constexpr (L == PACK)
                    std::memcpy(row + static_cast<size_t>(b) * m, &ci, sizeof ci);
                else
                    std::memcpy(row + packed_at(m, 0, b), &ci, sizeof ci);
                continue;
            }
            std::memcpy(&sum, row + b, sizeof sum);
            sum = sum + weight * ci;
            std::memcpy(row + b, &sum, sizeof sum);
        }
        for (; b < n; b++) {
            const double gb = g[b];
            const double d = gb - t.ga;
            const double linear = (t.gap - gb) / t.range;
            const double ci = select(d <= t.q, 1.0, select(d > t.p, 0.0, linear));
            if (store)
                row[packed_at(m, 0, b)] = ci;
            else
                row[b] += w * ci;
        }
    }
}

// The partial discordance of every pair on one veto criterion: 1 when d =
// g[b] - g[a] >= v, 0 when d < p, else (d - p) / range. With D given, it is
// stored there (the diagonal 0); otherwise it weakens the credibility S
// with the concordance C: where D > C(a, b), S(a, b) = S(a, b) * ((1 - D) /
// (1 - C(a, b))). Both divisions are made for every pair and the result
// selected, without branches. The diagonal is never weakened: C(a, a) = 1
// and D <= 1.
template <int Bytes>
inline __attribute__((always_inline)) void discordances(double* D, double* S, const double* C, int stride,
                                                        const double* g, int n, const electre_criterion* c)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    const int whole = stride >= (n + L - 1) / L * L ? n : n / L * L;
    Vec one, zero;
    for (int k = 0; k < L; k++) {
        one[k] = 1.0;
        zero[k] = 0.0;
    }
    for (int a = 0; a < n; a++) {
        const size_t at = static_cast<size_t>(a) * stride;
        const double ga = g[a];
        const double raw = c->ascending ? ga : -ga;
        const double p = preference_at(c, raw);
        const double v = veto_at(c, raw);
        // Only used when p <= d < v, that is when v > p.
        const double range = v > p ? v - p : 1.0;
        Vec vga, vp, vv, vrange;
        for (int k = 0; k < L; k++) {
            vga[k] = ga;
            vp[k] = p;
            vv[k] = v;
            vrange[k] = range;
        }
        int b = 0;
#pragma GCC unroll 2
        for (; b < whole; b += L) {
            Vec gb;
            std::memcpy(&gb, g + b, sizeof gb);
            const Vec d = gb - vga;
            const Vec linear = (d - vp) / vrange;
            // d >= v: 1; otherwise d < p: 0; otherwise linear.
            const Vec di = d >= vv ? one : d < vp ? zero : linear;
            if (D) {
                std::memcpy(D + at + b, &di, sizeof di);
                continue;
            }
            Vec ci, si;
            std::memcpy(&ci, C + at + b, sizeof ci);
            std::memcpy(&si, S + at + b, sizeof si);
            const Vec weakened = si * ((one - di) / (one - ci));
            si = di > ci ? weakened : si;
            std::memcpy(S + at + b, &si, sizeof si);
        }
        for (; b < n; b++) {
            const double d = g[b] - ga;
            const double di = select(d >= v, 1.0, select(d < p, 0.0, (d - p) / range));
            if (D) {
                D[at + b] = di;
                continue;
            }
            const double ci = C[at + b];
            S[at + b] = select(di > ci, S[at + b] * ((1.0 - di) / (1.0 - ci)), S[at + b]);
        }
        if (D)
            D[at + a] = 0.0;
    }
}

// The concordances in padded rows (C, rows of `stride`) finished: off the
// diagonal C(a, b) = sum / weight_sum, C(a, a) = 1, the rows copied to
// `out` (n x n), and the smallest C(a, b), b != a, from 1.0 down, into
// lowest[a]. With `divide` false the sums are kept and only the smallest of
// each row is divided: dividing by a positive number keeps the order, so
// the smallest quotient is the quotient of the smallest sum, bit for bit.
template <int Bytes>
inline __attribute__((always_inline)) void finish_concordances(double* C, int stride, int n, double weight_sum,
                                                               bool divide, double* lowest, double* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    Vec vw, inf;
    for (int k = 0; k < L; k++) {
        vw[k] = weight_sum;
        inf[k] = std::numeric_limits<double>::infinity();
    }
    for (int a = 0; a < n; a++) {
        double* const row = C + static_cast<size_t>(a) * stride;
        double* const copy = out + static_cast<size_t>(a) * n;
        row[a] = std::numeric_limits<double>::infinity(); // out of the minimum
        Vec least = inf;
        int b = 0;
        for (; b + L <= n; b += L) {
            Vec v;
            std::memcpy(&v, row + b, sizeof v);
            if (divide)
                v = v / vw;
            std::memcpy(row + b, &v, sizeof v);
            std::memcpy(copy + b, &v, sizeof v);
            least = v < least ? v : least;
        }
        double m = std::numeric_limits<double>::infinity();
        for (; b < n; b++) {
            if (divide)
                row[b] = row[b] / weight_sum;
            copy[b] = row[b];
            m = row[b] < m ? row[b] : m;
        }
        for (int k = 0; k < L; k++)
            m = least[k] < m ? least[k] : m;
        if (!divide && n > 1)
            m = m / weight_sum;
        lowest[a] = m < 1.0 ? m : 1.0;
        row[a] = 1.0;
        copy[a] = 1.0;
    }
}

// The weighted sums of packed partial concordances for the columns b to
// b + 2L - 1 of one row, from 0.0 in criterion order, into s0 and s1
// (references: the vectors are not passed by value).
template <int Bytes>
inline __attribute__((always_inline)) void pair_sums(const double* P, int m, const double* w, int b,
                                                     typename Lanes<Bytes>::Vec& s0, typename Lanes<Bytes>::Vec& s1)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    s0 = Vec{};
    s1 = Vec{};
    const double* const p0 = P + packed_at(m, 0, b);
    const double* const p1 = P + packed_at(m, 0, b + L);
    for (int j = 0; j < m; j++) {
        Vec v0, v1;
        std::memcpy(&v0, p0 + j * PACK, sizeof v0);
        std::memcpy(&v1, p1 + j * PACK, sizeof v1);
        s0 = s0 + w[j] * v0;
        s1 = s1 + w[j] * v1;
    }
}

// The sums of one row of packed partial concordances weighted: out[b] =
// the sum over the criteria, from 0.0 in index order, of w[j] * c_j(x, b),
// for b < count (a multiple of 8): bit for bit what add_concordances adds
// up in a row of the concordance matrix.
template <int Bytes>
inline __attribute__((always_inline)) void weighted_row(const double* P, int m, const double* w, int count,
                                                        double divisor, double* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    for (int b = 0; b < count; b += 2 * L) {
        Vec s0, s1;
        pair_sums<Bytes>(P, m, w, b, s0, s1);
        if (divisor != 0.0) {
            s0 = s0 / divisor;
            s1 = s1 / divisor;
        }
        std::memcpy(out + b, &s0, sizeof s0);
        std::memcpy(out + b + L, &s1, sizeof s1);
    }
}

// Row x of the packed partial concordances (add_concordances with `store`,
// over whole rows of `stride` columns; params holds 5 * m values of the
// row's thresholds) and, while each value is at hand, the row's weighted
// sums: with weights of each column's own (criterion j's weight for column
// b at W[j * stride + b]: one pass gives C(x, a) for as many weight vectors
// as the row has columns) into column_sums, and with each of the K weight vectors w[k] into
// sums[k], each sum as weighted_row() makes it, and the smallest of those
// of the columns below n but x into least[k].
template <int Bytes, int K>
inline __attribute__((always_inline)) void pack_row(const electre_criterion* const* criteria, int m, const double* g,
                                                    int stride, int n, int x, double* params, double* packed,
                                                    const double* W, double* column_sums, const double* const* w,
                                                    double* const* sums, double* least)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    const double* wk[K > 0 ? K : 1];
    Vec lowest[K > 0 ? K : 1];
    for (int k = 0; k < K; k++) {
        wk[k] = w[k];
        for (int l = 0; l < L; l++)
            lowest[k][l] = std::numeric_limits<double>::infinity();
    }
    for (int j = 0; j < m; j++) {
        const RowTerms t = row_terms(criteria[j], g[static_cast<size_t>(j) * stride + x]);
        double* const at = params + 5 * j;
        at[0] = t.ga;
        at[1] = t.q;
        at[2] = t.p;
        at[3] = t.range;
        at[4] = t.gap;
    }
    for (int b = 0; b < stride; b += 2 * L) {
        Vec d0 = Vec{}, d1 = Vec{};
        Vec s0[K > 0 ? K : 1], s1[K > 0 ? K : 1];
        for (int k = 0; k < K; k++) {
            s0[k] = Vec{};
            s1[k] = Vec{};
        }
        for (int j = 0; j < m; j++) {
            const double* const at = params + 5 * j;
            Vec vga, vq, vp, vrange, vgap;
            for (int k = 0; k < L; k++) {
                vga[k] = at[0];
                vq[k] = at[1];
                vp[k] = at[2];
                vrange[k] = at[3];
                vgap[k] = at[4];
            }
            const double* const gj = g + static_cast<size_t>(j) * stride + b;
            Vec gb0, gb1;
            std::memcpy(&gb0, gj, sizeof gb0);
            std::memcpy(&gb1, gj + L, sizeof gb1);
            Vec c0, c1;
            concordance_lanes<Bytes>(gb0, vga, vq, vp, vrange, vgap, c0);
            concordance_lanes<Bytes>(gb1, vga, vq, vp, vrange, vgap, c1);
            std::memcpy(packed + packed_at(m, j, b), &c0, sizeof c0);
            std::memcpy(packed + packed_at(m, j, b + L), &c1, sizeof c1);
            Vec w0, w1;
            std::memcpy(&w0, W + static_cast<size_t>(j) * stride + b, sizeof w0);
            std::memcpy(&w1, W + static_cast<size_t>(j) * stride + b + L, sizeof w1);
            d0 = d0 + w0 * c0;
            d1 = d1 + w1 * c1;
            for (int k = 0; k < K; k++) {
                s0[k] = s0[k] + wk[k][j] * c0;
                s1[k] = s1[k] + wk[k][j] * c1;
            }
        }
        std::memcpy(column_sums + b, &d0, sizeof d0);
        std::memcpy(column_sums + b + L, &d1, sizeof d1);
        // Columns x and from n on take no part in the smallest.
        Mask out0, out1;
        for (int l = 0; l < L; l++) {
            out0[l] = b + l == x || b + l >= n ? -1 : 0;
            out1[l] = b + L + l == x || b + L + l >= n ? -1 : 0;
        }
        for (int k = 0; k < K; k++) {
            std::memcpy(sums[k] + b, &s0[k], sizeof s0[k]);
            std::memcpy(sums[k] + b + L, &s1[k], sizeof s1[k]);
            const Vec t0 = out0 ? lowest[k] : s0[k], t1 = out1 ? lowest[k] : s1[k];
            lowest[k] = t0 < lowest[k] ? t0 : lowest[k];
            lowest[k] = t1 < lowest[k] ? t1 : lowest[k];
        }
    }
    for (int k = 0; k < K; k++) {
        double smallest = lowest[k][0];
        for (int l = 1; l < L; l++)
            smallest = lowest[k][l] < smallest ? lowest[k][l] : smallest;
        least[k] = smallest;
    }
}

// A y (not x, below n) of one row of packed partial concordances whose
// weighted sum is no larger than `limit`, the lowest of the first vectors
// that hold one; -1 when there is none. Two vectors of columns at a time,
// each sum as weighted_row() makes it.
template <int Bytes>
inline __attribute__((always_inline)) int first_settling(const double* P, int m, const double* w, int x, int n,
                                                         double limit)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec vlimit;
    for (int k = 0; k < L; k++)
        vlimit[k] = limit;
    for (int b = 0; b < n; b += 2 * L) {
        Vec s0, s1;
        pair_sums<Bytes>(P, m, w, b, s0, s1);
        const Mask h0 = s0 <= vlimit, h1 = s1 <= vlimit;
        // Of the columns found, the lowest: the best witness for the next
        // weight vectors.
        int found = -1;
        double lowest = 0.0;
        for (int k = 0; k < L; k++) {
            if (h0[k] && b + k < n && b + k != x && (found < 0 || s0[k] < lowest)) {
                found = b + k;
                lowest = s0[k];
            }
            if (h1[k] && b + L + k < n && b + L + k != x && (found < 0 || s1[k] < lowest)) {
                found = b + L + k;
                lowest = s1[k];
            }
        }
        if (found >= 0)
            return found;
    }
    return -1;
}

// The credibilities of the pairs that some veto criterion's full
// discordance (1) may weaken: S = C, or 0 where the largest discordance is 1
// and C < 1. Weakened by a discordance of 1, S becomes 0 and stays 0 after
// any further factor (each finite, as 1 - C > 0), so such a pair's
// credibility is 0 whatever its other discordances. `count` entries, a
// multiple of 8.
template <int Bytes>
inline __attribute__((always_inline)) void vetoed_credibilities(double* S, const double* C, const double* largest,
                                                                size_t count)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    Vec one, zero;
    for (int k = 0; k < L; k++) {
        one[k] = 1.0;
        zero[k] = 0.0;
    }
    for (size_t i = 0; i < count; i += L) {
        Vec ci, li;
        std::memcpy(&ci, C + i, sizeof ci);
        std::memcpy(&li, largest + i, sizeof li);
        const Vec si = (li == one) & (ci < one) ? zero : ci;
        std::memcpy(S + i, &si, sizeof si);
    }
}

// out[i] = the sum over j < m, from 0.0 in index order, of w[j] *
// columns[j * rows + i], for i < rows (a multiple of 16), four vectors at a
// time so that their sums do not wait on each other.
template <int Bytes>
inline __attribute__((always_inline)) void weighted_columns(const double* columns, int rows, int m, const double* w,
                                                            double* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    for (int i = 0; i < rows; i += 4 * L) {
        Vec s0, s1, s2, s3;
        for (int k = 0; k < L; k++) {
            s0[k] = 0.0;
            s1[k] = 0.0;
            s2[k] = 0.0;
            s3[k] = 0.0;
        }
        for (int j = 0; j < m; j++) {
            const double* const column = columns + static_cast<size_t>(j) * rows + i;
            Vec x0, x1, x2, x3;
            std::memcpy(&x0, column, sizeof x0);
            std::memcpy(&x1, column + L, sizeof x1);
            std::memcpy(&x2, column + 2 * L, sizeof x2);
            std::memcpy(&x3, column + 3 * L, sizeof x3);
            s0 = s0 + w[j] * x0;
            s1 = s1 + w[j] * x1;
            s2 = s2 + w[j] * x2;
            s3 = s3 + w[j] * x3;
        }
        std::memcpy(out + i, &s0, sizeof s0);
        std::memcpy(out + i + L, &s1, sizeof s1);
        std::memcpy(out + i + 2 * L, &s2, sizeof s2);
        std::memcpy(out + i + 3 * L, &s3, sizeof s3);
    }
}

// The four weighted sums of `Vectors` vectors of columns from b, each
// divided by its weight vector's divisor, into the four rows.
template <int Bytes, int Vectors>
inline __attribute__((always_inline)) void weighted_block4(const double* P, int m, int b, const double* const* w,
                                                           const double* divisors, double* const* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    Vec sums[Vectors][4] = {};
    const double* at[Vectors];
#pragma GCC unroll 2
    for (int v = 0; v < Vectors; v++)
        at[v] = P + packed_at(m, 0, b + v * L);
    for (int j = 0; j < m; j++) {
        Vec p[Vectors];
#pragma GCC unroll 2
        for (int v = 0; v < Vectors; v++)
            std::memcpy(&p[v], at[v] + j * PACK, sizeof p[v]);
#pragma GCC unroll 4
        for (int k = 0; k < 4; k++) {
            const double weight = w[k][j];
#pragma GCC unroll 2
            for (int v = 0; v < Vectors; v++)
                sums[v][k] = sums[v][k] + weight * p[v];
        }
    }
#pragma GCC unroll 2
    for (int v = 0; v < Vectors; v++)
#pragma GCC unroll 4
        for (int k = 0; k < 4; k++) {
            const Vec c = sums[v][k] / divisors[k];
            std::memcpy(out[k] + b + v * L, &c, sizeof c);
        }
}

// weighted_row() for four weight vectors in one pass over the partial
// concordances, each sum divided by its vector's divisor, into four rows;
// two vectors of columns at a time, so that each weight is broadcast once
// for eight sums (count a multiple of 4, and of 2 vectors but for the last
// vector).
template <int Bytes>
inline __attribute__((always_inline)) void weighted_rows4(const double* P, int m, int count, const double* const* w,
                                                          const double* divisors, double* const* out)
{
    const int L = Lanes<Bytes>::count;
    int b = 0;
    for (; b + 2 * L <= count; b += 2 * L)
        weighted_block4<Bytes, 2>(P, m, b, w, divisors, out);
    if (b < count)
        weighted_block4<Bytes, 1>(P, m, b, w, divisors, out);
}

// ---- Distillation

// The remainder's cuts below `below` (the engine's remainder_cut), over the
// columns from..to (whole vectors) of the members marked in mask: a member
// whose largest credibility lies below `below` gets it as its cut at that
// level; the largest of the cuts known for a level at or above `below` and
// lying below it is returned; the other members are listed in rows, in
// increasing order, *count of them. Without branches: which members are
// listed depends on the data.
template <int Bytes>
inline __attribute__((always_inline)) double remainder_cuts(const double* tops, double* cuts, double* levels,
                                                            const std::uint64_t* mask, int from, int to, double below,
                                                            int* rows, int* count)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec vbelow, best;
    for (int k = 0; k < L; k++) {
        vbelow[k] = below;
        best[k] = 0.0;
    }
    int listed = 0;
    for (int b = from; b < to; b += L) {
        Vec t, c, level;
        Mask m;
        std::memcpy(&t, tops + b, sizeof t);
        std::memcpy(&c, cuts + b, sizeof c);
        std::memcpy(&level, levels + b, sizeof level);
        std::memcpy(&m, mask + b, sizeof m);
        const Mask low = m & (t < vbelow);
        c = low ? t : c;
        level = low ? vbelow : level;
        std::memcpy(cuts + b, &c, sizeof c);
        std::memcpy(levels + b, &level, sizeof level);
        const Mask known = (level >= vbelow) & (c < vbelow);
        const Vec kept = (Vec)((Mask)c & known & m);
        best = kept > best ? kept : best;
        const Mask stale = m & ~known;
        append_lanes<Bytes>(stale, b, rows, &listed);
    }
    *count = listed;
    return largest_lane<Bytes>(best);
}

// out[y * stride + x] = in[x * stride + y] for x, y < n: whole blocks of
// L x L values through vector shuffles, the rest one by one. With Cuts, on
// the way, the largest entry strictly below `below` of each row x < n into
// cuts[x] (0.0 when there is none).
template <int Bytes, bool Cuts>
inline __attribute__((always_inline)) void transpose(const double* in, int stride, int n, double* out, double below,
                                                     double* cuts)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    const int whole = n / L * L;
    Vec limit;
    for (int k = 0; k < L; k++)
        limit[k] = below;
    for (int x = 0; x < whole; x += L) {
        const double* const from = in + static_cast<size_t>(x) * stride;
        double* const to = out + x;
        Vec cut[L] = {}; // per row of the block
        for (int y = 0; y < whole; y += L) {
            if constexpr (L == 4) {
                const Mask even = {0, 4, 2, 6}, odd = {1, 5, 3, 7}, low = {0, 1, 4, 5}, high = {2, 3, 6, 7};
                Vec r0, r1, r2, r3;
                std::memcpy(&r0, from + y, sizeof r0);
                std::memcpy(&r1, from + stride + y, sizeof r1);
                std::memcpy(&r2, from + 2 * stride + y, sizeof r2);
                std::memcpy(&r3, from + 3 * stride + y, sizeof r3);
                if constexpr (Cuts) {
                    const Vec c0 = (Vec)((Mask)r0 & (Mask)(r0 < limit)), c1 = (Vec)((Mask)r1 & (Mask)(r1 < limit));
                    const Vec c2 = (Vec)((Mask)r2 & (Mask)(r2 < limit)), c3 = (Vec)((Mask)r3 & (Mask)(r3 < limit));
                    cut[0] = c0 > cut[0] ? c0 : cut[0];
                    cut[1] = c1 > cut[1] ? c1 : cut[1];
                    cut[2] = c2 > cut[2] ? c2 : cut[2];
                    cut[3] = c3 > cut[3] ? c3 : cut[3];
                }
                const Vec t0 = __builtin_shuffle(r0, r1, even), t1 = __builtin_shuffle(r0, r1, odd);
                const Vec t2 = __builtin_shuffle(r2, r3, even), t3 = __builtin_shuffle(r2, r3, odd);
                const Vec c0 = __builtin_shuffle(t0, t2, low), c1 = __builtin_shuffle(t1, t3, low);
                const Vec c2 = __builtin_shuffle(t0, t2, high), c3 = __builtin_shuffle(t1, t3, high);
                std::memcpy(to + static_cast<size_t>(y) * stride, &c0, sizeof c0);
                std::memcpy(to + static_cast<size_t>(y + 1) * stride, &c1, sizeof c1);
                std::memcpy(to + static_cast<size_t>(y + 2) * stride, &c2, sizeof c2);
                std::memcpy(to + static_cast<size_t>(y + 3) * stride, &c3, sizeof c3);
            } else {
                static_assert(L == 2, "two or four lanes");
                const Mask first = {0, 2}, second = {1, 3};
                Vec r0, r1;
                std::memcpy(&r0, from + y, sizeof r0);
                std::memcpy(&r1, from + stride + y, sizeof r1);
                if constexpr (Cuts) {
                    const Vec c0 = (Vec)((Mask)r0 & (Mask)(r0 < limit)), c1 = (Vec)((Mask)r1 & (Mask)(r1 < limit));
                    cut[0] = c0 > cut[0] ? c0 : cut[0];
                    cut[1] = c1 > cut[1] ? c1 : cut[1];
                }
                const Vec c0 = __builtin_shuffle(r0, r1, first), c1 = __builtin_shuffle(r0, r1, second);
                std::memcpy(to + static_cast<size_t>(y) * stride, &c0, sizeof c0);
                std::memcpy(to + static_cast<size_t>(y + 1) * stride, &c1, sizeof c1);
            }
        }
        if constexpr (Cuts)
            for (int r = 0; r < L; r++)
                cuts[x + r] = largest_lane<Bytes>(cut[r]);
    }
    for (int x = 0; x < n; x++) {
        double cut = Cuts && x < whole ? cuts[x] : 0.0;
        for (int y = x < whole ? whole : 0; y < n; y++) {
            const double v = in[static_cast<size_t>(x) * stride + y];
            out[static_cast<size_t>(y) * stride + x] = v;
            cut = v < below && v > cut ? v : cut;
        }
        if constexpr (Cuts)
            cuts[x] = cut;
    }
}

// The largest of count values (a multiple of 8), or 0.0.
template <int Bytes> inline __attribute__((always_inline)) double largest_value(const double* values, size_t count)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    Vec a = {}, b = {};
    for (size_t i = 0; i < count; i += 2 * L) {
        Vec u, v;
        std::memcpy(&u, values + i, sizeof u);
        std::memcpy(&v, values + i + L, sizeof v);
        a = u > a ? u : a;
        b = v > b ? v : b;
    }
    a = b > a ? b : a;
    return largest_lane<Bytes>(a);
}

// The preference matrix and its transpose from the padded credibility rows
// and columns (rows[x * stride + y] = S(x, y), columns[x * stride + y] =
// S(y, x)) of n rows: P(x, y) = S(x, y) where S(x, y) > S(y, x) +
// s(S(x, y)), else 0. On the way, the largest entry of each padded row of
// S into tops[x] (credibilities are never negative: from 0.0), and the
// qualification of each x among all n at level lambda into quals[x] (the
// padding and the diagonal, 0, count for nothing at a level of 0 or more).
template <int Bytes>
inline __attribute__((always_inline)) void preferences(const double* rows, const double* columns, double* p_rows,
                                                       double* p_columns, int stride, int n, double slope,
                                                       double intercept, double* tops, double lambda, int* quals)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec vslope, vintercept, level;
    for (int k = 0; k < L; k++) {
        vslope[k] = slope;
        vintercept[k] = intercept;
        level[k] = lambda;
    }
    for (int x = 0; x < n; x++) {
        Vec top = {};
        Mask sum = {};
        for (size_t i = static_cast<size_t>(x) * stride, end = i + stride; i < end; i += L) {
            Vec sxy, syx;
            std::memcpy(&sxy, rows + i, sizeof sxy);
            std::memcpy(&syx, columns + i, sizeof syx);
            const Mask xy = sxy > syx + (vslope * sxy + vintercept);
            const Mask yx = syx > sxy + (vslope * syx + vintercept);
            const Vec pxy = (Vec)((Mask)sxy & xy), pyx = (Vec)((Mask)syx & yx);
            std::memcpy(p_rows + i, &pxy, sizeof pxy);
            std::memcpy(p_columns + i, &pyx, sizeof pyx);
            top = sxy > top ? sxy : top;
            // Comparisons give -1 per lane that holds.
            sum = sum - (Mask)(pxy > level) + (Mask)(pyx > level);
        }
        tops[x] = largest_lane<Bytes>(top);
        long long q = 0;
        for (int k = 0; k < L; k++)
            q += sum[k];
        quals[x] = static_cast<int>(q);
    }
}

// largest[i] = the larger of largest[i] and values[i], for i < count (a
// multiple of 8).
template <int Bytes>
inline __attribute__((always_inline)) void running_maxima(double* largest, const double* values, size_t count)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    for (size_t i = 0; i < count; i += L) {
        Vec v, l;
        std::memcpy(&v, values + i, sizeof v);
        std::memcpy(&l, largest + i, sizeof l);
        l = v > l ? v : l;
        std::memcpy(largest + i, &l, sizeof l);
    }
}

// For each listed row x, the largest entry strictly below `below` among the
// columns [from, to) that the mask keeps, into out[x]; 0.0 when there is
// none. from and to are multiples of 8.
template <int Bytes>
inline __attribute__((always_inline)) void row_maxima(const double* matrix, int stride, const int* rows, int count,
                                                      const std::uint64_t* mask, int from, int to, double below,
                                                      double* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec limit;
    for (int k = 0; k < L; k++)
        limit[k] = below;
    for (int i = 0; i < count; i++) {
        const double* const row = matrix + static_cast<size_t>(rows[i]) * stride;
        Vec best0 = {}, best1 = {};
        // Two chains of maxima.
        for (int b = from; b < to; b += 2 * L) {
            Vec s0, s1;
            Mask m0, m1;
            std::memcpy(&s0, row + b, sizeof s0);
            std::memcpy(&s1, row + b + L, sizeof s1);
            std::memcpy(&m0, mask + b, sizeof m0);
            std::memcpy(&m1, mask + b + L, sizeof m1);
            const Vec c0 = (Vec)((Mask)s0 & m0 & (Mask)(s0 < limit));
            const Vec c1 = (Vec)((Mask)s1 & m1 & (Mask)(s1 < limit));
            best0 = c0 > best0 ? c0 : best0;
            best1 = c1 > best1 ? c1 : best1;
        }
        best0 = best1 > best0 ? best1 : best0;
        out[rows[i]] = largest_lane<Bytes>(best0);
    }
}

// Qualification of each listed member at level lambda over the members the
// mask keeps (among the columns [from, to), multiples of 8): the entries
// above lambda in its preference row (strengths) less those in its
// preference column (weaknesses), into out[x] for each listed x.
template <int Bytes>
inline __attribute__((always_inline)) void qualifications(const double* p_rows, const double* p_columns, int stride,
                                                          const int* rows, int count, const std::uint64_t* mask,
                                                          int from, int to, double lambda, int* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec level;
    for (int k = 0; k < L; k++)
        level[k] = lambda;
    for (int i = 0; i < count; i++) {
        const size_t at = static_cast<size_t>(rows[i]) * stride;
        Mask sum;
        for (int k = 0; k < L; k++)
            sum[k] = 0;
        // Comparisons give -1 per lane that holds.
        for (int b = from; b < to; b += L) {
            Vec pr, pc;
            Mask m;
            std::memcpy(&pr, p_rows + at + b, sizeof pr);
            std::memcpy(&pc, p_columns + at + b, sizeof pc);
            std::memcpy(&m, mask + b, sizeof m);
            sum = sum - ((Mask)(pr > level) & m) + ((Mask)(pc > level) & m);
        }
        long long q = 0;
        for (int k = 0; k < L; k++)
            q += sum[k];
        out[rows[i]] = static_cast<int>(q);
    }
}

// The remainder after a class is taken out of it (the engine's
// shrink_remainder), over the columns from..to (whole vectors): in_r marks
// the remainder's members, mask the class's; mask becomes the rest. Each
// member's cut level becomes unknown (-inf) where its cut (positive) lay in
// the class (lost_cuts); the rest are listed in increasing order into
// members and list, *rest of them, and those whose largest credibility
// (positive) lay in the class (lost_tops) into stale, *stale_count of them;
// the largest credibility of the others is returned. Without branches.
template <int Bytes>
inline __attribute__((always_inline)) double
shrink_columns(const std::uint64_t* in_r, std::uint64_t* mask, const std::uint64_t* lost_tops,
               const std::uint64_t* lost_cuts, const double* tops, const double* cuts, double* levels, int from, int to,
               int* members, int* list, int* rest, int* stale, int* stale_count)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec zero, unknown, top;
    Mask none;
    for (int k = 0; k < L; k++) {
        zero[k] = 0.0;
        unknown[k] = -std::numeric_limits<double>::infinity();
        top[k] = 0.0;
        none[k] = 0;
    }
    int kept = 0, listed = 0;
    for (int b = from; b < to; b += L) {
        Mask r, out, lt, lc;
        Vec t, c, level;
        std::memcpy(&r, in_r + b, sizeof r);
        std::memcpy(&out, mask + b, sizeof out);
        std::memcpy(&lt, lost_tops + b, sizeof lt);
        std::memcpy(&lc, lost_cuts + b, sizeof lc);
        std::memcpy(&t, tops + b, sizeof t);
        std::memcpy(&c, cuts + b, sizeof c);
        std::memcpy(&level, levels + b, sizeof level);
        const Mask stay = r & ~out;
        std::memcpy(mask + b, &stay, sizeof stay);
        const Mask lost = stay & (lt != none) & (t > zero);
        const Vec others = (Vec)((Mask)t & stay & ~lost);
        top = others > top ? others : top;
        level = (r & (lc != none) & (c > zero)) ? unknown : level;
        std::memcpy(levels + b, &level, sizeof level);
        // append_lanes for both masks and all three lists in one pass.
        for (int k = 0; k < L; k++) {
            members[kept] = b + k;
            list[kept] = b + k;
            kept += stay[k] != 0;
            stale[listed] = b + k;
            listed += lost[k] != 0;
        }
    }
    *rest = kept;
    *stale_count = listed;
    return largest_lane<Bytes>(top);
}

// The members marked in mask (columns from..to, whole vectors) of the best
// qualification q (largest when descending, else smallest; qualifications
// are whole numbers that sum to 0, so a best from 0 is the true one) stay
// marked and are listed in increasing order into list; returns how many.
// Without branches.
template <int Bytes>
inline __attribute__((always_inline)) int keep_best(const double* q, std::uint64_t* mask, int from, int to,
                                                    bool descending, int* list)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec best;
    for (int k = 0; k < L; k++)
        best[k] = 0.0;
    for (int b = from; b < to; b += L) {
        Vec v;
        Mask m;
        std::memcpy(&v, q + b, sizeof v);
        std::memcpy(&m, mask + b, sizeof m);
        v = (Vec)((Mask)v & m);
        best = descending ? (v > best ? v : best) : (v < best ? v : best);
    }
    double top = 0.0;
    for (int k = 0; k < L; k++)
        top = descending ? (best[k] > top ? best[k] : top) : (best[k] < top ? best[k] : top);
    for (int k = 0; k < L; k++)
        best[k] = top;
    int kept = 0;
    for (int b = from; b < to; b += L) {
        Vec v;
        Mask m;
        std::memcpy(&v, q + b, sizeof v);
        std::memcpy(&m, mask + b, sizeof m);
        m = m & (v == best);
        std::memcpy(mask + b, &m, sizeof m);
        append_lanes<Bytes>(m, b, list, &kept);
    }
    return kept;
}

// What the remainder of a distillation keeps per row x, updated for one
// member y taken out of it, over the rows [from, to) (multiples of 8):
// s_y[x] = S(x, y), p_y[x] = P(x, y) and pt_y[x] = P(y, x) are rows of the
// transposed matrices. lost_top[x] and lost_cut[x] become all-ones where
// S(x, y) is the row's largest credibility (below its cut level); quals[x]
// loses x's strength over y and its weakness against y at `level`. With
// `first`, lost_top and lost_cut are written afresh instead (the first
// member of a class).
template <int Bytes>
inline __attribute__((always_inline)) void drop_member(const double* s_y, const double* p_y, const double* pt_y,
                                                       int from, int to, const double* tops, const double* cuts,
                                                       double level, std::uint64_t* lost_top, std::uint64_t* lost_cut,
                                                       double* quals, bool first)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    Vec one_v, vlevel;
    for (int k = 0; k < L; k++) {
        one_v[k] = 1.0;
        vlevel[k] = level;
    }
    const Mask one = (Mask)one_v;
    for (int b = from; b < to; b += L) {
        Vec s, top, cut, p, pt, q;
        Mask lt, lc;
        std::memcpy(&s, s_y + b, sizeof s);
        std::memcpy(&top, tops + b, sizeof top);
        std::memcpy(&cut, cuts + b, sizeof cut);
        std::memcpy(&p, p_y + b, sizeof p);
        std::memcpy(&pt, pt_y + b, sizeof pt);
        std::memcpy(&q, quals + b, sizeof q);
        if (first) {
            lt = (Mask)(s == top);
            lc = (Mask)(s == cut);
        } else {
            std::memcpy(&lt, lost_top + b, sizeof lt);
            std::memcpy(&lc, lost_cut + b, sizeof lc);
            lt |= (Mask)(s == top);
            lc |= (Mask)(s == cut);
        }
        // Whole numbers: exact in doubles.
        q = q - (Vec)(one & (Mask)(p > vlevel)) + (Vec)(one & (Mask)(pt > vlevel));
        std::memcpy(quals + b, &q, sizeof q);
        std::memcpy(lost_top + b, &lt, sizeof lt);
        std::memcpy(lost_cut + b, &lc, sizeof lc);
    }
}

// ---- Preorders

// For each a, the number of values v[b] larger than v[a].
template <int Bytes> inline __attribute__((always_inline)) void count_larger(const double* v, int n, int* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    typedef typename Lanes<Bytes>::Mask Mask;
    const int L = Lanes<Bytes>::count;
    for (int a = 0; a < n; a++) {
        const double va = v[a];
        Mask larger;
        for (int k = 0; k < L; k++)
            larger[k] = 0;
        int b = 0;
        // Comparisons give -1 per lane that holds.
        for (; b + L <= n; b += L) {
            Vec vb;
            std::memcpy(&vb, v + b, sizeof vb);
            larger -= (Mask)(vb > va);
        }
        long long count = 0;
        for (int k = 0; k < L; k++)
            count += larger[k];
        for (; b < n; b++)
            count += v[b] > va;
        out[a] = static_cast<int>(count);
    }
}

// The preference scores of the final preorder from the class positions in
// the two distillations (rd, ru): score[x] is the number of y to which x is
// preferred, that is nowhere after y and somewhere before it. Returns
// whether some pair was found before and after at once (never, for class
// positions; the caller then looks at the pairs one by one).
template <int Bytes>
inline __attribute__((always_inline)) bool preference_scores(const int* rd, const int* ru, int n, int* score)
{
    typedef typename Lanes<Bytes>::Ints Ints;
    const int L = Bytes / static_cast<int>(sizeof(int));
    int inconsistent = 0;
    for (int x = 0; x < n; x++) {
        const int dx = rd[x], ux = ru[x];
        Ints wins, bad;
        for (int k = 0; k < L; k++) {
            wins[k] = 0;
            bad[k] = 0;
        }
        int y = 0;
        // Comparisons give -1 per lane that holds.
        for (; y + L <= n; y += L) {
            Ints dy, uy;
            std::memcpy(&dy, rd + y, sizeof dy);
            std::memcpy(&uy, ru + y, sizeof uy);
            const Ints down_xy = dx < dy, down_yx = dy < dx;
            const Ints up_xy = ux < uy, up_yx = uy < ux;
            const Ints preferred = (down_xy | up_xy) & ~down_yx & ~up_yx;
            bad |= (down_xy & down_yx) | (up_xy & up_yx) | (preferred & (down_yx | up_yx));
            wins -= preferred;
        }
        int sum = 0;
        for (int k = 0; k < L; k++) {
            sum += wins[k];
            inconsistent |= bad[k];
        }
        for (; y < n; y++) {
            const int down_xy = dx < rd[y], down_yx = rd[y] < dx;
            const int up_xy = ux < ru[y], up_yx = ru[y] < ux;
            const int preferred = (down_xy | up_xy) & !down_yx & !up_yx;
            inconsistent |= (down_xy & down_yx) | (up_xy & up_yx) | (preferred & (down_yx | up_yx));
            sum += preferred;
        }
        score[x] = sum;
    }
    return inconsistent != 0;
}

// ---- ELECTRE TRI

// The credibility of every alternative (columns[j * stride +
// i] is alternative i's raw measurement on criterion j) against one profile,
// either one first, for the groups of L alternatives with a wanted member.
// Per alternative exactly the scalar rule: the weighted partial
// concordances summed in criterion order and divided by the weight sum,
// then weakened by each veto criterion in order.
template <int Bytes>
inline __attribute__((always_inline)) void
profile_credibilities(const electre_criterion* const* criteria, int m, const double* columns, int stride,
                      const double* profile, bool profile_first, double weight_sum, const int* wanted, int n,
                      double* out)
{
    typedef typename Lanes<Bytes>::Vec Vec;
    const int L = Lanes<Bytes>::count;
    Vec one, zero, vw;
    for (int k = 0; k < L; k++) {
        one[k] = 1.0;
        zero[k] = 0.0;
        vw[k] = weight_sum;
    }
    // (A scalar operand of a vector operation stands for all lanes.)
    for (int b = 0; b < n; b += L) {
        int any = 0;
        for (int k = 0; k < L && b + k < n; k++)
            any |= wanted[b + k];
        if (!any)
            continue;
        Vec sum;
        for (int k = 0; k < L; k++)
            sum[k] = 0.0;
        for (int j = 0; j < m; j++) {
            const electre_criterion* c = criteria[j];
            Vec alt, prof;
            std::memcpy(&alt, columns + static_cast<size_t>(j) * stride + b, sizeof alt);
            for (int k = 0; k < L; k++)
                prof[k] = profile[j];
            Vec first = profile_first ? prof : alt, second = profile_first ? alt : prof;
            const Vec q = c->indif_th_pros * first + c->indif_th_direct;
            const Vec p = c->pref_th_pros * first + c->pref_th_direct;
            if (!c->ascending) {
                first = -first;
                second = -second;
            }
            const Vec range = p > q ? p - q : one, gap = first + p;
            Vec ci;
            concordance_lanes<Bytes>(second, first, q, p, range, gap, ci);
            sum = sum + c->weight * ci;
        }
        const Vec C = sum / vw;
        Vec S = C;
        for (int j = 0; j < m; j++) {
            const electre_criterion* c = criteria[j];
            if (!c->has_veto)
                continue;
            Vec alt, prof;
            std::memcpy(&alt, columns + static_cast<size_t>(j) * stride + b, sizeof alt);
            for (int k = 0; k < L; k++)
                prof[k] = profile[j];
            Vec first = profile_first ? prof : alt, second = profile_first ? alt : prof;
            const Vec p = c->pref_th_pros * first + c->pref_th_direct;
            const Vec v = c->veto_th_pros * first + c->veto_th_direct;
            if (!c->ascending) {
                first = -first;
                second = -second;
            }
            const Vec d = second - first;
            const Vec linear = (d - p) / (v > p ? v - p : one);
            const Vec D = d >= v ? one : d < p ? zero : linear;
            const Vec weakened = S * ((one - D) / (one - C));
            S = D > C ? weakened : S;
        }
        std::memcpy(out + b, &S, sizeof S);
    }
}

// Both builds of the kernels above.
#define TAVOK_KERNEL_BUILD(suffix, attribute, bytes)                                                                   \
    attribute void add_concordances_##suffix(double* C, int stride, size_t row_step, int m, bool store,                \
                                             const double* g, int n, const electre_criterion* c)                       \
    {                                                                                                                  \
        if (store) /* each loop without the test */                                                                    \
            add_concordances<bytes>(C, stride, row_step, m, true, g, n, c);                                            \
        else                                                                                                           \
            add_concordances<bytes>(C, stride, row_step, m, false, g, n, c);                                           \
    }                                                                                                                  \
    attribute void weighted_row_##suffix(const double* P, int m, const double* w, int count, double divisor,           \
                                         double* out)                                                                  \
    {                                                                                                                  \
        weighted_row<bytes>(P, m, w, count, divisor, out);                                                             \
    }                                                                                                                  \
    attribute void pack_row_##suffix(const electre_criterion* const* criteria, int m, const double* g, int stride,     \
                                     int n, int x, double* params, double* packed, const double* W,                    \
                                     double* column_sums, const double* const* w, int count, double* const* sums,      \
                                     double* least)                                                                    \
    {                                                                                                                  \
        if (count == 0) /* each count without the tests */                                                             \
            pack_row<bytes, 0>(criteria, m, g, stride, n, x, params, packed, W, column_sums, w, sums, least);          \
        else if (count == 1)                                                                                           \
            pack_row<bytes, 1>(criteria, m, g, stride, n, x, params, packed, W, column_sums, w, sums, least);          \
        else                                                                                                           \
            pack_row<bytes, 2>(criteria, m, g, stride, n, x, params, packed, W, column_sums, w, sums, least);          \
    }                                                                                                                  \
    attribute void weighted_columns_##suffix(const double* columns, int rows, int m, const double* w, double* out)     \
    {                                                                                                                  \
        weighted_columns<bytes>(columns, rows, m, w, out);                                                             \
    }                                                                                                                  \
    attribute void weighted_rows4_##suffix(const double* P, int m, int count, const double* const* w,                  \
                                           const double* divisors, double* const* out)                                 \
    {                                                                                                                  \
        weighted_rows4<bytes>(P, m, count, w, divisors, out);                                                          \
    }                                                                                                                  \
    attribute int first_settling_##suffix(const double* P, int m, const double* w, int x, int n, double limit)         \
    {                                                                                                                  \
        return first_settling<bytes>(P, m, w, x, n, limit);                                                            \
    }                                                                                                                  \
    attribute void vetoed_credibilities_##suffix(double* S, const double* C, const double* largest, size_t count)      \
    {                                                                                                                  \
        vetoed_credibilities<bytes>(S, C, largest, count);                                                             \
    }                                                                                                                  \
    attribute void discordances_##suffix(double* D, double* S, const double* C, int stride, const double* g, int n,    \
                                         const electre_criterion* c)                                                   \
    {                                                                                                                  \
        discordances<bytes>(D, S, C, stride, g, n, c);                                                                 \
    }                                                                                                                  \
    attribute void finish_concordances_##suffix(double* C, int stride, int n, double w, bool divide, double* lowest,   \
                                                double* out)                                                           \
    {                                                                                                                  \
        finish_concordances<bytes>(C, stride, n, w, divide, lowest, out);                                              \
    }                                                                                                                  \
    attribute void preferences_##suffix(const double* rows, const double* columns, double* p_rows, double* p_columns,  \
                                        int stride, int n, double slope, double intercept, double* tops,               \
                                        double lambda, int* quals)                                                     \
    {                                                                                                                  \
        preferences<bytes>(rows, columns, p_rows, p_columns, stride, n, slope, intercept, tops, lambda, quals);        \
    }                                                                                                                  \
    attribute double largest_value_##suffix(const double* values, size_t count)                                        \
    {                                                                                                                  \
        return largest_value<bytes>(values, count);                                                                    \
    }                                                                                                                  \
    attribute void running_maxima_##suffix(double* largest, const double* values, size_t count)                        \
    {                                                                                                                  \
        running_maxima<bytes>(largest, values, count);                                                                 \
    }                                                                                                                  \
    attribute double remainder_cuts_##suffix(const double* tops, double* cuts, double* levels,                         \
                                             const std::uint64_t* mask, int from, int to, double below, int* rows,     \
                                             int* count)                                                               \
    {                                                                                                                  \
        return remainder_cuts<bytes>(tops, cuts, levels, mask, from, to, below, rows, count);                          \
    }                                                                                                                  \
    attribute double shrink_columns_##suffix(const std::uint64_t* in_r, std::uint64_t* mask,                           \
                                             const std::uint64_t* lost_tops, const std::uint64_t* lost_cuts,           \
                                             const double* tops, const double* cuts, double* levels, int from, int to, \
                                             int* members, int* list, int* rest, int* stale, int* stale_count)         \
    {                                                                                                                  \
        return shrink_columns<bytes>(in_r, mask, lost_tops, lost_cuts, tops, cuts, levels, from, to, members, list,    \
                                     rest, stale, stale_count);                                                        \
    }                                                                                                                  \
    attribute int keep_best_##suffix(const double* q, std::uint64_t* mask, int from, int to, bool descending,          \
                                     int* list)                                                                        \
    {                                                                                                                  \
        if (descending) /* each loop without the test */                                                               \
            return keep_best<bytes>(q, mask, from, to, true, list);                                                    \
        return keep_best<bytes>(q, mask, from, to, false, list);                                                       \
    }                                                                                                                  \
    attribute void transpose_##suffix(const double* in, int stride, int n, double* out, double below, double* cuts)    \
    {                                                                                                                  \
        if (cuts)                                                                                                      \
            transpose<bytes, true>(in, stride, n, out, below, cuts);                                                   \
        else                                                                                                           \
            transpose<bytes, false>(in, stride, n, out, below, cuts);                                                  \
    }                                                                                                                  \
    attribute void row_maxima_##suffix(const double* matrix, int stride, const int* rows, int count,                   \
                                       const std::uint64_t* mask, int from, int to, double below, double* out)         \
    {                                                                                                                  \
        row_maxima<bytes>(matrix, stride, rows, count, mask, from, to, below, out);                                    \
    }                                                                                                                  \
    attribute void qualifications_##suffix(const double* p_rows, const double* p_columns, int stride, const int* rows, \
                                           int count, const std::uint64_t* mask, int from, int to, double lambda,      \
                                           int* out)                                                                   \
    {                                                                                                                  \
        qualifications<bytes>(p_rows, p_columns, stride, rows, count, mask, from, to, lambda, out);                    \
    }                                                                                                                  \
    attribute void drop_member_##suffix(const double* s_y, const double* p_y, const double* pt_y, int from, int to,    \
                                        const double* tops, const double* cuts, double level, std::uint64_t* lost_top, \
                                        std::uint64_t* lost_cut, double* quals, bool first)                            \
    {                                                                                                                  \
        if (first) /* each loop without the test */                                                                    \
            drop_member<bytes>(s_y, p_y, pt_y, from, to, tops, cuts, level, lost_top, lost_cut, quals, true);          \
        else                                                                                                           \
            drop_member<bytes>(s_y, p_y, pt_y, from, to, tops, cuts, level, lost_top, lost_cut, quals, false);         \
    }                                                                                                                  \
    attribute void count_larger_##suffix(const double* v, int n, int* out)                                             \
    {                                                                                                                  \
        count_larger<bytes>(v, n, out);                                                                                \
    }                                                                                                                  \
    attribute bool preference_scores_##suffix(const int* rd, const int* ru, int n, int* score)                         \
    {                                                                                                                  \
        return preference_scores<bytes>(rd, ru, n, score);                                                             \
    }                                                                                                                  \
    attribute void profile_credibilities_##suffix(                                                                     \
        const electre_criterion* const* criteria, int m, const double* columns, int stride, const double* profile,     \
        bool profile_first, double weight_sum, const int* wanted, int n, double* out)                                  \
    {                                                                                                                  \
        profile_credibilities<bytes>(criteria, m, columns, stride, profile, profile_first, weight_sum, wanted, n,      \
                                     out);                                                                             \
    }

TAVOK_KERNEL_BUILD(baseline, , 16)
#if defined(__x86_64__) || defined(__i386__)
TAVOK_KERNEL_BUILD(avx2, __attribute__((target("avx2"))), 32)
#endif
#undef TAVOK_KERNEL_BUILD

#define TAVOK_KERNELS(suffix)                                                                                          \
    {                                                                                                                  \
        add_concordances_##suffix, weighted_row_##suffix, weighted_columns_##suffix, weighted_rows4_##suffix,          \
            vetoed_credibilities_##suffix, first_settling_##suffix, discordances_##suffix,                             \
            finish_concordances_##suffix, preferences_##suffix, largest_value_##suffix, running_maxima_##suffix,       \
            transpose_##suffix, row_maxima_##suffix, qualifications_##suffix, drop_member_##suffix,                    \
            count_larger_##suffix, preference_scores_##suffix, profile_credibilities_##suffix, pack_row_##suffix,      \
            remainder_cuts_##suffix, shrink_columns_##suffix, keep_best_##suffix                                       \
    }

const MatrixKernels baseline_kernels = TAVOK_KERNELS(baseline);

const MatrixKernels* best_kernels()
{
#if defined(__x86_64__) || defined(__i386__)
    static const MatrixKernels avx2 = TAVOK_KERNELS(avx2);
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return &avx2;
#endif
    return &baseline_kernels;
}
#undef TAVOK_KERNELS

// The kernels in use; set on first use or by use_baseline_kernels.
std::atomic<const MatrixKernels*> chosen_kernels{nullptr};

} // namespace

const MatrixKernels& matrix_kernels()
{
    const MatrixKernels* k = chosen_kernels.load(std::memory_order_acquire);
    if (!k) {
        k = best_kernels();
        chosen_kernels.store(k, std::memory_order_release);
    }
    return *k;
}

bool baseline_kernels_in_use()
{
    return &matrix_kernels() == &baseline_kernels;
}

void use_baseline_kernels(bool baseline)
{
    chosen_kernels.store(baseline ? &baseline_kernels : best_kernels(), std::memory_order_release);
}

} // namespace electre_kernels

// ---- the engine's interface to its kernels (electre.h)

const char* electre_matrix_kernels()
{
    return electre_kernels::baseline_kernels_in_use() ? "baseline" : "avx2";
}

void electre_weighted_columns(const double* columns, int rows, int m, const double* w, double* out)
{
    assert(rows % 16 == 0);
    electre_kernels::matrix_kernels().weighted_columns(columns, rows, m, w, out);
}

void electre_use_baseline_kernels(bool baseline)
{
    electre_kernels::use_baseline_kernels(baseline);
}

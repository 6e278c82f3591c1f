// The engine's vector kernels: the loops over pairs and rows of both
// engines (matrices, distillation, preorders, ELECTRE TRI credibilities),
// built for the x86-64 baseline and for AVX2 and chosen once per process
// (kernels.cpp), and the small helpers the engine shares with them. An
// internal header of the engine: electre.h is the engine's interface.
#ifndef TAVOK_ELECTRE_KERNELS_H
#define TAVOK_ELECTRE_KERNELS_H

#include "electre.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace electre_kernels {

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

// The indifference, preference and veto thresholds criterion c gives an
// alternative: affine in its raw measurement (before the orientation), and
// computed once per matrix row, for the row's alternative.
inline double indifference_at(const electre_criterion* c, double raw)
{
    return c->indif_th_pros * raw + c->indif_th_direct;
}
inline double preference_at(const electre_criterion* c, double raw)
{
    return c->pref_th_pros * raw + c->pref_th_direct;
}
inline double veto_at(const electre_criterion* c, double raw)
{
    return c->veto_th_pros * raw + c->veto_th_direct;
}

// The partial concordances a confidence pass keeps are packed: c_j(x, y) of
// the n x m x stride values at x * m * stride + packed_at(m, j, y), so that
// one vector of PACK columns of one criterion is contiguous and so are one
// pair's values on all criteria, PACK apart.
const int PACK = 4;
inline size_t packed_at(int m, int j, int y)
{
    return (static_cast<size_t>(y / PACK) * m + j) * PACK + y % PACK;
}

// ---- Dispatch
//
// The kernels are compiled for the baseline and, on x86, once more for
// AVX2, chosen once per process by what the processor has. (A dispatch of
// our own rather than GCC's target_clones: its resolvers run before the
// sanitizers' run-time is up.)
struct MatrixKernels
{
    void (*add_concordances)(double*, int, size_t, int, bool, const double*, int, const electre_criterion*);
    void (*weighted_row)(const double*, int, const double*, int, double, double*);
    void (*weighted_columns)(const double*, int, int, const double*, double*);
    void (*weighted_rows4)(const double*, int, int, const double* const*, const double*, double* const*);
    void (*vetoed_credibilities)(double*, const double*, const double*, size_t);
    int (*first_settling)(const double*, int, const double*, int, int, double);
    void (*discordances)(double*, double*, const double*, int, const double*, int, const electre_criterion*);
    void (*finish_concordances)(double*, int, int, double, bool, double*, double*);
    void (*preferences)(const double*, const double*, double*, double*, int, int, double, double, double*, double,
                        int*);
    double (*largest_value)(const double*, size_t);
    void (*running_maxima)(double*, const double*, size_t);
    // With cuts (else nullptr), each row's largest entry below the level.
    void (*transpose)(const double*, int, int, double*, double, double*);
    void (*row_maxima)(const double*, int, const int*, int, const std::uint64_t*, int, int, double, double*);
    void (*qualifications)(const double*, const double*, int, const int*, int, const std::uint64_t*, int, int, double,
                           int*);
    void (*drop_member)(const double*, const double*, const double*, int, int, const double*, const double*, double,
                        std::uint64_t*, std::uint64_t*, double*, bool);
    void (*count_larger)(const double*, int, int*);
    bool (*preference_scores)(const int*, const int*, int, int*);
    void (*profile_credibilities)(const electre_criterion* const*, int, const double*, int, const double*, bool, double,
                                  const int*, int, double*);
    // At most 2 weight vectors (count).
    void (*pack_row)(const electre_criterion* const*, int, const double*, int, int, int, double*, double*,
                     const double*, double*, const double* const*, int, double* const*, double*);
    double (*remainder_cuts)(const double*, double*, double*, const std::uint64_t*, int, int, double, int*, int*);
    double (*shrink_columns)(const std::uint64_t*, std::uint64_t*, const std::uint64_t*, const std::uint64_t*,
                             const double*, const double*, double*, int, int, int*, int*, int*, int*, int*);
    int (*keep_best)(const double*, std::uint64_t*, int, int, bool, int*);
};

// The kernels in use: the best build the processor runs, or the baseline
// after use_baseline_kernels(true).
const MatrixKernels& matrix_kernels();
bool baseline_kernels_in_use();
// Switches to the baseline build (true) or back to the best one (false);
// called while no analysis runs.
void use_baseline_kernels(bool baseline);

} // namespace electre_kernels

#endif

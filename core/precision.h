// How precise the acceptability indices of a run are, and the rule of a run
// that stops once they are precise enough.
//
// An acceptability index is a binomial share: count of n iterations. Its
// 95 % interval here is Wilson's score interval (z = 1.96), which, unlike
// the normal approximation, keeps a positive width at 0 % and 100 %, so
// that an index nobody has hit yet does not count as exact. Half-widths are
// in percentage points.
//
// The rule reads only the tables of a publication (every 100 iterations),
// which every thread count gives bit for bit, so where a run stops does not
// depend on the threads either. Plain functions of plain values: usable
// from any thread.
#ifndef TAVOK_CORE_PRECISION_H
#define TAVOK_CORE_PRECISION_H

#include <string>
#include <vector>

struct SimulationTables;
struct LabelledTable;

// The precision a stop may ask for, in points, and the window's default.
constexpr double PRECISION_MIN_POINTS = 0.1;
constexpr double PRECISION_MAX_POINTS = 5.0;
constexpr double PRECISION_DEFAULT_POINTS = 1.0;
// The normal quantile of a two-sided 95 % interval.
constexpr double PRECISION_Z = 1.96;

// Half the width of the Wilson score interval of `count` hits in
// `iterations` trials, in percentage points. iterations > 0, 0 <= count <=
// iterations. At most 98 / sqrt(iterations + z^2) (count = iterations / 2);
// at count 0 or `iterations` it is z^2 / (2 (iterations + z^2)) * 100.
double wilson_half_width(long long count, int iterations);

// The same for a percentage of the tables, `percent` = count * 100 /
// iterations as a run computes it (the count comes back exactly).
double percent_half_width(double percent, int iterations);

// The widest half-width over every acceptability index the method of `t`
// shows, at t.iterations_done: the rank acceptabilities (SMAA-2, SMAA-III,
// SMAA-3), the pair-wise winning and incomparability indices of two
// different alternatives (SMAA-III), the category acceptabilities
// (SMAA-TRI). 0 for tables without iterations.
double widest_half_width(const SimulationTables& t);

// The stopping rule: every index of `t` within +-`points` (95 %).
bool precise_enough(const SimulationTables& t, double points);

// Whether `points` may be asked for: PRECISION_MIN_POINTS to
// PRECISION_MAX_POINTS. Empty when it may, otherwise what is wrong:
// "'7' is not between 0.1 and 5" (`text` as the user wrote it).
std::string precision_problem(double points, const std::string& text);

// Points as the window shows them: one decimal ("1.0"), or two where the
// second is not 0 ("0.25").
std::string points_text(double points);

// What a run with a precision stop of `points` says at its end, from its
// last tables: "Stopped after 14300 iterations: every index within ±1.0
// points (95 %)" when the rule held there, otherwise "Reached the most
// iterations, 20000: the widest index is within ±1.3 points, not ±1.0
// (95 %); more iterations narrow it".
std::string precision_stop_text(const SimulationTables& t, double points);

// A result cell's tooltip: "31.3 %, within ±2.9 points (95 %) after 1000
// iterations". Empty for NaN (an undefined cell) or no iterations.
std::string cell_half_width_text(double percent, int iterations);

// Of the result tables of a run of `iterations` iterations, the
// acceptability indices' half-widths as tables of their own, in the same
// order: key "<key>_halfwidth", the same rows and columns, the title with
// ", 95 % half-widths in points" after it, one decimal; a pair-wise cell of
// an alternative with itself is undefined (NaN).
std::vector<LabelledTable> half_width_tables(const std::vector<LabelledTable>& tables, int iterations);

#endif

/*
 * Computes Wilson half-widths for a run's percentage tables and turns them into the stopping test,
 * end-of-run messages, tooltips and extra result tables. percent_half_width recovers the hit count
 * from a stored percentage and hands it to wilson_half_width. widest_half_width takes the largest
 * half-width over a SimulationTables, and precise_enough and precision_stop_text rest on it.
 * Decimal text is built from integers, so no locale changes the point.
 */
#include "precision.h"

#include "results_text.h"
#include "simulation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

double wilson_half_width(long long count, int iterations)
{
    assert(iterations > 0 && count >= 0 && count <= iterations);
    const double n = iterations;
    const double p = static_cast<double>(count) / n;
    const double z2 = PRECISION_Z * PRECISION_Z;
    // Example: count 500 of 1000 gives p = 0.5 and z2 = 3.8416. The root is sqrt(0.00025 + 9.6e-7)
    // = 0.015842; times 1.96 and divided by 1.00384 this is 0.03093, or 3.09 points.
    return PRECISION_Z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n) * 100.0;
}

double percent_half_width(double percent, int iterations)
{
    // percent is count * 100 / iterations rounded once: the nearest whole
    // number is the count.
    const long long count = std::clamp<long long>(std::llround(percent * iterations / 100.0), 0, iterations);
    return wilson_half_width(count, iterations);
}

namespace {

// The widest half-width of a square table's cells off its diagonal, or of
// every cell.
double widest_of(const std::vector<double>& percents, int n, int columns, bool skip_diagonal)
{
    double widest = 0.0;
    for (std::size_t k = 0; k < percents.size(); ++k) {
        // k / columns is the row and k % columns the column, so equal values mark an alternative
        // against itself.
        if (skip_diagonal && static_cast<int>(k) / columns == static_cast<int>(k) % columns)
            continue;
        widest = std::max(widest, percent_half_width(percents[k], n));
    }
    return widest;
}

// One decimal for the widest half-width of a message, halves away from zero.
std::string tenths_text(double points)
{
    const long long tenths = std::llround(points * 10.0);
    // Example: 2.86 points becomes 29 tenths, which gives "2.9".
    return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

const char* const PLUS_MINUS = "\xC2\xB1";

} // namespace

double widest_half_width(const SimulationTables& t)
{
    // Returning early keeps percent_half_width from being called with no iterations, which
    // wilson_half_width's assertion forbids.
    const int n = t.iterations_done;
    if (n <= 0)
        return 0.0;
    double widest = widest_of(t.rank_acceptability, n, t.no_alts, false);
    widest = std::max(widest, widest_of(t.pairwise_winning, n, t.no_alts, true));
    widest = std::max(widest, widest_of(t.incomparability, n, t.no_alts, true));
    return std::max(widest, widest_of(t.category_acceptability, n, std::max(t.no_cats, 1), false));
}

bool precise_enough(const SimulationTables& t, double points)
{
    return t.iterations_done > 0 && widest_half_width(t) <= points;
}

std::string precision_problem(double points, const std::string& text)
{
    // Both ends are inclusive: 0.1 and 5 are accepted.
    if (points >= PRECISION_MIN_POINTS && points <= PRECISION_MAX_POINTS)
        return std::string();
    return "'" + text + "' is not between " + points_text(PRECISION_MIN_POINTS) + " and 5";
}

std::string points_text(double points)
{
    // Hundredths as an integer: a decimal point whatever the locale.
    const long long hundredths = std::llround(points * 100.0);
    // Example: 0.25 gives 25 hundredths, so "0.2" is built and then "5" is added, giving "0.25".
    // 1.0 gives 100 hundredths and stays "1.0".
    std::string text = std::to_string(hundredths / 100) + '.' + std::to_string(hundredths % 100 / 10);
    if (hundredths % 10 != 0)
        text += std::to_string(hundredths % 10);
    return text;
}

std::string precision_stop_text(const SimulationTables& t, double points)
{
    const double widest = widest_half_width(t);
    // Same test as precise_enough, but reusing `widest` because the other message needs it too.
    if (t.iterations_done > 0 && widest <= points)
        return "Stopped after " + std::to_string(t.iterations_done) + " iterations: every index within " + PLUS_MINUS
            + points_text(points) + " points (95 %)";
    return "Reached the most iterations, " + std::to_string(t.iterations_done) + ": the widest index is within "
        + PLUS_MINUS + tenths_text(widest) + " points, not " + PLUS_MINUS + points_text(points)
        + " (95 %); more iterations narrow it";
}

std::string cell_half_width_text(double percent, int iterations)
{
    if (std::isnan(percent) || iterations <= 0)
        return std::string();
    return percent_text(percent, 1) + " %, within " + PLUS_MINUS + tenths_text(percent_half_width(percent, iterations))
        + " points (95 %) after " + std::to_string(iterations) + " iterations";
}

std::vector<LabelledTable> half_width_tables(const std::vector<LabelledTable>& tables, int iterations)
{
    std::vector<LabelledTable> out;
    for (const LabelledTable& table : tables) {
        // Only the two alternative-by-alternative tables are square. The rank and category tables
        // have no diagonal to blank.
        const bool square = table.key == "pairwise" || table.key == "incomp";
        if (!table.is_acceptability() && !square)
            continue;
        LabelledTable h = table;
        h.key += "_halfwidth";
        h.title += ", 95 % half-widths in points";
        h.decimals = 1;
        const std::size_t columns = h.columns.size();
        for (std::size_t k = 0; k < h.values.size(); ++k)
            h.values[k]
                = square && k / columns == k % columns ? std::nan("") : percent_half_width(table.values[k], iterations);
        out.push_back(h);
    }
    return out;
}

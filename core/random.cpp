#include "random.h"

#include <algorithm>
#include <cassert>
#include <functional>

void create_sumto_rand(RandomGenerator& rng, double* values, int n, double x)
{
    assert(n > 0);
    for (int i = 0; i < n - 1; ++i)
        values[i] = x * rng.draw_unit();
    std::sort(values, values + n - 1);
    values[n - 1] = x;
    // Replace each point by its gap to the previous one (0 before the first).
    double previous = 0.0;
    for (int i = 0; i < n; ++i) {
        const double point = values[i];
        values[i] = point - previous;
        previous = point;
    }
}

void create_sumtoone_rand(RandomGenerator& rng, double* values, int n)
{
    create_sumto_rand(rng, values, n, 1.0);
}

void create_sumtoone_sorted(RandomGenerator& rng, double* values, int n)
{
    create_sumtoone_rand(rng, values, n);
    std::sort(values, values + n, std::greater<double>());
}

double create_gaussian(RandomGenerator& rng, double mean, double sd)
{
    double s = 0.0;
    for (int k = 0; k < 12; ++k)
        s += rng.draw_unit();
    return (s - 6.0) * sd + mean;
}

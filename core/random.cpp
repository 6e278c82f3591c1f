/*
 * Implements the block draw and the sampling functions of random.h. A table of jump coefficients,
 * built once before use, lets draw_block compute each of the next draws straight from the current
 * state instead of stepping through them one by one. The samplers build on draw_unit.
 */
#include "random.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace {

// Jumps of the generator: state after i draws = multiplier[i] * state +
// increment[i] (modulo 2^32), for i = 0..MAX_BLOCK.
struct Jumps
{
    std::uint32_t multiplier[RandomGenerator::MAX_BLOCK + 1];
    std::uint32_t increment[RandomGenerator::MAX_BLOCK + 1];
    Jumps()
    {
        // Jump 0 is the identity: the state is unchanged.
        multiplier[0] = 1u;
        increment[0] = 0u;
        for (int i = 1; i <= RandomGenerator::MAX_BLOCK; ++i) {
            // One more step composes with the previous jump: multiplier times the step's factor,
            // and increment times the factor plus the step's constant.
            multiplier[i] = multiplier[i - 1] * 214013u;
            increment[i] = increment[i - 1] * 214013u + 2531011u;
        }
    }
};

const Jumps jumps;

} // namespace

void RandomGenerator::draw_block(int* out, int n)
{
    assert(n >= 0 && n <= MAX_BLOCK);
    const std::uint32_t s = state;
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<int>(((jumps.multiplier[i + 1] * s + jumps.increment[i + 1]) >> 16) & 0x7FFFu);
    // Leaves the state where n calls of draw() would leave it, so block and single draws can be
    // mixed.
    state = jumps.multiplier[n] * s + jumps.increment[n];
}

void create_sumto_rand(RandomGenerator& rng, double* values, int n, double x)
{
    assert(n > 0);
    for (int i = 0; i < n - 1; ++i)
        values[i] = x * rng.draw_unit();
    // Only the n - 1 random points are sorted; x is then appended as the last point.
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
    // Twelve unit draws sum to about 6 on average, with a variance of about 1, so subtracting 6
    // gives roughly a standard normal.
    return (s - 6.0) * sd + mean;
}

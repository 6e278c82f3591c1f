// Pseudo-random numbers of the Monte Carlo run and the sampling functions
// built on them.
//
// RandomGenerator is a 32-bit linear congruential generator with the range
// 0 to 32767. Its algorithm is fixed, so a model gives the same draws on
// every machine and with every C library. Each run owns one generator (no
// hidden global state), so runs on different threads do not interfere.
//
// The sampling functions work in place on caller-owned arrays, allocate
// nothing and make a fixed number of draws whatever the values, so that a
// sequence of calls is reproducible from the seed alone.
#ifndef TAVOK_CORE_RANDOM_H
#define TAVOK_CORE_RANDOM_H

#include <cstdint>

// The seed of a run whose model sets none.
constexpr std::uint32_t DEFAULT_SEED = 666;

class RandomGenerator
{
public:
    // The largest value draw() returns; every formula divides by it, so
    // r / RANGE_MAX reaches both 0 and 1.
    static constexpr int RANGE_MAX = 32767;

    explicit RandomGenerator(std::uint32_t seed_value = 1) : state(seed_value) { }

    void seed(std::uint32_t seed_value) { state = seed_value; }

    // One draw: an integer in 0..RANGE_MAX.
    int draw()
    {
        state = state * 214013u + 2531011u; // modulo 2^32 by unsigned wrap-around
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }

    // One draw as r / RANGE_MAX, a number in [0, 1] with both ends reachable.
    double draw_unit() { return static_cast<double>(draw()) / RANGE_MAX; }

    // The next n draws (n <= MAX_BLOCK), as n calls of draw() would give
    // them: each is computed from the state before the block by a jump of
    // its own, so the n multiplications do not wait for one another.
    static constexpr int MAX_BLOCK = 256;
    void draw_block(int* out, int n);

private:
    std::uint32_t state;
};

// Fills values[0..n-1] with n numbers that sum to x, uniform over the simplex
// (the gaps between 0, n - 1 sorted uniform points scaled to x, and x).
// Makes n - 1 draws. For x < 0 the values still sum to x but may mix signs.
void create_sumto_rand(RandomGenerator& rng, double* values, int n, double x);

// create_sumto_rand with x = 1. Makes n - 1 draws.
void create_sumtoone_rand(RandomGenerator& rng, double* values, int n);

// create_sumtoone_rand, then sorted in descending order (largest first).
// Makes n - 1 draws.
void create_sumtoone_sorted(RandomGenerator& rng, double* values, int n);

// An approximately normal value: (sum of twelve unit draws - 6) * sd + mean.
// Never further than 6 sd from the mean. Makes 12 draws.
double create_gaussian(RandomGenerator& rng, double mean, double sd);

#endif

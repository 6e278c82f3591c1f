// Counts every allocation of the process through a replaced global operator
// new, so that a test can show a loop makes none. Replacements are
// program-wide: include this in exactly one source file of a test binary.
#ifndef TAVOK_TESTS_ALLOCATION_COUNTER_H
#define TAVOK_TESTS_ALLOCATION_COUNTER_H

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> allocations(0);

void* operator new(std::size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// GCC pairs the inlined new-expressions of the including file with free()
// and warns; the pairing is the intended one here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

#endif

// Small builders shared by the engine tests: criteria and alternatives from
// literals, and a regex-escaped assertion text for death tests.
#ifndef TAVOK_TESTS_ELECTRE_HELPERS_H
#define TAVOK_TESTS_ELECTRE_HELPERS_H

#include "electre.h"

#include <initializer_list>
#include <string>

namespace test {

struct Thresholds
{
    double q = 0.0, p = 0.0;
    bool veto = false;
    double v = 0.0;
};

// A criterion with direct thresholds (veto only when th.veto).
inline electre_criterion* criterion(const std::string& name, double weight, bool ascending, Thresholds th)
{
    std::string n = name, d = "";
    if (th.veto)
        return new electre_criterion(n, d, weight, ascending, 0.0, th.q, 0.0, th.p, 0.0, th.v);
    return new electre_criterion(n, d, weight, ascending, 0.0, th.q, 0.0, th.p);
}

inline electre_alternative* alternative(const std::string& name, std::initializer_list<double> values)
{
    std::string n = name, d = "";
    double* v = new double[values.size()];
    int i = 0;
    for (double x : values)
        v[i++] = x;
    return new electre_alternative(n, d, static_cast<int>(values.size()), v);
}

// The assertion text as a POSIX extended regex matching it literally.
inline std::string literal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string("()[]{}.*+?|^$\\").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace test

#endif

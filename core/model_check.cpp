#include "model_check.h"

#include "messages.h"
#include "model_snapshot.h"
#include "modelfile.h"
#include "simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string number(double x)
{
    return format_real(x);
}
bool whole(double x)
{
    return x == std::floor(x);
}
// The smallest and the largest value a draw of a measurement can take.
void draw_range(int type, double value, double spread, double& lo, double& hi)
{
    switch (type) {
    case CRIT_UNIF_DISCRETE:
        lo = std::round(std::min(value, spread));
        hi = std::round(std::max(value, spread));
        break;
    case CRIT_GAUSSIAN: // a sum of twelve uniform draws: at most 6 deviations away
        lo = value - 6 * std::fabs(spread);
        hi = value + 6 * std::fabs(spread);
        break;
    default:
        lo = value - std::fabs(spread);
        hi = value + std::fabs(spread);
        break;
    }
}

// A draw beyond its scale by less than this part of the scale's width is
// the rounding of the sums that gave the range (0.1 + 6 x 0.2 is
// 1.3000000000000003), not data outside the scale.
constexpr double SCALE_SLACK = 1e-9;

// `x` to 15 significant digits as the end of a scale of `width` (`up` for
// its maximum): the nearest such number when it holds `x` or misses it by
// less than the slack, else the next one outwards; `x` itself when no such
// number is near.
double rounded_outwards(double x, bool up, double width)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    const auto round15 = [](double v) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14);
        double r = v;
        std::from_chars(text, end.ptr, r);
        return r;
    };
    double r = round15(x);
    if ((up ? r < x : r > x) && std::fabs(r - x) > SCALE_SLACK / 2 * width) {
        // One step of the 15th digit further out.
        const double step = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 14);
        r = round15(up ? r + step : r - step);
    }
    return std::fabs(r - x) <= std::fabs(x) * 1e-13 ? r : x;
}

const char* const NOT_WHOLE = " is not a whole number (the criterion is discrete)";

class Checker
{
public:
    explicit Checker(const Model& model) : m(model), tri(model.method == SMAA_TRI), thresholds(model.method != SMAA_2)
    { }

    std::vector<std::string> run()
    {
        if (tri)
            cutting_level();
        for (int c = 0; c < m.no_crit(); ++c)
            criterion(c);
        for (int r = 0; r < m.no_alts(); ++r)
            measurement_row("Alternative", m.alt_names[r], m.meas, m.uncert, r);
        if (tri) {
            for (int r = 0; r < m.profiles.rows(); ++r)
                measurement_row("Profile", m.profiles.row_names[r], m.profiles, m.puncert, r);
            profile_order();
        }
        if (m.method == SMAA_2)
            for (int c = 0; c < m.no_crit(); ++c)
                scale(c);
        const std::string weights = check_simulation_snapshot(make_simulation_snapshot(m));
        if (!weights.empty())
            problems.push_back(weights);
        return problems;
    }

private:
    std::string criterion_name(int c) const
    {
        const std::string& name = m.criteria.criteria[c].name;
        return quoted(name.empty() ? default_criterion_name(c) : name);
    }

    void cutting_level()
    {
        const char* what = "Cutting level (lambda): ";
        for (const auto& bound : {std::make_pair("minimum", m.lambda_min), std::make_pair("maximum", m.lambda_max)})
            if (!(bound.second >= 0.0 && bound.second <= 1.0))
                problems.push_back(what + std::string("the ") + bound.first + " " + number(bound.second)
                                   + " is outside 0 to 1");
        if (m.lambda_min > m.lambda_max)
            problems.push_back(what + std::string("the minimum ") + number(m.lambda_min) + " is above the maximum "
                               + number(m.lambda_max));
    }

    void criterion(int c)
    {
        const CriterionRecord& k = m.criteria.criteria[c];
        const std::string who = "Criterion " + criterion_name(c) + ": ";
        if (k.type == CRIT_ORDINAL) {
            if (tri)
                problems.push_back(who + "SMAA-TRI takes no ordinal criteria");
            return; // an ordinal criterion's thresholds are fixed
        }
        const bool discrete = k.type == CRIT_UNIF_DISCRETE;
        if (!thresholds) {
            // The scale of a discrete criterion is given in whole numbers as well.
            if (discrete)
                for (const auto& end : {std::make_pair("minimum", k.scale_min), std::make_pair("maximum", k.scale_max)})
                    if (!whole(end.second))
                        problems.push_back(who + "the scale's " + end.first + " " + number(end.second) + NOT_WHOLE);
            return;
        }
        const bool uncertain = threshold_uncertain(k.threshold_type);
        const bool veto = !k.veto.disabled;
        struct Box
        {
            const char* name;
            const ThresholdBoxBlock& box;
            bool used;
        };
        const Box boxes[] = {{"indifference", k.indif, true}, {"preference", k.pref, true}, {"veto", k.veto, veto}};
        for (const Box& b : boxes) {
            if (!b.used)
                continue;
            if (b.box.base < 0)
                problems.push_back(who + "the " + b.name + " threshold " + number(b.box.base) + " is negative");
            if (discrete && !whole(b.box.base))
                problems.push_back(who + "the " + b.name + " threshold " + number(b.box.base) + NOT_WHOLE);
            if (!uncertain)
                continue;
            if (b.box.limit < 0)
                problems.push_back(who + "the spread " + number(b.box.limit) + " of the " + b.name
                                   + " threshold is negative");
            // A threshold is drawn from base - spread to base + spread: a
            // spread above the base would draw negative thresholds.
            else if (b.box.limit > b.box.base && b.box.base >= 0)
                problems.push_back(who + "the spread " + number(b.box.limit) + " of the " + b.name
                                   + " threshold is above its value " + number(b.box.base)
                                   + " (a drawn threshold would be negative)");
            if (discrete && !whole(b.box.limit))
                problems.push_back(who + "the spread " + number(b.box.limit) + " of the " + b.name + " threshold"
                                   + NOT_WHOLE);
        }
        if (k.indif.base > k.pref.base)
            problems.push_back(who + "the indifference threshold " + number(k.indif.base)
                               + " is above the preference threshold " + number(k.pref.base));
        if (veto && k.veto.base < k.pref.base)
            problems.push_back(who + "the veto threshold " + number(k.veto.base) + " is below the preference threshold "
                               + number(k.pref.base));
    }

    void measurement_row(const char* kind, const std::string& name, const MeasurementsBlock& values,
                         const MeasurementsBlock& spreads, int r)
    {
        for (int c = 0; c < m.no_crit(); ++c) {
            const int type = m.criteria.criteria[c].type;
            const std::string who = std::string(kind) + " " + quoted(name) + ", criterion " + criterion_name(c) + ": ";
            const double value = values.at(r, c);
            const double spread = spreads.at(r, c);
            switch (type) {
            case CRIT_UNIF_REAL:
                if (spread < 0)
                    problems.push_back(who + "the uncertainty " + number(spread) + " is negative");
                break;
            case CRIT_UNIF_DISCRETE:
                // Draws are whole numbers from the minimum to the maximum.
                if (!whole(value))
                    problems.push_back(who + "the minimum " + number(value) + NOT_WHOLE);
                if (!whole(spread))
                    problems.push_back(who + "the maximum " + number(spread) + NOT_WHOLE);
                if (spread < value)
                    problems.push_back(who + "the maximum " + number(spread) + " is below the minimum "
                                       + number(value));
                break;
            case CRIT_GAUSSIAN:
                if (spread < 0)
                    problems.push_back(who + "the standard deviation " + number(spread) + " is negative");
                break;
            default:
                break;
            }
        }
    }

    // SMAA-2 places each draw on its criterion's scale, (x - minimum) /
    // (maximum - minimum), and sums the places times the weights: a scale
    // so narrow that a draw's place, or the sum of twenty of them, is not a
    // finite number would rank every alternative by infinities. The places
    // grow with the draws, so the ends of each alternative's range are
    // checked. A scale upside down is left to the run's own check.
    void scale(int c)
    {
        const CriterionRecord& k = m.criteria.criteria[c];
        if (k.type == CRIT_ORDINAL || !(k.scale_max > k.scale_min))
            return;
        const std::string who
            = "Criterion " + criterion_name(c) + ": the scale " + number(k.scale_min) + " to " + number(k.scale_max);
        const double width = k.scale_max - k.scale_min;
        if (!std::isfinite(width)) {
            problems.push_back(who + " is wider than a number can be");
            return;
        }
        const double largest = std::numeric_limits<double>::max() / MAX_CRIT;
        for (int r = 0; r < m.no_alts(); ++r) {
            double lo = 0, hi = 0;
            draw_range(k.type, m.meas.at(r, c), m.uncert.at(r, c), lo, hi);
            const double places[] = {(lo - k.scale_min) / width, (hi - k.scale_min) / width};
            if (std::all_of(std::begin(places), std::end(places), [&](double p) { return std::fabs(p) <= largest; }))
                continue;
            problems.push_back(who + " is too narrow for the values of alternative " + quoted(m.alt_names[r])
                               + " (from " + number(lo) + " to " + number(hi)
                               + "): their places on it are too large to add up");
            return;
        }
    }

    // Each profile is at least as good as the one below it on every
    // criterion, in the criterion's direction.
    void profile_order()
    {
        const MeasurementsBlock& p = m.profiles;
        for (int c = 0; c < m.no_crit(); ++c) {
            const CriterionRecord& k = m.criteria.criteria[c];
            if (k.type == CRIT_ORDINAL)
                continue;
            for (int r = 1; r < p.rows(); ++r) {
                const double below = p.at(r - 1, c), above = p.at(r, c);
                if (k.ascending ? above >= below : above <= below)
                    continue;
                problems.push_back("Profile " + quoted(p.row_names[r]) + ", criterion " + criterion_name(c) + ": "
                                   + number(above) + " is " + (k.ascending ? "below" : "above") + " " + number(below)
                                   + " of " + quoted(p.row_names[r - 1])
                                   + ", the profile under it (a profile must be at least as good as the one under it"
                                   + (k.ascending ? ", larger is better" : ", smaller is better") + ")");
            }
        }
    }

    const Model& m;
    const bool tri;
    const bool thresholds;
    std::vector<std::string> problems;
};

} // namespace

std::vector<std::string> check_model_for_run(const Model& model)
{
    return Checker(model).run();
}

bool criterion_draw_range(const Model& model, int c, double& lo, double& hi)
{
    const int type = model.criteria.criteria[c].type;
    if (type == CRIT_ORDINAL || model.no_alts() == 0)
        return false;
    for (int r = 0; r < model.no_alts(); ++r) {
        double a = 0, b = 0;
        draw_range(type, model.meas.at(r, c), model.uncert.at(r, c), a, b);
        lo = r == 0 ? a : std::min(lo, a);
        hi = r == 0 ? b : std::max(hi, b);
    }
    return true;
}

int fit_scales_to_data(Model& model)
{
    int changed = 0;
    for (int c = 0; c < model.no_crit(); ++c) {
        double lo = 0, hi = 0;
        if (!criterion_draw_range(model, c, lo, hi))
            continue;
        CriterionRecord& k = model.criteria.criteria[c];
        double min = rounded_outwards(lo, false, hi - lo), max = rounded_outwards(hi, true, hi - lo);
        if (!(max > min)) {
            // Every draw the same value: any scale that holds it ranks the
            // alternatives alike on this criterion.
            if (k.scale_min <= lo && hi <= k.scale_max && k.scale_max > k.scale_min)
                continue;
            const double size = std::max(1.0, std::fabs(lo));
            min = lo - size;
            max = lo + size;
        }
        if (k.scale_min != min || k.scale_max != max) {
            k.scale_min = min;
            k.scale_max = max;
            ++changed;
        }
    }
    return changed;
}

std::vector<std::string> scale_warnings(const Model& model)
{
    std::vector<std::string> warnings;
    if (model.method != SMAA_2)
        return warnings;
    for (int c = 0; c < model.no_crit(); ++c) {
        const CriterionRecord& k = model.criteria.criteria[c];
        double lo = 0, hi = 0;
        if (!criterion_draw_range(model, c, lo, hi) || !(k.scale_max > k.scale_min))
            continue;
        const double slack = SCALE_SLACK * (k.scale_max - k.scale_min);
        if (lo >= k.scale_min - slack && hi <= k.scale_max + slack)
            continue;
        const std::string& name = k.name.empty() ? default_criterion_name(c) : k.name;
        warnings.push_back("Criterion " + quoted(name) + ": the measurements reach from " + number(lo) + " to "
                           + number(hi) + ", outside the scale " + number(k.scale_min) + " to " + number(k.scale_max));
    }
    return warnings;
}

std::string problems_text(const std::vector<std::string>& problems, std::size_t shown)
{
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i)
        text += (i ? "\n" : "") + problems[i];
    if (problems.size() > shown)
        text += "\nand " + std::to_string(problems.size() - shown) + " more";
    return text;
}

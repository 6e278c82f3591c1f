// The rules a model must keep before it is run. A model that breaks them
// still opens, shows and saves as it is; only its run is refused, with
// every problem named, so that no figures are computed from a model that
// means nothing (draws outside their interval, thresholds out of order,
// profiles that do not separate the categories).
#ifndef TAVOK_CORE_MODEL_CHECK_H
#define TAVOK_CORE_MODEL_CHECK_H

#include "model.h"

#include <string>
#include <vector>

// Every problem that keeps `model` from being run, in the order of the
// pages (cutting level, criteria, measurements, profiles, weights), each
// naming the alternative, profile or criterion by its name and the rule it
// breaks; empty when the model can be run. The weight information is
// checked as the run checks it (check_simulation_snapshot). The model's
// blocks must agree with its sizes, as read_model and the window ensure.
std::vector<std::string> check_model_for_run(const Model& model);

// SMAA-2 places each draw of a cardinal criterion on the criterion's scale;
// a draw outside it gets a place below 0 or above 1, which weighs that
// criterion beyond what its weight says. The smallest and the largest value
// any draw of criterion `c`'s measurements can take, over every
// alternative: the interval of a uniform measurement, the whole numbers of
// a discrete range, a Gaussian mean +- 6 standard deviations (the furthest
// a draw goes). False for an ordinal criterion, which SMAA-2 values by its
// levels, not on a scale.
bool criterion_draw_range(const Model& model, int c, double& lo, double& hi);

// Sets the scale of every cardinal criterion of `model` to the range its
// draws take (criterion_draw_range), the ends rounded to 15 significant
// digits, outwards unless the nearest misses the draws by mere rounding. A criterion whose draws all take one value keeps a
// scale that holds it and gets the value -+ its size (at least 1)
// otherwise. Ordinal criteria keep their scales. Returns the number of
// criteria whose scale changed.
int fit_scales_to_data(Model& model);

// For an SMAA-2 model, one warning per cardinal criterion whose draws reach
// outside its scale (by more than a billionth of its width: rounding), naming the criterion, the range of the draws and the
// scale; empty for the other methods and for scales the run refuses.
// Unlike the problems these do not keep the model from running.
std::vector<std::string> scale_warnings(const Model& model);

// The problems as the text of one message: the first `shown` lines, then
// "and N more" when there are more.
std::string problems_text(const std::vector<std::string>& problems, std::size_t shown = 10);

#endif

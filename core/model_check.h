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

// The problems as the text of one message: the first `shown` lines, then
// "and N more" when there are more.
std::string problems_text(const std::vector<std::string>& problems, std::size_t shown = 10);

#endif

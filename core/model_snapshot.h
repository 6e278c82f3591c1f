// The plain model as the input of a Monte Carlo run: the same values the
// window's tables hand to the run through their accessors (threshold bases
// 0.0 for ordinal criteria, the threshold type -1 when none is selected,
// ranks for ordinal measurement cells, 0.0 for ordinal cells of the
// uncertainty tables, lower bounds 0 where absent, ...).
#ifndef TAVOK_CORE_MODEL_SNAPSHOT_H
#define TAVOK_CORE_MODEL_SNAPSHOT_H

#include "model.h"
#include "simulation.h"

// The snapshot of `model`; iterations_target is the model's iteration
// count. The model's sizes must agree with its blocks (as read_model
// guarantees).
SimulationSnapshot make_simulation_snapshot(const Model& model);

#endif

// Body positions driver, orbit solver, planets, perturbation series and Pluto.
#pragma once

#include "core/chart_state.h"

namespace miradone {

// Fills longitude, longitudeNextDay (1..10) and retrogradeMarks of currentChart.
void ComputeBodyPositions(ProgramState& state);

}  // namespace miradone

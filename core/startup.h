// Start-up sequence and the chart computation sequence.
#pragma once

#include "core/chart_state.h"

namespace miradone {

// Computes a complete currentChart for chartKind: Julian day and angles, house cusps,
// body positions, house placement, in this order.
void ComputeChart(ProgramState& state);
// Copy currentChart into natalChart / transitChart (the latter also refreshes the wheel copies).
void SaveNatalChart(ProgramState& state);
void SaveTransitChart(ProgramState& state);

}  // namespace miradone

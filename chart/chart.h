// A chart from the state's birth data: computing it, keeping it as the natal or transit chart,
// and bringing a kept chart back for a wheel.
#pragma once

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// Computes a complete currentChart for chartKind: Julian day and angles, house cusps,
// body positions, house placement, in this order.
void ComputeChart(ProgramState& state);
// The same, with the body computation's progress display: two empty lines written to the text
// screen at the cursor (before the bodies are computed, after the house cusps).
void ComputeChart(ProgramState& state, VirtualPc& pc);
// Copy currentChart into natalChart / transitChart (the latter also refreshes the wheel copies).
void SaveNatalChart(ProgramState& state);
void SaveTransitChart(ProgramState& state);
// Makes a kept chart set the currentChart a wheel draws.
void LoadChartForWheel(ProgramState& state, const ChartSet& saved);

}  // namespace miradone

// The chart wheel screens: natal and transit wheel, and the dual wheel.
#pragma once

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// Written at the bottom left of a wheel whose house cusps could only be approximated, beside
// the aspect list.
inline constexpr const char* APPROXIMATE_HOUSES_NOTE = "Houses approximate";

// The natal (chartKind 0, menuChoice 0) or transit (chartKind 5, menuChoice 1) wheel, drawn from
// currentChart, wheelDateText and birthData; returns on a key with the text screen cleared.
void ShowChartWheel(ProgramState& state, VirtualPc& pc);
// The dual wheel: natal bodies of currentChart outside, wheelTransitLongitude inside, both in the
// natal houses. Expects wheelMode 1, ringSelector 1, menuChoice 2.
void ShowDualWheel(ProgramState& state, VirtualPc& pc);
// Waits for one key (any key, consumed) and returns to the cleared text screen.
void WaitAndLeaveGraphics(ProgramState& state, VirtualPc& pc);

}  // namespace miradone

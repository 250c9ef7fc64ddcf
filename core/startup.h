// Start-up sequence and the chart computation sequence.
#pragma once

#include "core/chart_state.h"

namespace miradone {
struct VirtualPc;
}

namespace miradone {

// Computes a complete currentChart for chartKind: Julian day and angles, house cusps,
// body positions, house placement, in this order.
void ComputeChart(ProgramState& state);
// The same, with the body computation's progress display: two empty lines written to the text
// screen at the cursor (before the bodies are computed, after the house cusps).
void ComputeChart(ProgramState& state, VirtualPc& pc);
// Copy currentChart into natalChart / transitChart (the latter also refreshes the wheel copies).
void SaveNatalChart(ProgramState& state);
void SaveTransitChart(ProgramState& state);

// Start-up up to the menu: state and random seed, settings, title screen, entry form, the
// computing screen with the natal and transit computation; leaves menuChoice 6 so that the menu
// loop begins with the transit list.
void StartProgram(ProgramState& state, VirtualPc& pc);

// The whole program: start-up, title, entry form, computing screen, then the menu loop.
// Returns when the user chooses to end the program.
void RunProgram(ProgramState& state, VirtualPc& pc);

}  // namespace miradone

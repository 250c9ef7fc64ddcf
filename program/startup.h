// Start-up and the whole program run.
#pragma once

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// Start-up up to the menu: state and random seed, settings, title screen, entry form, the
// computing screen with the natal and transit computation; leaves menuChoice 6 so that the menu
// loop begins with the transit list.
void StartProgram(ProgramState& state, VirtualPc& pc);

// The whole program: start-up, title, entry form, computing screen, then the menu loop.
// Returns when the user chooses to end the program.
void RunProgram(ProgramState& state, VirtualPc& pc);

}  // namespace miradone

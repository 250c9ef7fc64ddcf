// The aspect list beside a wheel: body glyph, aspect glyph, body glyph, one triple per line, in a
// column at the left edge that continues at the right edge.
#pragma once

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

inline constexpr int ASPECT_LIST_LIMIT = 75;  // triples at most

// aspectNumber (NO_ASPECT .. OPPOSITE) of a separation of 0..180 degrees under state.wheelOrb.
int ClassifyAspect(const ProgramState& state, double separation);
// Sets wheelOrb (the settings' wheel orb for menu choices 0 and 1, else 1 degree), writes the
// title and draws the list: the aspects among currentChart's bodies on the single wheel
// (wheelMode 0), of wheelTransitLongitude to currentChart's bodies on the dual wheel.
void DrawAspectList(ProgramState& state, VirtualPc& pc);

}  // namespace miradone

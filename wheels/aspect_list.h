// The aspect list beside a wheel: body glyph, aspect glyph, body glyph, one triple per line, in a
// column at the left edge that continues at the right edge.
#pragma once

#include <vector>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

inline constexpr int ASPECT_LIST_LIMIT = 75;  // triples at most

// aspectNumber (NO_ASPECT .. OPPOSITE) of a separation of 0..180 degrees under state.wheel.wheelOrb.
int ClassifyAspect(const ProgramState& state, double separation);
// The same under an orb of `orb` degrees.
int ClassifyUnderOrb(double orb, double separation);
// One line of the list: the first point, the aspect, the second point.
struct WheelAspect {
  int first = 0, aspect = NO_ASPECT, second = 0;
  bool operator==(const WheelAspect&) const = default;
};
// The orb DrawAspectList sets in wheelOrb for the current menuChoice.
double WheelAspectOrb(const ProgramState& state);
// The triples DrawAspectList draws, in its order, for wheelMode, menuChoice and the longitudes
// it reads; at most ASPECT_LIST_LIMIT.
std::vector<WheelAspect> ListWheelAspects(const ProgramState& state);

// Sets wheelOrb (the settings' wheel orb for menu choices 0 and 1, else 1 degree), writes the
// title and draws the list: the aspects among currentChart's bodies on the single wheel
// (wheelMode 0), of wheelTransitLongitude to currentChart's bodies on the dual wheel.
void DrawAspectList(ProgramState& state, VirtualPc& pc);

}  // namespace miradone

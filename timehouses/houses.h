// Sidereal time, Midheaven, Ascendant and the twelve Placidus cusps.
#pragma once

#include "core/chart_state.h"

namespace miradone {

// Second half of the time step: ramc, epsilon, Midheaven, Ascendant, sidereal time parts,
// houseLatitude, absLongitude and absLatitude.
void ComputeAngles(ProgramState& state);
// cusp 1..12 and siderealTimeText of currentChart.
void ComputeHouseCusps(ProgramState& state);

}  // namespace miradone

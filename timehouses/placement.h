// Sign and house placement of the bodies.
#pragma once

#include "core/chart_state.h"

namespace miradone {

// Fills housePlacement slots 1..10 of currentChart from longitude and cusp.
void PlaceBodiesInHouses(ProgramState& state);

}  // namespace miradone

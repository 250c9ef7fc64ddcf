// Sign and house placement of the bodies.
#pragma once

#include "ground/program_state.h"

namespace miradone {

// A longitude as sign 1..12 (1 Aries), whole degrees 0..29 and whole minutes 0..59.
struct SignPosition {
  double signNumber = 0, signDegree = 0, signMinute = 0;
  bool operator==(const SignPosition&) const = default;
};

// Splits a longitude in degrees. The minutes are rounded to whole minutes but never carried into
// the next degree: 29.995 gives sign 1, 29 degrees, 59 minutes. A longitude outside 0 <= x < 360
// is first reduced to one turn (360 itself counts as 0); one that is not a number gives parts
// that are not numbers.
SignPosition SplitLongitude(double longitude);

// Fills housePlacement slots 1..10 of currentChart from longitude and cusp; slots 11..15 are
// left as they are.
void PlaceBodiesInHouses(ProgramState& state);

}  // namespace miradone

// Sign and house placement of the bodies.
#pragma once

#include <array>

#include "ground/chart_data.h"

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

// The house 1..12 (house 1 begins at the Ascendant) that holds `longitude` among the cusps
// (cusp 1 = house 10 .. cusp 12 = house 9): a house runs from its cusp up to the next one, across
// 0 degrees where its cusp is the larger. When several hold it (cusps out of order) the last
// cusp's house names it; 0 when none does (a longitude or cusp that is not a number).
int HouseOf(double longitude, const std::array<double, CUSP_COUNT + 1>& cusp);

}  // namespace miradone

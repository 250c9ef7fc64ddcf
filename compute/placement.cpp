/*
 * Reduces a body's longitude to sign, degree and minute, and finds its house by testing the cusp
 * intervals.
 */
#include "compute/placement.h"

#include "compute/angles.h"

namespace miradone {

SignPosition SplitLongitude(double longitude) {
  if (longitude < 0 || longitude >= 360) {
    longitude = Normalize360(longitude);
    if (longitude >= 360) longitude = 0;
  }
  SignPosition p;
  const double d = Int(longitude);
  p.signNumber = Int(d / 30) + 1;
  // The fraction of d / 30 times 30 may fall a hair short of a whole degree, and Int alone would
  // then lose one.
  p.signDegree = Int(Round2((d / 30 - Int(d / 30)) * 30));
  p.signMinute = Int((longitude - d) * 60 + 0.5);
  if (p.signMinute >= 60) p.signMinute = 59;
  return p;
}

int HouseOf(double l, const std::array<double, CUSP_COUNT + 1>& cusp) {
  for (int i = 12; i >= 1; --i) {
    const int next = i == 12 ? 1 : i + 1;
    const double a = cusp[i];
    const double b = cusp[next];
    const bool inHouse = a > b ? ((l >= a && l < 360) || (l < b && l >= 0)) : (l >= a && l < b);
    if (inHouse) return HouseOfCusp(i);
  }
  return 0;
}

}  // namespace miradone

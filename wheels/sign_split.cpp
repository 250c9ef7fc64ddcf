/*
 * Splits a longitude into sign, degree and minute: 111.59 gives sign 4, 21 degrees, 35 minutes.
 */
#include "wheels/sign_split.h"

#include "timehouses/angles.h"

namespace miradone {

WheelSignPosition SplitForWheel(double longitude) {
  const double d = Int(longitude);
  const double signNumber = Int(d / 30) + 1;
  // Rounding before Int keeps a product such as 20.9999999 from being cut to 20.
  const double signDegree = Int(Round2((d / 30 - Int(d / 30)) * 30));
  double signMinute = Int((longitude - d) * 60 + 0.5);
  // Minutes that round up to 60 stay at 59, so the degree needs no carry.
  if (signMinute >= 60) signMinute = 59;
  return {static_cast<int>(signNumber), static_cast<int>(signDegree), static_cast<int>(signMinute)};
}

}  // namespace miradone

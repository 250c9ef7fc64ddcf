/*
 * Sums a trigonometric series for Pluto's longitude, latitude and radius, each a mean value plus
 * periodic terms. The table holds amplitudes in millionths, so the sums are divided by 1e6 at the
 * end.
 */
#include "engine/planets.h"
#include "engine/pluto_table.h"
#include "timehouses/angles.h"

namespace miradone {

PlutoPosition PlutoSeries(double t) {
  const double j = Normalize360(238.74 + 3034.9057 * t);
  const double s = Normalize360(267.26 + 1222.1138 * t);
  const double p = Normalize360(93.48 + 144.96 * t);
  double sl = 0, sb = 0, sr = 0;
  for (const PlutoTerm& term : PLUTO_TERMS) {
    const double a = term.j * j + term.s * s + term.p * p;
    const double sinA = SinDeg(a), cosA = CosDeg(a);
    sl = sl + (term.longitudeSin * sinA + term.longitudeCos * cosA);
    sb = sb + (term.latitudeSin * sinA + term.latitudeCos * cosA);
    sr = sr + (term.radiusSin * sinA + term.radiusCos * cosA);
  }
  sl = sl / 1e6;
  sb = sb / 1e6;
  sr = sr / 1e6;
  // The longitude is not reduced to one turn here.
  return {93.297471 + 144.96 * t + sl, -3.909434 + sb, 40.724725 + sr};
}

}  // namespace miradone

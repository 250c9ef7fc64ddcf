/*
 * Finds the Moon's longitude from mean arguments that are polynomials in t: the periodic series
 * and the nutation are summed in seconds of arc, then added to the mean longitude in degrees.
 */
#include "engine/sunmoon.h"
#include "engine/sunmoon_tables.h"
#include "timehouses/angles.h"

namespace miradone {

// The lookup in ComputeMoon takes every letter other than D, M and N for F, so a stray letter must
// fail here.
static_assert(UsesOnlyArguments(MOON_LONGITUDE_TERMS, "DMNF"));

MoonArguments ComputeMoonArguments(double t) {
  MoonArguments a;
  a.moonLongitude = Normalize360(270.434164 + 481267.883142 * t - 0.001133 * t * t);
  a.moonAnomaly = Normalize360(296.104608 + 477198.849108 * t + 0.009192 * t * t);
  a.moonNode = Normalize360(259.183275 - 1934.142008 * t + 0.002078 * t * t);
  a.sunLongitude = Normalize360(279.696678 + 36000.768925 * t + 0.000303 * t * t);
  a.sunAnomaly = Normalize360(358.475833 + 35999.04975 * t - 0.00015 * t * t);
  return a;
}

double ComputeMoon(double t) {
  const MoonArguments a = ComputeMoonArguments(t);
  const double lm = a.moonLongitude, n = a.moonAnomaly, w = a.moonNode, l = a.sunLongitude, m = a.sunAnomaly;
  // These differences may be negative; they enter only sines of whole multiples, where full turns
  // drop out.
  const double d = lm - l;
  const double f = lm - w;

  const double nutation = -17.2 * SinDeg(w) + 0.206 * SinDeg(2 * w) - 1.319 * SinDeg(2 * l) + 0.143 * SinDeg(m) -
                          0.227 * SinDeg(2 * lm) + 0.071 * SinDeg(n);

  auto valueOf = [&](char name) {
    switch (name) {
      case 'D': return d;
      case 'M': return m;
      case 'N': return n;
      default: return f;  // 'F'
    }
  };
  double s = 0;
  for (const SeriesTerm& term : MOON_LONGITUDE_TERMS) s = s + term.coefficient * SinDeg(term.argument.Evaluate(valueOf));

  return lm + (s + nutation) / 3600;
}

}  // namespace miradone

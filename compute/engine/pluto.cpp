/*
 * Sums a periodic series in three mean angles for Pluto's heliocentric position. The multiples of
 * each angle are prepared once, and each table row combines them into one argument that serves
 * longitude, latitude and radius alike.
 */
#include <iterator>

#include "compute/engine/angle_sums.h"
#include "compute/engine/planet_elements.h"
#include "compute/engine/pluto_table.h"
#include "compute/angles.h"

namespace miradone {

namespace {
static_assert(std::size(PLUTO_TERMS) == 32);
constexpr int PLUTO_HIGHEST_MULTIPLE = 6;
// Rows may use negative multiples, so both ends are checked; this also keeps the casts to signed
// char below lossless.
constexpr bool MultiplesFit() {
  for (const PlutoTerm& term : PLUTO_TERMS) {
    for (int k : {term.j, term.s, term.p}) {
      if (k > PLUTO_HIGHEST_MULTIPLE || k < -PLUTO_HIGHEST_MULTIPLE) return false;
    }
  }
  return true;
}
static_assert(MultiplesFit());
}  // namespace

PlutoPosition PlutoSeries(double t) {
  const double j = Normalize360(238.74 + 3034.9057 * t);
  const double s = Normalize360(267.26 + 1222.1138 * t);
  const double p = Normalize360(93.48 + 144.96 * t);
  using Multiples = AngleMultiples<PLUTO_HIGHEST_MULTIPLE>;
  // The order j, s, p must match that of factor: a row with 1, -2, 1 stands for the argument j -
  // 2s + p.
  const Multiples multiples[] = {Multiples(SinCosDeg(j)), Multiples(SinCosDeg(s)), Multiples(SinCosDeg(p))};
  double sl = 0, sb = 0, sr = 0;
  for (const PlutoTerm& term : PLUTO_TERMS) {
    const signed char factor[] = {static_cast<signed char>(term.j), static_cast<signed char>(term.s),
                                  static_cast<signed char>(term.p)};
    const SinCos a = MultipleSum(multiples, factor);
    const double sinA = a.sin, cosA = a.cos;
    sl = sl + (term.longitudeSin * sinA + term.longitudeCos * cosA);
    sb = sb + (term.latitudeSin * sinA + term.latitudeCos * cosA);
    sr = sr + (term.radiusSin * sinA + term.radiusCos * cosA);
  }
  // The table's amplitudes are in millionths of a degree or of an astronomical unit.
  sl = sl / 1e6;
  sb = sb / 1e6;
  sr = sr / 1e6;
  return {93.297471 + 144.96 * t + sl, -3.909434 + sb, 40.724725 + sr};
}

}  // namespace miradone

/*
 * Computes the longitudes of the Sun, Moon and planets for one instant and for one day later, then
 * marks a planet retrograde by comparing the two. ComputeBodyPositions reads the Julian day, day
 * fraction and centuries since 1900 from the state, so these must be set first. Each planet pass
 * solves the Earth before its planets, since the solver takes it for the geocentric longitudes.
 */
#include "engine/planets.h"

#include <cmath>

#include "engine/sunmoon.h"
#include "timehouses/angles.h"

namespace miradone {

double CenturiesSince2000(double julianDayNumber, double dayFraction) {
  // The day number counts from noon and the fraction from midnight, hence the 0.5: day 2451545
  // with fraction 0.5 gives 0.
  return (julianDayNumber - 2451545 + dayFraction - 0.5) / 36525;
}

double PlutoPrecession(double julianDayNumber) {
  return (julianDayNumber - PLUTO_EQUINOX_DAY) * PLUTO_PRECESSION_RATE / 36525;
}

bool IsRetrograde(double longitude, double longitudeNextDay) {
  double a = longitude, b = longitudeNextDay;
  // A gap of 180 or more means 0 degrees was crossed, so the smaller value gains a turn: 359.5
  // then 0.5 compares 359.5 with 360.5 and is direct.
  if (std::fabs(a - b) >= 180) {
    if (a > b) {
      b = b + 360;
    } else {
      a = a + 360;
    }
  }
  return a > b;
}

namespace {
using Longitudes = std::array<double, BODY_COUNT + 1>;

void InnerPass(double centuriesSince2000, Longitudes& longitude) {
  const EarthVector earth = PrepareEarth(ComputeInnerPlanet(1, centuriesSince2000).heliocentric);
  for (int k = MERCURY; k <= MARS; ++k) {
    longitude[k] = Normalize360(ComputeInnerPlanet(k, centuriesSince2000, earth).geocentricLongitude);
  }
}

void OuterPass(double t, double julianDayNumber, Longitudes& longitude) {
  const PerturbationTrig trig = PreparePerturbations(t);
  const EarthVector earth = PrepareEarth(ComputeOuterPlanet(1, trig, EarthVector{}).heliocentric);
  for (int k = JUPITER; k <= PLUTO; ++k) {
    const PlanetPosition body = ComputeOuterPlanet(k, trig, earth);
    double v = body.geocentricLongitude;
    if (k == URANUS || k == NEPTUNE) v = v + body.longitudeCorrection;
    if (k == PLUTO) v = v + PlutoPrecession(julianDayNumber);
    longitude[k] = Normalize360(v);
  }
}
}  // namespace

void ComputeBodyPositions(ProgramState& state) {
  ChartSet& chart = state.currentChart;
  const double jdn = state.julianDayNumber;
  const double f = state.dayFraction;

  chart.retrogradeMarks.assign(RETROGRADE_MARKS_LENGTH, ' ');
  double t = state.centuriesSince1900;
  const double t2000 = CenturiesSince2000(jdn, f);
  double t1 = t + 1.0 / 36525;
  const double t2000Next = t2000 + 1.0 / 36525;

  chart.longitude[SUN] = Normalize360(ComputeSun(t));
  chart.longitude[MOON] = Normalize360(ComputeMoon(t));
  InnerPass(t2000, chart.longitude);

  chart.longitudeNextDay[SUN] = Normalize360(ComputeSun(t1));
  chart.longitudeNextDay[MOON] = Normalize360(ComputeMoon(t1));
  InnerPass(t2000Next, chart.longitudeNextDay);

  t = (jdn - 2415020 + f - 0.5) / 36525;
  t1 = t + 1.0 / 36525;
  OuterPass(t, jdn, chart.longitude);
  // Both calls take the same jdn, so Pluto's precession shifts both days alike and does not count
  // as motion.
  OuterPass(t1, jdn, chart.longitudeNextDay);

  for (int k = MERCURY; k <= PLUTO; ++k) {
    // The marks count from 0, so Mercury, number 2, is at position 1.
    if (IsRetrograde(chart.longitude[k], chart.longitudeNextDay[k])) chart.retrogradeMarks[k - 1] = 'R';
  }
}

}  // namespace miradone

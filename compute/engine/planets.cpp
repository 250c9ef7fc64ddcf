/*
 * Computes the geocentric longitudes of a chart's bodies at an instant and one day later, and
 * derives the retrograde marks by comparing the two. Sun and Moon come straight from their series;
 * the planets are solved as orbits and viewed from an Earth solved with the same group of
 * elements. The pass functions fill a whole chart, while the single-body functions repeat the same
 * steps for one body. Any change of arithmetic must be made in both, or their results no longer
 * agree bit for bit.
 */
#include "compute/engine/planets.h"

#include <cmath>

#include "compute/engine/orbit.h"
#include "compute/engine/planet_elements.h"
#include "compute/engine/sunmoon.h"
#include "compute/angles.h"

namespace miradone {

bool IsRetrograde(double longitude, double longitudeNextDay) {
  double a = longitude, b = longitudeNextDay;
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

constexpr double PLUTO_EQUINOX_DAY = 2433283;   // Julian day number of 1 January 1950
constexpr double PLUTO_PRECESSION_RATE = 1.33;  // degrees per Julian century
constexpr double ONE_DAY = 1.0 / DAYS_PER_CENTURY;  // in centuries

// Centuries from J2000 of the instant julianDayNumber + dayFraction - 0.5.
double CenturiesSince2000(double julianDayNumber, double dayFraction) {
  // A Julian day begins at noon while dayFraction counts from the midnight before, hence the half
  // day: day 2451545 with fraction 0.5 gives 0. Subtracting the large day numbers first keeps the
  // fraction's precision.
  return (julianDayNumber - J2000 + dayFraction - 0.5) / DAYS_PER_CENTURY;
}

// Precession from 1950 added to Pluto's longitude; the Julian day number alone counts.
double PlutoPrecession(double julianDayNumber) {
  // For day 2451545 this is 18262 days, about 0.665 degrees.
  return (julianDayNumber - PLUTO_EQUINOX_DAY) * PLUTO_PRECESSION_RATE / DAYS_PER_CENTURY;
}

// The bodies of a pass from their rectangular coordinates.
void InnerPass(double centuriesSince2000, Longitudes& longitude) {
  // One Earth serves the whole pass, as it depends on the time alone.
  const EarthVector earth = SolveOrbitVector(InnerPlanetElements(EARTH_ROW, centuriesSince2000));
  for (int k = MERCURY; k <= MARS; ++k) {
    const EarthVector body = SolveOrbitVector(InnerPlanetElements(k, centuriesSince2000));
    longitude[k] = Normalize360(GeocentricLongitude(body, earth));
  }
}

// One inner planet (MERCURY .. MARS), as InnerPass computes it.
double InnerLongitude(int k, double centuriesSince2000) {
  const EarthVector earth = SolveOrbitVector(InnerPlanetElements(EARTH_ROW, centuriesSince2000));
  const EarthVector body = SolveOrbitVector(InnerPlanetElements(k, centuriesSince2000));
  return Normalize360(GeocentricLongitude(body, earth));
}

// One outer planet (JUPITER .. PLUTO), as OuterPass computes it.
double OuterLongitude(int k, double t, double julianDayNumber) {
  const PerturbationTrig trig = PreparePerturbations(t);
  const EarthVector earth = SolveOrbitVector(OuterPlanetElements(EARTH_ROW, trig));
  // Pluto has no orbit to solve: its series gives the position directly, with the radius in
  // astronomical units to be turned into kilometres.
  if (k == PLUTO) {
    const PlutoPosition p = PlutoSeries(t);
    const double pluto = GeocentricLongitude(HeliocentricPosition{p.l, p.b, p.r * ASTRONOMICAL_UNIT_KM}, earth);
    return Normalize360(pluto + PlutoPrecession(julianDayNumber));
  }
  double correction = 0;
  const EarthVector body = SolveOrbitVector(OuterPlanetElements(k, trig, &correction));
  double v = GeocentricLongitude(body, earth);
  if (k == URANUS || k == NEPTUNE) v = v + correction;
  return Normalize360(v);
}

// One body at t (centuries from J1900) and t2000 (from J2000).
double BodyLongitude(int body, double jdn, double t, double t2000) {
  // Body numbers are not checked; whatever is not matched here goes to OuterLongitude.
  if (body == SUN) return Normalize360(ComputeSun(t));
  if (body == MOON) return Normalize360(ComputeMoon(t));
  if (body >= MERCURY && body <= MARS) return InnerLongitude(body, t2000);
  return OuterLongitude(body, t, jdn);
}

// The trigonometry is prepared once and shared by the Earth and the four perturbed planets.
void OuterPass(double t, double julianDayNumber, Longitudes& longitude) {
  const PerturbationTrig trig = PreparePerturbations(t);
  const EarthVector earth = SolveOrbitVector(OuterPlanetElements(EARTH_ROW, trig));
  for (int k = JUPITER; k <= NEPTUNE; ++k) {
    double correction = 0;
    const EarthVector body = SolveOrbitVector(OuterPlanetElements(k, trig, &correction));
    double v = GeocentricLongitude(body, earth);
    if (k == URANUS || k == NEPTUNE) v = v + correction;
    longitude[k] = Normalize360(v);
  }
  const PlutoPosition p = PlutoSeries(t);
  const double pluto = GeocentricLongitude(HeliocentricPosition{p.l, p.b, p.r * ASTRONOMICAL_UNIT_KM}, earth);
  longitude[PLUTO] = Normalize360(pluto + PlutoPrecession(julianDayNumber));
}
}  // namespace

double ComputeBodyLongitude(int body, double jdn, double dayFraction, double t) {
  return BodyLongitude(body, jdn, t, CenturiesSince2000(jdn, dayFraction));
}

double ComputeBodyLongitudeNextDay(int body, double jdn, double dayFraction, double t) {
  // The day is added to the centuries, as ComputeBodyPositions does, and jdn stays as it is.
  // Raising jdn instead could round differently and would also move Pluto's precession on by a
  // day.
  return BodyLongitude(body, jdn, t + ONE_DAY, CenturiesSince2000(jdn, dayFraction) + ONE_DAY);
}

// Both sets of longitudes must be complete before the marks are made. Pluto's precession is the
// same in both, so its mark rests on the motion of the series and the Earth.
void ComputeBodyPositions(double jdn, double dayFraction, double t, Chart& chart) {
  const double t2000 = CenturiesSince2000(jdn, dayFraction);
  const double tNext = t + ONE_DAY;
  const double t2000Next = t2000 + ONE_DAY;

  chart.longitude[SUN] = Normalize360(ComputeSun(t));
  chart.longitude[MOON] = Normalize360(ComputeMoon(t));
  InnerPass(t2000, chart.longitude);
  OuterPass(t, jdn, chart.longitude);

  chart.longitudeNextDay[SUN] = Normalize360(ComputeSun(tNext));
  chart.longitudeNextDay[MOON] = Normalize360(ComputeMoon(tNext));
  InnerPass(t2000Next, chart.longitudeNextDay);
  OuterPass(tNext, jdn, chart.longitudeNextDay);

  // Sun and Moon keep this false, since the loop starts at MERCURY.
  chart.retrograde.fill(false);
  for (int k = MERCURY; k <= PLUTO; ++k) chart.retrograde[k] = IsRetrograde(chart.longitude[k], chart.longitudeNextDay[k]);
}

}  // namespace miradone

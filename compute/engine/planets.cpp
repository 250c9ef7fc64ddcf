#include "compute/engine/planets.h"

#include <cmath>

#include "compute/engine/sunmoon.h"
#include "compute/angles.h"

namespace miradone {

double CenturiesSince2000(double julianDayNumber, double dayFraction) {
  return (julianDayNumber - 2451545 + dayFraction - 0.5) / 36525;
}

double PlutoPrecession(double julianDayNumber) {
  return (julianDayNumber - PLUTO_EQUINOX_DAY) * PLUTO_PRECESSION_RATE / 36525;
}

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

// The bodies of a pass from their rectangular coordinates; ComputeInnerPlanet and
// ComputeOuterPlanet give the same positions through their angles.
void InnerPass(double centuriesSince2000, Longitudes& longitude) {
  const EarthVector earth = SolveOrbitVector(InnerPlanetElements(1, centuriesSince2000));
  for (int k = MERCURY; k <= MARS; ++k) {
    const EarthVector body = SolveOrbitVector(InnerPlanetElements(k, centuriesSince2000));
    longitude[k] = Normalize360(GeocentricLongitude(body, earth));
  }
}

void OuterPass(double t, double julianDayNumber, Longitudes& longitude) {
  const PerturbationTrig trig = PreparePerturbations(t);
  const EarthVector earth = SolveOrbitVector(OuterPlanetElements(1, trig));
  for (int k = JUPITER; k <= NEPTUNE; ++k) {
    double correction = 0;
    const EarthVector body = SolveOrbitVector(OuterPlanetElements(k, trig, &correction));
    double v = GeocentricLongitude(body, earth);
    if (k == URANUS || k == NEPTUNE) v = v + correction;
    longitude[k] = Normalize360(v);
  }
  const double pluto = ComputeOuterPlanet(PLUTO, trig, earth).geocentricLongitude;
  longitude[PLUTO] = Normalize360(pluto + PlutoPrecession(julianDayNumber));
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
  OuterPass(t1, jdn, chart.longitudeNextDay);

  for (int k = MERCURY; k <= PLUTO; ++k) {
    if (IsRetrograde(chart.longitude[k], chart.longitudeNextDay[k])) chart.retrogradeMarks[k - 1] = 'R';
  }
}

}  // namespace miradone

// The planets' orbital elements at an instant, and Pluto's series.
//
// Inner planets (Mercury, Venus, Mars) use linear elements in T2000, centuries from Julian date
// 2451545.0; the outer planets (Jupiter to Neptune, and Pluto) use T, centuries from 1900
// January 0.5. Each group has its own Earth (EARTH_ROW of its table).
#pragma once

#include "compute/engine/orbit.h"
#include "compute/engine/perturbations.h"

namespace miradone {

// The Earth's row in both element tables; its orbit gives the point of view of the pass. (Point
// number 1 is the Sun.)
inline constexpr int EARTH_ROW = 1;

// Row k (EARTH_ROW, MERCURY, VENUS, MARS) of the inner elements at T2000.
OrbitalElements InnerPlanetElements(int k, double centuriesSince2000);

// Elements of row k (EARTH_ROW, JUPITER, SATURN, URANUS, NEPTUNE) at trig.t, perturbations
// applied; `longitudeCorrection` receives that of Uranus or Neptune (0 otherwise) when given.
OrbitalElements OuterPlanetElements(int k, const PerturbationTrig& trig, double* longitudeCorrection = nullptr);

struct PlutoPosition {
  double l, b;  // heliocentric, degrees, mean equinox 1950.0; l is not reduced
  double r;     // astronomical units
};
PlutoPosition PlutoSeries(double t);

}  // namespace miradone

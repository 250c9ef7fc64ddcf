/*
 * Evaluates the element tables at an instant and returns orbital elements ready for the orbit
 * solver. Inner rows are linear in time and complete at once; outer rows are cubic and, except for
 * the Earth's, pass through the perturbations.
 */
#include "compute/engine/planet_elements.h"

#include "compute/engine/element_tables.h"
#include "compute/angles.h"

namespace miradone {

namespace {
// Coefficients run from the constant upwards: {1, 2, 3, 4} at t = 2 gives 1 + 4 + 12 + 32 = 49.
double Cubic(const CubicElement& c, double t) { return c[0] + c[1] * t + c[2] * (t * t) + c[3] * (t * t * t); }
}  // namespace

// The row number is not checked, and the angles are left unreduced. The table holds the longitude
// of perihelion, from which the argument is derived; the outer table does the reverse.
OrbitalElements InnerPlanetElements(int k, double centuriesSince2000) {
  const InnerElementRow& row = INNER_ELEMENTS[k];
  const double t = centuriesSince2000;
  auto at = [t](const LinearElement& el) { return el.constant + el.rate * t; };
  OrbitalElements el;
  el.semiMajorAxis = row.semiMajorAxis * ASTRONOMICAL_UNIT_KM;
  el.eccentricity = at(row.eccentricity);
  el.inclination = at(row.inclination);
  el.ascendingNode = at(row.ascendingNode);
  el.perihelionLongitude = at(row.perihelionLongitude);
  el.meanAnomaly = at(row.meanAnomaly);
  el.perihelionArgument = el.perihelionLongitude - el.ascendingNode;
  return el;
}

OrbitalElements OuterPlanetElements(int k, const PerturbationTrig& trig, double* longitudeCorrection) {
  const double t = trig.t;
  const OuterElementRow& row = OUTER_ELEMENTS[k];
  OrbitalElements el;
  el.semiMajorAxis = row.semiMajorAxis * ASTRONOMICAL_UNIT_KM;
  el.eccentricity = Cubic(row.eccentricity, t);
  el.inclination = Cubic(row.inclination, t);
  el.perihelionArgument = Cubic(row.perihelionArgument, t);
  el.ascendingNode = Cubic(row.ascendingNode, t);
  // Set before the branches, so that those returning early leave a defined 0.
  if (longitudeCorrection != nullptr) *longitudeCorrection = 0;

  if (k == EARTH_ROW || k == JUPITER || k == SATURN) {
    el.meanLongitude = Cubic(row.meanLongitude, t);
    el.perihelionLongitude = Normalize360(el.perihelionArgument + el.ascendingNode);
    el.meanAnomaly = Normalize360(el.meanLongitude - el.perihelionLongitude);
    if (k == EARTH_ROW) {
      // The table holds the Sun's orbit; the Earth stands opposite.
      el.meanAnomaly = el.meanAnomaly + 180;
      // Leaves before the perturbations, with a mean anomaly that may exceed 360.
      return el;
    }
    const Perturbation p = k == JUPITER ? JupiterPerturbations(trig) : SaturnPerturbations(trig);
    return ApplyPerturbation(el, el.meanAnomaly, p);
  }

  // Every row not handled above and not URANUS is treated as Neptune, so Pluto must not be passed
  // here.
  const Perturbation p = k == URANUS ? UranusPerturbations(trig) : NeptunePerturbations(trig);
  if (longitudeCorrection != nullptr) *longitudeCorrection = p.longitudeCorrection;
  return ApplyPerturbation(el, p.meanAnomaly, p);
}

}  // namespace miradone

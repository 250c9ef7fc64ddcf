/*
 * Evaluates cubic mean elements at t, corrects them with the periodic perturbations and solves the
 * orbit for a heliocentric position, then for a longitude seen from the Earth. Pluto bypasses the
 * elements and takes its position straight from a series. The overloads taking t prepare the
 * perturbation sines and cosines and forward to those taking a PerturbationTrig, so one prepared
 * set can serve several planets at the same t.
 */
#include "compute/engine/element_tables.h"
#include "compute/engine/planets.h"
#include "compute/angles.h"

namespace miradone {

namespace {
double Cubic(const CubicElement& c, double t) { return c[0] + c[1] * t + c[2] * (t * t) + c[3] * (t * t * t); }
}  // namespace

OrbitalElements OuterPlanetElements(int k, double t, double* longitudeCorrection) {
  // The Earth's branch reads nothing but t from the trig argument, so the rest can stay zero and
  // the preparation is skipped.
  if (k == 1) {
    PerturbationTrig unused{};
    unused.t = t;
    return OuterPlanetElements(k, unused, longitudeCorrection);
  }
  return OuterPlanetElements(k, PreparePerturbations(t), longitudeCorrection);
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
  // Cleared before any branch, so Jupiter, Saturn and the Earth report 0; Uranus and Neptune
  // overwrite it below.
  if (longitudeCorrection != nullptr) *longitudeCorrection = 0;

  if (k == 1 || k == JUPITER || k == SATURN) {
    el.meanLongitude = Cubic(row.meanLongitude, t);
    el.perihelionLongitude = Normalize360(el.perihelionArgument + el.ascendingNode);
    // Jupiter at t = 0: perihelion 273.277558 + 99.443414 reduces to 12.720972, and 238.049257
    // less that gives an anomaly of 225.328285.
    el.meanAnomaly = Normalize360(el.meanLongitude - el.perihelionLongitude);
    if (k == 1) {
      // The table holds the Sun's orbit; the Earth stands opposite.
      el.meanAnomaly = el.meanAnomaly + 180;
      return el;
    }
    const Perturbation p = k == JUPITER ? JupiterPerturbations(trig) : SaturnPerturbations(trig);
    return ApplyPerturbation(el, el.meanAnomaly, p);
  }

  const Perturbation p = k == URANUS ? UranusPerturbations(trig) : NeptunePerturbations(trig);
  if (longitudeCorrection != nullptr) *longitudeCorrection = p.longitudeCorrection;
  // The table's mean longitude is zero for these two, so the anomaly must come from the
  // perturbation.
  return ApplyPerturbation(el, p.meanAnomaly, p);
}

PlanetPosition ComputeOuterPlanet(int k, const PerturbationTrig& trig, const EarthVector& earth) {
  PlanetPosition result;
  if (k == PLUTO) {
    const PlutoPosition pluto = PlutoSeries(trig.t);
    result.heliocentric = {pluto.l, pluto.b, pluto.r * ASTRONOMICAL_UNIT_KM};
    result.geocentricLongitude = GeocentricLongitude(result.heliocentric, earth);
    return result;
  }
  result.heliocentric = SolveOrbit(OuterPlanetElements(k, trig, &result.longitudeCorrection));
  if (k != 1) result.geocentricLongitude = GeocentricLongitude(result.heliocentric, earth);
  return result;
}

PlanetPosition ComputeOuterPlanet(int k, double t, const HeliocentricPosition& earth) {
  if (k == 1 || k == PLUTO) {
    // Neither the Earth nor Pluto has perturbations of its elements.
    PerturbationTrig unused{};
    unused.t = t;
    // The zero vector is never read: k = 1 skips the geocentric step.
    return ComputeOuterPlanet(k, unused, k == 1 ? EarthVector{} : PrepareEarth(earth));
  }
  return ComputeOuterPlanet(k, PreparePerturbations(t), PrepareEarth(earth));
}

}  // namespace miradone

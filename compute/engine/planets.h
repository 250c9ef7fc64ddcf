// Body positions driver, orbit solver, planets, perturbation series and Pluto.
//
// Inner planets (Mercury, Venus, Mars) use linear elements in T2000, centuries from Julian date
// 2451545.0; the outer pass (Earth, Jupiter to Neptune, Pluto) uses T, centuries from 1900
// January 0.5. Positions are geometric, mean equinox of date. Angles are degrees, distances
// kilometres unless a name says otherwise. Nothing here allocates or keeps state.
#pragma once

#include <array>

#include "ground/program_state.h"

namespace miradone {

// Fills longitude, longitudeNextDay (1..10) and retrogradeMarks of currentChart from
// julianDayNumber, dayFraction and centuriesSince1900.
void ComputeBodyPositions(ProgramState& state);

// ---- Driver pieces ----------------------------------------------------------------------------

inline constexpr double PLUTO_EQUINOX_DAY = 2433283;    // Julian day number of 1 January 1950
inline constexpr double PLUTO_PRECESSION_RATE = 1.33;   // degrees per Julian century

// Centuries from Julian date 2451545.0 of the instant julianDayNumber + dayFraction - 0.5.
double CenturiesSince2000(double julianDayNumber, double dayFraction);
// Precession from 1950 added to Pluto's longitude; the Julian day number alone counts.
double PlutoPrecession(double julianDayNumber);
// True when a body going from `longitude` to `longitudeNextDay` moves backwards (through 0 too).
bool IsRetrograde(double longitude, double longitudeNextDay);

// ---- Orbit solver -----------------------------------------------------------------------------

struct OrbitalElements {
  double semiMajorAxis = 0;  // kilometres
  double eccentricity = 0;
  double inclination = 0;
  double ascendingNode = 0;
  double perihelionLongitude = 0;
  double perihelionArgument = 0;
  double meanAnomaly = 0;
  double meanLongitude = 0;  // outer planets only
};

struct HeliocentricPosition {
  double longitude = 0, latitude = 0;  // degrees; the longitude is not reduced
  double distance = 0;                 // kilometres
};

inline constexpr double KEPLER_TOLERANCE = 1E-7;  // degrees
// Newton's iteration ends within a few steps for every eccentricity of the tables; the limit
// only guards against a malformed input (an eccentricity near 1 or not a number).
inline constexpr int KEPLER_STEP_LIMIT = 100;

struct KeplerSolution {
  double eccentricAnomaly;  // degrees
  int steps;
};
// E - e * (180 / PI) * sin E = M, M in degrees as it comes (unreduced).
KeplerSolution SolveKepler(double meanAnomaly, double eccentricity);

struct EclipticDirection {
  double longitude, latitude;
};
// Heliocentric longitude (not reduced) and latitude from the argument of latitude u.
EclipticDirection HeliocentricDirection(double argumentOfLatitude, double inclination, double ascendingNode);
// Kepler's equation, radius vector, true anomaly and direction for one body.
HeliocentricPosition SolveOrbit(const OrbitalElements& elements);
// The Earth of one pass as every body of the pass uses it: its rectangular ecliptic
// coordinates, computed once.
struct EarthVector {
  double x, y, z;  // kilometres
};
EarthVector PrepareEarth(const HeliocentricPosition& earth);
// The heliocentric rectangular ecliptic coordinates of the orbit's body, the same position as
// SolveOrbit's without its angles: the true anomaly from the eccentric anomaly's sine and cosine,
// the argument of latitude and the node by the addition formulas.
EarthVector SolveOrbitVector(const OrbitalElements& elements);
// Geocentric longitude, 0 <= value < 360, of a body at `body` seen from the Earth at `earth`.
double GeocentricLongitude(const EarthVector& body, const EarthVector& earth);
// Geocentric longitude, 0 <= value < 360, of a body seen from the Earth.
double GeocentricLongitude(const HeliocentricPosition& body, const HeliocentricPosition& earth);
double GeocentricLongitude(const HeliocentricPosition& body, const EarthVector& earth);

// Result of one body of a planet pass. For k = 1 (the Earth) only `heliocentric` is set.
struct PlanetPosition {
  HeliocentricPosition heliocentric;
  double geocentricLongitude = 0;
  double longitudeCorrection = 0;  // Uranus and Neptune; added by the driver
};

// ---- Inner planets ----------------------------------------------------------------------------

// Row k (1 Earth, 2 Mercury, 3 Venus, 4 Mars) of INNER_ELEMENTS at T2000.
OrbitalElements InnerPlanetElements(int k, double centuriesSince2000);
// k = 1 gives the Earth of the inner pass; k = 2..4 the body seen from `earth`.
PlanetPosition ComputeInnerPlanet(int k, double centuriesSince2000, const HeliocentricPosition& earth = {});
PlanetPosition ComputeInnerPlanet(int k, double centuriesSince2000, const EarthVector& earth);

// ---- Outer planets and perturbations ----------------------------------------------------------

// Shared arguments of the giant-planet perturbations, degrees, unreduced (nu is a time factor).
struct PerturbationArgumentSet {
  double nu, p, q, s, v, w, zeta, psi;
};
PerturbationArgumentSet PerturbationArguments(double t);

// Sines and cosines of the multiples 0..5 of V, W, zeta, psi and Q (arguments 0..4 in this
// order) that the Jupiter and Saturn tables use; those beyond the tables' highest multiples
// stay 0. One flat array, so that a table term can name its factors by position.
struct PerturbationMultiples {
  static constexpr int ARGUMENTS = 5, SLOTS = 6;
  static constexpr int Position(bool cosine, int argument, int multiple) {
    return ((cosine ? ARGUMENTS : 0) + argument) * SLOTS + multiple;
  }
  std::array<double, 2 * ARGUMENTS * SLOTS> value;
  double Sine(int argument, int multiple) const { return value[Position(false, argument, multiple)]; }
  double Cosine(int argument, int multiple) const { return value[Position(true, argument, multiple)]; }
};
PerturbationMultiples PrepareMultiples(const PerturbationArgumentSet& arguments);

// What the perturbations of Jupiter, Saturn, Uranus and Neptune at one instant have in common,
// each sine and cosine computed once.
struct PerturbationTrig {
  double t;
  PerturbationArgumentSet arguments;
  PerturbationMultiples multiples;
  double g, h, theta;  // Uranus and Neptune: G, H = 2G - S, theta = G - S
  double sinH, cosH, sin2H, cos2H, sin2Theta;
};
PerturbationTrig PreparePerturbations(double t);

// A and B in degrees, deltaE dimensionless, deltaA in astronomical units (sums already scaled).
// Uranus and Neptune also give their own mean anomaly M0 and the longitudeCorrection.
struct Perturbation {
  double a = 0, b = 0, deltaE = 0, deltaA = 0;
  double meanAnomaly = 0;          // Uranus, Neptune
  double longitudeCorrection = 0;  // Uranus, Neptune
};
Perturbation JupiterPerturbations(const PerturbationArgumentSet& arguments);
Perturbation SaturnPerturbations(const PerturbationArgumentSet& arguments);
Perturbation JupiterPerturbations(double t);
Perturbation SaturnPerturbations(double t);
Perturbation UranusPerturbations(double t);
Perturbation NeptunePerturbations(double t);
Perturbation JupiterPerturbations(const PerturbationTrig& trig);
Perturbation SaturnPerturbations(const PerturbationTrig& trig);
Perturbation UranusPerturbations(const PerturbationTrig& trig);
Perturbation NeptunePerturbations(const PerturbationTrig& trig);

// Applies A, B, deltaE and deltaA to elements whose mean anomaly before perturbation is m0.
OrbitalElements ApplyPerturbation(OrbitalElements elements, double m0, const Perturbation& perturbation);

// Elements of body k (1 Earth, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune) at T, perturbations
// applied; `longitudeCorrection` receives that of Uranus or Neptune (0 otherwise) when given.
OrbitalElements OuterPlanetElements(int k, double t, double* longitudeCorrection = nullptr);
OrbitalElements OuterPlanetElements(int k, const PerturbationTrig& trig, double* longitudeCorrection = nullptr);
// k = 1 gives the Earth of the outer pass; k = 5..9 the body seen from `earth`.
PlanetPosition ComputeOuterPlanet(int k, double t, const HeliocentricPosition& earth = {});
// The same within a pass: the perturbations' shared values and the pass's Earth prepared once.
PlanetPosition ComputeOuterPlanet(int k, const PerturbationTrig& trig, const EarthVector& earth);

// ---- Pluto ------------------------------------------------------------------------------------

struct PlutoPosition {
  double l, b;  // degrees, mean equinox 1950.0; l is not reduced
  double r;     // astronomical units
};
PlutoPosition PlutoSeries(double t);

}  // namespace miradone

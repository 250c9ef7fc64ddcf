// The orbit solver: Kepler's equation and a body's heliocentric and geocentric position from its
// orbital elements. Angles are degrees, distances kilometres.
#pragma once

namespace miradone {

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

// Kepler's equation, radius vector, true anomaly and direction for one body.
HeliocentricPosition SolveOrbit(const OrbitalElements& elements);

// Heliocentric rectangular ecliptic coordinates of a body.
struct EarthVector {
  double x, y, z;  // kilometres
};
// The rectangular coordinates of a position given by its angles; a pass computes its Earth's
// once.
EarthVector PrepareEarth(const HeliocentricPosition& earth);
// The heliocentric rectangular ecliptic coordinates of the orbit's body, the same position as
// SolveOrbit's without its angles: the true anomaly from the eccentric anomaly's sine and cosine,
// the argument of latitude and the node by the addition formulas.
EarthVector SolveOrbitVector(const OrbitalElements& elements);
// Geocentric longitude, 0 <= value < 360, of a body at `body` seen from the Earth at `earth`.
double GeocentricLongitude(const EarthVector& body, const EarthVector& earth);
double GeocentricLongitude(const HeliocentricPosition& body, const EarthVector& earth);

}  // namespace miradone

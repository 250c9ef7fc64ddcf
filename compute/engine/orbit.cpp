#include "compute/engine/orbit.h"

#include <cmath>

#include "compute/engine/angle_sums.h"
#include "compute/angles.h"

namespace miradone {

KeplerSolution SolveKepler(double meanAnomaly, double eccentricity) {
  const double m = meanAnomaly;
  const double e = eccentricity;
  double e0 = m;
  for (int step = 1;; ++step) {
    double e1 = e0 - (m - e0 + e * (180 / PI) * SinDeg(e0)) / (e * CosDeg(e0) - 1);
    if (std::fabs(e1 - e0) < KEPLER_TOLERANCE || step == KEPLER_STEP_LIMIT) return {e1, step};
    e0 = e1;
  }
}

namespace {
struct EclipticDirection {
  double longitude, latitude;
};
// Heliocentric longitude (not reduced) and latitude from the argument of latitude u.
EclipticDirection HeliocentricDirection(double argumentOfLatitude, double inclination, double ascendingNode) {
  const double u = argumentOfLatitude;
  const double sinU = SinDeg(u);
  const double x = CosDeg(u);
  const double y = sinU * CosDeg(inclination);
  const double z = sinU * SinDeg(inclination);
  const Spherical s = RectToSpherical(x, y, z);
  return {s.longitude + ascendingNode, s.latitude};
}
}  // namespace

HeliocentricPosition SolveOrbit(const OrbitalElements& elements) {
  const double e = elements.eccentricity;
  const double bigE = SolveKepler(elements.meanAnomaly, e).eccentricAnomaly;
  const double r = (1 - e * CosDeg(bigE)) * elements.semiMajorAxis;
  const double v = Normalize360(2 * RadToDeg(std::atan(std::tan(PI * bigE / 360) * std::sqrt((1 + e) / (1 - e)))));
  const double u = elements.perihelionArgument + v;
  const EclipticDirection d = HeliocentricDirection(u, elements.inclination, elements.ascendingNode);
  return {d.longitude, d.latitude, r};
}

namespace {
// PI falls short of the circle's half turn by this many radians. The angles of SolveOrbit add
// half and whole turns in degrees (180 and 360), which in radians are PI and 2 PI: the vector
// turns its angles by the same shortfalls, so that both give the same positions.
constexpr double PI_SHORTFALL = PI - 3.14159265358979323846;
SinCos TurnedBy(const SinCos& a, double smallAngle) {
  return {a.sin + smallAngle * a.cos, a.cos - smallAngle * a.sin};
}
}  // namespace

EarthVector SolveOrbitVector(const OrbitalElements& elements) {
  const double e = elements.eccentricity;
  const SinCos bigE = SinCosDeg(SolveKepler(elements.meanAnomaly, e).eccentricAnomaly);
  const double q = 1 - e * bigE.cos;
  const double r = q * elements.semiMajorAxis;
  SinCos trueAnomaly = {std::sqrt(1 - e * e) * bigE.sin / q, (bigE.cos - e) / q};
  // SolveOrbit brings a negative true anomaly into 0..360 by adding 360.
  if (trueAnomaly.sin < 0) trueAnomaly = TurnedBy(trueAnomaly, 2 * PI_SHORTFALL);
  const SinCos u = AngleSum(SinCosDeg(elements.perihelionArgument), trueAnomaly);
  const SinCos inclination = SinCosDeg(elements.inclination);
  const double x = u.cos, y = u.sin * inclination.cos, z = u.sin * inclination.sin;
  // RectToSpherical's longitude adds 360 in the fourth quadrant and is 180 - a left of the axis.
  const double turn = x >= 0 ? (y >= 0 ? 0 : 2 * PI_SHORTFALL) : PI_SHORTFALL;
  const SinCos node = TurnedBy(SinCosDeg(elements.ascendingNode), turn);
  return {r * (x * node.cos - y * node.sin), r * (x * node.sin + y * node.cos), r * z};
}

double GeocentricLongitude(const EarthVector& body, const EarthVector& earth) {
  return RectToLongitude(body.x - earth.x, body.y - earth.y);
}

EarthVector PrepareEarth(const HeliocentricPosition& earth) {
  const double bigL = earth.longitude, bigB = earth.latitude, bigR = earth.distance;
  const double cosB = CosDeg(bigB);
  return {bigR * cosB * CosDeg(bigL), bigR * cosB * SinDeg(bigL), bigR * SinDeg(bigB)};
}

double GeocentricLongitude(const HeliocentricPosition& body, const EarthVector& earth) {
  const double l = body.longitude, b = body.latitude, r = body.distance;
  const double cosB = CosDeg(b);
  const double x = r * cosB * CosDeg(l) - earth.x;
  const double y = r * cosB * SinDeg(l) - earth.y;
  return RectToLongitude(x, y);
}

}  // namespace miradone

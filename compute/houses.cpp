#include "compute/houses.h"

#include <cmath>
#include <string>

#include "compute/angles.h"

namespace miradone {

namespace {
double Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Two digits with a leading zero: 7 gives "07", 41 gives "41".
std::string TwoDigits(double wholeNumber) {
  std::string digits = "0" + std::to_string(static_cast<long long>(wholeNumber));
  return digits.substr(digits.size() - 2);
}
}  // namespace

Angles ComputeAngles(const BirthInstant& b, double t, double f) {
  const double longitude = b.geoLongitude;

  // Greenwich sidereal time of the instant, in days.
  const double s0 = (8640184.54 * t + 23925.836 + t * (t * SIDEREAL_QUADRATIC)) / 3600;
  const double s = (f * 24 + s0) / 24;
  const double ramcDegrees =
      Normalize360((s - Int(s)) * 360 - Sign(longitude) * DmToDecimalRounded(std::fabs(longitude)));
  return AnglesAtRamc(b, DegToRad(ramcDegrees), DegToRad(23.4522944 - 0.0130125 * t));
}

Angles AnglesAtRamc(const BirthInstant& b, double ramc, double epsilon) {
  Angles angles;
  const double latitude = b.geoLatitude;

  const double ascendantLatitude = DegToRad(Sign(latitude) * DmToDecimalRounded(std::fabs(latitude)));
  angles.ramc = ramc;
  angles.epsilon = epsilon;

  Rect mc = PolarToRect(1, angles.ramc);
  mc.x = mc.x * std::cos(angles.epsilon);
  angles.midheaven = RadToDeg(RectToPolar(mc.x, mc.y).theta);

  // The zenith (X, Y, s) rotated about the X axis into ecliptic coordinates; its projection is the
  // nonagesimal, 90 degrees before the Ascendant.
  const Rect cs = PolarToRect(1, ascendantLatitude);
  const Rect zenith = PolarToRect(cs.x, angles.ramc);
  const Polar yz = RectToPolar(zenith.y, cs.y);
  const Rect rotated = PolarToRect(yz.r, yz.theta - angles.epsilon);
  const double nonagesimal = RectToPolar(zenith.x, rotated.x).theta;
  angles.ascendant = Normalize360(RadToDeg(nonagesimal) + 90);

  double st = RadToDeg(angles.ramc);
  if (ascendantLatitude < 0) st = Normalize360(st + 180);
  st = st / 15;
  angles.siderealHours = Int(st);
  const double m = (st - angles.siderealHours) * 60;
  angles.siderealSeconds = Int((m - Int(m)) * 60);
  angles.siderealMinutes = Int(m);

  angles.houseLatitude = DegToRad(DmToDecimal(std::fabs(latitude)));
  if (b.south) angles.houseLatitude = -angles.houseLatitude;
  if (angles.houseLatitude == 0) angles.houseLatitude = ZERO_HOUSE_LATITUDE;
  return angles;
}

double RamcOfMidheaven(double midheaven, double epsilon) {
  // The Midheaven's direction (cos RAMC cos eps, sin RAMC) turned back: tan RAMC = tan MC cos eps.
  const Rect mc = PolarToRect(1, DegToRad(midheaven));
  return RectToPolar(mc.x, mc.y * std::cos(epsilon)).theta;
}

namespace {
// What every cusp of one chart uses: tan and cos of the obliquity, tan of the latitude.
struct CuspConstants {
  double tanEpsilon, cosEpsilon, tanLatitude;
};
CuspConstants PrepareCusps(const Angles& angles) {
  return {std::tan(angles.epsilon), std::cos(angles.epsilon), std::tan(angles.houseLatitude)};
}

double PlacidusCusp(const Angles& angles, const CuspConstants& k, double startRightAscension, CuspSide side,
                    double divisor, bool& approximate) {
  const double s = side == CuspSide::DIURNAL ? -1 : 1;
  double ra = startRightAscension;
  for (int step = 1; step <= 10; ++step) {
    double x = s * std::sin(ra) * k.tanEpsilon * k.tanLatitude;
    if (x > 1 || x < -1) {
      x = x > 1 ? 1 : -1;
      approximate = true;
    }
    const double semiArc = ArcCos(x);
    const double next = side == CuspSide::DIURNAL ? angles.ramc + semiArc / divisor : angles.ramc + PI - semiArc / divisor;
    // A step that returns its own start repeats itself to the last of the ten.
    if (next == ra) break;
    ra = next;
  }
  double lambda = std::atan(std::tan(ra) / k.cosEpsilon);
  if (lambda < 0) lambda = lambda + PI;
  if (std::sin(ra) < 0) lambda = lambda + PI;
  return RadToDeg(lambda);
}
}  // namespace

double PlacidusCusp(const Angles& angles, double startRightAscension, CuspSide side, double divisor,
                    bool& approximate) {
  return PlacidusCusp(angles, PrepareCusps(angles), startRightAscension, side, divisor, approximate);
}

std::string SiderealTimeText(const Angles& angles) {
  return TwoDigits(angles.siderealHours) + "H  " + TwoDigits(angles.siderealMinutes) + "M  " +
         TwoDigits(angles.siderealSeconds) + "S ";
}

HouseCusps ComputeHouseCusps(const Angles& angles) {
  HouseCusps result;
  bool& approximate = result.approximate;
  // Ordinary house numbering, c[1] = house 1 .. c[12] = house 12.
  std::array<double, 13> c{};
  c[4] = Normalize360(angles.midheaven + 180);
  c[1] = Normalize360(angles.ascendant);
  const CuspConstants k = PrepareCusps(angles);
  c[5] = Normalize360(PlacidusCusp(angles, k, angles.ramc + DegToRad(30), CuspSide::DIURNAL, 3, approximate) + 180);
  c[6] = Normalize360(PlacidusCusp(angles, k, angles.ramc + DegToRad(60), CuspSide::DIURNAL, 1.5, approximate) + 180);
  c[2] = PlacidusCusp(angles, k, angles.ramc + DegToRad(120), CuspSide::NOCTURNAL, 1.5, approximate);
  c[3] = PlacidusCusp(angles, k, angles.ramc + DegToRad(150), CuspSide::NOCTURNAL, 3, approximate);
  for (int i = 1; i <= 12; ++i) {
    c[i] = Normalize360(c[i]);
    if (i > 6) c[i] = Normalize360(c[i - 6] + 180);
  }

  auto& cusp = result.cusp;
  for (int k = 1; k <= 3; ++k) cusp[k] = c[k + 9];
  for (int k = 4; k <= 12; ++k) cusp[k] = c[k - 3];
  for (int k = 1; k <= 12; ++k) cusp[k] = Normalize360(cusp[k]);
  return result;
}

}  // namespace miradone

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

void ComputeAngles(ProgramState& state) {
  const BirthData& b = state.birthData;
  const double t = state.time.centuriesSince1900;
  const double f = state.time.dayFraction;
  const double longitude = b.geoLongitude;
  const double latitude = b.geoLatitude;

  state.houses.absLongitude = std::fabs(longitude);
  state.houses.absLatitude = std::fabs(latitude);

  const double ascendantLatitude = DegToRad(Sign(latitude) * DmToDecimalRounded(std::fabs(latitude)));

  // Greenwich sidereal time of the instant, in days.
  const double s0 = (8640184.54 * t + 23925.836 + t * (t * SIDEREAL_QUADRATIC)) / 3600;
  const double s = (f * 24 + s0) / 24;
  const double ramcDegrees =
      Normalize360((s - Int(s)) * 360 - Sign(longitude) * DmToDecimalRounded(std::fabs(longitude)));
  state.houses.ramc = DegToRad(ramcDegrees);
  state.houses.epsilon = DegToRad(23.4522944 - 0.0130125 * t);

  Rect mc = PolarToRect(1, state.houses.ramc);
  mc.x = mc.x * std::cos(state.houses.epsilon);
  state.houses.midheaven = RadToDeg(RectToPolar(mc.x, mc.y).theta);

  // The zenith (X, Y, s) rotated about the X axis into ecliptic coordinates; its projection is the
  // nonagesimal, 90 degrees before the Ascendant.
  const Rect cs = PolarToRect(1, ascendantLatitude);
  const Rect zenith = PolarToRect(cs.x, state.houses.ramc);
  const Polar yz = RectToPolar(zenith.y, cs.y);
  const Rect rotated = PolarToRect(yz.r, yz.theta - state.houses.epsilon);
  const double nonagesimal = RectToPolar(zenith.x, rotated.x).theta;
  state.houses.ascendant = Normalize360(RadToDeg(nonagesimal) + 90);

  double st = RadToDeg(state.houses.ramc);
  if (ascendantLatitude < 0) st = Normalize360(st + 180);
  st = st / 15;
  state.houses.siderealHours = Int(st);
  const double m = (st - state.houses.siderealHours) * 60;
  state.houses.siderealSeconds = Int((m - Int(m)) * 60);
  state.houses.siderealMinutes = Int(m);

  state.houses.houseLatitude = DegToRad(DmToDecimal(std::fabs(latitude)));
  if (b.geoLatitudeSide == "SOUTH") state.houses.houseLatitude = -state.houses.houseLatitude;
  if (state.houses.houseLatitude == 0) state.houses.houseLatitude = ZERO_HOUSE_LATITUDE;
}

namespace {
// What every cusp of one chart uses: tan and cos of the obliquity, tan of the latitude.
struct CuspConstants {
  double tanEpsilon, cosEpsilon, tanLatitude;
};
CuspConstants PrepareCusps(const ProgramState& state) {
  return {std::tan(state.houses.epsilon), std::cos(state.houses.epsilon), std::tan(state.houses.houseLatitude)};
}

double PlacidusCusp(ProgramState& state, const CuspConstants& k, double startRightAscension, CuspSide side,
                    double divisor) {
  const double s = side == CuspSide::DIURNAL ? -1 : 1;
  double ra = startRightAscension;
  for (int step = 1; step <= 10; ++step) {
    double x = s * std::sin(ra) * k.tanEpsilon * k.tanLatitude;
    if (x > 1 || x < -1) {
      x = x > 1 ? 1 : -1;
      state.currentChart.cuspsUndefined = true;
    }
    const double semiArc = ArcCos(x);
    const double next = side == CuspSide::DIURNAL ? state.houses.ramc + semiArc / divisor : state.houses.ramc + PI - semiArc / divisor;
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

double PlacidusCusp(ProgramState& state, double startRightAscension, CuspSide side, double divisor) {
  return PlacidusCusp(state, PrepareCusps(state), startRightAscension, side, divisor);
}

void ComputeHouseCusps(ProgramState& state) {
  ChartSet& chart = state.currentChart;
  chart.siderealTimeText = TwoDigits(state.houses.siderealHours) + "H  " + TwoDigits(state.houses.siderealMinutes) + "M  " +
                           TwoDigits(state.houses.siderealSeconds) + "S ";

  chart.cuspsUndefined = false;
  // Ordinary house numbering, c[1] = house 1 .. c[12] = house 12.
  std::array<double, 13> c{};
  c[4] = Normalize360(state.houses.midheaven + 180);
  c[1] = Normalize360(state.houses.ascendant);
  const CuspConstants k = PrepareCusps(state);
  c[5] = Normalize360(PlacidusCusp(state, k, state.houses.ramc + DegToRad(30), CuspSide::DIURNAL, 3) + 180);
  c[6] = Normalize360(PlacidusCusp(state, k, state.houses.ramc + DegToRad(60), CuspSide::DIURNAL, 1.5) + 180);
  c[2] = PlacidusCusp(state, k, state.houses.ramc + DegToRad(120), CuspSide::NOCTURNAL, 1.5);
  c[3] = PlacidusCusp(state, k, state.houses.ramc + DegToRad(150), CuspSide::NOCTURNAL, 3);
  for (int i = 1; i <= 12; ++i) {
    c[i] = Normalize360(c[i]);
    if (i > 6) c[i] = Normalize360(c[i - 6] + 180);
  }

  for (int k = 1; k <= 3; ++k) chart.cusp[k] = c[k + 9];
  for (int k = 4; k <= 12; ++k) chart.cusp[k] = c[k - 3];
  for (int k = 1; k <= 12; ++k) chart.cusp[k] = Normalize360(chart.cusp[k]);
}

}  // namespace miradone

/*
 * Converts angles between degrees and radians, DD.MM and decimal degrees, and rectangular, polar
 * and spherical coordinates. Int, a floor, carries the turn reduction, the rounding and the minute
 * splitting. ArcCos and the polar pair use radians, while RectToSpherical returns its angles in
 * degrees.
 */
#include "timehouses/angles.h"

#include <cmath>

namespace miradone {

double Int(double x) { return std::floor(x); }
double RadToDeg(double x) { return x * 180 / PI; }
double DegToRad(double x) { return x * PI / 180; }
double SinDeg(double x) { return std::sin(x * PI / 180); }
double CosDeg(double x) { return std::cos(x * PI / 180); }
double Normalize360(double x) {
  if (std::fabs(x) >= 1e15) {
    const double r = std::fmod(x, 360);
    return r < 0 ? r + 360 : r;
  }
  return x - 360 * Int(x / 360);
}

double ArcCos(double x) {
  if (x == 0) return PI / 2;
  double t = std::atan(std::pow(1 - x * x, 0.5) / x);
  // For x < 0 the quotient is negative or -0 (x = -1); both belong to the second quadrant.
  if (t < 0 || x < 0) t = t + PI;
  return t;
}

double Round2(double x) { return Int(x * 100 + 0.5) / 100; }
// 5.30 has fraction 0.30, which times 100 / 60 gives 0.5, so the result is 5.5.
double DmToDecimal(double x) { return Int(x) + (x - Int(x)) * 100 / 60; }
double DmToDecimalRounded(double x) { return Int(x) + Int((x - Int(x)) * 100 + 0.5) / 60; }
double DecimalToDm(double x) { return Int(x) + (x - Int(x)) * 60 / 100; }

Polar RectToPolar(double x, double y) {
  // Without this nudge a point on the negative x axis would get angle 0 instead of PI.
  if (y == 0) y = TINY_ANGLE;
  double r = std::pow(x * x + y * y, 0.5);
  double theta;
  if (x == 0) {
    theta = y > 0 ? PI / 2 : -PI / 2;
  } else {
    theta = std::atan(y / x);
  }
  // (1, -1) starts at -PI/4 and gains PI twice, giving 7 PI / 4.
  if (theta < 0) theta = theta + PI;
  if (y < 0) theta = theta + PI;
  return {r, theta};
}

Rect PolarToRect(double r, double theta) {
  if (theta == 0) theta = TINY_ANGLE;
  return {std::cos(theta) * r, std::sin(theta) * r};
}

Spherical RectToSpherical(double x, double y, double z) {
  double radius = std::sqrt(x * x + y * y + z * z);
  double rho = std::sqrt(x * x + y * y);
  double a = (x == 0 && y == 0) ? 0 : 2 * RadToDeg(std::atan(y / (std::fabs(x) + rho)));
  double b;
  if (rho == 0) {
    b = z > 0 ? 90 : (z == 0 ? 0 : -90);
  } else {
    b = RadToDeg(std::atan(z / rho));
  }
  double l;
  if (x == 0 && y == 0) {
    l = 0;
  } else if (x >= 0 && y >= 0) {
    l = a;
  } else if (x >= 0 && y < 0) {
    l = a + 360;
  } else {
    // Left half: a was taken from |x|, so (-1, 1) with a = 45 mirrors to 135.
    l = 180 - a;
  }
  return {radius, l, b};
}

}  // namespace miradone

// Degree trigonometry, reduction to one turn, DD.MM conversions and coordinate conversions.
// Stateless; the results are part of the printed output, so the formulas use PI = 3.1415926535.
#pragma once

#include <cmath>

#include "ground/points.h"

namespace miradone {

// One ten-millionth of a degree in radians, a single-precision constant.
inline constexpr double TINY_ANGLE = static_cast<double>(1.74533E-09f);

// Inline: the engine calls these some thousand times a chart, and a sine and a cosine of the
// same argument next to each other become one sincos call.
inline double Int(double x) { return std::floor(x); }  // floor: Int(-2.5) == -3
inline double RadToDeg(double x) { return x * 180 / PI; }
inline double DegToRad(double x) { return x * PI / 180; }
inline double SinDeg(double x) { return std::sin(x * PI / 180); }
inline double CosDeg(double x) { return std::cos(x * PI / 180); }
// x - 360 * Int(x / 360); from 1e15 on, where that product keeps nothing of the fraction of a
// turn, the exact remainder instead (0 <= result < 360). Not a number stays not a number.
inline double Normalize360(double x) {
  if (std::fabs(x) >= 1e15) {
    const double r = std::fmod(x, 360);
    return r < 0 ? r + 360 : r;
  }
  return x - 360 * Int(x / 360);
}
double ArcCos(double x);
double Round2(double x);
double DmToDecimal(double x);
double DmToDecimalRounded(double x);
double DecimalToDm(double x);

struct Polar { double r, theta; };
struct Rect { double x, y; };
struct Spherical { double radius, longitude, latitude; };

Polar RectToPolar(double x, double y);
Rect PolarToRect(double r, double theta);
Spherical RectToSpherical(double x, double y, double z);
// The longitude of RectToSpherical alone, by the same arithmetic.
inline double RectToLongitude(double x, double y) {
  if (x == 0 && y == 0) return 0;
  const double rho = std::sqrt(x * x + y * y);
  const double a = 2 * RadToDeg(std::atan(y / (std::fabs(x) + rho)));
  if (x >= 0) return y >= 0 ? a : a + 360;
  return 180 - a;
}

}  // namespace miradone

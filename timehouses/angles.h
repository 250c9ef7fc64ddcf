// Degree trigonometry, reduction to one turn, DD.MM conversions and coordinate conversions.
// Stateless; the results are part of the printed output, so the formulas use PI = 3.1415926535.
#pragma once

#include "core/chart_state.h"

namespace miradone {

// One ten-millionth of a degree in radians, a single-precision constant.
inline constexpr double TINY_ANGLE = static_cast<double>(1.74533E-09f);

double Int(double x);  // floor: Int(-2.5) == -3
double RadToDeg(double x);
double DegToRad(double x);
double SinDeg(double x);
double CosDeg(double x);
// x - 360 * Int(x / 360); from 1e15 on, where that product keeps nothing of the fraction of a
// turn, the exact remainder instead (0 <= result < 360). Not a number stays not a number.
double Normalize360(double x);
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

}  // namespace miradone

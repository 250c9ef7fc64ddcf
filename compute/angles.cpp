/*
 * Carries the inverse cosine, hours-and-minutes conversions and coordinate changes that need
 * branches for quadrants, axes and poles.
 */
#include "compute/angles.h"

#include <cmath>

namespace miradone {

double ArcCos(double x) {
  // The quotient below would divide by zero here.
  if (x == 0) return PI / 2;
  double t = std::atan(std::sqrt(1 - x * x) / x);
  // For x < 0 the quotient is negative or -0 (x = -1); both belong to the second quadrant.
  if (t < 0 || x < 0) t = t + PI;
  return t;
}

// Halves go up: -0.125 becomes -0.12.
double Round2(double x) { return Int(x * 100 + 0.5) / 100; }
double DmToDecimal(double x) { return Int(x) + (x - Int(x)) * 100 / 60; }
// Rounding to whole minutes absorbs binary error in the two decimals: 5.30 gives 5.5.
double DmToDecimalRounded(double x) { return Int(x) + Int((x - Int(x)) * 100 + 0.5) / 60; }
double DecimalToDm(double x) { return Int(x) + (x - Int(x)) * 60 / 100; }

Polar RectToPolar(double x, double y) {
  if (y == 0) y = TINY_ANGLE;
  double r = std::sqrt(x * x + y * y);
  double theta;
  if (x == 0) {
    theta = y > 0 ? PI / 2 : -PI / 2;
  } else {
    theta = std::atan(y / x);
  }
  if (theta < 0) theta = theta + PI;
  // Together with the line above this gives 0 to 2 PI: (1, -1) goes from -45 to 135 to 315
  // degrees.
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
  double b;
  // On the axis the sign of z alone decides the latitude, and the longitude comes out 0.
  if (rho == 0) {
    b = z > 0 ? 90 : (z == 0 ? 0 : -90);
  } else {
    b = RadToDeg(std::atan(z / rho));
  }
  return {radius, RectToLongitude(x, y), b};
}

}  // namespace miradone

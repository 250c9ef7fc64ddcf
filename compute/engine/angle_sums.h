// Sines and cosines of sums and integer multiples of angles by the angle-addition formulas, so
// that a series of many terms in a few fundamental arguments takes one sincos per argument.
// Plain products and sums in a fixed order: the results do not depend on the CPU.
#pragma once

#include <cmath>
#include <cstdlib>

#include "ground/points.h"

namespace miradone {

struct SinCos {
  double sin = 0, cos = 1;
};

// Of an angle in degrees (the program's PI); the compiler makes one sincos call of it.
inline SinCos SinCosDeg(double degrees) {
  const double r = degrees * PI / 180;
  return {std::sin(r), std::cos(r)};
}
// a + b
inline SinCos AngleSum(const SinCos& a, const SinCos& b) {
  return {a.sin * b.cos + a.cos * b.sin, a.cos * b.cos - a.sin * b.sin};
}
// a - b
inline SinCos AngleDifference(const SinCos& a, const SinCos& b) {
  return {a.sin * b.cos - a.cos * b.sin, a.cos * b.cos + a.sin * b.sin};
}
inline SinCos Negated(const SinCos& a) { return {-a.sin, a.cos}; }

// Multiples 0..MAX of one angle, each from the one before by adding the angle.
template <int MAX>
struct AngleMultiples {
  SinCos multiple[MAX + 1];
  explicit AngleMultiples(const SinCos& angle) {
    multiple[0] = {0, 1};
    if constexpr (MAX >= 1) multiple[1] = angle;
    for (int k = 2; k <= MAX; ++k) multiple[k] = AngleSum(multiple[k - 1], angle);
  }
  // k * angle for -MAX <= k <= MAX.
  SinCos operator[](int k) const { return k >= 0 ? multiple[k] : Negated(multiple[-k]); }
};

// The sum of integer multiples of the angles in `multiples` (an array of AngleMultiples), given
// by `factor[i]` for angle i, 0 meaning the angle takes no part. The parts are added in the
// order of the angles; a sum without parts is the angle 0.
template <class Multiples, int N>
inline SinCos MultipleSum(const Multiples& multiples, const signed char (&factor)[N]) {
  SinCos sum;
  bool first = true;
  for (int i = 0; i < N; ++i) {
    if (factor[i] == 0) continue;
    const SinCos part = multiples[i][factor[i]];
    sum = first ? part : AngleSum(sum, part);
    first = false;
  }
  return sum;
}

}  // namespace miradone

/*
 * Computes the Sun's apparent longitude from its mean longitude and a series of corrections in
 * seconds of arc. The planetary tables are resolved at compile time from text arguments into
 * integer multiples and a constant angle. ComputeSun then takes the mean arguments, adds the
 * equation of centre, the planets' and the Moon's terms, and finally aberration and nutation. The
 * multiples of the Sun's mean anomaly are shared by these steps.
 */
#include <array>
#include <cstddef>

#include "compute/engine/angle_sums.h"
#include "compute/engine/sunmoon.h"
#include "compute/engine/sunmoon_tables.h"
#include "compute/angles.h"

namespace miradone {

static_assert(UsesOnlyArguments(SUN_VENUS_TERMS, "VM") && UsesOnlyArguments(SUN_MARS_TERMS, "AM") &&
              UsesOnlyArguments(SUN_JUPITER_TERMS, "JM") && UsesOnlyArguments(SUN_SATURN_TERMS, "SM"));

namespace {
constexpr double ABERRATION = 0.00569;          // degrees
constexpr double NUTATION_AMPLITUDE = 0.00479;  // degrees, nutation in longitude by the mean node

// In seconds of arc. The same sum enters the mean anomaly and the mean longitude, so it shifts
// both equally.
double LongPeriodTerms(double t) {
  return (1.882 - 0.016 * t) * SinDeg(57.24 + 150.27 * t) + 6.4 * SinDeg(231.19 + 20.2 * t) +
         0.266 * SinDeg(31.8 + 119 * t);
}

// A term c * cos(constant + p P + m M) of one planet P: the multiples of P and of M, and the
// constant in degrees.
struct PlanetTerm {
  double coefficient;
  signed char factor[2];  // of P and M
  double constant;
};
constexpr int SUN_HIGHEST_MULTIPLE = 8;

// Index 0 is the planet, 1 the Sun's anomaly and 2 the constant. A letter that occurs twice has
// its multiples added.
consteval PlanetTerm ToPlanetTerm(double coefficient, const ResolvedArgument& a) {
  PlanetTerm term{};
  term.coefficient = coefficient;
  int constants = 0;
  for (int k = 0; k < a.count; ++k) {
    if (a.index[k] == 2) {
      term.constant = a.multiple[k];
      ++constants;
      continue;
    }
    const int multiple = static_cast<int>(a.multiple[k]);
    const int f = term.factor[a.index[k]] + multiple;
    // The cast drops a fraction, so comparing back finds multiples that are not whole: 2.5 becomes
    // 2 and is refused. The sum must also stay within the prepared -8 to 8.
    if (multiple != a.multiple[k] || f > SUN_HIGHEST_MULTIPLE || f < -SUN_HIGHEST_MULTIPLE) {
      linear_argument_detail::MalformedArgumentText();
    }
    term.factor[a.index[k]] = static_cast<signed char>(f);
  }
  // A second constant would have overwritten the first.
  if (constants > 1) linear_argument_detail::MalformedArgumentText();
  return term;
}

// The position of a letter in names becomes its index, so the planet's letter must come first and
// M second, as PlanetSum arranges its angles.
template <std::size_t N>
consteval std::array<PlanetTerm, N> ResolveTerms(const SeriesTerm (&terms)[N], const char* names) {
  std::array<PlanetTerm, N> resolved{};
  for (std::size_t i = 0; i < N; ++i) resolved[i] = ToPlanetTerm(terms[i].coefficient, Resolve(terms[i].argument, names));
  return resolved;
}
constexpr auto VENUS_TERMS = ResolveTerms(SUN_VENUS_TERMS, "VM");
constexpr auto MARS_TERMS = ResolveTerms(SUN_MARS_TERMS, "AM");
constexpr auto JUPITER_TERMS = ResolveTerms(SUN_JUPITER_TERMS, "JM");
constexpr auto SATURN_TERMS = ResolveTerms(SUN_SATURN_TERMS, "SM");

// The sines and cosines of the terms' constants.
template <std::size_t N>
std::array<SinCos, N> ConstantAngles(const std::array<PlanetTerm, N>& terms) {
  // The constants do not depend on time, so one evaluation serves every later call of ComputeSun.
  std::array<SinCos, N> angles;
  for (std::size_t i = 0; i < N; ++i) angles[i] = SinCosDeg(terms[i].constant);
  return angles;
}

using Multiples = AngleMultiples<SUN_HIGHEST_MULTIPLE>;

// Sum of c * cos(argument) over one planet's terms, in seconds of arc.
template <std::size_t N>
double PlanetSum(const std::array<PlanetTerm, N>& terms, const std::array<SinCos, N>& constants,
                 double planetAnomaly, const Multiples& m) {
  const Multiples planet[] = {Multiples(SinCosDeg(planetAnomaly)), m};
  double sum = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const SinCos a = MultipleSum(planet, terms[i].factor);
    const SinCos& c = constants[i];
    // The constant joins by cos(x + c) = cos x cos c - sin x sin c, without a new sine or cosine.
    // For x = 60 and c = 30 the products cancel, giving cos 90 = 0.
    sum = sum + terms[i].coefficient * (a.cos * c.cos - a.sin * c.sin);
  }
  return sum;
}
}  // namespace

SunMeanArguments ComputeSunMeanArguments(double t) {
  double p = LongPeriodTerms(t);
  // Whole degrees per century stand apart from the rest, which is in seconds: the linear rate is
  // 35999 + 179.1 / 3600 = 35999.04975 degrees.
  double m = Normalize360(358.4758333 + 35999 * t + (179.1 * t - 0.54 * t * t + p) / 3600);
  double l = Normalize360(279.6966778 + 36000 * t +
                          (2768.13 * t + 1.089 * t * t + 0.202 * SinDeg(315.6 + 893.3 * t) + p) / 3600);
  return {m, l};
}

double ComputeSun(double t) {
  const SunMeanArguments mean = ComputeSunMeanArguments(t);
  const double m = mean.meanAnomaly;
  const double l = mean.meanLongitude;

  const double v = Normalize360(212.45 + 58517.493 * t);
  const double a = Normalize360(319.58 + 19139.977 * t);
  // 1300.0 makes the division a floating-point one; with integers 1300 / 3600 would be 0 and the
  // term would vanish.
  const double j = Normalize360(225.28 + 3034.583 * t + (1300.0 / 3600) * SinDeg(133.775 + 39.804 * t));
  const double s = Normalize360(175.6 + 1221.794 * t);
  const double d = Normalize360(350.737486 + 445267.114217 * t);
  const double n = Normalize360(296.104608 + 477198.849108 * t);

  // Computed at the first call, so that they are there whenever the Sun is computed.
  static const auto VENUS_CONSTANTS = ConstantAngles(VENUS_TERMS);
  static const auto MARS_CONSTANTS = ConstantAngles(MARS_TERMS);
  static const auto JUPITER_CONSTANTS = ConstantAngles(JUPITER_TERMS);
  static const auto SATURN_CONSTANTS = ConstantAngles(SATURN_TERMS);

  const Multiples sunAnomaly(SinCosDeg(m));
  // The equation of centre. At t = 0 and an anomaly of 90 degrees it is 6910.057 - 1.054 =
  // 6909.003 seconds, about 1.919 degrees.
  const double centre = (6910.057 - 17.24 * t) * sunAnomaly[1].sin + (72.338 - 0.361 * t) * sunAnomaly[2].sin +
                        1.054 * sunAnomaly[3].sin;
  const double planets = PlanetSum(VENUS_TERMS, VENUS_CONSTANTS, v, sunAnomaly) +
                         PlanetSum(MARS_TERMS, MARS_CONSTANTS, a, sunAnomaly) +
                         PlanetSum(JUPITER_TERMS, JUPITER_CONSTANTS, j, sunAnomaly) +
                         PlanetSum(SATURN_TERMS, SATURN_CONSTANTS, s, sunAnomaly);
  const SinCos elongation = SinCosDeg(d), moonAnomaly = SinCosDeg(n);
  // The Moon's terms use the elongation alone, its sum and difference with the Moon's anomaly, and
  // its difference with the Sun's anomaly.
  const double moon = 6.454 * elongation.sin + 0.177 * AngleSum(elongation, moonAnomaly).sin -
                      0.424 * AngleDifference(elongation, moonAnomaly).sin +
                      0.172 * AngleDifference(elongation, sunAnomaly[1]).sin;

  // The three sums must all still be in seconds here, where they are converted together.
  const double trueLongitude = l + (centre + planets + moon) / 3600;
  // These corrections are already in degrees. The result is not reduced again and may lie slightly
  // outside 0 to 360, so callers normalise it.
  return trueLongitude - ABERRATION - NUTATION_AMPLITUDE * SinDeg(259.18 - 1934.142 * t);
}

}  // namespace miradone

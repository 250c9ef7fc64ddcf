/*
 * Computes the Sun's apparent longitude in degrees from centuries since 1900.
 * ComputeSunMeanArguments gives the mean anomaly and mean longitude; ComputeSun adds to the latter
 * the equation of centre and the perturbations by the planets and the Moon, then corrects for
 * aberration and nutation. The planets' tables are resolved at compile time, so PlanetSum only has
 * to evaluate and add the terms.
 */
#include <array>
#include <cstddef>

#include "engine/sunmoon.h"
#include "engine/sunmoon_tables.h"
#include "timehouses/angles.h"

namespace miradone {

// Stops the build if a table names an angle other than its planet's or M; Mars goes by A because M
// is taken.
static_assert(UsesOnlyArguments(SUN_VENUS_TERMS, "VM") && UsesOnlyArguments(SUN_MARS_TERMS, "AM") &&
              UsesOnlyArguments(SUN_JUPITER_TERMS, "JM") && UsesOnlyArguments(SUN_SATURN_TERMS, "SM"));

namespace {
constexpr double ABERRATION = 0.00569;          // degrees
constexpr double NUTATION_AMPLITUDE = 0.00479;  // degrees, nutation in longitude by the mean node

double LongPeriodTerms(double t) {
  return (1.882 - 0.016 * t) * SinDeg(57.24 + 150.27 * t) + 6.4 * SinDeg(231.19 + 20.2 * t) +
         0.266 * SinDeg(31.8 + 119 * t);
}

struct ResolvedTerm {
  double coefficient;
  ResolvedArgument argument;
};
// One planet's terms with the arguments resolved against the planet's letter and M.
template <std::size_t N>
consteval std::array<ResolvedTerm, N> ResolveTerms(const SeriesTerm (&terms)[N], const char* names) {
  std::array<ResolvedTerm, N> resolved{};
  for (std::size_t i = 0; i < N; ++i) resolved[i] = {terms[i].coefficient, Resolve(terms[i].argument, names)};
  return resolved;
}
constexpr auto VENUS_TERMS = ResolveTerms(SUN_VENUS_TERMS, "VM");
constexpr auto MARS_TERMS = ResolveTerms(SUN_MARS_TERMS, "AM");
constexpr auto JUPITER_TERMS = ResolveTerms(SUN_JUPITER_TERMS, "JM");
constexpr auto SATURN_TERMS = ResolveTerms(SUN_SATURN_TERMS, "SM");

// Sum of c * cos(argument) over one planet's terms, in seconds of arc.
template <std::size_t N>
double PlanetSum(const std::array<ResolvedTerm, N>& terms, double planetAnomaly, double m) {
  // The order must match the letters given to ResolveTerms: with "VM" the angle of Venus comes
  // first and M second.
  const double values[] = {planetAnomaly, m, 1};
  double sum = 0;
  for (const ResolvedTerm& term : terms) sum = sum + term.coefficient * CosDeg(term.argument.Evaluate(values));
  return sum;
}
}  // namespace

SunMeanArguments ComputeSunMeanArguments(double t) {
  // The same long-period sum, in seconds of arc, goes into both angles.
  double p = LongPeriodTerms(t);
  // Whole degrees per century stand outside the bracket and seconds of arc inside: 179.1 / 3600
  // adds 0.04975, so the linear rate is 35999.04975 degrees.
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
  const double j = Normalize360(225.28 + 3034.583 * t + (1300.0 / 3600) * SinDeg(133.775 + 39.804 * t));
  const double s = Normalize360(175.6 + 1221.794 * t);
  const double d = Normalize360(350.737486 + 445267.114217 * t);
  const double n = Normalize360(296.104608 + 477198.849108 * t);

  const double centre =
      (6910.057 - 17.24 * t) * SinDeg(m) + (72.338 - 0.361 * t) * SinDeg(2 * m) + 1.054 * SinDeg(3 * m);
  const double planets = PlanetSum(VENUS_TERMS, v, m) + PlanetSum(MARS_TERMS, a, m) + PlanetSum(JUPITER_TERMS, j, m) +
                         PlanetSum(SATURN_TERMS, s, m);
  const double moon = 6.454 * SinDeg(d) + 0.177 * SinDeg(d + n) - 0.424 * SinDeg(d - n) + 0.172 * SinDeg(d - m);

  // The three sums are in seconds of arc; the largest term of the centre, 6910.057, is about 1.92
  // degrees. The result can pass 360 or fall below 0, and ComputeBodyPositions reduces it.
  const double trueLongitude = l + (centre + planets + moon) / 3600;
  return trueLongitude - ABERRATION - NUTATION_AMPLITUDE * SinDeg(259.18 - 1934.142 * t);
}

}  // namespace miradone

#include <array>
#include <cstddef>

#include "compute/engine/angle_sums.h"
#include "compute/engine/sunmoon.h"
#include "compute/engine/sunmoon_tables.h"
#include "compute/angles.h"

namespace miradone {

static_assert(UsesOnlyArguments(MOON_LONGITUDE_TERMS, "DMNF"));

namespace {
constexpr std::size_t MOON_TERM_COUNT = std::size(MOON_LONGITUDE_TERMS);

constexpr bool SameArgument(const LinearArgument& a, const LinearArgument& b) {
  if (a.Count() != b.Count()) return false;
  for (int k = 0; k < a.Count(); ++k) {
    if (a[k].multiple != b[k].multiple || a[k].name != b[k].name) return false;
  }
  return true;
}

// For each term, the first term with the same argument (itself when it is the first): the sine
// of a repeated argument is taken from that term.
constexpr std::array<std::size_t, MOON_TERM_COUNT> FirstWithSameArgument() {
  std::array<std::size_t, MOON_TERM_COUNT> first{};
  for (std::size_t i = 0; i < MOON_TERM_COUNT; ++i) {
    first[i] = i;
    for (std::size_t j = 0; j < i; ++j) {
      if (SameArgument(MOON_LONGITUDE_TERMS[i].argument, MOON_LONGITUDE_TERMS[j].argument)) {
        first[i] = j;
        break;
      }
    }
  }
  return first;
}
constexpr std::array<std::size_t, MOON_TERM_COUNT> FIRST_WITH_SAME_ARGUMENT = FirstWithSameArgument();

// The term whose argument is the single letter `name`; the nutation shares its sine.
constexpr std::size_t TermOf(const LinearArgument& argument) {
  for (std::size_t i = 0; i < MOON_TERM_COUNT; ++i) {
    if (SameArgument(MOON_LONGITUDE_TERMS[i].argument, argument)) return i;
  }
  return MOON_TERM_COUNT;
}
constexpr std::size_t TERM_M = TermOf("M");
constexpr std::size_t TERM_N = TermOf("N");
static_assert(TERM_M < MOON_TERM_COUNT && TERM_N < MOON_TERM_COUNT);

// The arguments resolved against the value array {D, M, N, F, 1}.
consteval std::array<ResolvedArgument, MOON_TERM_COUNT> ResolveMoonArguments() {
  std::array<ResolvedArgument, MOON_TERM_COUNT> resolved{};
  for (std::size_t i = 0; i < MOON_TERM_COUNT; ++i) resolved[i] = Resolve(MOON_LONGITUDE_TERMS[i].argument, "DMNF");
  return resolved;
}
constexpr std::array<ResolvedArgument, MOON_TERM_COUNT> MOON_ARGUMENTS = ResolveMoonArguments();

// Each argument as the integer multiples of D, M, N and F that it sums.
constexpr int MOON_HIGHEST_MULTIPLE = 6;
struct MoonFactors {
  signed char factor[4];
};
consteval std::array<MoonFactors, MOON_TERM_COUNT> MoonTermFactors() {
  std::array<MoonFactors, MOON_TERM_COUNT> factors{};
  for (std::size_t i = 0; i < MOON_TERM_COUNT; ++i) {
    const ResolvedArgument& a = MOON_ARGUMENTS[i];
    for (int k = 0; k < a.count; ++k) {
      const int multiple = static_cast<int>(a.multiple[k]);
      if (a.index[k] >= 4 || multiple != a.multiple[k]) linear_argument_detail::MalformedArgumentText();
      factors[i].factor[a.index[k]] = static_cast<signed char>(factors[i].factor[a.index[k]] + multiple);
      const int f = factors[i].factor[a.index[k]];
      if (f > MOON_HIGHEST_MULTIPLE || f < -MOON_HIGHEST_MULTIPLE) linear_argument_detail::MalformedArgumentText();
    }
  }
  return factors;
}
constexpr std::array<MoonFactors, MOON_TERM_COUNT> MOON_FACTORS = MoonTermFactors();
}  // namespace

MoonArguments ComputeMoonArguments(double t) {
  MoonArguments a;
  a.moonLongitude = Normalize360(270.434164 + 481267.883142 * t - 0.001133 * t * t);
  a.moonAnomaly = Normalize360(296.104608 + 477198.849108 * t + 0.009192 * t * t);
  a.moonNode = Normalize360(259.183275 - 1934.142008 * t + 0.002078 * t * t);
  a.sunLongitude = Normalize360(279.696678 + 36000.768925 * t + 0.000303 * t * t);
  a.sunAnomaly = Normalize360(358.475833 + 35999.04975 * t - 0.00015 * t * t);
  return a;
}

double ComputeMoon(double t) {
  const MoonArguments a = ComputeMoonArguments(t);
  const double lm = a.moonLongitude, n = a.moonAnomaly, w = a.moonNode, l = a.sunLongitude, m = a.sunAnomaly;
  const double d = lm - l;
  const double f = lm - w;

  // The terms' sines from the multiples of the four arguments.
  using Multiples = AngleMultiples<MOON_HIGHEST_MULTIPLE>;
  const Multiples multiples[] = {Multiples(SinCosDeg(d)), Multiples(SinCosDeg(m)), Multiples(SinCosDeg(n)),
                                 Multiples(SinCosDeg(f))};
  double sine[MOON_TERM_COUNT];
  double s = 0;
  for (std::size_t i = 0; i < MOON_TERM_COUNT; ++i) {
    const std::size_t first = FIRST_WITH_SAME_ARGUMENT[i];
    sine[i] = first == i ? MultipleSum(multiples, MOON_FACTORS[i].factor).sin : sine[first];
    s = s + MOON_LONGITUDE_TERMS[i].coefficient * sine[i];
  }

  // The terms "M" and "N" have the arguments m and n of the nutation's terms.
  const SinCos node = SinCosDeg(w);
  const double nutation = -17.2 * node.sin + 0.206 * (2 * node.sin * node.cos) - 1.319 * SinDeg(2 * l) +
                          0.143 * sine[TERM_M] - 0.227 * SinDeg(2 * lm) + 0.071 * sine[TERM_N];

  return lm + (s + nutation) / 3600;
}

}  // namespace miradone

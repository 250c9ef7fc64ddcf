// Sun and Moon: worked examples, published reference positions, and the shape of the results.
#include <gtest/gtest.h>

#include <cmath>

#include "compute/engine/sunmoon.h"
#include "compute/engine/sunmoon_tables.h"
#include "compute/angles.h"

namespace miradone {
namespace {

// Gives the time argument of ComputeSun and ComputeMoon: JD 2451545 is 36525 days after J1900 and
// gives exactly 1.
double CenturiesFromJulianDate(double jd) { return (jd - J1900) / DAYS_PER_CENTURY; }

// The expected longitude must lie in 0..360, because both suites reduce the computed value before
// comparing. The tolerance is set per case, as the references differ in precision and in the
// theory behind them.
struct LongitudeCase {
  const char* what;
  double t;
  double expected;
  double tolerance;
};

class SunLongitude : public ::testing::TestWithParam<LongitudeCase> {};
TEST_P(SunLongitude, MatchesReference) {
  const LongitudeCase& c = GetParam();
  EXPECT_NEAR(Normalize360(ComputeSun(c.t)), c.expected, c.tolerance) << c.what;
}
INSTANTIATE_TEST_SUITE_P(
    Examples, SunLongitude,
    ::testing::Values(
        // Worked example: T = 1, rounded to three decimals.
        LongitudeCase{"JD 2451545.0", 1, 280.368, 0.0005},
        // Meeus, Astronomical Algorithms, example 25.b (VSOP87): 199 deg 54' 21.818".
        LongitudeCase{"1992 October 13.0", CenturiesFromJulianDate(2448908.5), 199.906061, 0.001}));

class MoonLongitude : public ::testing::TestWithParam<LongitudeCase> {};
TEST_P(MoonLongitude, MatchesReference) {
  const LongitudeCase& c = GetParam();
  EXPECT_NEAR(Normalize360(ComputeMoon(c.t)), c.expected, c.tolerance) << c.what;
}
INSTANTIATE_TEST_SUITE_P(
    Examples, MoonLongitude,
    ::testing::Values(
        LongitudeCase{"JD 2451545.0", 1, 223.310, 0.0005},
        // Meeus, Astronomical Algorithms, example 47.a (ELP-2000/82, apparent): 133.167265.
        LongitudeCase{"1992 April 12.0", CenturiesFromJulianDate(2448724.5), 133.167265, 0.005}));

TEST(SunTest, MeanArgumentsAtEpochCarryTheLongPeriodTerms) {
  const double deg = 3.1415926535 / 180;
  // These terms are in arc seconds, hence the division by 3600 below. They add up to about -3.26
  // arc seconds, or -0.0009 degrees, far above the 1e-9 tolerance, so leaving one out fails. The
  // sum p enters both the anomaly and the longitude, while the 0.202 term enters the longitude
  // alone.
  const double p = 1.882 * std::sin(57.24 * deg) + 6.4 * std::sin(231.19 * deg) + 0.266 * std::sin(31.8 * deg);
  const SunMeanArguments mean = ComputeSunMeanArguments(0);
  EXPECT_NEAR(mean.meanAnomaly, 358.4758333 + p / 3600, 1e-9);
  EXPECT_NEAR(mean.meanLongitude, 279.6966778 + (0.202 * std::sin(315.6 * deg) + p) / 3600, 1e-9);
}

TEST(SunTest, ResultIsNotReducedNearTheEquinox) {
  // 20 and 21 March 2000, 12h: the Sun has just crossed 0 degrees, the mean longitude has not.
  const double t = CenturiesFromJulianDate(2451625.0);
  // The raw result is about 361.17, which only Normalize360 turns into 1.17; callers have to
  // reduce it themselves.
  EXPECT_GT(ComputeSun(t), 360);
  EXPECT_LT(ComputeSun(t), 362);
  EXPECT_NEAR(Normalize360(ComputeSun(t)), 1.17, 0.01);
}

// Covers 73050 days, two centuries. Reducing the difference keeps it right when the Sun passes 0
// degrees between the two instants: 0.5 - 359.5 = -359 becomes 1.
TEST(SunTest, AdvancesAboutOneDegreeADay) {
  for (double jd = 2415020; jd < 2488070; jd += 7.3) {
    const double t = CenturiesFromJulianDate(jd);
    const double motion = Normalize360(ComputeSun(t + 1 / DAYS_PER_CENTURY) - ComputeSun(t));
    ASSERT_GT(motion, 0.95) << jd;
    ASSERT_LT(motion, 1.02) << jd;
  }
}

// The argument N - 4D stands in the table twice, with -38.43 and 0.64. Merging the two entries
// would leave the sum at -37.79 but drop the count to 70, so both checks have to change together
// with the table.
TEST(MoonTest, SeriesHasSeventyOneTermsWithTheRepeatedArgument) {
  EXPECT_EQ(std::size(MOON_LONGITUDE_TERMS), 71u);
  int repeated = 0;
  double sum = 0;
  for (const SeriesTerm& term : MOON_LONGITUDE_TERMS) {
    const LinearArgument& a = term.argument;
    if (a.Count() == 2 && a[0].name == 'N' && a[0].multiple == 1 && a[1].name == 'D' && a[1].multiple == -4) {
      ++repeated;
      sum += term.coefficient;
    }
  }
  EXPECT_EQ(repeated, 2);
  EXPECT_DOUBLE_EQ(sum, -38.43 + 0.64);
}

// At T = 0 only the constant terms remain, without the long-period corrections that the Sun's own
// mean arguments carry.
TEST(MoonTest, FundamentalArgumentsAtEpoch) {
  const MoonArguments a = ComputeMoonArguments(0);
  EXPECT_DOUBLE_EQ(a.moonLongitude, 270.434164);
  EXPECT_DOUBLE_EQ(a.moonAnomaly, 296.104608);
  EXPECT_DOUBLE_EQ(a.moonNode, 259.183275);
  EXPECT_DOUBLE_EQ(a.sunLongitude, 279.696678);
  EXPECT_DOUBLE_EQ(a.sunAnomaly, 358.475833);
}

// The scan takes steps of 0.05 day, well under a degree of lunar motion, for at most ten years and
// stops once both sides have been seen. Code using ComputeMoon must therefore expect values below
// 0 as well as from 360 up.
TEST(MoonTest, ResultIsNotReducedOnEitherSide) {
  bool below = false, above = false;
  for (double jd = 2451545; jd < 2451545 + 3653 && !(below && above); jd += 0.05) {
    const double moon = ComputeMoon(CenturiesFromJulianDate(jd));
    below = below || moon < 0;
    above = above || moon >= 360;
  }
  EXPECT_TRUE(below);
  EXPECT_TRUE(above);
}

// The bounds leave a margin around the speeds in the test's name. A day's motion is far below a
// full turn, so reducing the difference loses nothing.
TEST(MoonTest, MovesBetweenTwelveAndFifteenDegreesADay) {
  for (double jd = 2415020; jd < 2488070; jd += 1.37) {
    const double t = CenturiesFromJulianDate(jd);
    const double motion = Normalize360(ComputeMoon(t + 1 / DAYS_PER_CENTURY) - ComputeMoon(t));
    ASSERT_GT(motion, 11.7) << jd;
    ASSERT_LT(motion, 15.5) << jd;
  }
}

// A constant is stored under name 0 with its value as the multiple, a bare letter counts as 1, and
// a minus sign goes into the multiple. Being constexpr, the text is parsed at compile time, so a
// wrong term stops the build.
TEST(LinearArgumentTest, ParsesMultiplesAndConstantsInOrder) {
  constexpr LinearArgument a = "217.7 - 2A + M";
  static_assert(a.Count() == 3);
  static_assert(a[0].name == 0 && a[0].multiple == 217.7);
  static_assert(a[1].name == 'A' && a[1].multiple == -2);
  static_assert(a[2].name == 'M' && a[2].multiple == 1);
  constexpr LinearArgument b = "2D - M - N";
  // The callback supplies each letter's value: 2 * 100 - 30 - 7 = 163.
  EXPECT_DOUBLE_EQ(b.Evaluate([](char c) { return c == 'D' ? 100.0 : c == 'M' ? 30.0 : 7.0; }), 163.0);
}

}  // namespace
}  // namespace miradone

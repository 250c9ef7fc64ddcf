// Body positions driver: the ten longitudes at the instant and a day later, and the retrograde marks.
#include <gtest/gtest.h>

#include <vector>

#include "compute/civil_time.h"
#include "compute/engine/planets.h"

namespace miradone {
namespace {

Chart PositionsAt(double julianDayNumber, double dayFraction) {
  Chart chart;
  ComputeBodyPositions(julianDayNumber, dayFraction, CenturiesSince1900(julianDayNumber, dayFraction), chart);
  return chart;
}

// The bodies marked retrograde.
std::vector<int> Retrograde(const Chart& chart) {
  std::vector<int> marked;
  for (int k = 1; k <= BODY_COUNT; ++k) {
    if (chart.retrograde[static_cast<std::size_t>(k)]) marked.push_back(k);
  }
  return marked;
}

struct BodyCase {
  int point;
  double longitude, tolerance;
};
// 1 January 2000, 12h Universal Time: the Sun and Moon rounded to 0.01 degree, the planets to
// 0.001 degree (Uranus and Neptune: 314.818 and 303.194 before their longitude corrections of
// 0.0033 and 0.0166).
constexpr BodyCase J2000_POSITIONS[] = {
    {SUN, 280.37, 0.005},       {MERCURY, 271.907, 0.0005}, {VENUS, 241.579, 0.0005},
    {MARS, 327.976, 0.0005},    {JUPITER, 25.263, 0.0005},  {SATURN, 40.403, 0.0005},
    {URANUS, 314.8213, 0.0006}, {NEPTUNE, 303.2106, 0.0006}, {PLUTO, 251.450, 0.0005},
    {MOON, 223.31, 0.005},
};

TEST(BodyPositionsTest, WorkedExampleFirstOfJanuary2000) {
  const Chart chart = PositionsAt(2451545, 0.5);
  for (const BodyCase& c : J2000_POSITIONS) {
    EXPECT_NEAR(chart.longitude[c.point], c.longitude, c.tolerance) << BODY_NAMES[c.point];
  }
  EXPECT_NEAR(chart.longitudeNextDay[SATURN], 40.38, 0.005);
  EXPECT_EQ(Retrograde(chart), std::vector<int>{SATURN});
}

TEST(BodyPositionsTest, SameResultThroughTheCivilTime) {
  const BirthInstant noon{12.00f, true, 0};
  const double jdn = CalendarJulianDay(1, 1, 2000);
  const Chart chart = PositionsAt(jdn, DayFraction(noon));
  for (const BodyCase& c : J2000_POSITIONS) {
    EXPECT_NEAR(chart.longitude[c.point], c.longitude, c.tolerance) << BODY_NAMES[c.point];
  }
}

// Everything the engine writes is written afresh: a chart that held another instant's values
// comes out as a fresh one.
TEST(BodyPositionsTest, RepeatedCallGivesIdenticalOutputs) {
  const Chart first = PositionsAt(2448137, 0.8125);
  Chart reused = PositionsAt(2451545, 0.5);
  ComputeBodyPositions(2448137, 0.8125, CenturiesSince1900(2448137, 0.8125), reused);
  EXPECT_EQ(reused.longitude, first.longitude);
  EXPECT_EQ(reused.longitudeNextDay, first.longitudeNextDay);
  EXPECT_EQ(reused.retrograde, first.retrograde);
  EXPECT_EQ(PositionsAt(2448137, 0.8125), first);
}

// Over four centuries of instants: every longitude reduced, marks only on the planets, and each
// planet but the Sun and Moon marked at some time.
TEST(BodyPositionsTest, LongitudesReducedAndMarksOnlyOnPlanets) {
  std::array<int, BODY_COUNT + 1> marked{};
  for (double jdn = 2378497; jdn < 2524594; jdn += 37) {
    const Chart chart = PositionsAt(jdn, 0.3);
    for (int k = 1; k <= BODY_COUNT; ++k) {
      ASSERT_GE(chart.longitude[k], 0) << k << " " << jdn;
      ASSERT_LT(chart.longitude[k], 360) << k << " " << jdn;
      ASSERT_GE(chart.longitudeNextDay[k], 0) << k << " " << jdn;
      ASSERT_LT(chart.longitudeNextDay[k], 360) << k << " " << jdn;
    }
    for (int point = 0; point <= BODY_COUNT; ++point) {
      const bool mark = chart.retrograde[static_cast<std::size_t>(point)];
      if (point >= MERCURY && point <= PLUTO) {
        EXPECT_EQ(mark, IsRetrograde(chart.longitude[point], chart.longitudeNextDay[point])) << point << " " << jdn;
        if (mark) ++marked[point];
      } else {
        ASSERT_FALSE(mark) << point << " " << jdn;
      }
    }
  }
  for (int k = MERCURY; k <= PLUTO; ++k) EXPECT_GT(marked[k], 0) << BODY_NAMES[k];
}

TEST(RetrogradeTest, CrossingZeroAndEqualValues) {
  struct Case { double a, b; bool retrograde; };
  const Case cases[] = {
      {359.8, 0.3, false}, {0.3, 359.8, true}, {123.4, 123.4, false}, {100, 99.9, true},
      {99.9, 100, false},  {180, 0, false},    {0, 180, true},        {0, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRetrograde(c.a, c.b), c.retrograde) << c.a << " -> " << c.b;
}

}  // namespace
}  // namespace miradone

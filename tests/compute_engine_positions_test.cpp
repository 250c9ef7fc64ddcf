// Body positions driver: the ten longitudes at the instant and a day later, and the retrograde marks.
#include <gtest/gtest.h>

#include "chart/chart.h"
#include "compute/civil_time.h"
#include "compute/engine/planets.h"

namespace miradone {
namespace {

void SetInstant(ProgramState& state, double julianDayNumber, double dayFraction) {
  state.time.julianDayNumber = julianDayNumber;
  state.time.dayFraction = dayFraction;
  state.time.centuriesSince1900 = CenturiesSince1900(julianDayNumber, dayFraction);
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
  ProgramState state;
  SetInstant(state, 2451545, 0.5);
  ComputeBodyPositions(state);
  for (const BodyCase& c : J2000_POSITIONS) {
    EXPECT_NEAR(state.currentChart.longitude[c.point], c.longitude, c.tolerance) << BODY_NAMES[c.point];
  }
  EXPECT_NEAR(state.currentChart.longitudeNextDay[SATURN], 40.38, 0.005);
  EXPECT_EQ(state.currentChart.retrogradeMarks, "     R         ");
}

TEST(BodyPositionsTest, SameResultThroughTheCivilTime) {
  ProgramState state;
  state.birthData.birthDay = 1;
  state.birthData.birthMonth = 1;
  state.birthData.birthYear = 2000;
  state.birthData.birthTime = 12.00f;
  state.birthData.birthAmPm = "P.M.";
  state.birthData.timeZone = 0;
  state.chartKind = CHART_NATAL;
  ComputeJulianDay(state);
  ComputeBodyPositions(state);
  for (const BodyCase& c : J2000_POSITIONS) {
    EXPECT_NEAR(state.currentChart.longitude[c.point], c.longitude, c.tolerance) << BODY_NAMES[c.point];
  }
}

TEST(BodyPositionsTest, RepeatedCallGivesIdenticalOutputs) {
  ProgramState state;
  SetInstant(state, 2448137, 0.8125);
  ComputeBodyPositions(state);
  const ChartSet first = state.currentChart;
  ComputeBodyPositions(state);
  EXPECT_EQ(state.currentChart, first);
}

// Over four centuries of instants: every longitude reduced, marks only on the planets, and each
// planet but the Sun and Moon marked at some time.
TEST(BodyPositionsTest, LongitudesReducedAndMarksOnlyOnPlanets) {
  ProgramState state;
  std::array<int, BODY_COUNT + 1> marked{};
  for (double jdn = 2378497; jdn < 2524594; jdn += 37) {
    SetInstant(state, jdn, 0.3);
    ComputeBodyPositions(state);
    const ChartSet& chart = state.currentChart;
    ASSERT_EQ(chart.retrogradeMarks.size(), 15u);
    for (int k = 1; k <= BODY_COUNT; ++k) {
      ASSERT_GE(chart.longitude[k], 0) << k << " " << jdn;
      ASSERT_LT(chart.longitude[k], 360) << k << " " << jdn;
      ASSERT_GE(chart.longitudeNextDay[k], 0) << k << " " << jdn;
      ASSERT_LT(chart.longitudeNextDay[k], 360) << k << " " << jdn;
    }
    for (int i = 0; i < 15; ++i) {
      const char mark = chart.retrogradeMarks[i];
      const int point = i + 1;
      if (point >= MERCURY && point <= PLUTO) {
        ASSERT_TRUE(mark == ' ' || mark == 'R');
        if (mark == 'R') {
          ++marked[point];
          EXPECT_TRUE(IsRetrograde(chart.longitude[point], chart.longitudeNextDay[point]));
        }
      } else {
        ASSERT_EQ(mark, ' ') << point << " " << jdn;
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

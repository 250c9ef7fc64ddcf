// Body positions driver: the ten longitudes at the instant and a day later, and the retrograde marks.
#include <gtest/gtest.h>

#include "chart/chart.h"
#include "compute/engine/planets.h"
#include "compute/civil_time.h"

namespace miradone {
namespace {

void SetInstant(ProgramState& state, double julianDayNumber, double dayFraction) {
  state.julianDayNumber = julianDayNumber;
  state.dayFraction = dayFraction;
  state.centuriesSince1900 = (julianDayNumber - 2415020 + dayFraction - 0.5) / 36525;
}

struct BodyCase {
  int point;
  double longitude;
};
// 1 January 2000, 12h Universal Time, rounded to 0.01 degree.
constexpr BodyCase J2000_POSITIONS[] = {
    {SUN, 280.37},    {MERCURY, 271.91}, {VENUS, 241.58},   {MARS, 327.98}, {JUPITER, 25.26},
    {SATURN, 40.40},  {URANUS, 314.82},  {NEPTUNE, 303.21}, {PLUTO, 251.45}, {MOON, 223.31},
};

TEST(BodyPositionsTest, WorkedExampleFirstOfJanuary2000) {
  ProgramState state;
  SetInstant(state, 2451545, 0.5);
  ComputeBodyPositions(state);
  for (const BodyCase& c : J2000_POSITIONS) {
    EXPECT_NEAR(state.currentChart.longitude[c.point], c.longitude, 0.005) << BODY_NAMES[c.point];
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
    EXPECT_NEAR(state.currentChart.longitude[c.point], c.longitude, 0.005) << BODY_NAMES[c.point];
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

TEST(TimeArgumentTest, EpochsAndPlutoPrecession) {
  EXPECT_EQ(CenturiesSince2000(2415020, 0.5), -1);
  EXPECT_EQ(CenturiesSince2000(2451545, 0.5), 0);
  EXPECT_EQ(PlutoPrecession(2433283), 0);
  EXPECT_DOUBLE_EQ(PlutoPrecession(2433283 + 36525), 1.33);
  EXPECT_NEAR(PlutoPrecession(2451545), 0.665, 0.0005);
}

}  // namespace
}  // namespace miradone

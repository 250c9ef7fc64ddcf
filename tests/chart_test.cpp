// Charts as values: the computation sequence of ComputeChart, the instant and days of a birth
// record, and the program's natal and transit charts with the transit list's current day.
#include <gtest/gtest.h>

#include <string>

#include "chart/chart.h"
#include "compute/angles.h"
#include "compute/civil_time.h"
#include "compute/houses.h"
#include "test_pc.h"

namespace miradone {
namespace {

// Born 1 January 2000 at noon GMT at 0 longitude, 51.30 north; the date of interest 1 January 2000.
BirthData Birth() {
  BirthData b;
  b.birthDay = 1;
  b.birthMonth = 1;
  b.birthYear = 2000;
  b.birthTime = 12.00f;
  b.birthAmPm = "P.M.";
  b.timeZone = 0;
  b.geoLongitude = 0;
  b.geoLongitudeSide = "WEST";
  b.geoLatitude = 51.30f;
  b.geoLatitudeSide = "NORTH";
  b.interestDay = 1;
  b.interestMonth = 1;
  b.interestYear = 2000;
  return b;
}

// Each step reads what the one before left: the cusps of the worked example need the instant,
// and the house of each body needs both its longitude and the cusps.
TEST(ComputeChartTest, StepsRunInOrder) {
  const BirthData b = Birth();
  const Chart chart = ComputeChart(BirthInstantOf(b), BirthJulianDay(b));
  EXPECT_EQ(chart.julianDayNumber, 2451545);
  EXPECT_EQ(chart.dayFraction, 0.5);
  EXPECT_EQ(chart.centuriesSince1900, 1);
  EXPECT_NEAR(RadToDeg(chart.angles.ramc), 280.4603, 0.00005);
  EXPECT_NEAR(RadToDeg(chart.angles.epsilon), 23.4522944 - 0.0130125, 1e-12);
  EXPECT_NEAR(chart.angles.houseLatitude, DmToDecimal(51.30f) * PI / 180, 1e-7);
  EXPECT_EQ(SiderealTimeText(chart.angles), "18H  41M  50S ");
  EXPECT_NEAR(chart.cusp[1], 279.6139, 0.00005);
  EXPECT_NEAR(chart.cusp[2], 299.0557, 0.00005);
  EXPECT_NEAR(chart.cusp[4], 24.2966, 0.00005);
  EXPECT_EQ(chart.angles.midheaven, chart.cusp[1]);
  EXPECT_EQ(chart.angles.ascendant, chart.cusp[4]);
  EXPECT_EQ(chart.cusp[13], 0);
  EXPECT_FALSE(chart.housesApproximate);
  EXPECT_NEAR(chart.longitude[SUN], 280.37, 0.005);
  for (int k = 1; k <= BODY_COUNT; ++k) EXPECT_EQ(chart.retrograde[k], k == SATURN) << BODY_NAMES[k];
  // Sun 280.37 in the 10th (279.61..299.06), Mercury 271.91 in the 9th (262.03..279.61),
  // Venus 241.58 and Pluto 251.45 in the 8th (241.17..262.03), Mars 327.98 in the 12th
  // (327.69..24.30), Jupiter 25.26 and Saturn 40.40 in the 1st (24.30..61.17), Uranus 314.82 and
  // Neptune 303.21 in the 11th, the Moon 223.31 in the 7th (204.30..241.17).
  const int houses[] = {0, 10, 9, 8, 12, 1, 1, 11, 11, 8, 7};
  for (int j = 1; j <= BODY_COUNT; ++j) EXPECT_EQ(chart.house[j], houses[j]) << BODY_NAMES[j];
}

// Above the polar circle the cusps are a limit form, and the chart says so; every body still has
// its house.
TEST(ComputeChartTest, ApproximateHousesAreMarked) {
  BirthData b = Birth();
  b.geoLatitude = 70.00f;
  const Chart chart = ComputeChart(BirthInstantOf(b), BirthJulianDay(b));
  EXPECT_TRUE(chart.housesApproximate);
  for (int j = 1; j <= BODY_COUNT; ++j) EXPECT_NE(chart.house[j], 0) << BODY_NAMES[j];
}

TEST(ComputeChartTest, TheNextDayKeepsTheBirthClockAndPlace) {
  const BirthData b = Birth();
  const BirthInstant instant = BirthInstantOf(b);
  const Chart first = ComputeChart(instant, 2451545);
  const Chart next = ComputeChart(instant, 2451546);
  const double siderealDay = 360.9856;  // sidereal degrees per solar day, to four decimals
  EXPECT_EQ(next.julianDayNumber, 2451546);
  EXPECT_EQ(next.dayFraction, first.dayFraction);
  EXPECT_NEAR(RadToDeg(next.angles.ramc), Normalize360(RadToDeg(first.angles.ramc) + siderealDay), 0.0001);
  EXPECT_NE(next.cusp[1], first.cusp[1]);
  EXPECT_NE(next.longitude[MOON], first.longitude[MOON]);
}

TEST(BirthInstantOfTest, ClockTimeAndPlaceOfTheRecord) {
  const struct {
    const char* amPm;
    const char* latitudeSide;
    bool pm, south;
  } cases[] = {
      {"P.M.", "NORTH", true, false},
      {"A.M.", "SOUTH", false, true},
      {"PM", "", false, false},  // anything but "P.M." counts as A.M.
      {"p.m.", "south", false, false},
  };
  for (const auto& c : cases) {
    BirthData b = Birth();
    b.birthTime = 2.45f;
    b.timeZone = 5.30f;
    b.geoLongitude = -122.07f;
    b.geoLatitude = -33.52f;
    b.birthAmPm = c.amPm;
    b.geoLatitudeSide = c.latitudeSide;
    const BirthInstant expected{2.45f, c.pm, 5.30f, -122.07f, -33.52f, c.south};
    EXPECT_EQ(BirthInstantOf(b), expected) << c.amPm << " " << c.latitudeSide;
  }
}

TEST(BirthInstantOfTest, BirthAndInterestDays) {
  BirthData b = Birth();
  b.birthDay = 2, b.birthMonth = 9, b.birthYear = 1990;
  b.interestDay = 4, b.interestMonth = 10, b.interestYear = 1582;
  EXPECT_EQ(BirthJulianDay(b), 2448137);
  EXPECT_EQ(InterestJulianDay(b), 2299160);
}

// A state whose charts and current day differ from everything the procedures compute.
ProgramState StateOf(const BirthData& b) {
  ProgramState state;
  InitializeState(state);
  state.birthData = b;
  state.natalChart.longitude[SUN] = -1;
  state.transitChart.longitude[SUN] = -2;
  state.time.interestJulianDay = 2451600;
  return state;
}

TEST(ProgramChartsTest, NatalChartOnly) {
  BirthData b = Birth();
  b.birthDay = 2, b.birthMonth = 9, b.birthYear = 1990;
  ProgramState state = StateOf(b);
  const ProgramState before = state;
  ComputeNatalChart(state);
  EXPECT_EQ(state.natalChart, ComputeChart(BirthInstantOf(b), 2448137));
  EXPECT_EQ(state.transitChart, before.transitChart);
  EXPECT_EQ(state.time.interestJulianDay, 2451600);
  EXPECT_EQ(state.birthData, b);
}

TEST(ProgramChartsTest, DateOfInterestEqualToBirthDateGivesEqualCharts) {
  ProgramState state = StateOf(Birth());
  ComputeNatalChart(state);
  ComputeTransitChart(state, TransitStep::FromInterestDate);
  EXPECT_EQ(state.transitChart, state.natalChart);
  EXPECT_EQ(state.time.interestJulianDay, 2451545);
}

// The transit chart of the date of interest, whatever day an earlier transit list reached; then
// one day further at each step, the date fields untouched. Dates of interest in the Julian calendar
// (up to 15 October 1582) step the same, on into the Gregorian calendar.
TEST(ProgramChartsTest, TransitChartFromTheDateOfInterestThenDayByDay) {
  const struct {
    int16_t day, month, year;
    double start;
  } cases[] = {{1, 1, 2000, 2451545}, {2, 9, 1990, 2448137}, {4, 10, 1582, 2299160}, {15, 10, 1582, 2299171},
               {1, 1, 1000, 2086308}, {1, 1, 1, 1721424}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    BirthData b = Birth();
    b.birthTime = 2.45f;
    b.timeZone = 5;
    b.interestDay = c.day, b.interestMonth = c.month, b.interestYear = c.year;
    const BirthInstant instant = BirthInstantOf(b);
    ProgramState state = StateOf(b);
    const Chart natal = state.natalChart;
    ComputeTransitChart(state, TransitStep::FromInterestDate);
    EXPECT_EQ(state.time.interestJulianDay, c.start);
    EXPECT_EQ(state.transitChart, ComputeChart(instant, c.start));
    EXPECT_NEAR(state.transitChart.dayFraction, (5 + 2.75) / 24 + 0.5, 1e-12);
    for (int step = 1; step <= 3; ++step) {
      ComputeTransitChart(state, TransitStep::NextDay);
      EXPECT_EQ(state.time.interestJulianDay, c.start + step);
      EXPECT_EQ(state.transitChart, ComputeChart(instant, c.start + step));
    }
    EXPECT_EQ(state.natalChart, natal);
    EXPECT_EQ(state.birthData, b);
  }
}

// With the PC, the body computation's progress: two empty lines at the cursor, nothing written.
TEST(ProgramChartsTest, ProgressDisplayMovesTheCursorTwoLines) {
  for (const bool natal : {true, false}) {
    TestPc t;
    t.pc.text.Locate(5, 10);
    const std::string screen = t.pc.text.ToUtf8();
    ProgramState withPc = StateOf(Birth());
    ProgramState without = withPc;
    if (natal) {
      ComputeNatalChart(withPc, t.pc);
      ComputeNatalChart(without);
    } else {
      ComputeTransitChart(withPc, TransitStep::NextDay, t.pc);
      ComputeTransitChart(without, TransitStep::NextDay);
    }
    EXPECT_EQ(t.pc.text.CursorRow(), 7) << natal;
    EXPECT_EQ(t.pc.text.ToUtf8(), screen) << natal;
    EXPECT_EQ(withPc.natalChart, without.natalChart) << natal;
    EXPECT_EQ(withPc.transitChart, without.transitChart) << natal;
    EXPECT_EQ(withPc.time.interestJulianDay, without.time.interestJulianDay) << natal;
  }
}

}  // namespace
}  // namespace miradone

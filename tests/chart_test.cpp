// The chart computation sequence and the saving of the natal and transit sets.
#include <gtest/gtest.h>

#include <string>

#include "program/menu.h"
#include "chart/chart.h"
#include "compute/angles.h"

namespace miradone {
namespace {

// A currentChart whose every element differs, so that a copy that skips one shows.
void FillDistinct(ChartSet& chart, double base) {
  for (int k = 0; k <= BODY_COUNT; ++k) {
    chart.longitude[k] = base + k;
    chart.longitudeNextDay[k] = base + 100 + k;
  }
  for (int k = 0; k <= CUSP_COUNT; ++k) chart.cusp[k] = base + 200 + k;
  chart.retrogradeMarks = " RR R  R       ";
  chart.housePlacement = std::string(150, 'h');
  chart.siderealTimeText = "07H  08M  09S ";
  chart.cuspsUndefined = true;
}

void ExpectCopied(const ChartSet& from, const ChartSet& to) {
  for (int k = 1; k <= BODY_COUNT; ++k) {
    EXPECT_EQ(to.longitude[k], from.longitude[k]) << k;
    EXPECT_EQ(to.longitudeNextDay[k], from.longitudeNextDay[k]) << k;
  }
  for (int k = 1; k <= CUSP_COUNT; ++k) EXPECT_EQ(to.cusp[k], from.cusp[k]) << k;
  EXPECT_EQ(to.retrogradeMarks, from.retrogradeMarks);
  EXPECT_EQ(to.housePlacement, from.housePlacement);
  EXPECT_EQ(to.siderealTimeText, from.siderealTimeText);
  EXPECT_EQ(to.cuspsUndefined, from.cuspsUndefined);
}

TEST(SaveChartTest, NatalCopiesEveryFieldAndNothingElse) {
  ProgramState state;
  InitializeState(state);
  FillDistinct(state.currentChart, 1000);
  SaveNatalChart(state);
  ExpectCopied(state.currentChart, state.natalChart);
  EXPECT_EQ(state.transitChart, ChartSet{});
  EXPECT_EQ(state.wheel.wheelTransitLongitude[1], 0);
  EXPECT_TRUE(state.wheel.innerRingRetrogradeMarks.empty());
  EXPECT_TRUE(state.wheel.outerRingLabel.empty());
}

TEST(SaveChartTest, TransitCopiesTheSetAndRefreshesTheWheelCopies) {
  ProgramState state;
  InitializeState(state);
  for (int k = 1; k <= POINT_COUNT; ++k) state.wheel.wheelTransitLongitude[k] = -k;
  FillDistinct(state.currentChart, 2000);
  SaveTransitChart(state);
  ExpectCopied(state.currentChart, state.transitChart);
  EXPECT_EQ(state.natalChart, ChartSet{});
  for (int k = 1; k <= BODY_COUNT; ++k) EXPECT_EQ(state.wheel.wheelTransitLongitude[k], 2000 + k) << k;
  for (int k = BODY_COUNT + 1; k <= POINT_COUNT; ++k) EXPECT_EQ(state.wheel.wheelTransitLongitude[k], -k) << k;
  EXPECT_EQ(state.wheel.innerRingRetrogradeMarks, " RR R  R       ");
  EXPECT_EQ(state.wheel.outerRingLabel, "Natal");
  EXPECT_EQ(state.wheel.innerRingLabel, "Transits");

  // A later transit step saves again over the previous day.
  FillDistinct(state.currentChart, 3000);
  state.currentChart.retrogradeMarks = std::string(15, ' ');
  SaveTransitChart(state);
  ExpectCopied(state.currentChart, state.transitChart);
  EXPECT_EQ(state.wheel.wheelTransitLongitude[1], 3001);
  EXPECT_EQ(state.wheel.innerRingRetrogradeMarks, std::string(15, ' '));
}

// A high-latitude chart keeps its mark through the save and the load before a wheel.
TEST(SaveChartTest, UndefinedCuspsMarkTravelsWithTheCusps) {
  ProgramState state;
  InitializeState(state);
  FillDistinct(state.currentChart, 4000);
  SaveTransitChart(state);
  state.currentChart = ChartSet{};
  LoadChartForWheel(state, state.transitChart);
  EXPECT_TRUE(state.currentChart.cuspsUndefined);
  EXPECT_EQ(state.currentChart.cusp[12], 4212);
}

void SetBirth(ProgramState& state) {
  BirthData& b = state.birthData;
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
}

// Each step reads what the one before left: the cusps of the worked example need the instant,
// and the house of each body needs both its longitude and the cusps.
TEST(ComputeChartTest, StepsRunInOrder) {
  ProgramState state;
  InitializeState(state);
  SetBirth(state);
  state.chartKind = CHART_NATAL;
  ComputeChart(state);
  const ChartSet& chart = state.currentChart;
  EXPECT_EQ(state.time.julianDayNumber, 2451545);
  EXPECT_EQ(chart.siderealTimeText, "18H  41M  50S ");
  EXPECT_NEAR(chart.cusp[1], 279.6139, 0.00005);
  EXPECT_NEAR(chart.cusp[2], 299.0557, 0.00005);
  EXPECT_NEAR(chart.cusp[4], 24.2966, 0.00005);
  EXPECT_NEAR(chart.longitude[SUN], 280.37, 0.005);
  EXPECT_EQ(chart.retrogradeMarks, "     R         ");
  // Sun 280.37 in the 10th (279.61..299.06), Mercury 271.91 in the 9th (262.03..279.61),
  // Venus 241.58 and Pluto 251.45 in the 8th (241.17..262.03), Mars 327.98 in the 12th
  // (327.69..24.30), Jupiter 25.26 and Saturn 40.40 in the 1st (24.30..61.17), Uranus 314.82 and
  // Neptune 303.21 in the 11th, the Moon 223.31 in the 7th (204.30..241.17).
  const char* houses[] = {"", "10TH HOUSE", " 9TH HOUSE", " 8TH HOUSE", "12TH HOUSE", " 1ST HOUSE", " 1ST HOUSE",
                          "11TH HOUSE", "11TH HOUSE", " 8TH HOUSE", " 7TH HOUSE"};
  for (int j = 1; j <= BODY_COUNT; ++j) EXPECT_EQ(chart.HouseSlot(j), houses[j]) << BODY_NAMES[j];
  EXPECT_EQ(chart.housePlacement.substr(100), std::string(30, ' ') + "---- --------- -----");
}

TEST(ComputeChartTest, DateOfInterestEqualToBirthDateGivesEqualSets) {
  ProgramState state;
  InitializeState(state);
  SetBirth(state);
  state.chartKind = CHART_NATAL;
  ComputeChart(state);
  SaveNatalChart(state);
  state.chartKind = CHART_TRANSIT;
  ComputeChart(state);
  SaveTransitChart(state);
  EXPECT_EQ(state.transitChart, state.natalChart);
  EXPECT_EQ(state.natalChart.cusp[13], 0);
  EXPECT_EQ(state.time.interestJulianDay, 2451545);
}

TEST(ComputeChartTest, TransitStepsUseTheBirthClockAndPlace) {
  ProgramState state;
  InitializeState(state);
  SetBirth(state);
  state.chartKind = CHART_TRANSIT;
  ComputeChart(state);
  const double siderealDay = 360.9856;  // sidereal degrees per solar day, to four decimals
  const double firstMidheaven = state.currentChart.cusp[1];
  const double firstRamc = state.houses.ramc;
  state.menuChoice = 6;
  ComputeChart(state);
  EXPECT_EQ(state.time.interestJulianDay, 2451546);
  EXPECT_NEAR(RadToDeg(state.houses.ramc), Normalize360(RadToDeg(firstRamc) + siderealDay), 0.0001);
  EXPECT_NE(state.currentChart.cusp[1], firstMidheaven);
  EXPECT_NE(state.currentChart.longitude[MOON], 0);
}

}  // namespace
}  // namespace miradone

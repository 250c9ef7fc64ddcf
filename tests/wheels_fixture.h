// A fixed natal and transit chart for the wheel tests, filled straight into the state.
#pragma once

#include <string>

#include "compute/placement.h"
#include "ground/program_state.h"

namespace miradone::wheels_test {

// Fills chart's housePlacement from its longitudes and cusps as the program does.
inline void PlaceInHouses(ProgramState& state, ChartSet& chart) {
  chart.housePlacement = state.currentChart.housePlacement;
  const ChartSet current = state.currentChart;
  state.currentChart = chart;
  PlaceBodiesInHouses(state);
  chart.housePlacement = state.currentChart.housePlacement;
  state.currentChart = current;
}

// Natal chart of "Jane Example" in currentChart and natalChart; transit chart in transitChart
// and the wheel copies; the birth data and header values as the menu leaves them.
inline void LoadFixedCharts(ProgramState& state) {
  InitializeState(state);
  BirthData& b = state.birthData;
  b.personName = "Jane Example";
  b.birthDateText = "14 FEB 1961";
  b.birthTime = 9.05f;
  b.birthAmPm = "A.M.";
  b.timeZone = 8;
  b.geoLongitude = 122.25f;
  b.geoLongitudeSide = "WEST";
  b.geoLatitude = 47.36f;
  b.geoLatitudeSide = "NORTH";

  ChartSet natal;
  natal.cusp = {0, 283.45, 310.20, 339.75, 12.08, 41.50, 68.90, 103.45, 130.20, 159.75, 192.08, 221.50, 248.90, 0};
  natal.longitude = {0, 295.62, 312.10, 270.33, 15.75, 144.20, 340.05, 251.40, 268.90, 207.15, 88.47};
  natal.retrogradeMarks = " R  R          ";
  PlaceInHouses(state, natal);
  natal.siderealTimeText = "17H  42M  09S ";

  ChartSet transit;
  transit.cusp = {0, 120.40, 148.10, 172.95, 197.30, 228.05, 259.60, 300.40, 328.10, 352.95, 17.30, 48.05, 79.60, 0};
  transit.longitude = {0, 100.52, 85.07, 130.90, 200.01, 299.95, 5.30, 12.75, 275.44, 210.80, 342.18};
  transit.retrogradeMarks = "     RR        ";
  PlaceInHouses(state, transit);
  transit.siderealTimeText = "08H  05M  51S ";

  state.natalChart = natal;
  state.transitChart = transit;
  state.currentChart = natal;
  for (int i = 1; i <= 10; ++i) state.wheelTransitLongitude[i] = transit.longitude[i];
  state.innerRingRetrogradeMarks = transit.retrogradeMarks;
  state.outerRingLabel = "Natal";
  state.innerRingLabel = "Transits";
  state.interestJulianDay = 2451545;  // 01/01/00
  state.wheelDateText = b.birthDateText;
  state.absLongitude = 122.25;
  state.absLatitude = 47.36;
}

// The menu's loading for choice 0 (natal), 1 (transit) or 2 (dual).
inline void PrepareChoice(ProgramState& state, int choice) {
  state.menuChoice = static_cast<int16_t>(choice);
  state.currentChart = choice == 1 ? state.transitChart : state.natalChart;
  state.chartKind = choice == 1 ? CHART_TRANSIT : CHART_NATAL;
  if (choice == 2) {
    state.wheelMode = 1;
    state.ringSelector = 1;
  }
}

}  // namespace miradone::wheels_test

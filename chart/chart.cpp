/*
 * Turns a birth record and a day number into a chart, and stores the natal and transit charts in
 * the program state. Both go through ComputeChartAt, so they differ only in the day passed in. The
 * overloads with a VirtualPc write their two empty lines first, then run the plain version.
 */
#include "chart/chart.h"

#include "compute/civil_time.h"
#include "compute/engine/planets.h"
#include "compute/houses.h"
#include "compute/placement.h"
#include "platform/virtual_pc.h"

namespace miradone {

Chart ComputeChart(const BirthInstant& birth, double julianDayNumber) {
  return ComputeChartAt(birth, julianDayNumber, DayFraction(birth));
}

Chart ComputeChartAt(const BirthInstant& birth, double julianDayNumber, double dayFraction) {
  Chart chart;
  chart.julianDayNumber = julianDayNumber;
  chart.dayFraction = dayFraction;
  chart.centuriesSince1900 = CenturiesSince1900(chart.julianDayNumber, chart.dayFraction);

  // The angles come first because the cusps are derived from them alone.
  chart.angles = ComputeAngles(birth, chart.centuriesSince1900, chart.dayFraction);
  const HouseCusps cusps = ComputeHouseCusps(chart.angles);
  chart.cusp = cusps.cusp;
  chart.housesApproximate = cusps.approximate;

  ComputeBodyPositions(chart.julianDayNumber, chart.dayFraction, chart.centuriesSince1900, chart);
  // Needs both the longitudes and the cusps, so it must stay last.
  for (int k = 1; k <= BODY_COUNT; ++k) chart.house[k] = HouseOf(chart.longitude[k], chart.cusp);
  return chart;
}

BirthInstant BirthInstantOf(const BirthData& b) {
  // The texts must match exactly: any other spelling counts as morning or as north.
  return {b.birthTime, b.birthAmPm == "P.M.", b.timeZone, b.geoLongitude, b.geoLatitude, b.geoLatitudeSide == "SOUTH"};
}

double BirthJulianDay(const BirthData& b) { return CalendarJulianDay(b.birthDay, b.birthMonth, b.birthYear); }

double InterestJulianDay(const BirthData& b) {
  return CalendarJulianDay(b.interestDay, b.interestMonth, b.interestYear);
}

namespace {
void ShowProgress(VirtualPc& pc) {
  pc.text.NewLine();
  pc.text.NewLine();
}
}  // namespace

void ComputeNatalChart(ProgramState& state) {
  state.natalChart = ComputeChart(BirthInstantOf(state.birthData), BirthJulianDay(state.birthData));
}

void ComputeNatalChart(ProgramState& state, VirtualPc& pc) {
  ShowProgress(pc);
  ComputeNatalChart(state);
}

// NextDay adds 1 to the stored day, 2451545 becoming 2451546, so a FromInterestDate call must have
// set the starting day.
void ComputeTransitChart(ProgramState& state, TransitStep step) {
  // The step applies to Julian-calendar dates too, so that the transit list advances day by day
  // whatever the date of interest.
  state.time.interestJulianDay =
      step == TransitStep::NextDay ? state.time.interestJulianDay + 1 : InterestJulianDay(state.birthData);
  // The birth clock time, zone and place are kept; only the day differs from the natal chart.
  state.transitChart = ComputeChart(BirthInstantOf(state.birthData), state.time.interestJulianDay);
}

void ComputeTransitChart(ProgramState& state, TransitStep step, VirtualPc& pc) {
  ShowProgress(pc);
  ComputeTransitChart(state, step);
}

}  // namespace miradone

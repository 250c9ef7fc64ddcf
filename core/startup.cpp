#include "core/startup.h"

#include "engine/planets.h"
#include "timehouses/civil_time.h"
#include "timehouses/houses.h"
#include "timehouses/placement.h"
#include "platform/virtual_pc.h"

namespace miradone {

void ComputeChart(ProgramState& state) {
  ComputeJulianDay(state);
  ComputeAngles(state);
  ComputeHouseCusps(state);
  ComputeBodyPositions(state);
  PlaceBodiesInHouses(state);
}

void ComputeChart(ProgramState& state, VirtualPc& pc) {
  ComputeJulianDay(state);
  ComputeAngles(state);
  ComputeHouseCusps(state);
  // The progress lines come before and after the inner pass at the instant; nothing else reaches
  // the screen in between, so both are written before the bodies are computed.
  pc.text.NewLine();
  pc.text.NewLine();
  ComputeBodyPositions(state);
  PlaceBodiesInHouses(state);
}

namespace {
void CopyChart(const ChartSet& from, ChartSet& to) {
  for (int k = 1; k <= CUSP_COUNT; ++k) to.cusp[k] = from.cusp[k];
  to.siderealTimeText = from.siderealTimeText;
  to.cuspsUndefined = from.cuspsUndefined;
  to.housePlacement = from.housePlacement;
  for (int k = 1; k <= BODY_COUNT; ++k) {
    to.longitude[k] = from.longitude[k];
    to.longitudeNextDay[k] = from.longitudeNextDay[k];
  }
  to.retrogradeMarks = from.retrogradeMarks;
}
}  // namespace

void SaveNatalChart(ProgramState& state) { CopyChart(state.currentChart, state.natalChart); }

void SaveTransitChart(ProgramState& state) {
  CopyChart(state.currentChart, state.transitChart);
  for (int k = 1; k <= BODY_COUNT; ++k) state.wheelTransitLongitude[k] = state.transitChart.longitude[k];
  state.innerRingRetrogradeMarks = state.transitChart.retrogradeMarks;
  state.outerRingLabel = "Natal";
  state.innerRingLabel = "Transits";
}

}  // namespace miradone

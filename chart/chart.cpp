#include "chart/chart.h"

#include "compute/civil_time.h"
#include "compute/engine/planets.h"
#include "compute/houses.h"
#include "compute/placement.h"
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

void SaveNatalChart(ProgramState& state) { state.natalChart = state.currentChart; }

void SaveTransitChart(ProgramState& state) {
  state.transitChart = state.currentChart;
  for (int k = 1; k <= BODY_COUNT; ++k) state.wheel.wheelTransitLongitude[k] = state.transitChart.longitude[k];
  state.wheel.innerRingRetrogradeMarks = state.transitChart.retrogradeMarks;
  state.wheel.outerRingLabel = "Natal";
  state.wheel.innerRingLabel = "Transits";
}

void LoadChartForWheel(ProgramState& state, const ChartSet& saved) { state.currentChart = saved; }

}  // namespace miradone

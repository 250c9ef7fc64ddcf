// Body positions of one chart: ten bodies at the instant and one day later, retrograde marks.
#include <benchmark/benchmark.h>

#include "compute/civil_time.h"
#include "compute/engine/planets.h"

namespace {

void SetInstant(miradone::ProgramState& state, double julianDayNumber, double dayFraction) {
  state.time.julianDayNumber = julianDayNumber;
  state.time.dayFraction = dayFraction;
  state.time.centuriesSince1900 = miradone::CenturiesSince1900(julianDayNumber, dayFraction);
}

void BM_ComputeBodyPositions(benchmark::State& bench) {
  miradone::ProgramState state;
  SetInstant(state, 2448137, 0.8125);
  for (auto _ : bench) {
    miradone::ComputeBodyPositions(state);
    benchmark::DoNotOptimize(state.currentChart.longitude);
  }
}
BENCHMARK(BM_ComputeBodyPositions);

// A new instant every call, spread over years 1 to 9999.
void BM_ComputeBodyPositionsVaryingInstant(benchmark::State& bench) {
  miradone::ProgramState state;
  double jdn = 1721424;
  for (auto _ : bench) {
    jdn += 3659.37;
    if (jdn > 5373484) jdn -= 3652000;
    SetInstant(state, static_cast<double>(static_cast<long>(jdn)), 0.37);
    miradone::ComputeBodyPositions(state);
    benchmark::DoNotOptimize(state.currentChart.longitude);
  }
}
BENCHMARK(BM_ComputeBodyPositionsVaryingInstant);

}  // namespace

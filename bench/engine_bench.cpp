// Body positions of one chart: ten bodies at the instant and one day later, retrograde marks.
#include <benchmark/benchmark.h>

#include "compute/civil_time.h"
#include "compute/engine/planets.h"

namespace {

void BM_ComputeBodyPositions(benchmark::State& bench) {
  miradone::Chart chart;
  const double t = miradone::CenturiesSince1900(2448137, 0.8125);
  for (auto _ : bench) {
    miradone::ComputeBodyPositions(2448137, 0.8125, t, chart);
    benchmark::DoNotOptimize(chart.longitude);
  }
}
BENCHMARK(BM_ComputeBodyPositions);

// A new instant every call, spread over years 1 to 9999.
void BM_ComputeBodyPositionsVaryingInstant(benchmark::State& bench) {
  miradone::Chart chart;
  double jdn = 1721424;
  for (auto _ : bench) {
    jdn += 3659.37;
    if (jdn > 5373484) jdn -= 3652000;
    const double day = static_cast<double>(static_cast<long>(jdn));
    miradone::ComputeBodyPositions(day, 0.37, miradone::CenturiesSince1900(day, 0.37), chart);
    benchmark::DoNotOptimize(chart.longitude);
  }
}
BENCHMARK(BM_ComputeBodyPositionsVaryingInstant);

}  // namespace

// The transit calendar's speed: a one-year and a 100-year calendar with the outer planets for one
// person, against a naive scan of every minute of one month (every transiting body at every
// minute, every aspect tested). Counters give the time per year and per event.
//
//   build/bench/transit_calendar_bench [--benchmark_min_time=1]
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chart/chart.h"
#include "chart/transit_events.h"
#include "compute/civil_time.h"

namespace {

using namespace miradone;

// The first person of the sample NAMES.FIL: 14 JUL 1972, 3.20 P.M., 3 hours behind Greenwich.
Chart Natal() {
  BirthInstant birth;
  birth.birthTime = 3.2f;
  birth.pm = true;
  birth.timeZone = 3;
  birth.geoLongitude = 58.27f;
  birth.geoLatitude = 34.36f;
  birth.south = true;
  return ComputeChart(birth, CalendarJulianDay(14, 7, 1972));
}

void Calendar(benchmark::State& state, int years) {
  const Chart natal = Natal();
  const double first = CalendarJulianDay(1, 1, 2000);
  const double days = CalendarJulianDay(1, 1, 2000 + years) - first;
  std::size_t events = 0;
  for (auto _ : state) {
    const std::vector<TransitPass> passes = FindTransitPasses(natal, {first, 0.125, days + 0.125}, true);
    events = 0;
    for (const TransitPass& p : passes) events += 2 + p.exact.size();
    benchmark::DoNotOptimize(passes.data());
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["per_year"] = benchmark::Counter(static_cast<double>(years), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
  state.counters["per_event"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
}
void BM_CalendarOneYearOuter(benchmark::State& state) { Calendar(state, 1); }
void BM_CalendarHundredYearsOuter(benchmark::State& state) { Calendar(state, 100); }
BENCHMARK(BM_CalendarOneYearOuter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarHundredYearsOuter)->Unit(benchmark::kMillisecond);

// Every minute of 30 days, each transiting body's longitude and a sign change of each aspect.
void BM_NaiveMinuteScanOneMonth(benchmark::State& state) {
  const Chart natal = Natal();
  const double first = CalendarJulianDay(1, 1, 2000);
  const int angles[] = {0, 60, -60, 90, -90, 120, -120, 180};
  long crossings = 0;
  for (auto _ : state) {
    crossings = 0;
    for (int body = SUN; body <= PLUTO; ++body) {
      double previous[BODY_COUNT + 1][8] = {};
      for (int minute = 0; minute <= 30 * 1440; ++minute) {
        const double l = BodyLongitudeAt(body, InstantAfter(first, minute / 1440.0));
        for (int n = 1; n <= BODY_COUNT; ++n) {
          for (int a = 0; a < 8; ++a) {
            double d = l - natal.longitude[n] - angles[a];
            d -= 360 * std::floor((d + 180) / 360);
            if (minute > 0 && std::fabs(d) < 90 && std::fabs(previous[n][a]) < 90 && (d < 0) != (previous[n][a] < 0))
              ++crossings;
            previous[n][a] = d;
          }
        }
      }
    }
    benchmark::DoNotOptimize(crossings);
  }
  state.counters["exact"] = static_cast<double>(crossings);
  // The scan's time for one year: 365.25 / 30 months of it.
  state.counters["per_year"] = benchmark::Counter(30.0 / 365.25, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_NaiveMinuteScanOneMonth)->Unit(benchmark::kMillisecond);

}  // namespace

// One complete chart (both instants, houses, placement) by ComputeChart and the same work by the
// Swiss Ephemeris in Moshier mode (ten bodies at the instant and one day later, Placidus houses),
// over the same random charts of the years 1800 to 2200. After the run the ratio of the two
// times is printed.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench/random_charts.h"
#include "core/startup.h"

namespace {

using miradone::bench::RandomChart;

constexpr int CHART_COUNT = 4096;

const std::vector<RandomChart>& Charts() {
  static const std::vector<RandomChart> charts = miradone::bench::MakeRandomCharts(CHART_COUNT, 1800, 2200, 20240611);
  return charts;
}

void BM_ComputeChart(benchmark::State& bench) {
  const std::vector<RandomChart>& charts = Charts();
  miradone::ProgramState state;
  miradone::InitializeState(state);
  state.chartKind = miradone::CHART_NATAL;
  std::size_t i = 0;
  for (auto _ : bench) {
    state.birthData = charts[i].birth;
    miradone::ComputeChart(state);
    benchmark::DoNotOptimize(state.currentChart.longitude.data());
    benchmark::DoNotOptimize(state.currentChart.cusp.data());
    benchmark::ClobberMemory();
    if (++i == charts.size()) i = 0;
  }
}
BENCHMARK(BM_ComputeChart);

// The engine's planets are geometric positions on the mean equinox of date, its Sun and Moon
// apparent: the reference is asked for the same quantities.
constexpr int32_t SUN_MOON_FLAGS = SEFLG_MOSEPH;
constexpr int32_t PLANET_FLAGS = SEFLG_MOSEPH | SEFLG_TRUEPOS | SEFLG_NONUT | SEFLG_NOABERR | SEFLG_NOGDEFL;

void BM_SwissEphemerisChart(benchmark::State& bench) {
  const std::vector<RandomChart>& charts = Charts();
  double position[6];
  double cusps[13];
  double angles[10];
  char error[AS_MAXCH];
  std::size_t i = 0;
  for (auto _ : bench) {
    const RandomChart& c = charts[i];
    const double jd = swe_julday(c.year, c.month, c.day, c.universalHours, SE_GREG_CAL);
    for (double instant : {jd, jd + 1}) {
      for (int body = SE_SUN; body <= SE_PLUTO; ++body) {
        const int32_t flags = body == SE_SUN || body == SE_MOON ? SUN_MOON_FLAGS : PLANET_FLAGS;
        swe_calc_ut(instant, body, flags, position, error);
        benchmark::DoNotOptimize(position[0]);
      }
    }
    swe_houses(jd, c.latitude, c.eastLongitude, 'P', cusps, angles);
    benchmark::DoNotOptimize(cusps[1]);
    benchmark::ClobberMemory();
    if (++i == charts.size()) i = 0;
  }
}
BENCHMARK(BM_SwissEphemerisChart);

// Passes every run on to the console and keeps the mean CPU time per chart of each benchmark:
// the mean of the repetitions when they are aggregated, else the mean of the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Times& times = times_[run.run_name.function_name];
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
        times.aggregateMean = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration) {
        times.sum += run.GetAdjustedCPUTime();
        times.count += 1;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Mean CPU time per chart in the run's time unit, or 0 when the benchmark did not run.
  double Mean(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return 0;
    if (it->second.aggregateMean > 0) return it->second.aggregateMean;
    return it->second.count == 0 ? 0 : it->second.sum / it->second.count;
  }

 private:
  struct Times {
    double aggregateMean = 0, sum = 0;
    int count = 0;
  };
  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Interleaved repetitions, so that a change of the machine's load falls on both benchmarks;
  // options given on the command line come later and take precedence.
  std::vector<char*> args = {argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                            "--benchmark_display_aggregates_only=true"};
  for (std::string& d : defaults) args.push_back(d.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  Charts();  // generated before any timing
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  swe_close();

  const double engine = reporter.Mean("BM_ComputeChart");
  const double reference = reporter.Mean("BM_SwissEphemerisChart");
  if (engine > 0 && reference > 0) {
    std::cout << "Swiss Ephemeris time / ComputeChart time (CPU time per chart, " << CHART_COUNT
              << " random charts 1800-2200): " << std::fixed << std::setprecision(2) << reference / engine << std::endl;
  }
  return 0;
}

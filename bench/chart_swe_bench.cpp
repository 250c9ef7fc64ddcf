// One complete chart (both instants, houses, placement) by ComputeChart and the same work by the
// Swiss Ephemeris in Moshier mode (ten bodies at the instant and one day later, Placidus houses):
//  - over the same random charts of the years 1800 to 2200;
//  - on consecutive days, as the transit list computes them (the reference computes each day's
//    instant the day before as the next day, and keeps its last results);
//  - the transit list written to a file for 365 days with the interpretation texts of data/,
//    as the complete report's last part does it.
// After the run the ratios of the median CPU times are printed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <swephexp.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/random_charts.h"
#include "chart/chart.h"
#include "tests/test_pc.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"

namespace {

using miradone::bench::RandomChart;

constexpr int CHART_COUNT = 4096;

const std::vector<RandomChart>& Charts() {
  static const std::vector<RandomChart> charts = miradone::bench::MakeRandomCharts(CHART_COUNT, 1800, 2200, 20240611);
  return charts;
}

void BM_ComputeChart(benchmark::State& bench) {
  const std::vector<RandomChart>& charts = Charts();
  std::size_t i = 0;
  for (auto _ : bench) {
    const miradone::BirthData& birth = charts[i].birth;
    miradone::Chart chart = miradone::ComputeChart(miradone::BirthInstantOf(birth), miradone::BirthJulianDay(birth));
    benchmark::DoNotOptimize(chart.longitude.data());
    benchmark::DoNotOptimize(chart.cusp.data());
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

// The transit list's days: a person born in 1970, transits day by day from 1 January 2000.
constexpr int CONSECUTIVE_DAYS = 4096;
constexpr double FIRST_TRANSIT_DAY = 2451545;  // 1 January 2000

void PrepareTransitPerson(miradone::ProgramState& state) {
  miradone::InitializeState(state);
  miradone::BirthData& b = state.birthData;
  b.personName = "Bench Person";
  b.birthDateText = "14 MAR 1970";
  b.birthDay = 14, b.birthMonth = 3, b.birthYear = 1970;
  b.birthTime = 8.25f;
  b.birthAmPm = "A.M.";
  b.timeZone = 5;
  b.geoLongitude = 74.0f;
  b.geoLongitudeSide = "WEST";
  b.geoLatitude = 40.43f;
  b.geoLatitudeSide = "NORTH";
  b.interestDateText = "01 JAN 2000";
  b.interestDay = 1, b.interestMonth = 1, b.interestYear = 2000;
  miradone::ComputeNatalChart(state);
  miradone::ComputeTransitChart(state, miradone::TransitStep::FromInterestDate);
}

void BM_ComputeChartConsecutiveDays(benchmark::State& bench) {
  miradone::ProgramState state;
  PrepareTransitPerson(state);
  int day = 0;
  for (auto _ : bench) {
    if (++day == CONSECUTIVE_DAYS) {
      day = 0;
      state.time.interestJulianDay = FIRST_TRANSIT_DAY;
    }
    // Each transit chart of the report is the day after the last.
    miradone::ComputeTransitChart(state, miradone::TransitStep::NextDay);
    benchmark::DoNotOptimize(state.transitChart.longitude.data());
    benchmark::DoNotOptimize(state.transitChart.cusp.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeChartConsecutiveDays);

void BM_SwissEphemerisConsecutiveDays(benchmark::State& bench) {
  double position[6];
  double cusps[13];
  double angles[10];
  char error[AS_MAXCH];
  // 8.25 A.M. at zone 5 West is 13:15 UT.
  const double firstInstant = FIRST_TRANSIT_DAY - 0.5 + 13.25 / 24;
  int day = 0;
  for (auto _ : bench) {
    if (++day == CONSECUTIVE_DAYS) day = 0;
    const double jd = firstInstant + day;
    for (double instant : {jd, jd + 1}) {
      for (int body = SE_SUN; body <= SE_PLUTO; ++body) {
        const int32_t flags = body == SE_SUN || body == SE_MOON ? SUN_MOON_FLAGS : PLANET_FLAGS;
        swe_calc_ut(instant, body, flags, position, error);
        benchmark::DoNotOptimize(position[0]);
      }
    }
    swe_houses(jd, 40.72, -74.0, 'P', cusps, angles);
    benchmark::DoNotOptimize(cusps[1]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SwissEphemerisConsecutiveDays);

constexpr int REPORT_DAYS = 365;

// A scratch directory for the report file, in memory when the machine has /dev/shm, so that the
// benchmark measures the program and not the disk's syncing.
std::string ReportDirectory() {
  static const std::string directory = [] {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/miradone-bench-XXXXXX"
                                                                      : "/tmp/miradone-bench-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return std::string(made == nullptr ? "." : made);
  }();
  return directory;
}

void BM_TransitReport365Days(benchmark::State& bench) {
  const std::string reportPath = ReportDirectory() + "/transits.txt";
  // Each run's state and virtual PC are made and dropped outside the timing.
  std::optional<miradone::ProgramState> state;
  std::optional<miradone::TestPc> t;
  // The program keeps its interpretation texts for the whole session.
  miradone::InterpretationTexts texts;
  for (auto _ : bench) {
    bench.PauseTiming();
    t.reset();
    state.emplace();
    PrepareTransitPerson(*state);
    state->reports.interpretationDirectory = MIRADONE_DATA_SOURCE_DIR;
    state->settingsTable[miradone::PRINTED_TRANSIT_DAYS] = REPORT_DAYS;
    t.emplace(reportPath + "\n");
    bench.ResumeTiming();
    if (!miradone::OpenFileReport(*state, t->pc)) {
      bench.SkipWithError("the report file cannot be opened");
      break;
    }
    miradone::ListTransitAspects(*state, t->pc, texts);
    if (!t->pc.channels.Close(miradone::REPORT_CHANNEL)) {
      bench.SkipWithError("the report file cannot be written");
      break;
    }
  }
}
BENCHMARK(BM_TransitReport365Days)->Unit(benchmark::kMillisecond);

// Passes every run on to the console and keeps the CPU time per iteration of each benchmark:
// the median of the repetitions when they are aggregated, else the median of the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Times& times = times_[run.run_name.function_name];
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times.aggregateMedian = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration) {
        times.runs.push_back(run.GetAdjustedCPUTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Median CPU time per iteration in the run's time unit, or 0 when the benchmark did not run.
  double Median(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return 0;
    if (it->second.aggregateMedian > 0) return it->second.aggregateMedian;
    std::vector<double> runs = it->second.runs;
    if (runs.empty()) return 0;
    std::sort(runs.begin(), runs.end());
    const std::size_t n = runs.size();
    return n % 2 == 1 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
  }

 private:
  struct Times {
    double aggregateMedian = 0;
    std::vector<double> runs;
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
  std::filesystem::remove_all(ReportDirectory());

  std::cout << std::fixed << std::setprecision(2);
  const double engine = reporter.Median("BM_ComputeChart");
  const double reference = reporter.Median("BM_SwissEphemerisChart");
  if (engine > 0 && reference > 0) {
    std::cout << "Swiss Ephemeris time / ComputeChart time (CPU time per chart, " << CHART_COUNT
              << " random charts 1800-2200): " << reference / engine << std::endl;
  }
  const double consecutive = reporter.Median("BM_ComputeChartConsecutiveDays");
  const double referenceConsecutive = reporter.Median("BM_SwissEphemerisConsecutiveDays");
  if (consecutive > 0 && referenceConsecutive > 0) {
    std::cout << "Swiss Ephemeris time / ComputeChart time (CPU time per chart, consecutive days): "
              << referenceConsecutive / consecutive << std::endl;
  }
  const double report = reporter.Median("BM_TransitReport365Days");  // milliseconds
  if (consecutive > 0 && report > 0) {
    std::cout << "365-day transit report to a file / its 365 ComputeCharts (consecutive days): "
              << report * 1e6 / (REPORT_DAYS * consecutive) << std::endl;
  }
  return 0;
}

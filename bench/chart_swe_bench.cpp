// One complete chart (both instants, houses, placement) by ComputeChart and the same work by the
// Swiss Ephemeris in Moshier mode (ten bodies at the instant and one day later, Placidus houses):
//  - over the same random charts of the years 1800 to 2200;
//  - on consecutive days, as the transit list computes them (the reference computes each day's
//    instant the day before as the next day, and keeps its last results);
//  - the reference at the instant only, with SEFLG_SPEED for the daily motions that the
//    retrograde marks need, over the same random charts;
//  - the transit list written to a file for 365 days with the interpretation texts of data/,
//    as the complete report's last part does it.
// The ratios printed after the run come from paired batches: the same few charts by both, one
// right after the other, so that a change of the machine's speed falls on both sides of a ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <swephexp.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

void EngineChart(const RandomChart& c) {
  miradone::Chart chart = miradone::ComputeChart(miradone::BirthInstantOf(c.birth), miradone::BirthJulianDay(c.birth));
  benchmark::DoNotOptimize(chart.longitude.data());
  benchmark::DoNotOptimize(chart.cusp.data());
  benchmark::ClobberMemory();
}

void BM_ComputeChart(benchmark::State& bench) {
  const std::vector<RandomChart>& charts = Charts();
  std::size_t i = 0;
  for (auto _ : bench) {
    EngineChart(charts[i]);
    if (++i == charts.size()) i = 0;
  }
}
BENCHMARK(BM_ComputeChart);

// The engine's planets are geometric positions on the mean equinox of date, its Sun and Moon
// apparent: the reference is asked for the same quantities.
constexpr int32_t SUN_MOON_FLAGS = SEFLG_MOSEPH;
constexpr int32_t PLANET_FLAGS = SEFLG_MOSEPH | SEFLG_TRUEPOS | SEFLG_NONUT | SEFLG_NOABERR | SEFLG_NOGDEFL;

// The ten bodies at each of `instants` (with `extraFlags`) and the houses at `jd`.
void ReferenceChart(double jd, std::initializer_list<double> instants, int32_t extraFlags, double latitude,
                    double eastLongitude) {
  double position[6];
  double cusps[13];
  double angles[10];
  char error[AS_MAXCH];
  for (double instant : instants) {
    for (int body = SE_SUN; body <= SE_PLUTO; ++body) {
      const int32_t flags = (body == SE_SUN || body == SE_MOON ? SUN_MOON_FLAGS : PLANET_FLAGS) | extraFlags;
      swe_calc_ut(instant, body, flags, position, error);
      benchmark::DoNotOptimize(position[0]);
      benchmark::DoNotOptimize(position[3]);
    }
  }
  swe_houses(jd, latitude, eastLongitude, 'P', cusps, angles);
  benchmark::DoNotOptimize(cusps[1]);
  benchmark::ClobberMemory();
}

double ReferenceJulianDay(const RandomChart& c) {
  return swe_julday(c.year, c.month, c.day, c.universalHours, SE_GREG_CAL);
}

// Both instants, as ComputeChart.
void ReferenceChartTwoInstants(const RandomChart& c) {
  const double jd = ReferenceJulianDay(c);
  ReferenceChart(jd, {jd, jd + 1}, 0, c.latitude, c.eastLongitude);
}

// The instant only, with the daily motions.
void ReferenceChartWithSpeed(const RandomChart& c) {
  const double jd = ReferenceJulianDay(c);
  ReferenceChart(jd, {jd}, SEFLG_SPEED, c.latitude, c.eastLongitude);
}

void BM_SwissEphemerisChart(benchmark::State& bench) {
  const std::vector<RandomChart>& charts = Charts();
  std::size_t i = 0;
  for (auto _ : bench) {
    ReferenceChartTwoInstants(charts[i]);
    if (++i == charts.size()) i = 0;
  }
}
BENCHMARK(BM_SwissEphemerisChart);

void BM_SwissEphemerisOneInstantSpeed(benchmark::State& bench) {
  const std::vector<RandomChart>& charts = Charts();
  std::size_t i = 0;
  for (auto _ : bench) {
    ReferenceChartWithSpeed(charts[i]);
    if (++i == charts.size()) i = 0;
  }
}
BENCHMARK(BM_SwissEphemerisOneInstantSpeed);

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

// Each transit chart of the report is the day after the last.
void EngineNextDay(miradone::ProgramState& state) {
  miradone::ComputeTransitChart(state, miradone::TransitStep::NextDay);
  benchmark::DoNotOptimize(state.transitChart.longitude.data());
  benchmark::DoNotOptimize(state.transitChart.cusp.data());
  benchmark::ClobberMemory();
}

// The transit person's day `day` (0 the first) by the reference: 8.25 A.M. at zone 5 West is
// 13:15 UT. Its next-day instant is the following day's instant, which the reference then returns
// from its kept results.
void ReferenceDay(int day) {
  const double jd = FIRST_TRANSIT_DAY - 0.5 + 13.25 / 24 + day;
  ReferenceChart(jd, {jd, jd + 1}, 0, 40.72, -74.0);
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
    EngineNextDay(state);
  }
}
BENCHMARK(BM_ComputeChartConsecutiveDays);

void BM_SwissEphemerisConsecutiveDays(benchmark::State& bench) {
  int day = 0;
  for (auto _ : bench) {
    if (++day == CONSECUTIVE_DAYS) day = 0;
    ReferenceDay(day);
  }
}
BENCHMARK(BM_SwissEphemerisConsecutiveDays);

// Paired batches: PAIR_BATCH charts by the engine and the same charts by the reference, one right
// after the other, the side that goes first alternating from pair to pair; each pair gives the
// ratio of the reference's CPU time to the engine's. A slow phase of the machine that falls on a
// pair falls on both its sides, so the ratios stay where unpaired medians drift apart.
constexpr int PAIR_BATCH = 16;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The paired ratios of every run, by benchmark.
std::map<std::string, std::vector<double>>& PairedRatios() {
  static std::map<std::string, std::vector<double>> ratios;
  return ratios;
}

// `engine(k)` and `reference(k)` do batch k.
template <class Engine, class Reference>
void RunPairs(benchmark::State& bench, const std::string& name, Engine engine, Reference reference) {
  std::vector<double>& ratios = PairedRatios()[name];
  long long batch = 0;
  for (auto _ : bench) {
    double engineTime = 0, referenceTime = 0;
    const bool engineFirst = batch % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool engineTurn = (turn == 0) == engineFirst;
      const double start = ThreadCpuSeconds();
      if (engineTurn) {
        engine(batch);
      } else {
        reference(batch);
      }
      (engineTurn ? engineTime : referenceTime) = ThreadCpuSeconds() - start;
    }
    if (engineTime > 0) ratios.push_back(referenceTime / engineTime);
    ++batch;
  }
}

// The charts of batch k, from the same random charts as above.
template <class Work>
void ForBatchCharts(long long batch, Work work) {
  const std::vector<RandomChart>& charts = Charts();
  for (int j = 0; j < PAIR_BATCH; ++j) work(charts[static_cast<std::size_t>((batch * PAIR_BATCH + j) % CHART_COUNT)]);
}

void BM_PairedRandomCharts(benchmark::State& bench) {
  RunPairs(
      bench, "BM_PairedRandomCharts", [](long long k) { ForBatchCharts(k, EngineChart); },
      [](long long k) { ForBatchCharts(k, ReferenceChartTwoInstants); });
}
BENCHMARK(BM_PairedRandomCharts);

void BM_PairedOneInstantSpeed(benchmark::State& bench) {
  RunPairs(
      bench, "BM_PairedOneInstantSpeed", [](long long k) { ForBatchCharts(k, EngineChart); },
      [](long long k) { ForBatchCharts(k, ReferenceChartWithSpeed); });
}
BENCHMARK(BM_PairedOneInstantSpeed);

void BM_PairedConsecutiveDays(benchmark::State& bench) {
  miradone::ProgramState state;
  PrepareTransitPerson(state);
  auto firstDay = [](long long k) { return static_cast<int>((k * PAIR_BATCH) % (CONSECUTIVE_DAYS - PAIR_BATCH)); };
  RunPairs(
      bench, "BM_PairedConsecutiveDays",
      [&](long long k) {
        state.time.interestJulianDay = FIRST_TRANSIT_DAY + firstDay(k);
        for (int j = 0; j < PAIR_BATCH; ++j) EngineNextDay(state);
      },
      [&](long long k) {
        for (int j = 1; j <= PAIR_BATCH; ++j) ReferenceDay(firstDay(k) + j);
      });
}
BENCHMARK(BM_PairedConsecutiveDays);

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

// The machine's load average, as /proc/loadavg gives it.
std::string LoadAverage() {
  double load[3];
  if (getloadavg(load, 3) != 3) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string loadStart = LoadAverage();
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
  // Each row with the benchmarks of its two sides timed apart, whose ratio of medians is shown
  // beside the paired one.
  struct PairedRow {
    const char* benchmark;
    const char* what;
    const char* engine;
    const char* reference;
  };
  const PairedRow rows[] = {
      {"BM_PairedRandomCharts", "random charts 1800-2200", "BM_ComputeChart", "BM_SwissEphemerisChart"},
      {"BM_PairedConsecutiveDays",
       "consecutive days (each next-day instant is the next day's instant: the reference returns its kept result)",
       "BM_ComputeChartConsecutiveDays", "BM_SwissEphemerisConsecutiveDays"},
      {"BM_PairedOneInstantSpeed", "random charts, the reference at the instant only with SEFLG_SPEED",
       "BM_ComputeChart", "BM_SwissEphemerisOneInstantSpeed"},
  };
  bool paired = false;
  for (const PairedRow& row : rows) {
    std::vector<double> ratios = PairedRatios()[row.benchmark];
    if (ratios.empty()) continue;
    if (!paired) {
      std::cout << "Swiss Ephemeris time / ComputeChart time, the median of paired batches of " << PAIR_BATCH
                << " charts (CPU time; 10th-90th percentile):" << std::endl;
      paired = true;
    }
    std::sort(ratios.begin(), ratios.end());
    auto at = [&ratios](double q) { return ratios[static_cast<std::size_t>(q * static_cast<double>(ratios.size() - 1) + 0.5)]; };
    std::cout << "  " << row.what << ": " << at(0.5) << " (" << at(0.1) << "-" << at(0.9) << ", " << ratios.size()
              << " pairs)";
    const double engine = reporter.Median(row.engine), reference = reporter.Median(row.reference);
    if (engine > 0 && reference > 0) std::cout << "; unpaired medians: " << reference / engine;
    std::cout << std::endl;
  }
  const double consecutive = reporter.Median("BM_ComputeChartConsecutiveDays");
  const double report = reporter.Median("BM_TransitReport365Days");  // milliseconds
  if (consecutive > 0 && report > 0) {
    std::cout << "365-day transit report to a file / its 365 ComputeCharts (consecutive days): "
              << report * 1e6 / (REPORT_DAYS * consecutive) << std::endl;
  }
  std::cout << "Load average (1, 5, 15 minutes) at the start: " << loadStart << "; at the end: " << LoadAverage()
            << std::endl;
  return 0;
}

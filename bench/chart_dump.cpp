// Dumps ComputeChart's results for many random charts and compares two dumps, so that a change
// of the engine's arithmetic can be checked against the printed output of an earlier build.
//
//   chart_dump write FILE [COUNT]   COUNT random charts (100000), years 1000 to 3000, latitudes
//                                   up to 89 degrees 59 minutes north and south
//   chart_dump compare OLD NEW      largest differences in degrees and the printed values that
//                                   differ; exit status 1 when a printed value differs
//
// Each chart's record holds every longitude at the instant and one day later, every cusp, the
// retrograde marks, the house placement text and the undefined-cusps flag.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/random_charts.h"
#include "chart/chart.h"
#include "compute/angles.h"
#include "compute/placement.h"
#include "ground/points.h"

namespace {

using namespace miradone;

constexpr int BODIES = BODY_COUNT;
constexpr int CUSPS = 12;
// The record's text fields, in the layout of earlier dumps.
constexpr std::size_t RETROGRADE_MARKS_LENGTH = 15;
constexpr std::size_t HOUSE_SLOT_WIDTH = 10;
constexpr std::size_t HOUSE_PLACEMENT_LENGTH = 15 * HOUSE_SLOT_WIDTH;

// "R" or a blank for each point, in 15 characters.
std::string RetrogradeMarks(const Chart& chart) {
  std::string marks(RETROGRADE_MARKS_LENGTH, ' ');
  for (int k = 1; k <= BODY_COUNT; ++k) {
    if (chart.retrograde[static_cast<std::size_t>(k)]) marks[static_cast<std::size_t>(k - 1)] = 'R';
  }
  return marks;
}

// Each body's house as a 10-character slot (" 1ST HOUSE"; the ordinal blank when none holds it),
// then the five slots of the points without a house.
std::string HousePlacementText(const Chart& chart) {
  std::string text;
  for (int k = 1; k <= BODY_COUNT; ++k) {
    const int house = chart.house[static_cast<std::size_t>(k)];
    text += house == 0 ? std::string_view("    ") : HouseOrdinal(CuspOfHouse(house));
    text += " HOUSE";
  }
  return text + std::string(30, ' ') + "---- --------- -----";
}

struct Record {
  double longitude[BODIES];
  double longitudeNextDay[BODIES];
  double cusp[CUSPS];
  char retrogradeMarks[RETROGRADE_MARKS_LENGTH];
  char housePlacement[HOUSE_PLACEMENT_LENGTH];
  char cuspsUndefined;
};

int Write(const char* path, int count) {
  const std::vector<bench::RandomChart> charts = bench::MakeRandomCharts(count, 1000, 3000, 20261224, 89);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 2;
  }
  for (const bench::RandomChart& c : charts) {
    const Chart chart = ComputeChart(BirthInstantOf(c.birth), BirthJulianDay(c.birth));
    Record r{};
    for (int k = 0; k < BODIES; ++k) {
      r.longitude[k] = chart.longitude[k + 1];
      r.longitudeNextDay[k] = chart.longitudeNextDay[k + 1];
    }
    for (int k = 0; k < CUSPS; ++k) r.cusp[k] = chart.cusp[k + 1];
    const std::string marks = RetrogradeMarks(chart);
    std::memcpy(r.retrogradeMarks, marks.data(), sizeof r.retrogradeMarks);
    const std::string houses = HousePlacementText(chart);
    std::memcpy(r.housePlacement, houses.data(), sizeof r.housePlacement);
    r.cuspsUndefined = chart.housesApproximate ? 1 : 0;
    if (std::fwrite(&r, sizeof r, 1, file) != 1) {
      std::perror(path);
      return 2;
    }
  }
  return std::fclose(file) == 0 ? 0 : 2;
}

bool Read(const char* path, std::vector<Record>& records) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  Record r;
  while (std::fread(&r, sizeof r, 1, file) == 1) records.push_back(r);
  std::fclose(file);
  return true;
}

double AngleDifference(double a, double b) {
  double d = std::fabs(a - b);
  return d > 180 ? 360 - d : d;
}

// The aspect as the transit list prints it: aspect number, the orb rounded to one decimal, and
// whether it is exact, applying or separating (see ClassifyTransitAspect).
struct PrintedAspect {
  int aspect = -1;
  double orb = 0;
  int motion = 0;
  bool operator==(const PrintedAspect&) const = default;
};
PrintedAspect ClassifyAspect(double transiting, double natal) {
  struct Range {
    int aspect;
    double exactAngle, low, high;
  };
  static constexpr Range RANGES[] = {{0, 0, 0, 1}, {1, 60, 59, 61}, {2, 90, 89, 91}, {3, 120, 119, 121}, {4, 180, 179, 180}};
  double d = std::fabs(transiting - natal);
  if (d > 180) d = 360 - d;
  PrintedAspect p;
  for (const Range& range : RANGES) {
    const bool inRange = range.aspect == 4 ? d >= range.low : (d >= range.low && d <= range.high);
    if (inRange) {
      p.aspect = range.aspect;
      p.orb = Int((d - range.exactAngle + .05) * 10) / 10;
      break;
    }
  }
  if (p.aspect < 0) return p;
  const double c = transiting - natal;
  if (c <= -180 || (c >= 0 && c < 180)) p.orb = -p.orb;
  p.motion = (p.orb > -.05 && p.orb < .05) ? 0 : (p.orb >= 0 ? 1 : 2);
  p.orb = std::fabs(p.orb);
  return p;
}

struct Tally {
  const char* name;
  long values = 0, changed = 0;
  double largest = 0;
  void Count(bool same) {
    ++values;
    if (!same) ++changed;
  }
};

int Compare(const char* oldPath, const char* newPath) {
  std::vector<Record> a, b;
  if (!Read(oldPath, a) || !Read(newPath, b)) return 2;
  if (a.size() != b.size()) {
    std::fprintf(stderr, "the dumps hold %zu and %zu charts\n", a.size(), b.size());
    return 2;
  }
  Tally longitude{"longitudes"}, nextDay{"next-day longitudes"}, cusp{"cusps"};
  Tally bits{"values not bit-identical"}, retrograde{"retrograde marks"}, houses{"house placements"};
  Tally undefinedCusps{"undefined-cusps flags"}, aspects{"aspects (chart with itself, next day, next chart)"};
  auto position = [](double x) { return SplitLongitude(x); };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Record& x = a[i];
    const Record& y = b[i];
    for (int k = 0; k < BODIES; ++k) {
      longitude.largest = std::max(longitude.largest, AngleDifference(x.longitude[k], y.longitude[k]));
      nextDay.largest = std::max(nextDay.largest, AngleDifference(x.longitudeNextDay[k], y.longitudeNextDay[k]));
      longitude.Count(position(x.longitude[k]) == position(y.longitude[k]));
      nextDay.Count(position(x.longitudeNextDay[k]) == position(y.longitudeNextDay[k]));
      bits.Count(x.longitude[k] == y.longitude[k]);
      bits.Count(x.longitudeNextDay[k] == y.longitudeNextDay[k]);
    }
    for (int k = 0; k < CUSPS; ++k) {
      cusp.largest = std::max(cusp.largest, AngleDifference(x.cusp[k], y.cusp[k]));
      cusp.Count(position(x.cusp[k]) == position(y.cusp[k]));
      bits.Count(x.cusp[k] == y.cusp[k]);
    }
    retrograde.Count(std::memcmp(x.retrogradeMarks, y.retrogradeMarks, sizeof x.retrogradeMarks) == 0);
    houses.Count(std::memcmp(x.housePlacement, y.housePlacement, sizeof x.housePlacement) == 0);
    undefinedCusps.Count(x.cuspsUndefined == y.cuspsUndefined);
    // Transiting bodies against natal ones: the chart's own, the same chart a day later, and the
    // next chart of the dump as the natal chart.
    const Record& xn = a[(i + 1) % a.size()];
    const Record& yn = b[(i + 1) % b.size()];
    for (int t = 0; t < BODIES; ++t) {
      for (int n = 0; n < BODIES; ++n) {
        aspects.Count(ClassifyAspect(x.longitude[t], x.longitude[n]) == ClassifyAspect(y.longitude[t], y.longitude[n]));
        aspects.Count(ClassifyAspect(x.longitudeNextDay[t], x.longitude[n]) ==
                      ClassifyAspect(y.longitudeNextDay[t], y.longitude[n]));
        aspects.Count(ClassifyAspect(x.longitude[t], xn.longitude[n]) == ClassifyAspect(y.longitude[t], yn.longitude[n]));
      }
    }
  }
  std::printf("%zu charts\n", a.size());
  for (const Tally* t : {&longitude, &nextDay, &cusp}) {
    std::printf("%-22s largest difference %.3e degrees, printed (degree, sign, minute) changed: %ld of %ld\n", t->name,
                t->largest, t->changed, t->values);
  }
  for (const Tally* t : {&retrograde, &houses, &undefinedCusps, &aspects}) {
    std::printf("%-50s changed: %ld of %ld\n", t->name, t->changed, t->values);
  }
  std::printf("%-50s %ld of %ld\n", bits.name, bits.changed, bits.values);
  const long printed = longitude.changed + nextDay.changed + cusp.changed + retrograde.changed + houses.changed +
                       undefinedCusps.changed + aspects.changed;
  std::printf("printed values changed: %ld\n", printed);
  return printed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "write") == 0) {
    return Write(argv[2], argc >= 4 ? std::atoi(argv[3]) : 100000);
  }
  if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return Compare(argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s write FILE [COUNT] | compare OLD NEW\n", argv[0]);
  return 2;
}

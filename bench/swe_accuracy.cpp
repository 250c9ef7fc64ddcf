// Cross-check of the engine against the Swiss Ephemeris (Moshier mode): for random charts of
// the years 1800 to 2100 the differences of the ten longitudes, the Midheaven, the Ascendant and
// the intermediate Placidus cusps, in minutes of arc, and the retrograde marks against the sign
// of the reference's speed. Prints the table; charts off by more than 0.2 degrees are listed.
//
//   swe_accuracy [chart count [first year last year [highest latitude]]]
//                (500 charts, 1800 to 2100, latitudes up to 59 degrees 59 minutes)
//
// Beyond the polar circles, where the reference has no Placidus cusps, only the Midheaven and
// the Ascendant are compared.
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/random_charts.h"
#include "bench/swe_reference.h"
#include "chart/chart.h"

namespace {

using miradone::HouseOfCusp;
using miradone::bench::RandomChart;
using miradone::bench::REFERENCE_BODY;
using miradone::bench::ReferenceFlags;

constexpr double LARGE_DIFFERENCE = 0.2;  // degrees
constexpr int LISTED_PER_ROW = 5;

// Difference a - b of two longitudes, -180 < value <= 180 degrees.
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

struct Row {
  std::string name;
  double maxAbs = 0, sumAbs = 0, sum = 0;
  double lowest = 1e9, highest = -1e9;  // signed, degrees
  int count = 0;
  std::string maxDate;
  std::vector<std::string> large;
  int largeCount = 0;

  void Add(double differenceDegrees, const std::string& date) {
    const double a = std::fabs(differenceDegrees);
    if (a > maxAbs) {
      maxAbs = a;
      maxDate = date;
    }
    sumAbs += a;
    sum += differenceDegrees;
    lowest = std::min(lowest, differenceDegrees);
    highest = std::max(highest, differenceDegrees);
    ++count;
    if (a > LARGE_DIFFERENCE) {
      ++largeCount;
      if (static_cast<int>(large.size()) < LISTED_PER_ROW) {
        char text[80];
        std::snprintf(text, sizeof text, "%s (%+.1f')", date.c_str(), differenceDegrees * 60);
        large.push_back(text);
      }
    }
  }
};

// Universal date and time of a Julian date.
std::string DateText(double julianDate) {
  int year, month, day;
  double hours;
  swe_revjul(julianDate, SE_GREG_CAL, &year, &month, &day, &hours);
  const int minutes = static_cast<int>(hours * 60);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UT", year, month, day, minutes / 60, minutes % 60);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 500;
  const int firstYear = argc > 3 ? std::atoi(argv[2]) : 1800;
  const int lastYear = argc > 3 ? std::atoi(argv[3]) : 2100;
  const int highestLatitude = argc > 4 ? std::atoi(argv[4]) : 59;
  const std::vector<RandomChart> charts = miradone::bench::MakeRandomCharts(count, firstYear, lastYear, 19000101, highestLatitude);

  std::vector<Row> bodies(miradone::BODY_COUNT + 1);
  for (int k = 1; k <= miradone::BODY_COUNT; ++k) bodies[k].name = std::string(miradone::BODY_NAMES[k]);
  // Cusp rows: the Midheaven, the Ascendant and the four intermediate cusps.
  const int cuspIndices[] = {1, 4, 2, 3, 5, 6};
  std::vector<Row> cusps;
  for (int k : cuspIndices) {
    char name[32];
    std::snprintf(name, sizeof name, "House %d%s", HouseOfCusp(k),
                  k == 1 ? " (MC)" : (k == 4 ? " (Asc)" : ""));
    Row row;
    row.name = name;
    cusps.push_back(row);
  }
  int retrogradeMismatches = 0;
  std::vector<std::string> mismatchList;

  char error[AS_MAXCH];
  for (const RandomChart& c : charts) {
    const miradone::Chart chart =
        miradone::ComputeChart(miradone::BirthInstantOf(c.birth), miradone::BirthJulianDay(c.birth));
    const double jd = swe_julday(c.year, c.month, c.day, c.universalHours, SE_GREG_CAL);
    const std::string date = DateText(jd);

    for (int k = 1; k <= miradone::BODY_COUNT; ++k) {
      double x[6], next[6];
      if (swe_calc_ut(jd, REFERENCE_BODY[k], ReferenceFlags(k), x, error) < 0 ||
          swe_calc_ut(jd + 1, REFERENCE_BODY[k], ReferenceFlags(k), next, error) < 0) {
        std::fprintf(stderr, "swe_calc_ut: %s\n", error);
        return 1;
      }
      bodies[k].Add(AngleDifference(chart.longitude[k], x[0]), date);
      if (k >= miradone::MERCURY && k <= miradone::PLUTO) {
        const bool ours = chart.retrograde[static_cast<std::size_t>(k)];
        const double motion = AngleDifference(next[0], x[0]);
        if (ours != (motion < 0)) {
          ++retrogradeMismatches;
          char text[140];
          std::snprintf(text, sizeof text, "%s %s: mark '%c', reference motion over the day %+.5f degrees",
                        bodies[k].name.c_str(), date.c_str(), ours ? 'R' : ' ', motion);
          mismatchList.push_back(text);
        }
      }
    }

    double houseCusp[13], angles[10];
    const bool placidus = swe_houses(jd, c.latitude, c.eastLongitude, 'P', houseCusp, angles) == OK;
    for (std::size_t r = 0; r < cusps.size(); ++r) {
      const int k = cuspIndices[r];
      if (!placidus && k != 1 && k != 4) continue;
      cusps[r].Add(AngleDifference(chart.cusp[static_cast<std::size_t>(k)], houseCusp[HouseOfCusp(k)]), date);
    }
  }
  swe_close();

  std::printf("Engine minus Swiss Ephemeris (Moshier), %d random charts %d-%d, latitudes below %d degrees\n",
              count, firstYear, lastYear, highestLatitude + 1);
  std::printf("%-14s %10s %10s %10s %10s %10s   %s\n", "", "max |d| '", "mean |d| '", "mean d '", "lowest d '",
              "highest d '", "date of the largest");
  auto print = [](const Row& r) {
    std::printf("%-14s %10.3f %10.3f %+10.3f %+10.3f %+10.3f   %s\n", r.name.c_str(), r.maxAbs * 60,
                r.sumAbs / r.count * 60, r.sum / r.count * 60, r.lowest * 60, r.highest * 60, r.maxDate.c_str());
  };
  for (int k = 1; k <= miradone::BODY_COUNT; ++k) print(bodies[k]);
  for (const Row& r : cusps) print(r);

  bool anyLarge = false;
  auto listLarge = [&anyLarge](const Row& r) {
    if (r.largeCount == 0) return;
    anyLarge = true;
    std::printf("%s: %d of %d charts differ by more than %.1f degrees, e.g.", r.name.c_str(), r.largeCount, r.count,
                LARGE_DIFFERENCE);
    for (const std::string& s : r.large) std::printf("  %s", s.c_str());
    std::printf("\n");
  };
  for (int k = 1; k <= miradone::BODY_COUNT; ++k) listLarge(bodies[k]);
  for (const Row& r : cusps) listLarge(r);
  if (!anyLarge) std::printf("No difference above %.1f degrees.\n", LARGE_DIFFERENCE);

  std::printf("Retrograde marks against the reference's motion over the same day: %d disagreements in %d\n",
              retrogradeMismatches, count * 8);
  for (const std::string& s : mismatchList) std::printf("  %s\n", s.c_str());
  return 0;
}

// The moved charts against the Swiss Ephemeris (Moshier mode): for random persons, the solar
// return of a later year, the first lunar return after a later date and the secondary
// progressions to it. The reference finds its own returns on its own longitudes; its progressed
// Midheaven is its natal Midheaven moved by its own solar arc, and its Ascendant is that of the
// Midheaven at the birth latitude. Prints the largest differences and exits with 1 when one is
// beyond what the engine's accuracy (README, Accuracy) allows.
//
//   moved_charts_swe [person count [first year last year]]   (200 persons, 1900 to 2100)
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include "bench/random_charts.h"
#include "bench/swe_reference.h"
#include "chart/chart.h"
#include "chart/moved_charts.h"
#include "compute/civil_time.h"

namespace {

using miradone::bench::RandomChart;

double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

double Reference(double jd, int point) {
  double x[6];
  char error[AS_MAXCH];
  if (swe_calc_ut(jd, miradone::bench::REFERENCE_BODY[point], miradone::bench::ReferenceFlags(point), x, error) < 0) {
    std::fprintf(stderr, "swe_calc_ut: %s\n", error);
    std::exit(2);
  }
  return x[0];
}

// The reference's instant near `near` (within a day) at which `point` reaches `target`.
double ReferenceReturn(int point, double target, double near) {
  double lo = near - 1, hi = near + 1;
  auto offset = [&](double jd) { return AngleDifference(Reference(jd, point), target); };
  if (!(offset(lo) < 0 && offset(hi) >= 0)) {
    std::fprintf(stderr, "no reference return within a day of %.6f\n", near);
    std::exit(2);
  }
  while (hi - lo > 1e-9) {
    const double mid = (lo + hi) / 2;
    (offset(mid) < 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

struct Largest {
  const char* name;
  const char* unit;
  double bound;
  double value = 0;
  void Add(double d) { value = std::fmax(value, std::fabs(d)); }
};

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int firstYear = argc > 3 ? std::atoi(argv[2]) : 1900, lastYear = argc > 3 ? std::atoi(argv[3]) : 2100;
  const std::vector<RandomChart> persons = miradone::bench::MakeRandomCharts(count, firstYear, lastYear - 90, 26);
  std::mt19937_64 random(261);
  auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  // Each engine longitude may be off by the accuracy table's largest difference (the Sun 0.13',
  // the Moon 1.20'); a return instant by twice that over the body's slowest motion, the progressed
  // Midheaven by the Midheaven's and twice the Sun's, the Ascendant by its own and the same.
  Largest solar{"Solar return instant", "minutes", 2 * 0.13 / 57.0 * 1440};
  Largest lunar{"Lunar return instant", "minutes", 2 * 1.20 / 700.0 * 1440};
  Largest progressedInstant{"Progressed instant", "seconds", 1};
  Largest progressedMidheaven{"Progressed Midheaven", "arc minutes", 0.34 + 2 * 0.13};
  Largest progressedAscendant{"Progressed Ascendant", "arc minutes", 1.22 + 2 * 0.13 + 0.3};

  for (const RandomChart& c : persons) {
    const miradone::BirthInstant birth = miradone::BirthInstantOf(c.birth);
    const miradone::Chart natal = miradone::ComputeChart(birth, miradone::BirthJulianDay(c.birth));
    const double jdNatal = swe_julday(c.year, c.month, c.day, c.universalHours, SE_GREG_CAL);

    const int year = c.year + uniform(1, 90);
    const std::optional<miradone::Chart> solarReturn = miradone::ComputeSolarReturn(birth, natal, c.day, c.month, year);
    const double engineSolar = miradone::JulianDateOf(*solarReturn);
    solar.Add((engineSolar - ReferenceReturn(miradone::SUN, Reference(jdNatal, miradone::SUN), engineSolar)) * 1440);

    const double interestDay = natal.julianDayNumber + uniform(1, 90 * 365);
    const std::optional<miradone::Chart> lunarReturn = miradone::ComputeLunarReturn(birth, natal, interestDay - 0.5);
    const double engineLunar = miradone::JulianDateOf(*lunarReturn);
    lunar.Add((engineLunar - ReferenceReturn(miradone::MOON, Reference(jdNatal, miradone::MOON), engineLunar)) * 1440);

    // The date of interest at the birth clock time, one day of life for each tropical year.
    const miradone::ProgressedChart progressed = miradone::ComputeProgressedChart(birth, natal, interestDay);
    const double jdInterest = jdNatal + (interestDay - natal.julianDayNumber);
    const double jdProgressed = jdNatal + (jdInterest - jdNatal) / 365.24219;
    progressedInstant.Add((miradone::JulianDateOf(progressed.chart) - jdProgressed) * 86400);

    double cusp[13], ascmc[10];
    swe_houses(jdNatal, c.latitude, c.eastLongitude, 'P', cusp, ascmc);
    const double arc = AngleDifference(Reference(jdProgressed, miradone::SUN), Reference(jdNatal, miradone::SUN));
    const double midheaven = std::fmod(ascmc[1] + arc + 360, 360);
    progressedMidheaven.Add(AngleDifference(progressed.chart.angles.midheaven, midheaven) * 60);
    double nutation[6];
    char error[AS_MAXCH];
    swe_calc_ut(jdProgressed, SE_ECL_NUT, SEFLG_MOSEPH, nutation, error);
    const double eps = nutation[0] * M_PI / 180, mc = midheaven * M_PI / 180;
    const double armc = std::fmod(std::atan2(std::sin(mc) * std::cos(eps), std::cos(mc)) * 180 / M_PI + 360, 360);
    swe_houses_armc(armc, c.latitude, nutation[0], 'P', cusp, ascmc);
    progressedAscendant.Add(AngleDifference(progressed.chart.angles.ascendant, ascmc[0]) * 60);
  }
  swe_close();

  std::printf("Engine minus Swiss Ephemeris (Moshier), %d random persons born %d-%d\n", count, firstYear, lastYear - 90);
  std::printf("%-22s %12s %12s  %s\n", "", "max |d|", "allowed", "unit");
  bool within = true;
  for (const Largest* row : {&solar, &lunar, &progressedInstant, &progressedMidheaven, &progressedAscendant}) {
    std::printf("%-22s %12.3f %12.3f  %s\n", row->name, row->value, row->bound, row->unit);
    within = within && row->value <= row->bound;
  }
  return within ? 0 : 1;
}

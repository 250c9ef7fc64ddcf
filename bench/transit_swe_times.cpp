// The transit calendar's exact moments against the Swiss Ephemeris (Moshier mode, the same kind
// of positions as swe_accuracy compares): for random natal charts, the calendar of 1900 to 2100
// with the outer planets, and for each exact moment the moment the reference's body reaches the
// same longitude nearest to it. Prints per transiting body the count, the mean and largest time
// difference, and the largest longitude error that difference implies at the body's speed;
// exact moments within a few days of a station (where a small error in longitude moves the
// moment by days, or the reference turns back short of the point) are counted apart.
//
//   transit_swe_times [natal charts [first year last year]]    (3 charts, 1900 to 2100)
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/random_charts.h"
#include "bench/swe_reference.h"
#include "chart/chart.h"
#include "chart/transit_events.h"
#include "compute/angles.h"
#include "compute/civil_time.h"

namespace {

using namespace miradone;

double Wrap180(double x) { return x - 360 * std::floor((x + 180) / 360); }

double Reference(int body, double julianDate) {
  double x[6];
  char error[256];
  if (swe_calc_ut(julianDate, bench::REFERENCE_BODY[body], bench::ReferenceFlags(body), x, error) < 0) {
    std::fprintf(stderr, "swe_calc_ut: %s\n", error);
    std::exit(1);
  }
  return x[0];
}

// The reference's moment nearest to `around` (Julian date) when the body stands at `target`,
// searched out to `reach` days; NAN when it does not reach it.
double ReferenceMoment(int body, double target, double around, double reach) {
  const double step = body <= MARS ? 0.05 : 0.5;
  auto f = [&](double t) { return Wrap180(Reference(body, t) - target); };
  for (double off = 0; off <= reach; off += step) {
    for (double sign : {1.0, -1.0}) {
      double a = around + sign * off, b = a + sign * step;
      double fa = f(a), fb = f(b);
      if (std::fabs(fa) > 90 || std::fabs(fb) > 90 || (fa < 0) == (fb < 0)) continue;
      for (int i = 0; i < 60 && std::fabs(b - a) > 1e-7; ++i) {
        const double m = (a + b) / 2, fm = f(m);
        if ((fm < 0) == (fa < 0)) {
          a = m;
          fa = fm;
        } else {
          b = m;
        }
      }
      return (a + b) / 2;
    }
  }
  return NAN;
}

struct Row {
  int count = 0, nearStation = 0, missing = 0;
  double sumMinutes = 0, maxMinutes = 0, maxImpliedArcMinutes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int charts = argc > 1 ? std::atoi(argv[1]) : 3;
  const int firstYear = argc > 3 ? std::atoi(argv[2]) : 1900;
  const int lastYear = argc > 3 ? std::atoi(argv[3]) : 2100;
  swe_set_ephe_path(nullptr);
  Row rows[BODY_COUNT + 1];
  for (const bench::RandomChart& person : bench::MakeRandomCharts(charts, 1900, 2000, 20240318)) {
    const Chart natal = ComputeChart(BirthInstantOf(person.birth), BirthJulianDay(person.birth));
    const double first = CalendarJulianDay(1, 1, firstYear);
    const TransitSpan span{first, 0, CalendarJulianDay(1, 1, lastYear + 1) - first};
    for (const TransitPass& p : FindTransitPasses(natal, span, true)) {
      const double target = Normalize360(p.natalLongitude + p.angle);
      for (const TransitEvent& e : p.exact) {
        Row& row = rows[p.transiting];
        const double jd = e.at.julianDayNumber + e.at.dayFraction - 0.5;
        // The engine's speed over a day; a station within a few days slows it to nothing.
        const double speed =
            std::fabs(Wrap180(BodyLongitudeAt(p.transiting, InstantAfter(first, e.days + 0.5)) -
                              BodyLongitudeAt(p.transiting, InstantAfter(first, e.days - 0.5))));
        const double slowest = p.transiting == SUN ? 0.9 : p.transiting <= MARS ? 0.2 : 0.2 * (p.transiting == JUPITER ? 0.08 : 0.02);
        const double reach = p.transiting <= MARS ? 2 : 60;
        const double moment = ReferenceMoment(p.transiting, target, jd, reach);
        if (speed < slowest) {
          ++row.nearStation;
          continue;
        }
        if (std::isnan(moment)) {
          ++row.missing;
          continue;
        }
        const double minutes = std::fabs(moment - jd) * 1440;
        ++row.count;
        row.sumMinutes += minutes;
        row.maxMinutes = std::max(row.maxMinutes, minutes);
        row.maxImpliedArcMinutes = std::max(row.maxImpliedArcMinutes, minutes / 1440 * speed * 60);
      }
    }
  }
  std::printf("Exact moments of %d calendars %d-%d, engine minus Swiss Ephemeris (Moshier)\n", charts, firstYear, lastYear);
  std::printf("%-8s %7s %12s %12s %14s %8s %8s\n", "body", "count", "mean |dt|", "max |dt|", "max implied'", "station", "missing");
  for (int body = SUN; body <= PLUTO; ++body) {
    const Row& r = rows[body];
    const double scale = body == PLUTO ? 1440 : 1;  // Pluto in days
    std::printf("%-8s %7d %10.2f %s %10.2f %s %14.2f %8d %8d\n", BODY_NAMES[body].data(), r.count,
                r.count ? r.sumMinutes / r.count / scale : 0.0, body == PLUTO ? "d" : "m", r.maxMinutes / scale,
                body == PLUTO ? "d" : "m", r.maxImpliedArcMinutes, r.nearStation, r.missing);
  }
  return 0;
}

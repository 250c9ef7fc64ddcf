#include "chart/moved_charts.h"

#include <cmath>

#include "chart/chart.h"
#include "compute/angles.h"
#include "compute/engine/planets.h"
#include "compute/houses.h"
#include "compute/placement.h"
#include "compute/zone_offset.h"

namespace miradone {

namespace {

// a - b as -180 < x <= 180 degrees.
double SignedDifference(double a, double b) {
  const double d = Normalize360(a - b);
  return d > 180 ? d - 360 : d;
}

// The day that begins at noon of a Julian date, and the fraction of the civil day after it.
struct DayAndFraction {
  double julianDayNumber, dayFraction;
};
DayAndFraction SplitJulianDate(double julianDate) {
  const double day = Int(julianDate + 0.5);
  return {day, julianDate + 0.5 - day};
}

// Body `point`'s longitude at a Julian date, as ChartAtJulianDate gives it, less the target.
double OffsetFromTarget(int point, double longitude, double julianDate) {
  const DayAndFraction d = SplitJulianDate(julianDate);
  Chart bodies;
  ComputeBodyPositions(d.julianDayNumber, d.dayFraction, CenturiesSince1900(d.julianDayNumber, d.dayFraction), bodies);
  return SignedDifference(bodies.longitude[static_cast<std::size_t>(point)], longitude);
}

}  // namespace

double JulianDateOf(const Chart& chart) { return chart.julianDayNumber + chart.dayFraction - 0.5; }

Chart ChartAtJulianDate(const BirthInstant& place, double julianDate) {
  const DayAndFraction d = SplitJulianDate(julianDate);
  return ComputeChartAt(place, d.julianDayNumber, d.dayFraction);
}

std::optional<double> FindLongitudeReturn(int point, double longitude, double from, double to, double step) {
  // A return within the search's precision before `from` is taken as one at `from`: the body
  // standing on the target at the start is found, whatever the rounding of the instant.
  const double first = from - RETURN_PRECISION_DAYS;
  double before = OffsetFromTarget(point, longitude, first);
  for (double start = first; start < to;) {
    const double end = std::fmin(start + step, to);
    const double after = OffsetFromTarget(point, longitude, end);
    if (!std::isfinite(before) || !std::isfinite(after)) return std::nullopt;
    // From behind the target to on or past it; the jump from +180 to -180 is the opposite point.
    if (before < 0 && after >= 0 && after - before < 180) {
      double lo = start, hi = end, atLo = before, atHi = after;
      while (hi - lo > RETURN_PRECISION_DAYS) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        const double atMid = OffsetFromTarget(point, longitude, mid);
        if (atMid < 0) {
          lo = mid;
          atLo = atMid;
        } else {
          hi = mid;
          atHi = atMid;
        }
      }
      return std::fmax(from, std::fabs(atLo) < std::fabs(atHi) ? lo : hi);
    }
    before = after;
    start = end;
  }
  return std::nullopt;
}

ProgressedChart ComputeProgressedChart(const BirthInstant& birth, const Chart& natal, double interestJulianDayNumber) {
  ProgressedChart result;
  // The date of interest at the birth clock time is a whole number of days after the birth.
  result.ageYears = (interestJulianDayNumber - natal.julianDayNumber) / TROPICAL_YEAR_DAYS;
  // Whole days move the day number, the rest the natal day fraction: at age 0 the natal chart.
  const double days = Int(result.ageYears);
  Chart chart = ComputeChartAt(birth, natal.julianDayNumber + days, natal.dayFraction + (result.ageYears - days));
  result.solarArc = SignedDifference(chart.longitude[SUN], natal.longitude[SUN]);

  const double midheaven = Normalize360(natal.angles.midheaven + result.solarArc);
  const double epsilon = chart.angles.epsilon;
  chart.angles = AnglesAtRamc(birth, RamcOfMidheaven(midheaven, epsilon), epsilon);
  chart.angles.midheaven = midheaven;
  const HouseCusps cusps = ComputeHouseCusps(chart.angles);
  chart.cusp = cusps.cusp;
  chart.housesApproximate = cusps.approximate;
  for (int k = 1; k <= BODY_COUNT; ++k) chart.house[k] = HouseOf(chart.longitude[k], chart.cusp);
  result.chart = chart;
  return result;
}

std::optional<Chart> ComputeSolarReturn(const BirthInstant& place, const Chart& natal, int birthDay, int birthMonth,
                                        int year) {
  // The Sun moves about 90 degrees in the span: one return at most.
  constexpr double SPAN = 45, STEP = 1;
  const double birthday = CalendarJulianDay(birthDay, birthMonth, year) + natal.dayFraction - 0.5;
  const std::optional<double> found =
      FindLongitudeReturn(SUN, natal.longitude[SUN], birthday - SPAN, birthday + SPAN, STEP);
  if (!found) return std::nullopt;
  return ChartAtJulianDate(place, *found);
}

std::optional<Chart> ComputeLunarReturn(const BirthInstant& place, const Chart& natal, double from) {
  constexpr double STEP = 0.25;  // the Moon moves at most about 4 degrees in it
  const std::optional<double> found =
      FindLongitudeReturn(MOON, natal.longitude[MOON], from, from + LUNAR_RETURN_SPAN_DAYS, STEP);
  if (!found) return std::nullopt;
  return ChartAtJulianDate(place, *found);
}

ClockTime ClockTimeAt(double julianDate, double zoneHours, int resolutionSeconds) {
  // Seconds since the start of the civil day of Julian day number 0, counted on the local clock.
  const double seconds = (julianDate + 0.5 - zoneHours / 24) * 86400;
  const double rounded = std::round(seconds / resolutionSeconds) * resolutionSeconds;
  const double day = Int(rounded / 86400);
  const auto ofDay = static_cast<long long>(rounded - day * 86400);
  ClockTime clock;
  clock.date = CalendarDateOfJulianDay(day);
  clock.hour = static_cast<int>(ofDay / 3600);
  clock.minute = static_cast<int>(ofDay / 60 % 60);
  clock.second = static_cast<int>(ofDay % 60);
  return clock;
}

std::optional<float> ZoneHoursAt(std::string_view zoneName, double julianDate) {
  // The offset of the local time that the offset itself gives; two rounds settle it but at a
  // clock change.
  double zone = 0;
  std::optional<float> hours;
  for (int round = 0; round < 3; ++round) {
    const ClockTime local = ClockTimeAt(julianDate, zone, 60);
    const std::optional<ZoneOffset> offset =
        LocalZoneOffset(zoneName, local.date.year, local.date.month, local.date.day, local.hour, local.minute);
    if (!offset) return std::nullopt;
    const float next = HoursBehindGreenwich(offset->secondsEast);
    if (hours && *hours == next) break;
    hours = next;
    zone = next;
  }
  return hours;
}

}  // namespace miradone

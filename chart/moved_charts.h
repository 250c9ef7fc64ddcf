// Charts moved in time from a natal chart: secondary progressions and the solar and lunar
// returns, found on the engine's own longitudes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "compute/civil_time.h"
#include "ground/chart_data.h"

namespace miradone {

// The instant of a chart as a Julian date (Universal time): julianDayNumber + dayFraction - 0.5.
double JulianDateOf(const Chart& chart);
// The chart at the place of `place` at the Julian date `julianDate`: the day that begins at its
// noon and the fraction of the civil day after it.
Chart ChartAtJulianDate(const BirthInstant& place, double julianDate);

// A return search ends when the instant is known to within this (about a millisecond).
inline constexpr double RETURN_PRECISION_DAYS = 1e-8;

// The first instant from `from` to `to` (Julian dates) at which the longitude of body `point`,
// as a chart of that instant computes it, reaches `longitude` moving forward (a direct body: the
// Sun or the Moon). A return less than RETURN_PRECISION_DAYS before `from` counts as one at
// `from`. Nothing when there is none in the span or the longitudes are not numbers. The span is
// scanned in steps of `step` days, short enough that the body moves less than 90 degrees in one.
std::optional<double> FindLongitudeReturn(int point, double longitude, double from, double to, double step);

// A tropical year, in mean solar days: the progressions' year of life and a day after birth.
inline constexpr double TROPICAL_YEAR_DAYS = 365.24219;

// Secondary progressions to a date of interest.
struct ProgressedChart {
  double ageYears = 0;  // tropical years from birth to the date of interest at the birth clock time
  double solarArc = 0;  // progressed Sun minus natal Sun, degrees, -180 < x <= 180
  // The bodies one day after birth for each year of age; the Midheaven moved by the solar arc from
  // the natal one, the Ascendant and cusps of that Midheaven at the birth latitude (the obliquity
  // of the progressed instant), the bodies' houses among those cusps.
  Chart chart;
};
ProgressedChart ComputeProgressedChart(const BirthInstant& birth, const Chart& natal, double interestJulianDayNumber);

// The solar return of `year`: the instant at which the Sun comes back to its natal longitude,
// the one nearest the birthday of that year (birth day and month in that year's calendar, at the
// birth's Universal time), and its chart at `place`. Nothing when none is found within 45 days.
std::optional<Chart> ComputeSolarReturn(const BirthInstant& place, const Chart& natal, int birthDay, int birthMonth,
                                        int year);

// The lunar return search runs this many days.
inline constexpr double LUNAR_RETURN_SPAN_DAYS = 30;
// The first return of the Moon to its natal longitude at or after the Julian date `from`, within
// LUNAR_RETURN_SPAN_DAYS, and its chart at `place`.
std::optional<Chart> ComputeLunarReturn(const BirthInstant& place, const Chart& natal, double from);

// Where a return chart is cast: the place (the birthplace or another) and the clock it keeps.
struct ReturnPlace {
  std::string name;  // the atlas place taken, UTF-8; empty for coordinates
  BirthInstant place;
  double zoneHours = 0;  // hours behind Greenwich of the local time
  bool zoneFromAtlas = false;  // the zone is the place's tz rule at the instant, not the birth zone
};
// A clock reading: date and 24-hour time.
struct ClockTime {
  CalendarDate date;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const ClockTime&) const = default;
};
// The clock at `zoneHours` behind Greenwich (the form's zone, west positive) at the Julian date
// `julianDate`, rounded to the nearest multiple of `resolutionSeconds` (1 or 60).
ClockTime ClockTimeAt(double julianDate, double zoneHours, int resolutionSeconds = 1);
// The hours behind Greenwich in force at the Julian date `julianDate` in the tz database zone
// `zoneName`, as the form's zone (rounded to the minute); nothing for an unknown zone.
std::optional<float> ZoneHoursAt(std::string_view zoneName, double julianDate);

}  // namespace miradone

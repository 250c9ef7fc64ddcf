#include "compute/civil_time.h"

#include "compute/angles.h"

namespace miradone {

namespace {
// Months since March of the year -4800, and the Julian-calendar day number of the date.
struct JulianCount { double months, julianDay; };

JulianCount CountJulianCalendar(int day, int month, int year) {
  double a = (static_cast<double>(year) + 4800) * 12 + (month - 3);
  double b = ((a - Int(a / 12) * 12) * 2 + 7 + 365 * a) / 12;
  double j = Int(b) + day + (Int(a / 48) - 32083);
  return {a, j};
}

constexpr double LAST_JULIAN_CALENDAR_DAY = 2299171;  // 15 October 1582 counted in the Julian calendar

double ToGregorian(const JulianCount& c) {
  return Int(c.months / 4800) - Int(c.months / 1200) + c.julianDay + 38;
}
}  // namespace

double CalendarJulianDay(int day, int month, int year) {
  JulianCount c = CountJulianCalendar(day, month, year);
  return c.julianDay > LAST_JULIAN_CALENDAR_DAY ? ToGregorian(c) : c.julianDay;
}

void ComputeJulianDay(ProgramState& state) {
  const BirthData& b = state.birthData;
  double t = b.birthTime;
  if (Int(t) == 12) t = t - 12;
  double h = DmToDecimalRounded(t);
  state.time.dayFraction = (static_cast<double>(b.timeZone) + h) / 24;
  if (b.birthAmPm == "P.M.") state.time.dayFraction = state.time.dayFraction + 0.5;

  bool transit = state.chartKind == CHART_TRANSIT;
  int d = transit ? b.interestDay : b.birthDay;
  int m = transit ? b.interestMonth : b.birthMonth;
  int y = transit ? b.interestYear : b.birthYear;

  JulianCount c = CountJulianCalendar(d, m, y);
  double j = c.julianDay;
  if (j > LAST_JULIAN_CALENDAR_DAY) j = ToGregorian(c);
  // The transit-date bookkeeping applies to Julian-calendar dates too, so that the transit list
  // advances day by day whatever the date of interest.
  if (transit) {
    if (state.menuChoice == 3 || state.menuChoice == 4 || state.menuChoice == 6) {
      state.time.interestJulianDay = state.time.interestJulianDay + 1;
      j = state.time.interestJulianDay;
    } else {
      state.time.interestJulianDay = j;
    }
  }
  state.time.julianDayNumber = j;
  state.time.centuriesSince1900 = CenturiesSince1900(state.time.julianDayNumber, state.time.dayFraction);
}

double CenturiesSince1900(double julianDayNumber, double dayFraction) {
  return (julianDayNumber - J1900 + dayFraction - 0.5) / DAYS_PER_CENTURY;
}

std::string JulianDayToDateText(double julianDay) {
  // Fliegel and Van Flandern, Julian day number to Gregorian date.
  double a = Int(julianDay + 0.5) + 68569;
  const double b = Int(4 * a / 146097);
  a = a - Int((146097 * b + 3) / 4);
  const double c = Int(4000 * (a + 1) / 1461001);
  a = a - Int(1461 * c / 4) + 31;
  const double f = Int(80 * a / 2447);
  const double day = a - Int(2447 * f / 80);
  const double h = Int(f / 11);
  const double month = f + 2 - 12 * h;
  const double year = 100 * (b - 49) + c + h;

  auto twoDigits = [](double value) {
    const long v = static_cast<long>(value);
    const long lastTwo = ((v % 100) + 100) % 100;
    std::string text = std::to_string(lastTwo);
    return lastTwo < 10 ? "0" + text : text;
  };
  return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(year);
}

}  // namespace miradone

/*
 * Turns calendar dates and clock times into day numbers, day fractions and centuries, and day
 * numbers back into dates. Dates go in through a Julian-calendar count, corrected to Gregorian
 * past the changeover. Two inverses exist because they switch calendars one day apart: one undoes
 * CalendarJulianDay, the other serves printed dates.
 */
#include "compute/civil_time.h"

#include "compute/angles.h"

namespace miradone {

namespace {
// Months since March of the year -4800, and the Julian-calendar day number of the date.
struct JulianCount { double months, julianDay; };

// Years start in March, so a leap day falls at the end of one. 1 January 2000 gives 81598 months
// and day 2451558.
JulianCount CountJulianCalendar(int day, int month, int year) {
  double a = (static_cast<double>(year) + 4800) * 12 + (month - 3);
  double b = ((a - Int(a / 12) * 12) * 2 + 7 + 365 * a) / 12;
  double j = Int(b) + day + (Int(a / 48) - 32083);
  return {a, j};
}

constexpr double LAST_JULIAN_CALENDAR_DAY = 2299171;  // 15 October 1582 counted in the Julian calendar

double ToGregorian(const JulianCount& c) {
  // Adds a day per 400 years and takes one off per 100, the leap days the Gregorian calendar
  // drops: 16 - 67 + 2451558 + 38 = 2451545 for 1 January 2000.
  return Int(c.months / 4800) - Int(c.months / 1200) + c.julianDay + 38;
}
}  // namespace

double CalendarJulianDay(int day, int month, int year) {
  JulianCount c = CountJulianCalendar(day, month, year);
  return c.julianDay > LAST_JULIAN_CALENDAR_DAY ? ToGregorian(c) : c.julianDay;
}

double DayFraction(const BirthInstant& b) {
  double t = b.birthTime;
  // Hour 12 counts as 0, so 12.30 P.M. is 0.5 / 24 + 0.5 in zone 0.
  if (Int(t) == 12) t = t - 12;
  double h = DmToDecimalRounded(t);
  double f = (static_cast<double>(b.timeZone) + h) / 24;
  if (b.pm) f = f + 0.5;
  return f;
}

double CenturiesSince1900(double julianDayNumber, double dayFraction) {
  return (julianDayNumber - J1900 + dayFraction - 0.5) / DAYS_PER_CENTURY;
}

CalendarDate CalendarDateOfJulianDay(double julianDayNumber) {
  // Meeus, Astronomical Algorithms, chapter 7.
  const double z = Int(julianDayNumber);
  double a = z;
  if (z >= FIRST_GREGORIAN_JULIAN_DAY) {
    const double alpha = Int((z - 1867216.25) / 36524.25);
    // Puts back the dropped leap days, so that the steps below work in the Julian calendar:
    // 2451545 becomes 2451558.
    a = z + 1 + alpha - Int(alpha / 4);
  }
  const double b = a + 1524;
  const double c = Int((b - 122.1) / 365.25);
  const double d = Int(365.25 * c);
  const double e = Int((b - d) / 30.6001);
  CalendarDate date;
  date.day = static_cast<int>(b - d - Int(30.6001 * e));
  // Months run from March as e = 4, so 14 and 15 are January and February of the next calendar
  // year.
  date.month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  date.year = static_cast<int>(date.month > 2 ? c - 4716 : c - 4715);
  return date;
}

namespace {

// The printed date's parts, whole numbers held in doubles so that any day number has them.
struct DateParts {
  double day, month, year;
};

DateParts PrintedDateParts(double dayNumber) {
  double day, month, year;
  // Day 2299161 prints as 15 October, while CalendarDateOfJulianDay gives 5 October for it.
  if (dayNumber < FIRST_GREGORIAN_CALENDAR_DAY) {
    // Richards, Julian day number to a Julian calendar date (floor divisions, exact in doubles).
    const double e = 4 * (dayNumber + 1401) + 3;
    const double h = 5 * Int((e - Int(e / 1461) * 1461) / 4) + 2;
    day = Int((h - Int(h / 153) * 153) / 5) + 1;
    month = Int(h / 153) + 2 - Int((Int(h / 153) + 2) / 12) * 12 + 1;
    year = Int(e / 1461) - 4716 + Int((14 - month) / 12);
  } else {
    // Fliegel and Van Flandern, Julian day number to Gregorian date.
    double a = dayNumber + 68569;
    const double b = Int(4 * a / 146097);
    a = a - Int((146097 * b + 3) / 4);
    const double c = Int(4000 * (a + 1) / 1461001);
    a = a - Int(1461 * c / 4) + 31;
    const double f = Int(80 * a / 2447);
    day = a - Int(2447 * f / 80);
    // h is 1 for January and February, which end the March-based year, and moves them into the
    // next one.
    const double h = Int(f / 11);
    month = f + 2 - 12 * h;
    year = 100 * (b - 49) + c + h;
  }
  return DateParts{day, month, year};
}

}  // namespace

CalendarDate PrintedDateOfDayNumber(double dayNumber) {
  const DateParts date = PrintedDateParts(dayNumber);
  return CalendarDate{static_cast<int>(date.day), static_cast<int>(date.month), static_cast<int>(date.year)};
}

std::string JulianDayToDateText(double julianDay) {
  // A Julian day changes at noon; adding a half makes it change at midnight, so 2451544.5 prints
  // as 01/01/00.
  const auto [day, month, year] = PrintedDateParts(Int(julianDay + 0.5));

  auto twoDigits = [](double value) {
    const long v = static_cast<long>(value);
    // Keeps the remainder from 0 to 99 for negative years too: -5 gives 95.
    const long lastTwo = ((v % 100) + 100) % 100;
    std::string text = std::to_string(lastTwo);
    return lastTwo < 10 ? "0" + text : text;
  };
  return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(year);
}

}  // namespace miradone

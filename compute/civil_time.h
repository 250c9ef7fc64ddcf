// Civil time to Julian day and the time argument.
#pragma once

#include <string>

#include "ground/chart_data.h"

namespace miradone {

// The Universal time of the birth clock time as a fraction of the civil day (may lie below 0 or
// above 1): the time zone and the 12-hour clock time, P.M. adding half a day.
double DayFraction(const BirthInstant& birth);

// Julian centuries from J1900 of the instant julianDayNumber + dayFraction - 0.5 (the day number
// counts from noon): the time argument of the engine and the sidereal time.
double CenturiesSince1900(double julianDayNumber, double dayFraction);

// Julian day number (the day beginning at noon) of a calendar date; dates after
// 15 October 1582 (counted in the Julian calendar) are Gregorian.
double CalendarJulianDay(int day, int month, int year);

// The calendar date of a Julian day number (the day that begins at noon): Gregorian from
// FIRST_GREGORIAN_JULIAN_DAY on, Julian before, so that CalendarJulianDay gives the number back.
struct CalendarDate {
  int day = 0, month = 0, year = 0;
  bool operator==(const CalendarDate&) const = default;
};
CalendarDate CalendarDateOfJulianDay(double julianDayNumber);

// The date a day prints as, of its Julian day number (the day that begins at noon): in the
// Gregorian calendar from 15 October 1582 (day 2299161) on, in the Julian calendar before. The
// day number must give a year that an int holds.
CalendarDate PrintedDateOfDayNumber(double dayNumber);

// "MM/DD/YY" of a Julian day (PrintedDateOfDayNumber of the day it falls in), so that a date the
// entry form reads as Julian prints as typed.
std::string JulianDayToDateText(double julianDay);

// First Julian day number computed as a Gregorian date (16 October 1582).
inline constexpr double FIRST_GREGORIAN_JULIAN_DAY = 2299162;
// First day of the Gregorian calendar (15 October 1582, the day after Julian 4 October).
inline constexpr double FIRST_GREGORIAN_CALENDAR_DAY = 2299161;

}  // namespace miradone

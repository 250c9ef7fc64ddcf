// Civil time to Julian day and the time argument.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "compute/civil_time.h"

namespace miradone {
namespace {

struct DateCase {
  int16_t day, month, year;
  double julianDayNumber;
};

constexpr DateCase DATE_CASES[] = {
    {1, 1, 2000, 2451545},   {2, 9, 1990, 2448137},   {31, 12, 1899, 2415020}, {29, 2, 2000, 2451604},
    {1, 3, 2000, 2451605},   {28, 2, 1900, 2415079},  {1, 3, 1900, 2415080},   {4, 10, 1582, 2299160},
    {15, 10, 1582, 2299171}, {16, 10, 1582, 2299162}, {31, 12, 1999, 2451544}, {1, 1, 1, 1721424},
    {31, 12, 9999, 5373484}, {1, 3, 1600, 2305508},   {28, 2, 2100, 2488128},  {1, 3, 2100, 2488129},
};

TEST(CivilTimeTest, JulianDayNumbers) {
  for (const DateCase& c : DATE_CASES) {
    EXPECT_EQ(CalendarJulianDay(c.day, c.month, c.year), c.julianDayNumber)
        << c.day << "." << c.month << "." << c.year;
  }
}

TEST(CivilTimeTest, CalendarChangeOf1582) {
  EXPECT_EQ(FIRST_GREGORIAN_JULIAN_DAY, CalendarJulianDay(16, 10, 1582));
  // 5 to 15 October 1582 counted in the Julian calendar overlap the first Gregorian days.
  EXPECT_EQ(CalendarJulianDay(5, 10, 1582), 2299161);
  EXPECT_EQ(CalendarJulianDay(17, 10, 1582), 2299163);
}

struct TimeCase {
  float time;
  bool pm;
  float zone;
  double dayFraction;
};

TEST(CivilTimeTest, DayFraction) {
  const TimeCase cases[] = {
      {12.00f, true, 0, 0.5},
      {12.00f, false, 0, 0},
      {12.30f, false, 0, 0.5 / 24},
      {12.17f, true, 0, 0.5 + (17.0 / 60) / 24},
      {11.30f, true, 8, 1.3125},  // the next Universal day
      {2.449f, false, 0, 2.75 / 24},
      {2.45f, true, 5, (5 + 2.75) / 24 + 0.5},
      {1.00f, false, -1, 0},
      {1.00f, false, -3, -2.0 / 24},
      {1.00f, false, 0, 1.0 / 24},
  };
  for (const TimeCase& c : cases) {
    const BirthInstant birth{c.time, c.pm, c.zone};
    EXPECT_NEAR(DayFraction(birth), c.dayFraction, 1e-12) << c.time << (c.pm ? " P.M." : " A.M.") << " zone " << c.zone;
  }
}

TEST(CivilTimeTest, TimeZoneIsDecimalHours) {
  const double f = DayFraction({1.00f, false, 5.30f});
  EXPECT_NEAR(f, (5.3 + 1) / 24, 1e-7);
  EXPECT_EQ(f, (static_cast<double>(5.30f) + 1) / 24);  // the zone's single value
}

TEST(CivilTimeTest, CenturiesSince1900) {
  const double noon = DayFraction({12.00f, true, 0});
  EXPECT_EQ(noon, 0.5);
  EXPECT_EQ(CenturiesSince1900(CalendarJulianDay(1, 1, 2000), noon), 1);
  EXPECT_EQ(CenturiesSince1900(CalendarJulianDay(31, 12, 1899), noon), 0);
  const double evening = DayFraction({11.30f, true, 8});
  EXPECT_NEAR(CenturiesSince1900(2451545, evening), (2451545 - 2415020 + 1.3125 - 0.5) / 36525, 1e-15);
}

TEST(JulianDayToDateText, GivesTheGregorianDateAsMonthDayYear) {
  struct Case {
    double julianDay;
    const char* text;
  };
  const Case cases[] = {
      {2451545, "01/01/00"},    // 1 January 2000
      {2449718, "12/31/94"},    // 31 December 1994
      {2451604, "02/29/00"},    // leap day 2000
      {2440588, "01/01/70"},    // 1 January 1970
      {2415021, "01/01/00"},    // 1 January 1900: only the last two digits of the year
      {2299161, "10/15/82"},    // 15 October 1582, the first Gregorian day
      {2451544.5, "01/01/00"},  // the day that begins at noon
      {2460676, "12/31/24"},    // 31 December 2024
  };
  for (const Case& c : cases) EXPECT_EQ(JulianDayToDateText(c.julianDay), c.text) << c.julianDay;
}

// Before the reform the day numbers print in the Julian calendar, which the entry form reads them
// in (the values from Meeus's formula for the Julian calendar).
TEST(JulianDayToDateText, DaysBeforeTheReformAreJulianDates) {
  struct Case {
    double julianDay;
    const char* text;
  };
  const Case cases[] = {
      {2299160, "10/04/82"},  // 4 October 1582, the last Julian day
      {2298960, "03/18/82"},  // 18 March 1582
      {2268992, "02/29/00"},  // 29 February 1500, a Julian leap day only
      {2086308, "01/01/00"},  // 1 January 1000
      {1721424, "01/01/01"},  // 1 January of the year 1
  };
  for (const Case& c : cases) EXPECT_EQ(JulianDayToDateText(c.julianDay), c.text) << c.julianDay;

  // Every date typed from the year 1000 to 4 October 1582 comes back as typed.
  const auto text = [](int day, int month, int year) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", month, day, year % 100);
    return std::string(buffer);
  };
  int checked = 0;
  for (int year = 1000; year <= 1582; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
      const int length = month == 2 ? (year % 4 == 0 ? 29 : 28) : shortMonth ? 30 : 31;
      for (int day = 1; day <= length && !(year == 1582 && (month > 10 || (month == 10 && day > 4))); ++day) {
        ASSERT_EQ(JulianDayToDateText(CalendarJulianDay(day, month, year)), text(day, month, year));
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 2299160 - 2086308 + 1);  // one each day
}

}  // namespace
}  // namespace miradone

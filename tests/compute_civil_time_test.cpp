// Civil time to Julian day, the time argument and the transit-date bookkeeping.
#include <gtest/gtest.h>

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

ProgramState StateWith(float time, const char* amPm, float zone) {
  ProgramState state;
  state.birthData.birthDay = 1;
  state.birthData.birthMonth = 1;
  state.birthData.birthYear = 2000;
  state.birthData.birthTime = time;
  state.birthData.birthAmPm = amPm;
  state.birthData.timeZone = zone;
  return state;
}

TEST(CivilTimeTest, JulianDayNumbers) {
  for (const DateCase& c : DATE_CASES) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
    EXPECT_EQ(CalendarJulianDay(c.day, c.month, c.year), c.julianDayNumber);
    ProgramState natal = StateWith(12.00f, "P.M.", 0);
    natal.birthData.birthDay = c.day;
    natal.birthData.birthMonth = c.month;
    natal.birthData.birthYear = c.year;
    natal.chartKind = CHART_NATAL;
    ComputeJulianDay(natal);
    EXPECT_EQ(natal.time.julianDayNumber, c.julianDayNumber);
    EXPECT_EQ(natal.time.interestJulianDay, 0);  // only a transit computation sets it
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
  const char* amPm;
  float zone;
  double dayFraction;
};

TEST(CivilTimeTest, DayFraction) {
  const TimeCase cases[] = {
      {12.00f, "P.M.", 0, 0.5},
      {12.00f, "A.M.", 0, 0},
      {12.30f, "A.M.", 0, 0.5 / 24},
      {12.17f, "P.M.", 0, 0.5 + (17.0 / 60) / 24},
      {11.30f, "P.M.", 8, 1.3125},  // the next Universal day
      {2.449f, "A.M.", 0, 2.75 / 24},
      {2.45f, "P.M.", 5, (5 + 2.75) / 24 + 0.5},
      {1.00f, "A.M.", -1, 0},
      {1.00f, "A.M.", -3, -2.0 / 24},
      {1.00f, "PM", 0, 1.0 / 24},  // anything but "P.M." counts as A.M.
      {1.00f, "p.m.", 0, 1.0 / 24},
  };
  for (const TimeCase& c : cases) {
    ProgramState state = StateWith(c.time, c.amPm, c.zone);
    ComputeJulianDay(state);
    EXPECT_NEAR(state.time.dayFraction, c.dayFraction, 1e-12) << c.time << " " << c.amPm << " zone " << c.zone;
  }
}

TEST(CivilTimeTest, TimeZoneIsDecimalHours) {
  ProgramState state = StateWith(1.00f, "A.M.", 5.30f);
  ComputeJulianDay(state);
  EXPECT_NEAR(state.time.dayFraction, (5.3 + 1) / 24, 1e-7);
  EXPECT_EQ(state.time.dayFraction, (static_cast<double>(5.30f) + 1) / 24);  // the zone's single value
}

TEST(CivilTimeTest, CenturiesSince1900) {
  ProgramState noon = StateWith(12.00f, "P.M.", 0);
  ComputeJulianDay(noon);
  EXPECT_EQ(noon.time.dayFraction, 0.5);
  EXPECT_EQ(noon.time.centuriesSince1900, 1);

  ProgramState epoch = StateWith(12.00f, "P.M.", 0);
  epoch.birthData.birthDay = 31;
  epoch.birthData.birthMonth = 12;
  epoch.birthData.birthYear = 1899;
  ComputeJulianDay(epoch);
  EXPECT_EQ(epoch.time.centuriesSince1900, 0);

  ProgramState evening = StateWith(11.30f, "P.M.", 8);
  ComputeJulianDay(evening);
  EXPECT_NEAR(evening.time.centuriesSince1900, (2451545 - 2415020 + 1.3125 - 0.5) / 36525, 1e-15);
}

ProgramState TransitState(int16_t day, int16_t month, int16_t year) {
  ProgramState state = StateWith(2.45f, "P.M.", 5);
  state.birthData.birthDay = 2;
  state.birthData.birthMonth = 9;
  state.birthData.birthYear = 1990;
  state.birthData.interestDay = day;
  state.birthData.interestMonth = month;
  state.birthData.interestYear = year;
  state.chartKind = CHART_TRANSIT;
  return state;
}

TEST(CivilTimeTest, TransitTakesTheDateOfInterestAndTheBirthClock) {
  ProgramState state = TransitState(1, 1, 2000);
  ComputeJulianDay(state);
  EXPECT_EQ(state.time.julianDayNumber, 2451545);
  EXPECT_EQ(state.time.interestJulianDay, 2451545);
  EXPECT_NEAR(state.time.dayFraction, (5 + 2.75) / 24 + 0.5, 1e-12);
}

TEST(CivilTimeTest, TransitListStepsOneDayPerComputation) {
  for (int16_t choice : {3, 4, 6}) {
    SCOPED_TRACE(choice);
    ProgramState state = TransitState(1, 1, 2000);
    ComputeJulianDay(state);  // at start-up menuChoice is 0: the date of interest
    const BirthData before = state.birthData;
    state.menuChoice = choice;
    for (int step = 1; step <= 3; ++step) {
      ComputeJulianDay(state);
      EXPECT_EQ(state.time.interestJulianDay, 2451545 + step);
      EXPECT_EQ(state.time.julianDayNumber, 2451545 + step);
    }
    EXPECT_EQ(state.birthData, before);  // the date fields never change
  }
}

TEST(CivilTimeTest, OtherMenuChoicesReturnToTheDateOfInterest) {
  for (int16_t choice : {0, 1, 2, 5, 7, 8, 9}) {
    ProgramState state = TransitState(2, 9, 1990);
    state.time.interestJulianDay = 2451545;  // left by an earlier transit list
    state.menuChoice = choice;
    ComputeJulianDay(state);
    EXPECT_EQ(state.time.interestJulianDay, 2448137) << choice;
    EXPECT_EQ(state.time.julianDayNumber, 2448137) << choice;
  }
}

TEST(CivilTimeTest, NatalComputationLeavesTheTransitDateAlone) {
  ProgramState state = TransitState(1, 1, 2000);
  state.chartKind = CHART_NATAL;
  state.menuChoice = 6;
  state.time.interestJulianDay = 2451600;
  ComputeJulianDay(state);
  EXPECT_EQ(state.time.julianDayNumber, 2448137);
  EXPECT_EQ(state.time.interestJulianDay, 2451600);
}

// A date of interest in the Julian calendar (up to 15 October 1582) is kept as the transit date
// and advanced day by day like any other; the count runs on into the Gregorian calendar.
TEST(CivilTimeTest, TransitBookkeepingAlsoForJulianCalendarDates) {
  const struct {
    int16_t day, month, year;
    double start;
  } cases[] = {{4, 10, 1582, 2299160}, {15, 10, 1582, 2299171}, {1, 1, 1000, 2086308}, {1, 1, 1, 1721424}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    ProgramState state = TransitState(c.day, c.month, c.year);
    ComputeJulianDay(state);
    EXPECT_EQ(state.time.interestJulianDay, c.start);
    EXPECT_EQ(state.time.julianDayNumber, c.start);
    state.menuChoice = 6;
    for (int step = 1; step <= 3; ++step) {
      ComputeJulianDay(state);
      EXPECT_EQ(state.time.interestJulianDay, c.start + step);
      EXPECT_EQ(state.time.julianDayNumber, c.start + step);
    }
  }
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

}  // namespace
}  // namespace miradone

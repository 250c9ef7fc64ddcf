// Charts moved in time: calendar dates of day numbers, the clock of an instant, the Midheaven's
// right ascension, the return searches and the progressed chart.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "chart/chart.h"
#include "chart/moved_charts.h"
#include "compute/angles.h"
#include "compute/civil_time.h"
#include "compute/houses.h"

namespace miradone {
namespace {

TEST(CalendarDateOfJulianDayTest, KnownDaysOfBothCalendars) {
  struct Case {
    double julianDayNumber;
    CalendarDate date;
  };
  // Meeus, Astronomical Algorithms, examples 7.a-7.c and table 7.A; the calendar reform's edges.
  const Case cases[] = {
      {2451545, {1, 1, 2000}},     {2415021, {1, 1, 1900}},      {2436116, {4, 10, 1957}},
      {1842713, {27, 1, 333}},     {2460388, {18, 3, 2024}},     {2299160, {4, 10, 1582}},
      {2299162, {16, 10, 1582}},   {1721424, {1, 1, 1}},         {2451604, {29, 2, 2000}},
      {2415079, {28, 2, 1900}},    {2415080, {1, 3, 1900}},      {5373484, {31, 12, 9999}},
  };
  for (const Case& c : cases) EXPECT_EQ(CalendarDateOfJulianDay(c.julianDayNumber), c.date) << c.julianDayNumber;
}

TEST(CalendarDateOfJulianDayTest, GivesCalendarJulianDayItsNumberBack) {
  // Every day around the reform, then every 97th day from year 1 to 9999.
  for (double j = FIRST_GREGORIAN_JULIAN_DAY - 400; j < FIRST_GREGORIAN_JULIAN_DAY + 400; ++j) {
    const CalendarDate d = CalendarDateOfJulianDay(j);
    ASSERT_EQ(CalendarJulianDay(d.day, d.month, d.year), j) << d.day << "." << d.month << "." << d.year;
  }
  for (double j = 1721424; j <= 5373484; j += 97) {
    const CalendarDate d = CalendarDateOfJulianDay(j);
    ASSERT_EQ(CalendarJulianDay(d.day, d.month, d.year), j) << d.day << "." << d.month << "." << d.year;
  }
}

TEST(ClockTimeAtTest, ZonesRoundingAndDayChanges) {
  struct Case {
    double julianDate, zoneHours;
    int resolution;
    ClockTime clock;
  };
  const Case cases[] = {
      {2451545.0, 0, 1, {{1, 1, 2000}, 12, 0, 0}},
      {2451545.0, 5, 1, {{1, 1, 2000}, 7, 0, 0}},          // five hours behind Greenwich
      {2451545.0, -10, 1, {{1, 1, 2000}, 22, 0, 0}},       // ten hours ahead
      {2451545.0, 13, 1, {{31, 12, 1999}, 23, 0, 0}},      // the day before
      {2451544.5 + 59.6 / 86400, 0, 60, {{1, 1, 2000}, 0, 1, 0}},
      {2451544.5 + 29.4 / 86400, 0, 60, {{1, 1, 2000}, 0, 0, 0}},
      {2451545.5 - 0.2 / 86400, 0, 1, {{2, 1, 2000}, 0, 0, 0}},  // rounds into the next day
      {2451545.5 - 0.2 / 86400, 5.5, 1, {{1, 1, 2000}, 18, 30, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockTimeAt(c.julianDate, c.zoneHours, c.resolution), c.clock) << c.julianDate << " " << c.zoneHours;
  }
}

TEST(ZoneHoursAtTest, TheRuleInForceAtTheInstant) {
  // New York: EST (5 hours behind) in January, EDT (4) in July; the change of 10 March 2024 at
  // 2:00 EST is 7:00 UT.
  const double jan = CalendarJulianDay(15, 1, 2024), jul = CalendarJulianDay(15, 7, 2024);
  const double change = CalendarJulianDay(10, 3, 2024) - 0.5 + 7.0 / 24;
  EXPECT_EQ(ZoneHoursAt("America/New_York", jan), 5.0f);
  EXPECT_EQ(ZoneHoursAt("America/New_York", jul), 4.0f);
  EXPECT_EQ(ZoneHoursAt("America/New_York", change - 60.0 / 86400), 5.0f);
  EXPECT_EQ(ZoneHoursAt("America/New_York", change + 60.0 / 86400), 4.0f);
  EXPECT_EQ(ZoneHoursAt("Asia/Kolkata", jan), -5.5f);
  EXPECT_EQ(ZoneHoursAt("Nowhere/Atlantis", jan), std::nullopt);
}

// The persons of the tests: the sample persons' birth data as the form keeps them.
struct Person {
  int day, month, year;
  BirthInstant birth;
};
const Person PERSONS[] = {
    {14, 7, 1972, {3.2f, true, 3, 58.27f, -34.36f, true}},
    {3, 11, 1975, {10.05f, false, -9, -139.46f, 35.41f, false}},
    {21, 1, 1983, {6.4f, false, -1, -3.24f, 6.27f, false}},
    {9, 5, 1961, {11.5f, true, -1, -13.24f, 52.31f, false}},
    {27, 6, 1990, {4.3f, true, -10, -151.12f, -33.52f, true}},
    {30, 12, 1947, {12.1f, false, 8, 118.15f, 34.03f, false}},
    {29, 2, 1980, {9.25f, true, -5.5f, -80.17f, 13.05f, false}},
    {5, 1, 1958, {7.55f, false, 1, 21.56f, 64.09f, false}},
};

Chart NatalOf(const Person& p) { return ComputeChart(p.birth, CalendarJulianDay(p.day, p.month, p.year)); }

// Body `point`'s longitude at a Julian date minus `target`, -180 < x <= 180.
double Offset(const BirthInstant& place, int point, double target, double julianDate) {
  const double d = Normalize360(ChartAtJulianDate(place, julianDate).longitude[static_cast<std::size_t>(point)] - target);
  return d > 180 ? d - 360 : d;
}

// No return (from behind the target to on or past it) between `from` and `before`, in steps of
// `step` days.
void ExpectNoReturnBetween(const BirthInstant& place, int point, double target, double from, double before,
                           double step) {
  double last = Offset(place, point, target, from);
  for (double t = from + step; t < before; t += step) {
    const double now = Offset(place, point, target, t);
    ASSERT_FALSE(last < 0 && now >= 0 && now - last < 180) << "an earlier return near " << t;
    last = now;
  }
}

TEST(SolarReturnTest, TheSunBackAtItsNatalPlaceNearTheBirthday) {
  for (const Person& p : PERSONS) {
    const Chart natal = NatalOf(p);
    for (const int year : {1, 1582, 1900, 2000, 2024, 2025, 2100, 9999}) {
      SCOPED_TRACE(std::to_string(p.year) + " returning in " + std::to_string(year));
      const std::optional<Chart> r = ComputeSolarReturn(p.birth, natal, p.day, p.month, year);
      ASSERT_TRUE(r.has_value());
      EXPECT_NEAR(Offset(p.birth, SUN, natal.longitude[SUN], JulianDateOf(*r)), 0, 1e-6);
      EXPECT_NEAR(r->longitude[SUN], natal.longitude[SUN], 1e-6);
      // The Gregorian leap days keep the return within two days of the birthday at the birth's
      // hour; the Julian calendar of the early years drifts from the tropical year.
      const double birthday = CalendarJulianDay(p.day, p.month, year) + natal.dayFraction - 0.5;
      if (year >= 1900 && year <= 2100) EXPECT_LT(std::fabs(JulianDateOf(*r) - birthday), 2);
      ExpectNoReturnBetween(p.birth, SUN, natal.longitude[SUN], birthday - 45, JulianDateOf(*r) - 1e-4, 0.25);
    }
  }
}

TEST(SolarReturnTest, TheChartIsCastAtTheGivenPlace) {
  const Person& p = PERSONS[0];
  const Chart natal = NatalOf(p);
  const BirthInstant elsewhere{0, false, 0, 74.00f, 40.43f, false};
  const std::optional<Chart> home = ComputeSolarReturn(p.birth, natal, p.day, p.month, 2024);
  const std::optional<Chart> away = ComputeSolarReturn(elsewhere, natal, p.day, p.month, 2024);
  ASSERT_TRUE(home && away);
  EXPECT_EQ(JulianDateOf(*home), JulianDateOf(*away));
  EXPECT_EQ(home->longitude, away->longitude);
  const double instant = JulianDateOf(*away);
  EXPECT_EQ(away->angles, ChartAtJulianDate(elsewhere, instant).angles);
  EXPECT_NE(away->angles.ascendant, home->angles.ascendant);
}

TEST(LunarReturnTest, TheFirstReturnOfTheMoonFromTheDate) {
  for (const Person& p : PERSONS) {
    const Chart natal = NatalOf(p);
    for (const double from : {CalendarJulianDay(18, 3, 2024) - 0.5, CalendarJulianDay(1, 1, 1850) - 0.3,
                              CalendarJulianDay(24, 12, 2026) - 0.5 + 5.5 / 24}) {
      SCOPED_TRACE(std::to_string(p.year) + " from " + std::to_string(from));
      const std::optional<Chart> r = ComputeLunarReturn(p.birth, natal, from);
      ASSERT_TRUE(r.has_value());
      const double instant = JulianDateOf(*r);
      EXPECT_NEAR(Offset(p.birth, MOON, natal.longitude[MOON], instant), 0, 1e-6);
      EXPECT_GE(instant, from);
      EXPECT_LT(instant - from, 27.6);  // the longest tropical month is shorter
      ExpectNoReturnBetween(p.birth, MOON, natal.longitude[MOON], from, instant - 1e-4, 0.02);
    }
  }
}

TEST(LunarReturnTest, AReturnAtTheStartIsTaken) {
  const Person& p = PERSONS[3];
  const Chart natal = NatalOf(p);
  const std::optional<Chart> r = ComputeLunarReturn(p.birth, natal, JulianDateOf(natal));
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(JulianDateOf(*r), JulianDateOf(natal), 1e-7);
}

TEST(ReturnTest, LongitudesThatAreNotNumbersFindNothing) {
  const Person& p = PERSONS[0];
  Chart natal = NatalOf(p);
  natal.longitude[SUN] = natal.longitude[MOON] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(ComputeSolarReturn(p.birth, natal, p.day, p.month, 2024).has_value());
  EXPECT_FALSE(ComputeLunarReturn(p.birth, natal, JulianDateOf(natal)).has_value());
}

TEST(RamcOfMidheavenTest, TurnsTheMidheavenBackIntoItsRightAscension) {
  for (const Person& p : PERSONS) {
    for (int days = 0; days < 400; days += 37) {
      const Chart chart = ComputeChart(p.birth, CalendarJulianDay(p.day, p.month, p.year) + days);
      const double ramc = RamcOfMidheaven(chart.angles.midheaven, chart.angles.epsilon);
      EXPECT_NEAR(std::remainder(ramc - chart.angles.ramc, 2 * PI), 0, 1e-9) << p.year << " + " << days;
      // The angles of that right ascension are the chart's own.
      const Angles again = AnglesAtRamc(p.birth, chart.angles.ramc, chart.angles.epsilon);
      EXPECT_EQ(again, chart.angles);
    }
  }
}

TEST(ProgressedChartTest, AtBirthTheProgressedChartIsTheNatalOne) {
  for (const Person& p : PERSONS) {
    const Chart natal = NatalOf(p);
    const ProgressedChart progressed = ComputeProgressedChart(p.birth, natal, natal.julianDayNumber);
    EXPECT_EQ(progressed.ageYears, 0);
    EXPECT_EQ(progressed.solarArc, 0);
    EXPECT_EQ(progressed.chart.longitude, natal.longitude);
    EXPECT_EQ(progressed.chart.house, natal.house) << p.year;
    // The Midheaven's way back to its right ascension goes through PI = 3.1415926535, 9e-11 below
    // the true value: the cusps keep some 1e-8 degrees of it.
    for (int k = 1; k <= 12; ++k) EXPECT_NEAR(progressed.chart.cusp[k], natal.cusp[k], 1e-7) << p.year << " cusp " << k;
  }
}

TEST(ProgressedChartTest, TheMidheavenMovesWithTheProgressedSun) {
  // Thirty years on, the progressed Sun is some thirty degrees further and the progressed chart
  // is the one of thirty days after birth; the Midheaven keeps its distance from the Sun.
  for (const Person& p : PERSONS) {
    const Chart natal = NatalOf(p);
    const double interest = natal.julianDayNumber + std::round(30 * TROPICAL_YEAR_DAYS);
    const ProgressedChart progressed = ComputeProgressedChart(p.birth, natal, interest);
    EXPECT_NEAR(progressed.ageYears, 30, 0.002);
    EXPECT_NEAR(JulianDateOf(progressed.chart) - JulianDateOf(natal), 30, 0.002);
    EXPECT_GT(progressed.solarArc, 28);
    EXPECT_LT(progressed.solarArc, 31);
    const double sunToMidheaven = Normalize360(natal.angles.midheaven - natal.longitude[SUN]);
    EXPECT_NEAR(Normalize360(progressed.chart.angles.midheaven - progressed.chart.longitude[SUN]), sunToMidheaven, 1e-9);
    EXPECT_NEAR(progressed.chart.cusp[1], progressed.chart.angles.midheaven, 1e-12);
    EXPECT_NEAR(progressed.chart.cusp[4], progressed.chart.angles.ascendant, 1e-12);
  }
}

}  // namespace
}  // namespace miradone

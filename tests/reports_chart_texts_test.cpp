// The aspects between two fixed charts and the text files of synastry, progressions and returns.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/moved_charts.h"
#include "compute/civil_time.h"
#include "reports/chart_texts.h"

namespace miradone {
namespace {

// Checks the aspects listed between two fixed charts and the wording of the synastry, return and
// progression texts. The pair tests use charts with a single placed body, or one computed chart
// against itself, and compare the formatted aspect lines. The text tests compute charts from one
// birth, pass them with a matching Person to the text functions, split the result with Lines and
// look for exact lines with Holds.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();  // a body that makes no aspect

// A chart whose only bodies with a place are the Sun and the Moon.
Chart SunAndMoon(double sun, double moon) {
  Chart chart;
  chart.longitude.fill(NONE);
  chart.longitude[SUN] = sun;
  chart.longitude[MOON] = moon;
  return chart;
}

// Neither chart moves, so the orb has no sign and a line never says applying or separating. The
// word "exact" depends on the rounded orb: 160.04 against 100 gives 0.0 and has it, 160.05 gives
// 0.1 and does not. The limit uses the unrounded separation, so 161.01 yields no line. Across 0
// degrees, 359.5 and 0.4 differ by 359.1, which folds to 0.9.
TEST(PairAspectTest, OrbsAndTheExactWordWithoutMotion) {
  struct Case {
    double firstSun, secondMoon;
    std::string line;  // empty: no aspect
  };
  const Case cases[] = {
      {100.5, 10, "SUN Square MOON (0.5 degree)"},
      {10, 100.5, "SUN Square MOON (0.5 degree)"},  // the same whichever stands ahead
      {160.04, 100, "SUN Sextile MOON (0.0 degree exact)"},
      {160.05, 100, "SUN Sextile MOON (0.1 degree)"},
      {161, 100, "SUN Sextile MOON (1.0 degree)"},
      {161.01, 100, ""},
      {10, 191, "SUN Opposite MOON (1.0 degree)"},
      {350, 10, ""},  // 20 degrees across 0
      {359.5, 0.4, "SUN Conjunct MOON (0.9 degree)"},
      {220.7, 100, "SUN Trine MOON (0.7 degree)"},
  };
  for (const Case& c : cases) {
    // The first chart has only a Sun and the second only a Moon, so Sun to Moon is the one pair
    // that can meet an aspect.
    const std::vector<PairAspect> list = ListPairAspects(SunAndMoon(c.firstSun, NONE), SunAndMoon(NONE, c.secondMoon));
    SCOPED_TRACE(std::to_string(c.firstSun) + " to " + std::to_string(c.secondMoon));
    if (c.line.empty()) {
      EXPECT_TRUE(list.empty());
      continue;
    }
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, SUN);
    EXPECT_EQ(list[0].second, MOON);
    EXPECT_EQ(PairAspectLineText(list[0]), c.line);
  }
}

TEST(PairAspectTest, AChartWithItselfHasEveryBodyConjunctItsOwnPlace) {
  const BirthInstant birth{3.2f, true, 3, 58.27f, -34.36f, true};
  const Chart chart = ComputeChart(birth, CalendarJulianDay(14, 7, 1972));
  const std::vector<PairAspect> list = ListPairAspects(chart, chart);
  int own = 0;
  for (const PairAspect& a : list) {
    // Different bodies can also form aspects within the chart; only the pairs of a body with
    // itself are checked here.
    if (a.first != a.second) continue;
    ++own;
    EXPECT_EQ(a.aspect, CONJUNCT);
    EXPECT_EQ(a.orb, 0);
    EXPECT_TRUE(a.exact);
    // Cuts off the body names at the opening bracket, so one expected text serves for every body.
    EXPECT_EQ(PairAspectLineText(a).substr(PairAspectLineText(a).find(" (")), " (0.0 degree exact)");
  }
  EXPECT_EQ(own, BODY_COUNT);
  // Every other pair is there in both orders: the list is symmetric.
  EXPECT_EQ((list.size() - BODY_COUNT) % 2, 0u);
  // In the report's order of the first body: the Sun's aspects first, Pluto's last.
  EXPECT_EQ(list.front().first, SUN);
}

// Repeats in display form the birth data that the tests pass as BirthInstant, such as -34.36 with
// the side SOUTH. Nothing ties the two together, so a change to one needs the same change in the
// other.
BirthData Person(const std::string& name) {
  BirthData b;
  b.personName = name;
  b.birthDateText = "14 JUL 1972";
  b.birthTime = 3.2f;
  b.birthAmPm = "P.M.";
  b.timeZone = 3;
  b.geoLongitude = 58.27f;
  b.geoLongitudeSide = "WEST";
  b.geoLatitude = -34.36f;
  b.geoLatitudeSide = "SOUTH";
  b.interestDateText = "18 MAR 2024";
  return b;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each step skips the two characters of CR LF. For "A\r\nB\r\n" start moves from 0 to 3 to 6,
  // the size of the text; a last line without its ending leaves start short of the size.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "a last line without CR LF";
  // A lone CR or LF does not split a line above, so it would remain inside one and is caught here.
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  // Compares whole lines, so a difference in indent or trailing blanks counts as a missing line.
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

TEST(ChartTextsTest, SynastryListsBothPersonsAndTheirAspects) {
  const BirthInstant birth{3.2f, true, 3, 58.27f, -34.36f, true};
  const Chart chart = ComputeChart(birth, CalendarJulianDay(14, 7, 1972));
  // Both persons share one chart, so each body meets its own place with an orb of 0.0 and the
  // expected aspect lines are known beforehand.
  const std::vector<std::string> lines = Lines(SynastryText(Person("ELENA VARGAS"), chart, Person("JOSÉ"), chart));
  EXPECT_TRUE(Holds(lines, "Outer ring: ELENA VARGAS  14 JUL 1972  3.20 P.M.  zone 3.00  58.27 WEST  34.36 SOUTH"));
  EXPECT_TRUE(Holds(lines, "Inner ring: JOSÉ  14 JUL 1972  3.20 P.M.  zone 3.00  58.27 WEST  34.36 SOUTH"));
  EXPECT_TRUE(Holds(lines, "Positions of JOSÉ"));
  EXPECT_TRUE(Holds(lines, "22 CAN 23   SUN"));
  EXPECT_TRUE(Holds(lines, "     SUN Conjunct SUN (0.0 degree exact)"));
  EXPECT_TRUE(Holds(lines, "     MOON Conjunct MOON (0.0 degree exact)"));
}

TEST(ChartTextsTest, ReturnNamesItsInstantZoneAndPlace) {
  const BirthInstant birth{3.2f, true, 3, 58.27f, -34.36f, true};
  const Chart natal = ComputeChart(birth, CalendarJulianDay(14, 7, 1972));
  // Noon UT of 1 January 2000, cast at New York with its winter zone.
  ReturnPlace where{"New York, New York, United States", {0, false, 0, 74.00f, 40.43f, false}, 5, true};
  // This is not a real return: on 1 January the Sun stands near 280 degrees, far from its natal
  // 112.3767. The text reports the chart it is given.
  const Chart chart = ChartAtJulianDate(where.place, 2451545.0);
  const std::vector<std::string> lines = Lines(ReturnText("SOLAR RETURN 2000", Person("ELENA VARGAS"), SUN, natal, chart, where));
  EXPECT_EQ(lines.front(), "SOLAR RETURN 2000");
  EXPECT_TRUE(Holds(lines, "Instant: 01 JAN 2000 12:00:00 UT"));
  EXPECT_TRUE(Holds(lines, "Local time: 01 JAN 2000 07:00:00, zone 5.00 hours behind Greenwich (the place's time zone "
                           "at the instant)"));
  EXPECT_TRUE(Holds(lines, "Place: 74.00 WEST  40.43 NORTH (New York, New York, United States)"));
  // The place is the natal one: 112.3767 less the 90 degrees where Cancer begins is 22.3767, and
  // 0.3767 of a degree is 22.6 minutes, rounded to 23.
  EXPECT_TRUE(Holds(lines, "Returns to the natal Sun at 22 CAN 23 (112.3767 degrees)"));
  EXPECT_TRUE(Holds(lines, "House cusps"));
}

TEST(ChartTextsTest, ProgressedNamesAgeArcAndAspects) {
  const BirthInstant birth{3.2f, true, 3, 58.27f, -34.36f, true};
  const Chart natal = ComputeChart(birth, CalendarJulianDay(14, 7, 1972));
  // Passing the birth day as the day of interest makes age and solar arc zero, so the progressed
  // chart matches the natal one. The 2024 date in the text comes from Person and does not enter
  // this calculation.
  const ProgressedChart progressed = ComputeProgressedChart(birth, natal, natal.julianDayNumber);
  const std::vector<std::string> lines = Lines(ProgressedText(Person("ELENA VARGAS"), natal, progressed));
  EXPECT_TRUE(Holds(lines, "Date of interest: 18 MAR 2024, age 0.0000 tropical years at the birth clock time"));
  // The birth time 3.2 means 3 hours 20 minutes, not 3.2 hours: P.M. makes it 15:20, and three
  // hours of zone give 18:20 UT.
  EXPECT_TRUE(Holds(lines, "Progressed instant: 14 JUL 1972 18:20:00 UT, 14 JUL 1972 15:20:00 at the birth zone"));
  EXPECT_TRUE(Holds(lines, "Solar arc: 0.0000 degrees (progressed Sun minus natal Sun)"));
  EXPECT_TRUE(Holds(lines, "     SUN Conjunct SUN (0.0 degree exact)"));
}

}  // namespace
}  // namespace miradone

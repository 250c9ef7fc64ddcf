// Program-wide state: the fixed-width name tables and the start-up state.
#include <gtest/gtest.h>

#include <string>

#include "ground/program_state.h"

namespace miradone {
namespace {

// Each table is one flat string cut into entries of equal width, numbered from 1. A single blank
// lost in a literal would shift the entries after it, so the total length is checked as well as
// the entries.
TEST(NameTablesTest, EveryEntryHasItsWidth) {
  // Widths and counts are written out as numbers here, independent of the program's width
  // constants, which are compared separately below.
  const struct {
    const char* name;
    std::string_view table;
    int width, entries;
  } tables[] = {
      {"POINT_LABELS", POINT_LABELS, 10, 15},      {"SIGN_ABBREVIATIONS", SIGN_ABBREVIATIONS, 3, 12},
      {"HOUSE_ORDINALS", HOUSE_ORDINALS, 4, 13},   {"ASPECT_NAMES", ASPECT_NAMES, 12, 6},
      {"MONTH_ABBREVIATIONS", MONTH_ABBREVIATIONS, 3, 12},
  };
  for (const auto& t : tables) {
    EXPECT_EQ(t.table.size(), static_cast<std::size_t>(t.width * t.entries)) << t.name;
    for (int k = 1; k <= t.entries; ++k) EXPECT_EQ(TableEntry(t.table, t.width, k).size(), static_cast<std::size_t>(t.width));
    // Entry numbers just outside the table, 0 and one past the last, must give an empty view
    // instead of neighbouring memory.
    EXPECT_TRUE(TableEntry(t.table, t.width, 0).empty()) << t.name;
    EXPECT_TRUE(TableEntry(t.table, t.width, t.entries + 1).empty()) << t.name;
  }
  EXPECT_EQ(POINT_LABEL_WIDTH, 10);
  EXPECT_EQ(SIGN_ABBREVIATION_WIDTH, 3);
  EXPECT_EQ(HOUSE_ORDINAL_WIDTH, 4);
  EXPECT_EQ(ASPECT_NAME_WIDTH, 12);
  EXPECT_EQ(MONTH_ABBREVIATION_WIDTH, 3);
}

TEST(NameTablesTest, PointLabelsAreTheTwoLiteralsConcatenated) {
  // Labels that fill all ten characters run straight into the next one, as in NORTH NODESOUTH
  // NODE; only the width separates them.
  const std::string expected = std::string("SUN       MERCURY   VENUS     MARS      JUPITER   SATURN    URANUS    NEPTUNE   ") +
                               "PLUTO     MOON      NORTH NODESOUTH NODEPART OF F.ASCENDANT MIDHEAVEN ";
  EXPECT_EQ(POINT_LABELS, expected);
  // The empty string at index 0 lets the point numbers, which start at 1, serve as indexes. The
  // array needs POINT_COUNT + 1 elements, or the loop below reads past its end.
  const char* labels[] = {"",           "SUN       ", "MERCURY   ", "VENUS     ", "MARS      ", "JUPITER   ",
                          "SATURN    ", "URANUS    ", "NEPTUNE   ", "PLUTO     ", "MOON      ", "NORTH NODE",
                          "SOUTH NODE", "PART OF F.", "ASCENDANT ", "MIDHEAVEN "};
  for (int p = 1; p <= POINT_COUNT; ++p) EXPECT_EQ(PointLabel(p), labels[p]) << p;
  EXPECT_EQ(PointLabel(MOON), "MOON      ");  // the Moon is point 10, after Pluto
  EXPECT_EQ(PointLabel(ASCENDANT), "ASCENDANT ");
}

TEST(NameTablesTest, HouseOrdinalsFollowTheCuspOrder) {
  // Cusp 1 belongs to the tenth house, so the first house comes fourth. The thirteenth entry is
  // four blanks and stands for no house.
  const char* ordinals[] = {"", "10TH", "11TH", "12TH", " 1ST", " 2ND", " 3RD", " 4TH",
                            " 5TH", " 6TH", " 7TH", " 8TH", " 9TH", "    "};
  for (int k = 1; k <= 13; ++k) EXPECT_EQ(HouseOrdinal(k), ordinals[k]) << k;
  // The cusp index and house number conversions agree with the ordinals, both ways.
  for (int k = 1; k <= 12; ++k) {
    // std::stoi skips leading blanks and stops at the first letter, so " 1ST" gives 1 and "10TH"
    // gives 10. The blank entry 13 would make it throw, which is why this loop ends at 12.
    EXPECT_EQ(std::stoi(std::string(HouseOrdinal(k))), HouseOfCusp(k)) << k;
    EXPECT_EQ(CuspOfHouse(HouseOfCusp(k)), k) << k;
  }
}

TEST(NameTablesTest, SignsAspectsMonthsAndBodies) {
  const char* signs[] = {"", "ARI", "TAU", "GEM", "CAN", "LEO", "VIR", "LIB", "SCO", "SAG", "CPR", "AQU", "PIS"};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(SignAbbreviation(k), signs[k]) << k;
  const char* months[] = {"", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(MonthAbbreviation(k), months[k]) << k;
  // Entry 1 is twelve blanks, so a missing aspect still takes up the full column width.
  const char* aspects[] = {"", "            ", "Conjunct    ", "Sextile     ", "Square      ", "Trine       ",
                           "Opposite    "};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(AspectName(k), aspects[k]) << k;
  EXPECT_EQ(AspectName(NO_ASPECT), "            ");
  EXPECT_EQ(AspectName(OPPOSITE), "Opposite    ");
  const char* bodies[] = {"", "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon"};
  // BODY_NAMES is indexed directly, with 1 as the Sun, and its names carry no padding, unlike the
  // entries of the fixed-width tables.
  for (int k = 1; k <= BODY_COUNT; ++k) EXPECT_EQ(BODY_NAMES[k], bodies[k]) << k;
}

TEST(ProgramStateTest, InitializeStateFillsTheSettings) {
  ProgramState state;
  // The setting is zero before the call, which shows that the 8 checked afterwards comes from
  // InitializeState and not from a default.
  EXPECT_EQ(state.settingsTable[WHEEL_ASPECT_ORB], 0);
  InitializeState(state);
  EXPECT_EQ(state.settingsTable[WHEEL_ASPECT_ORB], 8);
  EXPECT_EQ(state.settingsTable[DEFAULT_PERSON_RECORD], 1);
  EXPECT_EQ(state.settingsTable[PRINTED_TRANSIT_DAYS], 7);
  EXPECT_EQ(state.settingsTable[TRANSIT_JUPITER], 1);
  EXPECT_EQ(state.natalChart, Chart{});
  EXPECT_EQ(state.transitChart, Chart{});
  EXPECT_EQ(state.time.interestJulianDay, 0);
  EXPECT_EQ(state.reports.reportTarget, ReportTarget::Screen);
  EXPECT_FALSE(state.wheel.glyphsReady);
}

TEST(ProgramStateTest, Constants) {
  EXPECT_EQ(PI, 3.1415926535);
  EXPECT_EQ(ASTRONOMICAL_UNIT_KM, 149597870);
  // Rounded to single precision the constant grows to 3.14159274, so a PI declared as float would
  // fail the first check of this test.
  EXPECT_EQ(static_cast<double>(static_cast<float>(PI)), 3.1415927410125732);  // PI is not single
}

}  // namespace
}  // namespace miradone

// The natal data report: header lines, both position tables, on the screen and in a file.
#include <gtest/gtest.h>

#include "test_pc.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::CrLfLines;
using testing_support::ReadFile;
using testing_support::Row;
using testing_support::ScratchDirectory;
using testing_support::ScreenRow;

// Longitudes with their expected sign positions (the splitting examples of the placement rules
// and positions read off by hand).
struct Position {
  // In degrees, 30 to a sign: 45.5 is 15.5 degrees into the second sign, and the half degree is 30
  // minutes, so "15 TAU 30".
  double longitude;
  const char* text;
};
// Index by point number.
const Position NATAL[BODY_COUNT + 1] = {
    {0, ""},
    {45.5, "15 TAU 30"},     // Sun
    {359.999, "29 PIS 59"},  // Mercury: 60 minutes are held at 59
    {29.995, "29 ARI 59"},   // Venus: not carried into Taurus
    {32.0, " 2 TAU  0"},     // Mars
    {35 + 7.0 / 60, " 5 TAU  7"},  // Jupiter
    {0, " 0 ARI  0"},        // Saturn
    {215.25, " 5 SCO 15"},   // Uranus
    {269.5, "29 SAG 30"},    // Neptune
    {181.0, " 1 LIB  0"},    // Pluto
    {300.75, " 0 AQU 45"},   // Moon
};
// Minutes are rounded, not cut off: 271.8833 is 1.8833 degrees into its sign and 0.8833 * 60 =
// 52.998, which shows as 53. The values follow point numbers, as in NATAL, with entry 0 unused.
const Position TRANSIT[BODY_COUNT + 1] = {
    {0, ""},
    {280.3667, "10 CPR 22"}, {271.8833, " 1 CPR 53"}, {241.5667, " 1 SAG 34"}, {327.9667, "27 AQU 58"},
    {25.25, "25 ARI 15"},    {40.4, "10 TAU 24"},     {314.8, "14 AQU 48"},    {303.2, " 3 AQU 12"},
    {251.45, "11 SAG 27"},   {223.3167, "13 SCO 19"},
};
// Character p - 1 belongs to point p. The string serves twice: MakeState derives the retrograde
// flags from it, and PositionLine takes the expected mark from it.
const char* const NATAL_MARKS = " R   R         ";    // Mercury and Saturn retrograde
const char* const TRANSIT_MARKS = "    R          ";  // Jupiter retrograde

// The Moon has the last point number but comes second in the report. The tables above are indexed
// by point number, so rows go through this list.
constexpr int REPORT_ORDER[] = {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO};

ProgramState MakeState() {
  ProgramState state;
  // Comes before the assignments, so that the fields the tests do not name have their starting
  // values and the birth data below is not reset.
  InitializeState(state);
  BirthData& b = state.birthData;
  b.personName = "Ada Example";
  b.birthDateText = "05 MAR 1961";
  b.gmtTime = 7.3f;
  b.gmtAmPm = "PM";
  b.birthTime = 2.3f;
  b.birthAmPm = "P.M.";
  b.geoLatitude = 41.52f;
  b.geoLatitudeSide = "NORTH";
  b.geoLongitude = 87.39f;
  b.geoLongitudeSide = "WEST";
  for (int p = 1; p <= BODY_COUNT; ++p) {
    state.natalChart.longitude[p] = NATAL[p].longitude;
    state.transitChart.longitude[p] = TRANSIT[p].longitude;
  }
  for (int p = 1; p <= BODY_COUNT; ++p) {
    state.natalChart.retrograde[p] = NATAL_MARKS[p - 1] == 'R';
    state.transitChart.retrograde[p] = TRANSIT_MARKS[p - 1] == 'R';
  }
  state.time.interestJulianDay = 2451545;  // 1 January 2000
  return state;
}

// The 23-character position line: sign position, three blanks, the label, the mark.
std::string PositionLine(const Position& position, int point, const char* marks) {
  // The mark takes its place even when it is a blank. In a file that trailing blank is part of the
  // line, so the expected text has to contain it.
  return std::string(position.text) + "   " + std::string(PointLabel(point)) + marks[point - 1];
}

TEST(NatalReportScreen, HeaderTitlesAndBothColumnsStandWhereTheLayoutPutsThem) {
  // The one key answers the wait at the end of PrintPositionTables. The screen is cleared after
  // it, so the rows are read from the picture the front end kept and not from the live screen.
  TestPc t("x");
  ProgramState state = MakeState();
  OpenScreenReport(state, t.pc);
  PrintNatalHeader(state, t.pc);
  PrintPositionTables(state, t.pc);

  ASSERT_EQ(t.fe.Waits(), 1);  // the report waits for one key
  const std::string& screen = t.fe.TextScreens()[0];
  // The parts on the right end at column 79: 13 characters from column 67 in the first row, and 11
  // from column 69 in the second.
  EXPECT_EQ(ScreenRow(screen, 1), Row({{1, "Ada Example"}, {36, "05 MAR 1961"}, {67, "GMT = 7.30 PM"}}));
  EXPECT_EQ(ScreenRow(screen, 2), Row({{1, " 2.30 P.M."}, {35, " 41.52 NORTH"}, {69, " 87.39 WEST"}}));
  EXPECT_EQ(ScreenRow(screen, 3), Row({}));
  EXPECT_EQ(ScreenRow(screen, 4), Row({{1, "Natal positions"}, {36, "Transit Positions (01/01/00)"}}));
  EXPECT_EQ(ScreenRow(screen, 5), Row({}));
  // The ten bodies fill rows 6 to 15, natal at column 1 and transit at column 36. Row 16 must stay
  // empty.
  for (int k = 0; k < BODY_COUNT; ++k) {
    const int p = REPORT_ORDER[k];
    EXPECT_EQ(ScreenRow(screen, 6 + k),
              Row({{1, PositionLine(NATAL[p], p, NATAL_MARKS)}, {36, PositionLine(TRANSIT[p], p, TRANSIT_MARKS)}}))
        << "row " << 6 + k;
  }
  EXPECT_EQ(ScreenRow(screen, 16), Row({}));

  // After the key the screen is cleared.
  EXPECT_EQ(t.pc.text.RowUtf8(1), Row({}));
}

TEST(NatalReportScreen, AFarEasternLongitudeKeepsEveryRowInPlace) {
  TestPc t("x");
  ProgramState state = MakeState();
  // With the sign and three digits the longitude part is 12 characters long. It has to start at
  // column 68 to end at column 79 as before, and the rows below must not move.
  state.birthData.geoLongitude = -139.46f;
  state.birthData.geoLongitudeSide = "EAST";
  OpenScreenReport(state, t.pc);
  PrintNatalHeader(state, t.pc);
  PrintPositionTables(state, t.pc);
  const std::string& screen = t.fe.TextScreens()[0];
  EXPECT_EQ(ScreenRow(screen, 2), Row({{1, " 2.30 P.M."}, {35, " 41.52 NORTH"}, {68, "-139.46 EAST"}}));
  EXPECT_EQ(ScreenRow(screen, 3), Row({}));
  EXPECT_EQ(ScreenRow(screen, 4), Row({{1, "Natal positions"}, {36, "Transit Positions (01/01/00)"}}));
}

TEST(NatalReportScreen, ColoursOfTheHeaderTitlesAndPositions) {
  TestPc t;
  ProgramState state = MakeState();
  OpenScreenReport(state, t.pc);
  PrintNatalHeader(state, t.pc);
  EXPECT_THROW(PrintPositionTables(state, t.pc), CtrlBreak);  // no key: the screen stays as drawn
  const TextScreen& text = t.pc.text;
  EXPECT_EQ(text.CellAt(1, 1).attribute, MakeAttribute(15, 0));
  // Column 2 is used because the time begins with a blank: the first visible character of " 2.30
  // P.M." stands there.
  EXPECT_EQ(text.CellAt(2, 2).attribute, MakeAttribute(11, 0));
  EXPECT_EQ(text.CellAt(4, 1).attribute, MakeAttribute(10, 0));
  EXPECT_EQ(text.CellAt(4, 36).attribute, MakeAttribute(10, 0));
  EXPECT_EQ(text.CellAt(6, 1).attribute, MakeAttribute(14, 0));
  // The last row of the transit column; together with row 6 of the natal column it covers the
  // opposite corners of the tables.
  EXPECT_EQ(text.CellAt(15, 36).attribute, MakeAttribute(14, 0));
}

TEST(NatalReportFile, TheTablesFollowOneAnotherLineByLine) {
  ScratchDirectory dir;
  // The keys are the file name typed at the prompt of OpenFileReport, ended by a line feed.
  TestPc t("natal.txt\n");
  ProgramState state = MakeState();
  ASSERT_TRUE(OpenFileReport(state, t.pc));
  // Taken after the file is opened, because the prompt for the name may itself wait for keys.
  const int waitsBefore = t.fe.Waits();
  PrintNatalHeader(state, t.pc);
  PrintPositionTables(state, t.pc);
  // The report must be closed before it is read back, so that buffered output has reached the
  // file.
  ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
  EXPECT_EQ(t.fe.Waits(), waitsBefore);  // no key is awaited off the screen

  // The runs of blanks reproduce the screen columns: 11 + 24 characters put the date at column 36,
  // and 11 + 20 more put the GMT part at column 67.
  std::string expected = CrLfLines({
      "Ada Example" + std::string(24, ' ') + "05 MAR 1961" + std::string(20, ' ') + "GMT = 7.30 PM",
      " 2.30 P.M." + std::string(24, ' ') + " 41.52 NORTH" + std::string(22, ' ') + " 87.39 WEST",
      "",
      "Natal positions",
      "",
  });
  // A file has the two tables one below the other, each under its own title, where the screen has
  // them side by side.
  for (int p : REPORT_ORDER) expected += PositionLine(NATAL[p], p, NATAL_MARKS) + "\r\n";
  expected += CrLfLines({"", "Transit Positions (01/01/00)", ""});
  for (int p : REPORT_ORDER) expected += PositionLine(TRANSIT[p], p, TRANSIT_MARKS) + "\r\n";
  EXPECT_EQ(ReadFile("natal.txt"), expected);
}

// Approximate cusps are said in the report, on the screen and in a file; exact ones are not.
TEST(NatalReportFile, ApproximateCuspsAreNoted) {
  for (bool approximate : {false, true}) {
    ScratchDirectory dir;
    TestPc t("report.txt\n");
    ProgramState state = MakeState();
    // For the file, the flag is set on the transit chart alone, and that must be enough to bring
    // the note.
    state.transitChart.housesApproximate = approximate;
    ASSERT_TRUE(OpenFileReport(state, t.pc));
    PrintNatalHeader(state, t.pc);
    PrintPositionTables(state, t.pc);
    t.pc.channels.CloseAll();
    const std::string text = ReadFile("report.txt");
    EXPECT_EQ(text.find(HIGH_LATITUDE_NOTE[0]) != std::string::npos, approximate);
    EXPECT_EQ(text.find(std::string(HIGH_LATITUDE_NOTE[1]) + "\r\n") != std::string::npos, approximate);

    TestPc screen("x");
    // state still carries the transit flag from above, so on the screen both charts are marked, or
    // neither is.
    state.natalChart.housesApproximate = approximate;
    OpenScreenReport(state, screen.pc);
    PrintPositionTables(state, screen.pc);
    ASSERT_EQ(screen.fe.TextScreens().size(), 1u);
    // The tables end at row 15 and row 16 stays blank, so the note begins at row 17.
    EXPECT_EQ(ScreenRow(screen.fe.TextScreens()[0], 17), approximate ? Row({{1, std::string(HIGH_LATITUDE_NOTE[0])}}) : Row({}));
  }
}

TEST(NatalReportFile, HeaderEdgeCases) {
  struct Case {
    const char* what;
    std::string name;
    const char* gmtAmPm;
    float latitude, longitude;
    const char* latitudeSide;
    const char* longitudeSide;
    std::vector<std::string> lines;
  };
  const std::string longName = "Bartholomew Maximilian Featherstonehaugh";  // 40 characters
  // A part whose column has already been passed goes to the next line: the name of 40 characters
  // is beyond column 36, so the date follows on a new line after 35 blanks. The long GMT part has
  // 22 characters and starts at column 58, which again makes it end at column 79.
  const Case cases[] = {
      {"a name past column 35 pushes the date to the next line",
       longName, "AM", 41.52f, 87.39f, "NORTH", "WEST",
       {longName, std::string(35, ' ') + "05 MAR 1961" + std::string(20, ' ') + "GMT = 7.30 AM",
        " 2.30 P.M." + std::string(24, ' ') + " 41.52 NORTH" + std::string(22, ' ') + " 87.39 WEST"}},
      {"a long GMT day word starts the GMT part at column 58",
       "Ada Example", "PM-PREV DAY", 41.52f, 87.39f, "NORTH", "WEST",
       {"Ada Example" + std::string(24, ' ') + "05 MAR 1961" + std::string(11, ' ') + "GMT = 7.30 PM-PREV DAY",
        " 2.30 P.M." + std::string(24, ' ') + " 41.52 NORTH" + std::string(22, ' ') + " 87.39 WEST"}},
      {"south and east keep their minus signs",
       "Ada Example", "AM-NEXT DAY", -33.55f, -2.2f, "SOUTH", "EAST",
       {"Ada Example" + std::string(24, ' ') + "05 MAR 1961" + std::string(11, ' ') + "GMT = 7.30 AM-NEXT DAY",
        " 2.30 P.M." + std::string(24, ' ') + "-33.55 SOUTH" + std::string(22, ' ') + " -2.20 EAST"}},
      {"100 degrees east and more start a column earlier and still end at column 79",
       "Ada Example", "AM", 35.41f, -139.46f, "NORTH", "EAST",
       {"Ada Example" + std::string(24, ' ') + "05 MAR 1961" + std::string(20, ' ') + "GMT = 7.30 AM",
        " 2.30 P.M." + std::string(24, ' ') + " 35.41 NORTH" + std::string(21, ' ') + "-139.46 EAST"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory and machine, so no header file or open channel is carried
    // over from the case before.
    ScratchDirectory dir;
    TestPc t("header.txt\n");
    ProgramState state = MakeState();
    state.birthData.personName = c.name;
    state.birthData.gmtAmPm = c.gmtAmPm;
    state.birthData.geoLatitude = c.latitude;
    state.birthData.geoLongitude = c.longitude;
    state.birthData.geoLatitudeSide = c.latitudeSide;
    state.birthData.geoLongitudeSide = c.longitudeSide;
    ASSERT_TRUE(OpenFileReport(state, t.pc));
    PrintNatalHeader(state, t.pc);
    ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\r\n";
    EXPECT_EQ(ReadFile("header.txt"), expected) << c.what;
  }
}

}  // namespace
}  // namespace miradone

// The transit list: the day loop, the interpretation lookup with its faults, the windows on the
// screen, M for more days, and the stepping of the transit chart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "test_pc.h"
#include "ground/data_files.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::CrLfLines;
using testing_support::PrepareKnownPerson;
using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::ScreenRow;
using testing_support::WriteAllInterpretations;
using testing_support::WriteFile;

const std::string HEADING = "TRANSITING PLANET ASPECTS TO NATAL PLANETS";
const std::string PROMPT = "Hit 'M' for more dates OR any key to continue";

// An aspect line as the list writes it: from column 6, the ending padded to 21 characters.
std::string AspectLine(const std::string& text, const std::string& ending) {
  std::string padded = ending;
  padded.resize(21, ' ');
  return "     " + text + " " + padded;
}

// Row r of a recorded screen as code page 437 bytes, so that columns are byte positions.
std::string Cp437Row(const std::string& screen, int r) { return Utf8ToCp437(ScreenRow(screen, r)); }
std::string TextAt(const std::string& screen, int row, int column, std::size_t length) {
  return Cp437Row(screen, row).substr(static_cast<std::size_t>(column - 1), length);
}

std::vector<std::string> NumberedLines(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back(stem + " " + std::to_string(k) + ".");
  return lines;
}

// ---------------------------------------------------------------------------------------------
// A day chosen by hand: transits clustered between 100 and 128 degrees, so that every natal
// point aspects at most the one transiting planet it was placed against.

struct HandDay {
  ScratchDirectory dir;
  TestPc t;
  ProgramState state;
  const std::string longLine = "A text line that is longer than the text window is wide, so that the window "
                               "has to break it somewhere.";  // 104 characters
  const std::vector<std::string> jupiterText = NumberedLines("Jupiter text line", 25);
  InterpretationTexts texts;

  HandDay() {
    PrepareKnownPerson(state);
    state.reports.interpretationDirectory = dir.Path().string();
    const double transit[] = {0, 100, 107, 114, 121, 128};
    for (int p = SUN; p <= JUPITER; ++p) state.transitChart.longitude[p] = transit[p];
    for (int p = SATURN; p <= MOON; ++p) state.transitChart.longitude[p] = 0;  // not transiting
    Chart& natal = state.natalChart;
    for (int p = 1; p <= BODY_COUNT; ++p) natal.longitude[p] = 145;  // 17 to 45 degrees from all
    natal.longitude[MOON] = 100.5;    // Sun conjunct, 0.5 applying
    natal.longitude[VENUS] = 160;     // Sun sextile, exact
    natal.longitude[MARS] = 197;      // Mercury square, exact
    natal.longitude[JUPITER] = 234;   // Venus trine, exact
    natal.longitude[SATURN] = 301;    // Mars opposite, exact
    natal.longitude[URANUS] = 128.3;  // Jupiter conjunct, 0.3 applying

    // SUN.TXT: a key with a trailing blank does not match; an indented key does; a line of
    // blanks does not end a text; an interpretation may have no lines at all.
    WriteFile("SUN.TXT", CrLfLines({"Lines before the first record are skipped, \"quotes\", commas.",
                                    "Sun Conjunct Moon ", "Wrong record.", "",
                                    "   Sun Conjunct Moon", "First line, with a comma.", "   ",
                                    "  Indented third line.", longLine, "",
                                    "Sun Sextile Venus", ""}));
    // MERCURY.TXT is missing; VENUS.TXT lacks the key; MARS.TXT ends inside the record.
    WriteFile("VENUS.TXT", CrLfLines({"Venus Trine Mars", "Not this one.", ""}));
    WriteFile("MARS.TXT", CrLfLines({"Mars Opposite Saturn", "Cut short line one.", "Cut short line two."}));
    std::string jupiter = "Jupiter Conjunct Uranus\r\n";
    for (const std::string& line : jupiterText) jupiter += line + "\r\n";
    WriteFile("JUPITER.TXT", jupiter + "\r\n");
  }
};

TEST(TransitListFile, OneDayWithEveryKindOfInterpretationFault) {
  HandDay day;
  ProgramState& state = day.state;
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 1;
  day.t.fe.AddKeys("transits.txt\n");
  ASSERT_TRUE(OpenFileReport(state, day.t.pc));
  const int waitsBefore = day.t.fe.Waits();
  const Chart transitDay = state.transitChart;
  ListTransitAspects(state, day.t.pc, day.texts);
  ASSERT_TRUE(day.t.pc.channels.Close(REPORT_CHANNEL));
  EXPECT_EQ(day.t.fe.Waits(), waitsBefore);

  std::string expected = CrLfLines({
      "",
      std::string(19, ' ') + HEADING,
      "",
      "     01/01/00",
      "",
      AspectLine("SUN Sextile VENUS (0.0 degree", "exact)"),
      "",
      AspectLine("SUN Conjunct MOON (0.5 degree", "applying)"),
      "First line, with a comma.",
      "   ",
      "  Indented third line.",
      day.longLine,
      "",
      AspectLine("MERCURY Square MARS (0.0 degree", "exact)"),
      "No interpretation: the file MERCURY.TXT was not found.",
      "",
      AspectLine("VENUS Trine JUPITER (0.0 degree", "exact)"),
      "No interpretation of Venus Trine Jupiter in VENUS.TXT.",
      "",
      AspectLine("MARS Opposite SATURN (0.0 degree", "exact)"),
      "Cut short line one.",
      "Cut short line two.",
      "",
      AspectLine("JUPITER Conjunct URANUS (0.3 degree", "applying)"),
  });
  for (const std::string& line : day.jupiterText) expected += line + "\r\n";  // all 25, none lost
  expected += CrLfLines({"", ""});
  EXPECT_EQ(ReadFile("transits.txt"), expected);

  // The day's last interpretation as the list found it, and the next day computed.
  const TransitListDay listed =
      ListTransitDays(BirthInstantOf(state.birthData), state.natalChart, transitDay, 1, TransitListOptionsOf(state),
                      day.texts)
          .front();
  ASSERT_FALSE(listed.aspects.empty());
  EXPECT_EQ(listed.aspects.back().interpretation.key, "Jupiter Conjunct Uranus");
  EXPECT_EQ(listed.aspects.back().interpretation.lines, day.jupiterText);
  EXPECT_EQ(state.time.interestJulianDay, 2451546);
  EXPECT_EQ(state.transitChart, ComputeChart(BirthInstantOf(state.birthData), 2451546));
}

TEST(TransitListScreen, WindowsPromptsAndKeysForEveryAspectOfTheDay) {
  HandDay day;
  ProgramState& state = day.state;
  const Chart transitBefore = state.transitChart;
  OpenScreenReport(state, day.t.pc);
  // One key per aspect; the 25 Jupiter lines take two pages, the last key (x) ends the list.
  day.t.fe.AddKeys("MMMMMax");
  const std::size_t descriptors = test_support::OpenDescriptorCount();
  ListTransitAspects(state, day.t.pc, day.texts);
  const auto& screens = day.t.fe.TextScreens();
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(day.t.fe.KeysLeft(), 0u);

  for (const std::string& screen : screens) {
    EXPECT_EQ(TextAt(screen, 2, 19, HEADING.size()), HEADING);
    EXPECT_EQ(TextAt(screen, 4, 6, 8), "01/01/00");
  }
  // Sun sextile Venus: no text, a window of the minimum height 3 (rows 7 to 9).
  const std::string& sextile = screens[0];
  const std::string sextileLine = AspectLine("SUN Sextile VENUS (0.0 degree", "exact)");
  EXPECT_EQ(TextAt(sextile, 6, 1, sextileLine.size()), sextileLine);
  EXPECT_EQ(TextAt(sextile, 7, 3, 1), "\xC9");
  EXPECT_EQ(TextAt(sextile, 8, 3, 76), "\xBA" + std::string(74, ' ') + "\xBA");
  EXPECT_EQ(TextAt(sextile, 9, 3, 1), "\xC8");
  EXPECT_EQ(TextAt(sextile, 23, 18, PROMPT.size()), PROMPT);

  // Sun conjunct Moon: leading blanks removed, the long line broken at a blank within 72.
  const std::string& conjunct = screens[1];
  EXPECT_EQ(TextAt(conjunct, 6, 6, 43), "SUN Conjunct MOON (0.5 degree applying)    ");
  const std::vector<std::string> shown = {
      "First line, with a comma.", "", "Indented third line.",
      "A text line that is longer than the text window is wide, so that the",
      "window has to break it somewhere."};
  for (std::size_t k = 0; k < shown.size(); ++k) {
    EXPECT_EQ(TextAt(conjunct, 8 + static_cast<int>(k), 6, 72), shown[k] + std::string(72 - shown[k].size(), ' '))
        << "row " << 8 + k;
  }
  EXPECT_EQ(TextAt(conjunct, 8 + static_cast<int>(shown.size()), 3, 1), "\xC8");

  // Faults are explained in the window and the list goes on.
  EXPECT_EQ(TextAt(screens[2], 6, 6, 35), "MERCURY Square MARS (0.0 degree exa");
  EXPECT_EQ(TextAt(screens[2], 8, 6, 54), "No interpretation: the file MERCURY.TXT was not found.");
  EXPECT_EQ(TextAt(screens[3], 8, 6, 54), "No interpretation of Venus Trine Jupiter in VENUS.TXT.");
  EXPECT_EQ(TextAt(screens[4], 8, 6, 19), "Cut short line one.");
  EXPECT_EQ(TextAt(screens[4], 9, 6, 19), "Cut short line two.");

  // 25 lines: pages of 13 that stay clear of the prompt window, the last with the usual prompt.
  EXPECT_EQ(TextAt(screens[5], 8, 6, 22), "Jupiter text line 1.  ");
  EXPECT_EQ(TextAt(screens[5], 20, 6, 22), "Jupiter text line 13. ");
  EXPECT_EQ(TextAt(screens[5], 21, 3, 1), "\xC8");
  EXPECT_EQ(TextAt(screens[5], 23, 18, 36), "Hit any key for the rest of the text");
  EXPECT_EQ(TextAt(screens[6], 8, 6, 21), "Jupiter text line 14.");
  EXPECT_EQ(TextAt(screens[6], 19, 6, 21), "Jupiter text line 25.");
  EXPECT_EQ(TextAt(screens[6], 20, 3, 1), "\xC8");
  EXPECT_EQ(TextAt(screens[6], 23, 18, PROMPT.size()), PROMPT);

  // x at the last interpretation ends the list on this day; the windows are gone.
  EXPECT_EQ(state.time.interestJulianDay, 2451545);
  EXPECT_EQ(state.transitChart, transitBefore);
  EXPECT_EQ(day.t.pc.windows.OpenCount(), 0);
  EXPECT_EQ(test_support::OpenDescriptorCount(), descriptors);  // every interpretation file closed
  EXPECT_EQ(day.t.pc.text.RowUtf8(6), std::string(80, ' '));
  // The last pairs of the day have no aspect: the screen is cleared in the aspect line's colours.
  EXPECT_EQ(day.t.pc.text.CellAt(6, 1).attribute, MakeAttribute(LIGHT_CYAN, BLUE));
}

// An interpretation file edited in UTF-8 and one from the PC in CP437: both are read into the
// report as UTF-8 and shown on the screen in CP437, wrapped by characters.
TEST(TransitListFile, InterpretationFilesInUtf8AndCp437) {
  const std::string utf8Line = "Zo\u00EB\u2019s caf\u00E9 \u2013 \u0141\u00F3d\u017A.";
  const std::string wrapped = std::string(65, 'a') + " \u00E9\u00E9\u00E9\u00E9\u00E9\u00E9 b";  // 74 characters
  for (const bool onScreen : {false, true}) {
    SCOPED_TRACE(onScreen ? "screen" : "file");
    HandDay day;
    WriteFile("SUN.TXT", CrLfLines({"Sun Conjunct Moon", utf8Line, wrapped, "", "Sun Sextile Venus", ""}));
    WriteFile("MARS.TXT", CrLfLines({"Mars Opposite Saturn", "Caf\x82 \xC9\xCD\xBB.", ""}));
    ProgramState& state = day.state;
    state.settingsTable[PRINTED_TRANSIT_DAYS] = 1;
    if (!onScreen) {
      day.t.fe.AddKeys("transits.txt\n");
      ASSERT_TRUE(OpenFileReport(state, day.t.pc));
      ListTransitAspects(state, day.t.pc, day.texts);
      ASSERT_TRUE(day.t.pc.channels.Close(REPORT_CHANNEL));
      const std::string report = ReadFile("transits.txt");
      EXPECT_NE(report.find("\r\n" + utf8Line + "\r\n" + wrapped + "\r\n"), std::string::npos);
      EXPECT_NE(report.find("\r\nCaf\u00E9 \u2554\u2550\u2557.\r\n"), std::string::npos);
      continue;
    }
    OpenScreenReport(state, day.t.pc);
    day.t.fe.AddKeys("MMMMMax");
    ListTransitAspects(state, day.t.pc, day.texts);
    const auto& screens = day.t.fe.TextScreens();
    ASSERT_EQ(screens.size(), 7u);
    EXPECT_EQ(TextAt(screens[1], 8, 6, 30), "Zo\x89's caf\x82 - L\xA2" "dz." + std::string(12, ' '));
    // 74 characters (80 bytes) break at the blank before "b", not before the accented word.
    EXPECT_EQ(TextAt(screens[1], 9, 6, 72), std::string(65, 'a') + " " + std::string(6, '\x82'));
    EXPECT_EQ(TextAt(screens[1], 10, 6, 2), "b ");
    EXPECT_EQ(TextAt(screens[4], 8, 6, 9), "Caf\x82 \xC9\xCD\xBB.");
  }
}

TEST(TransitListScreen, TheKeyAtTheLastInterpretationOfTheDayCounts) {
  // A key other than M early in the day does not end the list; an M at the end goes on.
  HandDay day;
  ProgramState& state = day.state;
  OpenScreenReport(state, day.t.pc);
  day.t.fe.AddKeys("xyzuvam");  // lower-case m at the last one
  EXPECT_THROW(ListTransitAspects(state, day.t.pc, day.texts), CtrlBreak);  // a later day waits for keys
  EXPECT_EQ(day.t.fe.TextScreens().size(), 8u);
  EXPECT_GT(state.time.interestJulianDay, 2451545);
}

TEST(TransitListScreen, TheLongestTextThatFitsAboveThePromptIsShownWhole) {
  // 13 lines end the text window's frame at row 21, just above the prompt window; one line
  // more is paged.
  const std::string bottomFrame = "\xC8" + std::string(74, '\xCD') + "\xBC";
  const std::string promptTop = "\xC9" + std::string(47, '\xCD') + "\xBB";
  for (const int lines : {13, 14}) {
    SCOPED_TRACE(lines);
    HandDay day;
    const std::vector<std::string> text = NumberedLines("Jupiter text line", lines);
    std::string jupiter = "Jupiter Conjunct Uranus\r\n";
    for (const std::string& line : text) jupiter += line + "\r\n";
    WriteFile("JUPITER.TXT", jupiter + "\r\n");
    OpenScreenReport(day.state, day.t.pc);
    day.t.fe.AddKeys(lines == 13 ? "xxxxxx" : "xxxxxax");
    ListTransitAspects(day.state, day.t.pc, day.texts);
    EXPECT_EQ(day.t.fe.KeysLeft(), 0u);
    const auto& screens = day.t.fe.TextScreens();
    ASSERT_EQ(screens.size(), lines == 13 ? 6u : 7u);

    const std::string& first = screens[5];
    for (int k = 1; k <= 13; ++k) {
      EXPECT_EQ(TextAt(first, 7 + k, 6, 22), text[static_cast<std::size_t>(k - 1)] +
                                                 std::string(22 - text[static_cast<std::size_t>(k - 1)].size(), ' '))
          << "row " << 7 + k;
    }
    EXPECT_EQ(Cp437Row(first, 21), "  " + bottomFrame + "  ");
    EXPECT_EQ(Cp437Row(first, 22), std::string(15, ' ') + promptTop + std::string(16, ' '));
    EXPECT_EQ(TextAt(first, 23, 18, 45), lines == 13 ? PROMPT : "Hit any key for the rest of the text         ");
    if (lines == 14) {
      EXPECT_EQ(TextAt(screens[6], 8, 6, 22), "Jupiter text line 14. ");
      EXPECT_EQ(Cp437Row(screens[6], 9), "  " + bottomFrame + "  ");
      EXPECT_EQ(TextAt(screens[6], 23, 18, PROMPT.size()), PROMPT);
    }
  }
}

TEST(TransitListScreen, AnEmptyInterpretationFileStopsForAKeyWithItsNotice) {
  ScratchDirectory dir;
  for (const char* file : {"SUN.TXT", "MERCURY.TXT", "VENUS.TXT", "MARS.TXT", "JUPITER.TXT"}) WriteFile(file, "");
  ProgramState state;
  PrepareKnownPerson(state);
  state.reports.interpretationDirectory = dir.Path().string();
  // One aspect on the first day and none after it: natal points that no computed longitude
  // can reach, so that a list that never stopped at the aspect would give up after a year
  // instead of running on.
  for (int n = 1; n <= BODY_COUNT; ++n) state.natalChart.longitude[n] = std::nan("");
  state.natalChart.longitude[MOON] = 1000;
  state.transitChart.longitude[SUN] = 1000;

  TestPc t("x");
  InterpretationTexts texts;
  OpenScreenReport(state, t.pc);
  const std::size_t descriptors = test_support::OpenDescriptorCount();
  ListTransitAspects(state, t.pc, texts);
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);
  const std::string& screen = t.fe.TextScreens()[0];
  EXPECT_EQ(TextAt(screen, 2, 19, HEADING.size()), HEADING);
  EXPECT_EQ(TextAt(screen, 4, 6, 8), "01/01/00");
  EXPECT_EQ(TextAt(screen, 6, 6, 36), "SUN Conjunct MOON (0.0 degree exact)");
  EXPECT_EQ(TextAt(screen, 8, 6, 46), "No interpretation: the file SUN.TXT is empty. ");
  EXPECT_EQ(TextAt(screen, 23, 18, PROMPT.size()), PROMPT);
  // The key other than M ends the list on the first day.
  EXPECT_EQ(state.time.interestJulianDay, 2451545);
  EXPECT_EQ(t.pc.windows.OpenCount(), 0);
  EXPECT_EQ(test_support::OpenDescriptorCount(), descriptors);
}

TEST(TransitListFile, WithoutJupiterItsFileIsNeverReadAndAnEmptyFileIsPassed) {
  HandDay day;
  ProgramState& state = day.state;
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 1;
  WriteFile("MARS.TXT", "");  // empty: the aspect line stands alone
  std::filesystem::remove("JUPITER.TXT");
  const Chart transitDay = state.transitChart;
  for (const float transitJupiter : {0.0f, 1.0f}) {
    state.settingsTable[TRANSIT_JUPITER] = transitJupiter;
    state.time.interestJulianDay = 2451545;
    state.transitChart = transitDay;
    day.t.fe.AddKeys("transits.txt\n");
    ASSERT_TRUE(OpenFileReport(state, day.t.pc));
    ListTransitAspects(state, day.t.pc, day.texts);
    ASSERT_TRUE(day.t.pc.channels.Close(REPORT_CHANNEL));
    const std::string written = ReadFile("transits.txt");
    const std::string mars = AspectLine("MARS Opposite SATURN (0.0 degree", "exact)") + "\r\n";
    EXPECT_NE(written.find(mars + (transitJupiter != 0 ? "     JUPITER" : "\r\n")), std::string::npos)
        << written;
    EXPECT_EQ(written.find("     JUPITER ") != std::string::npos, transitJupiter != 0) << written;
    if (transitJupiter != 0) {
      EXPECT_NE(written.find("No interpretation: the file JUPITER.TXT was not found."), std::string::npos);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Days computed by the engine: 1 January 2000 and the days after it.

// Transit charts of the date of interest and the following days.
std::vector<Chart> TransitDays(int count) {
  ProgramState state;
  PrepareKnownPerson(state);
  std::vector<Chart> days;
  for (int k = 0; k < count; ++k) days.push_back(ComputeChart(BirthInstantOf(state.birthData), 2451545 + k));
  return days;
}

// The aspect ranges, with a margin so that a chosen longitude is not at a boundary.
int AspectCount(double natal, const Chart& day, int transitingPlanets) {
  int count = 0;
  for (int t = 1; t <= transitingPlanets; ++t) {
    double d = std::fabs(day.longitude[t] - natal);
    if (d > 180) d = 360 - d;
    for (const double angle : {0.0, 60.0, 90.0, 120.0, 180.0}) {
      if (std::fabs(d - angle) <= 0.8) ++count;
      else if (std::fabs(d - angle) <= 1.2) return -1;  // too near a boundary: not usable
    }
  }
  return count;
}

// A longitude whose aspect counts over the days are exactly `wanted`.
double FindLongitude(const std::vector<Chart>& days, const std::vector<int>& wanted, int transitingPlanets) {
  for (double x = 0; x < 360; x += 0.25) {
    bool fits = true;
    for (std::size_t k = 0; k < wanted.size() && fits; ++k) fits = AspectCount(x, days[k], transitingPlanets) == wanted[k];
    if (fits) return x;
  }
  ADD_FAILURE() << "no longitude fits";
  return 0;
}

TEST(TransitListScreen, MoreRunsOnThroughDaysWithoutAspectsToTheNextThatHasOne) {
  ScratchDirectory dir;
  WriteAllInterpretations(".\r\n");
  const std::vector<Chart> days = TransitDays(4);
  ProgramState state;
  PrepareKnownPerson(state);
  state.reports.interpretationDirectory = dir.Path().string();
  state.settingsTable[TRANSIT_JUPITER] = 0;
  // One aspect on day 1, none on day 2, one on day 3.
  const double quiet = FindLongitude(days, {0, 0, 0}, 4);
  for (int n = 1; n <= BODY_COUNT; ++n) state.natalChart.longitude[n] = quiet;
  state.natalChart.longitude[MOON] = FindLongitude(days, {1, 0, 0}, 4);
  state.natalChart.longitude[PLUTO] = FindLongitude(days, {0, 0, 1}, 4);

  TestPc t("Mx");
  InterpretationTexts texts;
  OpenScreenReport(state, t.pc);
  ListTransitAspects(state, t.pc, texts);
  ASSERT_EQ(t.fe.TextScreens().size(), 2u);
  EXPECT_EQ(TextAt(t.fe.TextScreens()[0], 4, 6, 8), "01/01/00");
  EXPECT_EQ(TextAt(t.fe.TextScreens()[1], 4, 6, 8), "01/03/00");
  EXPECT_NE(Cp437Row(t.fe.TextScreens()[1], 6).find(" PLUTO ("), std::string::npos);
  EXPECT_EQ(state.time.interestJulianDay, 2451547);
  EXPECT_EQ(state.transitChart, days[2]);
}

TEST(TransitListFile, SevenDatesAreWrittenAndTheTransitChartHoldsTheEighthDay) {
  ScratchDirectory dir;
  WriteAllInterpretations(".\r\n");
  const std::vector<Chart> days = TransitDays(8);
  ProgramState state;
  PrepareKnownPerson(state);
  state.reports.interpretationDirectory = dir.Path().string();
  TestPc t("week.txt\n");
  InterpretationTexts texts;
  ASSERT_TRUE(OpenFileReport(state, t.pc));
  ListTransitAspects(state, t.pc, texts);
  ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));

  const std::string written = ReadFile("week.txt");
  std::vector<std::string> dates;
  std::size_t headings = 0;
  for (std::size_t at = 0; (at = written.find("\r\n     0", at)) != std::string::npos; at += 2) {
    const std::string line = written.substr(at + 2, written.find("\r\n", at + 2) - at - 2);
    if (line.size() == 13) dates.push_back(line.substr(5));
  }
  for (std::size_t at = 0; (at = written.find(HEADING, at)) != std::string::npos; at += HEADING.size()) ++headings;
  EXPECT_EQ(dates, (std::vector<std::string>{"01/01/00", "01/02/00", "01/03/00", "01/04/00", "01/05/00",
                                             "01/06/00", "01/07/00"}));
  EXPECT_EQ(headings, 1u);
  EXPECT_EQ(state.time.interestJulianDay, 2451545 + 7);
  EXPECT_EQ(state.transitChart, days[7]);
  EXPECT_EQ(written.substr(written.size() - 4), "\r\n\r\n");
}

TEST(TransitListFile, EveryComputedDayWritesItsTwoProgressLinesToTheTextScreen) {
  ScratchDirectory dir;
  WriteAllInterpretations(".\r\n");
  ProgramState state;
  PrepareKnownPerson(state);
  state.reports.interpretationDirectory = dir.Path().string();
  TestPc t("week.txt\n");
  InterpretationTexts texts;
  ASSERT_TRUE(OpenFileReport(state, t.pc));
  const int rowBefore = t.pc.text.CursorRow();
  ASSERT_LE(rowBefore, 25 - 14);  // room for the lines without scrolling
  ListTransitAspects(state, t.pc, texts);
  // Seven days written, seven following days computed, two empty lines each; nothing on the
  // screen but the cursor moves.
  EXPECT_EQ(t.pc.text.CursorRow(), rowBefore + 14);
  EXPECT_EQ(t.pc.text.CursorColumn(), 1);
}

TEST(DataFilePath, TheCurrentDirectoryFirstThenTheDataDirectory) {
  ScratchDirectory dir;
  ProgramState state;
  // Run from the build tree: the source tree's data directory.
  EXPECT_EQ(std::filesystem::path(DataFilePath("SUN.TXT", state.reports.interpretationDirectory)),
            std::filesystem::path(MIRADONE_SOURCE_DIR) / "data" / "SUN.TXT");
  EXPECT_EQ(DataFilePath("NOSUCH.TXT", state.reports.interpretationDirectory), "NOSUCH.TXT");
  state.reports.interpretationDirectory = "/nonexistent";
  EXPECT_EQ(DataFilePath("SUN.TXT", state.reports.interpretationDirectory), "SUN.TXT");
  WriteFile("SUN.TXT", "");
  state.reports.interpretationDirectory.clear();
  EXPECT_EQ(DataFilePath("SUN.TXT", state.reports.interpretationDirectory), "SUN.TXT");
  // A name with a directory is taken as it is.
  EXPECT_EQ(DataFilePath("sub/SUN.TXT"), "sub/SUN.TXT");
}

TEST(TransitListScreen, ASearchThatFindsNothingForAYearGivesUp) {
  ScratchDirectory dir;
  ProgramState state;
  PrepareKnownPerson(state);
  for (int n = 1; n <= BODY_COUNT; ++n) state.natalChart.longitude[n] = std::nan("");
  TestPc t("x");
  InterpretationTexts texts;
  OpenScreenReport(state, t.pc);
  ListTransitAspects(state, t.pc, texts);
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);
  EXPECT_NE(t.fe.TextScreens()[0].find("No aspect found for a year up to 12/31/00"), std::string::npos);
  EXPECT_EQ(state.time.interestJulianDay, 2451545 + 365);
}

}  // namespace
}  // namespace miradone

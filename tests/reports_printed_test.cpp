// The complete report to a disk file and to the printer; the golden report of a fixed person.
//
// The golden file is rewritten, on purpose only, by running this test with
// MIRADONE_UPDATE_GOLDEN=1 in the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_pc.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::PrepareKnownPerson;
using testing_support::ReadFile;
using testing_support::ScratchDirectory;
using testing_support::WriteAllInterpretations;
using testing_support::WriteFile;

const std::string GOLDEN = std::string(MIRADONE_SOURCE_DIR) + "/tests/golden/reports_full_report.txt";

// The person of the golden report, born 1 January 1970 at noon in Greenwich, transits from
// 1 January 2000.
ProgramState GoldenState() {
  ProgramState state;
  PrepareKnownPerson(state);
  return state;
}

TEST(PrintedReportFile, TheWholeReportMatchesTheGoldenFile) {
  ScratchDirectory dir;
  WriteAllInterpretations();
  ProgramState state = GoldenState();
  TestPc t("full.txt\n");
  InterpretationTexts texts;
  ASSERT_TRUE(OpenFileReport(state, t.pc));
  const int waitsBefore = t.fe.Waits();
  PrintAllReports(state, t.pc, texts);

  // The blinking message stays for the run; no key is awaited; the file is complete.
  EXPECT_EQ(t.pc.text.RowUtf8(5).substr(20, 37), "I am printing to disk file 'FULL.TXT'");
  EXPECT_EQ(t.pc.text.CellAt(5, 21).attribute, MakeAttribute(26, 0));
  EXPECT_EQ(t.fe.Waits(), waitsBefore);
  EXPECT_EQ(state.time.interestJulianDay, 2451545 + 7);
  EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
  // The title names the file as it is on the disk, where the screen upper-cases it.
  EXPECT_EQ(t.fe.Titles(), std::vector<std::string>{"Report written to " + (std::filesystem::current_path() / "full.txt").string()});

  const std::string written = ReadFile("full.txt");
  if (std::getenv("MIRADONE_UPDATE_GOLDEN") != nullptr) {
    WriteFile(GOLDEN, written);
    GTEST_SKIP() << "golden file rewritten: " << GOLDEN;
  }
  EXPECT_EQ(written, ReadFile(GOLDEN)) << "the report differs from " << GOLDEN;
}

// A typed name with a character beyond ASCII names the file in UTF-8, and a UTF-8 name in the
// state reaches the report as it is, in its character column.
TEST(PrintedReportFile, UnicodeNamesOfTheFileAndThePerson) {
  ScratchDirectory dir;
  WriteAllInterpretations();
  ProgramState state = GoldenState();
  const std::string ascii = state.birthData.personName;
  state.birthData.personName = "\u0141\u00F3d\u017A " + ascii.substr(5);  // as long as before
  TestPc t("r\u00E9p.txt\n");
  InterpretationTexts texts;
  ASSERT_TRUE(OpenFileReport(state, t.pc));
  PrintAllReports(state, t.pc, texts);
  EXPECT_EQ(t.pc.text.RowUtf8(5).substr(20, 37), "I am printing to disk file 'R\u00E9P.TXT'");  // upper-cased as the PC did: ASCII only
  const std::string written = ReadFile("r\u00E9p.txt");
  std::string expected = ReadFile(GOLDEN);
  const std::size_t at = expected.find(ascii);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, ascii.size(), state.birthData.personName);
  EXPECT_EQ(written, expected);
}

TEST(PrintedReportPrinter, ThePrinterReceivesTheSameReportAsTheFile) {
  ScratchDirectory dir;
  WriteAllInterpretations();
  ProgramState state = GoldenState();
  TestPc t;
  InterpretationTexts texts;
  ASSERT_TRUE(OpenPrinterReport(state, t.pc));
  PrintAllReports(state, t.pc, texts);
  EXPECT_EQ(t.pc.text.RowUtf8(5).substr(25, 29), "I am printing to your printer");
  EXPECT_EQ(t.fe.Waits(), 0);
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], ReadFile(GOLDEN));
}

TEST(PrintedReportPrinter, ARefusedJobIsExplainedAndTheMenuComesBack) {
  ScratchDirectory dir;
  WriteAllInterpretations();
  ProgramState state = GoldenState();
  TestPc t("x");
  InterpretationTexts texts;
  t.printer.refusal = "No default printer is set up.";
  ASSERT_TRUE(OpenPrinterReport(state, t.pc));
  PrintAllReports(state, t.pc, texts);
  EXPECT_TRUE(t.printer.jobs.empty());
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);  // the message waits for its key
  const std::string& screen = t.fe.TextScreens()[0];
  EXPECT_NE(screen.find("The report could not be printed."), std::string::npos) << screen;
  EXPECT_NE(screen.find("No default printer is set up."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press any key to return to the menu."), std::string::npos) << screen;
  EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
}

// A printer known to be unusable is reported before anything is written: the transit date stays.
TEST(PrintedReportPrinter, AnUnusablePrinterIsToldBeforeTheReportRuns) {
  ScratchDirectory dir;
  WriteAllInterpretations();
  ProgramState state = GoldenState();
  const double transitDay = state.time.interestJulianDay;
  const Chart transit = state.transitChart;
  TestPc t("x");
  t.printer.notReady = "The printing system (CUPS) is not running.";
  EXPECT_FALSE(OpenPrinterReport(state, t.pc));
  EXPECT_FALSE(t.pc.channels.IsOpen(REPORT_CHANNEL));
  ASSERT_EQ(t.fe.TextScreens().size(), 1u);
  const std::string& screen = t.fe.TextScreens()[0];
  EXPECT_NE(screen.find("The report could not be printed."), std::string::npos) << screen;
  EXPECT_NE(screen.find("CUPS) is not running."), std::string::npos) << screen;
  EXPECT_EQ(state.time.interestJulianDay, transitDay);
  EXPECT_EQ(state.transitChart, transit);
}

}  // namespace
}  // namespace miradone

// Interpretation files that are no regular files: a FIFO, a device or a directory in the place of
// SUN.TXT gives the notice of a text that cannot be read, at once, on the screen and on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_system_support.h"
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

// One day with the Sun sextile natal Venus and conjunct natal Moon, Mercury square natal Mars;
// nothing else aspects.
void PrepareSunDay(ProgramState& state) {
  PrepareKnownPerson(state);
  state.reports.interpretationDirectory = std::filesystem::current_path().string();
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 1;
  for (int p = SUN; p <= MOON; ++p) state.transitChart.longitude[p] = 0;
  state.transitChart.longitude[SUN] = 100;
  state.transitChart.longitude[MERCURY] = 107;
  for (int p = 1; p <= BODY_COUNT; ++p) state.natalChart.longitude[p] = 145;
  state.natalChart.longitude[MOON] = 100.5;
  state.natalChart.longitude[VENUS] = 160;
  state.natalChart.longitude[MARS] = 197;
}

TEST(InterpretationFilesNotRegular, GiveTheNoticeWithTheReason) {
  fs_test::Watchdog watchdog(20);
  for (const auto& odd : fs_test::SPECIAL_FILES) {
    SCOPED_TRACE(odd.name);
    ScratchDirectory dir;
    WriteAllInterpretations();
    std::filesystem::remove("SUN.TXT");
    ASSERT_TRUE(odd.make("SUN.TXT"));
    const std::string notice =
        std::string("No interpretation: SUN.TXT ") + (odd.directory ? "is a directory" : "is not a regular file");

    // On disk: the notice under each Sun aspect; the other files are read as usual.
    TestPc t;
    ProgramState state;
    PrepareSunDay(state);
    t.fe.AddKeys("transits.txt\n");
    ASSERT_TRUE(OpenFileReport(state, t.pc));
    InterpretationTexts texts;
    ListTransitAspects(state, t.pc, texts);
    ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
    const std::string written = ReadFile("transits.txt");
    std::size_t notices = 0;
    for (std::size_t at = written.find(notice + "\r\n"); at != std::string::npos;
         at = written.find(notice + "\r\n", at + 1)) {
      ++notices;
    }
    EXPECT_EQ(notices, 2u) << written;
    EXPECT_NE(written.find("About Mercury Square Mars,\r\n  in two lines.\r\n"), std::string::npos) << written;

    // On the screen: the notice in the text window, waiting for a key.
    TestPc screen;
    ProgramState onScreen;
    PrepareSunDay(onScreen);
    OpenScreenReport(onScreen, screen.pc);
    screen.fe.AddKeys("abc");
    InterpretationTexts screenTexts;
    ListTransitAspects(onScreen, screen.pc, screenTexts);
    ASSERT_EQ(screen.fe.TextScreens().size(), 3u);
    EXPECT_NE(screen.fe.TextScreens()[0].find(notice), std::string::npos) << screen.fe.TextScreens()[0];
  }
}

}  // namespace
}  // namespace miradone

// libFuzzer target: arbitrary bytes as the interpretation file of the transiting Sun, read by the
// transit list on the screen and into a disk file. Nothing may crash, hang, leave a window or
// file open, or lose an aspect line; the disk file holds after each aspect line what looking up
// its key gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ground/program_state.h"
#include "chart/chart.h"
#include "fuzz_support.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"

namespace {

using namespace miradone;
using fuzz_support::Require;

// The interpretation files are read from the scratch directory; one in the working directory
// would be taken instead, so the fuzzer refuses to run there.
void RequireNoInterpretationFilesHere() {
  static const bool checked = [] {
    for (const char* name : {"SUN.TXT", "MERCURY.TXT", "VENUS.TXT", "MARS.TXT", "JUPITER.TXT"}) {
      Require(!std::filesystem::exists(name), "no interpretation file in the working directory");
    }
    return true;
  }();
  (void)checked;
}

// The transiting Sun at 100 degrees makes all five aspects, one with each of five natal points;
// the other transiting planets make none.
ProgramState MakeState() {
  ProgramState state;
  InitializeState(state);
  BirthData& b = state.birthData;
  b.birthDay = 1, b.birthMonth = 1, b.birthYear = 1970;
  b.birthTime = 12.00f;
  b.birthAmPm = "P.M.";
  b.geoLatitude = 51.29f;
  b.interestDay = 1, b.interestMonth = 1, b.interestYear = 2000;
  state.time.interestJulianDay = 2451545;
  state.menuChoice = 6;
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 1;
  state.settingsTable[TRANSIT_JUPITER] = 0;
  state.reports.interpretationDirectory = fuzz_support::ScratchPath().string();
  state.transitChart.longitude[SUN] = 100;
  const double natal[] = {0, 100, 190, 220, 280, 145, 145, 145, 145, 145, 160};
  for (int p = 1; p <= BODY_COUNT; ++p) state.natalChart.longitude[p] = natal[p];
  return state;
}

// The file is empty when nothing comes before its first end-of-file mark (Ctrl-Z).
bool ReadsAsEmpty(const std::string& content) { return content.empty() || content.front() == '\x1A'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RequireNoInterpretationFilesHere();
  const std::string content(reinterpret_cast<const char*>(data), size);
  fuzz_support::WriteScratchFile("SUN.TXT", data, size);
  const std::string report = fuzz_support::ScratchFile("report.txt");
  const std::size_t descriptors = fuzz_support::OpenDescriptorCount();

  {  // Into a disk file: every aspect line is written whatever the file holds.
    fuzz_support::FuzzPc t;
    t.fe.Type(report + "\n");
    ProgramState state = MakeState();
    InterpretationTexts texts;
    Require(OpenFileReport(state, t.pc), "report file opened");
    ListTransitAspects(state, t.pc, texts);
    Require(t.pc.channels.Close(REPORT_CHANNEL), "report file written");
    Require(fuzz_support::OpenDescriptorCount() == descriptors, "interpretation file closed");
    std::ifstream in(report, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The aspect lines in the list's order, each followed by its text, or by the notice that
    // the key is missing; an empty file gives nothing.
    const struct {
      const char* line;
      int aspect, natal;
    } aspects[] = {{"     SUN Conjunct SUN (", CONJUNCT, SUN},
                   {"     SUN Square MERCURY (", SQUARE, MERCURY},
                   {"     SUN Trine VENUS (", TRINE, VENUS},
                   {"     SUN Opposite MARS (", OPPOSITE, MARS},
                   {"     SUN Sextile MOON (", SEXTILE, MOON}};
    std::size_t at = written.find(aspects[0].line);
    InterpretationTexts lookups;
    for (const auto& a : aspects) {
      Require(at != std::string::npos && written.compare(at, std::strlen(a.line), a.line) == 0,
              "every aspect line written");
      at = written.find("\r\n", at);
      Require(at != std::string::npos, "every aspect line ended");
      at += 2;
      const std::string key = InterpretationKey(SUN, a.aspect, a.natal);
      const InterpretationLookup lookup = lookups.LookUp("SUN.TXT", state.reports.interpretationDirectory, key);
      std::string expected;
      if (lookup.outcome == InterpretationLookup::Outcome::Text) {
        for (const std::string& line : lookup.text) expected += line + "\r\n";
        expected += "\r\n";
      } else if (lookup.outcome == InterpretationLookup::Outcome::NoKey) {
        expected = "No interpretation of " + key + " in SUN.TXT.\r\n\r\n";
      }
      Require(written.compare(at, expected.size(), expected) == 0, "the text looked up follows its aspect line");
      at += expected.size();
    }
  }
  {  // On the screen: every window is closed again; a file with anything in it stops at each
     // aspect, so the key x ends the list on the first day (one that reads as empty may be
     // passed over).
    fuzz_support::FuzzPc t;
    t.fe.Type(std::string(size + 16, 'x'));
    ProgramState state = MakeState();
    InterpretationTexts texts;
    OpenScreenReport(state, t.pc);
    ListTransitAspects(state, t.pc, texts);
    Require(t.pc.windows.OpenCount() == 0, "every window closed");
    Require(fuzz_support::OpenDescriptorCount() == descriptors, "interpretation file closed");
    Require(ReadsAsEmpty(content) || state.time.interestJulianDay == 2451545, "the list ends on the first day");
  }
  return 0;
}

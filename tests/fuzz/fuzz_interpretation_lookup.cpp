// libFuzzer target: arbitrary bytes as the interpretation file of the transiting Sun, read by the
// transit list on the screen and into a disk file, and by the record parser. Nothing may crash,
// hang, leave a window or channel open, or lose an aspect line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/chart_state.h"
#include "core/startup.h"
#include "platform/test_pc.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"

namespace {

using namespace miradone;

// A scratch working directory for the whole run, removed at exit.
struct ScratchDirectory {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("miradone-fuzz-" + std::to_string(::getpid()));
  ScratchDirectory() {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};

const std::filesystem::path& WorkDirectory() {
  static const ScratchDirectory dir;
  return dir.path;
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
  state.interestJulianDay = 2451545;
  state.menuChoice = 6;
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 1;
  state.settingsTable[TRANSIT_JUPITER] = 0;
  state.interpretationDirectory = WorkDirectory().string();
  state.transitChart.longitude[SUN] = 100;
  const double natal[] = {0, 100, 190, 220, 280, 145, 145, 145, 145, 145, 160};
  for (int p = 1; p <= BODY_COUNT; ++p) state.natalChart.longitude[p] = natal[p];
  return state;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  (void)ParseInterpretationRecords(content);
  {
    std::ofstream out(WorkDirectory() / "SUN.TXT", std::ios::binary | std::ios::trunc);
    out << content;
  }

  {  // Into a disk file: every aspect line is written whatever the file holds.
    TestPc t("report.txt\n");
    ProgramState state = MakeState();
    Check(OpenFileReport(state, t.pc));
    ListTransitAspects(state, t.pc);
    Check(t.pc.channels.Close(REPORT_CHANNEL));
    Check(!t.pc.channels.IsOpen(INTERPRETATION_CHANNEL));
    std::ifstream in(WorkDirectory() / "report.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"SUN Conjunct SUN (", "SUN Square MERCURY (", "SUN Trine VENUS (",
                             "SUN Opposite MARS (", "SUN Sextile MOON ("}) {
      Check(written.find(line) != std::string::npos);
    }
  }
  {  // On the screen: every window is closed again; a file with anything in it stops at each
     // aspect, so the key x ends the list on the first day (an empty file is passed over).
    TestPc t;
    t.fe.AddKeys(std::string(size + 16, 'x'));
    ProgramState state = MakeState();
    OpenScreenReport(state, t.pc);
    ListTransitAspects(state, t.pc);
    Check(t.pc.windows.OpenCount() == 0);
    Check(!t.pc.channels.IsOpen(INTERPRETATION_CHANNEL));
    Check(size == 0 || state.interestJulianDay == 2451545);
  }
  return 0;
}

// Helpers of the report tests: interpretation files and CR LF text, with the shared helpers.
#pragma once

#include <initializer_list>
#include <string>

#include "ground/program_state.h"
#include "chart/chart.h"
#include "test_pc.h"
#include "platform/virtual_pc.h"
#include "reports/reports.h"
#include "tests/test_support.h"

namespace miradone::testing_support {

using test_support::PrepareKnownPerson;
using test_support::ReadFile;
using test_support::Row;
using test_support::ScratchDirectory;
using test_support::ScreenRow;
using test_support::WriteFile;

// Every key of every interpretation file, each with the text "About <key>" and `tail`; the
// default gives the two-line texts of the golden report.
inline void WriteAllInterpretations(const std::string& tail = ",\r\n  in two lines.\r\n") {
  const char* files[] = {"", "SUN.TXT", "MERCURY.TXT", "VENUS.TXT", "MARS.TXT", "JUPITER.TXT"};
  const char* aspects[] = {"Conjunct", "Sextile", "Square", "Trine", "Opposite"};
  for (int t = SUN; t <= JUPITER; ++t) {
    std::string content;
    for (const char* aspect : aspects) {
      for (int n = 1; n <= BODY_COUNT; ++n) {
        const std::string key = std::string(BODY_NAMES[t]) + " " + aspect + " " + std::string(BODY_NAMES[n]);
        content += key + "\r\nAbout " + key + tail + "\r\n";
      }
    }
    WriteFile(files[t], content);
  }
}

// Lines joined with CR LF, each line ended.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace miradone::testing_support

// Shared helpers of the report tests: a scratch directory, files, screen rows, a known person.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ground/program_state.h"
#include "chart/chart.h"
#include "test_pc.h"
#include "platform/virtual_pc.h"
#include "reports/reports.h"

namespace miradone::testing_support {

// A fresh directory that is the working directory while the object lives.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("miradone-") + (info ? info->test_suite_name() : "t") + "-" +
                       (info ? info->name() : "x") + "-" + std::to_string(::getpid());
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_, previous_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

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

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines joined with CR LF, each line ended.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// An 80-character screen row with texts placed at their columns (from 1).
inline std::string Row(std::initializer_list<std::pair<int, std::string>> items) {
  std::string row(80, ' ');
  for (const auto& [column, text] : items) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// Row r (1..25) of a screen text as recorded by the headless front end.
inline std::string ScreenRow(const std::string& screen, int r) {
  std::istringstream in(screen);
  std::string line;
  for (int k = 1; k <= r && std::getline(in, line); ++k) {
  }
  return line;
}

// A person born 1 January 1970 at noon GMT in Greenwich with the date of interest 1 January 2000;
// the state prepared as start-up leaves it, with the natal and transit charts computed.
inline void PrepareKnownPerson(ProgramState& state) {
  InitializeState(state);
  BirthData& b = state.birthData;
  b.personName = "Test Person";
  b.birthDateText = "01 JAN 1970";
  b.birthDay = 1, b.birthMonth = 1, b.birthYear = 1970;
  b.birthTime = 12.00f;
  b.birthAmPm = "P.M.";
  b.timeZone = 0;
  b.geoLongitude = 0;
  b.geoLongitudeSide = "WEST";
  b.geoLatitude = 51.29f;
  b.geoLatitudeSide = "NORTH";
  b.gmtTime = 12.00f;
  b.gmtAmPm = "PM";
  b.interestDateText = "01 JAN 2000";
  b.interestDay = 1, b.interestMonth = 1, b.interestYear = 2000;
  state.menuChoice = 0;
  state.chartKind = CHART_NATAL;
  ComputeChart(state);
  SaveNatalChart(state);
  state.chartKind = CHART_TRANSIT;
  ComputeChart(state);
  SaveTransitChart(state);
  state.menuChoice = 6;
}

}  // namespace miradone::testing_support

// Helpers shared by the tests: a scratch directory, whole files, screen rows as text, and the
// known persons (the sample file's records, a person with computed charts).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "ground/program_state.h"

namespace miradone::test_support {

// A fresh directory named after the running test, removed with the object; while the object
// lives it is the working directory unless made with enter = false.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(bool enter = true) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("miradone-") + (info ? info->test_suite_name() : "t") + "-" +
                       (info ? info->name() : "x") + "-" + std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchDirectory() {
    std::error_code error;
    if (!previous_.empty()) std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_, previous_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// File descriptors the test program holds open: a procedure that returns has closed what it opened.
inline std::size_t OpenDescriptorCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

inline std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Row r (1..25) of a screen text as recorded by the headless front end.
inline std::string ScreenRow(const std::string& screen, int r) {
  std::istringstream in(screen);
  std::string line;
  for (int k = 1; k <= r; ++k) {
    if (!std::getline(in, line)) return {};
  }
  return line;
}

// An 80-character screen row with texts placed at their columns (from 1).
inline std::string Row(const std::vector<std::pair<int, std::string>>& items) {
  std::string row(80, ' ');
  for (const auto& [column, text] : items) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// Records of the sample persons file, without their line ends.
inline const std::string ELENA = "ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36";
inline const std::string KENJI = "KENJI NAKAMURA,03 NOV 1975,10.05,A,-9,-139.46,35.41";
inline const std::string GRACE = "GRACE WHITFIELD,27 JUN 1990,4.3,P,-10,-151.12,-33.52";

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
  ComputeNatalChart(state);
  ComputeTransitChart(state, TransitStep::FromInterestDate);
}

}  // namespace miradone::test_support

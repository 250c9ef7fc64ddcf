// Shared helpers of the persons tests: a temporary NAMES.FIL and screen rows as text.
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

#include "ground/program_state.h"
#include "test_pc.h"

namespace miradone::persons_test {

// A fresh directory per test holding the persons file.
// Records of the sample persons file, without their line ends.
inline const std::string ELENA = "ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36";
inline const std::string KENJI = "KENJI NAKAMURA,03 NOV 1975,10.05,A,-9,-139.46,35.41";
inline const std::string GRACE = "GRACE WHITFIELD,27 JUN 1990,4.3,P,-10,-151.12,-33.52";

class PersonsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("miradone_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  std::string PersonsPath() const { return (dir_ / "NAMES.FIL").string(); }
  void WritePersons(const std::string& content) const {
    std::ofstream out(PersonsPath(), std::ios::binary);
    out << content;
  }
  std::string ReadPersons() const {
    std::ifstream in(PersonsPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A state as start-up leaves it, reading the test's persons file.
  ProgramState FreshState() const {
    ProgramState state;
    InitializeState(state);
    state.personsFileName = PersonsPath();
    return state;
  }
  std::filesystem::path dir_;
};

// Row r (1..25) of the text screen without trailing blanks.
inline std::string Row(const VirtualPc& pc, int row) {
  std::string text = pc.text.RowUtf8(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Row r of a screen recorded by the headless front end, without trailing blanks.
inline std::string ScreenRow(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
    if (r == row) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      return line;
    }
  }
  return {};
}

// True when the screen waits at an empty "? " right below the line `prompt`: the first key of an
// answer, so each showing of a question counts once however many keys are typed.
inline bool WaitsFreshlyAfter(const std::string& screen, const std::string& prompt) {
  for (int row = 1; row < 25; ++row) {
    if (ScreenRow(screen, row) == prompt && ScreenRow(screen, row + 1) == "?") return true;
  }
  return false;
}

inline bool ScreenHas(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// Texts placed at columns of one row, blanks between them.
inline std::string Placed(std::vector<std::pair<int, std::string>> pieces) {
  std::string row;
  for (auto& [column, text] : pieces) {
    if (row.size() < static_cast<std::size_t>(column - 1)) row.resize(column - 1, ' ');
    row += text;
  }
  return row;
}

// One record line as the program writes it, with its CR LF.
inline std::string RecordLine(const std::string& fields) { return fields + "\r\n"; }

}  // namespace miradone::persons_test

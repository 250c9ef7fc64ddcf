// Helpers of the persons tests: a temporary NAMES.FIL and screen rows without trailing blanks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ground/program_state.h"
#include "test_pc.h"
#include "tests/test_support.h"

namespace miradone::persons_test {

using test_support::ELENA;
using test_support::GRACE;
using test_support::KENJI;

// A fresh directory per test holding the persons file.
class PersonsFileTest : public ::testing::Test {
 protected:
  std::string PersonsPath() const { return (dir_ / "NAMES.FIL").string(); }
  void WritePersons(const std::string& content) const { test_support::WriteFile(PersonsPath(), content); }
  std::string ReadPersons() const { return test_support::ReadFile(PersonsPath()); }
  // A state as start-up leaves it, reading the test's persons file.
  ProgramState FreshState() const {
    ProgramState state;
    InitializeState(state);
    state.persons.personsFileName = PersonsPath();
    return state;
  }
  test_support::ScratchDirectory scratch_{false};
  const std::filesystem::path& dir_ = scratch_.Path();
};

// Row r (1..25) of the text screen without trailing blanks.
inline std::string Row(const VirtualPc& pc, int row) { return test_support::TrimRight(pc.text.RowUtf8(row)); }

// Row r of a screen recorded by the headless front end, without trailing blanks.
inline std::string ScreenRow(const std::string& screen, int row) {
  return test_support::TrimRight(test_support::ScreenRow(screen, row));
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

// Texts placed at columns of one row, blanks between them, without trailing blanks.
inline std::string Placed(const std::vector<std::pair<int, std::string>>& pieces) {
  return test_support::TrimRight(test_support::Row(pieces));
}

// One record line as the program writes it, with its CR LF.
inline std::string RecordLine(const std::string& fields) { return fields + "\r\n"; }

}  // namespace miradone::persons_test

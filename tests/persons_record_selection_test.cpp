// Record numbers and ranges on the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persons/command_line.h"
#include "persons/record_selection.h"

namespace miradone {
namespace {

// ParseRecordSelection must expand a comma-separated list of record numbers and ranges in the
// order asked, dropping repeats: 2,1-3,3 gives 2, 1, 3. Numbers run from 1 to 10000, and one bad
// part refuses the whole text with a CommandLineError.
struct SelectionCase {
  const char* text;
  std::vector<int> expected;  // empty: refused
};

TEST(RecordSelection, NumbersRangesListsAndRefusals) {
  const SelectionCase cases[] = {
      {"7", {7}},
      {"3,1,2", {3, 1, 2}},  // in the order given
      {"4-6", {4, 5, 6}},
      {"5-5", {5}},
      {"9,2-4,12", {9, 2, 3, 4, 12}},
      {"2,1-3,3", {2, 1, 3}},  // each once, where first asked for
      {"9998-10000", {9998, 9999, 10000}},
      {"6-4", {}},
      {"0", {}},
      {"0-3", {}},
      {"10001", {}},
      {"1-10001", {}},
      {"", {}},
      {",", {}},
      {"1,", {}},
      {",1", {}},
      {"1,,2", {}},
      {"-3", {}},
      {"3-", {}},
      {"1-2-3", {}},
      {"1 - 3", {}},
      {"1, 2", {}},
      {"+2", {}},
      {"2.0", {}},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.text);
    if (!c.expected.empty()) {
      EXPECT_EQ(ParseRecordSelection(c.text, "--person"), c.expected);
    } else {
      try {
        ParseRecordSelection(c.text, "--person");
        // This records a failure without leaving the test, so the remaining rows still run.
        ADD_FAILURE() << "accepted";
      } catch (const CommandLineError& e) {
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the option's name.
        EXPECT_EQ(std::string(e.what()).rfind("--person", 0), 0u) << e.what();
      }
    }
  }
}

TEST(RecordSelection, ABackwardsRangeIsNamed) {
  try {
    ParseRecordSelection("1,8-3", "--person");
    FAIL() << "accepted";
  } catch (const CommandLineError& e) {
    EXPECT_STREQ(e.what(), "--person: the range 8-3 runs backwards");
  }
}

}  // namespace
}  // namespace miradone

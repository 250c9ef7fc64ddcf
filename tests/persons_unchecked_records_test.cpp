// Records of NAMES.FIL with numbers no birth could have. The form takes a chosen record
// unchecked, so such numbers reach both chart computations, the natal data report and the three
// wheels; every step must stay defined, and a position that is not a number shows the overflow
// mark in the report.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "program/menu.h"
#include "chart/chart.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"
#include "reports/interpretation_file.h"
#include "persons_test_support.h"

namespace miradone {
namespace {

using persons_test::RecordLine;
using persons_test::ScreenRow;

// Keys: the date of interest and Enter at the review menu; at the main menu item 5 and the key
// that ends the natal data report; items 0, 1 and 2, each with the key that ends the wheel.
const char* const KEYS = "18 MAR 2024\n\n" "5x" "0x" "1x" "2x";

const char* const BODIES = "(SUN|MOON|MERCURY|VENUS|MARS|JUPITER|SATURN|URANUS|NEPTUNE|PLUTO)\\b";
// A body in the report: "DD SGN MM   BODY", or the overflow mark in place of the degrees and
// minutes (and no sign) for a position that is not a number.
const std::regex ANY_BODY(std::string(R"(\S   )") + BODIES);
const std::regex PLACED(std::string(R"((\d [A-Z]{3} [ \d]\d|%\S+  %\S+)   )") + BODIES);
const std::regex MARKED(std::string(R"(%\S+  %\S+   )") + BODIES);

int Matches(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

class UncheckedRecords : public persons_test::PersonsFileTest {};

TEST_F(UncheckedRecords, OutOfRangeNumbersGoThroughChartsReportAndWheels) {
  struct Case {
    const char* record;
    bool marked;  // some position of the report is not a number
  };
  const Case cases[] = {
      {"X,14 JUL 1972,3.2,P,1e308,1e39,-1e39", true},
      {"X,14 JUL 1972,1e39,P,3,58.27,-34.36", true},         // a time beyond single precision
      {"X,14 JUL 1972,-3.4e38,P,3,58.27,-34.36", true},
      {"X,14 JUL 1972,1e10,P,3,58.27,-34.36", true},
      {"X,14 JUL 1972,3.2,P,-1e39,58.27,-34.36", true},      // a zone beyond single precision
      {"X,14 JUL 1972,3.2,P,1e10,58.27,-34.36", true},
      {"X,14 JUL 1972,3.2,P,3,1e39,-34.36", false},          // longitude and latitude at the limit
      {"X,14 JUL 1972,3.2,P,3,-1e20,1e39", false},
      {"X,14 JUL 1972,3.2,P,3,58.27,180", false},
      {"X,14 JUL 1972,inf,P,nan,-inf,nan", false},          // no numbers at all: zeros
      {"X,00 JUN 0,1e0,A,9.98347e+08,31.74,180", true},     // a body without a position in a house
      {"X,99 OCT 1582,-2.73749e+27,P,1e12,7.3041e+37,1.31591e+21", true},  // sidereal time far out
      {"X,-9 JUL -999,12.59,A,-1e7,-1e30,89.59", false},
      {"ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    WritePersons(RecordLine(c.record));
    TestPc t(KEYS);
    ProgramState state = FreshState();
    InterpretationTexts texts;
    ASSERT_NO_THROW({
      EnterBirthData(state, t.pc);
      ComputeNatalChart(state, t.pc);
      ComputeTransitChart(state, TransitStep::FromInterestDate, t.pc);
      for (int item = 0; item < 4; ++item) {
        ShowMainMenu(state, t.pc);
        DispatchChoice(state, t.pc, texts);
      }
    });
    EXPECT_EQ(t.fe.KeysLeft(), 0u);

    // The report's screen (its rows may wrap after numbers far too wide for their places).
    std::string report;
    for (const std::string& screen : t.fe.TextScreens()) {
      if (screen.find("Natal positions") != std::string::npos) report = screen;
    }
    ASSERT_FALSE(report.empty());
    EXPECT_GE(Matches(report, ANY_BODY), 10);
    EXPECT_EQ(Matches(report, PLACED), Matches(report, ANY_BODY)) << report;
    const bool marked = Matches(report, MARKED) > 0;
    EXPECT_EQ(marked, c.marked);
  }
}

// The export takes a record without the form; it must give the birth data the form takes.
TEST_F(UncheckedRecords, TheExportTakesARecordAsTheFormDoes) {
  const char* const records[] = {
      "ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36",
      "x,02 sep 1990,12.05,a,-5.5,-13.25,52.31",  // lower case, east, a half-hour zone
      "X,14 JUL 1972,3.2,Q,1e10,1e39,-1e39",      // neither A nor P, numbers far out of range
      "X,00 JUN 0,1e0,A,9.98347e+08,31.74,180",
      "X,-9 JUL -999,12.59,A,-1e7,-1e30,89.59",
      "Y,01 JAN 2000,12.00,P,0,0,-0",             // Greenwich and the equator
  };
  const DateAnswer interest = *CheckDateAnswer("18 MAR 2024");
  for (const char* record : records) {
    SCOPED_TRACE(record);
    WritePersons(RecordLine(record));
    TestPc t("18 MAR 2024\n\n");
    ProgramState state = FreshState();
    EnterBirthData(state, t.pc);
    const FileResult<PersonsFile> file = ReadPersonsFile(state.persons);
    ASSERT_TRUE(file && file->records.size() == 1u);
    const std::optional<BirthData> taken = BirthDataOfRecord(file->records[0], interest);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, state.birthData);
  }
  // A birth date without month letters is asked for by the form; the export refuses the record.
  EXPECT_FALSE(BirthDataOfRecord({"X", "14 7 1972", "3.2", "P", "3", "58.27", "-34.36"}, interest));
}

}  // namespace
}  // namespace miradone

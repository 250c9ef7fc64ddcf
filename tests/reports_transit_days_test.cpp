// The transit list as data: ListTransitDays for the person of the golden report gives the report's
// days, aspect lines and texts, each day's chart that of its day number, and the notices of the
// texts it cannot find.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::PrepareKnownPerson;
using testing_support::ReadFile;
using testing_support::ReportLines;
using testing_support::ReportTransitList;
using testing_support::ScratchDirectory;
using testing_support::TransitDay;
using testing_support::WriteAllInterpretations;
using testing_support::WriteFile;

const std::string GOLDEN = std::string(MIRADONE_SOURCE_DIR) + "/tests/golden/reports_full_report.txt";

// The golden report's person and texts, read from the test's directory only; its transit list
// runs seven days from 01/01/00.
struct GoldenPerson {
  GoldenPerson() {
    WriteAllInterpretations();
    PrepareKnownPerson(state);
    state.reports.interpretationDirectory = dir.Path().string();
  }
  std::vector<TransitListDay> List(int days) {
    return ListTransitDays(BirthInstantOf(state.birthData), state.natalChart, state.transitChart, days,
                           TransitListOptionsOf(state), texts);
  }
  ScratchDirectory dir;
  ProgramState state;
  InterpretationTexts texts;
};

TEST(ListTransitDays, TheDaysOfTheGoldenReport) {
  GoldenPerson person;
  const std::vector<TransitDay> report = ReportTransitList(ReportLines(ReadFile(GOLDEN)));
  ASSERT_EQ(report.size(), 7u);
  const std::vector<TransitListDay> days = person.List(7);
  ASSERT_EQ(days.size(), report.size());
  const BirthInstant instant = BirthInstantOf(person.state.birthData);
  for (std::size_t d = 0; d < days.size(); ++d) {
    SCOPED_TRACE(report[d].date);
    EXPECT_EQ(days[d].dateText, report[d].date);
    EXPECT_EQ(days[d].transit, ComputeChart(instant, 2451545 + static_cast<double>(d)));
    ASSERT_EQ(days[d].aspects.size(), report[d].aspects.size());
    for (std::size_t a = 0; a < days[d].aspects.size(); ++a) {
      const TransitListAspect& aspect = days[d].aspects[a];
      EXPECT_EQ(AspectLineText(aspect), report[d].aspects[a].line);
      EXPECT_TRUE(aspect.interpretation.found) << report[d].aspects[a].line;
      EXPECT_EQ(aspect.interpretation.lines, report[d].aspects[a].text) << report[d].aspects[a].line;
    }
  }
  // The first day's chart is the transit chart given.
  EXPECT_EQ(days[0].transit, person.state.transitChart);
}

TEST(ListTransitDays, OneDayIsTheFirstDayOfALongerList) {
  GoldenPerson person;
  const std::vector<TransitListDay> week = person.List(7);
  const std::vector<TransitListDay> one = person.List(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].dateText, week[0].dateText);
  EXPECT_EQ(one[0].transit, week[0].transit);
  ASSERT_EQ(one[0].aspects.size(), week[0].aspects.size());
  for (std::size_t a = 0; a < one[0].aspects.size(); ++a) {
    EXPECT_EQ(AspectLineText(one[0].aspects[a]), AspectLineText(week[0].aspects[a]));
  }
}

// A transiting planet whose file is missing, empty or without the key gets the notice the report
// shows for it; the others keep their texts.
TEST(ListTransitDays, TextsThatCannotBeFoundGiveTheirNotices) {
  const struct {
    int transiting;
    const char* file;
    const char* content;  // nullptr: the file is removed
    bool emptyFile;
    std::string notice;  // with "%" for the key
  } cases[] = {
      {SUN, "SUN.TXT", "", true, "No interpretation: the file SUN.TXT is empty."},
      {MERCURY, "MERCURY.TXT", nullptr, false, "No interpretation: the file MERCURY.TXT was not found."},
      {MARS, "MARS.TXT", "Mars Conjunct Nothing\r\nNo such pair.\r\n\r\n", false, "No interpretation of % in MARS.TXT."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    GoldenPerson person;
    if (c.content == nullptr) {
      std::filesystem::remove(c.file);
    } else {
      WriteFile(c.file, c.content);
    }
    int changed = 0;
    for (const TransitListDay& day : person.List(7)) {
      for (const TransitListAspect& aspect : day.aspects) {
        const AspectInterpretation& text = aspect.interpretation;
        SCOPED_TRACE(AspectLineText(aspect));
        EXPECT_EQ(text.key, InterpretationKey(aspect.transiting, aspect.aspect, aspect.natal));
        if (aspect.transiting != c.transiting) {
          EXPECT_TRUE(text.found);
          EXPECT_EQ(text.lines, (std::vector<std::string>{"About " + text.key + ",", "  in two lines."}));
          continue;
        }
        ++changed;
        std::string notice = c.notice;
        if (const std::size_t at = notice.find('%'); at != std::string::npos) notice.replace(at, 1, text.key);
        EXPECT_FALSE(text.found);
        EXPECT_EQ(text.emptyFile, c.emptyFile);
        EXPECT_TRUE(text.lines.empty());
        EXPECT_EQ(text.notice, notice);
      }
    }
    EXPECT_GT(changed, 0);
  }
}

}  // namespace
}  // namespace miradone

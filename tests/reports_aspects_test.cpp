// Aspects: classification by separation, the rounded orb, its direction and the aspect line.
#include <gtest/gtest.h>

#include <cmath>

#include "test_pc.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::ReadFile;
using testing_support::Row;
using testing_support::ScratchDirectory;

struct Case {
  const char* what;
  int transiting, natal;
  double T, N;
  int aspect;
  double orb;        // the signed orb left behind
  const char* line;  // the aspect line without its trailing blanks
};

const Case CASES[] = {
    {"transiting point behind: applying", SUN, MOON, 100, 160.5, SEXTILE, 0.5,
     "     SUN Sextile MOON (0.5 degree applying)"},
    {"transiting point ahead: separating", SUN, MOON, 160.5, 100, SEXTILE, -0.5,
     "     SUN Sextile MOON (0.5 degree separating)"},
    {"difference -190 folds to 170: none", MARS, SUN, 10, 200, NO_ASPECT, 0, ""},
    {"difference -181 counts as ahead", MARS, SUN, 10, 191, OPPOSITE, 1.0,
     "     MARS Opposite SUN (1.0 degree applying)"},
    {"61 is still a sextile", VENUS, PLUTO, 161, 100, SEXTILE, -1.0,
     "     VENUS Sextile PLUTO (1.0 degree separating)"},
    {"61.01 is none", VENUS, PLUTO, 161.01, 100, NO_ASPECT, 0, ""},
    {"1 is a conjunction", JUPITER, SATURN, 101, 100, CONJUNCT, -1.0,
     "     JUPITER Conjunct SATURN (1.0 degree separating)"},
    {"1.01 is none", JUPITER, SATURN, 101.01, 100, NO_ASPECT, 0, ""},
    {"60.04 rounds to exact", MERCURY, NEPTUNE, 100, 160.04, SEXTILE, 0.0,
     "     MERCURY Sextile NEPTUNE (0.0 degree exact)"},
    {"60.05 rounds up to 0.1", MERCURY, NEPTUNE, 100, 160.05, SEXTILE, 0.1,
     "     MERCURY Sextile NEPTUNE (0.1 degree applying)"},
    {"a planet against its own natal place", SUN, SUN, 200.3, 200, CONJUNCT, -0.3,
     "     SUN Conjunct SUN (0.3 degree separating)"},
    {"square short of 90, behind", MARS, URANUS, 0, 89, SQUARE, -1.0,
     "     MARS Square URANUS (1.0 degree separating)"},
    {"square past 90, behind", MARS, URANUS, 0, 90.7, SQUARE, 0.7,
     "     MARS Square URANUS (0.7 degree applying)"},
    {"trine across 0 degrees", VENUS, MOON, 250, 10, TRINE, 0.0,
     "     VENUS Trine MOON (0.0 degree exact)"},
    {"trine at its lower bound, ahead", SUN, MERCURY, 119, 0, TRINE, 1.0,
     "     SUN Trine MERCURY (1.0 degree applying)"},
    {"178.99 is none", SUN, VENUS, 178.99, 0, NO_ASPECT, 0, ""},
    {"exact opposition", SUN, VENUS, 180, 0, OPPOSITE, 0.0,
     "     SUN Opposite VENUS (0.0 degree exact)"},
    {"between the aspects", SUN, VENUS, 45, 0, NO_ASPECT, 0, ""},
};

TEST(TestAspect, ClassifiesRoundsAndDirectsTheOrb) {
  for (const Case& c : CASES) {
    ScratchDirectory dir;
    TestPc t("aspects.txt\n");
    ProgramState state;
    ASSERT_TRUE(OpenFileReport(state, t.pc));
    state.reports.aspectOrb = 99;
    const int aspect = TestAspect(state, t.pc, c.transiting, c.natal, std::fabs(c.T - c.N), c.T - c.N);
    ASSERT_TRUE(t.pc.channels.Close(REPORT_CHANNEL));
    EXPECT_EQ(aspect, c.aspect) << c.what;
    if (c.aspect == NO_ASPECT) {
      EXPECT_EQ(ReadFile("aspects.txt"), "") << c.what;
      continue;
    }
    EXPECT_NEAR(state.reports.aspectOrb, c.orb, 1e-9) << c.what;
    // Each ending is padded to 21 characters so that it wipes out a longer line on the screen.
    std::string line = c.line;
    line.resize(line.find("degree ") + 7 + 21, ' ');
    EXPECT_EQ(ReadFile("aspects.txt"), line + "\r\n") << c.what;
  }
}

TEST(TestAspect, OnTheScreenEachLineReplacesTheLastOnRowSix) {
  TestPc t;
  ProgramState state;
  OpenScreenReport(state, t.pc);
  t.pc.text.SetColor(7, 0);
  t.pc.text.Clear();
  EXPECT_EQ(TestAspect(state, t.pc, MERCURY, NEPTUNE, 59.4, -59.4), SEXTILE);
  EXPECT_EQ(t.pc.text.RowUtf8(6), Row({{6, "MERCURY Sextile NEPTUNE (0.6 degree separating)"}}));
  EXPECT_EQ(TestAspect(state, t.pc, SUN, SUN, 0, 0), CONJUNCT);
  EXPECT_EQ(t.pc.text.RowUtf8(6), Row({{6, "SUN Conjunct SUN (0.0 degree exact)"}}));
  EXPECT_EQ(t.pc.text.CellAt(6, 6).attribute, MakeAttribute(11, 1));
  EXPECT_EQ(t.pc.text.CursorRow(), 7);

  // No aspect: nothing is written, but the colour is set all the same.
  t.pc.text.SetColor(7, 0);
  EXPECT_EQ(TestAspect(state, t.pc, SUN, MOON, 30, 30), NO_ASPECT);
  EXPECT_EQ(t.pc.text.CurrentAttribute(), MakeAttribute(11, 1));
  EXPECT_EQ(t.pc.text.RowUtf8(6), Row({{6, "SUN Conjunct SUN (0.0 degree exact)"}}));
}

}  // namespace
}  // namespace miradone

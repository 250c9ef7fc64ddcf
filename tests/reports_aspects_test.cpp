// Aspects: classification by separation, the rounded orb, its direction and the aspect line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"

namespace miradone {
namespace {

using testing_support::ScratchDirectory;

// Checks how the transit list classifies the separation of two longitudes, rounds the orb and
// words its direction. Each table row places one transiting and one natal point; AspectsOfThePair
// puts them into two otherwise unplaced charts and has ListTransitDays list a single day, so no
// other pair can meet an aspect. The test then compares the one result with the row, or expects an
// empty list where the row says NO_ASPECT.
struct Case {
  const char* what;
  int transiting, natal;
  double T, N;
  int aspect;
  double orb;        // rounded and signed
  const char* line;  // the report's aspect line without its trailing blanks
};

// With the transiting point behind, the orb is the separation minus the aspect's angle; ahead, it
// is the reverse, so positive means applying and negative separating. Mars at 10 against the Sun
// at 191 differs by -181, which folds to 179 ahead, and 180 - 179 gives 1.0 applying. The
// one-degree limit applies before rounding: 61.01 would round to an orb of 1.0 yet makes no
// aspect.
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

// The aspects of one day of the transit list where only the transiting point is at T and only the
// natal point at N: every other longitude is not a number and meets no aspect.
std::vector<TransitListAspect> AspectsOfThePair(const Case& c, const std::string& directory) {
  Chart natal, transit;
  natal.longitude.fill(std::nan(""));
  transit.longitude.fill(std::nan(""));
  natal.longitude[static_cast<std::size_t>(c.natal)] = c.N;
  transit.longitude[static_cast<std::size_t>(c.transiting)] = c.T;
  InterpretationTexts texts;
  // front() relies on the list holding an entry for the one requested day even when the pair makes
  // no aspect.
  return ListTransitDays(BirthInstant{}, natal, transit, 1, {true, directory}, texts).front().aspects;
}

TEST(TransitListAspect, ClassifiesRoundsAndDirectsTheOrb) {
  ScratchDirectory dir;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    const std::vector<TransitListAspect> aspects = AspectsOfThePair(c, dir.Path().string());
    if (c.aspect == NO_ASPECT) {
      EXPECT_TRUE(aspects.empty());
      continue;
    }
    // Stops at a wrong count, because front() on an empty list is undefined.
    ASSERT_EQ(aspects.size(), 1u);
    const TransitListAspect& a = aspects.front();
    EXPECT_EQ(a.transiting, c.transiting);
    EXPECT_EQ(a.natal, c.natal);
    EXPECT_EQ(a.aspect, c.aspect);
    // The orb is already rounded to tenths, so the tolerance absorbs only binary fraction error;
    // an unrounded 0.04 would fail against 0.0.
    EXPECT_NEAR(a.orb, c.orb, 1e-9);
    // AspectLineText leaves out the five blanks of indent that the table's lines carry.
    EXPECT_EQ("     " + AspectLineText(a), c.line);
    EXPECT_EQ(a.interpretation.key, InterpretationKey(c.transiting, c.aspect, c.natal));
  }
}

}  // namespace
}  // namespace miradone

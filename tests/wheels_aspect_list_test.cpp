// The aspect list beside the wheel: classification under the orb, the pairs and their order,
// triples, blank lines, the change to the right column and the limit of 75 triples.
#include <gtest/gtest.h>

#include "test_pc.h"
#include "tests/wheels_test_support.h"
#include "wheels/aspect_list.h"
#include "wheels/glyphs.h"

namespace miradone {
namespace {

using wheels_test::CellDiff;
using wheels_test::Dark;

TEST(AspectClassification, BoundsAreInclusiveUnderTheOrb) {
  struct Case { double orb, separation; int aspect; };
  const Case cases[] = {
      {8, 68, SEXTILE},   {8, 68.01, NO_ASPECT}, {8, 52, SEXTILE},  {8, 51.99, NO_ASPECT},
      {8, 82, SQUARE},    {8, 98, SQUARE},       {8, 112, TRINE},   {8, 128, TRINE},
      {8, 172, OPPOSITE}, {8, 171.9, NO_ASPECT}, {8, 180, OPPOSITE}, {8, 8, CONJUNCT},
      {8, 0, CONJUNCT},   {8, 8.01, NO_ASPECT},  {8, 30, NO_ASPECT}, {1, 90.5, SQUARE},
      {1, 91.5, NO_ASPECT}, {1, 179, OPPOSITE},  {1, 1, CONJUNCT},  {1, 61, SEXTILE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyUnderOrb(c.orb, c.separation), c.aspect) << c.separation << " with orb " << c.orb;
  }
}

std::array<double, 11> All(double longitude) {
  std::array<double, 11> a{};
  for (int i = 1; i <= 10; ++i) a[i] = longitude;
  return a;
}

Chart WithLongitudes(const std::array<double, 11>& longitudes) {
  Chart chart;
  for (int i = 1; i <= 10; ++i) chart.longitude[i] = longitudes[i];
  return chart;
}

// The dual list pairs each inner (transiting) body, first, with every outer (natal) body, second,
// in that order; the single list skips a body with itself.
TEST(WheelAspectPairs, DualListTakesInnerBodiesFirstAndSingleListSkipsTheBodyItself) {
  // Outer: the Moon at 10, the others at 45; inner: three bodies in aspect to the outer Moon
  // alone, the others at 200 (155 and 170 degrees away).
  auto outer = All(45), inner = All(200);
  outer[MOON] = 10;
  inner[SUN] = 100;     // square (90), 55 from the rest
  inner[VENUS] = 190;   // opposite (180), 145 from the rest
  inner[PLUTO] = 70.5;  // sextile (60.5), 25.5 from the rest
  const std::vector<WheelAspect> dual = ListDualWheelAspects(WithLongitudes(outer), WithLongitudes(inner), 1);
  const std::vector<WheelAspect> wantDual = {{SUN, SQUARE, MOON}, {VENUS, OPPOSITE, MOON}, {PLUTO, SEXTILE, MOON}};
  EXPECT_EQ(dual, wantDual);
  // Swapped rings: the same aspects with first and second exchanged, in the order of the new inner bodies.
  const std::vector<WheelAspect> swapped = ListDualWheelAspects(WithLongitudes(inner), WithLongitudes(outer), 1);
  const std::vector<WheelAspect> wantSwapped = {{MOON, SQUARE, SUN}, {MOON, OPPOSITE, VENUS}, {MOON, SEXTILE, PLUTO}};
  EXPECT_EQ(swapped, wantSwapped);
  // One chart on both rings: every body conjunct itself, which the single list leaves out.
  std::array<double, 11> apart{};
  for (int i = 1; i <= 10; ++i) apart[i] = 7.0 * i;  // 7 to 63 degrees apart
  EXPECT_EQ(ListDualWheelAspects(WithLongitudes(apart), WithLongitudes(apart), 1).size(), 10u);
  EXPECT_TRUE(ListWheelAspects(WithLongitudes(apart), 1).empty());
}

// The lists as the wheels draw them: the single wheel's under the settings' wheel orb (8 degrees),
// the dual wheel's of the transits to the natal chart under 1 degree.
struct AspectList : ::testing::Test {
  void SetUp() override {
    g.Clear();
    LoadSettings(state);
  }
  void Single(std::array<double, 11> longitudes) {
    orb = state.settingsTable[WHEEL_ASPECT_ORB];
    list = ListWheelAspects(WithLongitudes(longitudes), orb);
    pairs = AspectPairs::WithinChart;
    title = AspectListTitle::Aspects;
  }
  void Dual(std::array<double, 11> natal, std::array<double, 11> transit) {
    orb = 1;
    list = ListDualWheelAspects(WithLongitudes(natal), WithLongitudes(transit), orb);
    pairs = AspectPairs::BetweenRings;
    title = AspectListTitle::TransitAspectsToNatal;
  }
  void Draw() { DrawAspectList(pc, list, pairs, title); }
  // The triple (a, aspect, b) with its left edge at (x, y).
  std::string Triple(int x, int y, int a, int aspect, int b) {
    return CellDiff(g, x, y, POINT_GLYPHS + a) + CellDiff(g, x + 9, y, ASPECT_GLYPHS + aspect) +
           CellDiff(g, x + 18, y, POINT_GLYPHS + b);
  }
  ProgramState state;
  TestPc test;
  VirtualPc& pc = test.pc;
  GraphicsScreen& g = pc.graphics;
  double orb = 0;
  std::vector<WheelAspect> list;
  AspectPairs pairs = AspectPairs::WithinChart;
  AspectListTitle title = AspectListTitle::None;
};

TEST_F(AspectList, SeparationsAcrossZeroAriesFoldBelow180) {
  // Sun at 355: Mercury at 3 is 8 away, a conjunction; the others make no aspect with the Sun.
  Single({0, 355, 3, 25, 35, 70, 100, 135, 145, 325, 315});
  Draw();
  EXPECT_EQ(orb, 8);
  EXPECT_EQ(Triple(14, 14, SUN, CONJUNCT, MERCURY), "");
  EXPECT_TRUE(Dark(g, 14, 24, 27, 10));  // the blank line that ends the Sun's group
  EXPECT_EQ(Triple(14, 34, MERCURY, CONJUNCT, SUN), "");

  g.Clear();
  Single({0, 350, 10, 25, 35, 70, 100, 135, 145, 325, 315});
  Draw();
  EXPECT_NE(CellDiff(g, 14, 14, POINT_GLYPHS + SUN), "");  // 340 folds to 20: no aspect
}

TEST_F(AspectList, DualWheelTestsTransitingAgainstNatalWithOneDegree) {
  auto natal = All(30);
  natal[MOON] = 10;
  auto transit = All(200);
  transit[SUN] = 100.5;
  Dual(natal, transit);
  Draw();
  EXPECT_EQ(Triple(14, 14, SUN, SQUARE, MOON), "");
  EXPECT_TRUE(Dark(g, 14, 24, 27, 10));

  g.Clear();
  transit[SUN] = 101.5;
  Dual(natal, transit);
  Draw();
  EXPECT_TRUE(Dark(g, 0, 10, 640, 470));
}

TEST_F(AspectList, NoAspectLeavesTenBlankLinesAndTheTitle) {
  Dual(All(0), All(30));
  Draw();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(g.PenX(), 14);
  EXPECT_EQ(g.PenY(), 14 + 10 * 10);
  EXPECT_TRUE(Dark(g, 0, 8, 640, 472));
  if (SharedPcFonts() == nullptr) GTEST_SKIP() << "console fonts not installed";
  EXPECT_EQ(wheels_test::TextDiff(g, 1, 1, "T. ASPECTS TO N.", 13), "");
}

TEST_F(AspectList, SingleWheelTitleOverBothColumns) {
  Single(All(100));
  Draw();
  if (SharedPcFonts() == nullptr) GTEST_SKIP() << "console fonts not installed";
  EXPECT_EQ(wheels_test::TextDiff(g, 1, 1, "ASPECTS", 13), "");
  EXPECT_EQ(wheels_test::TextDiff(g, 1, 73, "ASPECTS", 13), "");
}

// All ten bodies together: nine conjunctions per body. Left column: groups of nine and a blank
// line; the sixth triple of Jupiter's group fills line 46 and the list goes on at (591, 14).
TEST_F(AspectList, TripleThatFillsTheLeftColumnContinuesRightAndTheListStopsAt75) {
  Single(All(100));
  Draw();
  EXPECT_EQ(list.size(), 75u);
  EXPECT_EQ(Triple(14, 14, SUN, CONJUNCT, MERCURY), "");
  EXPECT_EQ(Triple(14, 14 + 10 * 8, SUN, CONJUNCT, MOON), "");
  EXPECT_TRUE(Dark(g, 14, 14 + 10 * 9, 27, 10));
  EXPECT_EQ(Triple(14, 14 + 10 * 10, MERCURY, CONJUNCT, SUN), "");
  EXPECT_EQ(Triple(14, 14 + 10 * 45, JUPITER, CONJUNCT, URANUS), "");
  EXPECT_EQ(Triple(591, 14, JUPITER, CONJUNCT, NEPTUNE), "");
  EXPECT_EQ(Triple(591, 14 + 10 * 2, JUPITER, CONJUNCT, MOON), "");
  EXPECT_TRUE(Dark(g, 591, 14 + 10 * 3, 27, 10));
  EXPECT_EQ(Triple(591, 14 + 10 * 4, SATURN, CONJUNCT, SUN), "");
  // The 75th triple is Pluto with Venus; the 76th (Pluto with Mars) is not drawn.
  EXPECT_EQ(Triple(591, 14 + 10 * 36, PLUTO, CONJUNCT, VENUS), "");
  EXPECT_TRUE(Dark(g, 591, 14 + 10 * 37, 27, 480 - 14 - 370));
}

// Dual wheel, every pair a conjunction: ten triples and a blank line per transiting body. The
// blank line after the fourth group brings the left column to 44 lines: the right column starts.
TEST_F(AspectList, BlankLineThatReaches44StartsTheRightColumn) {
  Dual(All(100), All(100.5));
  Draw();
  EXPECT_EQ(list.size(), 75u);
  EXPECT_EQ(Triple(14, 14, SUN, CONJUNCT, SUN), "");
  EXPECT_EQ(Triple(14, 14 + 10 * 42, MARS, CONJUNCT, MOON), "");
  EXPECT_TRUE(Dark(g, 14, 14 + 10 * 43, 27, 480 - 14 - 430));
  EXPECT_EQ(Triple(591, 14, JUPITER, CONJUNCT, SUN), "");
  EXPECT_EQ(Triple(591, 14 + 10 * 33, NEPTUNE, CONJUNCT, SUN), "");
  EXPECT_EQ(Triple(591, 14 + 10 * 37, NEPTUNE, CONJUNCT, JUPITER), "");
  EXPECT_TRUE(Dark(g, 591, 14 + 10 * 38, 27, 480 - 14 - 380));
}

// The list without pixels is the list drawn: the same triples in the same order, also when the
// limit of 75 cuts it off.
TEST_F(AspectList, ListedTriplesAreTheDrawnOnes) {
  struct Case { bool dual; std::array<double, 11> first, second; };
  const Case cases[] = {
      {false, {0, 355, 3, 25, 35, 70, 100, 135, 145, 325, 315}, {}},
      {false, All(100), {}},
      {true, All(100), All(100.5)},
      {true, {0, 10, 70, 100, 130, 190, 250, 280, 310, 340, 5}, {0, 11, 190, 40, 220, 101, 160, 69, 8, 312, 250}},
  };
  for (const Case& c : cases) {
    if (c.dual) {
      Dual(c.first, c.second);
    } else {
      Single(c.first);
    }
    const std::vector<WheelAspect>& listed = list;
    GraphicsRecording recording;
    g.SetRecording(&recording);
    Draw();
    g.SetRecording(nullptr);
    std::vector<BlockImage> drawn;
    for (const GraphicsOperation& op : recording.operations)
      if (op.kind == GraphicsOperation::Kind::Block) drawn.push_back(op.image);
    ASSERT_EQ(drawn.size(), 3 * listed.size()) << (c.dual ? "dual" : "single");
    for (size_t k = 0; k < listed.size(); ++k) {
      EXPECT_EQ(drawn[3 * k], GLYPH_DATA[static_cast<size_t>(POINT_GLYPHS + listed[k].first)]) << k;
      EXPECT_EQ(drawn[3 * k + 1], GLYPH_DATA[static_cast<size_t>(ASPECT_GLYPHS + listed[k].aspect)]) << k;
      EXPECT_EQ(drawn[3 * k + 2], GLYPH_DATA[static_cast<size_t>(POINT_GLYPHS + listed[k].second)]) << k;
    }
    g.Clear();
  }
}

}  // namespace
}  // namespace miradone

// Bodies on the rings: the houses and retrograde marks a ring takes from its chart, the slot each
// body takes, and a body's glyph and label along its ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "test_pc.h"
#include "tests/wheels_test_support.h"
#include "wheels/frame.h"
#include "wheels/glyphs.h"
#include "wheels/rings.h"

namespace miradone {
namespace {

using wheels_test::CellDiff;

// A body given by its house and its position inside the house (0..1), or by a longitude.
struct Body {
  int house;
  double fraction;
  double longitude = -1;
};

struct Placement {
  std::vector<SlotAssignment> handled;  // in handling order
  int SlotOf(int point) const {
    for (const SlotAssignment& a : handled) {
      if (a.pointNumber == point) return a.slot;
    }
    return -1;
  }
};

// Cusp index k at `cusps[k]`; body i (point i) as given.
Placement Assign(const std::array<double, 13>& cusps, const std::array<Body, 11>& bodies, const RingLayout& ring) {
  Chart chart;
  for (int k = 1; k <= 12; ++k) chart.cusp[k] = cusps[k];
  const WheelGeometry geometry = ComputeWheelGeometry(chart);
  RingEntries entries{};
  for (int i = 1; i <= 10; ++i) {
    const Body& b = bodies[i];
    const int c = CuspOfHouse(b.house);
    double longitude = b.longitude >= 0 ? b.longitude : geometry.cusp[c] + b.fraction * geometry.houseWidth[c];
    if (longitude >= 360) longitude -= 360;
    entries[i] = {longitude, i, b.house};
  }
  std::array<SlotAssignment, 10> out{};
  const int n = AssignSlots(entries, geometry, ring, out);
  Placement p;
  p.handled.assign(out.begin(), out.begin() + n);
  return p;
}

// Cusp index k at 30 (k - 1): every house 30 degrees wide.
std::array<double, 13> EvenCusps() {
  std::array<double, 13> c{};
  for (int k = 1; k <= 12; ++k) c[k] = 30.0 * (k - 1);
  return c;
}

// Points 1..10 alone in houses 1..10 at the middle, unless a case overrides them.
std::array<Body, 11> SpreadBodies() {
  std::array<Body, 11> b{};
  for (int i = 1; i <= 10; ++i) b[i] = {i, 0.5};
  return b;
}

void ExpectDistinctSlots(const Placement& p, const RingLayout& ring) {
  std::set<int> used;
  for (const SlotAssignment& a : p.handled) {
    const int index = ring.slotsPerHouse * (a.house - 1) + a.slot;
    EXPECT_GE(a.slot, 0);
    EXPECT_LT(index, SLOT_TABLE_SIZE);
    EXPECT_TRUE(used.insert(index).second) << "slot " << index << " taken twice";
  }
}

TEST(RingSlots, SingleBodyInTheMiddleOfItsHouse) {
  const auto bodies = SpreadBodies();
  EXPECT_EQ(Assign(EvenCusps(), bodies, OUTER_RING).SlotOf(3), 4);  // 9 * 0.5 = 4.5
  EXPECT_EQ(Assign(EvenCusps(), bodies, INNER_RING).SlotOf(3), 2);  // 5 * 0.5 = 2.5
}

TEST(RingSlots, BodiesOfOneHouse) {
  struct Case {
    const char* name;
    const RingLayout* ring;
    std::vector<double> fractions;  // bodies 1, 2, ... of house 11, in this order
    std::vector<int> slots;
  };
  const Case cases[] = {
      {"50 and 51 percent: the second steps past the taken slot", &OUTER_RING, {0.50, 0.51}, {4, 5}},
      {"95 percent with two to come keeps room for them", &OUTER_RING, {0.95, 0.96, 0.98}, {6, 7, 8}},
      {"on the cusp", &OUTER_RING, {0.0}, {0}},
      {"six in one house of the inner ring", &INNER_RING, {0.10, 0.30, 0.50, 0.60, 0.80, 0.90}, {0, 1, 2, 3, 4, 5}},
      {"six late in one house of the inner ring", &INNER_RING, {0.90, 0.91, 0.92, 0.93, 0.94, 0.95}, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bodies = SpreadBodies();
    for (std::size_t j = 0; j < c.fractions.size(); ++j) bodies[j + 1] = {11, c.fractions[j]};
    const Placement p = Assign(EvenCusps(), bodies, *c.ring);
    for (std::size_t j = 0; j < c.slots.size(); ++j) EXPECT_EQ(p.SlotOf(static_cast<int>(j + 1)), c.slots[j]) << "body " << j + 1;
    ExpectDistinctSlots(p, *c.ring);
  }
}

TEST(RingSlots, HouseAcrossZeroAriesIsHandledLastInZodiacOrder) {
  // House 6 (cusp index 9) runs from 340 to 10.
  std::array<double, 13> cusps{};
  for (int k = 1; k <= 12; ++k) cusps[k] = std::fmod(100 + 30.0 * (k - 1) + 360, 360);
  ASSERT_EQ(cusps[9], 340);
  auto bodies = SpreadBodies();
  bodies[SUN] = {6, 0, 355};
  bodies[MOON] = {6, 0, 5};
  bodies[JUPITER] = {12, 0.5};
  bodies[SATURN] = {11, 0.5};
  const Placement p = Assign(cusps, bodies, OUTER_RING);
  ASSERT_EQ(p.handled.size(), 10u);
  EXPECT_EQ(p.handled[8].pointNumber, SUN);
  EXPECT_EQ(p.handled[9].pointNumber, MOON);
  EXPECT_EQ(p.SlotOf(SUN), 4);   // 15 of 30 degrees
  EXPECT_EQ(p.SlotOf(MOON), 7);  // 25 of 30 degrees
  ExpectDistinctSlots(p, OUTER_RING);
}

TEST(RingSlots, AllTenBodiesInOneHouseEndInZodiacOrder) {
  // House 1 (cusp index 4) runs from 300 across 0 to 120; the other houses share the rest.
  const std::array<double, 13> cusps = {0, 270, 280, 290, 300, 120, 140, 160, 180, 200, 220, 240, 260};
  std::array<Body, 11> bodies{};
  const double longitudes[11] = {0, 5, 305, 25, 315, 45, 335, 345, 355, 15, 35};
  for (int i = 1; i <= 10; ++i) bodies[i] = {1, 0, longitudes[i]};
  for (const RingLayout* ring : {&OUTER_RING, &INNER_RING}) {
    const Placement p = Assign(cusps, bodies, *ring);
    ASSERT_EQ(p.handled.size(), 10u);
    const int order[10] = {2, 4, 6, 7, 8, 1, 9, 3, 10, 5};  // 305, 315 .. 355, 5 .. 45
    for (int j = 0; j < 10; ++j) {
      EXPECT_EQ(p.handled[j].pointNumber, order[j]) << j;
      EXPECT_EQ(p.handled[j].slot, j) << j;
    }
    ExpectDistinctSlots(p, *ring);
  }
}

TEST(RingSlots, HouseOfWidthZeroStartsAtItsFirstSlot) {
  std::array<double, 13> cusps = EvenCusps();
  cusps[5] = cusps[4];  // house 1 has no size
  auto bodies = SpreadBodies();
  bodies[1] = {1, 0, 100};
  const Placement p = Assign(cusps, bodies, OUTER_RING);
  EXPECT_EQ(p.SlotOf(1), 0);
  ExpectDistinctSlots(p, OUTER_RING);
}

TEST(RingSlots, BodiesFarOutsideTheirLabelledHouseStayInsideTheSlotTable) {
  // Nine bodies labelled house 12 all over the zodiac, one of house 1 between them: the house
  // comes up twice in the handling order and its slots collide.
  std::array<Body, 11> bodies{};
  const double longitudes[11] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  for (int i = 1; i <= 10; ++i) bodies[i] = {12, 0, longitudes[i]};
  bodies[5] = {1, 0, 50};
  for (const RingLayout* ring : {&OUTER_RING, &INNER_RING}) {
    const Placement p = Assign(EvenCusps(), bodies, *ring);
    EXPECT_EQ(p.handled.size(), 10u);
    ExpectDistinctSlots(p, *ring);
  }
}

// Arbitrary cusps (also out of order, as a chart far north gives them) and arbitrary house labels:
// every body gets a distinct slot inside the table, and the placement ends.
TEST(RingSlots, ArbitraryChartsStayInsideTheSlotTable) {
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < 3000; ++round) {
    std::array<double, 13> cusps{};
    for (int k = 1; k <= 12; ++k) cusps[k] = next(4) == 0 ? cusps[k > 1 ? k - 1 : 1] : next(36000) / 100.0;
    std::array<Body, 11> bodies{};
    const int crowd = 1 + next(12);
    for (int i = 1; i <= 10; ++i) bodies[i] = {next(3) == 0 ? crowd : 1 + next(12), 0, next(36000) / 100.0};
    for (const RingLayout* ring : {&OUTER_RING, &INNER_RING}) {
      const Placement p = Assign(cusps, bodies, *ring);
      ASSERT_EQ(p.handled.size(), 10u);
      ExpectDistinctSlots(p, *ring);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

struct BodyDrawing : ::testing::Test {
  void SetUp() override { g.Clear(); }
  ProgramState state;
  TestPc test;
  VirtualPc& pc = test.pc;
  GraphicsScreen& g = pc.graphics;
};

// Corners computed by hand from the ray: P = (319 + R cos t, 239 - R sin t), then 10 pixels
// inward per item, rounded.
TEST_F(BodyDrawing, LeftHalfReadsDegreeSignMinuteFromTheGlyphInward) {
  // Outer ring, house 1, slot 4: 181 + 4 * 3 = 193 degrees at radius 212; 15 Taurus 30.
  struct Item { int x, y, image; };
  const Item items[] = {{112, 287, POINT_GLYPHS + MERCURY}, {122, 284, SMALL_DIGIT_GLYPHS + 1},
                        {132, 282, SMALL_DIGIT_GLYPHS + 5}, {142, 280, SIGN_GLYPHS + 2},
                        {151, 278, DIM_DIGIT_GLYPHS + 3}, {161, 275, DIM_DIGIT_GLYPHS + 0}};
  for (bool retrograde : {false, true}) {
    g.Clear();
    DrawBodyOnRing(pc, {45.5, MERCURY, 1, retrograde}, 1, 193, 212, 10);
    int lit = 0;
    for (const Item& i : items) {
      EXPECT_EQ(CellDiff(g, i.x, i.y, i.image), "");
      lit += wheels_test::GlyphPixels(i.image);
    }
    if (retrograde) {
      EXPECT_EQ(CellDiff(g, 171, 273, RETROGRADE_GLYPH), "");  // one step beyond the minutes
      lit += wheels_test::GlyphPixels(RETROGRADE_GLYPH);
    }
    EXPECT_EQ(wheels_test::LitPixels(g), lit);
  }
}

// The fixed chart: natal Mars at 15.75 in house 1 (12.08 to 41.50) takes slot 1 (9 * 3.67 / 29.42
// = 1.12), 184 degrees at radius 212. In the dual wheel the transiting Moon (342.18) and Saturn
// (5.30) share the natal 12th house (339.75 across 0 to 12.08): slots 0 and 3 of the inner ring.
TEST_F(BodyDrawing, RingsOfTheFixedChart) {
  wheels_test::LoadFixedCharts(state);
  const Chart natal = state.natalChart, transit = state.transitChart;
  const WheelGeometry geometry = ComputeWheelGeometry(natal);
  PlaceRing(pc, OUTER_RING, ChartRingEntries(natal), geometry);
  EXPECT_EQ(CellDiff(g, 108, 254, POINT_GLYPHS + MARS), "");

  g.Clear();
  const RingEntries inner = InnerRingEntries(transit, natal);
  EXPECT_EQ(inner[SATURN].house, 12);
  EXPECT_EQ(inner[MOON].house, 12);
  EXPECT_EQ(inner[URANUS].house, 1);
  PlaceRing(pc, INNER_RING, inner, geometry);
  EXPECT_EQ(CellDiff(g, 199, 175, POINT_GLYPHS + MOON), "");    // 152 degrees at radius 136
  EXPECT_EQ(CellDiff(g, 186, 210, POINT_GLYPHS + SATURN), "");  // 152 + 3 * 5.3 degrees
  EXPECT_EQ(state.natalChart, natal);
  EXPECT_EQ(state.transitChart, transit);
}

// A ring's entries: the body's own longitude and retrograde flag; the house its chart gives it on
// the outer ring, the house of the outer chart's cusps on the inner ring.
TEST(RingEntriesOfCharts, HousesFromTheChartOrFromTheOuterCusps) {
  Chart outer, inner;
  for (int k = 1; k <= 12; ++k) outer.cusp[k] = 30.0 * (k - 1);  // house h from 90 + 30 (h - 1)
  for (int k = 1; k <= 12; ++k) inner.cusp[k] = 30.0 * (k - 1) + 15;
  for (int p = 1; p <= BODY_COUNT; ++p) {
    outer.longitude[p] = 3.0 * p;
    outer.house[p] = 13 - p;  // not what the cusps say: the chart's own number is taken
    inner.longitude[p] = 36.0 * p - 20;
    inner.house[p] = 1;
  }
  outer.retrograde[MARS] = true;
  inner.retrograde[SATURN] = true;
  inner.house[URANUS] = 0;  // no house in its own chart: the inner ring does not read it
  outer.house[NEPTUNE] = 0;

  const RingEntries o = ChartRingEntries(outer);
  const RingEntries i = InnerRingEntries(inner, outer);
  // Inner longitudes 16, 52, 88 .. 340 in the outer cusps at 0, 30 .. 330 (house 10 from 0, house 1
  // from 90); the inner chart's own cusps and houses are not read.
  const int innerHouse[11] = {0, 10, 11, 12, 2, 3, 4, 5, 6, 8, 9};
  for (int p = 1; p <= BODY_COUNT; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(o[p].pointNumber, p);
    EXPECT_EQ(o[p].longitude, outer.longitude[p]);
    EXPECT_EQ(o[p].house, p == NEPTUNE ? 0 : 13 - p);
    EXPECT_EQ(o[p].retrograde, p == MARS);
    EXPECT_EQ(i[p].pointNumber, p);
    EXPECT_EQ(i[p].longitude, inner.longitude[p]);
    EXPECT_EQ(i[p].house, innerHouse[p]);
    EXPECT_EQ(i[p].retrograde, p == SATURN);
  }
}

// A body with house 0 stands in no house: it is neither placed nor drawn.
TEST_F(BodyDrawing, BodyWithoutAHouseIsNotDrawn) {
  wheels_test::LoadFixedCharts(state);
  Chart natal = state.natalChart;
  const WheelGeometry geometry = ComputeWheelGeometry(natal);
  natal.house[MARS] = 0;
  RingEntries entries = ChartRingEntries(natal);
  std::array<SlotAssignment, 10> slots{};
  const int count = AssignSlots(entries, geometry, OUTER_RING, slots);
  EXPECT_EQ(count, 9);
  for (int k = 0; k < count; ++k) EXPECT_NE(slots[k].pointNumber, MARS);
  PlaceRing(pc, OUTER_RING, ChartRingEntries(natal), geometry);
  EXPECT_NE(CellDiff(g, 108, 254, POINT_GLYPHS + MARS), "");  // where the fixed chart's Mars stands
}

TEST_F(BodyDrawing, RightHalfReadsDegreeSignMinuteTowardTheGlyphWithTheMarkInnermost) {
  // Outer ring, house 7, slot 2: 4 + 2 * 3 = 10 degrees at radius 207; retrograde 5 Leo 07.
  DrawBodyOnRing(pc, {120 + 5 + 7 / 60.0, MERCURY, 7, true}, 7, 10, 207, 10);
  struct Item { int x, y, image; };
  const Item items[] = {{523, 203, POINT_GLYPHS + MERCURY}, {513, 205, DIM_DIGIT_GLYPHS + 7},
                        {503, 207, DIM_DIGIT_GLYPHS + 0},   {493, 208, SIGN_GLYPHS + 5},
                        {483, 210, SMALL_DIGIT_GLYPHS + 5}, {474, 212, SMALL_DIGIT_GLYPHS + 0},
                        {464, 213, RETROGRADE_GLYPH}};
  int lit = 0;
  for (const Item& i : items) {
    EXPECT_EQ(CellDiff(g, i.x, i.y, i.image), "");
    lit += wheels_test::GlyphPixels(i.image);
  }
  EXPECT_EQ(wheels_test::LitPixels(g), lit);
}

TEST_F(BodyDrawing, LabelStepsTowardTheCentre) {
  LabelPoint p{319 + 134, 239};
  StepInward(p, 0, 10);
  EXPECT_NEAR(p.x, 443, 1e-9);
  EXPECT_NEAR(p.y, 239, 1e-6);
  LabelPoint q{319, 239 - 212};
  for (int i = 0; i < 6; ++i) StepInward(q, 90, 10);
  EXPECT_NEAR(q.y, 239 - 152, 1e-6);
}

}  // namespace
}  // namespace miradone

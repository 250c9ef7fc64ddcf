// Wheel frame: circles, spokes and house numbers where the layout puts them, house sizes, and
// the cusp labels item by item.
#include <gtest/gtest.h>

#include <cmath>

#include "test_pc.h"
#include "tests/wheels_test_support.h"
#include "wheels/frame.h"
#include "wheels/glyphs.h"

namespace miradone {
namespace {

using wheels_test::CellDiff;

struct Frame : ::testing::Test {
  void SetUp() override { g.Clear(); }
  TestPc test;
  VirtualPc& pc = test.pc;
  GraphicsScreen& g = pc.graphics;
};

// Colour of the pixel at radius r along the ray at a screen angle (degrees from 3 o'clock).
int AtRadius(const GraphicsScreen& g, double r, double angle) {
  const double a = angle * 3.14159265358979 / 180;
  return g.Pixel(static_cast<int>(std::lround(319 + r * std::cos(a))), static_cast<int>(std::lround(239 - r * std::sin(a))));
}

// Colour of the circle pixel of radius r, dy pixels above (dy > 0) or below the centre, on the
// right (side 1) or left (side -1); near the horizontal the circle's x is the rounded root.
int OnCircle(const GraphicsScreen& g, int r, int dy, int side) {
  const int dx = static_cast<int>(std::lround(std::sqrt(static_cast<double>(r * r - dy * dy))));
  return g.Pixel(319 + side * dx, 239 - dy);
}

TEST_F(Frame, SingleFrameCirclesSpokesAndCentre) {
  DrawSingleFrame(pc);
  struct Case { double r, angle; int color; };
  const Case cases[] = {
      {238, 0, 10},  {238, 180, 10}, {238, 270, 10}, {217, 90, 13}, {217, 0, 13}, {115, 0, 12},  {114, 90, 12},
      // spokes on every sector border, yellow from 116 to 216, over the blue double circle
      {116, 90, 14}, {170, 90, 14},  {216, 90, 14},  {150, 0, 14},  {200, 210, 14}, {126, 300, 14}, {139, 90, 14},
      // no spoke inside the house-number ring or in the label ring, none inside a sector
      {100, 90, 0},  {226, 90, 0},   {170, 105, 0},  {170, 15, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AtRadius(g, c.r, c.angle), c.color) << "r " << c.r << " at " << c.angle;
  for (int side : {1, -1}) {
    for (int dy : {10, -10}) {
      EXPECT_EQ(OnCircle(g, 139, dy, side), 9);
      EXPECT_EQ(OnCircle(g, 138, dy, side), 9);
      EXPECT_EQ(OnCircle(g, 137, dy, side), 0);
      EXPECT_EQ(OnCircle(g, 140, dy, side), 0);
    }
  }
  EXPECT_EQ(g.Pixel(319, 239), 0);
  EXPECT_EQ(g.Color(), 15);
}

TEST_F(Frame, DualFrameCirclesSpokesAndCentre) {
  DrawDualFrame(pc);
  struct Case { double r, angle; int color; };
  const Case cases[] = {
      {238, 0, 10},  {217, 180, 13}, {139, 90, 15}, {139, 270, 15}, {40, 90, 9}, {39, 270, 9},
      {41, 90, 8},   {100, 120, 8},  {180, 240, 8}, {216, 330, 8},
      {30, 90, 0},   {226, 90, 0},   {100, 105, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AtRadius(g, c.r, c.angle), c.color) << "r " << c.r << " at " << c.angle;
  for (int side : {1, -1}) {
    EXPECT_EQ(OnCircle(g, 63, 10, side), 9);
    EXPECT_EQ(OnCircle(g, 62, -10, side), 9);
    EXPECT_EQ(OnCircle(g, 139, 10, side), 15);
  }
  EXPECT_EQ(g.Pixel(319, 239), 8);
  EXPECT_EQ(g.Color(), 15);
}

TEST_F(Frame, HouseNumbersInTheirRing) {
  struct Case { int x, y, digit; };
  const Case single[] = {{194, 267, 1}, {284, 356, 3}, {346, 356, 4}, {436, 205, 7}, {346, 112, 9},
                         {280, 112, 1}, {288, 112, 0}, {220, 146, 1}, {228, 146, 1}, {188, 205, 1}, {196, 205, 2}};
  DrawHouseNumbers(pc, SINGLE_HOUSE_NUMBER_POSITIONS);
  for (const Case& c : single) EXPECT_EQ(CellDiff(g, c.x, c.y, DIGIT_GLYPHS + c.digit), "");
  g.Clear();
  const Case dual[] = {{268, 248, 1}, {303, 284, 3}, {364, 221, 7}, {299, 186, 1}, {307, 186, 0}, {262, 221, 1},
                       {270, 221, 2}, {328, 284, 4}};
  DrawHouseNumbers(pc, DUAL_HOUSE_NUMBER_POSITIONS);
  for (const Case& c : dual) EXPECT_EQ(CellDiff(g, c.x, c.y, DIGIT_GLYPHS + c.digit), "");
}

TEST(FrameWidths, HouseWidthsFollowTheCuspsAcrossZeroAries) {
  Chart chart;
  const double cusps[13] = {0, 280, 310, 335, 355, 25, 55, 100, 130, 155, 175, 205, 235};
  for (int k = 1; k <= 12; ++k) chart.cusp[k] = cusps[k];
  chart.cusp[13] = 99;  // never computed, never read
  const WheelGeometry geometry = ComputeWheelGeometry(chart);
  const double widths[13] = {0, 30, 25, 20, 30, 30, 45, 30, 25, 20, 30, 30, 45};
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(geometry.cusp[k], cusps[k]);
    EXPECT_NEAR(geometry.houseWidth[k], widths[k], 1e-9) << k;
  }
}

// Cusp k at sign k with the degree and minute below; every item of every label is checked at its
// corner, and nothing else is drawn.
TEST_F(Frame, CuspLabelsPutEveryItemAtItsCorner) {
  struct Label { int degree, minute; };
  const Label labels[13] = {{}, {0, 0},  {29, 59}, {7, 5},  {3, 30}, {10, 0}, {15, 45},
                                {0, 0},  {29, 59}, {7, 5},  {3, 30}, {10, 0}, {15, 45}};
  WheelGeometry geometry;
  for (int k = 1; k <= 12; ++k) geometry.cusp[k] = 30 * (k - 1) + labels[k].degree + labels[k].minute / 60.0;
  DrawCuspLabels(pc, geometry);

  struct Corner { int x, y; };
  struct Layout { Corner tens, units, degreeMark, sign, minuteTens, minuteUnits, minuteMark; bool zeroTens; };
  const Layout layout[13] = {
      {},
      {{297, 8}, {306, 8}, {}, {315, 8}, {325, 8}, {334, 8}, {}, false},
      {{184, 47}, {193, 42}, {}, {202, 37}, {212, 32}, {222, 27}, {}, false},
      {{105, 130}, {114, 130}, {123, 130}, {117, 120}, {122, 110}, {131, 110}, {140, 110}, true},
      {{84, 224}, {93, 224}, {}, {88, 234}, {84, 244}, {93, 244}, {}, true},
      {{106, 337}, {115, 337}, {}, {117, 348}, {123, 359}, {132, 359}, {}, true},
      {{184, 423}, {193, 428}, {}, {202, 433}, {212, 438}, {221, 443}, {}, false},
      {{297, 462}, {306, 462}, {}, {315, 462}, {325, 462}, {334, 462}, {}, false},
      {{408, 443}, {417, 438}, {}, {427, 433}, {436, 428}, {446, 423}, {}, false},
      {{498, 359}, {507, 359}, {516, 359}, {511, 348}, {515, 337}, {524, 337}, {533, 337}, true},
      {{537, 224}, {546, 224}, {}, {541, 234}, {537, 244}, {546, 244}, {}, true},
      {{499, 110}, {508, 110}, {}, {511, 120}, {515, 130}, {524, 130}, {}, true},
      {{408, 27}, {417, 32}, {}, {427, 37}, {436, 42}, {446, 47}, {}, false},
  };
  int expectedLit = 0;
  auto expect = [&](Corner c, int image, const char* what, int k) {
    EXPECT_EQ(CellDiff(g, c.x, c.y, image), "") << what << " of cusp " << k;
    expectedLit += wheels_test::GlyphPixels(image);
  };
  for (int k = 1; k <= 12; ++k) {
    const Layout& l = layout[k];
    const int d = labels[k].degree, m = labels[k].minute;
    const int tens = d >= 10 ? DIGIT_GLYPHS + d / 10 : (l.zeroTens ? DIGIT_GLYPHS : BLANK_GLYPH);
    expect(l.tens, tens, "degree tens", k);
    expect(l.units, DIGIT_GLYPHS + d % 10, "degree units", k);
    expect(l.sign, SIGN_GLYPHS + k, "sign", k);
    expect(l.minuteTens, DIGIT_GLYPHS + m / 10, "minute tens", k);
    expect(l.minuteUnits, DIGIT_GLYPHS + m % 10, "minute units", k);
    if (k == 3 || k == 9) {
      expect(l.degreeMark, DEGREE_MARK_GLYPH, "degree mark", k);
      expect(l.minuteMark, MINUTE_MARK_GLYPH, "minute mark", k);
    }
  }
  EXPECT_EQ(wheels_test::LitPixels(g), expectedLit);
  EXPECT_EQ(g.Color(), 15);
}

}  // namespace
}  // namespace miradone

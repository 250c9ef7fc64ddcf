// Glyph images: the stored words against the golden wheel images and their shapes, and the digit
// rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_pc.h"
#include "tests/wheels_test_support.h"
#include "wheels/glyphs.h"

namespace miradone {
namespace {

// Colour of pixel (x, y) decoded from the planar words: plane k adds 2^k; low byte = pixels 0..7
// with bit 7 leftmost; bit 15 = pixel 8.
int DecodedPixel(const GlyphImage& image, int x, int y) {
  int color = 0;
  for (int p = 0; p < 4; ++p) {
    const auto w = static_cast<uint16_t>(image[2 + 4 * y + p]);
    const bool set = x < 8 ? ((w >> (7 - x)) & 1) : ((w >> 15) & 1);
    if (set) color |= 1 << p;
  }
  return color;
}

// Where image `number` stands on black in the golden picture, pixel for pixel over its 9 x 9
// cell; {-1, -1} when nowhere.
struct CellPosition {
  int x, y;
};
CellPosition FindInGolden(const std::vector<uint8_t>& pixels, int width, int height, int number) {
  const GlyphImage& image = GLYPH_DATA[static_cast<std::size_t>(number)];
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
  for (int y = 0; y + 9 <= height; ++y) {
    for (int x = 0; x + 9 <= width; ++x) {
      bool same = true;
      for (int r = 0; r < 9 && same; ++r) {
        for (int c = 0; c < 9 && same; ++c) same = at(x + c, y + r) == DecodedPixel(image, c, r);
      }
      if (same) return {x, y};
    }
  }
  return {-1, -1};
}

// The golden wheel images were drawn once and checked by eye; every image the fixed charts
// show stands somewhere in them on black, so a changed row or colour no longer matches. Not
// shown there: the nodes and the Part of Fortune (no ring draws them), the letters of the
// Ascendant and Midheaven, the degree and minute marks (they overlap the digits' cells), and the
// small digits 3, 4 and 6 (no such value in the fixed charts).
TEST(WheelsGlyphs, StoredImagesAreThoseOfTheGoldenWheels) {
  struct Golden {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
  };
  Golden golden[2];
  const char* names[] = {"wheels_natal", "wheels_dual"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = std::string(MIRADONE_SOURCE_DIR) + "/tests/golden/" + names[i] + ".png";
    ASSERT_TRUE(wheels_test::ReadPng(path, golden[i].pixels, golden[i].width, golden[i].height)) << path;
  }
  const std::vector<int> notShown = {POINT_GLYPHS + NORTH_NODE, POINT_GLYPHS + SOUTH_NODE,
                                     POINT_GLYPHS + PART_OF_FORTUNE, POINT_GLYPHS + ASCENDANT,
                                     POINT_GLYPHS + MIDHEAVEN, DEGREE_MARK_GLYPH, MINUTE_MARK_GLYPH,
                                     SMALL_DIGIT_GLYPHS + 3, SMALL_DIGIT_GLYPHS + 4, SMALL_DIGIT_GLYPHS + 6};
  for (int k = 1; k <= GLYPH_COUNT; ++k) {
    bool shown = false;
    for (const Golden& g : golden) shown = shown || FindInGolden(g.pixels, g.width, g.height, k).x >= 0;
    const bool expected = std::find(notShown.begin(), notShown.end(), k) == notShown.end();
    EXPECT_EQ(shown, expected) << "image " << k;
  }
}

// The images outside the golden wheels by their shapes: the South Node is the North Node upside
// down; the Sun and the Part of Fortune are symmetric both ways in their 8 x 8 picture; the dim
// digits are the small digits in dark grey; no two images of a set are alike.
TEST(WheelsGlyphs, ShapesOfTheImages) {
  auto pixel = [](int image, int x, int y) { return DecodedPixel(GLYPH_DATA[static_cast<std::size_t>(image)], x, y); };
  for (int y = 1; y < 9; ++y) {
    for (int x = 1; x < 9; ++x) {
      EXPECT_EQ(pixel(POINT_GLYPHS + SOUTH_NODE, x, y), pixel(POINT_GLYPHS + NORTH_NODE, x, 9 - y)) << x << "," << y;
      for (int image : {POINT_GLYPHS + SUN, POINT_GLYPHS + PART_OF_FORTUNE}) {
        EXPECT_EQ(pixel(image, x, y), pixel(image, 9 - x, y)) << image << " " << x << "," << y;
        EXPECT_EQ(pixel(image, x, y), pixel(image, x, 9 - y)) << image << " " << x << "," << y;
      }
      for (int d = 0; d <= 9; ++d) {
        const int small = pixel(SMALL_DIGIT_GLYPHS + d, x, y);
        EXPECT_EQ(pixel(DIM_DIGIT_GLYPHS + d, x, y), small == 0 ? 0 : 8) << d << " " << x << "," << y;
      }
    }
  }
  struct Set { int first, count; };
  for (const Set set : {Set{POINT_GLYPHS + 1, POINT_COUNT}, Set{SIGN_GLYPHS + 1, 12}, Set{DIGIT_GLYPHS, 10},
                        Set{ASPECT_GLYPHS + CONJUNCT, 5}, Set{SMALL_DIGIT_GLYPHS, 10}}) {
    for (int a = set.first; a < set.first + set.count; ++a) {
      for (int b = a + 1; b < set.first + set.count; ++b) EXPECT_NE(GLYPH_DATA[a], GLYPH_DATA[b]) << a << " " << b;
    }
  }
}

TEST(WheelsGlyphs, SunRowThreeIsStoredAsTheDocumentedWords) {
  const GlyphImage& sun = GLYPH_DATA[POINT_GLYPHS + SUN];
  EXPECT_EQ(sun[14], 0);
  EXPECT_EQ(sun[15], -32704);
  EXPECT_EQ(sun[16], 0);
  EXPECT_EQ(sun[17], -32704);
}

TEST(WheelsGlyphs, SetsSitAtTheirStoragePositions) {
  struct Case { int image; int color; uint16_t row4; };
  const Case cases[] = {
      {POINT_GLYPHS + MOON, 10, 0x009},       {POINT_GLYPHS + MIDHEAVEN, 10, 0x092},
      {SIGN_GLYPHS + 1, 11, 0x010},           {SIGN_GLYPHS + 12, 11, 0x0FF},
      {DIGIT_GLYPHS + 0, 15, 0x082},          {DIGIT_GLYPHS + 9, 15, 0x082},
      {BLANK_GLYPH, 0, 0x000},                {RETROGRADE_GLYPH, 12, 0x0E0},
      {DEGREE_MARK_GLYPH, 15, 0x000},         {MINUTE_MARK_GLYPH, 15, 0x000},
      {ASPECT_GLYPHS + CONJUNCT, 14, 0x044},  {ASPECT_GLYPHS + OPPOSITE, 12, 0x071},
      {SMALL_DIGIT_GLYPHS + 0, 15, 0x022},    {DIM_DIGIT_GLYPHS + 9, 8, 0x022},
  };
  for (const Case& c : cases) {
    for (int x = 0; x < 9; ++x) {
      const bool set = (c.row4 >> (8 - x)) & 1;
      EXPECT_EQ(DecodedPixel(GLYPH_DATA[c.image], x, 4), set ? c.color : 0) << "image " << c.image << " x " << x;
    }
  }
}

TEST(WheelsGlyphs, EveryImageHasOneColourAndAnEmptyTopRowAndLeftColumn) {
  for (int k = 1; k <= GLYPH_COUNT; ++k) {
    int color = -1;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) {
        const int c = DecodedPixel(GLYPH_DATA[k], x, y);
        if (x == 0 || y == 0) {
          EXPECT_EQ(c, 0) << "image " << k;
        }
        if (c == 0) continue;
        if (color < 0) color = c;
        EXPECT_EQ(c, color) << "image " << k;
      }
    }
  }
}

TEST(WheelsGlyphs, TensAndUnitsOfWholeNumbers) {
  struct Case { int value, tens, units; };
  const Case cases[] = {{0, 0, 0}, {7, 0, 7}, {10, 1, 0}, {29, 2, 9}, {30, 3, 0}, {59, 5, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(TensDigit(c.value), c.tens) << c.value;
    EXPECT_EQ(UnitsDigit(c.value), c.units) << c.value;
  }
}


// Glyphs on the screen.
struct GlyphScreen : ::testing::Test {
  void SetUp() override { pc.graphics.Clear(); }
  TestPc test;
  VirtualPc& pc = test.pc;
  GraphicsScreen& g = pc.graphics;
};

TEST_F(GlyphScreen, PreparationWritesItsMessage) {
  TestPc other;
  other.pc.graphics.SetColor(14);
  PrepareGlyphs(other.pc);
  if (SharedPcFonts() == nullptr) GTEST_SKIP() << "console fonts not installed";
  // "I am preparing the astrological glyphs": 38 cells from row 19, column 21, in yellow.
  GraphicsScreen expected;
  expected.SetFonts(&SharedPcFonts()->font8, nullptr);
  expected.Text8(19, 21, "I am preparing the astrological glyphs", 14);
  EXPECT_EQ(other.pc.graphics.Pixels(), expected.Pixels());
  EXPECT_GT(wheels_test::LitPixels(expected), 0);
}

TEST_F(GlyphScreen, GlyphShowsItsPixelsAndTwoPutsRestoreTheScreen) {
  g.Circle(100, 100, 6, 9);
  g.Line(90, 104, 120, 104, 3);
  const std::vector<uint8_t> before = g.Pixels();
  PutGlyph(pc, GLYPH_DATA[SIGN_GLYPHS + 4], 97.5, 99.4);  // rounds to (98, 99)
  EXPECT_EQ(g.PenX(), 98);
  EXPECT_EQ(g.PenY(), 99);
  EXPECT_NE(g.Pixels(), before);
  PutGlyph(pc, GLYPH_DATA[SIGN_GLYPHS + 4], 98, 99);
  EXPECT_EQ(g.Pixels(), before);

  g.Clear();
  PutGlyph(pc, GLYPH_DATA[POINT_GLYPHS + SUN], 200, 50);
  EXPECT_EQ(wheels_test::CellDiff(g, 200, 50, POINT_GLYPHS + SUN), "");
}

TEST_F(GlyphScreen, GlyphMixesWithWhatLiesBeneath) {
  // Aries row 1 (mask 0C6) sets pixel 1 of that row; light cyan over light green leaves blue.
  g.PSet(51, 41, 10);
  PutGlyph(pc, GLYPH_DATA[SIGN_GLYPHS + 1], 50, 40);
  EXPECT_EQ(g.Pixel(51, 41), 1);
  EXPECT_EQ(g.Pixel(50, 40), 0);  // top-left pixel of a cell is never set
}

TEST_F(GlyphScreen, PenRoutinesDrawTheirDigitAndStepThePen) {
  struct Case {
    const char* name;
    void (*put)(VirtualPc&, int);
    int value;
    int image;  // 0: nothing drawn
    int step;
  };
  const Case cases[] = {
      {"tens blank of 7", PutTensBlankAtPen, 7, 0, 9},
      {"tens zero of 7", PutTensZeroAtPen, 7, DIGIT_GLYPHS + 0, 9},
      {"tens blank of 42", PutTensBlankAtPen, 42, DIGIT_GLYPHS + 4, 9},
      {"units of 59", PutUnitsAtPen, 59, DIGIT_GLYPHS + 9, 9},
      {"units of 0", PutUnitsAtPen, 0, DIGIT_GLYPHS + 0, 9},
      {"point Moon", PutPointAtPen, MOON, POINT_GLYPHS + MOON, 9},
      {"point 16", PutPointAtPen, 16, 0, 9},
      {"aspect trine", PutAspectAtPen, TRINE, ASPECT_GLYPHS + TRINE, 9},
      {"no aspect", PutAspectAtPen, NO_ASPECT, 0, 9},
      {"sign Pisces", PutSignAtPen, 12, SIGN_GLYPHS + 12, 10},
      {"sign 13", PutSignAtPen, 13, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.Clear();
    MovePen(pc, 300, 200);
    c.put(pc, c.value);
    EXPECT_EQ(g.PenX(), 300 + c.step);
    EXPECT_EQ(g.PenY(), 200);
    if (c.image == 0) {
      EXPECT_EQ(wheels_test::LitPixels(g), 0);
    } else {
      EXPECT_EQ(wheels_test::CellDiff(g, 300, 200, c.image), "");
      EXPECT_EQ(wheels_test::LitPixels(g), wheels_test::GlyphPixels(c.image));
    }
  }
}

TEST_F(GlyphScreen, PointRoutinesDrawSmallAndDimDigitsAndLeaveThePenAtThePoint) {
  struct Case {
    void (*put)(VirtualPc&, int, double, double);
    int value;
    int image;
  };
  const Case cases[] = {
      {PutSmallTensAt, 7, SMALL_DIGIT_GLYPHS + 0}, {PutSmallUnitsAt, 7, SMALL_DIGIT_GLYPHS + 7},
      {PutDimTensAt, 59, DIM_DIGIT_GLYPHS + 5},    {PutDimUnitsAt, 59, DIM_DIGIT_GLYPHS + 9},
      {PutSignAt, 5, SIGN_GLYPHS + 5},
  };
  for (const Case& c : cases) {
    g.Clear();
    MovePen(pc, 10, 10);
    c.put(pc, c.value, 400.4, 300.6);
    EXPECT_EQ(wheels_test::CellDiff(g, 400, 301, c.image), "");
    EXPECT_EQ(g.PenX(), 400);
    EXPECT_EQ(g.PenY(), 301);
  }
}

TEST_F(GlyphScreen, PenMovesPlotABackgroundPixel) {
  g.Line(0, 60, 100, 60, 14);
  MovePen(pc, 30, 60);
  EXPECT_EQ(g.Pixel(30, 60), 0);
  MovePenBy(pc, 5, 0);
  EXPECT_EQ(g.Pixel(35, 60), 0);
  EXPECT_EQ(g.Pixel(34, 60), 14);
  EXPECT_EQ(g.PenX(), 35);
}

}  // namespace
}  // namespace miradone

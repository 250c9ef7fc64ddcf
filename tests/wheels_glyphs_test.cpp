// Glyph images: the stored words against the pixel table, and the digit rules.
#include <gtest/gtest.h>

#include "test_pc.h"
#include "tests/wheels_test_support.h"
#include "wheels/glyphs.h"

namespace miradone {
namespace {

// The images as published: colour and nine rows of 9-bit masks (bit 8 = leftmost pixel).
struct PublishedGlyph {
  int color;
  std::array<uint16_t, 9> rows;
};
const PublishedGlyph PUBLISHED[57] = {
    {0, {}},
    {10, {0x000, 0x03C, 0x042, 0x081, 0x099, 0x099, 0x081, 0x042, 0x03C}},  // 1 point 1, Sun
    {10, {0x000, 0x082, 0x07C, 0x082, 0x082, 0x07C, 0x010, 0x07C, 0x010}},  // 2 point 2, Mercury
    {10, {0x000, 0x07C, 0x082, 0x082, 0x082, 0x07C, 0x010, 0x07C, 0x010}},  // 3 point 3, Venus
    {10, {0x000, 0x007, 0x003, 0x005, 0x038, 0x044, 0x044, 0x044, 0x038}},  // 4 point 4, Mars
    {10, {0x000, 0x070, 0x090, 0x024, 0x044, 0x044, 0x07F, 0x004, 0x004}},  // 5 point 5, Jupiter
    {10, {0x000, 0x0E0, 0x040, 0x05C, 0x064, 0x044, 0x048, 0x052, 0x01C}},  // 6 point 6, Saturn
    {10, {0x000, 0x082, 0x092, 0x092, 0x0FE, 0x092, 0x092, 0x038, 0x038}},  // 7 point 7, Uranus
    {10, {0x000, 0x082, 0x092, 0x054, 0x038, 0x010, 0x07C, 0x010, 0x010}},  // 8 point 8, Neptune
    {10, {0x000, 0x0BA, 0x0BA, 0x044, 0x038, 0x010, 0x07C, 0x010, 0x010}},  // 9 point 9, Pluto
    {10, {0x000, 0x038, 0x064, 0x012, 0x009, 0x012, 0x064, 0x038, 0x000}},  // 10 point 10, Moon
    {10, {0x000, 0x018, 0x024, 0x042, 0x042, 0x024, 0x024, 0x0C3, 0x0C3}},  // 11 point 11, North Node
    {10, {0x000, 0x0C3, 0x0C3, 0x024, 0x024, 0x042, 0x042, 0x024, 0x018}},  // 12 point 12, South Node
    {10, {0x000, 0x03C, 0x042, 0x0A5, 0x099, 0x099, 0x0A5, 0x042, 0x03C}},  // 13 point 13, Part of Fortune
    {10, {0x000, 0x038, 0x044, 0x082, 0x082, 0x0FE, 0x082, 0x082, 0x082}},  // 14 point 14, Ascendant (letter A)
    {10, {0x000, 0x082, 0x0C6, 0x0AA, 0x092, 0x092, 0x092, 0x092, 0x092}},  // 15 point 15, Midheaven (letter M)
    {11, {0x000, 0x0C6, 0x028, 0x010, 0x010, 0x010, 0x010, 0x010, 0x010}},  // 16 sign 1, Aries
    {11, {0x000, 0x081, 0x081, 0x042, 0x03C, 0x042, 0x042, 0x042, 0x03C}},  // 17 sign 2, Taurus
    {11, {0x000, 0x081, 0x07E, 0x024, 0x024, 0x024, 0x024, 0x07E, 0x081}},  // 18 sign 3, Gemini
    {11, {0x000, 0x03E, 0x041, 0x0E0, 0x0A7, 0x0E5, 0x007, 0x082, 0x07C}},  // 19 sign 4, Cancer
    {11, {0x000, 0x018, 0x024, 0x022, 0x022, 0x022, 0x0A4, 0x049, 0x006}},  // 20 sign 5, Leo
    {11, {0x000, 0x050, 0x0A8, 0x0A8, 0x0A8, 0x0A8, 0x0AD, 0x0AA, 0x005}},  // 21 sign 6, Virgo
    {11, {0x000, 0x000, 0x000, 0x018, 0x024, 0x0E7, 0x000, 0x0FF, 0x000}},  // 22 sign 7, Libra
    {11, {0x000, 0x050, 0x0A8, 0x0A8, 0x0A8, 0x0AF, 0x0AB, 0x0AD, 0x0A8}},  // 23 sign 8, Scorpio
    {11, {0x000, 0x00F, 0x003, 0x005, 0x009, 0x07C, 0x020, 0x040, 0x080}},  // 24 sign 9, Sagittarius
    {11, {0x000, 0x0C7, 0x045, 0x047, 0x04A, 0x051, 0x061, 0x042, 0x01C}},  // 25 sign 10, Capricorn
    {11, {0x000, 0x000, 0x02A, 0x0D5, 0x000, 0x02A, 0x0D5, 0x000, 0x000}},  // 26 sign 11, Aquarius
    {11, {0x000, 0x081, 0x042, 0x024, 0x0FF, 0x024, 0x042, 0x081, 0x000}},  // 27 sign 12, Pisces
    {15, {0x000, 0x038, 0x044, 0x082, 0x082, 0x082, 0x082, 0x044, 0x038}},  // 28 large digit 0
    {15, {0x000, 0x010, 0x030, 0x050, 0x090, 0x010, 0x010, 0x010, 0x0FE}},  // 29 large digit 1
    {15, {0x000, 0x07C, 0x082, 0x002, 0x002, 0x07C, 0x080, 0x080, 0x0FE}},  // 30 large digit 2
    {15, {0x000, 0x07C, 0x082, 0x002, 0x03C, 0x002, 0x002, 0x082, 0x07C}},  // 31 large digit 3
    {15, {0x000, 0x008, 0x018, 0x028, 0x048, 0x0FE, 0x008, 0x008, 0x01C}},  // 32 large digit 4
    {15, {0x000, 0x0FE, 0x082, 0x080, 0x0FC, 0x002, 0x002, 0x082, 0x07C}},  // 33 large digit 5
    {15, {0x000, 0x07C, 0x082, 0x080, 0x0FC, 0x082, 0x082, 0x082, 0x07C}},  // 34 large digit 6
    {15, {0x000, 0x07E, 0x082, 0x004, 0x008, 0x010, 0x010, 0x010, 0x010}},  // 35 large digit 7
    {15, {0x000, 0x07C, 0x082, 0x082, 0x07C, 0x082, 0x082, 0x082, 0x07C}},  // 36 large digit 8
    {15, {0x000, 0x07C, 0x082, 0x082, 0x082, 0x07E, 0x002, 0x082, 0x07C}},  // 37 large digit 9
    {0, {0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000, 0x000}},  // 38 BLANK_GLYPH
    {12, {0x000, 0x000, 0x000, 0x000, 0x0E0, 0x090, 0x0E0, 0x0B0, 0x0B0}},  // 39 RETROGRADE_GLYPH (small R, lower left)
    {15, {0x000, 0x0E0, 0x0A0, 0x0E0, 0x000, 0x000, 0x000, 0x000, 0x000}},  // 40 DEGREE_MARK_GLYPH (small ring, upper left)
    {15, {0x000, 0x060, 0x0C0, 0x080, 0x000, 0x000, 0x000, 0x000, 0x000}},  // 41 MINUTE_MARK_GLYPH (slanted stroke, upper left)
    {14, {0x000, 0x002, 0x004, 0x038, 0x044, 0x082, 0x082, 0x044, 0x038}},  // 42 aspect 2, conjunction
    {11, {0x000, 0x000, 0x082, 0x044, 0x028, 0x0FE, 0x028, 0x044, 0x082}},  // 43 aspect 3, sextile
    {12, {0x000, 0x000, 0x0FF, 0x0C3, 0x0C3, 0x0C3, 0x0C3, 0x0FF, 0x000}},  // 44 aspect 4, square
    {11, {0x000, 0x000, 0x018, 0x024, 0x024, 0x042, 0x042, 0x081, 0x0FF}},  // 45 aspect 5, trine
    {12, {0x000, 0x00E, 0x011, 0x011, 0x071, 0x08E, 0x088, 0x088, 0x070}},  // 46 aspect 6, opposition
    {15, {0x000, 0x000, 0x01C, 0x022, 0x022, 0x022, 0x022, 0x022, 0x01C}},  // 47 small digit 0
    {15, {0x000, 0x000, 0x008, 0x018, 0x028, 0x008, 0x008, 0x008, 0x03E}},  // 48 small digit 1
    {15, {0x000, 0x000, 0x01C, 0x022, 0x002, 0x01C, 0x020, 0x020, 0x03E}},  // 49 small digit 2
    {15, {0x000, 0x000, 0x01C, 0x022, 0x002, 0x00C, 0x002, 0x022, 0x01C}},  // 50 small digit 3
    {15, {0x000, 0x000, 0x004, 0x00C, 0x014, 0x024, 0x03E, 0x004, 0x004}},  // 51 small digit 4
    {15, {0x000, 0x000, 0x03E, 0x020, 0x020, 0x03C, 0x002, 0x002, 0x03C}},  // 52 small digit 5
    {15, {0x000, 0x000, 0x01E, 0x020, 0x020, 0x03C, 0x022, 0x022, 0x01C}},  // 53 small digit 6
    {15, {0x000, 0x000, 0x01E, 0x022, 0x004, 0x008, 0x008, 0x008, 0x008}},  // 54 small digit 7
    {15, {0x000, 0x000, 0x01C, 0x022, 0x022, 0x01C, 0x022, 0x022, 0x01C}},  // 55 small digit 8
    {15, {0x000, 0x000, 0x01C, 0x022, 0x022, 0x01E, 0x002, 0x022, 0x01C}},  // 56 small digit 9
};

const PublishedGlyph& Published(int image) {
  // Images 57..66 repeat the small digits 47..56 in dark grey.
  static PublishedGlyph dim[10];
  if (image <= 56) return PUBLISHED[image];
  dim[image - 57] = {8, PUBLISHED[image - 10].rows};
  return dim[image - 57];
}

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

TEST(WheelsGlyphs, StoredWordsShowThePublishedPixelsAndColours) {
  for (int k = 1; k <= GLYPH_COUNT; ++k) {
    const GlyphImage& image = GLYPH_DATA[k];
    const PublishedGlyph& g = Published(k);
    SCOPED_TRACE("image " + std::to_string(k));
    EXPECT_EQ(image[0], 9);
    EXPECT_EQ(image[1], 9);
    EXPECT_EQ(image[38], 0);
    for (int y = 0; y < 9; ++y) {
      for (int p = 0; p < 4; ++p) EXPECT_EQ(static_cast<uint16_t>(image[2 + 4 * y + p]) & 0x7F00, 0) << "row " << y;
      for (int x = 0; x < 9; ++x) {
        const bool set = (g.rows[y] >> (8 - x)) & 1;
        ASSERT_EQ(DecodedPixel(image, x, y), set ? g.color : 0) << "pixel " << x << "," << y;
      }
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
  void SetUp() override { PrepareGlyphs(state, pc); pc.graphics.Clear(); }
  ProgramState state;
  TestPc test;
  VirtualPc& pc = test.pc;
  GraphicsScreen& g = pc.graphics;
};

TEST_F(GlyphScreen, PreparationFillsEveryImageAndWritesItsMessage) {
  ProgramState fresh;
  TestPc other;
  other.pc.graphics.SetColor(14);
  PrepareGlyphs(fresh, other.pc);
  for (int k = 1; k <= GLYPH_COUNT; ++k) EXPECT_EQ(fresh.glyphImages[k], GLYPH_DATA[k]) << k;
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
  PutGlyph(pc, state.glyphImages[SIGN_GLYPHS + 4], 97.5, 99.4);  // rounds to (98, 99)
  EXPECT_EQ(g.PenX(), 98);
  EXPECT_EQ(g.PenY(), 99);
  EXPECT_NE(g.Pixels(), before);
  PutGlyph(pc, state.glyphImages[SIGN_GLYPHS + 4], 98, 99);
  EXPECT_EQ(g.Pixels(), before);

  g.Clear();
  PutGlyph(pc, state.glyphImages[POINT_GLYPHS + SUN], 200, 50);
  EXPECT_EQ(wheels_test::CellDiff(g, 200, 50, POINT_GLYPHS + SUN), "");
}

TEST_F(GlyphScreen, GlyphMixesWithWhatLiesBeneath) {
  // Aries row 1 (mask 0C6) sets pixel 1 of that row; light cyan over light green leaves blue.
  g.PSet(51, 41, 10);
  PutGlyph(pc, state.glyphImages[SIGN_GLYPHS + 1], 50, 40);
  EXPECT_EQ(g.Pixel(51, 41), 1);
  EXPECT_EQ(g.Pixel(50, 40), 0);  // top-left pixel of a cell is never set
}

TEST_F(GlyphScreen, PenRoutinesDrawTheirDigitAndStepThePen) {
  struct Case {
    const char* name;
    void (*put)(ProgramState&, VirtualPc&, int);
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
    c.put(state, pc, c.value);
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
    void (*put)(ProgramState&, VirtualPc&, int, double, double);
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
    c.put(state, pc, c.value, 400.4, 300.6);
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

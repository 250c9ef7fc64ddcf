/*
 * Draws on a 640 x 480 screen of 16 colours and checks the pixels, the pen position and the record
 * of recent text. Each test makes its own GraphicsScreen, so no drawing carries over between them.
 * Coordinates pass through half-to-even rounding before they reach the pen or a pixel, and shapes
 * that cross the edge are clipped. Tests that need letter shapes take the shared console fonts and
 * are skipped where these are not installed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics_screen.h"
#include "platform/psf_font.h"

namespace miradone {
namespace {

// A 9 x 9 image of one colour from nine 9-bit row masks (bit 8 = leftmost pixel).
BlockImage MakeImage(const std::array<int, 9>& rows, int colour) {
  // Starts as all zeros, so the planes that the colour does not use stay blank.
  BlockImage image{};
  image[0] = 9;
  image[1] = 9;
  for (int r = 0; r < 9; ++r)
    for (int p = 0; p < 4; ++p)
      if (colour & (1 << p)) {
        // Bits 8 to 1 of the mask, the left eight pixels, go to the low byte, and bit 0, the ninth
        // pixel, goes to bit 15. Mask 0x081 gives 0x40 | 0x8000 = 0x8040.
        uint16_t word = static_cast<uint16_t>(((rows[r] >> 1) & 0xFF) | ((rows[r] & 1) << 15));
        // After the two size words each row has four words, one per colour plane: row 3, plane 1
        // is element 2 + 12 + 1 = 15.
        image[2 + 4 * r + p] = static_cast<int16_t>(word);
      }
  return image;
}

TEST(Pen, RoundsHalfToEven) {
  // Exact halves go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2, and negatives mirror
  // this. Values just beside a half, such as 2.4999 and 2.5001, go to the nearest whole number.
  struct { double in; int out; } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                            {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}};
  for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  GraphicsScreen g;
  g.PSet(100.5, 201.5, 3);
  EXPECT_EQ(g.PenX(), 100);
  EXPECT_EQ(g.PenY(), 202);
  EXPECT_EQ(g.Pixel(100, 202), 3);
  g.PSetRelative(2.5, -0.5, 4);  // the offset rounds on its own: (2, 0)
  EXPECT_EQ(g.PenX(), 102);
  EXPECT_EQ(g.PenY(), 202);
  EXPECT_EQ(g.Pixel(102, 202), 4);
  g.MovePen(10.5, 11.5);
  EXPECT_EQ(g.PenX(), 10);
  EXPECT_EQ(g.PenY(), 12);
}

TEST(PutXor, SunGlyphPixelsAndTwicePutRestores) {
  // The Sun: rows 000 03C 042 081 099 099 081 042 03C in colour 10.
  BlockImage sun = MakeImage({0x000, 0x03C, 0x042, 0x081, 0x099, 0x099, 0x081, 0x042, 0x03C}, 10);
  EXPECT_EQ(static_cast<uint16_t>(sun[2 + 4 * 3 + 1]), 0x8040);  // row 3, plane 1
  // Colour 10 is binary 1010, so only planes 1 and 3 carry the glyph and plane 0 is empty.
  EXPECT_EQ(sun[2 + 4 * 3 + 0], 0);
  GraphicsScreen g;
  // A background of mixed colours tells XOR from plain overwriting; on a black one both would give
  // the same pixels.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) g.PSet(100 + x, 100 + y, (x + y) % 16);
  // This is a copy, so the puts that follow do not change it.
  std::vector<uint8_t> before = g.Pixels();
  g.PutXor(105.5, 104.5, sun);  // rounds to (106, 104)
  EXPECT_EQ(g.PenX(), 106);
  EXPECT_EQ(g.PenY(), 104);
  // Row 3 (mask 081): pixels 1 and 8 are set.
  auto under = [&](int x, int y) { return before[y * GraphicsScreen::WIDTH + x]; };
  // The image's left edge is at x = 106 and row 3 is at y = 107, so mask pixels 1 and 8 land at x
  // = 107 and 114.
  EXPECT_EQ(g.Pixel(107, 107), under(107, 107) ^ 10);
  EXPECT_EQ(g.Pixel(114, 107), under(114, 107) ^ 10);
  EXPECT_EQ(g.Pixel(108, 107), under(108, 107));
  EXPECT_EQ(g.Pixel(106, 104), under(106, 104));  // row 0 is empty
  // The same image at the same rounded place flips the same bits back, so the whole screen must
  // match the copy.
  g.PutXor(106, 104, sun);
  EXPECT_EQ(g.Pixels(), before);
}

TEST(PutXor, ClippedAtTheScreenEdge) {
  BlockImage full = MakeImage({0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF}, 15);
  GraphicsScreen g;
  // The image would span 635 to 643 across and 475 to 483 down; what lies past 639 and 479 must be
  // cut off.
  g.PutXor(635, 475, full);
  EXPECT_EQ(g.Pixel(639, 479), 15);
  EXPECT_EQ(g.Pixel(635, 475), 15);
  // Four rows and columns are off the screen, so the visible part runs from 0 to 4 and pixel (5,
  // 5) stays black.
  g.PutXor(-4, -4, full);
  EXPECT_EQ(g.Pixel(0, 0), 15);
  EXPECT_EQ(g.Pixel(4, 4), 15);
  EXPECT_EQ(g.Pixel(5, 5), 0);
}

TEST(Drawing, LineEndsAndPen) {
  GraphicsScreen g;
  g.SetColor(14);
  g.Line(10, 10, 20, 15);
  EXPECT_EQ(g.Pixel(10, 10), 14);
  EXPECT_EQ(g.Pixel(20, 15), 14);
  EXPECT_EQ(g.PenX(), 20);
  EXPECT_EQ(g.PenY(), 15);
  int count = 0;
  for (int x = 10; x <= 20; ++x)
    for (int y = 10; y <= 15; ++y) count += g.Pixel(x, y) == 14;
  EXPECT_EQ(count, 11);  // one pixel per column for a shallow line
  // Starts at the pen, which the line before left at (20, 15), so that shared corner changes from
  // 14 to 9.
  g.LineTo(20, 30, 9);
  for (int y = 15; y <= 30; ++y) EXPECT_EQ(g.Pixel(20, y), 9);
  g.Line(-1000, 5, 2000, 5, 2);  // clipped
  EXPECT_EQ(g.Pixel(0, 5), 2);
  EXPECT_EQ(g.Pixel(639, 5), 2);
}

TEST(Drawing, CircleIsSymmetricWithItsCardinalPoints) {
  GraphicsScreen g;
  g.Circle(320, 240, 100, 11);
  EXPECT_EQ(g.PenX(), 320);
  EXPECT_EQ(g.PenY(), 240);
  for (auto [x, y] : {std::pair{420, 240}, {220, 240}, {320, 140}, {320, 340}}) EXPECT_EQ(g.Pixel(x, y), 11);
  EXPECT_EQ(g.Pixel(320, 240), 0);
  int set = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (g.Pixel(x, y)) {
        ++set;
        // Mirrors x about the centre at 320: 220 goes with 420.
        EXPECT_EQ(g.Pixel(640 - x, y), 11);
        // Swaps the offsets from the centre: 320 + (y - 240) = y + 80 and 240 + (x - 320) = x -
        // 80.
        EXPECT_EQ(g.Pixel(y + 80, x - 80), 11);  // mirrored on the diagonal
        double r = std::hypot(x - 320, y - 240);
        EXPECT_NEAR(r, 100, 0.75);
      }
  // A closed outline one pixel thick has about 4 * sqrt(2) * 100 = 566 pixels, so a count of 550
  // or less would mean gaps.
  EXPECT_GT(set, 550);
  g.Circle(10, 10, 50, 3);  // partly off the screen: clipped
  EXPECT_EQ(g.Pixel(60, 10), 3);
}

TEST(Drawing, ClearBlanksAndCentresThePen) {
  GraphicsScreen g;
  g.PSet(5, 5, 7);
  g.Clear();
  EXPECT_EQ(g.Pixel(5, 5), 0);
  EXPECT_EQ(g.PenX(), 320);
  EXPECT_EQ(g.PenY(), 240);
  // Reading outside the screen gives 0 instead of touching memory beyond the pixels.
  EXPECT_EQ(g.Pixel(-1, 0), 0);
  EXPECT_EQ(g.Pixel(640, 0), 0);
}

TEST(Drawing, TextCellsOfBothGrids) {
  const PcFonts* fonts = SharedPcFonts();
  if (fonts == nullptr) GTEST_SKIP() << "console fonts not installed";
  GraphicsScreen g;
  // Row and column count from 1, so row 2, column 3 starts at x = (3 - 1) * 8 and y = (2 - 1) * 8.
  // No fonts are set yet; the pixels are checked after the same call is repeated with them.
  g.Text8(2, 3, "\xDB", 12);  // full block: cell at (16, 8), 8 x 8
  g.SetFonts(&fonts->font8, &fonts->font16);
  g.Text8(2, 3, "\xDB", 12);
  g.Text16(4, 1, "\xDB", 10);  // cell at (0, 48), 8 x 16
  for (int y = 8; y < 16; ++y)
    for (int x = 16; x < 24; ++x) EXPECT_EQ(g.Pixel(x, y), 12);
  EXPECT_EQ(g.Pixel(24, 8), 0);
  for (int y = 48; y < 64; ++y) EXPECT_EQ(g.Pixel(7, y), 10);
  EXPECT_EQ(g.Pixel(0, 64), 0);
  g.PSet(200, 200, 5);
  g.Text16(1, 1, "x");
  EXPECT_EQ(g.PenX(), 200);  // text does not move the pen
}

TEST(Drawing, RecentTextRowsAsCharacters) {
  const PcFonts* fonts = SharedPcFonts();
  if (fonts == nullptr) GTEST_SKIP() << "console fonts not installed";
  GraphicsScreen g;
  g.SetFonts(&fonts->font8, &fonts->font16);
  auto rows = [&] {
    std::vector<std::pair<std::string, int>> out;
    for (const GraphicsScreen::TextLine& line : g.RecentText()) {
      std::string text = line.cp437;
      EXPECT_EQ(text.size(), 80u);
      // For a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
      // text is erased.
      text.erase(text.find_last_not_of(' ') + 1);
      out.emplace_back(text, line.color);
    }
    return out;
  };
  using Rows = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(rows(), Rows{});
  g.Text8(25, 3, "NAME?", 14);
  // The prompt and 78 spaces fill all 80 columns, as when a program blanks an input row before the
  // answer is typed.
  g.Text8(27, 1, "? " + std::string(78, ' '), 12);
  g.SetColor(11);
  g.Text8(27, 3, "B");
  // The row changed longest ago comes first, and a row takes the colour of its latest write: 11
  // from B, not 12 from the prompt.
  EXPECT_EQ(rows(), (Rows{{"  NAME?", 14}, {"? B", 11}}));
  g.Text8(25, 3, "NAME?", 10);  // the same characters again: no news, though in a new colour
  EXPECT_EQ(rows(), (Rows{{"  NAME?", 10}, {"? B", 11}}));
  g.Text16(25, 1, "WIDE", 9);  // the 8 x 16 grid's row 25 is not the 8 x 8 grid's
  g.Text8(27, 4, "\xDB", 9);  // one row, one entry
  // Two rows are left: NAME?, the oldest, has dropped out, and the new character on row 27 moves
  // that row behind WIDE.
  EXPECT_EQ(rows(), (Rows{{"WIDE", 9}, {"? B\xDB", 9}}));
  // The 8 x 8 grid has 480 / 8 = 60 rows, so row 61 must leave no entry.
  g.Text8(61, 1, "X");  // off the grid
  EXPECT_EQ(rows().size(), 2u);
  g.Clear();
  EXPECT_EQ(rows(), Rows{});
}

TEST(Drawing, OnlyTextAndPointsUntilAShapeIsDrawn) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*draw)(GraphicsScreen&);
    bool onlyText;
  };
  const Case cases[] = {
      {"nothing", [](GraphicsScreen&) {}, true},
      {"text on both grids", [](GraphicsScreen& g) { g.Text8(25, 10, "NAME?"), g.Text16(3, 1, "**"); }, true},
      {"the pen moved", [](GraphicsScreen& g) { g.MovePen(10, 10), g.MovePenRelative(5, 5); }, true},
      {"points (the title's stars)", [](GraphicsScreen& g) { g.PSet(10, 10, 3), g.PSetRelative(1, 1, 0); }, true},
      {"a circle", [](GraphicsScreen& g) { g.Circle(100, 100, 20, 15); }, false},
      {"a line", [](GraphicsScreen& g) { g.Line(0, 0, 50, 50, 15); }, false},
      {"a block image", [](GraphicsScreen& g) { g.PutXor(20, 20, MakeImage({0x1FF}, 4)); }, false},
      {"a recorded line again", [](GraphicsScreen& g) {
         GraphicsOperation op;
         op.kind = GraphicsOperation::Kind::Line;
         op.x2 = op.y2 = 9;
         g.Apply(op);
       }, false},
      {"a recorded point again", [](GraphicsScreen& g) { g.Apply(GraphicsOperation{}); }, true},
  };
  for (const Case& c : cases) {
    GraphicsScreen g;
    c.draw(g);
    // Text written after a shape must not turn the answer back to true; Clear is what does that
    // below.
    g.Text8(27, 1, "? ");
    EXPECT_EQ(g.HoldsOnlyTextAndPoints(), c.onlyText) << c.what;
    g.Clear();
    EXPECT_TRUE(g.HoldsOnlyTextAndPoints()) << c.what << ", cleared";
  }
}

}  // namespace
}  // namespace miradone

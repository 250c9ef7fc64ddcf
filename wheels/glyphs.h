// The 66 glyph images of the chart wheels and the glyph operations built on them.
//
// Every symbol, digit and mark on a wheel is a 9 x 9 image of one colour, combined into the
// graphics screen with exclusive-or. The routines below read the images from GLYPH_DATA (index
// 1..66 in storage order).
#pragma once

#include <array>
#include <cstdint>

#include "ground/points.h"

namespace miradone {

struct VirtualPc;

// A 9 x 9 glyph as 39 words of the planar block-image layout (the graphics screen's BlockImage).
using GlyphImage = std::array<int16_t, 39>;
inline constexpr int GLYPH_COUNT = 66;

// One image as its table gives it: colour and nine row masks, bit 8 the leftmost pixel.
struct GlyphRows {
  int color;
  std::array<uint16_t, 9> rows;
};

// Storage order of the images (1-based image numbers).
inline constexpr int POINT_GLYPHS = 0;         // + pointNumber 1..15
inline constexpr int SIGN_GLYPHS = 15;         // + signNumber 1..12
inline constexpr int DIGIT_GLYPHS = 28;        // + digit 0..9
inline constexpr int BLANK_GLYPH = 38;
inline constexpr int RETROGRADE_GLYPH = 39;
inline constexpr int DEGREE_MARK_GLYPH = 40;
inline constexpr int MINUTE_MARK_GLYPH = 41;
inline constexpr int ASPECT_GLYPHS = 40;       // + aspectNumber 2..6
inline constexpr int SMALL_DIGIT_GLYPHS = 47;  // + digit 0..9
inline constexpr int DIM_DIGIT_GLYPHS = 57;    // + digit 0..9

// The images as pixel rows, index 1..66 (entry 0 unused).
extern const std::array<GlyphRows, GLYPH_COUNT + 1> GLYPH_ROWS;
// The glyph data in the stored block-image form, 66 records of 39 words, index 1..66.
extern const std::array<GlyphImage, GLYPH_COUNT + 1> GLYPH_DATA;

// Block image of a row table entry: width, height, nine rows of four plane words, a trailing 0.
constexpr GlyphImage MakeGlyphImage(const GlyphRows& g) {
  GlyphImage image{};
  image[0] = 9;
  image[1] = 9;
  for (int r = 0; r < 9; ++r) {
    const unsigned m = g.rows[static_cast<std::size_t>(r)];
    const auto word = static_cast<uint16_t>(((m >> 1) & 0xFF) | ((m & 1) << 15));
    for (int p = 0; p < 4; ++p) {
      if ((g.color >> p) & 1) image[static_cast<std::size_t>(2 + 4 * r + p)] = static_cast<int16_t>(word);
    }
  }
  return image;
}

// Writes "I am preparing the astrological glyphs" at text row 19, column 21 in the current
// colour (the message of a wheel screen shown for the first time in a run).
void PrepareGlyphs(VirtualPc& pc);

// Combines an image into the screen with its top-left pixel at (x, y); pen to (x, y).
void PutGlyph(VirtualPc& pc, const GlyphImage& image, double x, double y);
// PutGlyph at the pen plus (dx, dy).
void PutGlyphAtPen(VirtualPc& pc, const GlyphImage& image, double dx, double dy);
// Pen to (x, y), plotting one background pixel there.
void MovePen(VirtualPc& pc, double x, double y);
// Pen by (dx, dy), plotting one background pixel at the new position.
void MovePenBy(VirtualPc& pc, double dx, double dy);

// The glyph routines. An index outside its set draws nothing; the pen still moves as stated.
void PutPointAtPen(VirtualPc& pc, int pointNumber);    // pen + (9, 0)
void PutAspectAtPen(VirtualPc& pc, int aspectNumber);  // pen + (9, 0)
void PutSignAtPen(VirtualPc& pc, int signNumber);      // pen + (10, 0)
void PutTensBlankAtPen(VirtualPc& pc, int value);      // pen + (9, 0)
void PutTensZeroAtPen(VirtualPc& pc, int value);       // pen + (9, 0)
void PutUnitsAtPen(VirtualPc& pc, int value);          // pen + (9, 0)
void PutSignAt(VirtualPc& pc, int signNumber, double x, double y);
void PutSmallTensAt(VirtualPc& pc, int value, double x, double y);
void PutSmallUnitsAt(VirtualPc& pc, int value, double x, double y);
void PutDimTensAt(VirtualPc& pc, int value, double x, double y);
void PutDimUnitsAt(VirtualPc& pc, int value, double x, double y);

// Digits of a whole number 0..59: tens by counting subtractions of 10, units by subtracting 10
// while above 9.
int TensDigit(int value);
int UnitsDigit(int value);

}  // namespace miradone

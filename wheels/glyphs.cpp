/*
 * Draws numbered images from GLYPH_DATA, either at the pen or at given coordinates. The public
 * routines choose a set by its base number and valid range, and two private helpers do the range
 * check and the drawing. The pen routines then advance the pen, so consecutive calls set symbols
 * side by side, while the At routines take absolute positions and add no advance.
 */
#include "wheels/glyphs.h"

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

const GlyphImage& Image(int number) { return GLYPH_DATA[static_cast<std::size_t>(number)]; }

// Puts image `number` at the pen when `index` lies in first..last, then moves the pen.
void PutSetMemberAtPen(VirtualPc& pc, int base, int index, int first, int last, int advance) {
  // The put leaves the pen on the glyph's top-left pixel, so the advance counts from there.
  // MovePenBy plots a background pixel at its target: an advance of 9 lands just past columns 0 to
  // 8, while a smaller one would clear part of the glyph.
  if (index >= first && index <= last) PutGlyphAtPen(pc, Image(base + index), 0, 0);
  MovePenBy(pc, advance, 0);
}

void PutSetMemberAt(VirtualPc& pc, int base, int index, int first, int last, double x,
                    double y) {
  if (index >= first && index <= last) PutGlyph(pc, Image(base + index), x, y);
}

}  // namespace

void PrepareGlyphs(VirtualPc& pc) { pc.graphics.Text8(19, 21, "I am preparing the astrological glyphs"); }

void PutGlyph(VirtualPc& pc, const GlyphImage& image, double x, double y) { pc.graphics.PutXor(x, y, image); }

void PutGlyphAtPen(VirtualPc& pc, const GlyphImage& image, double dx, double dy) {
  pc.graphics.PutXor(pc.graphics.PenX() + dx, pc.graphics.PenY() + dy, image);
}

void MovePen(VirtualPc& pc, double x, double y) { pc.graphics.PSet(x, y, 0); }

void MovePenBy(VirtualPc& pc, double dx, double dy) { pc.graphics.PSetRelative(dx, dy, 0); }

void PutPointAtPen(VirtualPc& pc, int pointNumber) {
  PutSetMemberAtPen(pc, POINT_GLYPHS, pointNumber, 1, POINT_COUNT, 9);
}

void PutAspectAtPen(VirtualPc& pc, int aspectNumber) {
  // The lower bound matters because the sets adjoin: aspect number 1 would give 40 + 1 = 41, the
  // minute mark.
  PutSetMemberAtPen(pc, ASPECT_GLYPHS, aspectNumber, CONJUNCT, OPPOSITE, 9);
}

void PutSignAtPen(VirtualPc& pc, int signNumber) {
  PutSetMemberAtPen(pc, SIGN_GLYPHS, signNumber, 1, 12, 10);
}

// A value of 7 has tens digit 0 and puts image 38, while 21 puts 28 + 2 = 30. Both paths advance
// 9, so the units digit keeps its column.
void PutTensBlankAtPen(VirtualPc& pc, int value) {
  const int t = TensDigit(value);
  if (t == 0) {
    PutGlyphAtPen(pc, Image(BLANK_GLYPH), 0, 0);
    MovePenBy(pc, 9, 0);
  } else {
    PutSetMemberAtPen(pc, DIGIT_GLYPHS, t, 1, 9, 9);
  }
}

void PutTensZeroAtPen(VirtualPc& pc, int value) {
  PutSetMemberAtPen(pc, DIGIT_GLYPHS, TensDigit(value), 0, 9, 9);
}

void PutUnitsAtPen(VirtualPc& pc, int value) {
  PutSetMemberAtPen(pc, DIGIT_GLYPHS, UnitsDigit(value), 0, 9, 9);
}

void PutSignAt(VirtualPc& pc, int signNumber, double x, double y) {
  PutSetMemberAt(pc, SIGN_GLYPHS, signNumber, 1, 12, x, y);
}

void PutSmallTensAt(VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(pc, SMALL_DIGIT_GLYPHS, TensDigit(value), 0, 9, x, y);
}

void PutSmallUnitsAt(VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(pc, SMALL_DIGIT_GLYPHS, UnitsDigit(value), 0, 9, x, y);
}

void PutDimTensAt(VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(pc, DIM_DIGIT_GLYPHS, TensDigit(value), 0, 9, x, y);
}

void PutDimUnitsAt(VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(pc, DIM_DIGIT_GLYPHS, UnitsDigit(value), 0, 9, x, y);
}

}  // namespace miradone

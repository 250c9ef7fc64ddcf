#include "wheels/glyphs.h"

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

const GlyphImage& Image(const ProgramState& state, int number) {
  return state.wheel.glyphImages[static_cast<std::size_t>(number)];
}

// Puts image `number` at the pen when `index` lies in first..last, then moves the pen.
void PutSetMemberAtPen(const ProgramState& state, VirtualPc& pc, int base, int index, int first, int last, int advance) {
  if (index >= first && index <= last) PutGlyphAtPen(pc, Image(state, base + index), 0, 0);
  MovePenBy(pc, advance, 0);
}

void PutSetMemberAt(ProgramState& state, VirtualPc& pc, int base, int index, int first, int last, double x,
                    double y) {
  if (index >= first && index <= last) PutGlyph(pc, Image(state, base + index), x, y);
}

}  // namespace

void PrepareGlyphs(ProgramState& state, VirtualPc& pc) {
  pc.graphics.Text8(19, 21, "I am preparing the astrological glyphs");
  for (int k = 1; k <= GLYPH_COUNT; ++k) state.wheel.glyphImages[static_cast<std::size_t>(k)] = GLYPH_DATA[static_cast<std::size_t>(k)];
}

void PutGlyph(VirtualPc& pc, const GlyphImage& image, double x, double y) { pc.graphics.PutXor(x, y, image); }

void PutGlyphAtPen(VirtualPc& pc, const GlyphImage& image, double dx, double dy) {
  pc.graphics.PutXor(pc.graphics.PenX() + dx, pc.graphics.PenY() + dy, image);
}

void MovePen(VirtualPc& pc, double x, double y) { pc.graphics.PSet(x, y, 0); }

void MovePenBy(VirtualPc& pc, double dx, double dy) { pc.graphics.PSetRelative(dx, dy, 0); }

void PutPointAtPen(const ProgramState& state, VirtualPc& pc, int pointNumber) {
  PutSetMemberAtPen(state, pc, POINT_GLYPHS, pointNumber, 1, POINT_COUNT, 9);
}

void PutAspectAtPen(const ProgramState& state, VirtualPc& pc, int aspectNumber) {
  PutSetMemberAtPen(state, pc, ASPECT_GLYPHS, aspectNumber, CONJUNCT, OPPOSITE, 9);
}

void PutSignAtPen(const ProgramState& state, VirtualPc& pc, int signNumber) {
  PutSetMemberAtPen(state, pc, SIGN_GLYPHS, signNumber, 1, 12, 10);
}

void PutTensBlankAtPen(const ProgramState& state, VirtualPc& pc, int value) {
  const int t = TensDigit(value);
  if (t == 0) {
    PutGlyphAtPen(pc, Image(state, BLANK_GLYPH), 0, 0);
    MovePenBy(pc, 9, 0);
  } else {
    PutSetMemberAtPen(state, pc, DIGIT_GLYPHS, t, 1, 9, 9);
  }
}

void PutTensZeroAtPen(const ProgramState& state, VirtualPc& pc, int value) {
  PutSetMemberAtPen(state, pc, DIGIT_GLYPHS, TensDigit(value), 0, 9, 9);
}

void PutUnitsAtPen(const ProgramState& state, VirtualPc& pc, int value) {
  PutSetMemberAtPen(state, pc, DIGIT_GLYPHS, UnitsDigit(value), 0, 9, 9);
}

void PutSignAt(ProgramState& state, VirtualPc& pc, int signNumber, double x, double y) {
  PutSetMemberAt(state, pc, SIGN_GLYPHS, signNumber, 1, 12, x, y);
}

void PutSmallTensAt(ProgramState& state, VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(state, pc, SMALL_DIGIT_GLYPHS, TensDigit(value), 0, 9, x, y);
}

void PutSmallUnitsAt(ProgramState& state, VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(state, pc, SMALL_DIGIT_GLYPHS, UnitsDigit(value), 0, 9, x, y);
}

void PutDimTensAt(ProgramState& state, VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(state, pc, DIM_DIGIT_GLYPHS, TensDigit(value), 0, 9, x, y);
}

void PutDimUnitsAt(ProgramState& state, VirtualPc& pc, int value, double x, double y) {
  PutSetMemberAt(state, pc, DIM_DIGIT_GLYPHS, UnitsDigit(value), 0, 9, x, y);
}

}  // namespace miradone

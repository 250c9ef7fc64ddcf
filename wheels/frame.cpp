/*
 * Draws the fixed parts of a wheel and fills in its cusp labels. A frame routine paints circles
 * and spokes round one centre, then the house numbers; DrawCuspLabels writes the cusps that
 * ComputeWheelGeometry copied from the chart at pixel positions from a table. The sectors stay
 * equal whatever the cusps are, so only the label contents vary. The drawing shares the pen and
 * current colour of pc.graphics.
 */
#include "wheels/frame.h"

#include "platform/virtual_pc.h"
#include "compute/angles.h"
#include "compute/placement.h"
#include "wheels/glyphs.h"

namespace miradone {

// For houses 10 to 12 the pixel is that of the leading 1, so in both tables x lies 4 to 6 pixels
// left of houses 3 to 1 below them.
const HouseNumberPositions SINGLE_HOUSE_NUMBER_POSITIONS = {{
    {0, 0},
    {194, 267}, {226, 324}, {284, 356}, {346, 356}, {405, 324}, {436, 267},
    {436, 205}, {405, 146}, {346, 112}, {280, 112}, {220, 146}, {188, 205},
}};

const HouseNumberPositions DUAL_HOUSE_NUMBER_POSITIONS = {{
    {0, 0},
    {268, 248}, {279, 271}, {303, 284}, {328, 284}, {352, 271}, {364, 248},
    {364, 221}, {352, 198}, {328, 186}, {299, 186}, {275, 198}, {262, 221},
}};

// degree tens, degree units, degree mark, sign, minute tens, minute units, minute mark, zero tens
const std::array<CuspLabelLayout, 13> CUSP_LABEL_LAYOUT = {{
    {},
    {{297, 8}, {306, 8}, {-1, -1}, {315, 8}, {325, 8}, {334, 8}, {-1, -1}, false},  // 1 (10th)
    {{184, 47}, {193, 42}, {-1, -1}, {202, 37}, {212, 32}, {222, 27}, {-1, -1}, false},  // 2 (11th)
    {{105, 130}, {114, 130}, {123, 130}, {117, 120}, {122, 110}, {131, 110}, {140, 110}, true},  // 3 (12th)
    {{84, 224}, {93, 224}, {-1, -1}, {88, 234}, {84, 244}, {93, 244}, {-1, -1}, true},  // 4 (1st)
    {{106, 337}, {115, 337}, {-1, -1}, {117, 348}, {123, 359}, {132, 359}, {-1, -1}, true},  // 5 (2nd)
    {{184, 423}, {193, 428}, {-1, -1}, {202, 433}, {212, 438}, {221, 443}, {-1, -1}, false},  // 6 (3rd)
    {{297, 462}, {306, 462}, {-1, -1}, {315, 462}, {325, 462}, {334, 462}, {-1, -1}, false},  // 7 (4th)
    {{408, 443}, {417, 438}, {-1, -1}, {427, 433}, {436, 428}, {446, 423}, {-1, -1}, false},  // 8 (5th)
    {{498, 359}, {507, 359}, {516, 359}, {511, 348}, {515, 337}, {524, 337}, {533, 337}, true},  // 9 (6th)
    {{537, 224}, {546, 224}, {-1, -1}, {541, 234}, {537, 244}, {546, 244}, {-1, -1}, true},  // 10 (7th)
    {{499, 110}, {508, 110}, {-1, -1}, {511, 120}, {515, 130}, {524, 130}, {-1, -1}, true},  // 11 (8th)
    {{408, 27}, {417, 32}, {-1, -1}, {427, 37}, {436, 42}, {446, 47}, {-1, -1}, false},  // 12 (9th)
}};

namespace {

void Centre(VirtualPc& pc, int color = -1) { pc.graphics.PSet(WHEEL_CENTRE_X, WHEEL_CENTRE_Y, color); }

void WheelCircle(VirtualPc& pc, int radius, int color) {
  pc.graphics.Circle(WHEEL_CENTRE_X, WHEEL_CENTRE_Y, radius, color);
}

// The spoke A degrees (counterclockwise) from straight up, drawn in the current colour from the
// inner to the outer radius; the pen ends at the inner end.
void DrawSpoke(VirtualPc& pc, int a, int inner, int outer) {
  // Adding 90 turns an angle from straight up into one from 3 o'clock; y is subtracted because
  // screen rows grow downwards. For a = 90 and inner = 116 the inner end is (203, 239).
  const double c = CosDeg(90 + a), s = SinDeg(90 + a);
  const double x1 = WHEEL_CENTRE_X + inner * c, y1 = WHEEL_CENTRE_Y - inner * s;
  const double x2 = WHEEL_CENTRE_X + outer * c, y2 = WHEEL_CENTRE_Y - outer * s;
  pc.graphics.Line(x1, y1, x2, y2);
  pc.graphics.MovePen(x1, y1);
}

// The pen routines step along a row; an item elsewhere starts with a MovePen to its corner.
void PenTo(VirtualPc& pc, PixelPoint p) {
  if (pc.graphics.PenX() != p.x || pc.graphics.PenY() != p.y) MovePen(pc, p.x, p.y);
}

// d must be 0 to 9, as the digit images are read as consecutive entries starting at DIGIT_GLYPHS.
const GlyphImage& Digit(int d) { return GLYPH_DATA[static_cast<std::size_t>(DIGIT_GLYPHS + d)]; }

}  // namespace

void DrawSingleFrame(VirtualPc& pc) {
  pc.graphics.SetColor(YELLOW);
  WheelCircle(pc, 238, LIGHT_GREEN);
  MovePen(pc, WHEEL_CENTRE_X, WHEEL_CENTRE_Y);
  WheelCircle(pc, 217, LIGHT_MAGENTA);
  WheelCircle(pc, 138, LIGHT_BLUE);
  WheelCircle(pc, 139, LIGHT_BLUE);
  WheelCircle(pc, 114, LIGHT_RED);
  WheelCircle(pc, 115, LIGHT_RED);
  // The spokes run from 116 to 216, between the circles at 115 and 217, but cross the blue pair at
  // 138 and 139. The pass at 360 repeats the one at 0.
  for (int a = 0; a <= 360; a += 30) {
    DrawSpoke(pc, a, 116, 216);
    Centre(pc);
  }
  DrawHouseNumbers(pc, SINGLE_HOUSE_NUMBER_POSITIONS);
  // The loop set this pixel after each spoke; colour 0 replaces it last.
  Centre(pc, 0);
}

void DrawDualFrame(VirtualPc& pc) {
  pc.graphics.SetColor(DARK_GRAY);
  WheelCircle(pc, 238, LIGHT_GREEN);
  MovePen(pc, WHEEL_CENTRE_X, WHEEL_CENTRE_Y);
  WheelCircle(pc, 217, LIGHT_MAGENTA);
  for (int r : {40, 39, 62, 63}) WheelCircle(pc, r, LIGHT_BLUE);
  for (int a = 0; a <= 360; a += 30) {
    DrawSpoke(pc, a, 41, 216);
    Centre(pc);
  }
  // Drawn after the spokes so that it stays unbroken where they cross it; the circles at 62 and 63
  // come earlier and are overdrawn there.
  WheelCircle(pc, 139, WHITE);
  DrawHouseNumbers(pc, DUAL_HOUSE_NUMBER_POSITIONS);
}

void DrawHouseNumbers(VirtualPc& pc, const HouseNumberPositions& positions) {
  pc.graphics.SetColor(WHITE);
  for (int h : {10, 11, 12, 1, 2, 3, 9, 8, 7, 6, 5, 4}) {
    const PixelPoint p = positions[static_cast<std::size_t>(h)];
    MovePen(pc, p.x, p.y);
    if (h < 10) {
      PutGlyphAtPen(pc, Digit(h), 0, 0);
    } else {
      PutGlyphAtPen(pc, Digit(1), 0, 0);
      PutGlyphAtPen(pc, Digit(h - 10), 8, 0);
    }
  }
}

WheelGeometry ComputeWheelGeometry(const Chart& chart) {
  WheelGeometry g;
  for (int k = 1; k <= 12; ++k) g.cusp[static_cast<std::size_t>(k)] = chart.cusp[static_cast<std::size_t>(k)];
  for (int k = 1; k <= 11; ++k) {
    // Cusps at 350 and 20 differ by -330, which reduces to a width of 30, so a house across 0
    // degrees stays positive.
    g.houseWidth[static_cast<std::size_t>(k)] =
        Normalize360(g.cusp[static_cast<std::size_t>(k + 1)] - g.cusp[static_cast<std::size_t>(k)]);
  }
  // Cusp 12 wraps to cusp 1; in the loop k + 1 would reach 13, past the last index.
  g.houseWidth[12] = Normalize360(g.cusp[1] - g.cusp[12]);
  return g;
}

void DrawCuspLabels(VirtualPc& pc, const WheelGeometry& geometry) {
  pc.graphics.SetColor(WHITE);
  for (int k = 1; k <= 12; ++k) {
    // The index counts from the 10th-house cusp at the top, so entry 4 belongs to house 1; the
    // same k must select both layout and cusp.
    const CuspLabelLayout& layout = CUSP_LABEL_LAYOUT[static_cast<std::size_t>(k)];
    const SignPosition pos = SplitLongitude(geometry.cusp[static_cast<std::size_t>(k)]);
    const int sign = static_cast<int>(pos.signNumber), degree = static_cast<int>(pos.signDegree),
              minute = static_cast<int>(pos.signMinute);
    PenTo(pc, layout.degreeTens);
    if (layout.zeroTens) {
      PutTensZeroAtPen(pc, degree);
    } else {
      PutTensBlankAtPen(pc, degree);
    }
    PenTo(pc, layout.degreeUnits);
    PutUnitsAtPen(pc, degree);
    // Only the labels at indexes 3 and 9 have degree and minute marks.
    if (layout.degreeMark.x >= 0) {
      PenTo(pc, layout.degreeMark);
      PutGlyphAtPen(pc, GLYPH_DATA[DEGREE_MARK_GLYPH], 0, 0);
    }
    PenTo(pc, layout.sign);
    PutSignAtPen(pc, sign);
    PenTo(pc, layout.minuteTens);
    // Minutes take the zero form at every cusp, while the degree's tens cell depends on zeroTens.
    PutTensZeroAtPen(pc, minute);
    PenTo(pc, layout.minuteUnits);
    PutUnitsAtPen(pc, minute);
    if (layout.minuteMark.x >= 0) {
      PenTo(pc, layout.minuteMark);
      PutGlyphAtPen(pc, GLYPH_DATA[MINUTE_MARK_GLYPH], 0, 0);
    }
  }
}

}  // namespace miradone

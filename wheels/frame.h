// The wheel frame: circles, spokes, house numbers and cusp labels of the single and dual wheels,
// and the house sizes the body placement needs.
//
// Houses take twelve equal 30-degree sectors: house h spans the screen angles 180 + 30(h-1) to
// 180 + 30h counterclockwise from 3 o'clock, so house 1 lies just below the left horizontal and
// the Midheaven at the top.
#pragma once

#include <array>

#include "ground/chart_data.h"

namespace miradone {

struct VirtualPc;

inline constexpr int WHEEL_CENTRE_X = 319;
inline constexpr int WHEEL_CENTRE_Y = 239;

struct PixelPoint {
  int x, y;
};

// Top-left pixel of each house number, index by house 1..12 (entry 0 unused).
using HouseNumberPositions = std::array<PixelPoint, 13>;
extern const HouseNumberPositions SINGLE_HOUSE_NUMBER_POSITIONS;
extern const HouseNumberPositions DUAL_HOUSE_NUMBER_POSITIONS;

// Top-left pixels of the items of one cusp label; a mark at x < 0 is absent.
struct CuspLabelLayout {
  PixelPoint degreeTens, degreeUnits, degreeMark, sign, minuteTens, minuteUnits, minuteMark;
  bool zeroTens;  // a degree below 10 shows a large 0 (else the tens cell stays blank)
};
// Index by cusp index 1..12 (entry 0 unused).
extern const std::array<CuspLabelLayout, 13> CUSP_LABEL_LAYOUT;

// The cusps a wheel's houses are drawn and placed in, index by cusp 1..12 (entry 0 unused), and
// the size of the house that begins at each: cusp k + 1 - cusp k (cusp 1 after cusp 12), 0..360.
struct WheelGeometry {
  std::array<double, 13> cusp{};
  std::array<double, 13> houseWidth{};
};
WheelGeometry ComputeWheelGeometry(const Chart& chart);

// Single wheel frame and its house numbers; leaves the current colour 15.
void DrawSingleFrame(VirtualPc& pc);
// Dual wheel frame and its house numbers; leaves the current colour 15.
void DrawDualFrame(VirtualPc& pc);
// The twelve house numbers at one set of positions, in colour 15.
void DrawHouseNumbers(VirtualPc& pc, const HouseNumberPositions& positions);
// The twelve cusp labels of the geometry's cusps.
void DrawCuspLabels(VirtualPc& pc, const WheelGeometry& geometry);

}  // namespace miradone

// Placing the ten bodies of a chart on a ring of the wheel.
//
// Each house sector is divided into slots; a body takes the slot of its relative position between
// the house's two cusps, a slot table keeps two bodies of one ring apart, and a crowded house
// keeps room for the bodies still to come. A body is drawn as its glyph followed inward along its
// ray by degree, sign, minutes and, when retrograde, the retrograde mark.
#pragma once

#include <array>
#include <cstdint>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// The geometry of one ring, indexed by house 1..12 (entry 0 unused).
struct RingLayout {
  std::array<int16_t, 13> baseAngle;   // screen angle of slot 0, degrees
  std::array<int16_t, 13> ringRadius;  // radius of the body glyphs, pixels
  std::array<int16_t, 13> labelStep;   // distance between label items along the ray, pixels
  int16_t slotsPerHouse;
  double slotAngle;  // degrees between neighbouring slots
};
extern const RingLayout OUTER_RING;
extern const RingLayout INNER_RING;

struct RingEntry {
  double longitude = 0;
  int pointNumber = 0;
  int house = 0;
};

// The slot table: room for every house's slots and for a full ring of bodies stepping past the
// last house's slots.
inline constexpr int SLOT_TABLE_SIZE = 12 * 9 + 10;

// A label point along a body's ray, kept in double precision.
struct LabelPoint {
  double x, y;
};

// Places and draws the ten bodies of one ring: OUTER_RING for the single wheel and for the dual
// wheel's ringSelector 1 (currentChart.longitude in the houses of currentChart.housePlacement),
// INNER_RING for the dual wheel's ringSelector 0 (wheelTransitLongitude, its houses computed in the
// natal cusps of currentChart, which then holds the transit houses and retrograde marks).
void PlaceRing(ProgramState& state, VirtualPc& pc);
// One body and its label; the retrograde mark comes from currentChart.retrogradeMarks.
void DrawBodyOnRing(ProgramState& state, VirtualPc& pc, const RingEntry& entry, int house, double theta,
                    double radius, double step);
// Moves p `step` pixels toward the centre along the ray at screen angle theta.
void StepInward(LabelPoint& p, double theta, double step);

// Slot of each body as PlaceRing assigns it, for the entries in handling order (first handled
// first). Exposed so that the placement can be checked without pixels.
struct SlotAssignment {
  int pointNumber, house, slot;
};
// Performs the placement of PlaceRing (steps 2 to 7) for the given entries, whose houses are set,
// without drawing; writes up to ten assignments and returns their count.
int AssignSlots(std::array<RingEntry, 11>& entries, const ProgramState& state, const RingLayout& ring,
                std::array<SlotAssignment, 10>& out);

}  // namespace miradone

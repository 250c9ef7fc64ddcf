// Placing the ten bodies of a chart on a ring of the wheel.
//
// Each house sector is divided into slots; a body takes the slot of its relative position between
// the house's two cusps, a slot table keeps two bodies of one ring apart, and a crowded house
// keeps room for the bodies still to come. A body is drawn as its glyph followed inward along its
// ray by degree, sign, minutes and, when retrograde, the retrograde mark.
#pragma once

#include <array>
#include <cstdint>

#include "ground/chart_data.h"
#include "wheels/frame.h"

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

// One body of a ring: where it stands, its house (0 when none holds it: the body is not placed)
// and whether it is drawn with the retrograde mark.
struct RingEntry {
  double longitude = 0;
  int pointNumber = 0;
  int house = 0;
  bool retrograde = false;
};
// The ten bodies of a ring as entries 1..10 (entry 0 unused).
using RingEntries = std::array<RingEntry, 11>;

// The bodies of `chart` in its own houses (Chart::house), with its retrograde flags: the single
// wheel's ring and the dual wheel's outer ring.
RingEntries ChartRingEntries(const Chart& chart);
// The bodies of `inner` in the houses of outer's cusps (HouseOf), with inner's retrograde flags:
// the dual wheel's inner ring.
RingEntries InnerRingEntries(const Chart& inner, const Chart& outer);

// The slot table: room for every house's slots and for a full ring of bodies stepping past the
// last house's slots.
inline constexpr int SLOT_TABLE_SIZE = 12 * 9 + 10;

// A label point along a body's ray, kept in double precision.
struct LabelPoint {
  double x, y;
};

// Places and draws the ten bodies of one ring (OUTER_RING or INNER_RING) in the geometry's houses.
void PlaceRing(VirtualPc& pc, const RingLayout& ring, RingEntries entries, const WheelGeometry& geometry);
// One body and its label, in the retrograde mark when the entry is retrograde.
void DrawBodyOnRing(VirtualPc& pc, const RingEntry& entry, int house, double theta, double radius, double step);
// Moves p `step` pixels toward the centre along the ray at screen angle theta.
void StepInward(LabelPoint& p, double theta, double step);

// Slot of each body as PlaceRing assigns it, for the entries in handling order (first handled
// first). Exposed so that the placement can be checked without pixels.
struct SlotAssignment {
  int pointNumber, house, slot;
};
// Performs the placement of PlaceRing for the given entries, without drawing (sorting `entries`
// in place); writes up to ten assignments and returns their count.
int AssignSlots(RingEntries& entries, const WheelGeometry& geometry, const RingLayout& ring,
                std::array<SlotAssignment, 10>& out);

}  // namespace miradone

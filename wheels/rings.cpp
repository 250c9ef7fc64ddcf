/*
 * Turns the longitudes and houses of ten bodies into glyphs and labels on one ring of the wheel.
 * The entry builders collect the bodies, PlaceRing passes them to AssignSlots for a slot within
 * each house, and DrawBodyOnRing draws each result along its ray. AssignSlots depends on handling
 * the bodies of a house one after another in zodiac order, so it sorts and rotates the list before
 * giving out slots. The houses in the entries must come from the same cusps as the geometry, since
 * slots are measured from those cusps.
 */
#include "wheels/rings.h"

#include <array>
#include <cmath>

#include "platform/virtual_pc.h"
#include "compute/angles.h"
#include "compute/placement.h"
#include "wheels/frame.h"
#include "wheels/glyphs.h"

namespace miradone {

// A body's angle is baseAngle + slot * slotAngle, so house 1, slot 4 lies at 181 + 4 * 3.0 = 193
// degrees. Slots 0 to 8 cover 24 degrees, which leaves a gap before house 2 at 211.
const RingLayout OUTER_RING = {
    {0, 181, 211, 241, 272, 303, 334, 4, 35, 65, 94, 123, 152},
    {0, 212, 209, 206, 204, 204, 206, 207, 209, 211, 213, 214, 214},
    {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
    9,
    3.0,
};

const RingLayout INNER_RING = {
    {0, 181, 211, 242, 273, 305, 337, 8, 39, 68, 96, 124, 152},
    {0, 134, 131, 127, 126, 126, 128, 129, 131, 133, 135, 136, 136},
    {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
    5,
    5.3,
};

namespace {

bool ValidHouse(int h) { return h >= 1 && h <= 12; }

// Entry 10 becomes entry 1, entries 1..9 become 2..10.
void RotateEntries(RingEntries& e) {
  const RingEntry last = e[10];
  // Copying runs from the top down so that each entry is read before it is overwritten.
  for (int i = 10; i >= 2; --i) e[static_cast<std::size_t>(i)] = e[static_cast<std::size_t>(i - 1)];
  e[1] = last;
}

}  // namespace

int AssignSlots(RingEntries& e, const WheelGeometry& geometry, const RingLayout& ring,
                std::array<SlotAssignment, 10>& out) {
  std::array<int, 13> bodiesInHouse{};
  // Sorts by falling longitude; the placement loop below runs from 10 to 1 and so meets the bodies
  // in rising order.
  for (int i = 1; i <= 9; ++i) {
    for (int j = i + 1; j <= 10; ++j) {
      if (e[static_cast<std::size_t>(j)].longitude > e[static_cast<std::size_t>(i)].longitude) {
        std::swap(e[static_cast<std::size_t>(i)], e[static_cast<std::size_t>(j)]);
      }
    }
  }
  for (int i = 1; i <= 10; ++i) {
    const int h = e[static_cast<std::size_t>(i)].house;
    if (ValidHouse(h)) ++bodiesInHouse[static_cast<std::size_t>(h)];
  }

  // Bring the bodies of a house that spans 0 degrees together at the low end of the list. When
  // all ten share one house the plain rule never ends; then the bodies below that house's cusp
  // go to the front, so that they are handled after those above it, in order within the house.
  bool allInOneHouse = true;
  for (int i = 2; i <= 10; ++i) allInOneHouse = allInOneHouse && e[static_cast<std::size_t>(i)].house == e[1].house;
  if (allInOneHouse) {
    int below = 0;
    if (ValidHouse(e[1].house)) {
      const double cusp = geometry.cusp[static_cast<std::size_t>(CuspOfHouse(e[1].house))];
      for (int i = 1; i <= 10; ++i) below += e[static_cast<std::size_t>(i)].longitude < cusp ? 1 : 0;
    }
    for (int n = 0; n < below; ++n) RotateEntries(e);
  } else {
    // With bodies at 355 and 5 degrees in one house, the sort puts them at opposite ends. Rotating
    // moves 5 in front of 355, so they are handled as one run; split, the house would restart k
    // and reserve room for bodies already placed.
    for (int n = 0; n < 10 && e[1].house == e[10].house; ++n) RotateEntries(e);
  }

  std::array<int16_t, SLOT_TABLE_SIZE> slotOccupied{};
  const int S = ring.slotsPerHouse;
  int previousHouse = 0;
  int k = 1;
  int count = 0;
  for (int i = 10; i >= 1; --i) {
    const RingEntry& entry = e[static_cast<std::size_t>(i)];
    const int h = entry.house;
    if (!ValidHouse(h)) continue;  // a body without a house has no sector to sit in
    const int n = bodiesInHouse[static_cast<std::size_t>(h)];
    if (h != previousHouse) {
      k = 1;
      previousHouse = h;
    }
    const int c = CuspOfHouse(h);
    // Normalizing handles a house across 0 degrees: cusp 350 and longitude 5 give -345, which
    // becomes 15.
    const double d = Normalize360(entry.longitude - geometry.cusp[static_cast<std::size_t>(c)]);
    const double width = geometry.houseWidth[static_cast<std::size_t>(c)];
    // A house of width 0 has no inside to measure: its bodies start from slot 0.
    const double position = width > 0 ? S * d / width : 0;
    // The cast is reached only for values from 0 to below S; a position that is not a number fails
    // both comparisons and gets slot 0.
    int s = position >= 0 && position < S ? static_cast<int>(position) : (position >= S ? S : 0);

    // The number of bodies of this house still to be placed after this one.
    const int r = n - k;
    const int base = S * (h - 1);
    auto occupied = [&](int slot) {
      const int index = base + slot;
      return index >= 0 && index < SLOT_TABLE_SIZE && slotOccupied[static_cast<std::size_t>(index)] != 0;
    };
    // Too few slots would remain above s for the r bodies to come, so this one moves back. With S
    // = 9 and three bodies all at slot 8, r runs 2, 1, 0 and the slots become 6, 7, 8. If the slot
    // r places back is taken or below 0, the search starts at S - n instead, where the whole house
    // would just fit.
    if (s >= S - r) {
      if (s - r >= 0 && !occupied(s - r)) {
        s = S - r - 1;
      } else {
        s = S - n;
      }
    }
    // S - n is negative when a house holds more bodies than slots, as with 5 - 7 = -2 on the inner
    // ring. From 0 the search steps up to a free slot and may pass the house's last one; the index
    // then falls in the next house's range, so bodies placed there later avoid it.
    if (s < 0) s = 0;
    while (base + s < SLOT_TABLE_SIZE - 1 && occupied(s)) ++s;
    ++k;
    slotOccupied[static_cast<std::size_t>(base + s)] = 1;
    out[static_cast<std::size_t>(count++)] = {entry.pointNumber, h, s};
  }
  return count;
}

RingEntries ChartRingEntries(const Chart& chart) {
  RingEntries entries{};
  for (int i = 1; i <= BODY_COUNT; ++i) {
    const auto k = static_cast<std::size_t>(i);
    entries[k] = {chart.longitude[k], i, chart.house[k], chart.retrograde[k]};
  }
  return entries;
}

RingEntries InnerRingEntries(const Chart& inner, const Chart& outer) {
  RingEntries entries{};
  for (int i = 1; i <= BODY_COUNT; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The house comes from the outer chart's cusps, so PlaceRing needs the outer chart's geometry
    // for these entries.
    entries[k] = {inner.longitude[k], i, HouseOf(inner.longitude[k], outer.cusp), inner.retrograde[k]};
  }
  return entries;
}

// The entries are taken by value because AssignSlots reorders them. Each assignment is matched
// back by point number, which must therefore be unique within the ring.
void PlaceRing(VirtualPc& pc, const RingLayout& ring, RingEntries entries, const WheelGeometry& geometry) {
  std::array<SlotAssignment, 10> slots{};
  const int count = AssignSlots(entries, geometry, ring, slots);
  for (int i = 0; i < count; ++i) {
    const SlotAssignment& a = slots[static_cast<std::size_t>(i)];
    RingEntry entry{};
    for (int j = 1; j <= 10; ++j) {
      if (entries[static_cast<std::size_t>(j)].pointNumber == a.pointNumber) entry = entries[static_cast<std::size_t>(j)];
    }
    const double theta = ring.baseAngle[static_cast<std::size_t>(a.house)] + a.slot * ring.slotAngle;
    DrawBodyOnRing(pc, entry, a.house, theta, ring.ringRadius[static_cast<std::size_t>(a.house)],
                   ring.labelStep[static_cast<std::size_t>(a.house)]);
  }
}

void DrawBodyOnRing(VirtualPc& pc, const RingEntry& entry, int house, double theta, double radius, double step) {
  const SignPosition pos = SplitLongitude(entry.longitude);
  // Screen y grows downward, so the sine is subtracted to make angles run counterclockwise.
  LabelPoint p{WHEEL_CENTRE_X + radius * CosDeg(theta), WHEEL_CENTRE_Y - radius * SinDeg(theta)};
  MovePen(pc, p.x, p.y);
  PutPointAtPen(pc, entry.pointNumber);
  if (!std::isfinite(pos.signNumber)) return;  // a longitude that is not a number: the glyph alone
  const int sign = static_cast<int>(pos.signNumber), degree = static_cast<int>(pos.signDegree),
            minute = static_cast<int>(pos.signMinute);
  // The label reads outwards from the centre: on the right half (houses 4 to 9, screen angles
  // 270 to 90 degrees) it runs minutes, sign, degrees from the body inwards, on the left half the
  // other way round.
  enum class LabelItem { DimUnits, DimTens, Sign, SmallUnits, SmallTens };
  // For 21 degrees 35 minutes the right half draws 5, 3, sign, 1, 2 from the body inward, so the
  // digits keep their reading order from left to right.
  constexpr std::array<LabelItem, 5> RIGHT_HALF = {LabelItem::DimUnits, LabelItem::DimTens, LabelItem::Sign,
                                                   LabelItem::SmallUnits, LabelItem::SmallTens};
  constexpr std::array<LabelItem, 5> LEFT_HALF = {LabelItem::SmallTens, LabelItem::SmallUnits, LabelItem::Sign,
                                                  LabelItem::DimTens, LabelItem::DimUnits};
  for (LabelItem item : (house >= 4 && house <= 9) ? RIGHT_HALF : LEFT_HALF) {
    StepInward(p, theta, step);
    switch (item) {
      case LabelItem::DimUnits: PutDimUnitsAt(pc, minute, p.x, p.y); break;
      case LabelItem::DimTens: PutDimTensAt(pc, minute, p.x, p.y); break;
      case LabelItem::Sign: PutSignAt(pc, sign, p.x, p.y); break;
      case LabelItem::SmallUnits: PutSmallUnitsAt(pc, degree, p.x, p.y); break;
      case LabelItem::SmallTens: PutSmallTensAt(pc, degree, p.x, p.y); break;
    }
  }
  // The sixth step: with a step of 10 the mark stands 60 pixels inside the body's glyph.
  StepInward(p, theta, step);
  if (entry.retrograde) PutGlyph(pc, GLYPH_DATA[RETROGRADE_GLYPH], p.x, p.y);
}

void StepInward(LabelPoint& p, double theta, double step) {
  p.x = p.x - step * CosDeg(theta);
  p.y = p.y + step * SinDeg(theta);
}

}  // namespace miradone

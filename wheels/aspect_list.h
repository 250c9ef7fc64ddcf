// The aspect list beside a wheel: body glyph, aspect glyph, body glyph, one triple per line, in a
// column at the left edge that continues at the right edge.
#pragma once

#include <vector>

#include "ground/chart_data.h"
#include "ground/points.h"

namespace miradone {

struct VirtualPc;

inline constexpr int ASPECT_LIST_LIMIT = 75;  // triples at most

// aspectNumber (NO_ASPECT .. OPPOSITE) of a separation of 0..180 degrees under an orb of `orb`
// degrees.
int ClassifyUnderOrb(double orb, double separation);

// One line of the list: the first point, the aspect, the second point.
struct WheelAspect {
  int first = 0, aspect = NO_ASPECT, second = 0;
  bool operator==(const WheelAspect&) const = default;
};

// The aspects among the bodies of one chart: every ordered pair (a, b), a != b, a first, in the
// order a = 1..10, b = 1..10; at most ASPECT_LIST_LIMIT.
std::vector<WheelAspect> ListWheelAspects(const Chart& chart, double orb);
// The aspects of inner's bodies to outer's: first = inner's body a, second = outer's body b,
// separation |outer[b] - inner[a]|, in the order a = 1..10, b = 1..10; at most ASPECT_LIST_LIMIT.
std::vector<WheelAspect> ListDualWheelAspects(const Chart& outer, const Chart& inner, double orb);

// Which pairs a list holds: those of one chart (ListWheelAspects) or those between the two
// rings (ListDualWheelAspects). The blank line after each first body depends on it.
enum class AspectPairs { WithinChart, BetweenRings };
// The words above the list.
enum class AspectListTitle {
  None,
  Aspects,               // "ASPECTS" at both top corners
  TransitAspectsToNatal  // "T. ASPECTS TO N." at the top left
};

// Writes the title and draws the list's triples, a blank line after each first body's triples.
void DrawAspectList(VirtualPc& pc, const std::vector<WheelAspect>& list, AspectPairs pairs, AspectListTitle title);

}  // namespace miradone

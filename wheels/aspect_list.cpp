#include "wheels/aspect_list.h"

#include <array>
#include <cmath>

#include "platform/virtual_pc.h"
#include "wheels/glyphs.h"

namespace miradone {

namespace {

constexpr int LEFT_COLUMN_X = 14, RIGHT_COLUMN_X = 591, COLUMN_TOP = 14;
constexpr int LINE_HEIGHT = 10, TRIPLE_WIDTH = 27;
constexpr int TRIPLE_LINES_PER_COLUMN = 46;  // a triple that fills this many lines starts column 2
constexpr int BLANK_LINES_PER_COLUMN = 44;   // a blank line that fills this many lines starts column 2

// One line down the list; a column that reaches `limit` lines continues at the right edge.
void NextLine(VirtualPc& pc, int& columnLine, int limit) {
  ++columnLine;
  if (columnLine >= limit) {
    columnLine = 0;
    MovePen(pc, RIGHT_COLUMN_X, COLUMN_TOP);
  }
}

// The aspects of the pairs (a, b) in the order a = 1..10, b = 1..10, `within` skipping a == b,
// of the separation |bLongitude[b] - aLongitude[a]| folded into 0..180; at most ASPECT_LIST_LIMIT.
std::vector<WheelAspect> ListAspects(const std::array<double, BODY_COUNT + 1>& aLongitude,
                                     const std::array<double, BODY_COUNT + 1>& bLongitude, bool within,
                                     double orb) {
  std::vector<WheelAspect> list;
  for (int a = 1; a <= BODY_COUNT; ++a) {
    for (int b = 1; b <= BODY_COUNT; ++b) {
      if (within && a == b) continue;
      if (list.size() >= static_cast<std::size_t>(ASPECT_LIST_LIMIT)) return list;
      double separation =
          std::fabs(bLongitude[static_cast<std::size_t>(b)] - aLongitude[static_cast<std::size_t>(a)]);
      if (separation > 180) separation = 360 - separation;
      const int aspect = ClassifyUnderOrb(orb, separation);
      if (aspect >= CONJUNCT && aspect <= OPPOSITE) list.push_back({a, aspect, b});
    }
  }
  return list;
}

}  // namespace

int ClassifyUnderOrb(double o, double x) {
  if (x >= 60 - o && x <= 60 + o) return SEXTILE;
  if (x >= 90 - o && x <= 90 + o) return SQUARE;
  if (x >= 120 - o && x <= 120 + o) return TRINE;
  if (x >= 180 - o) return OPPOSITE;
  if (x <= o) return CONJUNCT;
  return NO_ASPECT;
}

std::vector<WheelAspect> ListWheelAspects(const Chart& chart, double orb) {
  return ListAspects(chart.longitude, chart.longitude, true, orb);
}

std::vector<WheelAspect> ListDualWheelAspects(const Chart& outer, const Chart& inner, double orb) {
  return ListAspects(inner.longitude, outer.longitude, false, orb);
}

void DrawAspectList(VirtualPc& pc, const std::vector<WheelAspect>& list, AspectPairs pairs, AspectListTitle title) {
  const bool dual = pairs == AspectPairs::BetweenRings;

  pc.graphics.SetColor(LIGHT_MAGENTA);
  switch (title) {
    case AspectListTitle::None: break;
    case AspectListTitle::Aspects:
      pc.graphics.Text8(1, 1, "ASPECTS");
      pc.graphics.Text8(1, 73, "ASPECTS");
      break;
    case AspectListTitle::TransitAspectsToNatal: pc.graphics.Text8(1, 1, "T. ASPECTS TO N."); break;
  }

  MovePen(pc, LEFT_COLUMN_X, COLUMN_TOP);
  int columnLine = 0;
  const bool full = list.size() >= static_cast<std::size_t>(ASPECT_LIST_LIMIT);
  std::size_t next = 0;
  for (int a = 1; a <= BODY_COUNT; ++a) {
    for (; next < list.size() && list[next].first == a; ++next) {
      PutPointAtPen(pc, a);
      PutAspectAtPen(pc, list[next].aspect);
      PutPointAtPen(pc, list[next].second);
      MovePenBy(pc, -TRIPLE_WIDTH, LINE_HEIGHT);
      NextLine(pc, columnLine, TRIPLE_LINES_PER_COLUMN);
    }
    // A body whose pairs were not all tested because the list was full gets no blank line.
    const int lastPartner = !dual && a == BODY_COUNT ? BODY_COUNT - 1 : BODY_COUNT;
    if (full && (a > list.back().first || (a == list.back().first && list.back().second < lastPartner))) continue;
    MovePenBy(pc, 0, LINE_HEIGHT);
    NextLine(pc, columnLine, BLANK_LINES_PER_COLUMN);
  }
}

}  // namespace miradone

#include "wheels/aspect_list.h"

#include <cmath>

#include "platform/virtual_pc.h"
#include "wheels/glyphs.h"

namespace miradone {

namespace {

constexpr int LEFT_COLUMN_X = 14, RIGHT_COLUMN_X = 591, COLUMN_TOP = 14;
constexpr int LINE_HEIGHT = 10, TRIPLE_WIDTH = 27;
constexpr int TRIPLE_LINES_PER_COLUMN = 46;  // a triple that fills this many lines starts column 2
constexpr int BLANK_LINES_PER_COLUMN = 44;   // a blank line that fills this many lines starts column 2

void NextLine(ProgramState& state, VirtualPc& pc, int limit) {
  ++state.wheel.columnLine;
  if (state.wheel.columnLine >= limit) {
    state.wheel.columnLine = 0;
    MovePen(pc, RIGHT_COLUMN_X, COLUMN_TOP);
  }
}

}  // namespace

int ClassifyAspect(const ProgramState& state, double x) { return ClassifyUnderOrb(state.wheel.wheelOrb, x); }

int ClassifyUnderOrb(double o, double x) {
  if (x >= 60 - o && x <= 60 + o) return SEXTILE;
  if (x >= 90 - o && x <= 90 + o) return SQUARE;
  if (x >= 120 - o && x <= 120 + o) return TRINE;
  if (x >= 180 - o) return OPPOSITE;
  if (x <= o) return CONJUNCT;
  return NO_ASPECT;
}

double WheelAspectOrb(const ProgramState& state) {
  return state.menuChoice < 2 ? static_cast<double>(state.settingsTable[WHEEL_ASPECT_ORB]) : 1.0;
}

std::vector<WheelAspect> ListWheelAspects(const ProgramState& state) {
  const double orb = WheelAspectOrb(state);
  const bool dual = state.wheel.wheelMode == 1;
  const auto& natal = state.currentChart.longitude;
  std::vector<WheelAspect> list;
  for (int a = 1; a <= BODY_COUNT; ++a) {
    for (int b = 1; b <= BODY_COUNT; ++b) {
      if (!dual && a == b) continue;
      if (list.size() >= static_cast<std::size_t>(ASPECT_LIST_LIMIT)) return list;
      double separation = dual ? std::fabs(natal[static_cast<std::size_t>(b)] -
                                           state.wheel.wheelTransitLongitude[static_cast<std::size_t>(a)])
                               : std::fabs(natal[static_cast<std::size_t>(a)] - natal[static_cast<std::size_t>(b)]);
      if (separation > 180) separation = 360 - separation;
      const int aspect = ClassifyUnderOrb(orb, separation);
      if (aspect >= CONJUNCT && aspect <= OPPOSITE) list.push_back({a, aspect, b});
    }
  }
  return list;
}

void DrawAspectList(ProgramState& state, VirtualPc& pc) {
  const bool dual = state.wheel.wheelMode == 1;
  state.wheel.wheelOrb = WheelAspectOrb(state);

  pc.graphics.SetColor(LIGHT_MAGENTA);
  if (!dual) {
    pc.graphics.Text8(1, 1, "ASPECTS");
    pc.graphics.Text8(1, 73, "ASPECTS");
  } else if (state.wheel.innerRingLabel == "Transits") {
    pc.graphics.Text8(1, 1, "T. ASPECTS TO N.");
  }

  MovePen(pc, LEFT_COLUMN_X, COLUMN_TOP);
  state.wheel.columnLine = 0;
  state.wheel.aspectCount = 0;
  const std::vector<WheelAspect> list = ListWheelAspects(state);
  const bool full = list.size() >= static_cast<std::size_t>(ASPECT_LIST_LIMIT);
  std::size_t next = 0;
  for (int a = 1; a <= BODY_COUNT; ++a) {
    for (; next < list.size() && list[next].first == a; ++next) {
      PutPointAtPen(state, pc, a);
      PutAspectAtPen(state, pc, list[next].aspect);
      PutPointAtPen(state, pc, list[next].second);
      MovePenBy(pc, -TRIPLE_WIDTH, LINE_HEIGHT);
      ++state.wheel.aspectCount;
      NextLine(state, pc, TRIPLE_LINES_PER_COLUMN);
    }
    // A body whose pairs were not all tested because the list was full gets no blank line.
    const int lastPartner = !dual && a == BODY_COUNT ? BODY_COUNT - 1 : BODY_COUNT;
    if (full && (a > list.back().first || (a == list.back().first && list.back().second < lastPartner))) continue;
    MovePenBy(pc, 0, LINE_HEIGHT);
    NextLine(state, pc, BLANK_LINES_PER_COLUMN);
  }
}

}  // namespace miradone

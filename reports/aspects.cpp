// Aspects between a transiting planet and a natal point, and the aspect line of the transit list.
#include <cmath>

#include "ground/blanks.h"
#include "platform/virtual_pc.h"
#include "reports/report_channel.h"
#include "reports/reports.h"
#include "compute/angles.h"

namespace miradone {

namespace {

struct AspectRange {
  int aspect;
  double exactAngle, low, high;  // separations low <= d <= high count
};

constexpr AspectRange ASPECT_RANGES[] = {
    {CONJUNCT, 0, 0, 1},
    {SEXTILE, 60, 59, 61},
    {SQUARE, 90, 89, 91},
    {TRINE, 120, 119, 121},
    {OPPOSITE, 180, 179, 180},
};

}  // namespace

int TestAspect(ProgramState& state, VirtualPc& pc, int transitingPoint, int natalPoint, double separation,
               double difference) {
  ReportChannel out(state, pc);
  double d = std::fabs(separation);
  if (d > 180) d = 360 - d;
  out.SetColor(LIGHT_CYAN, BLUE);

  int aspect = NO_ASPECT;
  double orb = 0;
  for (const AspectRange& range : ASPECT_RANGES) {
    const bool inRange = range.aspect == OPPOSITE ? d >= range.low : (d >= range.low && d <= range.high);
    if (inRange) {
      aspect = range.aspect;
      orb = Int((d - range.exactAngle + .05) * 10) / 10;
      break;
    }
  }
  if (aspect == NO_ASPECT) return aspect;

  // A transiting point ahead of the natal point by less than half a turn is moving away.
  const double c = difference;
  if (c <= -180 || (c >= 0 && c < 180)) orb = -orb;
  state.aspectOrb = orb;

  out.Locate(6, 1);
  out.AdvanceToColumn(6);
  out.Write(TrimTrailingBlanks(PointLabel(transitingPoint)));
  out.Write(" ");
  out.Write(TrimTrailingBlanks(AspectName(aspect)));
  out.Write(" ");
  out.Write(TrimTrailingBlanks(PointLabel(natalPoint)));
  out.Write(" (");
  out.WriteNumber("#.#", std::fabs(orb));
  out.Write(" degree ");
  if (orb > -.05 && orb < .05) {
    out.Write("exact)               ");
  } else if (orb >= 0) {
    out.Write("applying)            ");
  } else {
    out.Write("separating)          ");
  }
  out.EndLine();
  return aspect;
}

}  // namespace miradone

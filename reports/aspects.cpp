// Aspects between a transiting planet and a natal point, and the aspect line of the transit list.
#include <cmath>
#include <string>

#include "ground/blanks.h"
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

TransitAspect ClassifyTransitAspect(double separation, double difference) {
  double d = std::fabs(separation);
  if (d > 180) d = 360 - d;
  TransitAspect found;
  for (const AspectRange& range : ASPECT_RANGES) {
    const bool inRange = range.aspect == OPPOSITE ? d >= range.low : (d >= range.low && d <= range.high);
    if (inRange) {
      found.aspect = range.aspect;
      found.orb = Int((d - range.exactAngle + .05) * 10) / 10;
      break;
    }
  }
  if (found.aspect == NO_ASPECT) return found;
  // A transiting point ahead of the natal point by less than half a turn is moving away.
  const double c = difference;
  if (c <= -180 || (c >= 0 && c < 180)) found.orb = -found.orb;
  return found;
}

std::string_view AspectMotion(double orb) {
  if (orb > -.05 && orb < .05) return "exact";
  return orb >= 0 ? "applying" : "separating";
}

std::string AspectLineText(const TransitListAspect& a) {
  return std::string(TrimTrailingBlanks(PointLabel(a.transiting))) + " " +
         std::string(TrimTrailingBlanks(AspectName(a.aspect))) + " " + std::string(TrimTrailingBlanks(PointLabel(a.natal))) +
         " (" + a.orbText + " degree " + std::string(a.motion) + ")";
}

}  // namespace miradone

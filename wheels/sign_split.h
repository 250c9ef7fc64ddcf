// Sign, degree and minute of a longitude for the wheel labels.
#pragma once

namespace miradone {

struct WheelSignPosition {
  int signNumber, signDegree, signMinute;
};

WheelSignPosition SplitForWheel(double longitude);

}  // namespace miradone

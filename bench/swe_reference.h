// The Swiss Ephemeris (Moshier mode) as the engine's reference: which body and which flags give
// positions of the engine's kind, and the house of a cusp index.
#pragma once

#include <swephexp.h>

#include <cstdint>

#include "ground/points.h"

namespace miradone::bench {

// Reference body number for each point number 1..10.
inline constexpr int REFERENCE_BODY[BODY_COUNT + 1] = {
    -1, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MOON};

// The engine gives apparent Sun and Moon and geometric planets on the mean equinox of date.
inline int32_t ReferenceFlags(int point) {
  if (point == SUN || point == MOON) return SEFLG_MOSEPH;
  return SEFLG_MOSEPH | SEFLG_TRUEPOS | SEFLG_NONUT | SEFLG_NOABERR | SEFLG_NOGDEFL;
}

}  // namespace miradone::bench

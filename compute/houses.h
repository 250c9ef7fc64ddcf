// Sidereal time, Midheaven, Ascendant and the twelve Placidus cusps.
#pragma once

#include <array>
#include <string>

#include "ground/chart_data.h"

namespace miradone {

// Latitude that replaces an exact zero for the cusp iteration (a single-precision constant).
inline constexpr double ZERO_HOUSE_LATITUDE = static_cast<double>(-0.00001f);
// Quadratic sidereal-time coefficient, seconds per century squared (a single-precision constant).
inline constexpr double SIDEREAL_QUADRATIC = static_cast<double>(0.0929f);

// The angles at centuries t from J1900 and the day fraction f of the instant.
Angles ComputeAngles(const BirthInstant& place, double t, double f);
// The angles at the place of `place` for a right ascension of the Midheaven `ramc` and an
// obliquity `epsilon` (radians): what ComputeAngles gives once it has found both.
Angles AnglesAtRamc(const BirthInstant& place, double ramc, double epsilon);
// The right ascension (radians, 0 <= x < 2 PI) whose Midheaven is the longitude `midheaven`
// (degrees) under the obliquity `epsilon` (radians).
double RamcOfMidheaven(double midheaven, double epsilon);

// Cusp 1..12 (cusp 1 = house 10, 4 = house 1, 12 = house 9) and whether they are approximate.
struct HouseCusps {
  std::array<double, CUSP_COUNT + 1> cusp{};
  bool approximate = false;
};
HouseCusps ComputeHouseCusps(const Angles& angles);

enum class CuspSide { DIURNAL, NOCTURNAL };  // houses 11 and 12 / houses 2 and 3

// Placidus cusp by ten fixed-point steps on the semi-arc: start right ascension in radians, the
// side and the divisor of the semi-arc (3 or 1.5); returns the ecliptic longitude in degrees.
// Where the ecliptic point never rises or never sets, the semi-arc's cosine lies outside -1..1:
// it is held at the nearer limit (a semi-arc of 0 or 180 degrees) and `approximate` is set.
double PlacidusCusp(const Angles& angles, double startRightAscension, CuspSide side, double divisor,
                    bool& approximate);

// The wheel's form of the sidereal time: "HHH  MMM  SSS " with two digits each.
std::string SiderealTimeText(const Angles& angles);

}  // namespace miradone

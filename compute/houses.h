// Sidereal time, Midheaven, Ascendant and the twelve Placidus cusps.
#pragma once

#include "ground/program_state.h"

namespace miradone {

// Latitude that replaces an exact zero for the cusp iteration (a single-precision constant).
inline constexpr double ZERO_HOUSE_LATITUDE = static_cast<double>(-0.00001f);
// Quadratic sidereal-time coefficient, seconds per century squared (a single-precision constant).
inline constexpr double SIDEREAL_QUADRATIC = static_cast<double>(0.0929f);

// Second half of the time step: ramc, epsilon, midheaven, ascendant, the sidereal time parts,
// houseLatitude, absLongitude and absLatitude.
void ComputeAngles(ProgramState& state);

// siderealTimeText and cusp 1..12 of currentChart (cusp 1 = house 10, 4 = house 1, 12 = house 9),
// and cuspsUndefined of currentChart.
void ComputeHouseCusps(ProgramState& state);

enum class CuspSide { DIURNAL, NOCTURNAL };  // houses 11 and 12 / houses 2 and 3

// Placidus cusp by ten fixed-point steps on the semi-arc: start right ascension in radians, the
// side and the divisor of the semi-arc (3 or 1.5); returns the ecliptic longitude in degrees.
// Reads ramc, epsilon and houseLatitude. Where the ecliptic point never rises or never sets, the
// semi-arc's cosine lies outside -1..1: it is held at the nearer limit (a semi-arc of 0 or 180
// degrees) and currentChart.cuspsUndefined is set.
double PlacidusCusp(ProgramState& state, double startRightAscension, CuspSide side, double divisor);

}  // namespace miradone

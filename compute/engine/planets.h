// The body positions of a chart: the ten longitudes at the instant and one day later, and the
// retrograde marks. Positions are geometric, mean equinox of date, but for the apparent Sun and
// Moon (true equinox); degrees. Nothing here allocates or keeps state.
#pragma once

#include "ground/chart_data.h"

namespace miradone {

// Fills longitude, longitudeNextDay (1..10) and retrograde of `chart` for the instant of Julian
// day number jdn, day fraction dayFraction and centuries t from J1900.
void ComputeBodyPositions(double jdn, double dayFraction, double t, Chart& chart);

// The longitude of one body (SUN .. MOON) at that instant, and one day later, by the same
// arithmetic as ComputeBodyPositions: the values equal the chart's bit for bit.
double ComputeBodyLongitude(int body, double jdn, double dayFraction, double t);
double ComputeBodyLongitudeNextDay(int body, double jdn, double dayFraction, double t);

// True when a body going from `longitude` to `longitudeNextDay` moves backwards (through 0 too).
bool IsRetrograde(double longitude, double longitudeNextDay);

}  // namespace miradone

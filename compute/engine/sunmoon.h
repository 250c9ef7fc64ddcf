// The Sun (Newcomb's theory, apparent longitude) and the Moon (principal terms of Brown's theory,
// nutation included). T is in Julian centuries from 1900 January 0.5 (Julian date 2415020.0);
// results are degrees, not reduced to 0..360.
#pragma once

namespace miradone {

// Apparent geocentric longitude of the Sun, true equinox of date.
double ComputeSun(double t);
// Geocentric longitude of the Moon, true equinox of date.
double ComputeMoon(double t);

// Mean anomaly M and mean longitude L of the Sun with their long-period terms, reduced to 0..360.
struct SunMeanArguments {
  double meanAnomaly, meanLongitude;
};
SunMeanArguments ComputeSunMeanArguments(double t);

// Fundamental arguments of the lunar series, each reduced to 0..360, in degrees.
struct MoonArguments {
  double moonLongitude;   // Lm
  double moonAnomaly;     // N
  double moonNode;        // W, mean longitude of the ascending node
  double sunLongitude;    // L
  double sunAnomaly;      // M
};
MoonArguments ComputeMoonArguments(double t);

}  // namespace miradone

// A computed chart as a value, and what of the birth record a chart is computed from.
#pragma once

#include <array>

#include "ground/points.h"

namespace miradone {

// The birth record's clock time and place: every chart of a person (the natal chart and the
// transit charts of any day) is computed at this time of day and place.
struct BirthInstant {
  float birthTime = 0;     // hours.minutes on the 12-hour clock
  bool pm = false;         // the time is P.M.
  float timeZone = 0;      // decimal hours behind Greenwich
  float geoLongitude = 0;  // degrees.minutes, west positive
  float geoLatitude = 0;   // degrees.minutes, north positive
  bool south = false;      // the latitude's side is SOUTH (the houses' latitude takes its sign from it)
  bool operator==(const BirthInstant&) const = default;
};

// The angles of an instant at a place: right ascension of the Midheaven and the obliquity in
// radians, Midheaven and Ascendant longitudes, the local sidereal time in whole hours, minutes
// and seconds, and the latitude the cusps are computed for (radians, north positive).
struct Angles {
  double ramc = 0, epsilon = 0;
  double midheaven = 0, ascendant = 0;
  double siderealHours = 0, siderealMinutes = 0, siderealSeconds = 0;
  double houseLatitude = 0;
  bool operator==(const Angles&) const = default;
};

// Every number of one chart. Arrays are indexed from 1 as the point and cusp numbering does.
struct Chart {
  // The instant: Julian day number (the day that begins at noon), the Universal time as a
  // fraction of the civil day, and Julian centuries from J1900.
  double julianDayNumber = 0, dayFraction = 0, centuriesSince1900 = 0;
  Angles angles;

  std::array<double, BODY_COUNT + 1> longitude{};         // 0 <= x < 360
  std::array<double, BODY_COUNT + 1> longitudeNextDay{};  // one day later
  std::array<bool, BODY_COUNT + 1> retrograde{};          // Mercury .. Pluto may be retrograde
  // Cusp 1 is the Midheaven (house 10), cusp 4 the Ascendant (house 1), cusp 12 house 9; 13 stays 0.
  std::array<double, CUSP_COUNT + 1> cusp{};
  // The house 1..12 each body stands in (house 1 begins at the Ascendant); 0 when none holds it.
  std::array<int, BODY_COUNT + 1> house{};
  // True when the latitude is so high that a Placidus semi-arc of the chart does not exist (an
  // ecliptic point never rises or never sets); the cusps are then only a limit form.
  bool housesApproximate = false;

  bool operator==(const Chart&) const = default;
};

// The house number of cusp index 1..12 (1 gives house 10, 4 house 1) and back.
constexpr int HouseOfCusp(int cuspIndex) { return (cuspIndex + 8) % 12 + 1; }
constexpr int CuspOfHouse(int house) { return (house + 2) % 12 + 1; }

}  // namespace miradone

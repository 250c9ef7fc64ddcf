// Random birth data for the Swiss Ephemeris comparisons and the chart dumps: Gregorian dates in
// a range of years, clock times on the 12-hour clock, places up to 60 degrees (or up to the given
// whole degree of latitude and its minutes) from the equator with the zone of their longitude.
// Each chart also carries the same instant and place in the reference's terms.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "ground/program_state.h"

namespace miradone::bench {

struct RandomChart {
  BirthData birth;
  int year, month, day;
  double universalHours;  // may lie outside 0..24 (the zone moves the instant to another day)
  double eastLongitude;   // decimal degrees, east positive
  double latitude;        // decimal degrees, north positive
};

inline bool IsGregorianLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

inline std::vector<RandomChart> MakeRandomCharts(int count, int firstYear, int lastYear, uint64_t seed,
                                                int highestLatitudeDegree = 59) {
  std::mt19937_64 random(seed);
  auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  static constexpr int MONTH_DAYS[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

  std::vector<RandomChart> charts(static_cast<std::size_t>(count));
  for (RandomChart& c : charts) {
    c.year = uniform(firstYear, lastYear);
    c.month = uniform(1, 12);
    c.day = uniform(1, MONTH_DAYS[c.month] + (c.month == 2 && IsGregorianLeapYear(c.year) ? 1 : 0));
    const int clockHour = uniform(1, 12), minute = uniform(0, 59);
    const bool pm = uniform(0, 1) == 1;

    const int longitudeDegrees = uniform(0, 179), longitudeMinutes = uniform(0, 59);
    const bool west = uniform(0, 1) == 1;
    const int latitudeDegrees = uniform(0, highestLatitudeDegree), latitudeMinutes = uniform(0, 59);
    const bool south = uniform(0, 1) == 1;

    const double westLongitude = (west ? 1 : -1) * (longitudeDegrees + longitudeMinutes / 60.0);
    const int zone = static_cast<int>(std::lround(westLongitude / 15));

    BirthData& b = c.birth;
    b.personName = "RANDOM";
    b.birthDay = static_cast<int16_t>(c.day);
    b.birthMonth = static_cast<int16_t>(c.month);
    b.birthYear = static_cast<int16_t>(c.year);
    b.birthTime = static_cast<float>(clockHour + minute / 100.0);
    b.birthAmPm = pm ? "P.M." : "A.M.";
    b.timeZone = static_cast<float>(zone);
    b.geoLongitude = static_cast<float>((west ? 1 : -1) * (longitudeDegrees + longitudeMinutes / 100.0));
    b.geoLongitudeSide = west ? "WEST" : "EAST";
    b.geoLatitude = static_cast<float>((south ? -1 : 1) * (latitudeDegrees + latitudeMinutes / 100.0));
    b.geoLatitudeSide = south ? "SOUTH" : "NORTH";
    b.houseSystemLetter = "P";

    const int hour24 = (clockHour == 12 ? 0 : clockHour) + (pm ? 12 : 0);
    c.universalHours = hour24 + minute / 60.0 + zone;
    c.eastLongitude = -westLongitude;
    c.latitude = (south ? -1 : 1) * (latitudeDegrees + latitudeMinutes / 60.0);
  }
  return charts;
}

}  // namespace miradone::bench

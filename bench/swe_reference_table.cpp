// Prints the reference table of the engine's tests: for a fixed set of charts from 1800 to 2100
// (both hemispheres, east and west, three beyond the polar circles) the ten body longitudes and
// the twelve Placidus cusps by the Swiss Ephemeris (Moshier mode), in degrees.
//
//   swe_reference_table > tests/data/reference_charts.txt
//
// A chart is given as the program takes it: the date, the clock time H.MM on the 12-hour clock,
// the zone in hours west of Greenwich, longitude and latitude as D.MM with their sides. Where
// the reference has no Placidus cusps (beyond a polar circle) the intermediate cusps are "-".
#include <cstdio>
#include <string>

#include "bench/swe_reference.h"

namespace {

struct Chart {
  const char* place;
  int day, month, year;
  int hour, minute;  // clock time
  bool pm;
  int zone;                    // hours west of Greenwich
  int longitudeDegrees, longitudeMinutes;
  bool west;
  int latitudeDegrees, latitudeMinutes;
  bool south;
};

constexpr Chart CHARTS[] = {
    {"London", 15, 3, 1801, 6, 30, false, 0, 0, 10, true, 51, 30, false},
    {"Washington", 4, 7, 1812, 11, 45, true, 5, 77, 2, true, 38, 54, false},
    {"Sydney", 20, 11, 1827, 3, 15, true, -10, 151, 12, false, 33, 52, true},
    {"Buenos_Aires", 9, 1, 1843, 9, 5, false, 4, 58, 23, true, 34, 36, true},
    {"Lisbon", 30, 5, 1858, 12, 20, true, 1, 9, 8, true, 38, 43, false},
    {"Cape_Town", 12, 9, 1869, 7, 50, true, -1, 18, 25, false, 33, 55, true},
    {"Tokyo", 29, 2, 1884, 4, 40, false, -9, 139, 46, false, 35, 41, false},
    {"Gulf_of_Guinea", 31, 12, 1899, 11, 59, true, 0, 0, 0, true, 0, 0, false},
    {"Seattle", 21, 6, 1910, 2, 0, true, 8, 122, 25, true, 47, 36, false},
    {"Delhi", 3, 10, 1926, 8, 15, false, -5, 77, 13, false, 28, 39, false},
    {"Honolulu", 17, 4, 1937, 5, 30, true, 10, 157, 52, true, 21, 19, false},
    {"Tromso", 8, 8, 1948, 10, 10, false, -1, 18, 57, false, 69, 39, false},
    {"Rio_de_Janeiro", 24, 12, 1959, 1, 25, false, 3, 43, 12, true, 22, 54, true},
    {"Auckland", 7, 3, 1966, 6, 6, true, -12, 174, 46, false, 36, 52, true},
    {"Montevideo", 14, 7, 1972, 3, 20, true, 3, 56, 10, true, 34, 54, true},
    {"Moscow", 30, 1, 1981, 9, 40, true, -3, 37, 37, false, 55, 45, false},
    {"Fairbanks", 11, 11, 1994, 11, 11, false, 9, 147, 43, true, 64, 50, false},
    {"Perth", 14, 2, 2003, 4, 45, false, -8, 115, 51, false, 31, 57, true},
    {"Reykjavik", 1, 6, 2019, 12, 0, true, 0, 21, 57, true, 64, 8, false},
    {"Ushuaia", 19, 1, 2038, 3, 14, false, 5, 68, 18, true, 54, 48, true},
    {"Longyearbyen", 28, 7, 2061, 8, 30, true, -1, 15, 38, false, 78, 13, false},
    {"McMurdo", 10, 10, 2099, 7, 7, false, -12, 166, 40, false, 77, 51, true},
};

}  // namespace

int main() {
  using namespace miradone;
  std::printf(
      "# Reference body longitudes and Placidus cusps by the Swiss Ephemeris (Moshier mode), degrees,\n"
      "# printed by bench/swe_reference_table. The Sun and Moon apparent, the planets geometric, mean\n"
      "# equinox of date; the clock time is taken as Universal Time plus the zone.\n"
      "# place day month year time am/pm zone(h west) longitude(D.MM) side latitude(D.MM) side\n"
      "#   Sun Mercury Venus Mars Jupiter Saturn Uranus Neptune Pluto Moon\n"
      "#   houses 1 to 12 (\"-\": no Placidus cusp beyond the polar circle)\n");
  char error[AS_MAXCH];
  for (const Chart& c : CHARTS) {
    const int hour24 = (c.hour == 12 ? 0 : c.hour) + (c.pm ? 12 : 0);
    const double universalHours = hour24 + c.minute / 60.0 + c.zone;
    const double jd = swe_julday(c.year, c.month, c.day, universalHours, SE_GREG_CAL);
    const double longitude = c.longitudeDegrees + c.longitudeMinutes / 60.0;
    const double latitude = c.latitudeDegrees + c.latitudeMinutes / 60.0;
    std::printf("%s %d %d %d %d.%02d %s %d %d.%02d %s %d.%02d %s\n ", c.place, c.day, c.month, c.year, c.hour,
                c.minute, c.pm ? "P.M." : "A.M.", c.zone, c.longitudeDegrees, c.longitudeMinutes,
                c.west ? "WEST" : "EAST", c.latitudeDegrees, c.latitudeMinutes, c.south ? "SOUTH" : "NORTH");
    for (int k = 1; k <= BODY_COUNT; ++k) {
      double x[6];
      if (swe_calc_ut(jd, bench::REFERENCE_BODY[k], bench::ReferenceFlags(k), x, error) < 0) {
        std::fprintf(stderr, "swe_calc_ut: %s\n", error);
        return 1;
      }
      std::printf(" %.4f", x[0]);
    }
    std::printf("\n ");
    double cusp[13], angles[10];
    const bool placidus = swe_houses(jd, c.south ? -latitude : latitude, c.west ? -longitude : longitude, 'P', cusp,
                                     angles) == OK;
    for (int house = 1; house <= 12; ++house) {
      if (placidus || house % 3 == 1) {
        std::printf(" %.4f", cusp[house]);
      } else {
        std::printf(" -");
      }
    }
    std::printf("\n");
  }
  swe_close();
  return 0;
}

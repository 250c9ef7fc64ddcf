// Body longitudes and cusps of ComputeChart from a birth instant against the committed reference table of charts from
// 1800 to 2100 computed by an independent ephemeris (tests/data/reference_charts.txt), each held
// to the largest difference the engine shows over many random charts of those years.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "compute/civil_time.h"

namespace miradone {
namespace {

struct ReferenceChart {
  std::string place;
  BirthInstant instant;
  double julianDayNumber = 0;
  int year = 0;
  bool east = false;
  double latitude = 0;  // decimal degrees, north positive
  double longitude[BODY_COUNT + 1] = {};
  double house[13] = {};  // houses 1..12; NaN where the reference has no Placidus cusp
};

std::vector<ReferenceChart> ReadReferenceCharts() {
  std::ifstream in(std::string(MIRADONE_SOURCE_DIR) + "/tests/data/reference_charts.txt");
  std::vector<ReferenceChart> charts;
  std::string token;
  while (in >> token) {
    if (token[0] == '#') {
      std::getline(in, token);
      continue;
    }
    ReferenceChart c;
    c.place = token;
    int day, month;
    std::string time, amPm, longitude, longitudeSide, latitude, latitudeSide;
    float zone;
    in >> day >> month >> c.year >> time >> amPm >> zone >> longitude >> longitudeSide >> latitude >> latitudeSide;
    c.julianDayNumber = CalendarJulianDay(day, month, c.year);
    c.east = longitudeSide == "EAST";
    BirthInstant& b = c.instant;
    b.birthTime = std::stof(time);
    b.pm = amPm == "P.M.";
    b.timeZone = zone;
    b.geoLongitude = (longitudeSide == "WEST" ? 1 : -1) * std::stof(longitude);
    b.geoLatitude = (latitudeSide == "SOUTH" ? -1 : 1) * std::stof(latitude);
    b.south = latitudeSide == "SOUTH";
    const double dm = std::stod(latitude);
    c.latitude = (latitudeSide == "SOUTH" ? -1 : 1) * (std::floor(dm) + (dm - std::floor(dm)) * 100 / 60);
    for (int k = 1; k <= BODY_COUNT; ++k) in >> c.longitude[k];
    for (int h = 1; h <= 12; ++h) {
      in >> token;
      c.house[h] = token == "-" ? std::nan("") : std::stod(token);
    }
    if (!in) break;
    charts.push_back(c);
  }
  return charts;
}

// a - b in minutes of arc, -10800 < value <= 10800.
double ArcMinutes(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d * 60;
}

// The largest difference in minutes of arc from the reference over random charts of the years
// 1800 to 2100 (bench/swe_accuracy), rounded up. Pluto's series holds from 1900; before, its
// difference grows to three quarters of a degree.
constexpr double BODY_BOUND[BODY_COUNT + 1] = {0, 0.15, 1.2, 2.0, 4.0, 0.9, 3.0, 0.9, 0.8, 10, 1.3};
constexpr double PLUTO_BOUND_BEFORE_1900 = 45;

// Cusp bounds in minutes of arc by house, 1..12, up to 60 degrees of latitude and up to the polar
// circle: the cusps near the horizon move fast with the sidereal time at high latitudes.
constexpr double CUSP_BOUND[13] = {0, 1.3, 1.2, 0.5, 0.4, 0.5, 1.2, 1.3, 1.2, 0.5, 0.4, 0.5, 1.2};
constexpr double HIGH_LATITUDE_CUSP_BOUND[13] = {0, 10.5, 20, 0.7, 0.4, 0.7, 20, 10.5, 20, 0.7, 0.4, 0.7, 20};
constexpr double POLAR_CIRCLE = 66.56;
constexpr std::size_t REFERENCE_CHART_COUNT = 22;

TEST(ReferenceChartsTest, TableSpansTheYearsHemispheresAndPolarLatitudes) {
  const std::vector<ReferenceChart> charts = ReadReferenceCharts();
  ASSERT_EQ(charts.size(), REFERENCE_CHART_COUNT);
  int first = 9999, last = 0, north = 0, south = 0, east = 0, west = 0, polar = 0;
  for (const ReferenceChart& c : charts) {
    first = std::min(first, c.year);
    last = std::max(last, c.year);
    (c.latitude >= 0 ? north : south)++;
    (c.east ? east : west)++;
    if (std::fabs(c.latitude) > POLAR_CIRCLE) ++polar;
  }
  EXPECT_LE(first, 1801);
  EXPECT_GE(last, 2099);
  EXPECT_GE(std::min({north, south, east, west}), 5);
  EXPECT_GE(polar, 2);
}

TEST(ReferenceChartsTest, BodiesWithinTheirBounds) {
  const std::vector<ReferenceChart> charts = ReadReferenceCharts();
  ASSERT_EQ(charts.size(), REFERENCE_CHART_COUNT);
  for (const ReferenceChart& c : charts) {
    const Chart chart = ComputeChart(c.instant, c.julianDayNumber);
    for (int k = 1; k <= BODY_COUNT; ++k) {
      const double bound = k == PLUTO && c.year < 1900 ? PLUTO_BOUND_BEFORE_1900 : BODY_BOUND[k];
      EXPECT_LE(std::fabs(ArcMinutes(chart.longitude[k], c.longitude[k])), bound)
          << c.place << " " << c.year << " " << BODY_NAMES[k];
    }
  }
}

TEST(ReferenceChartsTest, CuspsWithinTheirBounds) {
  const std::vector<ReferenceChart> charts = ReadReferenceCharts();
  ASSERT_EQ(charts.size(), REFERENCE_CHART_COUNT);
  for (const ReferenceChart& c : charts) {
    const Chart chart = ComputeChart(c.instant, c.julianDayNumber);
    const double* bound = std::fabs(c.latitude) <= 60 ? CUSP_BOUND : HIGH_LATITUDE_CUSP_BOUND;
    for (int index = 1; index <= 12; ++index) {
      const int house = HouseOfCusp(index);
      if (std::isnan(c.house[house])) continue;
      double d = ArcMinutes(chart.cusp[index], c.house[house]);
      // Beyond the polar circles the arc-tangent of the Ascendant can give the point opposite:
      // the axis of houses 1 and 7 is held, not its direction.
      if (std::fabs(c.latitude) > POLAR_CIRCLE && (house == 1 || house == 7) && std::fabs(d) > 90 * 60) {
        d = d > 0 ? d - 180 * 60 : d + 180 * 60;
      }
      EXPECT_LE(std::fabs(d), bound[house])
          << c.place << " " << c.year << " house " << house;
    }
  }
}

}  // namespace
}  // namespace miradone

// Sidereal time, Midheaven, Ascendant and the Placidus cusps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/angles.h"
#include "compute/civil_time.h"
#include "compute/houses.h"

namespace miradone {
namespace {

struct Place {
  int16_t day, month, year;
  float time;
  const char* amPm;
  float zone, longitude, latitude;
};

ProgramState ChartFor(const Place& p) {
  ProgramState state;
  InitializeState(state);
  BirthData& b = state.birthData;
  b.birthDay = p.day;
  b.birthMonth = p.month;
  b.birthYear = p.year;
  b.birthTime = p.time;
  b.birthAmPm = p.amPm;
  b.timeZone = p.zone;
  b.geoLongitude = p.longitude;
  b.geoLongitudeSide = p.longitude >= 0 ? "WEST" : "EAST";
  b.geoLatitude = p.latitude;
  b.geoLatitudeSide = p.latitude >= 0 ? "NORTH" : "SOUTH";
  state.chartKind = CHART_NATAL;
  ComputeJulianDay(state);
  ComputeAngles(state);
  ComputeHouseCusps(state);
  return state;
}

// Difference of two longitudes folded into -180..180.
double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Textbook formulas with the library's atan2, as an outside reference.
double ReferenceMidheaven(double ramc, double epsilon) {
  return std::fmod(std::atan2(std::sin(ramc), std::cos(ramc) * std::cos(epsilon)) * 180 / M_PI + 360, 360.0);
}
double ReferenceAscendant(double ramc, double epsilon, double latitudeDegrees) {
  const double phi = latitudeDegrees * M_PI / 180;
  const double a = std::atan2(std::cos(ramc),
                              -(std::sin(ramc) * std::cos(epsilon) + std::tan(phi) * std::sin(epsilon)));
  return std::fmod(a * 180 / M_PI + 360, 360.0);
}
// Placidus cusp iterated to convergence: the point whose right ascension lies the given fraction of
// its own semi-arc from the meridian. fraction 1/3 and 2/3 above (houses 11, 12), below (3, 2).
double ReferencePlacidus(double ramc, double epsilon, double phi, double fraction, bool diurnal) {
  double ra = ramc + (diurnal ? 1 : -1) * fraction * M_PI / 2 + (diurnal ? 0 : M_PI);
  for (int i = 0; i < 500; ++i) {
    const double lambda = std::atan2(std::sin(ra), std::cos(ra) * std::cos(epsilon));
    const double declination = std::asin(std::sin(epsilon) * std::sin(lambda));
    const double diurnalArc = std::acos(-std::tan(declination) * std::tan(phi));
    ra = diurnal ? ramc + fraction * diurnalArc : ramc + M_PI - fraction * (M_PI - diurnalArc);
  }
  const double lambda = std::atan2(std::sin(ra), std::cos(ra) * std::cos(epsilon));
  return std::fmod(lambda * 180 / M_PI + 360, 360.0);
}

constexpr double NOT_GIVEN = -1;

struct CuspCase {
  const char* name;
  Place place;
  double ramc;  // degrees
  const char* siderealTimeText;
  double midheaven, ascendant, house11, house12, house2, house3;
};

const CuspCase CUSP_CASES[] = {
    {"greenwich meridian 51.30 north", {1, 1, 2000, 12.00f, "P.M.", 0, 0.00f, 51.30f}, 280.4603,
     "18H  41M  50S ", 279.6139, 24.2966, 299.0557, 327.6909, 61.1679, 82.0341},
    {"equator", {1, 1, 2000, 12.00f, "P.M.", 0, 0.00f, 0.00f}, 280.4603, "18H  41M  50S ", 279.6139,
     11.3775, 308.0434, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN},
    {"74 west 40.43 north", {2, 9, 1990, 2.45f, "P.M.", 5, 74.00f, 40.43f}, NOT_GIVEN, "13H  35M  46S ",
     205.8253, 271.8779, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN},
    {"74 west 33.52 south", {2, 9, 1990, 2.45f, "P.M.", 5, 74.00f, -33.52f}, NOT_GIVEN, "01H  35M  46S ",
     205.8253, 304.9723, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN},
};

constexpr double FOUR_DECIMALS = 0.00005;

TEST(HouseCuspsTest, WorkedExamples) {
  for (const CuspCase& c : CUSP_CASES) {
    SCOPED_TRACE(c.name);
    const ProgramState state = ChartFor(c.place);
    const ChartSet& chart = state.currentChart;
    if (c.ramc != NOT_GIVEN) {
      EXPECT_NEAR(RadToDeg(state.houses.ramc), c.ramc, FOUR_DECIMALS);
    }
    EXPECT_EQ(chart.siderealTimeText, c.siderealTimeText);
    EXPECT_NEAR(state.houses.midheaven, c.midheaven, FOUR_DECIMALS);
    EXPECT_NEAR(state.houses.ascendant, c.ascendant, FOUR_DECIMALS);
    EXPECT_NEAR(chart.cusp[1], c.midheaven, FOUR_DECIMALS);
    EXPECT_NEAR(chart.cusp[4], c.ascendant, FOUR_DECIMALS);
    if (c.house11 != NOT_GIVEN) {
      EXPECT_NEAR(chart.cusp[2], c.house11, FOUR_DECIMALS);
    }
    if (c.house12 != NOT_GIVEN) {
      EXPECT_NEAR(chart.cusp[3], c.house12, FOUR_DECIMALS);
    }
    if (c.house2 != NOT_GIVEN) {
      EXPECT_NEAR(chart.cusp[5], c.house2, FOUR_DECIMALS);
    }
    if (c.house3 != NOT_GIVEN) {
      EXPECT_NEAR(chart.cusp[6], c.house3, FOUR_DECIMALS);
    }
    EXPECT_FALSE(chart.cuspsUndefined);
  }
}

TEST(HouseCuspsTest, CuspOrderOppositionAndRange) {
  for (const CuspCase& c : CUSP_CASES) {
    SCOPED_TRACE(c.name);
    const ProgramState state = ChartFor(c.place);
    const ChartSet& chart = state.currentChart;
    EXPECT_EQ(chart.cusp[1], state.houses.midheaven);
    EXPECT_EQ(chart.cusp[4], state.houses.ascendant);
    EXPECT_EQ(chart.cusp[13], 0);
    for (int k = 1; k <= 12; ++k) {
      EXPECT_GE(chart.cusp[k], 0) << k;
      EXPECT_LT(chart.cusp[k], 360) << k;
    }
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(std::fabs(AngleDifference(chart.cusp[k + 6], chart.cusp[k])), 180, 1e-9) << k;
    // From the Midheaven on, each cusp follows the previous one within less than a half turn.
    for (int k = 1; k <= 12; ++k) {
      const double step = Normalize360(chart.cusp[k == 12 ? 1 : k + 1] - chart.cusp[k]);
      EXPECT_GT(step, 0) << k;
      EXPECT_LT(step, 180) << k;
    }
  }
}

TEST(HouseCuspsTest, SouthernVariantKeepsMidheavenAndShiftsDisplayedTimeByTwelveHours) {
  const ProgramState north = ChartFor(CUSP_CASES[2].place);
  const ProgramState south = ChartFor(CUSP_CASES[3].place);
  EXPECT_EQ(north.houses.ramc, south.houses.ramc);
  EXPECT_EQ(north.houses.midheaven, south.houses.midheaven);
  EXPECT_EQ(south.houses.siderealHours, Normalize360(north.houses.siderealHours * 15 + 180) / 15);
  EXPECT_EQ(north.houses.siderealMinutes, south.houses.siderealMinutes);
  EXPECT_EQ(north.houses.siderealSeconds, south.houses.siderealSeconds);
  EXPECT_LT(south.houses.houseLatitude, 0);
}

TEST(HouseCuspsTest, GreenwichSiderealTimeAtTheEpoch2000) {
  // Mean sidereal time at Greenwich, 1 January 2000 12h UT: 18h 41m 50.548s.
  const ProgramState state = ChartFor(CUSP_CASES[0].place);
  const double seconds = state.houses.siderealHours * 3600 + state.houses.siderealMinutes * 60 + state.houses.siderealSeconds;
  EXPECT_NEAR(seconds, 18 * 3600 + 41 * 60 + 50.548, 1.0);
  EXPECT_NEAR(RadToDeg(state.houses.ramc), (18 + 41 / 60.0 + 50.548 / 3600) * 15, 0.001);
  EXPECT_NEAR(RadToDeg(state.houses.epsilon), 23.4522944 - 0.0130125, 1e-12);
}

TEST(HouseCuspsTest, SinglePrecisionConstants) {
  EXPECT_EQ(SIDEREAL_QUADRATIC, static_cast<double>(0.0929f));
  EXPECT_NE(SIDEREAL_QUADRATIC, 0.0929);
  EXPECT_EQ(ZERO_HOUSE_LATITUDE, static_cast<double>(-0.00001f));
  EXPECT_NE(ZERO_HOUSE_LATITUDE, -0.00001);
}

struct LatitudeCase {
  float latitude;
  const char* side;
  double houseLatitudeDegrees;  // before the zero replacement
};

TEST(HouseCuspsTest, HouseLatitudeFromTheSideTextWithMinutesUnrounded) {
  const LatitudeCase cases[] = {
      {51.30f, "NORTH", DmToDecimal(51.30f)},
      {-33.52f, "SOUTH", -DmToDecimal(33.52f)},
      {-33.00f, "SOUTH", -33},
      {40.43f, "SOUTH", -DmToDecimal(40.43f)},  // the iteration follows the side text
      {12.309f, "NORTH", 12 + 30.9 / 60},       // 30.9 minutes, not rounded to 31
  };
  for (const LatitudeCase& c : cases) {
    SCOPED_TRACE(c.latitude);
    ProgramState state = ChartFor({1, 1, 2000, 12.00f, "P.M.", 0, 0.00f, c.latitude});
    state.birthData.geoLatitudeSide = c.side;
    ComputeAngles(state);
    EXPECT_NEAR(state.houses.houseLatitude, c.houseLatitudeDegrees * PI / 180, 1e-7);
  }
}

TEST(HouseCuspsTest, ZeroLatitudeIsReplacedForTheIteration) {
  const ProgramState state = ChartFor(CUSP_CASES[1].place);
  EXPECT_EQ(state.houses.houseLatitude, ZERO_HOUSE_LATITUDE);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(state.currentChart.cusp[k])) << k;
}

TEST(HouseCuspsTest, WholeDegreesSouthGiveTheSameLatitudeToAscendantAndIteration) {
  const ProgramState state = ChartFor({2, 9, 1990, 2.45f, "P.M.", 5, 74.00f, -33.00f});
  EXPECT_NEAR(state.houses.houseLatitude, -33 * PI / 180, 1e-12);
  EXPECT_NEAR(state.houses.ascendant, ReferenceAscendant(state.houses.ramc, state.houses.epsilon, -33), 1e-6);
}

TEST(HouseCuspsTest, AbsolutePlaceForTheWheelHeaders) {
  const ProgramState state = ChartFor({2, 9, 1990, 2.45f, "P.M.", 5, -122.07f, -33.52f});
  EXPECT_EQ(state.houses.absLongitude, static_cast<double>(122.07f));
  EXPECT_EQ(state.houses.absLatitude, static_cast<double>(33.52f));
}

TEST(HouseCuspsTest, EastLongitudeIsAdded) {
  const ProgramState west = ChartFor({1, 1, 2000, 12.00f, "P.M.", 0, 15.30f, 51.30f});
  const ProgramState east = ChartFor({1, 1, 2000, 12.00f, "P.M.", 0, -15.30f, 51.30f});
  EXPECT_NEAR(RadToDeg(west.houses.ramc), 280.4603 - 15.5, FOUR_DECIMALS);
  EXPECT_NEAR(RadToDeg(east.houses.ramc), 280.4603 + 15.5, FOUR_DECIMALS);
}

// Across the day and at the latitudes where the ten fixed-point steps have converged, the angles and
// the four intermediate cusps agree with the textbook formulas well within the printed minute.
// (Nearer the polar circles ten steps leave up to some tenths of a degree; that is the method.)
TEST(HouseCuspsTest, AgreesWithReferenceFormulasBelowThePolarCircles) {
  const float latitudes[] = {-50.00f, -45.30f, -20.00f, 0.00f, 0.01f, 20.00f, 45.30f, 50.00f};
  for (float latitude : latitudes) {
    for (int hour = 1; hour <= 12; ++hour) {
      for (const char* amPm : {"A.M.", "P.M."}) {
        const ProgramState state = ChartFor({21, 6, 1985, static_cast<float>(hour), amPm, 0, 10.00f, latitude});
        const ChartSet& chart = state.currentChart;
        SCOPED_TRACE(std::to_string(latitude) + " " + std::to_string(hour) + amPm);
        ASSERT_FALSE(chart.cuspsUndefined);
        const double phi = state.houses.houseLatitude;
        const double expected[13] = {0,
                                     ReferenceMidheaven(state.houses.ramc, state.houses.epsilon),
                                     ReferencePlacidus(state.houses.ramc, state.houses.epsilon, phi, 1.0 / 3, true),
                                     ReferencePlacidus(state.houses.ramc, state.houses.epsilon, phi, 2.0 / 3, true),
                                     ReferenceAscendant(state.houses.ramc, state.houses.epsilon, DmToDecimal(std::fabs(latitude)) *
                                                                                       (latitude < 0 ? -1 : 1)),
                                     ReferencePlacidus(state.houses.ramc, state.houses.epsilon, phi, 2.0 / 3, false),
                                     ReferencePlacidus(state.houses.ramc, state.houses.epsilon, phi, 1.0 / 3, false)};
        for (int k = 1; k <= 6; ++k) {
          EXPECT_LT(std::fabs(AngleDifference(chart.cusp[k], expected[k])), 0.1 / 60) << "cusp " << k;
        }
      }
    }
  }
}

// Above the polar circles some ecliptic points never rise or never set: the cusps that need their
// semi-arcs are computed with the semi-arc held at 0 or 180 degrees, and the chart says so.
TEST(HouseCuspsTest, HighLatitudesAreFlaggedAndStayFinite) {
  const float latitudes[] = {67.00f, 70.00f, 78.13f, 89.59f, 90.00f, -70.00f, -90.00f};
  for (float latitude : latitudes) {
    int flagged = 0;
    for (int hour = 1; hour <= 12; ++hour) {
      const ProgramState state = ChartFor({1, 1, 2000, static_cast<float>(hour), "P.M.", 0, 0.00f, latitude});
      const ChartSet& chart = state.currentChart;
      if (chart.cuspsUndefined) ++flagged;
      for (int k = 1; k <= 12; ++k) {
        EXPECT_TRUE(std::isfinite(chart.cusp[k])) << latitude << " cusp " << k;
        EXPECT_GE(chart.cusp[k], 0);
        EXPECT_LE(chart.cusp[k], 360);
      }
      EXPECT_EQ(chart.siderealTimeText.size(), 14u);
    }
    EXPECT_GT(flagged, 0) << latitude;
  }
}

TEST(HouseCuspsTest, FlagIsClearedByTheNextComputation) {
  ProgramState state = ChartFor({1, 1, 2000, 12.00f, "P.M.", 0, 0.00f, 70.00f});
  ASSERT_TRUE(state.currentChart.cuspsUndefined);
  state.birthData.geoLatitude = 51.30f;
  ComputeAngles(state);
  ComputeHouseCusps(state);
  EXPECT_FALSE(state.currentChart.cuspsUndefined);
  EXPECT_NEAR(state.currentChart.cusp[2], 299.0557, FOUR_DECIMALS);
}

TEST(HouseCuspsTest, NotFlaggedUpToTheComplementOfTheObliquity) {
  for (float latitude : {66.00f, 66.30f, -66.30f}) {
    for (int hour = 1; hour <= 12; ++hour) {
      for (const char* amPm : {"A.M.", "P.M."}) {
        const ProgramState state = ChartFor({1, 1, 2000, static_cast<float>(hour), amPm, 0, 0.00f, latitude});
        EXPECT_FALSE(state.currentChart.cuspsUndefined) << latitude << " " << hour << amPm;
      }
    }
  }
}

TEST(PlacidusCuspTest, ClampedSemiArcs) {
  ProgramState state;
  state.houses.ramc = DegToRad(295.5);
  state.houses.epsilon = DegToRad(23.44);
  state.houses.houseLatitude = DegToRad(80);
  const double midheaven = ReferenceMidheaven(state.houses.ramc, state.houses.epsilon);
  // House 11 starts at a point that never rises: its diurnal semi-arc is taken as 0, so the
  // cusp falls onto the Midheaven; house 2 starts at a point that never sets: its nocturnal
  // semi-arc is 0 and the cusp falls onto the lower meridian.
  const double house11 = PlacidusCusp(state, state.houses.ramc + DegToRad(30), CuspSide::DIURNAL, 3);
  EXPECT_TRUE(state.currentChart.cuspsUndefined);
  const double house2 = PlacidusCusp(state, state.houses.ramc + DegToRad(120), CuspSide::NOCTURNAL, 1.5);
  EXPECT_NEAR(house11, midheaven, 1e-6);
  EXPECT_NEAR(house2, Normalize360(midheaven + 180), 1e-6);
}

TEST(PlacidusCuspTest, TenStepsAtModerateLatitude) {
  ProgramState state;
  state.houses.ramc = DegToRad(100);
  state.houses.epsilon = DegToRad(23.44);
  state.houses.houseLatitude = DegToRad(45);
  const double house11 = PlacidusCusp(state, state.houses.ramc + DegToRad(30), CuspSide::DIURNAL, 3);
  const double house3 = PlacidusCusp(state, state.houses.ramc + DegToRad(150), CuspSide::NOCTURNAL, 3);
  EXPECT_NEAR(house11, ReferencePlacidus(state.houses.ramc, state.houses.epsilon, state.houses.houseLatitude, 1.0 / 3, true), 1e-6);
  EXPECT_NEAR(house3, ReferencePlacidus(state.houses.ramc, state.houses.epsilon, state.houses.houseLatitude, 1.0 / 3, false), 1e-6);
  EXPECT_FALSE(state.currentChart.cuspsUndefined);
}

}  // namespace
}  // namespace miradone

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
  bool pm;
  float zone, longitude, latitude;
};

// The angles and the cusps of the instant at the place, as a chart computes them; the latitude's
// side is south for a negative latitude unless given.
struct Houses {
  Angles angles;
  HouseCusps houses;
};
Houses HousesFor(const Place& p, bool south) {
  const BirthInstant instant{p.time, p.pm, p.zone, p.longitude, p.latitude, south};
  const double f = DayFraction(instant);
  const Angles angles = ComputeAngles(instant, CenturiesSince1900(CalendarJulianDay(p.day, p.month, p.year), f), f);
  return {angles, ComputeHouseCusps(angles)};
}
Houses HousesFor(const Place& p) { return HousesFor(p, p.latitude < 0); }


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
    {"greenwich meridian 51.30 north", {1, 1, 2000, 12.00f, true, 0, 0.00f, 51.30f}, 280.4603,
     "18H  41M  50S ", 279.6139, 24.2966, 299.0557, 327.6909, 61.1679, 82.0341},
    {"equator", {1, 1, 2000, 12.00f, true, 0, 0.00f, 0.00f}, 280.4603, "18H  41M  50S ", 279.6139,
     11.3775, 308.0434, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN},
    {"74 west 40.43 north", {2, 9, 1990, 2.45f, true, 5, 74.00f, 40.43f}, NOT_GIVEN, "13H  35M  46S ",
     205.8253, 271.8779, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN},
    {"74 west 33.52 south", {2, 9, 1990, 2.45f, true, 5, 74.00f, -33.52f}, NOT_GIVEN, "01H  35M  46S ",
     205.8253, 304.9723, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN, NOT_GIVEN},
};

constexpr double FOUR_DECIMALS = 0.00005;

TEST(HouseCuspsTest, WorkedExamples) {
  for (const CuspCase& c : CUSP_CASES) {
    SCOPED_TRACE(c.name);
    const Houses h = HousesFor(c.place);
    const HouseCusps& cusps = h.houses;
    if (c.ramc != NOT_GIVEN) {
      EXPECT_NEAR(RadToDeg(h.angles.ramc), c.ramc, FOUR_DECIMALS);
    }
    EXPECT_EQ(SiderealTimeText(h.angles), c.siderealTimeText);
    EXPECT_NEAR(h.angles.midheaven, c.midheaven, FOUR_DECIMALS);
    EXPECT_NEAR(h.angles.ascendant, c.ascendant, FOUR_DECIMALS);
    EXPECT_NEAR(cusps.cusp[1], c.midheaven, FOUR_DECIMALS);
    EXPECT_NEAR(cusps.cusp[4], c.ascendant, FOUR_DECIMALS);
    if (c.house11 != NOT_GIVEN) {
      EXPECT_NEAR(cusps.cusp[2], c.house11, FOUR_DECIMALS);
    }
    if (c.house12 != NOT_GIVEN) {
      EXPECT_NEAR(cusps.cusp[3], c.house12, FOUR_DECIMALS);
    }
    if (c.house2 != NOT_GIVEN) {
      EXPECT_NEAR(cusps.cusp[5], c.house2, FOUR_DECIMALS);
    }
    if (c.house3 != NOT_GIVEN) {
      EXPECT_NEAR(cusps.cusp[6], c.house3, FOUR_DECIMALS);
    }
    EXPECT_FALSE(cusps.approximate);
  }
}

TEST(HouseCuspsTest, CuspOrderOppositionAndRange) {
  for (const CuspCase& c : CUSP_CASES) {
    SCOPED_TRACE(c.name);
    const Houses h = HousesFor(c.place);
    const HouseCusps& cusps = h.houses;
    EXPECT_EQ(cusps.cusp[1], h.angles.midheaven);
    EXPECT_EQ(cusps.cusp[4], h.angles.ascendant);
    EXPECT_EQ(cusps.cusp[13], 0);
    for (int k = 1; k <= 12; ++k) {
      EXPECT_GE(cusps.cusp[k], 0) << k;
      EXPECT_LT(cusps.cusp[k], 360) << k;
    }
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(std::fabs(AngleDifference(cusps.cusp[k + 6], cusps.cusp[k])), 180, 1e-9) << k;
    // From the Midheaven on, each cusp follows the previous one within less than a half turn.
    for (int k = 1; k <= 12; ++k) {
      const double step = Normalize360(cusps.cusp[k == 12 ? 1 : k + 1] - cusps.cusp[k]);
      EXPECT_GT(step, 0) << k;
      EXPECT_LT(step, 180) << k;
    }
  }
}

TEST(HouseCuspsTest, SouthernVariantKeepsMidheavenAndShiftsDisplayedTimeByTwelveHours) {
  const Houses north = HousesFor(CUSP_CASES[2].place);
  const Houses south = HousesFor(CUSP_CASES[3].place);
  EXPECT_EQ(north.angles.ramc, south.angles.ramc);
  EXPECT_EQ(north.angles.midheaven, south.angles.midheaven);
  EXPECT_EQ(south.angles.siderealHours, Normalize360(north.angles.siderealHours * 15 + 180) / 15);
  EXPECT_EQ(north.angles.siderealMinutes, south.angles.siderealMinutes);
  EXPECT_EQ(north.angles.siderealSeconds, south.angles.siderealSeconds);
  EXPECT_LT(south.angles.houseLatitude, 0);
}

TEST(HouseCuspsTest, GreenwichSiderealTimeAtTheEpoch2000) {
  // Mean sidereal time at Greenwich, 1 January 2000 12h UT: 18h 41m 50.548s.
  const Houses h = HousesFor(CUSP_CASES[0].place);
  const double seconds = h.angles.siderealHours * 3600 + h.angles.siderealMinutes * 60 + h.angles.siderealSeconds;
  EXPECT_NEAR(seconds, 18 * 3600 + 41 * 60 + 50.548, 1.0);
  EXPECT_NEAR(RadToDeg(h.angles.ramc), (18 + 41 / 60.0 + 50.548 / 3600) * 15, 0.001);
  EXPECT_NEAR(RadToDeg(h.angles.epsilon), 23.4522944 - 0.0130125, 1e-12);
}

TEST(HouseCuspsTest, SinglePrecisionConstants) {
  EXPECT_EQ(SIDEREAL_QUADRATIC, static_cast<double>(0.0929f));
  EXPECT_NE(SIDEREAL_QUADRATIC, 0.0929);
  EXPECT_EQ(ZERO_HOUSE_LATITUDE, static_cast<double>(-0.00001f));
  EXPECT_NE(ZERO_HOUSE_LATITUDE, -0.00001);
}

struct LatitudeCase {
  float latitude;
  bool south;
  double houseLatitudeDegrees;  // before the zero replacement
};

TEST(HouseCuspsTest, HouseLatitudeFromTheSideWithMinutesUnrounded) {
  const LatitudeCase cases[] = {
      {51.30f, false, DmToDecimal(51.30f)},
      {-33.52f, true, -DmToDecimal(33.52f)},
      {-33.00f, true, -33},
      {40.43f, true, -DmToDecimal(40.43f)},  // the iteration follows the side
      {12.309f, false, 12 + 30.9 / 60},      // 30.9 minutes, not rounded to 31
  };
  for (const LatitudeCase& c : cases) {
    SCOPED_TRACE(c.latitude);
    const Houses h = HousesFor({1, 1, 2000, 12.00f, true, 0, 0.00f, c.latitude}, c.south);
    EXPECT_NEAR(h.angles.houseLatitude, c.houseLatitudeDegrees * PI / 180, 1e-7);
  }
}

TEST(HouseCuspsTest, ZeroLatitudeIsReplacedForTheIteration) {
  const Houses h = HousesFor(CUSP_CASES[1].place);
  EXPECT_EQ(h.angles.houseLatitude, ZERO_HOUSE_LATITUDE);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(h.houses.cusp[k])) << k;
}

TEST(HouseCuspsTest, WholeDegreesSouthGiveTheSameLatitudeToAscendantAndIteration) {
  const Houses h = HousesFor({2, 9, 1990, 2.45f, true, 5, 74.00f, -33.00f});
  EXPECT_NEAR(h.angles.houseLatitude, -33 * PI / 180, 1e-12);
  EXPECT_NEAR(h.angles.ascendant, ReferenceAscendant(h.angles.ramc, h.angles.epsilon, -33), 1e-6);
}

TEST(HouseCuspsTest, EastLongitudeIsAdded) {
  const Houses west = HousesFor({1, 1, 2000, 12.00f, true, 0, 15.30f, 51.30f});
  const Houses east = HousesFor({1, 1, 2000, 12.00f, true, 0, -15.30f, 51.30f});
  EXPECT_NEAR(RadToDeg(west.angles.ramc), 280.4603 - 15.5, FOUR_DECIMALS);
  EXPECT_NEAR(RadToDeg(east.angles.ramc), 280.4603 + 15.5, FOUR_DECIMALS);
}

// Across the day and at the latitudes where the ten fixed-point steps have converged, the angles and
// the four intermediate cusps agree with the textbook formulas well within the printed minute.
// (Nearer the polar circles ten steps leave up to some tenths of a degree; that is the method.)
TEST(HouseCuspsTest, AgreesWithReferenceFormulasBelowThePolarCircles) {
  const float latitudes[] = {-50.00f, -45.30f, -20.00f, 0.00f, 0.01f, 20.00f, 45.30f, 50.00f};
  for (float latitude : latitudes) {
    for (int hour = 1; hour <= 12; ++hour) {
      for (const bool pm : {false, true}) {
        const Houses h = HousesFor({21, 6, 1985, static_cast<float>(hour), pm, 0, 10.00f, latitude});
        const HouseCusps& cusps = h.houses;
        SCOPED_TRACE(std::to_string(latitude) + " " + std::to_string(hour) + (pm ? "P.M." : "A.M."));
        ASSERT_FALSE(cusps.approximate);
        const double phi = h.angles.houseLatitude;
        const double expected[13] = {0,
                                     ReferenceMidheaven(h.angles.ramc, h.angles.epsilon),
                                     ReferencePlacidus(h.angles.ramc, h.angles.epsilon, phi, 1.0 / 3, true),
                                     ReferencePlacidus(h.angles.ramc, h.angles.epsilon, phi, 2.0 / 3, true),
                                     ReferenceAscendant(h.angles.ramc, h.angles.epsilon, DmToDecimal(std::fabs(latitude)) *
                                                                                       (latitude < 0 ? -1 : 1)),
                                     ReferencePlacidus(h.angles.ramc, h.angles.epsilon, phi, 2.0 / 3, false),
                                     ReferencePlacidus(h.angles.ramc, h.angles.epsilon, phi, 1.0 / 3, false)};
        for (int k = 1; k <= 6; ++k) {
          EXPECT_LT(std::fabs(AngleDifference(cusps.cusp[k], expected[k])), 0.1 / 60) << "cusp " << k;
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
      const Houses h = HousesFor({1, 1, 2000, static_cast<float>(hour), true, 0, 0.00f, latitude});
      const HouseCusps& cusps = h.houses;
      if (cusps.approximate) ++flagged;
      for (int k = 1; k <= 12; ++k) {
        EXPECT_TRUE(std::isfinite(cusps.cusp[k])) << latitude << " cusp " << k;
        EXPECT_GE(cusps.cusp[k], 0);
        EXPECT_LE(cusps.cusp[k], 360);
      }
      EXPECT_EQ(SiderealTimeText(h.angles).size(), 14u);
    }
    EXPECT_GT(flagged, 0) << latitude;
  }
}

// The flag belongs to the one computation: the same instant at a lower latitude is exact again.
TEST(HouseCuspsTest, FlagBelongsToItsComputation) {
  ASSERT_TRUE(HousesFor({1, 1, 2000, 12.00f, true, 0, 0.00f, 70.00f}).houses.approximate);
  const Houses h = HousesFor({1, 1, 2000, 12.00f, true, 0, 0.00f, 51.30f});
  EXPECT_FALSE(h.houses.approximate);
  EXPECT_NEAR(h.houses.cusp[2], 299.0557, FOUR_DECIMALS);
}

TEST(HouseCuspsTest, NotFlaggedUpToTheComplementOfTheObliquity) {
  for (float latitude : {66.00f, 66.30f, -66.30f}) {
    for (int hour = 1; hour <= 12; ++hour) {
      for (const bool pm : {false, true}) {
        const Houses h = HousesFor({1, 1, 2000, static_cast<float>(hour), pm, 0, 0.00f, latitude});
        EXPECT_FALSE(h.houses.approximate) << latitude << " " << hour << (pm ? " P.M." : " A.M.");
      }
    }
  }
}

Angles AnglesAt(double ramcDegrees, double latitudeDegrees) {
  Angles angles;
  angles.ramc = DegToRad(ramcDegrees);
  angles.epsilon = DegToRad(23.44);
  angles.houseLatitude = DegToRad(latitudeDegrees);
  return angles;
}

TEST(PlacidusCuspTest, ClampedSemiArcs) {
  const Angles a = AnglesAt(295.5, 80);
  const double midheaven = ReferenceMidheaven(a.ramc, a.epsilon);
  // House 11 starts at a point that never rises: its diurnal semi-arc is taken as 0, so the
  // cusp falls onto the Midheaven; house 2 starts at a point that never sets: its nocturnal
  // semi-arc is 0 and the cusp falls onto the lower meridian.
  bool approximate = false;
  const double house11 = PlacidusCusp(a, a.ramc + DegToRad(30), CuspSide::DIURNAL, 3, approximate);
  EXPECT_TRUE(approximate);
  approximate = false;
  const double house2 = PlacidusCusp(a, a.ramc + DegToRad(120), CuspSide::NOCTURNAL, 1.5, approximate);
  EXPECT_TRUE(approximate);
  EXPECT_NEAR(house11, midheaven, 1e-6);
  EXPECT_NEAR(house2, Normalize360(midheaven + 180), 1e-6);
}

TEST(PlacidusCuspTest, TenStepsAtModerateLatitude) {
  const Angles a = AnglesAt(100, 45);
  bool approximate = false;
  const double house11 = PlacidusCusp(a, a.ramc + DegToRad(30), CuspSide::DIURNAL, 3, approximate);
  const double house3 = PlacidusCusp(a, a.ramc + DegToRad(150), CuspSide::NOCTURNAL, 3, approximate);
  EXPECT_NEAR(house11, ReferencePlacidus(a.ramc, a.epsilon, a.houseLatitude, 1.0 / 3, true), 1e-6);
  EXPECT_NEAR(house3, ReferencePlacidus(a.ramc, a.epsilon, a.houseLatitude, 1.0 / 3, false), 1e-6);
  EXPECT_FALSE(approximate);
}

}  // namespace
}  // namespace miradone

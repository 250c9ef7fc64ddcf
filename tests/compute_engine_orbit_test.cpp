// Orbit solver and inner planets; Kepler's equation over the whole range of dates a user can type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "compute/engine/orbit.h"
#include "compute/engine/planet_elements.h"
#include "compute/angles.h"

namespace miradone {
namespace {

OrbitalElements CircleLikeOrbit(double meanAnomaly, double eccentricity) {
  OrbitalElements el;
  el.semiMajorAxis = ASTRONOMICAL_UNIT_KM;
  el.eccentricity = eccentricity;
  el.meanAnomaly = meanAnomaly;
  return el;
}

TEST(KeplerTest, ZeroEccentricityStopsAfterOneStep) {
  for (double m : {0.0, 30.0, 200.0, 400.0, -50.0}) {
    const KeplerSolution s = SolveKepler(m, 0);
    EXPECT_EQ(s.steps, 1) << m;
    EXPECT_EQ(s.eccentricAnomaly, m) << m;
    // PI's ten decimals leave a few 1e-8 degrees in the conversions back from radians.
    EXPECT_NEAR(SolveOrbit(CircleLikeOrbit(m, 0)).longitude, Normalize360(m), 1e-7) << m;
  }
}

TEST(KeplerTest, SolutionSatisfiesTheEquation) {
  struct Case { double m, e; };
  for (const Case c : {Case{10, 0.0167}, Case{95, 0.2056}, Case{181, 0.0934}, Case{359, 0.2056}, Case{-700, 0.06}}) {
    const double bigE = SolveKepler(c.m, c.e).eccentricAnomaly;
    EXPECT_NEAR(bigE - c.e * (180 / PI) * std::sin(bigE * PI / 180), c.m, 1e-6) << c.m << " " << c.e;
  }
}

TEST(KeplerTest, UnreducedMeanAnomalyGivesTheSameOrbit) {
  for (double m : {15.0, 123.0, 301.0}) {
    const double reference = SolveOrbit(CircleLikeOrbit(m, 0.2)).longitude;
    for (double turns : {-3.0, -1.0, 1.0, 5.0}) {
      const double shifted = m + 360 * turns;
      EXPECT_NEAR(SolveKepler(shifted, 0.2).eccentricAnomaly - 360 * turns, SolveKepler(m, 0.2).eccentricAnomaly,
                  1e-7);
      EXPECT_NEAR(Normalize360(SolveOrbit(CircleLikeOrbit(shifted, 0.2)).longitude), reference, 1e-7);
    }
  }
}

TEST(KeplerTest, AphelionGivesTrueAnomalyOf180) {
  const KeplerSolution s = SolveKepler(180, 0.1);
  EXPECT_NEAR(s.eccentricAnomaly, 180, 1e-9);
  const HeliocentricPosition p = SolveOrbit(CircleLikeOrbit(180, 0.1));
  EXPECT_NEAR(p.longitude, 180, 1e-6);
  EXPECT_NEAR(p.distance, 1.1 * ASTRONOMICAL_UNIT_KM, 1e-3);
}

TEST(KeplerTest, StepLimitEndsAnInputWithoutSolution) {
  const KeplerSolution s = SolveKepler(std::numeric_limits<double>::quiet_NaN(), 0.1);
  EXPECT_EQ(s.steps, KEPLER_STEP_LIMIT);
}

// Every body's orbit over 1 January of year 1 to 31 December 9999: the eccentricities stay well
// inside the ellipse and Newton's iteration converges in a few steps, far below the limit.
TEST(KeplerTest, ConvergesQuicklyForEveryDateAUserCanType) {
  constexpr double FIRST_DAY = 1721424;  // 1 January 1 (Julian calendar)
  constexpr double LAST_DAY = 5373484;   // 31 December 9999
  int worst = 0;
  double largestE = 0;
  auto check = [&](const OrbitalElements& el, double jd, int k) {
    ASSERT_GT(el.eccentricity, 0) << "body " << k << " JD " << jd;
    const KeplerSolution s = SolveKepler(el.meanAnomaly, el.eccentricity);
    ASSERT_LE(s.steps, 8) << "body " << k << " JD " << jd;
    worst = std::max(worst, s.steps);
    largestE = std::max(largestE, el.eccentricity);
  };
  for (double jd = FIRST_DAY; jd <= LAST_DAY + 13; jd += 13) {
    const double day = std::min(jd, LAST_DAY) + 0.5;
    const double t = (day - J1900) / DAYS_PER_CENTURY;
    const double t2000 = (day - J2000) / DAYS_PER_CENTURY;
    for (int k : std::initializer_list<int>{EARTH_ROW, MERCURY, VENUS, MARS}) check(InnerPlanetElements(k, t2000), day, k);
    const PerturbationTrig trig = PreparePerturbations(t);
    for (int k : std::initializer_list<int>{EARTH_ROW, JUPITER, SATURN, URANUS, NEPTUNE}) check(OuterPlanetElements(k, trig), day, k);
  }
  EXPECT_LT(largestE, 0.25);
  EXPECT_LE(worst, 8);
}

TEST(GeocentricTest, BodyOnTheEarthSunLine) {
  struct Case { double l, bodyAu, expected; };
  for (const Case c : {Case{100, 2.5, 100}, Case{100, 0.7, 280}, Case{350, 5, 350}, Case{350, 0.4, 170}}) {
    const HeliocentricPosition body{c.l, 0, c.bodyAu * ASTRONOMICAL_UNIT_KM};
    const HeliocentricPosition earth{c.l, 0, ASTRONOMICAL_UNIT_KM};
    EXPECT_NEAR(GeocentricLongitude(body, PrepareEarth(earth)), c.expected, 1e-7) << c.l << " " << c.bodyAu;
  }
}

// The passes take the rectangular coordinates straight from the orbit; they must be those of
// SolveOrbit's angles, which turn by 180 and 360 degrees of the program's PI (short of the true
// half turn) in some quadrants: a negative true anomaly, an argument of latitude left of the
// node's axis or in its fourth quadrant. Those turns, uncorrected, move the body by 1e-8 of its
// distance.
TEST(GeocentricTest, TheOrbitsVectorIsTheOneOfItsAngles) {
  struct Case { double m, e, perihelionArgument, inclination, node; };
  const Case cases[] = {
      {20, 0.2056, 29, 7, 48},     {200, 0.2056, 29, 7, 48},   {100, 0.0934, 250, 1.85, 49.5},
      {300, 0.0934, 250, 1.85, -70}, {-700, 0.0483, 275, 1.3, 100}, {175, 0.0167, 102.9, 0, 0},
      {359.9, 0.0056, 339, 2.5, 113.6}, {1e5 + 37, 0.05, 170, 0.8, 74},
  };
  for (const Case& c : cases) {
    OrbitalElements el;
    el.semiMajorAxis = 5.2 * ASTRONOMICAL_UNIT_KM;
    el.eccentricity = c.e;
    el.meanAnomaly = c.m;
    el.perihelionArgument = c.perihelionArgument;
    el.inclination = c.inclination;
    el.ascendingNode = c.node;
    const EarthVector angles = PrepareEarth(SolveOrbit(el));
    const EarthVector vector = SolveOrbitVector(el);
    const double tolerance = 1e-12 * el.semiMajorAxis;
    EXPECT_NEAR(vector.x, angles.x, tolerance) << c.m << " " << c.perihelionArgument;
    EXPECT_NEAR(vector.y, angles.y, tolerance) << c.m << " " << c.perihelionArgument;
    EXPECT_NEAR(vector.z, angles.z, tolerance) << c.m << " " << c.perihelionArgument;
  }
}

TEST(InnerPlanetTest, ElementsAtEpochAreTheConstantTerms) {
  struct Case { int k; double a, e, i, node, perihelion, m; };
  const Case cases[] = {
      {EARTH_ROW, 1.000000031, 0.016709, 0, 0, 102.94, 357.5256},
      {2, 0.387099, 0.205634, 7.0048, 48.331, 77.4552, 174.7947},
      {3, 0.723332, 0.006773, 3.3946, 76.68, 131.5718, 50.4071},
      {4, 1.523692, 0.093405, 1.8496, 49.557, 336.059, 19.3879},
  };
  for (const Case& c : cases) {
    const OrbitalElements el = InnerPlanetElements(c.k, 0);
    EXPECT_DOUBLE_EQ(el.semiMajorAxis, c.a * 149597870) << c.k;
    EXPECT_DOUBLE_EQ(el.eccentricity, c.e) << c.k;
    EXPECT_DOUBLE_EQ(el.inclination, c.i) << c.k;
    EXPECT_DOUBLE_EQ(el.ascendingNode, c.node) << c.k;
    EXPECT_DOUBLE_EQ(el.perihelionArgument, c.perihelion - c.node) << c.k;
    EXPECT_DOUBLE_EQ(el.meanAnomaly, c.m) << c.k;
  }
}

TEST(InnerPlanetTest, EarthOfTheInnerPassLiesInTheEcliptic) {
  for (double t2000 : {-0.7, 0.0, 0.35}) {
    EXPECT_EQ(SolveOrbit(InnerPlanetElements(EARTH_ROW, t2000)).latitude, 0) << t2000;
  }
}

}  // namespace
}  // namespace miradone

// Sign and house placement of the bodies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "compute/angles.h"
#include "compute/civil_time.h"
#include "compute/houses.h"
#include "compute/placement.h"

namespace miradone {
namespace {

struct SplitCase {
  double longitude;
  SignPosition expected;
};

TEST(SplitLongitudeTest, WorkedExamples) {
  const SplitCase cases[] = {
      {0, {1, 0, 0}},
      {45.5, {2, 15, 30}},
      {359.999, {12, 29, 59}},  // 60 minutes held at 59
      {29.995, {1, 29, 59}},    // not carried into Taurus
      {32.0, {2, 2, 0}},
      {30.0, {2, 0, 0}},
      {329.9916, {11, 29, 59}},  // 59.496 minutes round to 59
      {15.99, {1, 15, 59}},      // 59.4 minutes
      {15.9917, {1, 15, 59}},    // 59.502 minutes round to 60, held at 59
      {100.2583, {4, 10, 15}},   // 15.498 minutes
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitLongitude(c.longitude), c.expected) << c.longitude;
  }
}

TEST(SplitLongitudeTest, RoundingToHundredthsKeepsTheWholeDegree) {
  // The degrees within the sign come out just below 2 before the rounding.
  ASSERT_LT((32.0 / 30 - Int(32.0 / 30)) * 30, 2.0);
  for (int d = 0; d < 360; ++d) {
    const SignPosition p = SplitLongitude(d);
    EXPECT_EQ(p.signNumber, d / 30 + 1) << d;
    EXPECT_EQ(p.signDegree, d % 30) << d;
    EXPECT_EQ(p.signMinute, 0) << d;
  }
}

TEST(SplitLongitudeTest, ValuesOutsideOneTurnAreFoldedFirst) {
  const SplitCase cases[] = {
      {360, {1, 0, 0}},
      {370.25, {1, 10, 15}},
      {-0.5, {12, 29, 30}},
      {-360, {1, 0, 0}},
      {-1e-15, {1, 0, 0}},  // reduces to 360 in double precision, taken as 0
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitLongitude(c.longitude), c.expected) << c.longitude;
  }
}

using Cusps = std::array<double, CUSP_COUNT + 1>;

// Cusps in the stored order (index 1 = house 10) rising by 30 degrees from the Midheaven; cusp
// `changed` (when not 0) moved to `value`.
Cusps EvenCusps(double midheaven, int changed = 0, double value = 0) {
  Cusps cusp{};
  for (int k = 1; k <= 12; ++k) cusp[k] = Normalize360(midheaven + 30 * (k - 1));
  if (changed != 0) cusp[changed] = value;
  return cusp;
}

struct HouseCase {
  double longitude;
  int house;
};
struct CuspsCase {
  const char* name;
  Cusps cusp;
  std::vector<HouseCase> cases;
};

// A longitude on a cusp is in the house that begins there; a house whose cusp is larger than the
// next runs across 0 degrees.
TEST(HouseOfTest, HousesOfLongitudes) {
  const double nan = std::nan("");
  Cusps equal{};
  for (int k = 1; k <= 12; ++k) equal[k] = 100;
  const CuspsCase groups[] = {
      {"6th house through 0 Aries (cusp 9 at 350, 10 at 20)",
       EvenCusps(110),
       {{355, 6}, {0, 6}, {19.99, 6}, {20, 7}, {349.99, 5}, {350, 6}, {110, 10}, {109.99, 9}, {200, 1},
        {359.999999, 6}}},
      {"9th house through 0 Aries (cusp 12 at 345, 1 at 15)",
       EvenCusps(15),
       {{345, 9}, {359.5, 9}, {0, 9}, {14.99, 9}, {15, 10}, {44.99, 10}, {45, 11}, {105, 1}, {344.99, 8}}},
      {"every house in cusp order",
       EvenCusps(0),
       {{15, 10}, {45, 11}, {75, 12}, {105, 1}, {135, 2}, {165, 3}, {195, 4}, {225, 5}, {255, 6}, {285, 7},
        {315, 8}, {345, 9}}},
      {"on the Ascendant of uneven houses", EvenCusps(279.6139, 4, 24.2966), {{24.2966, 1}, {24.2965, 12}}},
      // Cusps out of order (set by hand): a longitude inside several half-open houses is in the
      // last cusp index's house.
      {"overlapping houses (cusp 3 at 20)", EvenCusps(0, 3, 20), {{25, 12}, {10, 11}, {200, 4}, {35, 12}}},
      {"all cusps equal: every house empty", equal, {{50, 0}, {100, 0}}},
      {"a longitude that is not a number", EvenCusps(0), {{nan, 0}}},
      {"a cusp that is not a number", EvenCusps(0, 1, nan), {{15, 0}, {45, 11}}},
  };
  for (const CuspsCase& g : groups) {
    SCOPED_TRACE(g.name);
    for (const HouseCase& c : g.cases) EXPECT_EQ(HouseOf(c.longitude, g.cusp), c.house) << c.longitude;
  }
}

// The cusps of a high-latitude chart (semi-arcs held at their limits) need not run in order, but
// every longitude still lies in at least one half-open house.
TEST(HouseOfTest, HighLatitudeCuspsStillHoldEveryLongitude) {
  for (float latitude : {67.00f, 75.00f, 89.59f}) {
    for (int hour = 1; hour <= 12; ++hour) {
      const BirthInstant instant{static_cast<float>(hour), true, 0, 0, latitude, false};
      const double f = DayFraction(instant);
      const HouseCusps houses = ComputeHouseCusps(ComputeAngles(instant, CenturiesSince1900(2451545, f), f));
      for (double longitude = 0; longitude < 360; longitude += 0.37) {
        ASSERT_NE(HouseOf(longitude, houses.cusp), 0) << latitude << " " << hour << " " << longitude;
      }
    }
  }
}

}  // namespace
}  // namespace miradone

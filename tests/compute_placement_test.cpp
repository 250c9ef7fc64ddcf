// Sign and house placement of the bodies.
#include <gtest/gtest.h>

#include <string>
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

// Cusps in the stored order (index 1 = house 10) rising by 30 degrees from the Midheaven.
ProgramState StateWithEvenCusps(double midheaven) {
  ProgramState state;
  InitializeState(state);
  for (int k = 1; k <= 12; ++k) state.currentChart.cusp[k] = Normalize360(midheaven + 30 * (k - 1));
  return state;
}

std::string Slot(const ProgramState& state, int body) { return std::string(state.currentChart.HouseSlot(body)); }

struct PlacementCase {
  double longitude;
  const char* slot;
};

void ExpectPlacements(ProgramState& state, const std::vector<PlacementCase>& cases) {
  ASSERT_LE(cases.size(), static_cast<std::size_t>(BODY_COUNT));
  for (std::size_t j = 0; j < cases.size(); ++j) state.currentChart.longitude[j + 1] = cases[j].longitude;
  PlaceBodiesInHouses(state);
  for (std::size_t j = 0; j < cases.size(); ++j) {
    EXPECT_EQ(Slot(state, static_cast<int>(j + 1)), cases[j].slot) << cases[j].longitude;
  }
}

TEST(PlaceBodiesInHousesTest, SixthHouseThroughZeroAries) {
  ProgramState state = StateWithEvenCusps(110);  // index 9 (house 6) at 350, index 10 (house 7) at 20
  ASSERT_EQ(state.currentChart.cusp[9], 350);
  ASSERT_EQ(state.currentChart.cusp[10], 20);
  ExpectPlacements(state, {{355, " 6TH HOUSE"},
                           {0, " 6TH HOUSE"},
                           {19.99, " 6TH HOUSE"},
                           {20, " 7TH HOUSE"},
                           {349.99, " 5TH HOUSE"},
                           {350, " 6TH HOUSE"},
                           {110, "10TH HOUSE"},
                           {109.99, " 9TH HOUSE"},
                           {200, " 1ST HOUSE"},
                           {359.999999, " 6TH HOUSE"}});
}

TEST(PlaceBodiesInHousesTest, NinthHouseThroughZeroAries) {
  ProgramState state = StateWithEvenCusps(15);  // index 12 (house 9) at 345, index 1 (house 10) at 15
  ASSERT_GT(state.currentChart.cusp[12], state.currentChart.cusp[1]);
  ExpectPlacements(state, {{345, " 9TH HOUSE"},
                           {359.5, " 9TH HOUSE"},
                           {0, " 9TH HOUSE"},
                           {14.99, " 9TH HOUSE"},
                           {15, "10TH HOUSE"},
                           {44.99, "10TH HOUSE"},
                           {45, "11TH HOUSE"},
                           {105, " 1ST HOUSE"},
                           {344.99, " 8TH HOUSE"}});
}

TEST(PlaceBodiesInHousesTest, EveryHouseLabelInCuspOrder) {
  ProgramState state = StateWithEvenCusps(0);
  std::vector<PlacementCase> cases;
  const char* labels[] = {"10TH HOUSE", "11TH HOUSE", "12TH HOUSE", " 1ST HOUSE", " 2ND HOUSE",
                          " 3RD HOUSE", " 4TH HOUSE", " 5TH HOUSE", " 6TH HOUSE", " 7TH HOUSE"};
  for (int k = 0; k < 10; ++k) cases.push_back({30.0 * k + 15, labels[k]});
  ExpectPlacements(state, cases);
}

TEST(PlaceBodiesInHousesTest, BodyOnTheAscendantIsInTheFirstHouse) {
  ProgramState state = StateWithEvenCusps(279.6139);
  state.currentChart.cusp[4] = 24.2966;  // uneven houses: the Ascendant of a real chart
  ExpectPlacements(state, {{24.2966, " 1ST HOUSE"}, {24.2965, "12TH HOUSE"}});
}

TEST(PlaceBodiesInHousesTest, OnlySlotsOneToTenChange) {
  ProgramState state = StateWithEvenCusps(0);
  const std::string before = state.currentChart.housePlacement;
  ASSERT_EQ(before.size(), HOUSE_PLACEMENT_LENGTH);
  for (int j = 1; j <= BODY_COUNT; ++j) state.currentChart.longitude[j] = 36.0 * j - 1;
  PlaceBodiesInHouses(state);
  const std::string& after = state.currentChart.housePlacement;
  ASSERT_EQ(after.size(), HOUSE_PLACEMENT_LENGTH);
  EXPECT_EQ(after.substr(100), before.substr(100));
  EXPECT_EQ(after.substr(100), std::string(30, ' ') + "---- --------- -----");
  for (int j = 1; j <= BODY_COUNT; ++j) EXPECT_EQ(Slot(state, j).substr(4), " HOUSE") << j;
}

// Cusps that do not run around the circle in order (set by hand): a body inside several
// half-open houses gets the label of the last matching cusp index.
TEST(PlaceBodiesInHousesTest, OverlappingHousesGiveTheLastCuspIndex) {
  ProgramState state = StateWithEvenCusps(0);
  state.currentChart.cusp[3] = 20;  // house 10 0..30, house 11 30..20 through 0, house 12 20..90
  ExpectPlacements(state, {{25, "12TH HOUSE"}, {10, "11TH HOUSE"}, {200, " 4TH HOUSE"}, {35, "12TH HOUSE"}});
}

TEST(PlaceBodiesInHousesTest, BodyInNoHouseKeepsItsLabel) {
  ProgramState state;
  InitializeState(state);
  // All cusps equal: every house is empty.
  for (int k = 1; k <= 12; ++k) state.currentChart.cusp[k] = 100;
  state.currentChart.housePlacement.replace(0, 4, " 5TH");
  state.currentChart.longitude[1] = 50;
  PlaceBodiesInHouses(state);
  EXPECT_EQ(Slot(state, 1), " 5TH HOUSE");
  EXPECT_EQ(Slot(state, 2).substr(0, 4), "    ");  // still the blank start-up label
}

// The cusps of a high-latitude chart (semi-arcs held at their limits) need not run in order, but
// every body still lies in at least one half-open house, so no slot keeps an older label.
TEST(PlaceBodiesInHousesTest, HighLatitudeCuspsStillLabelEveryBody) {
  ProgramState state;
  InitializeState(state);
  state.birthData.birthDay = 1;
  state.birthData.birthMonth = 1;
  state.birthData.birthYear = 2000;
  state.birthData.birthAmPm = "P.M.";
  state.birthData.geoLatitudeSide = "NORTH";
  for (float latitude : {67.00f, 75.00f, 89.59f}) {
    for (int hour = 1; hour <= 12; ++hour) {
      state.birthData.birthTime = static_cast<float>(hour);
      state.birthData.geoLatitude = latitude;
      ComputeJulianDay(state);
      ComputeAngles(state);
      ComputeHouseCusps(state);
      for (double start = 0; start < 360; start += 360.0 / 97) {
        for (int j = 1; j <= BODY_COUNT; ++j) state.currentChart.longitude[j] = Normalize360(start + 0.37 * j);
        for (int j = 1; j <= BODY_COUNT; ++j) state.currentChart.housePlacement.replace(10 * (j - 1), 4, "XXXX");
        PlaceBodiesInHouses(state);
        for (int j = 1; j <= BODY_COUNT; ++j) {
          ASSERT_NE(Slot(state, j).substr(0, 4), "XXXX") << latitude << " " << hour << " " << start;
        }
      }
    }
  }
}

}  // namespace
}  // namespace miradone

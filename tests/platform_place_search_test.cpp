// The atlas's name search over the installed geonames database.
#include <gtest/gtest.h>

#include "platform/place_search.h"

namespace miradone {
namespace {

TEST(PlaceSearch, FindsAPlaceWithItsCoordinatesAndZone) {
  std::vector<Place> places = FindPlaces("reykjav");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].name, "Reykjavik");
  EXPECT_EQ(places[0].country, "Iceland");
  EXPECT_EQ(places[0].zone, "Atlantic/Reykjavik");
  EXPECT_NEAR(places[0].latitude, 64.1355, 1e-4);
  EXPECT_NEAR(places[0].longitude, -21.8954, 1e-4);
  EXPECT_GT(places[0].population, 100000u);
}

TEST(PlaceSearch, LargestFirstUpToTheLimit) {
  std::vector<Place> places = FindPlaces("san");
  ASSERT_GT(places.size(), 100u);
  for (size_t k = 1; k < places.size(); ++k) EXPECT_GE(places[k - 1].population, places[k].population) << k;
  EXPECT_EQ(FindPlaces("san", 5).size(), 5u);
  EXPECT_EQ(FindPlaces("san", 5)[0].name, places[0].name);
}

TEST(PlaceSearch, CaseAndAccentsDoNotMatterBlankFindsNothing) {
  std::vector<Place> upper = FindPlaces("SAO PAULO");
  ASSERT_FALSE(upper.empty());
  EXPECT_EQ(upper[0].name, "S\u00e3o Paulo");
  EXPECT_EQ(upper[0].zone, "America/Sao_Paulo");
  EXPECT_FALSE(FindPlaces("s\u00e3o").empty());
  EXPECT_TRUE(FindPlaces("").empty());
  EXPECT_TRUE(FindPlaces("   ").empty());
  EXPECT_TRUE(FindPlaces("qqxxzz").empty());
}

TEST(PlaceSearch, TextForTheScreen) {
  struct {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"S\u00e3o Paulo", "Sao Paulo"},              // not in the code page: the plain letter
      {"\u0141\u00f3d\u017a", "L\xa2" "dz"},       // ó is in the code page, Ł and ź are not
      {"M\u00fcnchen", "M\x81nchen"},              // ü is
      {"\u6771\u4eac", "??"},                      // no Latin letter
      {"Reykjavik", "Reykjavik"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceTextCp437(c.utf8), c.cp437) << c.utf8;
}

}  // namespace
}  // namespace miradone

// The place finder of the entry form: the coordinates in the fields' text form, and the finder
// opened with F2 from the fields, through the headless PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "persons/entry_form.h"
#include "persons/place_finder.h"
#include "persons_test_support.h"

namespace miradone {
namespace {

using persons_test::Row;
using persons_test::ScreenHas;
using persons_test::ScreenRow;

TEST(PlaceAnswerText, CoordinatesInTheFieldsForm) {
  struct Case {
    double degrees;
    std::optional<std::string> longitude, latitude;
  };
  const Case cases[] = {
      {-74.00597, "74.00", "-74.00"},     // New York's longitude: west positive
      {-122.41942, "122.25", std::nullopt},
      {13.41053, "-13.25", "13.25"},      // east negative, leading zeros kept
      {2.3488, "-02.21", "02.21"},
      {-5.5, "05.30", "-05.30"},
      {151.20929, "-151.13", std::nullopt},
      {40.71427, "-40.43", "40.43"},
      {-0.1257, "00.08", "-00.08"},
      {0.004, "00.00", "00.00"},          // rounds to nothing: no minus sign
      {10.99999, "-11.00", "11.00"},      // 59.9994' carries into the degrees
      {-179.99, "179.59", std::nullopt},
      {179.995, std::nullopt, std::nullopt},  // 180°00' east: the field refuses it
      {90.0, "-90.00", "90.00"},
      {-89.9999, "90.00", "-90.00"},
      {-99.9999, "100.00", std::nullopt},  // three degree digits after the carry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(LongitudeAnswerText(c.degrees), c.longitude);
    EXPECT_EQ(LatitudeAnswerText(c.degrees), c.latitude);
  }
}

constexpr const char* F2 = "{F2}";
// The missing file's error screen takes the first key; then a typed pass up to the zone.
std::string TypedUpToTheZone(const std::string& date, const std::string& time, const std::string& amPm) {
  return " JOHN SMITH\n" + date + "\n" + time + "\n" + amPm + "\n";
}

class PlaceFinderTest : public persons_test::PersonsFileTest {
 protected:
  void Run(const std::string& keys) {
    t_ = std::make_unique<TestPc>(keys);
    state_ = FreshState();
    ASSERT_NO_THROW(EnterBirthData(state_, t_->pc));
    EXPECT_EQ(t_->fe.KeysLeft(), 0u);
  }
  const BirthData& Data() const { return state_.birthData; }
  const std::vector<std::string>& Screens() const { return t_->fe.TextScreens(); }
  std::unique_ptr<TestPc> t_;
  ProgramState state_;
};

TEST_F(PlaceFinderTest, ChosenPlaceFillsZoneAndCoordinatesThenTheDateOfInterest) {
  Run(TypedUpToTheZone("14 JUL 1972", "3.20", "P") + F2 + "new york\n1\n01 JAN 2000\n\n");
  const BirthData& b = Data();
  EXPECT_EQ(b.timeZone, 4.0f);  // summer time
  EXPECT_NEAR(b.gmtTime, 7.20, 1e-4);
  EXPECT_EQ(b.gmtAmPm, "PM");
  EXPECT_EQ(b.longitudeEntry, "74.00");
  EXPECT_EQ(b.geoLongitude, 74.0f);
  EXPECT_EQ(b.geoLongitudeSide, "WEST");
  EXPECT_EQ(b.latitudeEntry, "40.43");
  EXPECT_EQ(b.geoLatitude, 40.43f);
  EXPECT_EQ(b.geoLatitudeSide, "NORTH");
  EXPECT_EQ(b.houseSystemLetter, "P");
  EXPECT_EQ(b.interestDateText, "01 JAN 2000");
  // The review screen: the three answers on their rows, the finder's window gone.
  const std::string& review = Screens().back();
  EXPECT_EQ(ScreenRow(review, 5), "     TIME ZONE (IN HOURS) ? 4");
  EXPECT_EQ(ScreenRow(review, 6), "*6*  LONGITUDE: DDD.MM=   ? 74.00");
  EXPECT_EQ(ScreenRow(review, 7), "*7*  LATITUDE: DD.MM=     ? 40.43");
  EXPECT_EQ(ScreenRow(review, 2), "*2*  DATE: DD MON YEAR=   ? 14 JUL 1972");
  EXPECT_TRUE(ScreenHas(review, "Type (5) if you want to SAVE natal data to names file."));
}

TEST_F(PlaceFinderTest, FromAReviewItemTheFormReturnsToTheReview) {
  struct Case {
    const char* name;
    std::string date, time, amPm, review, query;
    float zone;
    const char *longitude, *latitude;
  };
  // After a typed pass with zone 5 at 74.00, 40.43; the offsets are those of the reference table.
  const Case cases[] = {
      {"zone, Reykjavik 1936", "26 SEP 1936", "12.00", "P", "3" + std::string("12.00\nP\n"), "reykjav", 1.0f, "21.54",
       "64.08"},
      {"longitude, Berlin 1945", "01 JUN 1945", "12.00", "P", "6", "berlin", -3.0f, "-13.25", "52.31"},
      {"latitude, Kolkata", "01 MAR 1990", "9.00", "A", "7", "kolkata", -5.5f, "-88.22", "22.34"},
      {"longitude, Auckland in January", "15 JAN 2000", "12.00", "P", "6", "auckland", -13.0f, "-174.46", "-36.51"},
      {"zone, New York 1850", "01 JUN 1850", "12.00", "P", "3" + std::string("12.00\nP\n"), "new york",
       static_cast<float>(4 + 56 / 60.0), "74.00", "40.43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(TypedUpToTheZone(c.date, c.time, c.amPm) + "5\n74.00\n40.43\n01 JAN 2000\n" + c.review + F2 + c.query +
        "\n1\n\n");
    EXPECT_EQ(Data().timeZone, c.zone);
    EXPECT_EQ(Data().longitudeEntry, c.longitude);
    EXPECT_EQ(Data().latitudeEntry, c.latitude);
    EXPECT_EQ(Data().interestDateText, "01 JAN 2000");
    EXPECT_EQ(ScreenRow(Screens().back(), 7), "*7*  LATITUDE: DD.MM=     ? " + std::string(c.latitude));
  }
}

TEST_F(PlaceFinderTest, GoingBackChangesNothingAndRestoresTheScreen) {
  const char* ways[] = {"{Esc}", "\n", "berlin\n\n", "berlin\n{Esc}", "qqxxzz\n\n"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    Run(TypedUpToTheZone("14 JUL 1972", "3.20", "P") + F2 + way + "5\n74.00\n40.43\n01 JAN 2000\n\n");
    EXPECT_EQ(Data().timeZone, 5.0f);
    EXPECT_EQ(Data().longitudeEntry, "74.00");
    // The zone is asked again on the screen it was first asked on.
    std::vector<std::string> zoneWaits;
    for (const std::string& s : Screens()) {
      if (ScreenRow(s, 5) == "     TIME ZONE (IN HOURS) ?" && ScreenRow(s, 12).starts_with("DETAIL: Enter the time zone")) {
        zoneWaits.push_back(s);
      }
    }
    ASSERT_EQ(zoneWaits.size(), 2u);
    EXPECT_EQ(zoneWaits[0], zoneWaits[1]);
  }
}

TEST_F(PlaceFinderTest, ClockChangeIsReportedAndTheOffsetBeforeItTaken) {
  struct Case {
    std::string date, time;
    const char* says;
    float zone;
  };
  const Case cases[] = {
      {"30 APR 1972", "2.30", "did not exist in New York", 5.0f},
      {"29 OCT 1972", "1.30", "occurred twice in New York", 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Run(TypedUpToTheZone(c.date, c.time, "A") + F2 + "new york\n1\n" + "x" + "01 JAN 2000\n\n");
    EXPECT_EQ(Data().timeZone, c.zone);
    int told = 0;
    for (const std::string& s : Screens()) told += ScreenHas(s, c.says) && ScreenHas(s, "Press any key.");
    EXPECT_EQ(told, 1);
  }
}

TEST_F(PlaceFinderTest, TimeOffTheClockFromARecordChoosesNothing) {
  WritePersons(persons_test::RecordLine("ODD HOURS,14 JUL 1972,1E30,P,5,70.00,40.00"));
  // The record's date of interest, then review item 6: the finder refuses, Esc leaves it, and
  // the longitude is typed.
  Run(std::string("01 JAN 2000\n6") + F2 + "new york\n1\nx{Esc}71.00\n\n");
  EXPECT_EQ(Data().timeZone, 5.0f);
  EXPECT_EQ(Data().longitudeEntry, "71.00");
  EXPECT_EQ(Data().latitudeEntry, "40.00");
  int told = 0;
  for (const std::string& s : Screens()) told += ScreenHas(s, "cannot be placed on the calendar and the clock");
  EXPECT_EQ(told, 1);
}

TEST_F(PlaceFinderTest, LongAnswerStaysInTheWindow) {
  // 90 letters: those beyond the window's width only beep; the form beneath stays as it was.
  Run(TypedUpToTheZone("14 JUL 1972", "3.20", "P") + F2 + std::string(90, 'q') + "\n\n5\n74.00\n40.43\n01 JAN 2000\n\n");
  const std::vector<std::string>& s = Screens();
  auto list = std::find_if(s.begin(), s.end(), [](const std::string& screen) { return ScreenHas(screen, "No place found."); });
  ASSERT_NE(list, s.end());
  for (int row = 3; row <= 21; ++row) {
    EXPECT_EQ(ScreenRow(*list, row).substr(2, 3), "║") << row;
    EXPECT_TRUE(ScreenRow(*list, row).ends_with("║")) << row;
  }
  // The heading row names the atlas's source at its right, inside the frame.
  EXPECT_TRUE(ScreenRow(*list, 3).substr(2).starts_with("║ ATLAS: FIND THE BIRTHPLACE ")) << ScreenRow(*list, 3);
  EXPECT_TRUE(ScreenRow(*list, 3).ends_with(" Places: GeoNames, CC BY 4.0 ║")) << ScreenRow(*list, 3);
  EXPECT_TRUE(ScreenRow(*list, 22).starts_with("  ╚═")) << ScreenRow(*list, 22);
  EXPECT_TRUE(ScreenRow(*list, 22).ends_with("═╝")) << ScreenRow(*list, 22);
  EXPECT_EQ(ScreenRow(*list, 23), "Hit");  // the form's hint row beneath the shadow, as before
  EXPECT_EQ(t_->fe.Bells(), 20);
  // Back at the zone, the screen is the one the zone was first asked on.
  auto zoneWait = [](const std::string& screen) { return ScreenRow(screen, 12).starts_with("DETAIL: Enter the time zone"); };
  auto before = std::find_if(s.begin(), s.end(), zoneWait);
  auto after = std::find_if(list, s.end(), zoneWait);
  ASSERT_NE(after, s.end());
  EXPECT_EQ(*after, *before);
}

TEST_F(PlaceFinderTest, ListShowsAScreenfulAndMoreOnRequest) {
  Run(TypedUpToTheZone("14 JUL 1972", "3.20", "P") + F2 + "san\nM\n9999\n13\n01 JAN 2000\n\n");
  EXPECT_EQ(t_->fe.Bells(), 1);  // a number no place has
  const std::vector<std::string>& s = Screens();
  auto at = std::find_if(s.begin(), s.end(), [](const std::string& screen) { return ScreenHas(screen, "Places 1 to 12 of"); });
  ASSERT_NE(at, s.end());
  EXPECT_TRUE(ScreenHas(*at, "║   1. ")) << *at;
  EXPECT_TRUE(ScreenHas(*at, "║  12. "));
  EXPECT_FALSE(ScreenHas(*at, "║  13. "));
  auto next = std::find_if(at, s.end(), [](const std::string& screen) { return ScreenHas(screen, "Places 13 to 24 of"); });
  ASSERT_NE(next, s.end());
  std::string line13 = ScreenRow(*next, 6);
  EXPECT_TRUE(line13.find("║  13. ") != std::string::npos) << line13;
  EXPECT_FALSE(ScreenHas(*next, "║  12. "));
  EXPECT_FALSE(Data().longitudeEntry.empty());
}

}  // namespace
}  // namespace miradone

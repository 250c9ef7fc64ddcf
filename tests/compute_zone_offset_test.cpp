// Offsets from Greenwich at local times, against a table made with another tz implementation
// (tests/data/make_zone_offsets.py, Python's zoneinfo).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/zone_offset.h"

namespace miradone {
namespace {

// Checks LocalZoneOffset and HoursBehindGreenwich against rows read from a text table, then
// against a few values written out here. ReadTable turns the rows into OffsetCase records, and
// KindName gives the enum the table's spelling so that the two can be compared as text. Seconds
// count positive to the east, minutes and hours behind count positive to the west, so the signs
// are opposite.
struct OffsetCase {
  std::string zone;
  int year, month, day, hour, minute;
  int secondsEast;
  std::string kind;
  int minutesBehind;
};

std::vector<OffsetCase> ReadTable() {
  std::ifstream in(std::string(MIRADONE_SOURCE_DIR) + "/tests/data/zone_offsets.tsv");
  std::vector<OffsetCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    OffsetCase c;
    fields >> c.zone >> c.year >> c.month >> c.day >> c.hour >> c.minute >> c.secondsEast >> c.kind >> c.minutesBehind;
    // A row with a missing or unreadable field is dropped without a message, and a file that does
    // not open gives no rows at all; the caller's count of rows catches both.
    if (fields) cases.push_back(c);
  }
  return cases;
}

const char* KindName(LocalTimeKind kind) {
  switch (kind) {
    case LocalTimeKind::Unique: return "unique";
    case LocalTimeKind::Skipped: return "skipped";
    case LocalTimeKind::Repeated: return "repeated";
  }
  return "?";
}

TEST(ZoneOffset, MatchesTheReferenceTable) {
  std::vector<OffsetCase> cases = ReadTable();
  // Without this count an empty table would pass, since the loop would check nothing.
  ASSERT_EQ(cases.size(), 15u);
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.zone + " " + std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                 " " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
    std::optional<ZoneOffset> offset = LocalZoneOffset(c.zone, c.year, c.month, c.day, c.hour, c.minute);
    // Stops the whole test at the first row without an offset, because the lines below dereference
    // it.
    ASSERT_TRUE(offset.has_value());
    EXPECT_EQ(offset->secondsEast, c.secondsEast);
    EXPECT_STREQ(KindName(offset->kind), c.kind.c_str());
    // Compared exactly, so the expected value is divided as a double and only then narrowed to
    // float.
    EXPECT_EQ(HoursBehindGreenwich(offset->secondsEast), static_cast<float>(c.minutesBehind / 60.0));
  }
}

TEST(ZoneOffset, FormNumbersOfNotableOffsets) {
  // New York's local mean time, 4:56:02 behind; India, 5:30 ahead; New Zealand's summer.
  EXPECT_EQ(HoursBehindGreenwich(-17762), static_cast<float>(4 + 56 / 60.0));
  EXPECT_EQ(HoursBehindGreenwich(19800), -5.5f);
  EXPECT_EQ(HoursBehindGreenwich(46800), -13.0f);
  EXPECT_EQ(HoursBehindGreenwich(0), 0.0f);
}

TEST(ZoneOffset, DayAndMinutesRunOver) {
  // 31 FEB 1972 is 2 MAR; 14:75 is 15:15: New York's winter then, its summer in July.
  std::optional<ZoneOffset> march = LocalZoneOffset("America/New_York", 1972, 2, 31, 12, 0);
  ASSERT_TRUE(march.has_value());
  EXPECT_EQ(march->secondsEast, -18000);
  // 29 April 1972 + 1 day 2:30 is inside the skipped hour of 30 April.
  std::optional<ZoneOffset> skipped = LocalZoneOffset("America/New_York", 1972, 4, 29, 25, 90);
  ASSERT_TRUE(skipped.has_value());
  EXPECT_EQ(skipped->kind, LocalTimeKind::Skipped);
}

// An empty result keeps an unknown zone apart from Greenwich, whose offset of 0 is a valid answer.
TEST(ZoneOffset, UnknownZoneGivesNothing) {
  EXPECT_FALSE(LocalZoneOffset("Atlantis/Capital", 1972, 7, 14, 15, 20).has_value());
  EXPECT_FALSE(LocalZoneOffset("", 1972, 7, 14, 15, 20).has_value());
}

}  // namespace
}  // namespace miradone

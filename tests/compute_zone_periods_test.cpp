// The time zones of the atlas's data file (the web page's) against the tz database through the
// date library: the reference table, every clock change up to 2500 and later years.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/zone_offset.h"
#include "compute/zone_periods.h"

namespace miradone {
namespace {

const ZoneTable& Table() {
  static const std::optional<ZoneTable> table = ReadZoneTable(std::string(MIRADONE_ATLAS_DIR) + "/zones.txt");
  if (!table) throw std::runtime_error("the atlas's zones file cannot be read");
  return *table;
}

// Both answers for one local time, the same or told apart.
void ExpectSame(const std::string& zone, int year, int month, int day, int hour, int minute) {
  const std::optional<ZoneOffset> expected = LocalZoneOffset(zone, year, month, day, hour, minute);
  const std::optional<ZoneOffset> found = LocalZoneOffsetIn(Table(), zone, year, month, day, hour, minute);
  const std::string when = zone + " " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                           std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute);
  ASSERT_EQ(found.has_value(), expected.has_value()) << when;
  if (!found) return;
  ASSERT_EQ(found->secondsEast, expected->secondsEast) << when;
  ASSERT_EQ(found->kind, expected->kind) << when;
  ASSERT_EQ(found->abbreviation, expected->abbreviation) << when;
}

TEST(ZonePeriods, MatchTheReferenceTable) {
  std::ifstream in(std::string(MIRADONE_SOURCE_DIR) + "/tests/data/zone_offsets.tsv");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string zone, kind;
    int year, month, day, hour, minute, secondsEast;
    fields >> zone >> year >> month >> day >> hour >> minute >> secondsEast >> kind;
    std::optional<ZoneOffset> offset = LocalZoneOffsetIn(Table(), zone, year, month, day, hour, minute);
    ASSERT_TRUE(offset.has_value()) << line;
    EXPECT_EQ(offset->secondsEast, secondsEast) << line;
    const char* kinds[] = {"unique", "skipped", "repeated"};
    EXPECT_EQ(kinds[static_cast<int>(offset->kind)], kind) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 15);
}

// Around every change of every zone, on the local clock of either side: the minutes before, at
// and after it, and the middle of a skipped or repeated hour.
TEST(ZonePeriods, EveryClockChangeAsTheTzDatabase) {
  using namespace std::chrono;
  size_t changes = 0;
  for (const auto& [zone, periods] : Table()) {
    for (size_t k = 1; k < periods.size(); ++k) {
      for (int offset : {periods[k - 1].secondsEast, periods[k].secondsEast}) {
        for (int shift : {-7200, -60, 0, 60, 1800, 7200}) {
          const sys_seconds at{seconds{periods[k].begin + offset + shift}};
          const sys_days day = floor<days>(at);
          const year_month_day date{day};
          const hh_mm_ss<seconds> time{at - day};
          ExpectSame(zone, static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
                     static_cast<int>(time.minutes().count()));
          if (HasFatalFailure()) return;
        }
      }
      ++changes;
    }
  }
  EXPECT_GT(changes, 10000u);
}

// After 2500 the table's last 400 years stand for the later ones; before the first change
// the local mean time holds.
TEST(ZonePeriods, FarYearsAsTheTzDatabase) {
  for (const char* zone : {"America/New_York", "Europe/London", "Pacific/Auckland", "Australia/Sydney",
                           "America/Santiago", "Asia/Kolkata", "Africa/Casablanca", "Asia/Tehran"}) {
    for (int year : {-500, 1000, 1700, 2499, 2500, 2650, 3001, 5432, 9999}) {
      for (int month = 1; month <= 12; ++month) {
        for (int day : {1, 8, 15, 22, 29}) {
          for (int hour : {0, 1, 2, 3, 12, 23}) ExpectSame(zone, year, month, day, hour, 30);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(ZonePeriods, UnknownZoneAndMalformedFiles) {
  EXPECT_FALSE(LocalZoneOffsetIn(Table(), "Atlantis/Capital", 1972, 7, 14, 15, 20).has_value());
  const std::string file = testing::TempDir() + "/zones.txt";
  const char* cases[] = {
      "min\t-17762\tLMT\n",                                  // a period before any zone
      "Z\tEurope/Paris\nmin\t561\n",                         // no abbreviation
      "Z\tEurope/Paris\nmin\t561\tLMT\nearly\t561\tPMT\n",   // a beginning that is no number
      "Z\tEurope/Paris\nmin\t561\tLMT\n100\t0\tWET\n50\t3600\tWEST\n",  // out of order
  };
  for (const char* text : cases) {
    std::ofstream(file, std::ios::binary) << text;
    EXPECT_FALSE(ReadZoneTable(file).has_value()) << text;
  }
  std::ofstream(file, std::ios::binary) << "Z\tEurope/Paris\nmin\t561\tLMT\n-2486592561\t561\tPMT\n";
  const std::optional<ZoneTable> paris = ReadZoneTable(file);
  ASSERT_TRUE(paris.has_value());
  const std::optional<ZoneOffset> offset = LocalZoneOffsetIn(*paris, "Europe/Paris", 1900, 1, 1, 12, 0);
  ASSERT_TRUE(offset.has_value());
  EXPECT_EQ(offset->abbreviation, "PMT");
  EXPECT_FALSE(ReadZoneTable(testing::TempDir() + "/no-such-file.txt").has_value());
}

}  // namespace
}  // namespace miradone

// The delivered data/NAMES.FIL: records in the exact file format that the form would accept typed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "persons/form_checks.h"

namespace miradone {
namespace {

// Cuts at every comma and knows no quotes. A comma at the very end adds no empty field, so "a,b,"
// gives two fields and a record whose last field is empty fails the count of seven below.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

TEST(PersonsSampleFile, RecordsAreWellFormed) {
  std::ifstream in(std::string(MIRADONE_SOURCE_DIR) + "/data/NAMES.FIL", std::ios::binary);
  ASSERT_TRUE(in);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Must come before the next check: with fewer than two bytes, size() - 2 would wrap round and
  // substr would throw.
  ASSERT_GE(content.size(), 2u);
  ASSERT_EQ(content.substr(content.size() - 2), "\r\n");

  // East and south are negative: zone -9, longitude -139.46, latitude 35.41 adds to east and
  // zoneEast but not to south. Longitude 0 counts as west.
  int records = 0, west = 0, east = 0, south = 0, zoneEast = 0;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string line = content.substr(start, end - start);
    start = end + 2;
    SCOPED_TRACE(line);
    // A stray CR or LF would hide a mixed line end, and a quote could enclose commas that Split
    // would cut at.
    ASSERT_EQ(line.find_first_of("\r\n\""), std::string::npos);
    std::vector<std::string> f = Split(line);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_FALSE(f[0].empty());
    auto date = CheckDateAnswer(f[1]);
    // Fatal, because date is dereferenced next.
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text, f[1]);  // stored already in the DD MON YYYY form
    EXPECT_TRUE(CheckTimeAnswer(f[2]));
    EXPECT_TRUE(f[3] == "A" || f[3] == "P");
    float zone = SingleValue(f[4]);
    EXPECT_TRUE(TimeZoneAccepted(zone));
    auto longitude = CheckLongitudeAnswer(f[5]);
    auto latitude = CheckLatitudeAnswer(f[6]);
    ASSERT_TRUE(longitude);
    ASSERT_TRUE(latitude);
    ++records;
    (*longitude < 0 ? east : west) += 1;
    south += *latitude < 0;
    zoneEast += zone < 0;
  }
  EXPECT_GE(records, 6);
  EXPECT_LE(records, 8);
  EXPECT_GT(west, 0);
  EXPECT_GT(east, 0);
  EXPECT_GT(south, 0);
  EXPECT_GT(zoneEast, 0);
}

}  // namespace
}  // namespace miradone

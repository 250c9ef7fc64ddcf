// Time zones as lists of periods, read from a data file, for a build without the tz database
// (the web page): the same offsets at local times as LocalZoneOffset finds there.
// miradone_atlas_data writes the file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/zone_offset.h"

namespace miradone {

// The offset in force from a moment on, until the next period's beginning.
struct ZonePeriod {
  int64_t begin = 0;  // seconds since 1970 UTC; the first period has INT64_MIN
  int secondsEast = 0;
  std::string abbreviation;
};

// Each zone's periods, in order, from the first to those of the year 2499: the rules repeat every
// 400 years after the database's last change, so a later time takes the period of its time 400
// years (or a multiple) before.
using ZoneTable = std::map<std::string, std::vector<ZonePeriod>, std::less<>>;

// The table of the file; nothing when it cannot be read or a line is malformed.
std::optional<ZoneTable> ReadZoneTable(const std::string& path);

// LocalZoneOffset over the table.
std::optional<ZoneOffset> LocalZoneOffsetIn(const ZoneTable& table, std::string_view zoneName, int year, int month,
                                            int day, int hour, int minute);

}  // namespace miradone

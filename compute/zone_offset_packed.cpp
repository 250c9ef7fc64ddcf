// The time zones of a build without the tz database: the periods of the data file that
// miradone_atlas_data wrote, read at the first use.
#include "compute/zone_offset.h"
#include "compute/zone_periods.h"

namespace miradone {

namespace {

// Where the web page's file system holds the file.
constexpr const char* ZONES_FILE = "/atlas/zones.txt";

}  // namespace

std::optional<ZoneOffset> LocalZoneOffset(std::string_view zoneName, int year, int month, int day, int hour,
                                          int minute) {
  static const ZoneTable table = ReadZoneTable(ZONES_FILE).value_or(ZoneTable{});
  return LocalZoneOffsetIn(table, zoneName, year, month, day, hour, minute);
}

}  // namespace miradone

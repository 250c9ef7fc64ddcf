#include "compute/zone_offset.h"

#include <chrono>
#include <exception>
#include <string>

#include <date/tz.h>

namespace miradone {

std::optional<ZoneOffset> LocalZoneOffset(std::string_view zoneName, int year, int month, int day,
                                          int hour, int minute) {
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(std::string(zoneName));
  } catch (const std::exception&) {
    return std::nullopt;  // unknown name, or no readable tz database
  }
  // Counted from the first of the month so that day, hour and minute may run over.
  date::local_days first{date::year{year} / month / 1};
  date::local_seconds local = first + date::days{day - 1} + std::chrono::hours{hour} +
                              std::chrono::minutes{minute};
  date::local_info info = zone->get_info(local);
  ZoneOffset offset;
  // For a skipped or repeated time `first` is the period that ends at the change.
  offset.secondsEast = static_cast<int>(info.first.offset.count());
  offset.abbreviation = info.first.abbrev;
  offset.kind = info.result == date::local_info::nonexistent ? LocalTimeKind::Skipped
                : info.result == date::local_info::ambiguous ? LocalTimeKind::Repeated
                                                             : LocalTimeKind::Unique;
  return offset;
}

}  // namespace miradone

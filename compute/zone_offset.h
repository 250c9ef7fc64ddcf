// The offset from Greenwich in force in a time zone of the tz database at a local date and time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace miradone {

// How a local time falls in its zone: once, not at all (the clocks jumped over it) or twice
// (the clocks were set back over it).
enum class LocalTimeKind { Unique, Skipped, Repeated };

struct ZoneOffset {
  int secondsEast = 0;  // UTC offset in seconds, east of Greenwich positive
  LocalTimeKind kind = LocalTimeKind::Unique;
  std::string abbreviation;  // "EST", "LMT", "+0530", ...
};

// The offset in force at the local date and time in the zone named as in the tz database
// ("America/New_York"); for a skipped or repeated local time the offset in force before the
// clock change. The day may run past the month's end (31 FEB is 3 MAR in a common year); hour
// 0..23 and minutes beyond 59 carry over. Nothing when the zone is not known to the system's
// tz database (/usr/share/zoneinfo).
std::optional<ZoneOffset> LocalZoneOffset(std::string_view zoneName, int year, int month, int day,
                                          int hour, int minute);

// An offset as the form's time zone: hours behind Greenwich, rounded to the nearest minute
// (half a minute away from zero): -17762 s (4:56:02 behind) gives 4 + 56/60.
float HoursBehindGreenwich(int secondsEast);

}  // namespace miradone

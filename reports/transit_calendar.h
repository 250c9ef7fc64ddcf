// The transit calendar as text: a table for the terminal, RFC 4180 CSV and an RFC 5545 iCalendar
// file, from the passes of chart/transit_events.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/transit_events.h"
#include "ground/program_state.h"

namespace miradone {

class InterpretationTexts;

// How the calendar's times are given: minutes of Universal Time counted from 0h UT of Julian day
// number 0, and the person's zone in whole minutes behind Greenwich.
std::int64_t UtcMinute(const UtInstant& at);
// "YYYY-MM-DD HH:MM" of a minute count (Julian calendar before 15 October 1582); the date alone
// when `dateOnly`.
std::string MinuteText(std::int64_t minute, bool dateOnly = false);
// The zone of a record, hours behind Greenwich, rounded to whole minutes.
int ZoneMinutes(float timeZone);

// The event's word: "exact", "enters orb", "leaves orb", "in orb at start", "in orb at end".
std::string_view TransitEventWord(TransitEventKind kind);
// "Square" and so on: the aspect's name without its trailing blanks.
std::string_view AspectWord(int aspect);

struct TransitCalendarHeading {
  std::string personName;
  std::string fromText, toText;  // the span's first and last local days, "YYYY-MM-DD"
  int zoneMinutes = 0;
};

// The readable table: a heading, then one line per event in time order: local date and time,
// transiting body, aspect, natal body, event, R for a retrograde transiting body. Pluto's events
// carry the date alone.
std::string TransitTableText(const TransitCalendarHeading& heading, const std::vector<TransitListing>& events);

// RFC 4180 CSV (CR LF, UTF-8) of the events in time order, with the header row
// utc,local,transiting,aspect,natal,event,transiting_longitude,natal_longitude,retrograde.
std::string TransitCsvText(const std::vector<TransitListing>& events, int zoneMinutes);

struct IcsOptions {
  PersonRecord person;              // its seven fields go into every event's UID
  int zoneMinutes = 0;
  std::int64_t stampSeconds = 0;    // DTSTAMP, seconds since 1970 UTC
  std::string interpretationDirectory;
};
// An RFC 5545 calendar with one VEVENT per exact moment (Pluto's as a whole day): its UTC minute,
// a summary such as "Mars Square natal Sun", the orb's entry and exit in the description and as
// X-MIRADONE- properties, the transiting planet's interpretation where its file has one.
std::string TransitIcsText(const std::vector<TransitListing>& events, const IcsOptions& options,
                           InterpretationTexts& texts);

// iCalendar pieces: TEXT escaping, and a content line folded at 75 octets (never inside a UTF-8
// character) with its CR LF.
std::string IcsEscapeText(std::string_view text);
std::string IcsContentLine(std::string_view line);
// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view field);

}  // namespace miradone

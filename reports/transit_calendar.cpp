/*
 * Turns transit events into a fixed-width table, CSV or an iCalendar text. Event times are first
 * rounded to whole minutes of Universal Time by UtcMinute; local times come from subtracting the
 * zone, and only then does Split cut the count into date and clock. Table and CSV show every event
 * handed in, while the calendar makes an entry of exact events alone and takes entry into and exit
 * from the orb from the event's pass. Events are read through pointers, so the passes behind them
 * must outlive the call.
 */
#include "reports/transit_calendar.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "compute/civil_time.h"
#include "platform/ctrl_break.h"
#include "reports/reports.h"

namespace miradone {

namespace {

constexpr std::int64_t MINUTES_PER_DAY = 1440;
constexpr std::int64_t UNIX_EPOCH_DAY = 2440588;       // 1 January 1970

// Rounds down where plain division rounds towards zero: -1 / 1440 is 0 with remainder -1, the
// signs differ, so 1 is taken off and the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct MinuteParts {
  CalendarDate date;
  int hour, minute;
};
MinuteParts Split(std::int64_t minute) {
  // Rounding down keeps m within 0..1439 even for a negative count: minute -1 is day -1 at 23:59.
  const std::int64_t day = FloorDiv(minute, MINUTES_PER_DAY);
  const int m = static_cast<int>(minute - day * MINUTES_PER_DAY);
  return {PrintedDateOfDayNumber(static_cast<double>(day)), m / 60, m % 60};
}

// Depends on the transiting body, not on the kind of event, so Pluto's orb entries and exits lose
// their clock time too.
bool DateOnly(const TransitListing& e) { return e.pass->transiting == PLUTO; }

std::string Longitude4(double degrees) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", degrees);
  return buffer;
}

// Longer text is kept whole, which pushes the rest of the row to the right instead of losing
// letters.
std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// "YYYYMMDDTHHMMSSZ", or "YYYYMMDD" for a date.
std::string IcsTime(std::int64_t minute, bool dateOnly, int seconds = 0) {
  // The Z is a fixed part of the timed form, so a timed minute must be UTC; only a date may be
  // shifted to local time beforehand.
  const MinuteParts p = Split(minute);
  char buffer[48];
  if (dateOnly)
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", p.date.year, p.date.month, p.date.day);
  else
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02dZ", p.date.year, p.date.month, p.date.day,
                  p.hour, p.minute, seconds);
  return buffer;
}

// FNV-1a, 64 bits.
std::uint64_t Hash(std::string_view bytes) {
  // Unsigned arithmetic wraps modulo 2^64, as the hash requires. Event UIDs are built from the
  // result, so a change here would give every calendar entry a new identity.
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Summary(const TransitPass& p) {
  return std::string(BODY_NAMES[p.transiting]) + " " + std::string(AspectWord(p.aspect)) + " natal " +
         std::string(BODY_NAMES[p.natal]);
}

}  // namespace

std::int64_t UtcMinute(const UtInstant& at) {
  return static_cast<std::int64_t>(at.julianDayNumber) * MINUTES_PER_DAY +
         static_cast<std::int64_t>(std::llround(at.dayFraction * MINUTES_PER_DAY));
}

std::string MinuteText(std::int64_t minute, bool dateOnly) {
  const MinuteParts p = Split(minute);
  char buffer[48];
  if (dateOnly)
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.date.year, p.date.month, p.date.day);
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", p.date.year, p.date.month, p.date.day,
                  p.hour, p.minute);
  return buffer;
}

// Rounding matters because a zone in hours is seldom exact: 4.9833 gives 298.998, which must
// become 299 and not 298.
int ZoneMinutes(float timeZone) { return static_cast<int>(std::lround(static_cast<double>(timeZone) * 60)); }

std::string_view TransitEventWord(TransitEventKind kind) {
  switch (kind) {
    case TransitEventKind::InOrbAtStart: return "in orb at start";
    case TransitEventKind::EntersOrb: return "enters orb";
    case TransitEventKind::Exact: return "exact";
    case TransitEventKind::LeavesOrb: return "leaves orb";
    case TransitEventKind::InOrbAtEnd: return "in orb at end";
  }
  return "";
}

std::string_view AspectWord(int aspect) {
  std::string_view name = AspectName(aspect);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

std::string TransitTableText(const TransitCalendarHeading& heading, const std::vector<TransitListing>& events) {
  const int z = heading.zoneMinutes;
  char zone[64];
  // The zone counts minutes behind Greenwich, so its sign is reversed for display: 300 is written
  // UTC-05:00 and -330 UTC+05:30.
  std::snprintf(zone, sizeof zone, "UTC%c%02d:%02d", z > 0 ? '-' : '+', std::abs(z) / 60, std::abs(z) % 60);
  std::string text = "Transits to " + heading.personName + ", " + heading.fromText + " to " + heading.toText +
                     ", local time " + zone + "\n\n";
  text += "Local time        Transiting  Aspect    Natal     Event            R\n";
  for (const TransitListing& e : events) {
    const TransitPass& p = *e.pass;
    // The widths 18, 12, 10, 10 and 17 match the column starts in the heading line above; change
    // them together.
    std::string line = Padded(MinuteText(UtcMinute(e.event->at) - z, DateOnly(e)), 18);
    line += Padded(BODY_NAMES[p.transiting], 12);
    line += Padded(AspectWord(p.aspect), 10);
    line += Padded(BODY_NAMES[p.natal], 10);
    // The event is padded only when an R follows, so other lines end without trailing blanks.
    line += e.event->retrograde ? Padded(TransitEventWord(e.event->kind), 17) + "R"
                                : std::string(TransitEventWord(e.event->kind));
    text += line + "\n";
  }
  if (events.empty()) text += "(no transits in this span)\n";
  return text;
}

// Quotes inside a quoted field are doubled: a "b" becomes "a ""b""".
std::string CsvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string TransitCsvText(const std::vector<TransitListing>& events, int zoneMinutes) {
  std::string text = "utc,local,transiting,aspect,natal,event,transiting_longitude,natal_longitude,retrograde\r\n";
  for (const TransitListing& e : events) {
    const TransitPass& p = *e.pass;
    // Both columns come from the same minute. For Pluto the dates can still differ: 02:00 UTC with
    // a zone of 300 falls on the previous local day.
    const std::int64_t utc = UtcMinute(e.event->at);
    const std::string fields[] = {MinuteText(utc, DateOnly(e)),
                                  MinuteText(utc - zoneMinutes, DateOnly(e)),
                                  std::string(BODY_NAMES[p.transiting]),
                                  std::string(AspectWord(p.aspect)),
                                  std::string(BODY_NAMES[p.natal]),
                                  std::string(TransitEventWord(e.event->kind)),
                                  Longitude4(e.event->transitingLongitude),
                                  Longitude4(p.natalLongitude),
                                  e.event->retrograde ? "R" : ""};
    for (std::size_t i = 0; i < std::size(fields); ++i) text += (i ? "," : "") + CsvField(fields[i]);
    text += "\r\n";
  }
  return text;
}

// Works in one pass, so the backslashes it adds are not escaped again. Dropping CR makes a CR LF
// pair a single \n.
std::string IcsEscapeText(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\n': out += "\\n"; break;
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

std::string IcsContentLine(std::string_view line) {
  std::string out;
  std::size_t octets = 0;  // on the current physical line
  for (std::size_t i = 0; i < line.size();) {
    // One UTF-8 character: a lead byte and its continuation bytes.
    std::size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
    // The blank that opens a continuation line counts towards its 75 octets, hence the restart at
    // 1. A line of 100 ASCII characters is split into 75 and 25.
    if (octets + n > 75) {
      out += "\r\n ";
      octets = 1;
    }
    out.append(line.substr(i, n));
    octets += n;
    i += n;
  }
  return out + "\r\n";
}

std::string TransitIcsText(const std::vector<TransitListing>& events, const IcsOptions& options,
                           InterpretationTexts& texts) {
  std::string ics;
  // Takes one unfolded line without its line end; folding and CR LF are added here.
  auto line = [&](std::string_view l) { ics += IcsContentLine(l); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line("PRODID:-//Miradone//Transit calendar//EN");
  line("CALSCALE:GREGORIAN");
  line("METHOD:PUBLISH");
  // Splits the stamp into whole minutes, moved to the day-0 count, and leftover seconds: 90 gives
  // minute 1 and second 30.
  const std::int64_t stampMinute = (UNIX_EPOCH_DAY * MINUTES_PER_DAY) + FloorDiv(options.stampSeconds, 60);
  const std::string stamp = IcsTime(stampMinute, false, static_cast<int>(options.stampSeconds - FloorDiv(options.stampSeconds, 60) * 60));
  // The separator keeps field boundaries in the hashed key, so "ab" + "c" and "a" + "bc" stay
  // different. Editing any of these fields changes the UIDs of all the person's events.
  const PersonRecord& r = options.person;
  const std::string person = r.nameText + '\x1f' + r.dateText + '\x1f' + r.timeText + '\x1f' + r.amPmText + '\x1f' +
                             r.zoneText + '\x1f' + r.longitudeText + '\x1f' + r.latitudeText;
  for (const TransitListing& e : events) {
    // A pass without an exact event therefore has no entry in the calendar.
    if (e.event->kind != TransitEventKind::Exact) continue;
    CheckBreak();
    const TransitPass& p = *e.pass;
    const bool dateOnly = DateOnly(e);
    const std::int64_t utc = UtcMinute(e.event->at);
    const std::int64_t entry = UtcMinute(p.entry.at), exit = UtcMinute(p.exit.at);

    char uid[32];
    // The time tells repeated exact moments of the same pair and aspect apart. For a date-only
    // event it is cut back to 0h UTC, so a shift within that UTC day keeps the UID.
    const std::string key = person + '\x1f' + std::to_string(p.transiting) + '\x1f' + std::to_string(p.natal) + '\x1f' +
                            std::to_string(p.aspect) + '\x1f' + std::to_string(dateOnly ? FloorDiv(utc, MINUTES_PER_DAY) * MINUTES_PER_DAY : utc);
    std::snprintf(uid, sizeof uid, "%016" PRIx64, Hash(key));

    // Pluto's times as local dates, the others' as UTC minutes.
    auto when = [&](std::int64_t m) { return dateOnly ? MinuteText(m - options.zoneMinutes, true) : MinuteText(m) + " UTC"; };
    const bool startEdge = p.entry.kind == TransitEventKind::InOrbAtStart;
    const bool endEdge = p.exit.kind == TransitEventKind::InOrbAtEnd;
    std::string description = Summary(p) + ", exact " + when(utc) + (dateOnly ? " (to the day)" : "") + ".\n";
    description += std::string(startEdge ? "In orb already at the calendar's start, " : "Enters the orb ") + when(entry) +
                   "; " + (endEdge ? "still in orb at the calendar's end, " : "leaves it ") + when(exit) + ".";
    // Bodies numbered above JUPITER get no interpretation lookup.
    if (p.transiting <= JUPITER) {
      const AspectInterpretation text = InterpretAspect(texts, options.interpretationDirectory, p.transiting, p.aspect, p.natal);
      if (text.found && !text.lines.empty()) {
        // This line end closes the sentence above; the one before the first text line then leaves
        // an empty line between them.
        description += "\n";
        for (const std::string& l : text.lines) description += "\n" + l;
      }
    }

    line("BEGIN:VEVENT");
    line(std::string("UID:") + uid + "@miradone");
    line("DTSTAMP:" + stamp);
    // The zone is subtracted before the clock time is dropped, so the whole-day entry falls on the
    // local date, as in the description.
    line(dateOnly ? "DTSTART;VALUE=DATE:" + IcsTime(utc - options.zoneMinutes, true) : "DTSTART:" + IcsTime(utc, false));
    line("SUMMARY:" + IcsEscapeText(Summary(p)));
    // Escaping comes before folding: it lengthens the text, and it turns the line ends inside the
    // description into \n so that they cannot end the property.
    line("DESCRIPTION:" + IcsEscapeText(description));
    const std::string value = dateOnly ? ";VALUE=DATE:" : ":";
    line(std::string(startEdge ? "X-MIRADONE-IN-ORB-AT-START" : "X-MIRADONE-ENTERS-ORB") + value +
         IcsTime(dateOnly ? entry - options.zoneMinutes : entry, dateOnly));
    line(std::string(endEdge ? "X-MIRADONE-IN-ORB-AT-END" : "X-MIRADONE-LEAVES-ORB") + value +
         IcsTime(dateOnly ? exit - options.zoneMinutes : exit, dateOnly));
    line("TRANSP:TRANSPARENT");
    line("END:VEVENT");
  }
  line("END:VCALENDAR");
  return ics;
}

}  // namespace miradone

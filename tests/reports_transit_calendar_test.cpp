// The transit calendar's table, CSV and iCalendar text; the iCalendar read back with libical.
#include "reports/transit_calendar.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compute/civil_time.h"
#include "reports/interpretation_file.h"

#ifdef MIRADONE_WITH_LIBICAL
#include <libical/ical.h>
#endif

namespace miradone {
namespace {

// Checks the transit calendar from its small conversions up to whole documents. The first tests
// feed tables of cases to the minute, zone, CSV and iCalendar text functions. The later ones build
// two hand-made passes in Fixture, put their events in time order and hand that list to the table,
// CSV and iCalendar writers. The output is then cut into lines or fields by helpers here, and the
// iCalendar text is also parsed by libical where the build has it. Expected strings follow from
// the fixture's day offsets and a zone of 180 minutes, so changing either means recomputing them.
const std::string DATA = std::string(MIRADONE_SOURCE_DIR) + "/data";

// A minute count here is the day number times 1440 plus the minutes since that date's midnight, so
// 14:05 adds 845. The dates lie on both sides of the 1582 calendar change, where 4 October is
// followed directly by 15 October, and 1500 has a 29 February only in the Julian calendar.
TEST(MinuteText, GivesTheCivilDateOfTheDayNumber) {
  struct Case { int day, month, year; const char* text; };
  const Case cases[] = {
      {18, 3, 2024, "2024-03-18"}, {1, 1, 2000, "2000-01-01"}, {29, 2, 1900 + 100, "2000-02-29"},
      {31, 12, 1899, "1899-12-31"}, {15, 10, 1582, "1582-10-15"}, {4, 10, 1582, "1582-10-04"},
      {1, 3, 1500, "1500-03-01"}, {29, 2, 1500, "1500-02-29"},  // a Julian leap day
  };
  for (const Case& c : cases) {
    // 15 October 1582 is the first Gregorian day; CalendarJulianDay counts that one day Julian.
    const double jdn = c.day == 15 && c.month == 10 && c.year == 1582 ? 2299161 : CalendarJulianDay(c.day, c.month, c.year);
    const std::int64_t minute = static_cast<std::int64_t>(jdn) * 1440 + 14 * 60 + 5;
    EXPECT_EQ(MinuteText(minute), std::string(c.text) + " 14:05");
    // With the second argument true the time of day is left out and only the date remains.
    EXPECT_EQ(MinuteText(minute, true), c.text);
  }
  // Day 2460388 is 18 March 2024; one minute before its midnight must fall back to the previous
  // date, not give a negative time.
  EXPECT_EQ(MinuteText(2460388LL * 1440 - 1), "2024-03-17 23:59");
}

// The fractions stand for 29.9 and 30.1 seconds, on either side of the half minute. 1439.7 minutes
// rounds up to 1440, which is midnight of the next day, so the result must carry into the day
// rather than stop at 23:59.
TEST(UtcMinute, RoundsToTheNearestMinute) {
  struct Case { double fraction; std::int64_t minute; };
  const Case cases[] = {{0, 0}, {(29.9 / 60) / 1440, 0}, {(30.1 / 60) / 1440, 1}, {0.5, 720}, {1439.7 / 1440, 1440}};
  for (const Case& c : cases) EXPECT_EQ(UtcMinute({2460388, c.fraction}), 2460388LL * 1440 + c.minute) << c.fraction;
}

// Hours west of Greenwich are positive, so 3 becomes 180. The value 4.933333f times 60 falls just
// short of 296, and cutting off the fraction would give 295.
TEST(ZoneMinutes, RoundsTheRecordsHoursToMinutes) {
  struct Case { float zone; int minutes; };
  const Case cases[] = {{3, 180}, {-9, -540}, {5.5f, 330}, {4.933333f, 296}, {-13, -780}};
  for (const Case& c : cases) EXPECT_EQ(ZoneMinutes(c.zone), c.minutes) << c.zone;
}

// A comma, a quote or a line break puts the field in quotes, and a quote inside it is doubled.
// Empty and accented fields stay bare.
TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  struct Case { const char* field; const char* written; };
  const Case cases[] = {{"Mars", "Mars"}, {"", ""}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
                        {"two\r\nlines", "\"two\r\nlines\""}, {"Zoë", "Zoë"}};
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.field), c.written) << c.field;
}

// Backslash, comma and semicolon each get a backslash before them, and a line break becomes the
// two characters \n. CR LF counts as one break, not two; colons and percent signs stay as they
// are.
TEST(IcsEscapeText, EscapesAsTheRfcSays) {
  struct Case { const char* text; const char* escaped; };
  const Case cases[] = {{"plain", "plain"}, {"a, b; c", "a\\, b\\; c"}, {"back\\slash", "back\\\\slash"},
                        {"one\ntwo", "one\\ntwo"}, {"one\r\ntwo", "one\\ntwo"}, {"José: 100%", "José: 100%"}};
  for (const Case& c : cases) EXPECT_EQ(IcsEscapeText(c.text), c.escaped) << c.text;
}

// The content line's physical lines (without CR LF), and the line unfolded again.
std::vector<std::string> PhysicalLines(const std::string& folded) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Only text closed by CR LF is collected; a remainder after the last one is dropped.
  for (std::size_t end; (end = folded.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(folded.substr(from, end - from));
  return lines;
}

TEST(IcsContentLine, FoldsAt75OctetsNeverInsideACharacter) {
  const std::string e = "\xC3\xA9";  // é, two octets
  const std::string euro = "\xE2\x82\xAC";
  // Lengths 74, 75 and 76 surround the limit. In the mixed cases a character would straddle octet
  // 75: after 74 letters the two-octet é would fill octets 75 and 76, so the fold has to come
  // before it.
  const std::string cases[] = {std::string(74, 'a'), std::string(75, 'a'), std::string(76, 'a'), std::string(300, 'b'),
                               std::string(74, 'a') + e + "z", std::string(73, 'a') + euro + euro,
                               "SUMMARY:" + std::string(40, 'x') + e + e + e + e + e + e + e + e + e + e + e + e + e + e + e + e};
  for (const std::string& line : cases) {
    const std::string folded = IcsContentLine(line);
    ASSERT_EQ(folded.substr(folded.size() - 2), "\r\n");
    std::string unfolded;
    const std::vector<std::string> lines = PhysicalLines(folded);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 75u) << line;
      if (i > 0) {
        ASSERT_EQ(lines[i][0], ' ');
        // A continuation never starts with a UTF-8 continuation byte.
        EXPECT_NE(static_cast<unsigned char>(lines[i][1]) & 0xC0, 0x80) << line;
      }
      unfolded += i > 0 ? lines[i].substr(1) : lines[i];
    }
    EXPECT_EQ(unfolded, line);
    // Folding happens exactly when it is needed: 75 octets stay on one line, 76 do not.
    EXPECT_EQ(lines.size() == 1, line.size() <= 75) << line;
  }
}

// Hand-made passes: Mars square the natal Sun, in orb from the span's start, exact on 18 March
// 2024 at 14:23 UTC, out of orb on the 20th; Pluto sextile the natal Moon exact on 2 April.
struct Fixture {
  // Set before the constructor body runs, which the event helper there relies on: each event's
  // instant is this day plus its offset in days.
  double firstDay = CalendarJulianDay(1, 3, 2024);
  std::vector<TransitPass> passes;
  Fixture() {
    auto event = [&](TransitEventKind kind, double days, double longitude, bool retrograde) {
      TransitEvent e;
      e.kind = kind;
      e.days = days;
      e.at = InstantAfter(firstDay, days);
      e.transitingLongitude = longitude;
      e.retrograde = retrograde;
      return e;
    };
    TransitPass mars;
    mars.transiting = MARS;
    mars.natal = SUN;
    mars.aspect = SQUARE;
    // The angle is signed, transiting longitude minus natal: 111.9 - 90 = 21.9, the longitude at
    // the exact event.
    mars.angle = -90;
    mars.natalLongitude = 111.9;
    // An offset of 0.125 day is 03:00 UTC, which is midnight local time with the 180-minute zone.
    // The span's end at 61.125 is likewise the local midnight that closes 30 April.
    mars.entry = event(TransitEventKind::InOrbAtStart, 0.125, 20.9, false);
    // 17 days after 1 March is the 18th, and the fraction is 14:23 as a part of 1440 minutes.
    mars.exact = {event(TransitEventKind::Exact, 17 + (14 * 60 + 23) / 1440.0, 21.9, false)};
    mars.exit = event(TransitEventKind::LeavesOrb, 19.5, 22.9, false);
    TransitPass pluto;
    pluto.transiting = PLUTO;
    pluto.natal = MOON;
    pluto.aspect = SEXTILE;
    pluto.angle = 60;
    pluto.natalLongitude = 241.25;
    pluto.entry = event(TransitEventKind::EntersOrb, 2.7, 300.25, false);
    pluto.exact = {event(TransitEventKind::Exact, 32.4, 301.25, true)};
    pluto.exit = event(TransitEventKind::InOrbAtEnd, 61.125, 301.5, true);
    passes = {mars, pluto};
  }
  std::vector<TransitListing> Events() const { return TransitEventsInOrder(passes); }
};

const PersonRecord PERSON{"ELENA VARGAS", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"};

// Splits at each comma and knows nothing of quoting, so it suits only rows whose fields hold no
// comma, quote or line break.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : PhysicalLines(csv)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string f; std::getline(s, f, ',');) fields.push_back(f);
    // getline yields nothing after a final comma, so the empty last field is added by hand.
    // Without it a row with no retrograde mark would have eight fields instead of nine.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

TEST(TransitCsvText, OneRowPerEventInTimeOrder) {
  const Fixture f;
  const std::string csv = TransitCsvText(f.Events(), 180);
  const std::vector<std::vector<std::string>> rows = CsvRows(csv);
  // The header and six events: an entry, an exact moment and an exit for each of the two passes.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "utc,local,transiting,aspect,natal,event,transiting_longitude,natal_longitude,retrograde");
  const std::vector<std::string> mars = {"2024-03-18 14:23", "2024-03-18 11:23", "Mars", "Square", "Sun",
                                         "exact", "21.9000", "111.9000", ""};
  EXPECT_EQ(rows[3], mars);
  // Pluto's exact moment is 09:36 UTC in the fixture, yet both time columns give the date alone.
  const std::vector<std::string> pluto = {"2024-04-02", "2024-04-02", "Pluto", "Sextile", "Moon",
                                          "exact", "301.2500", "241.2500", "R"};
  EXPECT_EQ(rows[5], pluto);
  // The two passes interleave by time: days 0.125, 2.7, 17.6, 19.5, 32.4 and 61.125.
  const std::string words[] = {"in orb at start", "enters orb", "exact", "leaves orb", "exact", "in orb at end"};
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 9u);
    EXPECT_EQ(rows[i][5], words[i - 1]);
  }
}

TEST(TransitTableText, ListsLocalTimesWithRetrogradeMarks) {
  const Fixture f;
  const std::string table = TransitTableText({"ELENA VARGAS", "2024-03-01", "2024-04-30", 180}, f.Events());
  EXPECT_NE(table.find("ELENA VARGAS, 2024-03-01 to 2024-04-30, local time UTC-03:00"), std::string::npos);
  EXPECT_NE(table.find("2024-03-18 11:23  Mars        Square    Sun       exact\n"), std::string::npos);
  // Blanks fill the place of the missing time, so the planet names stay in one column.
  EXPECT_NE(table.find("2024-04-02        Pluto       Sextile   Moon      exact            R\n"), std::string::npos);
  // The sign turns over in the heading: -60 minutes is UTC+01:00. An empty list still gets its
  // heading.
  EXPECT_NE(TransitTableText({"X", "2024-03-01", "2024-03-01", -60}, {}).find("UTC+01:00"), std::string::npos);
}

std::string Ics(const Fixture& f, const PersonRecord& person = PERSON, std::int64_t stamp = 1700000000) {
  // Fresh for each call, so no call depends on texts an earlier one has looked up.
  InterpretationTexts texts;
  return TransitIcsText(f.Events(), {person, 180, stamp, DATA}, texts);
}

TEST(TransitIcsText, IsStableAndKeyedByThePersonNotTheRecordNumber) {
  const Fixture f;
  const std::string ics = Ics(f);
  EXPECT_EQ(ics, Ics(f));
  // The default stamp, 1700000000 seconds since 1970, written as a UTC date and time.
  EXPECT_NE(ics.find("DTSTAMP:20231114T221320Z\r\n"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART:20240318T142300Z\r\n"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20240402\r\n"), std::string::npos);
  EXPECT_EQ(ics.find("DURATION"), std::string::npos);
  for (const std::string& line : PhysicalLines(ics)) EXPECT_LE(line.size(), 75u);
  // Every line ends in CR LF.
  std::size_t bare = 0;
  // Counts each line feed without a carriage return before it; the test for i == 0 keeps the look
  // back inside the string.
  for (std::size_t i = 0; i < ics.size(); ++i) bare += ics[i] == '\n' && (i == 0 || ics[i - 1] != '\r');
  EXPECT_EQ(bare, 0u);

  auto uids = [](const std::string& text) {
    std::set<std::string> found;
    // The search for the end starts at + 2, past the CR LF that precedes UID, or it would find
    // that one again. The value begins six characters after the match.
    for (std::size_t at = 0; (at = text.find("\r\nUID:", at)) != std::string::npos; ++at)
      found.insert(text.substr(at + 6, text.find("\r\n", at + 2) - at - 6));
    return found;
  };
  // Six listings give two events, one for each exact moment, and their identifiers differ because
  // a set would merge equal ones.
  EXPECT_EQ(uids(ics).size(), 2u);
  EXPECT_EQ(uids(Ics(f, PERSON, 1800000000)), uids(ics));  // a later run updates the same events
  PersonRecord other = PERSON;
  other.timeText = "3.21";
  // A small change in the birth time alone must give identifiers that share nothing with the first
  // person's.
  for (const std::string& uid : uids(Ics(f, other))) EXPECT_EQ(uids(ics).count(uid), 0u);
}

#ifdef MIRADONE_WITH_LIBICAL
// The events as libical reads them: summary, start (seconds since 1970 or a date), description.
struct ReadEvent {
  std::string summary, start, description, uid;
  bool dateOnly;
  // Compares all five fields, which the round trip needs to compare whole lists of events.
  bool operator==(const ReadEvent&) const = default;
};
std::vector<ReadEvent> ReadWithLibical(const std::string& text) {
  std::vector<ReadEvent> events;
  icalcomponent* calendar = icalparser_parse_string(text.c_str());
  // An ASSERT can't be used in a function that returns a value, so the failure is recorded here
  // and the next line leaves with an empty list.
  EXPECT_NE(calendar, nullptr);
  if (calendar == nullptr) return events;
  // libical can return a component even when it could not parse some lines, and keeps those as
  // error properties; a non-null result alone is not enough.
  EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e != nullptr;
       e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(e);
    // The strings are copied into the event here, since the library owns them and the component is
    // freed after the loop.
    events.push_back({icalcomponent_get_summary(e), icaltime_as_ical_string(start), icalcomponent_get_description(e),
                      icalcomponent_get_uid(e), start.is_date != 0});
  }
  icalcomponent_free(calendar);
  return events;
}

TEST(TransitIcsText, ReadsBackWithLibicalRoundTrip) {
  const Fixture f;
  const std::string ics = Ics(f);
  const std::vector<ReadEvent> events = ReadWithLibical(ics);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].summary, "Mars Square natal Sun");
  EXPECT_EQ(events[0].start, "20240318T142300Z");
  EXPECT_FALSE(events[0].dateOnly);
  EXPECT_EQ(events[1].summary, "Pluto Sextile natal Moon");
  EXPECT_EQ(events[1].start, "20240402");
  EXPECT_TRUE(events[1].dateOnly);
  // The description unescaped: the orb's times and the interpretation as the file has it.
  InterpretationTexts texts;
  const InterpretationLookup text = texts.LookUp("MARS.TXT", DATA, "Mars Square Sun");
  ASSERT_EQ(text.outcome, InterpretationLookup::Outcome::Text);
  // Each line is preceded by a line feed, and the check below adds one more, so the interpretation
  // must follow a blank line in the description.
  std::string lines;
  for (const std::string& l : text.text) lines += "\n" + l;
  // The exit has no event of its own; its time, day 19.5 or noon on the 20th, appears in the
  // description.
  EXPECT_NE(events[0].description.find("leaves it 2024-03-20 12:00 UTC."), std::string::npos) << events[0].description;
  EXPECT_NE(events[0].description.find("\n" + lines), std::string::npos) << events[0].description;
  EXPECT_NE(events[1].description.find("2024-04-02 (to the day)"), std::string::npos) << events[1].description;

  // Written out by libical and read again: the same events.
  icalcomponent* calendar = icalparser_parse_string(ics.c_str());
  ASSERT_NE(calendar, nullptr);
  const std::string again = icalcomponent_as_ical_string(calendar);
  icalcomponent_free(calendar);
  EXPECT_EQ(ReadWithLibical(again), events);
}
#else
// Keeps the same test name in builds without libical, so the run shows it as skipped instead of
// leaving it out.
TEST(TransitIcsText, ReadsBackWithLibicalRoundTrip) { GTEST_SKIP() << "libical is not installed"; }
#endif

}  // namespace
}  // namespace miradone

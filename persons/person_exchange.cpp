/*
 * Converts birth records to and from two text formats, AAF and CSV. On the way in, a reader cuts
 * the text into lines or rows, builds an ImportedPerson from them and passes a finished record to
 * RecordRefusal, so both formats are judged by the same form checks. Input that breaks the format
 * throws ExchangeError and ends the whole read, while a well-formed person with unknown or
 * unacceptable values comes back with a reason in refused. On the way out, WriteAaf puts * for
 * what it cannot express and adds a warning, and WriteCsv writes the texts almost as they stand.
 */
#include "persons/person_exchange.h"

#include <cmath>
#include <cstdio>

#include "compute/civil_time.h"
#include "ground/number_format.h"
#include "ground/points.h"
#include "persons/form_checks.h"

namespace miradone {

namespace {

// CR and LF are not blanks here, so line ends have to be cut off before a line goes through Trim.
constexpr std::string_view BLANKS = " \t";
constexpr int MINUTES_PER_DAY = 1440;

// The result is a view into the caller's text, so it is valid only as long as that text. A text of
// nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(BLANKS);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// Gives one part more than there are separators, so empty fields keep their place: "a,,b" has
// three parts and an empty text has one empty part. Callers rely on this when they count fields.
// The parts are trimmed views into the text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(Trim(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// An empty text is not a number here, which lets callers reject a missing part without a test of
// its own.
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whole digits of at most `width`, or nothing.
std::optional<int> Digits(std::string_view text, std::size_t width = 9) {
  // The length is tested before the loop because nine digits are the most that fit an int whatever
  // they are; a caller that passes a larger width loses that protection against overflow.
  if (!IsDigits(text) || text.size() > width) return std::nullopt;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// A decimal number: an optional sign, digits with at most one point, at least one digit.
std::optional<double> Decimal(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  // Either side of the point may be empty but not both: "5." and ".5" pass, while ".", "+" and
  // "1e5" do not.
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  if ((!whole.empty() && !IsDigits(whole)) || (!fraction.empty() && !IsDigits(fraction)) ||
      (whole.empty() && fraction.empty()))
    return std::nullopt;
  return TextValue(text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The text is cut at 63 characters. The values go straight to snprintf, so their types must match
// the format, and a string has to be passed as a char pointer.
std::string Printf(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Julian day number of a date in the Gregorian or the Julian calendar.
long DayNumber(int day, int month, int year, bool julianCalendar) {
  // The year is counted from March, so that a leap day falls at its end; January and February
  // belong to the year before. For 1 January 2000 Gregorian: a = 1, y = 6799, m = 10, common =
  // 2483641, and less 67, plus 16, less 32045 that is 2451545.
  const long a = (14 - month) / 12, y = year + 4800L - a, m = month + 12 * a - 3;
  const long common = day + (153 * m + 2) / 5 + 365 * y + y / 4;
  return julianCalendar ? common - 32083 : common - y / 100 + y / 400 - 32045;
}

// Whether the date routine counts a date in the Julian calendar: up to 15 October 1582.
bool CountedAsJulian(int day, int month, int year) {
  // The 15th itself still gives true; 16 October 1582 is the first day that gives false.
  return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 15)));
}

// The DD MON YYYY text of a date the date routine counts as given.
std::string DateText(const CalendarDate& date) {
  // The temporary string supplies the closing zero that %s needs and lives until the call ends.
  // RecordRefusal compares a record's date with this exact text, so the padding to two and four
  // digits matters.
  return Printf("%02d %s %04d", date.day, std::string(MonthAbbreviation(date.month)).c_str(), date.year);
}

// The form's 12-hour time of a minute of the day: its text as the save writes it, and the letter.
void SetClockTime(int minuteOfDay, PersonRecord& record) {
  // Expects 0 to 1439, so a caller must carry minute 1440 into the next day first. Minute 0 gives
  // 12.00 with A, 720 gives 12.00 with P, and 920 gives 3.20 with P.
  const int hours = minuteOfDay / 60, minutes = minuteOfDay % 60;
  const int clockHours = hours % 12 == 0 ? 12 : hours % 12;
  record.timeText = FormatWriteNumber(*CheckTimeAnswer(Printf("%d.%02d", clockHours, minutes)));
  record.amPmText = hours < 12 ? "A" : "P";
}

// The 24-hour hours and minutes of a record's time; nothing when the form would refuse it.
std::optional<std::pair<int, int>> ClockOfRecord(const PersonRecord& record) {
  // The reverse of SetClockTime, working from the record's texts.
  const std::optional<float> time = CheckTimeAnswer(record.timeText);
  const std::optional<std::string> letter = CheckAmPmAnswer(record.amPmText);
  if (!time || !letter) return std::nullopt;
  int hours = static_cast<int>(*time);
  // A time such as 3.20 has no exact float, so the hundredths are rounded; cutting them off could
  // lose a minute.
  int minutes = static_cast<int>(std::lround((*time - static_cast<float>(hours)) * 100));
  if (minutes > 59) return std::nullopt;
  // The remainder turns hour 12 into 0 before the half day is added: 12.30 A is 0:30 and 12.30 P
  // is 12:30.
  hours = hours % 12 + (*letter == "P" ? 12 : 0);
  return std::pair{hours, minutes};
}

// Degrees and minutes of a form text such as "-08.11": nothing unless it has that shape and its
// minutes are those of a degree (the form takes 41.75, which AAF cannot write).
struct DegreesMinutes {
  // The sign is kept apart from the degrees because a place such as -00.30 has zero degrees, and
  // an int zero cannot carry it.
  bool negative = false;
  int degrees = 0, minutes = 0;
};
std::optional<DegreesMinutes> SplitDegrees(std::string_view text) {
  DegreesMinutes dm;
  if (!text.empty() && text[0] == '-') {
    dm.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return std::nullopt;
  const std::optional<int> degrees = Digits(text.substr(0, point), 3), minutes = Digits(text.substr(point + 1), 2);
  // Digits alone would accept one digit of minutes, and "8.5" could then be read as 8 degrees 5
  // minutes; the length test demands exactly two.
  if (!degrees || !minutes || text.size() - point - 1 != 2 || *minutes > 59) return std::nullopt;
  dm.degrees = *degrees;
  dm.minutes = *minutes;
  return dm;
}

// ---- AAF

struct AafPending {
  int line = 0;
  // These are views into the text given to ReadAaf, so that text must stay in place until the
  // person is built.
  std::vector<std::string_view> fields;  // of the #A93 line
};

// "48n24" or "48n24:30" with one of two letters; the letter's side is `negative`.
std::optional<DegreesMinutes> AafCoordinate(std::string_view text, char positive, char negative, bool& rounded) {
  // Counts the leading digits, which leaves at on the side letter: for "48n24" it is 2. One to
  // three digits are taken, and a letter must follow them.
  std::size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  if (at == 0 || at > 3 || at == text.size()) return std::nullopt;
  // Setting this bit makes an ASCII capital small, so "48N24" reads like "48n24".
  const char side = static_cast<char>(text[at] | 0x20);
  if (side != positive && side != negative) return std::nullopt;
  std::string_view rest = text.substr(at + 1);
  std::string_view seconds;
  if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
    seconds = rest.substr(colon + 1);
    rest = rest.substr(0, colon);
  }
  const std::optional<int> minutes = Digits(rest, 2);
  const std::optional<int> secs = seconds.empty() ? std::optional<int>(0) : Digits(seconds, 2);
  if (!minutes || !secs || *minutes > 59 || *secs > 59 || rest.size() != 2) return std::nullopt;
  // The degrees need no test here, since at already vouches for one to three digits.
  DegreesMinutes dm{side == negative, *Digits(text.substr(0, at)), *minutes};
  // The flag is set and never cleared, so one variable can gather the answer for latitude and
  // longitude together. It is set for dropped seconds as well as for those that round up.
  if (*secs != 0) rounded = true;
  // Half a minute or more rounds up and may carry into the degrees: 48n59:30 becomes 49 degrees 0
  // minutes.
  if (*secs >= 30 && ++dm.minutes == 60) {
    dm.minutes = 0;
    ++dm.degrees;
  }
  return dm;
}

std::string FormText(const DegreesMinutes& dm) {
  // A zero place loses its minus sign, so that -00.00 and 00.00 have one text. WriteAaf compares
  // against this form to tell when a coordinate will come back changed.
  const bool negative = dm.negative && (dm.degrees != 0 || dm.minutes != 0);
  return (negative ? "-" : "") + Printf("%02d.%02d", dm.degrees, dm.minutes);
}

// The person of an #A93 line and the #B93 line after it.
ImportedPerson AafPerson(const AafPending& a, int bLine, std::string_view bText) {
  // Expects a.fields to hold the seven fields that ReadAaf has counted. The fields of both lines
  // are parsed before most refusals are decided, so a damaged field throws even when the person
  // would have been refused anyway.
  ImportedPerson person;
  person.line = a.line;
  const auto damaged = [&](const std::string& what) { return ExchangeError(bLine, what); };
  const std::vector<std::string_view> b = Split(bText, ',');
  if (b.size() != 5)
    throw damaged("#B93 has " + std::to_string(b.size()) + " fields; it needs 5 (Julian day, latitude, longitude, zone, summer time)");
  const auto unknown = [](std::string_view field) { return field == "*"; };
  const std::string_view last = a.fields[0], first = a.fields[1], date = a.fields[3], time = a.fields[4];

  // The name.
  std::string name = unknown(first) ? "" : std::string(first);
  if (!unknown(last) && !last.empty()) name += (name.empty() ? "" : " ") + std::string(last);
  person.record.nameText = std::string(Trim(StoredName(name)));
  if (name.find(',') != std::string::npos) person.notes.push_back("commas in the name become ;");
  if (name.size() > PERSONS_FILE_FIELD_MAX)
    person.notes.push_back("the name is cut to " + std::to_string(PERSONS_FILE_FIELD_MAX) + " bytes");

  // The place.
  bool rounded = false;
  // These stay empty for "*", which leads to a refusal further down; a text that is present but
  // malformed throws at once.
  std::optional<DegreesMinutes> latitude, longitude;
  if (!unknown(b[1]) && !(latitude = AafCoordinate(b[1], 'n', 's', rounded)))
    throw damaged("the latitude " + Quoted(b[1]) + " is not like 48n24 or 33s52");
  // West is the positive side for longitudes, so "10e00" becomes -10.00 in the record.
  if (!unknown(b[2]) && !(longitude = AafCoordinate(b[2], 'w', 'e', rounded)))
    throw damaged("the longitude " + Quoted(b[2]) + " is not like 10e00 or 74w00");
  if (rounded) person.notes.push_back("seconds of arc rounded to the minute");

  // The zone: 1he00 is an hour east.
  std::optional<double> zone;
  if (!unknown(b[3])) {
    const std::string_view z = b[3];
    // For "1he00" the h is at 1, the side letter at 2 and the minutes start at 3. When there is no
    // h, hours stays empty and that alone causes the throw.
    const std::size_t h = z.find_first_of("hH");
    const char side = h != std::string_view::npos && h + 1 < z.size() ? static_cast<char>(z[h + 1] | 0x20) : '?';
    const std::optional<int> hours = h == std::string_view::npos ? std::nullopt : Digits(z.substr(0, h), 2);
    const std::optional<int> minutes = h + 2 <= z.size() ? Digits(z.substr(h + 2), 2) : std::nullopt;
    if (!hours || !minutes || (side != 'e' && side != 'w') || *minutes > 59 || z.size() - h - 2 != 2)
      throw damaged("the zone " + Quoted(z) + " is not like 1he00 (an hour east) or 5hw00");
    // East is positive here, but the record counts hours behind Greenwich, hence the change of
    // sign below. 1he00 with 1 hour of summer time gives -1 - 1 = -2, and 5hw00 with 0 gives 5.
    const double east = (side == 'e' ? 1 : -1) * (*hours + *minutes / 60.0);
    // An unknown summer time leaves zone empty even though the zone field was readable, and the
    // person is then refused for an unknown time zone.
    std::optional<double> summer = unknown(b[4]) ? std::optional<double>() : Decimal(b[4]);
    if (!unknown(b[4]) && !summer) throw damaged("the summer time " + Quoted(b[4]) + " is not a number of hours");
    if (summer) zone = -east - *summer;
  }

  // The Julian day, when given, decides the date and time; else the civil date and time.
  std::optional<double> julianDay;
  if (!unknown(b[0]) && !(julianDay = Decimal(b[0]))) throw damaged("the Julian day " + Quoted(b[0]) + " is not a number");
  std::optional<long> civilDay;
  std::optional<int> civilMinute;
  if (!unknown(date)) {
    std::string_view d = date;
    std::optional<bool> julianCalendar;
    if (!d.empty() && (d.back() == 'g' || d.back() == 'j')) {
      // The letter names the calendar the date is written in. Without one, CountedAsJulian chooses
      // by the date itself.
      julianCalendar = d.back() == 'j';
      d.remove_suffix(1);
    }
    const std::vector<std::string_view> parts = Split(d, '.');
    std::optional<int> dd, mm, yy;
    if (parts.size() == 3) dd = Digits(parts[0], 2), mm = Digits(parts[1], 2), yy = Digits(parts[2], 4);
    if (!dd || !mm || !yy || *mm < 1 || *mm > 12 || *dd < 1 || *dd > 31 || *yy < 1)
      throw ExchangeError(a.line, "the date " + Quoted(date) + " is not d.m.yyyy (with g or j for the calendar)");
    const bool julian = julianCalendar.value_or(CountedAsJulian(*dd, *mm, *yy));
    // Going through the day number moves a date into the calendar the record uses. 1.1.2000j is
    // day 2451558, 13 days after 1 January 2000 Gregorian, and so becomes 14 January.
    civilDay = DayNumber(*dd, *mm, *yy, julian);
    const CalendarDate counted = CalendarDateOfJulianDay(static_cast<double>(*civilDay));
    if (counted.day != *dd || counted.month != *mm || counted.year != *yy)
      person.notes.push_back(std::string("the ") + (julian ? "Julian" : "Gregorian") + " date " + std::string(date) +
                             " is " + DateText(counted) + " in the " + (julian ? "Gregorian" : "Julian") + " calendar");
  }
  // An unknown time refuses the person even when a Julian day is given. Code after the return
  // below can therefore count on civilMinute having a value.
  if (unknown(time)) {
    person.refused = "the birth time is unknown (*)";
  } else {
    const std::vector<std::string_view> parts = Split(time, ':');
    std::optional<int> hh, mi, ss = 0;
    if (parts.size() == 2 || parts.size() == 3) hh = Digits(parts[0], 2), mi = Digits(parts[1], 2);
    if (parts.size() == 3) ss = Digits(parts[2], 2);
    if (!hh || !mi || !ss || *hh > 23 || *mi > 59 || *ss > 59 || parts[1].size() != 2)
      throw ExchangeError(a.line, "the time " + Quoted(time) + " is not h:mm or h:mm:ss on the 24-hour clock");
    // Rounding can reach 1440, as for 23:59:30; the carry into the next day is made later, once
    // the day is settled.
    civilMinute = *hh * 60 + *mi + (*ss >= 30 ? 1 : 0);
    if (*ss != 0) person.notes.push_back("seconds of time rounded to the minute");
  }

  // From here on problems are reported in refused and no longer thrown, so the other persons in
  // the file can still be taken.
  if (!person.refused.empty()) return person;
  if (!latitude || !longitude) {
    person.refused = "the place is unknown (*)";
    return person;
  }
  if (!zone) {
    person.refused = "the time zone is unknown (*)";
    return person;
  }
  if (!TimeZoneAccepted(static_cast<float>(*zone))) {
    person.refused = "zone: " + std::string(b[3]) + " with summer time " + std::string(b[4]) +
                     " is not from 12 hours east to 12 hours west";
    return person;
  }
  // Years 1 to 9999.
  if (julianDay && !(*julianDay >= 1721423.5 && *julianDay < 5373484.5)) {
    person.refused = "the Julian day " + std::string(b[0]) + " is not in one of the years 1 to 9999";
    return person;
  }
  long day = 0;
  int minute = 0;
  if (julianDay) {
    // Local clock time: Universal Time less the hours behind Greenwich.
    const double local = *julianDay + 0.5 - *zone / 24;
    // A Julian day begins at noon, so the added half makes the whole part change at midnight.
    // 2451544.5 with zone -1 gives 2451545 + 1/24, which is day 2451545 and minute 60. The range
    // test above also keeps this conversion to long within bounds.
    day = static_cast<long>(std::floor(local));
    minute = static_cast<int>(std::lround((local - static_cast<double>(day)) * MINUTES_PER_DAY));
    // Both sources were rounded to the minute separately, so a difference of one minute is not
    // reported.
    if (civilDay && (*civilDay != day + (minute >= MINUTES_PER_DAY) ||
                     std::abs((minute % MINUTES_PER_DAY) - *civilMinute) > 1))
      person.notes.push_back("the Julian day differs from the date and time given; the Julian day is taken");
  } else if (civilDay) {
    day = *civilDay;
    minute = *civilMinute;
  } else {
    person.refused = "the birth date is unknown (*)";
    return person;
  }
  // Rounding may have produced minute 1440, which SetClockTime cannot take: it becomes minute 0 of
  // the following day.
  if (minute >= MINUTES_PER_DAY) {
    minute -= MINUTES_PER_DAY;
    ++day;
  }
  const CalendarDate birth = CalendarDateOfJulianDay(static_cast<double>(day));
  // Tested again because the zone shift and the carry can move a day near either end of the range
  // into another year.
  if (birth.year < 1 || birth.year > 9999) {
    person.refused = "the birth year " + std::to_string(birth.year) + " is not one of 1 to 9999";
    return person;
  }
  person.record.dateText = DateText(birth);
  SetClockTime(minute, person.record);
  person.record.zoneText = FormatWriteNumber(static_cast<float>(*zone));
  person.record.longitudeText = FormText(*longitude);
  person.record.latitudeText = FormText(*latitude);
  // The last word is with the same check that CSV rows go through; an empty answer leaves the
  // person accepted.
  person.refused = RecordRefusal(person.record);
  return person;
}

// ---- CSV

struct CsvRow {
  // The line on which the row starts. Quoted fields may hold line breaks, so it can differ from
  // the row's place in the list.
  int line = 0;
  std::vector<std::string> fields;
};

std::vector<CsvRow> SplitCsv(std::string_view text) {
  // Left in place, the mark would become part of the first header name and the header would not
  // match.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  std::vector<CsvRow> rows;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRow row;
    row.line = line;
    // Takes one field per turn. A comma always leads to another turn, even at the end of the text,
    // so "a," gives two fields, the second of them empty.
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        // Kept because line moves on inside the field, and the error should point to where the
        // quote was opened.
        const int opened = line;
        for (++i;; ++i) {
          if (i >= text.size()) throw ExchangeError(opened, "a quoted field is not closed");
          if (text[i] == '"') {
            // Two quotes in a row stand for one in the value; a single quote ends the field.
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          // CR LF is counted once, at its LF; a CR counts by itself only when no LF follows.
          if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
          field += text[i];
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
          throw ExchangeError(line, "text follows a closing quote");
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') throw ExchangeError(line, "a quote inside a field that does not start with one");
          field += text[i++];
        }
      }
      row.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    // Takes CR, LF or CR LF as one line end.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    ++line;
    // A blank line reads as one empty field and is dropped, but it has already been counted, so
    // later line numbers stay right.
    if (!(row.fields.size() == 1 && row.fields[0].empty())) rows.push_back(std::move(row));
  }
  return rows;
}

ImportedPerson CsvPerson(const CsvRow& row) {
  ImportedPerson person;
  person.line = row.line;
  PersonRecord& record = person.record;
  // The fixed indexes need a row of seven fields, which ReadCsv makes sure of before it calls.
  const std::string_view name = Trim(row.fields[0]), date = Trim(row.fields[1]), time = Trim(row.fields[2]),
                         amPm = Trim(row.fields[3]), zone = Trim(row.fields[4]);
  record.nameText = std::string(Trim(StoredName(name)));
  if (name.find(',') != std::string_view::npos) person.notes.push_back("commas in the name become ;");
  if (name.size() > PERSONS_FILE_FIELD_MAX)
    person.notes.push_back("the name is cut to " + std::to_string(PERSONS_FILE_FIELD_MAX) + " bytes");
  // Stores the reason and hands back a copy of the person as filled so far, so the first problem
  // found is the one reported.
  const auto refuse = [&](std::string why) {
    person.refused = std::move(why);
    return person;
  };
  // The date: YYYY-MM-DD, or as the form takes it.
  std::optional<DateAnswer> birth;
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    const std::optional<int> y = Digits(date.substr(0, 4)), m = Digits(date.substr(5, 2)), d = Digits(date.substr(8, 2));
    // Month and day are bounded before DateText turns the month into its abbreviation. If a part
    // fails, birth stays empty and the refusal below reports it.
    if (y && m && d && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31 && *y >= 1)
      birth = CheckDateAnswer(DateText(CalendarDate{*d, *m, *y}));
  } else {
    birth = CheckDateAnswer(UpperCaseAscii(date));
  }
  if (!birth) return refuse("date: " + Quoted(date) + " is not a date such as 14 JUL 1972 or 1972-07-14");
  record.dateText = birth->text;
  // An empty am_pm is what marks a 24-hour time. It must be exactly five characters, so "15:20" is
  // taken as minute 920, while "3:20" is refused.
  if (amPm.empty()) {
    const std::optional<int> h = time.size() == 5 && time[2] == ':' ? Digits(time.substr(0, 2)) : std::nullopt;
    const std::optional<int> m = h ? Digits(time.substr(3, 2)) : std::nullopt;
    if (!h || !m || *h > 23 || *m > 59)
      return refuse("time: " + Quoted(time) + " with an empty am_pm is not a 24-hour HH:MM");
    SetClockTime(*h * 60 + *m, record);
  } else {
    std::string pointed(time);
    for (char& c : pointed) {
      if (c == ':') c = '.';
    }
    // Decimal looks at the copy with its colon turned into a point, so that anything but digits
    // around one separator is refused.
    std::optional<float> t = Decimal(pointed) ? CheckTimeAnswer(time) : std::nullopt;
    if (!t) return refuse("time: " + Quoted(time) + " is not hours.minutes from 1.00 to 12.59 (3.20)");
    // Hours and minutes: what follows the minutes is rounded away.
    if (const std::size_t point = pointed.find('.'); point != std::string::npos && pointed.size() > point + 3) {
      t = CheckTimeAnswer(Printf("%.2f", static_cast<double>(*t)));
      if (!t) return refuse("time: " + Quoted(time) + " rounded to the minute is not from 1.00 to 12.59");
      person.notes.push_back("the time is rounded to the minute");
    }
    const std::optional<std::string> letter = CheckAmPmAnswer(amPm);
    if (!letter) return refuse("am_pm: " + Quoted(amPm) + " is not A or P (or empty with a 24-hour time)");
    record.timeText = FormatWriteNumber(*t);
    record.amPmText = *letter;
  }
  if (!Decimal(zone)) return refuse("zone: " + Quoted(zone) + " is not a number of hours behind Greenwich");
  // Only the number's shape has been tested so far; its range is left to RecordRefusal.
  record.zoneText = FormatWriteNumber(SingleValue(zone));
  // The coordinates are copied as given, apart from outer blanks, and RecordRefusal is the only
  // check they get.
  record.longitudeText = std::string(Trim(row.fields[5]));
  record.latitudeText = std::string(Trim(row.fields[6]));
  person.refused = RecordRefusal(record);
  return person;
}

std::string CsvField(std::string_view text) {
  // Blanks at either end also call for quotes, so that a reader which trims bare fields keeps
  // them. Quotes inside are doubled: say "hi" is written as "say ""hi""".
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace

ExchangeError::ExchangeError(int at, const std::string& message)
    : std::runtime_error("line " + std::to_string(at) + ": " + message), line(at) {}

std::string StoredName(std::string_view name) {
  std::string field = PersonsFileField(name);
  // Removes one pair of enclosing quotes. The size test keeps a lone quote from being taken as
  // both the opening and the closing one.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return field;
}

std::string RecordRefusal(const PersonRecord& r) {
  // The checks run in a fixed order and the first failure is returned. Decimal comes before the
  // form's number checks because those read more loosely than the record may be written.
  if (r.nameText.find_first_not_of(BLANKS) == std::string::npos) return "name: it is empty";
  // The form's check, with digits where the form reads numbers (it would take "3+ JAN 19y0").
  const std::optional<DateAnswer> date = CheckDateAnswer(r.dateText);
  // The date must already be in its final form: it has to come through the check unchanged and
  // also equal the text rebuilt from its day, month and year.
  if (!date || date->text != r.dateText || date->year < 1 ||
      DateText(CalendarDate{date->day, date->month, date->year}) != r.dateText)
    return "date: " + Quoted(r.dateText) + " is not DD MON YYYY (14 JUL 1972)";
  if (!Decimal(r.timeText) || !CheckTimeAnswer(r.timeText))
    return "time: " + Quoted(r.timeText) + " is not hours.minutes from 1.00 to 12.59";
  // The length test refuses a longer answer that the form's check may accept, because the record
  // holds just the letter.
  if (!CheckAmPmAnswer(r.amPmText) || r.amPmText.size() != 1) return "am_pm: " + Quoted(r.amPmText) + " is not A or P";
  if (!Decimal(r.zoneText) || !TimeZoneAccepted(SingleValue(r.zoneText)))
    return "zone: " + Quoted(r.zoneText) + " is not hours behind Greenwich from -12 to 12";
  if (!Decimal(r.longitudeText) || !CheckLongitudeAnswer(r.longitudeText))
    return "longitude: " + Quoted(r.longitudeText) + " is not DDD.MM or DD.MM below 180, west positive (074.00, -08.11)";
  if (!Decimal(r.latitudeText) || !CheckLatitudeAnswer(r.latitudeText))
    return "latitude: " + Quoted(r.latitudeText) + " is not DD.MM from -90.00 to 90.00, south negative (48.24, -33.52)";
  return "";
}

std::string EncodingRefusal(const PersonRecord& r, TextEncoding encoding) {
  // Only this encoding is tested, and other values are reported as no obstacle.
  if (encoding != TextEncoding::Cp437) return "";
  for (const std::string* text : {&r.nameText, &r.dateText, &r.timeText, &r.amPmText, &r.zoneText, &r.longitudeText,
                                  &r.latitudeText}) {
    // A character that the code page lacks does not survive being encoded and decoded again, so
    // comparing the results finds it without a table here.
    if (DecodeText(EncodeText(*text, encoding), encoding) != *text)
      return "the persons file is in code page 437, which cannot hold " + Quoted(*text);
  }
  return "";
}

std::optional<ExchangeFormat> GuessExchangeFormat(std::string_view fileName, std::string_view text) {
  const auto endsWith = [&](std::string_view ending) {
    return fileName.size() >= ending.size() &&
           UpperCaseAscii(fileName.substr(fileName.size() - ending.size())) == UpperCaseAscii(ending);
  };
  // The name's ending wins over the content and is compared without regard to case.
  if (endsWith(".aaf")) return ExchangeFormat::Aaf;
  if (endsWith(".csv")) return ExchangeFormat::Csv;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view l = text.substr(0, end);
    // The CR has to go before Trim, which would stop at it and leave blanks in front of it.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    l = Trim(l);
    if (l.substr(0, 5) == "#A93:" || l.substr(0, 2) == "#:") return ExchangeFormat::Aaf;
    if (l == CSV_HEADER) return ExchangeFormat::Csv;
    // The first line that is not blank decides: if it fits neither format there is no guess, and
    // later lines are not searched.
    if (!l.empty()) return std::nullopt;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::vector<ImportedPerson> ReadAaf(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!IsUtf8(text)) throw ExchangeError(1, "the file is not UTF-8");
  std::vector<ImportedPerson> persons;
  std::optional<AafPending> pending;
  // Closes a person whose second line never came. It needs pending to be set, and it clears it, so
  // the same person cannot be added twice.
  const auto withoutB93 = [&] {
    ImportedPerson person;
    person.line = pending->line;
    person.refused = "no #B93 line follows: the place and zone are unknown";
    persons.push_back(std::move(person));
    pending.reset();
  };
  int number = 0;
  // Start may equal the size, which yields a final empty line that is skipped below; size + 1 is
  // the value that ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    // A line ends at LF, CR LF or a bare CR.
    const std::size_t end = text.find_first_of("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1
            : text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2
                                                                                 : end + 1;
    // Skipped lines are counted too, so the numbers in errors match the input.
    ++number;
    line = Trim(line);
    // Comments, blank lines and unknown # lines do not touch pending, so they may stand between
    // the two lines of a person.
    if (line.empty() || line.substr(0, 2) == "#:") continue;
    if (line.substr(0, 5) == "#A93:") {
      // A second #A93 line means the earlier person had no #B93 line; that person is refused and
      // the read goes on.
      if (pending) withoutB93();
      std::vector<std::string_view> fields = Split(line.substr(5), ',');
      if (fields.size() != 7)
        throw ExchangeError(number, "#A93 has " + std::to_string(fields.size()) +
                                        " fields; it needs 7 (last name, first name, sex, date, time, place, country)");
      pending = AafPending{number, std::move(fields)};
    } else if (line.substr(0, 5) == "#B93:") {
      if (!pending) throw ExchangeError(number, "#B93 without an #A93 line before it");
      persons.push_back(AafPerson(*pending, number, line.substr(5)));
      pending.reset();
    } else if (line[0] != '#') {
      throw ExchangeError(number, "not an AAF line (#A93:, #B93: or a #: comment): " + Quoted(line.substr(0, 40)));
    }
  }
  if (pending) withoutB93();
  return persons;
}

std::vector<ImportedPerson> ReadCsv(std::string_view text) {
  if (!IsUtf8(text)) throw ExchangeError(1, "the file is not UTF-8");
  const std::vector<CsvRow> rows = SplitCsv(text);
  // Testing for no rows first keeps rows[0] valid. The line test refuses a file that opens with
  // blank lines, since SplitCsv drops those but still counts them.
  if (rows.empty() || rows[0].line != 1 || rows[0].fields.size() != 7 ||
      [&] {
        std::string header;
        // The header is compared after unquoting, so quoted names are accepted, but case and
        // blanks must match exactly.
        for (const std::string& f : rows[0].fields) header += (header.empty() ? "" : ",") + f;
        return header != CSV_HEADER;
      }())
    throw ExchangeError(1, "the first line must be " + std::string(CSV_HEADER));
  std::vector<ImportedPerson> persons;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    if (rows[k].fields.size() != 7)
      throw ExchangeError(rows[k].line, "the row has " + std::to_string(rows[k].fields.size()) + " fields, not 7");
    persons.push_back(CsvPerson(rows[k]));
  }
  return persons;
}

// Warnings are added to the caller's list, which is not cleared, and name the record by its
// position from 1. Records are not checked beforehand; a value that cannot be written becomes *
// and the rest of the record is still written.
std::string WriteAaf(const std::vector<PersonRecord>& records, std::vector<std::string>& warnings) {
  std::string out = "#: Persons exported by Miradone\r\n";
  int number = 0;
  for (const PersonRecord& r : records) {
    ++number;
    const auto warn = [&](const std::string& what) {
      warnings.push_back("record " + std::to_string(number) + " (" + r.nameText + "): " + what + " written as *");
    };
    // The name: the last word is the last name, when the two read back as the name (first + " " +
    // last); else the whole name is the last name.
    const std::string name(Trim(r.nameText));
    const std::size_t blank = name.find_last_of(' ');
    std::string first = blank == std::string::npos ? "*" : std::string(Trim(name.substr(0, blank)));
    std::string last = blank == std::string::npos ? name : name.substr(blank + 1);
    // "Ann Marie Lee" splits into "Ann Marie" and "Lee". With two blanks before the last word the
    // joined parts would have only one, so the whole name goes into the last-name field. A part
    // that is itself "*" would read back as unknown and is not split off either.
    if (blank == std::string::npos || first + " " + last != name || first == "*" || last == "*" ||
        Trim(last) != last) {
      first = "*";
      last = name;
    }
    if (last == "*" || last.empty()) warn("the name");
    // The date as the form splits a loaded one.
    const std::optional<DateAnswer> date = SplitDateText(r.dateText);
    const std::optional<std::pair<int, int>> clock = ClockOfRecord(r);
    std::string dateField = "*", timeField = "*", dayField = "*";
    if (date) {
      // The letter states the calendar outright, so a reader need not work it out from the date.
      dateField = Printf("%d.%d.%d", date->day, date->month, date->year) +
                  (CountedAsJulian(date->day, date->month, date->year) ? "j" : "g");
    } else {
      warn("the date");
    }
    if (clock) timeField = Printf("%d:%02d", clock->first, clock->second);
    else warn("the time");
    const std::optional<double> zone = Decimal(r.zoneText);
    if (!zone) warn("the zone");
    // The Julian day needs all three values; when one is missing it stays * and the other fields
    // are written by themselves.
    if (date && clock && zone) {
      // Undoes the conversion in AafPerson: half a day back from noon to local midnight, then the
      // clock time, then the hours behind Greenwich to reach Universal Time.
      const double day = CalendarJulianDay(date->day, date->month, date->year) - 0.5 +
                         (clock->first * 60 + clock->second) / double(MINUTES_PER_DAY) + *zone / 24;
      // One unit of the sixth decimal is 0.0864 seconds, fine enough for the minute to be found
      // again on reading.
      dayField = Printf("%.6f", day);
    }
    std::string latitude = "*", longitude = "*", zoneField = "*";
    // A text such as -069.00 or -00.00 is written as its place and comes back in the usual form.
    const auto coordinate = [&](const std::string& text, const char* what, char positive, char negative) {
      const std::optional<DegreesMinutes> dm = SplitDegrees(text);
      if (!dm) {
        warn(what);
        return std::string("*");
      }
      // The place is still written, so this is a warning about a changed text and not a lost
      // value: -00.00 goes out as 0s00 and returns as 00.00.
      if (FormText(*dm) != text)
        warnings.push_back("record " + std::to_string(number) + " (" + r.nameText + "): " + what + " " + text +
                           " comes back as " + FormText(*dm));
      return Printf("%d%c%02d", dm->degrees, dm->negative ? negative : positive, dm->minutes);
    };
    latitude = coordinate(r.latitudeText, "the latitude", 'n', 's');
    longitude = coordinate(r.longitudeText, "the longitude", 'w', 'e');
    if (zone) {
      // AAF has whole minutes: a zone such as 3.123456 is not written rounded.
      const long minutes = std::lround(std::fabs(*zone) * 60);
      // Rebuilds the zone from whole minutes to see whether it survives. 5.5 gives 330 minutes and
      // is written 5hw30; 3.123456 gives 187 minutes, about 3.116667, and is written as *.
      const double carried = (*zone < 0 ? -1 : 1) * (minutes / 60.0);
      if (FormatWriteNumber(static_cast<float>(carried)) == FormatWriteNumber(SingleValue(r.zoneText)))
        zoneField = Printf("%ldh%c%02ld", minutes / 60, *zone <= 0 ? 'e' : 'w', minutes % 60);
      else
        warn("the zone");
    }
    out += "#A93:" + last + "," + first + ",*," + dateField + "," + timeField + ",*,*\r\n";
    // Summer time is written as 0 because the zone field already carries the record's full
    // difference from Greenwich; any other figure would be subtracted again by AafPerson.
    out += "#B93:" + dayField + "," + latitude + "," + longitude + "," + zoneField + ",0\r\n";
  }
  return out;
}

// Has no warnings to give: a value that fails the form's checks is written as it stands, and
// ReadCsv judges it if the file is read again.
std::string WriteCsv(const std::vector<PersonRecord>& records) {
  std::string out = std::string(CSV_HEADER) + "\r\n";
  for (const PersonRecord& r : records) {
    // The time as the form shows it, with two decimals (3.2 is 3.20).
    std::string time = r.timeText;
    // Without two decimals 3.2 could be taken for two minutes past three. A time that the form
    // would refuse keeps its own text, since there is no value to format.
    if (Decimal(r.timeText) && CheckTimeAnswer(r.timeText)) time = Printf("%.2f", static_cast<double>(*CheckTimeAnswer(r.timeText)));
    out += CsvField(r.nameText) + "," + CsvField(r.dateText) + "," + CsvField(time) + "," + CsvField(r.amPmText) + "," +
           CsvField(r.zoneText) + "," + CsvField(r.longitudeText) + "," + CsvField(r.latitudeText) + "\r\n";
  }
  return out;
}

}  // namespace miradone

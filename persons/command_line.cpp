/*
 * Turns command-line options into a PersonRecord in the same text forms that the persons file
 * holds. BirthOptions::Take collects one option per call and checks most values at once; after the
 * last argument, Record builds a new person or Over edits a copy of an existing one, both through
 * Apply. The time is settled only in Apply, since its meaning depends on whether an A.M. or P.M.
 * option was also taken. Dates are read in three spellings, checked against the calendar and then
 * passed through the entry form's own check. Refusals are thrown as CommandLineError.
 */
#include "persons/command_line.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

#include "ground/number_format.h"
#include "ground/points.h"
#include "ground/text_encoding.h"

namespace miradone {

namespace {

// Empty text is refused, which lets callers skip a separate test for a missing part.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Reports no errors: callers pass text already known to be digits and at most six of them, which
// an int holds.
int DigitsValue(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// Days in a month of the calendar the date routine reads the date in: Julian before 15 October
// 1582, Gregorian from then on.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so it must already be known to lie in 1 to 12.
  if (month != 2) return DAYS[static_cast<std::size_t>(month - 1)];
  // The change of calendar came in October, so February 1582 is still Julian. 1500 is a leap year
  // by the Julian rule, 1700 is not by the Gregorian one, and 2000 is because 400 divides it.
  const bool gregorian = year > 1582;
  const bool leap = year % 4 == 0 && (!gregorian || year % 100 != 0 || year % 400 == 0);
  return leap ? 29 : 28;
}

// Holds numbers as read, before any range check: 13.45.1990 gives month 13 and day 45, which
// ParseCommandLineDate then refuses.
struct CalendarDate {
  int day = 0, month = 0, year = 0;
};

// The three spellings, read strictly; nothing for any other text.
std::optional<CalendarDate> ReadDate(std::string_view text) {
  auto split = [](std::string_view s, char separator) {
    std::array<std::string_view, 3> parts{};
    std::size_t count = 0, start = 0;
    // Running one step past the last character closes the final part. Empty parts count too, so a
    // doubled space makes four parts and the text is refused.
    for (std::size_t i = 0; i <= s.size(); ++i) {
      if (i == s.size() || s[i] == separator) {
        // A fourth part must be refused before the store below, which would write past the array.
        if (count == 3) return std::optional<std::array<std::string_view, 3>>();
        parts[count++] = s.substr(start, i - start);
        start = i + 1;
      }
    }
    if (count != 3) return std::optional<std::array<std::string_view, 3>>();
    return std::optional(parts);
  };
  // Text that splits into three parts here is judged as this spelling alone; a bad part ends the
  // reading without trying the others.
  if (auto p = split(text, ' ')) {  // DD MON YYYY
    auto [day, month, year] = *p;
    const std::string letters = UpperCaseAscii(month);
    // The abbreviations stand end to end, three letters each, so a real month starts at a multiple
    // of three: SEP at offset 24 gives 24 / 3 + 1 = 9. The length test also shuts out an empty
    // month, which find would report at offset 0.
    const std::size_t found = MONTH_ABBREVIATIONS.find(letters);
    if (day.size() > 2 || !AllDigits(day) || year.size() != 4 || !AllDigits(year) || letters.size() != 3 ||
        found == std::string_view::npos || found % 3 != 0)
      return std::nullopt;
    return CalendarDate{DigitsValue(day), static_cast<int>(found / 3) + 1, DigitsValue(year)};
  }
  if (auto p = split(text, '.')) {  // M.D.YYYY
    auto [month, day, year] = *p;
    if (month.size() > 2 || day.size() > 2 || year.size() != 4 || !AllDigits(month) || !AllDigits(day) ||
        !AllDigits(year))
      return std::nullopt;
    return CalendarDate{DigitsValue(day), DigitsValue(month), DigitsValue(year)};
  }
  if (auto p = split(text, '-')) {  // YYYY-MM-DD
    auto [year, month, day] = *p;
    if (year.size() != 4 || month.size() != 2 || day.size() != 2 || !AllDigits(year) || !AllDigits(month) ||
        !AllDigits(day))
      return std::nullopt;
    return CalendarDate{DigitsValue(day), DigitsValue(month), DigitsValue(year)};
  }
  return std::nullopt;
}

// A decimal number as the command line takes one: an optional sign, digits, at most one point.
bool IsDecimal(std::string_view text) {
  // Accepts "5", "-1", "5." and ".5" but not a lone sign, a lone point or an exponent. A second
  // point ends up in the fraction, where AllDigits refuses it.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return AllDigits(text);
  const std::string_view whole = text.substr(0, point), fraction = text.substr(point + 1);
  return (whole.empty() || AllDigits(whole)) && (fraction.empty() || AllDigits(fraction)) &&
         !(whole.empty() && fraction.empty());
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

DateAnswer ParseCommandLineDate(std::string_view text, std::string_view option) {
  const std::string expected = std::string(option) + " takes a date such as 02 SEP 1990, 9.2.1990 or 1990-09-02";
  const std::optional<CalendarDate> date = ReadDate(text);
  // This test has to precede the next one, because DaysInMonth needs a valid month.
  if (!date || date->month < 1 || date->month > 12 || date->year < 1)
    throw CommandLineError(expected + ", not " + Quoted(text));
  if (date->day < 1 || date->day > DaysInMonth(date->year, date->month))
    throw CommandLineError(std::string(option) + ": " + Quoted(text) + " is not a day of the calendar");
  if (date->year == 1582 && date->month == 10 && date->day >= 5 && date->day <= 14)
    throw CommandLineError(std::string(option) + ": " + Quoted(text) +
                           " did not exist (4 October 1582 was followed by 15 October)");
  // Any accepted spelling is rewritten with a two-digit day, as the form expects it: 9.2.1990
  // becomes "02 SEP 1990".
  char typed[32];
  std::snprintf(typed, sizeof typed, "%02d %.3s %04d", date->day,
                std::string(MonthAbbreviation(date->month)).c_str(), date->year);
  // The form's check has the last word, so a date it refuses is refused here even when the
  // calendar allows it.
  const std::optional<DateAnswer> answer = CheckDateAnswer(typed);
  if (!answer) throw CommandLineError(expected + ", not " + Quoted(text));
  return *answer;
}

int ParseRecordNumber(std::string_view text, std::string_view option) {
  const std::string expected = std::string(option) + " takes a record number from 1 to " +
                               std::to_string(PERSONS_FILE_LIMIT) + ", not " + Quoted(text);
  // The length limit keeps the conversion within an int. Leading zeros are allowed within it, so
  // 000012 is record 12.
  if (!AllDigits(text) || text.size() > 6) throw CommandLineError(expected);
  const int n = DigitsValue(text);
  if (n < 1 || n > PERSONS_FILE_LIMIT) throw CommandLineError(expected);
  return n;
}

BirthOptions::BirthOptions(std::string prefix) : prefix_(std::move(prefix)) {}

bool BirthOptions::Take(int argc, char** argv, int& i) {
  const std::string_view arg = argv[i];
  // With the prefix "--", the argument "--with-name" passes this test but leaves "with-name",
  // which matches no option below. Two sets with different prefixes can therefore be tried in
  // either order.
  if (arg.substr(0, prefix_.size()) != prefix_) return false;
  const std::string_view name = arg.substr(prefix_.size());
  if (name == "am" || name == "pm") {
    bool& flag = name == "am" ? am_ : pm_;
    if (flag) throw CommandLineError(std::string(arg) + " is given more than once");
    flag = true;
    if (am_ && pm_) throw CommandLineError("choose one of " + Option("am") + " and " + Option("pm"));
    return true;
  }
  Value* value = name == "name"        ? &name_
                 : name == "born"      ? &born_
                 : name == "time"      ? &time_
                 : name == "zone"      ? &zone_
                 : name == "longitude" ? &longitude_
                 : name == "latitude"  ? &latitude_
                                       : nullptr;
  // Returning false leaves `i` and the collected options untouched, so the caller can offer the
  // argument elsewhere.
  if (value == nullptr) return false;
  if (value->given) throw CommandLineError(std::string(arg) + " is given more than once");
  if (i + 1 >= argc) throw CommandLineError(std::string(arg) + " needs a value");
  value->given = true;
  // The next argument is the value whatever it starts with, which is how a zone of -1 gets
  // through. `i` is left on the value, so the caller's own step moves past it.
  value->text = argv[++i];
  // Each value is checked at once, so that the first refused one is named.
  if (value == &born_) {
    // Called just for its refusal; Apply parses the text again to get the stored form.
    ParseCommandLineDate(value->text, arg);
  } else if (value == &name_) {
    if (value->text.find_first_not_of(" \t") == std::string::npos)
      throw CommandLineError(std::string(arg) + " takes a name that is not empty");
    if (!IsUtf8(value->text)) throw CommandLineError(std::string(arg) + " takes a name in UTF-8");
  } else if (value == &zone_) {
    // The shape is tested first so that SingleValue is given nothing but a plain decimal number.
    if (!IsDecimal(value->text) || !TimeZoneAccepted(SingleValue(value->text)))
      throw CommandLineError(std::string(arg) + " takes the hours behind Greenwich, -12 to 12 (5 for New York, -1 for Paris), not " +
                             Quoted(value->text));
  } else if (value == &longitude_) {
    if (!IsDecimal(value->text) || !CheckLongitudeAnswer(value->text))
      throw CommandLineError(std::string(arg) + " takes degrees.minutes west of Greenwich as DDD.MM or DD.MM, east negative (074.00, -02.20), not " +
                             Quoted(value->text));
  } else if (value == &latitude_) {
    if (!IsDecimal(value->text) || !CheckLatitudeAnswer(value->text))
      throw CommandLineError(std::string(arg) + " takes degrees.minutes north as DD.MM, south negative (40.43, -33.52), not " +
                             Quoted(value->text));
  }
  // A time arrives here unchecked, because the option that makes it a 12-hour time may still
  // follow.
  return true;
}

bool BirthOptions::Given() const {
  return name_.given || born_.given || time_.given || zone_.given || longitude_.given || latitude_.given || am_ || pm_;
}

// Writes just the fields whose options were given and may throw after changing some of them, so
// callers hand it a record they can afford to lose. `letterAlone` permits an A.M. or P.M. option
// without a time.
void BirthOptions::Apply(PersonRecord& record, bool letterAlone) const {
  if (name_.given) record.nameText = name_.text;
  if (born_.given) record.dateText = ParseCommandLineDate(born_.text, Option("born")).text;
  if (time_.given) {
    const std::string option = Option("time");
    float time = 0;
    std::string letter;
    if (am_ || pm_) {
      // The copy with points in place of colons serves the number test alone; CheckTimeAnswer gets
      // the text as typed.
      std::string text = time_.text;
      for (char& c : text) {
        if (c == ':') c = '.';
      }
      const std::optional<float> t = IsDecimal(text) ? CheckTimeAnswer(time_.text) : std::nullopt;
      if (!t)
        throw CommandLineError(option + " with " + Option(am_ ? "am" : "pm") +
                               " takes the 12-hour time as hours.minutes from 1.00 to 12.59 (2.45 or 2:45), not " +
                               Quoted(time_.text));
      time = *t;
      letter = am_ ? "A" : "P";
    } else {
      const std::string_view t = time_.text;
      // The length test comes first and guards the index and both substrings. Two-digit hours are
      // required, so 9:05 is refused and 09:05 taken.
      const bool shaped = t.size() == 5 && t[2] == ':' && AllDigits(t.substr(0, 2)) && AllDigits(t.substr(3, 2));
      const int hours = shaped ? DigitsValue(t.substr(0, 2)) : -1, minutes = shaped ? DigitsValue(t.substr(3, 2)) : -1;
      if (!shaped || hours > 23 || minutes > 59)
        throw CommandLineError(option + " takes a 24-hour time HH:MM from 00:00 to 23:59, or a 12-hour time with " +
                               Option("am") + " or " + Option("pm") + ", not " + Quoted(time_.text));
      // Hours 0 and 12 both read 12 on the clock face, and the letter tells them apart: 17:05
      // becomes 5.05 with P, 00:05 becomes 12.05 with A.
      const int clockHours = hours % 12 == 0 ? 12 : hours % 12;
      char typed[32];
      std::snprintf(typed, sizeof typed, "%d.%02d", clockHours, minutes);
      // The dereference relies on CheckTimeAnswer taking every time from 1.00 to 12.59, the full
      // range the lines above can produce.
      time = *CheckTimeAnswer(typed);
      letter = hours < 12 ? "A" : "P";
    }
    record.timeText = FormatWriteNumber(time);
    record.amPmText = letter;
  } else if (am_ || pm_) {
    // Only an edit may change the half of the day alone, of a record whose time is a 12-hour one.
    if (!letterAlone || !CheckTimeAnswer(record.timeText))
      throw CommandLineError(Option(am_ ? "am" : "pm") + " goes with " + Option("time"));
    record.amPmText = am_ ? "A" : "P";
  }
  if (zone_.given) record.zoneText = FormatWriteNumber(SingleValue(zone_.text));
  // Coordinates keep their text as given, whereas time and zone are rewritten from their numbers.
  if (longitude_.given) record.longitudeText = longitude_.text;
  if (latitude_.given) record.latitudeText = latitude_.text;
}

PersonRecord BirthOptions::Record() const {
  std::string missing;
  // Gathers all the missing names before throwing, so one message lists them together. The A.M.
  // and P.M. options are not among them, since a 24-hour time needs neither.
  for (auto [value, name] : {std::pair{&name_, "name"}, {&born_, "born"}, {&time_, "time"}, {&zone_, "zone"},
                             {&longitude_, "longitude"}, {&latitude_, "latitude"}}) {
    if (!value->given) missing += (missing.empty() ? "" : ", ") + Option(name);
  }
  if (!missing.empty()) throw CommandLineError("the birth data needs " + missing);
  PersonRecord record;
  Apply(record, false);
  return record;
}

PersonRecord BirthOptions::Over(const PersonRecord& record) const {
  // Working on a copy leaves the caller's record whole if Apply throws.
  PersonRecord changed = record;
  Apply(changed, true);
  return changed;
}

std::string BirthOptionsHelp(std::string_view prefix) {
  const std::string p(prefix);
  // Option name and value fill 17 characters after the prefix on each line, which is why the
  // continuation line is padded by the prefix length plus 17.
  return "  " + p + "name NAME        the person's name\n" +
         "  " + p + "born DATE        birth date: DD MON YYYY, M.D.YYYY or YYYY-MM-DD\n" +
         "  " + p + "time HH:MM       birth time on the 24-hour clock, or with " + p + "am or " + p + "pm\n" +
         "  " + std::string(p.size() + 17, ' ') + "the 12-hour time as 2.45 or 2:45\n" +
         "  " + p + "zone HOURS       hours behind Greenwich (5 for New York, -1 for Paris)\n" +
         "  " + p + "longitude DDD.MM west of Greenwich, east negative (074.00, -02.20)\n" +
         "  " + p + "latitude DD.MM   north, south negative (40.43, -33.52)\n";
}

}  // namespace miradone

// The checks and conversions of the birth-data entry form, free of screen and keyboard.
//
// Each Check... function takes an answer as the line reader returns it (blanks at both ends
// already dropped) and gives the accepted value, or nothing when the form refuses the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace miradone {

// The numeric value of a text as BASIC's VAL gives it: blanks, tabs and line feeds anywhere are
// ignored; an optional sign, digits with at most one point and an optional exponent (E or D) are
// read up to the first character that does not fit; no number at all gives 0.
double TextValue(std::string_view text);
// A value typed or loaded into a single-precision field; out-of-range values become the largest
// single-precision number of their sign, so that nothing downstream sees an infinity.
float SingleValue(std::string_view text);

// A date in the "DD MON YYYY" form with its parts.
struct DateAnswer {
  std::string text;
  int16_t day = 0, month = 0, year = 0;
  bool operator==(const DateAnswer&) const = default;
};

// A typed date (birth date or date of interest): 11 characters "DD MON YYYY", or 8 to 10
// characters "month.day.year", which is rewritten to the DD MON YYYY form.
std::optional<DateAnswer> CheckDateAnswer(std::string_view answer);
// The split of a DD MON YYYY text as a typed 11-character answer and a loaded date get it:
// characters 4 to 6 upper-cased and looked up in MONTH_ABBREVIATIONS, day from characters 1-2,
// year from 8-11. Nothing when the month letters are not found or a part does not fit 16 bits.
std::optional<DateAnswer> SplitDateText(std::string_view text);
// The date-of-interest answer made from the clock's "MM-DD-YYYY".
std::string TodayDateAnswer(std::string_view clockDate);

// Birth time in DD.MM form on the 12-hour clock; ":" may stand for the point. 1 <= t < 13.
std::optional<float> CheckTimeAnswer(std::string_view answer);
// "A" or "P" in either case; gives the upper-cased letter.
std::optional<std::string> CheckAmPmAnswer(std::string_view answer);
// Hours behind Greenwich, -12 .. 12.
bool TimeZoneAccepted(float zone);
// Longitude DDD.MM, west positive, 5 or 6 characters (6 or 7 with the minus sign), below 180.
std::optional<float> CheckLongitudeAnswer(std::string_view answer);
// Latitude DD.MM, south negative, 5 characters (6 with the minus sign), -90 .. 90.
std::optional<float> CheckLatitudeAnswer(std::string_view answer);

// The birth time shown in Greenwich time: hours.minutes on the 12-hour clock and "AM", "PM",
// "AM-NEXT DAY" or "PM-PREV DAY". Any letter other than "A" counts as P.M.
struct GreenwichTime {
  float time = 0;
  std::string amPm;
};
GreenwichTime ComputeGreenwichTime(float birthTime, float zone, std::string_view amPmLetter);

// The longest field the persons file keeps whole: the reader ends a field after 255 characters
// and would take the separator after it for an empty field of its own.
inline constexpr std::size_t PERSONS_FILE_FIELD_MAX = 254;
// A text made fit for one field of the persons file: cut to PERSONS_FILE_FIELD_MAX bytes on a
// character boundary (a byte that is no UTF-8 character counts as one),
// every comma becomes ";" and every double quote "'", so that the field can neither split its
// record nor start a quoted field; a line end or the end-of-file mark (Ctrl-Z) becomes a blank.
// A field with a blank at either end is written in double quotes, so that it reads back whole.
std::string PersonsFileField(std::string_view text);

}  // namespace miradone

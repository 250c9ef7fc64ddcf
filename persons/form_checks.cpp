/*
 * Turns typed or loaded answers into numbers, dates and strings, and signals refusal with an empty
 * optional. Numeric text goes through TextValue, which reads the number at the start and ignores
 * what follows, so the callers add their own tests of length, point position and range. Both typed
 * date forms end in a DateAnswer, with the 11-character one split by SplitDateText. Times and
 * angles stay packed as units.minutes; ComputeGreenwichTime unpacks them only to add the zone.
 * Nothing is kept between calls.
 */
#include "persons/form_checks.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "ground/program_state.h"
#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "compute/angles.h"

namespace miradone {

double TextValue(std::string_view text) {
  // Gather sign, mantissa and exponent while skipping the blanks BASIC ignores.
  bool negative = false;
  std::string whole, fraction, exponent;
  bool exponentNegative = false;
  // The part only ever moves forward, so a second point or a second exponent letter ends the
  // number: 1.2.3 gives 1.2.
  enum { Sign, Whole, Fraction, ExponentSign, Exponent } part = Sign;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    bool digit = c >= '0' && c <= '9';
    // Only the first non-blank character can be a sign. If it is something else, it falls through
    // to be read as the first digit or the point.
    if (part == Sign) {
      part = Whole;
      if (c == '-' || c == '+') {
        negative = c == '-';
        continue;
      }
    }
    if (part == Whole) {
      if (digit) { whole += c; continue; }
      if (c == '.') { part = Fraction; continue; }
    } else if (part == Fraction) {
      if (digit) { fraction += c; continue; }
    } else if (part == ExponentSign) {
      part = Exponent;
      if (c == '-' || c == '+') {
        exponentNegative = c == '-';
        continue;
      }
    }
    if (part == Exponent) {
      if (digit) { exponent += c; continue; }
      break;
    }
    // An exponent letter counts only after at least one digit: 12D3 gives 12000, while E5 stops
    // here and gives 0.
    if ((part == Whole || part == Fraction) && (c == 'E' || c == 'e' || c == 'D' || c == 'd') &&
        !(whole.empty() && fraction.empty())) {
      part = ExponentSign;
      continue;
    }
    break;
  }
  if (whole.empty() && fraction.empty()) return 0;
  // Very long exponents only say "far too large" or "far too small".
  std::size_t firstExponentDigit = exponent.find_first_not_of('0');
  // Leading zeros go first so that the length test below measures magnitude: 0000005 is 5, not a
  // seven-digit exponent. An absent exponent becomes 0.
  exponent = firstExponentDigit == std::string::npos ? "0" : exponent.substr(firstExponentDigit);
  if (exponent.size() > 6) exponent = "999999";
  // The added 0, point and exponent keep the text well formed for from_chars when a part is
  // missing: .5 becomes 0.5e0.
  std::string number = "0" + whole + "." + fraction + "e" + (exponentNegative ? "-" : "") + exponent;
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  // from_chars leaves value untouched when out of range, so the direction has to be worked out
  // here: 1E999 becomes infinity and 1E-999 becomes 0.
  if (error == std::errc::result_out_of_range) {
    bool zeroMantissa = (whole + fraction).find_first_not_of('0') == std::string::npos;
    value = (exponentNegative || zeroMantissa) ? 0.0 : HUGE_VAL;
  } else if (error != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

float SingleValue(std::string_view text) {
  double value = TextValue(text);
  // Clamping comes before the cast because converting a double beyond the float range is undefined
  // behaviour; this also catches the infinity TextValue can return.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

namespace {

// A value rounded to a 16-bit integer (half to even, as BASIC's CINT); nothing when it does not fit.
std::optional<int16_t> Round16(double value) {
  double rounded = std::nearbyint(value);
  // Written as a negated range test so that a NaN is refused too; an infinity from TextValue fails
  // it as well.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

// Start counts from 0. A start past the end gives an empty view, where substr would throw. The
// result points into the caller's text and must not outlive it.
std::string_view Mid(std::string_view text, std::size_t start, std::size_t length) {
  if (start >= text.size()) return {};
  return text.substr(start, length);
}

std::string_view Right(std::string_view text, std::size_t length) {
  return length >= text.size() ? text : text.substr(text.size() - length);
}

}  // namespace

std::optional<DateAnswer> SplitDateText(std::string_view text) {
  std::string upper(text);
  for (std::size_t i = 3; i < 6 && i < upper.size(); ++i) {
    if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
  }
  std::string_view letters = Mid(upper, 3, 3);
  // Needed before the search: find would match an empty view at offset 0 and so report the first
  // month.
  if (letters.size() != 3) return std::nullopt;
  std::size_t found = MONTH_ABBREVIATIONS.find(letters);
  if (found == std::string_view::npos) return std::nullopt;
  // Integer division turns the 1-based position into a month: offset 0 gives 1/3+1 = 1, offset 3
  // gives 4/3+1 = 2, offset 33 gives 34/3+1 = 12.
  int position = static_cast<int>(found) + 1;
  auto day = Round16(TextValue(Mid(upper, 0, 2)));
  auto year = Round16(TextValue(Mid(upper, 7, 4)));
  if (!day || !year) return std::nullopt;
  return DateAnswer{upper, *day, static_cast<int16_t>(position / 3 + 1), *year};
}

std::optional<DateAnswer> CheckDateAnswer(std::string_view answer) {
  std::size_t n = answer.size();
  if (n == 11) {
    if (answer[2] != ' ' && answer[6] != ' ') return std::nullopt;
    // The day range is tested here because SplitDateText only makes sure that the day fits 16
    // bits.
    double day = TextValue(answer.substr(0, 2));
    if (day < 1 || day > 31) return std::nullopt;
    return SplitDateText(answer);
  }
  if (n < 8 || n > 11) return std::nullopt;
  // month.day.year with the points where the lengths of month and day allow them.
  std::size_t firstPoint = answer.find('.');
  // p1 and p2 are 1-based point positions, with 0 for none. For 5.12.1960 they are 2 and 5, so the
  // month is 5, the day 12 and the year the last four characters.
  std::size_t p1 = firstPoint == std::string_view::npos ? 0 : firstPoint + 1;
  std::size_t nextPoint = p1 == 0 ? std::string_view::npos : answer.find('.', p1);
  std::size_t p2 = nextPoint == std::string_view::npos ? 0 : nextPoint + 1;
  if (p1 < 2 || p1 > 4 || p2 < 4 || p2 > 6) return std::nullopt;
  double monthValue = TextValue(answer.substr(0, p1 - 1));
  double dayValue = TextValue(answer.substr(p1, p2 - p1 - 1));
  double yearValue = TextValue(Right(answer, 4));
  if (monthValue < 1 || monthValue > 12 || dayValue < 1 || dayValue > 31) return std::nullopt;
  auto month = Round16(monthValue);
  auto day = Round16(dayValue);
  auto year = Round16(yearValue);
  if (!month || !day || !year || *month > 12) return std::nullopt;
  // The day is padded to two digits so that month and year land in the columns SplitDateText
  // reads.
  std::string text = (dayValue < 10 ? "0" : "") + FormatWriteNumber(static_cast<float>(dayValue)) + " " +
                     std::string(MonthAbbreviation(*month)) + " " +
                     FormatWriteNumber(static_cast<float>(yearValue));
  return DateAnswer{text, *day, *month, *year};
}

std::string TodayDateAnswer(std::string_view clockDate) {
  auto month = Round16(TextValue(Mid(clockDate, 0, 2)));
  std::string answer(Mid(clockDate, 3, 2));
  answer += " ";
  if (month) answer += MonthAbbreviation(*month);
  answer += " ";
  answer += Right(clockDate, 4);
  return answer;
}

std::optional<float> CheckTimeAnswer(std::string_view answer) {
  std::string text(answer);
  for (char& c : text) {
    if (c == ':') c = '.';
  }
  float t = SingleValue(text);
  // 0.30 is refused; the half hour after midnight or noon is entered as 12.30.
  if (t >= 13 || t < 1) return std::nullopt;
  return t;
}

std::optional<std::string> CheckAmPmAnswer(std::string_view answer) {
  std::string upper = UpperCaseAscii(answer);
  if (upper != "A" && upper != "P") return std::nullopt;
  return upper;
}

bool TimeZoneAccepted(float zone) { return !(zone > 12 || zone < -12); }

std::optional<float> CheckLongitudeAnswer(std::string_view answer) {
  float v = SingleValue(answer);
  std::size_t n = answer.size();
  // A minus sign shifts both the allowed lengths and the point by one: 73.58 has it at index 2,
  // -73.58 at index 3, and 122.25 also at index 3.
  if (v >= 0) {
    if (n != 5 && n != 6) return std::nullopt;
    if (answer[n == 5 ? 2 : 3] != '.') return std::nullopt;
  } else {
    if (n != 6 && n != 7) return std::nullopt;
    if (answer[n == 6 ? 3 : 4] != '.') return std::nullopt;
  }
  if (std::fabs(v) >= 180) return std::nullopt;
  return v;
}

std::optional<float> CheckLatitudeAnswer(std::string_view answer) {
  float v = SingleValue(answer);
  std::size_t n = answer.size();
  // The fixed length makes the leading zero compulsory: 05.30 passes and 5.30 does not. Unlike 180
  // in the longitude, 90 itself is accepted.
  if (v >= 0 && (n != 5 || answer[2] != '.')) return std::nullopt;
  if (v < 0 && (n != 6 || answer[3] != '.')) return std::nullopt;
  if (std::fabs(v) > 90) return std::nullopt;
  return v;
}

GreenwichTime ComputeGreenwichTime(float birthTime, float zone, std::string_view amPmLetter) {
  float t = birthTime;
  // On the 12-hour clock 12.15 is a quarter past the start of the half day, so it must count as
  // 0.15 before the zone is added.
  if (Int(birthTime) == 12) t = t - 12;
  int k = 0;
  // Times and zones are typed in whole minutes. Rounding the sum to the minute keeps a value held
  // a little low in binary (1.30 as 1.2999999) from borrowing a whole hour in the floor of
  // DecimalToDm and showing 7.60 for 8.00.
  double hours = DmToDecimal(t) + zone;
  hours = std::nearbyint(hours * 60) / 60;
  float g = static_cast<float>(DecimalToDm(hours));
  // k records the half day reached: 0 the same, 1 the next, 2 the previous. It must be set before
  // g is folded back. For 10.30 P with zone 5, g is 15.30, k becomes 1 and the result is 3.30
  // AM-NEXT DAY.
  if (g >= 12) k = 1;
  if (g < 0) {
    g = g + 12;
    k = 2;
  }
  if (g >= 13) g = g - 12;
  bool am = amPmLetter == "A";
  GreenwichTime result;
  switch (k) {
    case 0: result.amPm = am ? "AM" : "PM"; break;
    case 1: result.amPm = am ? "PM" : "AM-NEXT DAY"; break;
    default: result.amPm = am ? "PM-PREV DAY" : "AM"; break;
  }
  // Undoes the earlier shift for display: 0.15 is shown as 12.15.
  if (Int(g) == 0) g = g + 12;
  result.time = g;
  return result;
}

namespace {

std::string_view CutToFieldLength(std::string_view text) {
  // Whole characters only: a cut inside a UTF-8 sequence would make the file invalid UTF-8 and
  // change how all of it is read. A byte that starts no well-formed sequence counts as one
  // character, as CharacterCount counts it.
  std::size_t end = 0;
  while (end < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[end]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > 1 && !IsUtf8(text.substr(end, length))) length = 1;
    // A character that would cross the limit is left out whole: with 253 bytes taken, a two-byte
    // character ends the cut at 253.
    if (end + length > PERSONS_FILE_FIELD_MAX) break;
    end += length;
  }
  return text.substr(0, end);
}

}  // namespace

std::string PersonsFileField(std::string_view text) {
  std::string field(CutToFieldLength(text));
  // Each replacement is one byte for one byte, so the cut length holds, and bytes of multi-byte
  // UTF-8 characters never equal these ASCII values.
  for (char& c : field) {
    if (c == ',') c = ';';
    else if (c == '"') c = '\'';
    else if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';  // line ends and the end-of-file mark
  }
  // The reader drops blanks at the ends of a field unless it stands in quotes.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // The quotes go on after the loop, which would otherwise turn them into apostrophes. The empty
  // test comes first because front and back are undefined on an empty string.
  if (!field.empty() && (blank(field.front()) || blank(field.back()))) field = '"' + field + '"';
  return field;
}

}  // namespace miradone

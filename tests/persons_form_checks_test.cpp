// The entry form's answer checks, Greenwich time display and VAL, case by case.
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

#include "persons/form_checks.h"

namespace miradone {
namespace {

// Tables of typed answers and expected results drive the entry form's checks, with an empty
// optional standing for a refused answer. Dates, clock times and coordinates go in as text, and
// each accepted one must come back in its stored form. The Greenwich cases start from a time, a
// half-day letter and a zone that are already numbers. The last tests cover reading numbers out of
// free text and making a field fit for the persons file.
struct DateCase {
  const char* answer;
  std::optional<DateAnswer> expected;
};

// Eleven characters are read as day, month letters and year, shorter answers as month.day.year, so
// 3.4.1957 is 4 March. Both forms must yield the same kind of text and the same three numbers.
TEST(PersonsFormChecks, DateAnswers) {
  const DateCase cases[] = {
      {"9.26.1936", DateAnswer{"26 SEP 1936", 26, 9, 1936}},
      {"3.4.1957", DateAnswer{"04 MAR 1957", 4, 3, 1957}},
      {"12.6.1967", DateAnswer{"06 DEC 1967", 6, 12, 1967}},
      {"11.29.1981", DateAnswer{"29 NOV 1981", 29, 11, 1981}},
      {"02 SEP 1990", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"02 sep 1990", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"02/SEP 1990", DateAnswer{"02/SEP 1990", 2, 9, 1990}},  // one blank separator is enough
      {"02 SEP/1990", DateAnswer{"02 SEP/1990", 2, 9, 1990}},
      {"31 FEB 1990", DateAnswer{"31 FEB 1990", 31, 2, 1990}},  // month length not checked
      {"01 JAN 0005", DateAnswer{"01 JAN 0005", 1, 1, 5}},
      {"15 dEc 2024", DateAnswer{"15 DEC 2024", 15, 12, 2024}},
      {"02-SEP-1990", std::nullopt},
      {"32 JAN 1990", std::nullopt},
      {"00 JAN 1990", std::nullopt},
      {"02 XYZ 1990", std::nullopt},
      {"2 SEP 1990", std::nullopt},    // 10 characters: taken as dotted, no points
      {"13.1.1990", std::nullopt},     // month 13
      {"0.1.1990", std::nullopt},      // p1 = 2 but month 0
      {"1.32.1990", std::nullopt},     // day 32
      {"1.0.19900", std::nullopt},     // day 0
      {"1990.1.1", std::nullopt},      // first point at 5
      {"1.11990.1", std::nullopt},     // second point at 8
      {".1.11990", std::nullopt},      // first point at 1
      {"1.1.1990", DateAnswer{"01 JAN 1990", 1, 1, 1990}},
      {"1.1.19900", DateAnswer{"01 JAN 9900", 1, 1, 9900}},  // the year is the last four characters
      {"1.1.90", std::nullopt},        // too short
      {"", std::nullopt},
      {"02 SEP 19900", std::nullopt},  // 12 characters
      {"9.26.1E99", std::nullopt},     // a year beyond 16 bits
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(CheckDateAnswer(c.answer), c.expected);
  }
}

// Dotted dates are refused here, though CheckDateAnswer takes the same 9.26.1936 as 26 SEP 1936.
TEST(PersonsFormChecks, LoadedDateNeedsMonthLetters) {
  EXPECT_EQ(SplitDateText("02 SEP 1990"), (DateAnswer{"02 SEP 1990", 2, 9, 1990}));
  EXPECT_EQ(SplitDateText("30 aug 1947"), (DateAnswer{"30 AUG 1947", 30, 8, 1947}));
  EXPECT_EQ(SplitDateText("9.26.1936"), std::nullopt);
  EXPECT_EQ(SplitDateText(""), std::nullopt);
  EXPECT_EQ(SplitDateText("02 SE"), std::nullopt);
  EXPECT_EQ(SplitDateText("02 SEP 9E99"), std::nullopt);
}

TEST(PersonsFormChecks, TodayFromTheClock) {
  EXPECT_EQ(TodayDateAnswer("12-21-1992"), "21 DEC 1992");
  EXPECT_EQ(TodayDateAnswer("01-05-2031"), "05 JAN 2031");
  // The clock gives month-day-year with hyphens. The rebuilt text has to pass the form's own date
  // check, so 07-04-2026 must come out as day 4, month 7.
  EXPECT_EQ(CheckDateAnswer(TodayDateAnswer("07-04-2026")), (DateAnswer{"04 JUL 2026", 4, 7, 2026}));
}

// Times are hours.minutes held as a decimal number: 2:45 becomes 2.45, not 2.75. The hour runs
// from 1 to 12, so 0.30 and 13.00 fall outside.
TEST(PersonsFormChecks, TimeAnswers) {
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"2:45", 2.45f}, {"2.45", 2.45f}, {"12:17", 12.17f}, {"12.30", 12.30f}, {"1", 1.0f},
      {"12.59", 12.59f}, {"13.00", std::nullopt}, {"0.30", std::nullopt}, {"", std::nullopt},
      {"noon", std::nullopt}, {"-5", std::nullopt}, {"12.99", 12.99f},  // minutes are not checked
  };
  for (const auto& [answer, expected] : cases) {
    SCOPED_TRACE(answer);
    // The comparison is exact, so the parsed float must equal the literal bit for bit, not just
    // nearly.
    EXPECT_EQ(CheckTimeAnswer(answer), expected);
  }
}

TEST(PersonsFormChecks, AmPmAnswers) {
  EXPECT_EQ(CheckAmPmAnswer("A"), "A");
  EXPECT_EQ(CheckAmPmAnswer("a"), "A");
  EXPECT_EQ(CheckAmPmAnswer("p"), "P");
  for (const char* refused : {"", "AM", "P.M.", "X", "0"}) {
    EXPECT_EQ(CheckAmPmAnswer(refused), std::nullopt) << refused;
  }
}

TEST(PersonsFormChecks, TimeZones) {
  // Both ends of the range are accepted. These values have exact float forms, so rounding cannot
  // blur the limit.
  for (float accepted : {12.0f, -12.0f, 0.0f, 5.0f, -5.5f}) EXPECT_TRUE(TimeZoneAccepted(accepted)) << accepted;
  for (float refused : {12.5f, -12.5f, 24.0f}) EXPECT_FALSE(TimeZoneAccepted(refused)) << refused;
}

// Two minute digits and at least two degree digits are required: -00.37 passes and -0.37 does not.
// 179.59 is accepted, but 180.00 is refused with either sign.
TEST(PersonsFormChecks, Longitudes) {
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"122.07", 122.07f}, {"74.20", 74.20f},    {"-14.40", -14.40f},     {"-00.37", -0.37f},
      {"-113.45", -113.45f}, {"179.59", 179.59f}, {"00.00", 0.0f},
      {"74.2", std::nullopt}, {"-0.37", std::nullopt}, {"12.345", std::nullopt}, {"180.00", std::nullopt},
      {"-180.00", std::nullopt}, {"1234.5", std::nullopt}, {"-1.2345", std::nullopt},
      {"", std::nullopt}, {"0122.07", std::nullopt},
  };
  for (const auto& [answer, expected] : cases) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(CheckLongitudeAnswer(answer), expected);
  }
}

// Unlike longitude, the limit itself is allowed: 90.00 passes on both sides and -90.01 does not.
// The degrees always take two digits.
TEST(PersonsFormChecks, Latitudes) {
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"06.40", 6.40f}, {"41.52", 41.52f}, {"-03.42", -3.42f}, {"90.00", 90.0f}, {"-90.00", -90.0f},
      {"6.40", std::nullopt}, {"-3.42", std::nullopt}, {"91.00", std::nullopt}, {"-90.01", std::nullopt},
      {"041.5", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [answer, expected] : cases) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(CheckLatitudeAnswer(answer), expected);
  }
}

// The time is hours.minutes but the zone is decimal hours, positive to the west, so -5.5 means
// five hours thirty minutes east. The expected label carries the change of day as well as the half
// of the day.
struct GreenwichCase {
  float time;
  const char* amPm;
  float zone;
  float gmtTime;
  const char* gmtAmPm;
};

// The zone is added on a clock where 12 A.M. is midnight: 8 P.M. plus 5 hours is 1 A.M. the next
// day. For 9.15 A.M. at -5.5, 9h15m less 5h30m leaves 3h45m, written 3.45.
TEST(PersonsFormChecks, GreenwichDisplay) {
  const GreenwichCase cases[] = {
      {8.00f, "P", 5, 1.00f, "AM-NEXT DAY"},
      {12.30f, "A", -1, 11.30f, "PM-PREV DAY"},  // borrow: -0.70 + 12
      {12.30f, "A", 0, 12.30f, "AM"},
      {7.30f, "A", 5, 12.30f, "PM"},
      {2.45f, "P", 5, 7.45f, "PM"},
      {1.00f, "P", -3, 10.00f, "AM"},            // 1 P.M. three hours east: 10 A.M.
      {9.15f, "A", -5.5f, 3.45f, "AM"},
      {2.00f, "A", -5.5f, 8.30f, "PM-PREV DAY"},  // 2 A.M. in India: 8:30 P.M. the evening before
      {11.50f, "P", 2, 1.50f, "AM-NEXT DAY"},
      {6.40f, "A", 0, 6.40f, "AM"},
      {1.30f, "A", -5.5f, 8.00f, "PM-PREV DAY"},  // 1.30 is held as 1.2999999: no hour lost
      {4.30f, "P", -10, 6.30f, "AM"},             // 4:30 P.M. in Sydney: 6:30 A.M. the same day
      {12.59f, "P", -0.5f, 12.29f, "PM"},
  };
  for (const GreenwichCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + c.amPm + " zone " + std::to_string(c.zone));
    GreenwichTime g = ComputeGreenwichTime(c.time, c.zone, c.amPm);
    // One minute is 0.01 in this form, so the tolerance absorbs float rounding yet still catches a
    // result one minute off.
    EXPECT_NEAR(g.time, c.gmtTime, 1e-4);
    EXPECT_EQ(g.amPm, c.gmtAmPm);
  }
}

// Blanks are skipped even between digits, and reading stops at the first character that cannot
// continue the number: 1615 198th gives 1615198. Text with no number gives 0, and D marks an
// exponent as E does.
TEST(PersonsFormChecks, TextValueAsBasicReadsIt) {
  const std::pair<const char*, double> cases[] = {
      {"2.45", 2.45},  {"-.5", -0.5},       {" 1615 198th Street N.E.", 1615198}, {"12:17", 12},
      {"1E2", 100},    {"1d2", 100},        {"+3", 3},    {"abc", 0},  {"", 0},
      {".", 0},        {"-", 0},            {"02 SEP", 2}, {"5.", 5},  {"2.5E-1", 0.25},
      {"1E", 1},       {"0e99999999999", 0}, {"1e-99999999999", 0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_DOUBLE_EQ(TextValue(text), expected) << text;
  }
  // Only a huge result is asked of the double, whereas the single-precision value must stop at the
  // largest finite float and keep its sign.
  EXPECT_GT(TextValue("1e400"), 1e300);
  EXPECT_EQ(SingleValue("1e400"), FLT_MAX);
  EXPECT_EQ(SingleValue("-1e99"), -FLT_MAX);
}

TEST(PersonsFormChecks, FieldsCannotSplitARecord) {
  EXPECT_EQ(PersonsFileField("SMITH, JOHN"), "SMITH; JOHN");
  EXPECT_EQ(PersonsFileField("\"AL\" O\"BRIEN"), "'AL' O'BRIEN");
  EXPECT_EQ(PersonsFileField("JOHN SMITH"), "JOHN SMITH");
  // The literal is split because B is a hex digit and would otherwise be taken into the \x1A
  // escape.
  EXPECT_EQ(PersonsFileField("A\x1A" "B\rC\nD"), "A B C D");
  EXPECT_EQ(PersonsFileField(std::string(300, 'N')), std::string(254, 'N'));
  // Blanks at the ends would be dropped by the reader: such a field is written in quotes.
  EXPECT_EQ(PersonsFileField(" 20SEP 1990"), "\" 20SEP 1990\"");
  EXPECT_EQ(PersonsFileField("JOHN\t"), "\"JOHN\t\"");
  // The line feed becomes a blank first, and that trailing blank then calls for the quotes. The
  // tab above is kept as it is.
  EXPECT_EQ(PersonsFileField("JOHN\n"), "\"JOHN \"");
}

}  // namespace
}  // namespace miradone

// Fixed number formats, PRINT number texts and the numbers of NAMES.FIL.
#include <gtest/gtest.h>

#include "ground/number_format.h"

namespace miradone {
namespace {

// The value is a double, so a row written as 2.45f is widened and keeps its single-precision
// error, about 2.45000005, which the rounding has to absorb.
struct FixedCase {
  const char* format;
  double value;
  const char* text;
};

TEST(FormatFixedTest, RightAlignedRoundedWithLeadingZero) {
  // Negative rows show how the sign competes for the places before the point. In "##.##" -0.5 has
  // room for both sign and zero, "-0.50"; in "###.##" 122.07 fills the three places, so -122.07 no
  // longer fits and gets the percent sign.
  const FixedCase cases[] = {
      {"##", 5, " 5"},
      {"##", 29, "29"},
      {"##", 0, " 0"},
      {"##", 7.5, " 8"},  // a half rounds away from zero
      {"##", 7.49, " 7"},
      {"##", -5, "-5"},
      {"##", -0.4, " 0"},  // rounds to zero: no sign
      {"#.#", 0.5, "0.5"},
      {"#.#", 0.25, "0.3"},
      {"#.#", 0.05, "0.1"},  // 0.05 is stored just above a half
      {"#.#", 0.15, "0.1"},  // 0.15 and 2.675 just below: their exact digits count
      {"##.##", 2.675, " 2.67"},
      {"#.#", 0.9999999999999999, "1.0"},
      {"#.#", 3.14159, "3.1"},
      {"#.#", 0, "0.0"},
      {"#.#", -0.5, "-.5"},  // the minus sign takes the place of the 0
      {"##.#", 12.34, "12.3"},
      {"##.#", 0.96, " 1.0"},
      {"##.#", -1.25, "-1.3"},
      {"##.##", 2.45, " 2.45"},
      {"##.##", 0.5, " 0.50"},
      {"##.##", 12.17, "12.17"},
      {"##.##", 0.125, " 0.13"},
      {"##.##", -0.5, "-0.50"},
      {"##.##", -0.001, " 0.00"},
      {"##.##", 9.999, "10.00"},
      {"##.##", 2.45f, " 2.45"},  // single-precision values as stored
      {"###.##", 40.43f, " 40.43"},
      {"###.##", -33.52f, "-33.52"},
      {"###.##", 122.07f, "122.07"},
      {"###.##", -122.07f, "%-122.07"},
      {"###.##", 0.07f, "  0.07"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.format, c.value), c.text) << c.format << " " << c.value;
  }
}

// Whether a value fits is decided on its rounded text, sign included: 9.96 in "#.#" becomes 10.0,
// which needs two places before the point where the format has one.
TEST(FormatFixedTest, TooWideValuesArePrintedWholeAfterAPercentSign) {
  const FixedCase cases[] = {
      {"##", 123, "%123"},
      {"##", -15, "%-15"},
      {"##", 99.5, "%100"},  // the rounding makes it too wide
      {"#.#", 9.96, "%10.0"},
      {"#.#", -1.5, "%-1.5"},
      {"##.##", 123.456, "%123.46"},
      {"##.##", -12.5, "%-12.50"},
      {"###.##", 1000, "%1000.00"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.format, c.value), c.text) << c.format << " " << c.value;
  }
}

TEST(FormatFixedTest, WidthIsTheFormatsUnlessOverflowing) {
  for (const char* format : {"#.#", "##", "##.#", "##.##", "###.##"}) {
    // Quarter steps are exact in binary, so the loop reaches 9.75 without drift. That is the last
    // step that fits "#.#", as 9.8; at 10 the percent sign would lengthen the text.
    for (double value = -0.75; value <= 9.75; value += 0.25) {
      EXPECT_EQ(FormatFixed(format, value).size(), std::string_view(format).size()) << format << " " << value;
    }
  }
}

struct SingleCase {
  float value;
  const char* write;
};

// The rows mark where the exponent form takes over. Seven digits stay plain, 9999999, while 1e7f
// turns into 1E+07; below one, .0000001 still fits seven decimals but 1.5e-7f would need eight.
// Longer values are rounded to seven digits, as 12345678 to 1.234568E+07.
const SingleCase SINGLE_CASES[] = {
    {2.45f, "2.45"},
    {1.30f, "1.3"},
    {10.00f, "10"},
    {-0.5f, "-.5"},
    {0, "0"},
    {-0.0f, "0"},
    {5, "5"},
    {-5, "-5"},
    {0.5f, ".5"},
    {12.17f, "12.17"},
    {74.00f, "74"},
    {40.43f, "40.43"},
    {-33.52f, "-33.52"},
    {122.07f, "122.07"},
    {5.30f, "5.3"},
    {-12, "-12"},
    {0.1f, ".1"},
    {1.0f / 3, ".3333333"},
    {2.0f / 3, ".6666667"},
    {1234567, "1234567"},
    {9999999, "9999999"},
    {12345678, "1.234568E+07"},
    {1e7f, "1E+07"},
    {16777216, "1.677722E+07"},
    {0.001f, ".001"},
    {1e-7f, ".0000001"},
    {1.5e-7f, "1.5E-07"},
    {1e-8f, "1E-08"},
    {3.4e38f, "3.4E+38"},
    {99999.99f, "99999.99"},
};

TEST(FormatNumberTextTest, WriteForm) {
  for (const SingleCase& c : SINGLE_CASES) EXPECT_EQ(FormatWriteNumber(c.value), c.write) << c.value;
}

TEST(FormatNumberTextTest, PrintFormHasSignPlaceAndTrailingBlank) {
  for (const SingleCase& c : SINGLE_CASES) {
    // The expected PRINT text is built from the WRITE text: a minus already fills the sign place,
    // otherwise a blank does. So ".5" becomes " .5 " and "-.5" becomes "-.5 ".
    const std::string sign = c.write[0] == '-' ? "" : " ";
    EXPECT_EQ(FormatPrintNumber(c.value), sign + c.write + " ") << c.value;
  }
  // The record numbers of the persons list.
  EXPECT_EQ(FormatPrintNumber(1), " 1 ");
  EXPECT_EQ(FormatPrintNumber(20), " 20 ");
}

}  // namespace
}  // namespace miradone

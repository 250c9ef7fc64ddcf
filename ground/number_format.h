// Number texts as the reports, lists and the persons file show them.
#pragma once

#include <string>
#include <string_view>

namespace miradone {

// A number in a fixed format made of '#' digit positions and at most one '.': "#.#", "##",
// "##.#", "##.##", "###.##". The value is rounded to the decimals shown (a half away from zero,
// on the exact binary value), right-aligned and blank-filled on the left; below 1 a 0 stands
// before the point when there is room for it; a negative value needs one digit position for its
// minus sign ("#.#" of -0.5 is "-.5", "##.##" of -0.5 is "-0.50"). A value that rounds to zero
// shows no sign. A value too wide for its positions is written whole after a "%", with the
// decimals of the format: "##" of 123 is "%123", "##.##" of -12.5 is "%-12.50". The result is
// as wide as the format, or wider only after a "%".
std::string FormatFixed(std::string_view format, double value);

// A single-precision number as PRINT shows it: a blank (or "-") for the sign, the digits, one
// trailing blank. At most seven significant digits, no zero before the point, no trailing zeros:
// 5 is " 5 ", -2.5 is "-2.5 ", 0.5 is " .5 ". A value that needs more than seven digits without
// an exponent is shown with one: 1E+07, 1.234568E+07, 1E-08.
std::string FormatPrintNumber(float value);

// A single-precision number as WRITE # writes it into NAMES.FIL: the digits of FormatPrintNumber
// without the blanks: 2.45 is "2.45", 1.30 is "1.3", 10.00 is "10", -0.5 is "-.5", 0 is "0".
std::string FormatWriteNumber(float value);

}  // namespace miradone

/*
 * Turns a float into short decimal text, with the layout chosen by magnitude; PrintNumber builds
 * on WriteNumber and adds the blanks around it.
 */
#include "persons/number_text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace miradone::persons_detail {

std::string WriteNumber(float value) {
  if (value == 0) return "0";
  char buffer[64];
  double v = value;
  double magnitude = std::fabs(v);
  if (magnitude >= 1e7 || magnitude < 1e-7) {
    std::snprintf(buffer, sizeof buffer, "%.6E", v);
    std::string text(buffer);
    std::size_t e = text.find('E');
    // Zeros are stripped from the mantissa alone, so 1.500000E+07 becomes 1.5E+07 with its
    // exponent whole.
    std::string mantissa = text.substr(0, e), exponent = text.substr(e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    return mantissa + exponent;
  }
  std::snprintf(buffer, sizeof buffer, "%.7g", v);
  std::string text(buffer);
  // Without a point the trailing zeros are part of the value: 100 must stay 100.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text;
}

std::string PrintNumber(float value) {
  std::string text = WriteNumber(value);
  return (value < 0 ? "" : " ") + text + " ";
}

}  // namespace miradone::persons_detail

#include "ground/number_format.h"

#include <cmath>
#include <cstdio>

namespace miradone {

namespace {

// The exact decimal expansion of a finite magnitude: integer digits and fraction digits.
struct ExactDecimal {
  std::string digits;  // integer digits followed by fraction digits, no point
  int pointAt;         // number of integer digits
};

ExactDecimal Expand(double magnitude) {
  // Every double has a finite decimal expansion of at most 1074 fraction digits.
  char buffer[1500];
  std::snprintf(buffer, sizeof buffer, "%.1074f", magnitude);
  std::string text = buffer;
  const std::size_t point = text.find('.');
  return {text.substr(0, point) + text.substr(point + 1), static_cast<int>(point)};
}

// The number of binary fraction digits of a finite magnitude, which is also the number of its
// decimal fraction digits.
int FractionBits(double magnitude) {
  if (magnitude == 0) return 0;
  int exponent;
  double mantissa = std::frexp(magnitude, &exponent);  // magnitude = mantissa * 2^exponent
  int bits = -exponent;
  while (mantissa != std::floor(mantissa)) {  // exact: doubling a double is exact
    mantissa = mantissa * 2;
    ++bits;
  }
  return bits < 0 ? 0 : bits;
}

// The same digits as Expand up to `fractionDigits` + 1 fraction digits, where the rest may be
// cut short. A rounded expansion with some more digits has those digits exact unless its
// rounding carried into them, which leaves only zeros behind them; then the whole expansion
// (unless the magnitude has no more fraction digits than were printed, all of them exact).
ExactDecimal ExpandTo(double magnitude, int fractionDigits) {
  constexpr int MORE = 20;
  if (fractionDigits < 0 || fractionDigits > 40 || !(magnitude < 1e30)) return Expand(magnitude);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits + MORE, magnitude);
  std::string text = buffer;
  const std::size_t point = text.find('.');
  const std::size_t checked = point + 1 + static_cast<std::size_t>(fractionDigits) + 1;
  if (text.find_first_not_of('0', checked) == std::string::npos && FractionBits(magnitude) > fractionDigits + MORE) {
    return Expand(magnitude);
  }
  return {text.substr(0, point) + text.substr(point + 1), static_cast<int>(point)};
}

// Keeps the first `keep` digits, rounding a half up on the digits dropped; a carry out of the
// first digit prepends a "1" (and moves the point one place to the right).
void RoundAt(ExactDecimal& d, int keep) {
  if (keep < 0) keep = 0;
  const bool up = static_cast<std::size_t>(keep) < d.digits.size() && d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep), '0');
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
  if (i >= 0) {
    ++d.digits[static_cast<std::size_t>(i)];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    ++d.pointAt;
  }
}

// The digits of a single-precision value as PRINT and WRITE # show them, without blanks.
std::string SingleDigits(float value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  ExactDecimal d = Expand(std::fabs(static_cast<double>(value)));
  // Drop the leading zeros, counting the decimal exponent: value = 0.DIGITS * 10^exponent.
  std::size_t first = d.digits.find_first_not_of('0');
  int exponent = d.pointAt - static_cast<int>(first);
  d.digits.erase(0, first);
  d.pointAt = static_cast<int>(d.digits.size());  // only the digit string matters from here
  RoundAt(d, 7);
  if (d.digits.size() > 7) {  // the rounding carried: 9999999.5 becomes 1000000(0)
    d.digits.resize(7);
    ++exponent;
  }
  const std::size_t last = d.digits.find_last_not_of('0');
  d.digits.resize(last + 1);
  const int n = static_cast<int>(d.digits.size());

  std::string text = value < 0 ? "-" : "";
  if (exponent > 0 && exponent <= 7) {
    if (n <= exponent) {
      text += d.digits + std::string(static_cast<std::size_t>(exponent - n), '0');
    } else {
      text += d.digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
              d.digits.substr(static_cast<std::size_t>(exponent));
    }
  } else if (exponent <= 0 && n - exponent <= 7) {
    text += "." + std::string(static_cast<std::size_t>(-exponent), '0') + d.digits;
  } else {
    const int scale = exponent - 1;
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", scale < 0 ? '-' : '+', std::abs(scale));
    text += d.digits.substr(0, 1) + (n > 1 ? "." + d.digits.substr(1) : "") + power;
  }
  return text;
}

}  // namespace

std::string FormatFixed(std::string_view format, double value) {
  const std::size_t point = format.find('.');
  const int positions = static_cast<int>(point == std::string_view::npos ? format.size() : point);
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  const int width = static_cast<int>(format.size());

  if (!std::isfinite(value)) return "%" + SingleDigits(static_cast<float>(value));

  ExactDecimal d = ExpandTo(std::fabs(value), decimals);
  RoundAt(d, d.pointAt + decimals);
  std::string whole = d.digits.substr(0, static_cast<std::size_t>(d.pointAt));
  const std::string fraction = d.digits.substr(static_cast<std::size_t>(d.pointAt));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));  // "" below 1
  const bool negative = value < 0 && d.digits.find_first_not_of('0') != std::string::npos;
  const std::string sign = negative ? "-" : "";
  const std::string tail = decimals > 0 ? "." + fraction : "";

  std::string text;
  if (!whole.empty()) {
    text = sign + whole + tail;
    if (static_cast<int>((sign + whole).size()) > positions) return "%" + text;
  } else if (static_cast<int>(sign.size()) + 1 <= positions) {
    text = sign + "0" + tail;
  } else if (static_cast<int>(sign.size()) <= positions && decimals > 0) {
    text = sign + tail;  // no room for the 0 before the point
  } else {
    return "%" + sign + "0" + tail;
  }
  return std::string(static_cast<std::size_t>(width - static_cast<int>(text.size())), ' ') + text;
}

std::string FormatPrintNumber(float value) {
  const std::string digits = SingleDigits(value);
  return (digits.front() == '-' ? "" : " ") + digits + " ";
}

std::string FormatWriteNumber(float value) { return SingleDigits(value); }

}  // namespace miradone

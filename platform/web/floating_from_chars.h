// Included in every file of the web build: emscripten's C++ library (libc++ 14) has no
// std::from_chars for float and double. These take decimal text (the "general" format, which
// is all the program parses) through the C library's correctly rounded strtof and strtod, and
// report overflow and underflow to zero as result_out_of_range, as from_chars does.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace std {

template <typename Real>
inline from_chars_result miradone_floating_from_chars(const char* first, const char* last, Real& value) {
  const string text(first, last);
  if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')))
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  Real v;
  if constexpr (sizeof(Real) == sizeof(float)) v = strtof(text.c_str(), &end);
  else v = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (isinf(v) || v == 0)) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return miradone_floating_from_chars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return miradone_floating_from_chars(first, last, value);
}

}  // namespace std

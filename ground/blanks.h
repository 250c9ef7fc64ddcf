// Blanks at the ends of a text.
#pragma once

#include <string_view>

namespace miradone {

// `text` without its leading blanks / trailing blanks (only ' ' counts as a blank).
inline std::string_view TrimLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

inline std::string_view TrimTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// `text` without the blanks at either end.
inline std::string_view TrimBlanks(std::string_view text) { return TrimLeadingBlanks(TrimTrailingBlanks(text)); }

}  // namespace miradone

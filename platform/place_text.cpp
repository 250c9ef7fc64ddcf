/*
 * Turns place text from UTF-8 into code page 437 for the PC screen. Text that passes the strict
 * check goes through one character at a time, and one without a CP437 byte is spelled out by
 * PlainLetters. Text that fails the check goes whole to Utf8ToCp437.
 */
#include <string>
#include <string_view>

#include "platform/place_search.h"
#include "platform/place_table.h"
#include "platform/text_screen.h"

namespace miradone {

namespace {

// Whether the bytes are well-formed UTF-8 without a NUL: no overlong form, no surrogate, nothing
// beyond U+10FFFF.
bool IsWellFormedUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0) return false;
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    char32_t u, least;
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; u = b & 0x1F; least = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; u = b & 0x0F; least = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; u = b & 0x07; least = 0x10000; }
    else return false;
    // The last byte needed is at i + extra, so a lone C3 at the end fails here before it is read
    // past.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      u = (u << 6) | (c & 0x3F);
    }
    // E0 80 80 decodes to 0, below its least of 0x800, and is refused as overlong.
    if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string PlaceTextCp437(std::string_view utf8) {
  if (!IsWellFormedUtf8(utf8)) return Utf8ToCp437(utf8);
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    // DecodeUtf8 moves i past the character, so start to i spans its bytes.
    const uint8_t c = UnicodeToCp437(DecodeUtf8(utf8, i));
    if (c != 0) out += static_cast<char>(c);
    else out += PlainLetters(utf8.substr(start, i - start));
  }
  return out;
}

}  // namespace miradone

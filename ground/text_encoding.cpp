/*
 * Tells UTF-8 from code page 437 and converts between the two for files and the text screen.
 * Detection runs ScanUtf8 over the bytes, either on a whole text or piece by piece through
 * EncodingDetector, which carries a cut sequence over to the next piece. Conversion for the screen
 * goes character by character: ScreenText decodes each one, and ScreenCharacter looks for an exact
 * CP437 form, then a plain letter, then a similar punctuation mark.
 */
#include "ground/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "platform/text_screen.h"

namespace miradone {

namespace {

// The nearest CP437 character of the letters U+00C0..U+024F and U+1E00..U+1EFF that CP437 lacks
// (the letter without its marks); '?' where there is none or CP437 has the letter itself.
constexpr std::string_view LATIN_NEAREST =
    "AAAA????E?EEIIIID?OOOO?xOUUU?Y?????a?????????????????o??o????y??"  // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"  // U+0100
    "lLlNnNnNn?NnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"  // U+0140
    "bB?????????????????????I????????Oo?????????????Uu???????????????"  // U+0180
    "?????????????AaIiOoUuUuUuUuUu?AaAa\222\221??GgKkOoOo??j???Gg??NnAa\222\221??"  // U+01C0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??Hh??????AaEeOoOoOoOoYy????????????"  // U+0200
    "????????????????";                                                 // U+0240
// Indexed by code point minus U+1E00, so a character added or dropped in the middle would shift
// every letter after it.
constexpr std::string_view LATIN_ADDITIONAL_NEAREST =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"  // U+1E00
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"  // U+1E40
    "WwWwWwWwWwXxXxYyZzZzZzhtwy??????AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"  // U+1E80
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy??????";  // U+1EC0

char Punctuation(char32_t u) {
  switch (u) {
    case 0x00A6: return '|';
    case 0x00A8: case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x00A9: return 'C';
    case 0x00AE: return 'R';
    case 0x00AF: case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212:
      return '-';
    case 0x00B3: return '3';
    case 0x00B9: return '1';
    case 0x00B4: case 0x2018: case 0x2019: case 0x201B: case 0x2032: return '\'';
    case 0x00B8: case 0x201A: return ',';
    case 0x2039: return '<';
    case 0x203A: return '>';
    default: return '?';
  }
}

}  // namespace

namespace {

// CutShort is kept apart from Invalid so that a block ending inside a character does not condemn
// the whole file.
enum class Scan { Valid, Invalid, CutShort };

// Checks the bytes from the start; CutShort when they end inside a sequence that may still
// continue, with `whole` the length of the complete sequences before it.
Scan ScanUtf8(std::string_view bytes, size_t& whole) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    // Plain ASCII is passed over eight bytes at a time.
    std::uint64_t word;
    // A set high bit in any of the eight bytes sends the scan to the bytewise path below; memcpy
    // reads the word at any alignment.
    if (i + sizeof word <= n && (std::memcpy(&word, bytes.data() + i, sizeof word), (word & 0x8080808080808080) == 0)) {
      i += sizeof word;
      continue;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    char32_t lowest;
    // C0 and C1 could only start overlong two-byte forms, and leads past F4 only values past
    // U+10FFFF, so neither range is accepted.
    if (b >= 0xC2 && b <= 0xDF) { length = 2; lowest = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { length = 3; lowest = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { length = 4; lowest = 0x10000; }
    else return Scan::Invalid;
    // The mask keeps the lead byte's share of the value: E2 82 AC starts as 2, becomes 0x82 and
    // ends as 0x20AC.
    char32_t u = b & (0x7F >> length);
    size_t k = 1;
    for (; k < length && i + k < n; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return Scan::Invalid;
      u = (u << 6) | (c & 0x3F);
    }
    if (k < length) {
      whole = i;
      return Scan::CutShort;
    }
    if (u < lowest || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return Scan::Invalid;
    i += length;
  }
  whole = n;
  return Scan::Valid;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  size_t whole = 0;
  return ScanUtf8(bytes, whole) == Scan::Valid;
}

TextEncoding DetectEncoding(std::string_view bytes) { return IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Cp437; }

void EncodingDetector::Add(std::string_view bytes) {
  if (malformed_) return;
  std::string joined;
  if (!cut_.empty()) {
    // `joined` must outlive the scan, because `bytes` becomes a view into it.
    joined = cut_;
    joined += bytes;
    bytes = joined;
  }
  // The first malformed sequence decides; a sequence cut by the piece's end waits for the next.
  size_t whole = 0;
  const Scan scan = ScanUtf8(bytes, whole);
  malformed_ = scan == Scan::Invalid;
  cut_ = scan == Scan::CutShort ? std::string(bytes.substr(whole)) : std::string();
}

TextEncoding EncodingDetector::Encoding() const {
  // A sequence still cut after the last piece has no end to wait for, so the text counts as CP437,
  // just as DetectEncoding decides.
  return malformed_ || !cut_.empty() ? TextEncoding::Cp437 : TextEncoding::Utf8;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
  return encoding == TextEncoding::Cp437 ? Cp437ToUtf8(bytes) : std::string(bytes);
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
  return encoding == TextEncoding::Cp437 ? ScreenText(utf8) : std::string(utf8);
}

char ScreenCharacter(char32_t u) {
  if (u < 0x80) return static_cast<char>(u);
  // The exact form is tried first because the letter tables hold '?' where CP437 has the letter
  // itself. U+0107 has no exact form, so offset 0x47 in the first table gives 'c'.
  if (const uint8_t c = UnicodeToCp437(u); c != 0) return static_cast<char>(c);
  if (u >= 0xC0 && u < 0xC0 + LATIN_NEAREST.size()) return LATIN_NEAREST[u - 0xC0];
  if (u >= 0x1E00 && u < 0x1E00 + LATIN_ADDITIONAL_NEAREST.size()) return LATIN_ADDITIONAL_NEAREST[u - 0x1E00];
  return Punctuation(u);
}

std::string ScreenText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    out += ScreenCharacter(DecodeUtf8(utf8, i));
  }
  return out;
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (size_t i = 0; i < utf8.size();) {
    // Called for its move of `i` to the next character; the decoded value is dropped.
    DecodeUtf8(utf8, i);
    ++count;
  }
  return count;
}

std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace miradone

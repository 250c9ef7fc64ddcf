// Text files in UTF-8 or code page 437.
//
// The program keeps text as UTF-8. A file whose bytes are valid UTF-8 (plain ASCII included) is
// read as UTF-8; any other is read as code page 437, the encoding of files written on the PC.
// The text screen shows code page 437: characters it lacks are shown as their nearest form there
// (a letter without its accent) or as '?'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace miradone {

enum class TextEncoding { Utf8, Cp437 };

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view bytes);
// The encoding of a file's content: all of its bytes decide (an empty file is UTF-8, the
// encoding of a new file).
TextEncoding DetectEncoding(std::string_view bytes);

// DetectEncoding for bytes that come in pieces, such as the blocks of a file read as it is
// searched: after the last piece, Encoding() is DetectEncoding of all of them together.
class EncodingDetector {
 public:
  void Add(std::string_view bytes);
  TextEncoding Encoding() const;

 private:
  std::string cut_;  // the start of a sequence cut by the end of the last piece
  bool malformed_ = false;
};

// File bytes to the UTF-8 the program keeps.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);
// UTF-8 to file bytes; CP437 takes the screen's form of each character.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

// UTF-8 to code page 437 for the screen, one byte per character.
std::string ScreenText(std::string_view utf8);
// The character of the screen that shows `u`: its CP437 form, the nearest one, or '?'.
char ScreenCharacter(char32_t u);
// The text with the ASCII letters a..z upper-cased; every other byte as it is.
std::string UpperCaseAscii(std::string_view text);
// Characters in UTF-8 text (a malformed byte counts as one).
std::size_t CharacterCount(std::string_view utf8);

}  // namespace miradone

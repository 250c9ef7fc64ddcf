/*
 * Checks how text is told apart and converted between UTF-8, CP437 and the screen's one byte per
 * character. Bytes that form valid UTF-8 count as UTF-8, which includes ASCII and empty text, and
 * the rest as CP437. The same decision is checked on whole strings and on pieces fed to a
 * detector, where both ways must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ground/text_encoding.h"

namespace miradone {
namespace {

TEST(TextEncoding, WhichBytesAreUtf8) {
  // Literals such as "\xA4" "ez" are split because a hex escape swallows all hex digits that
  // follow it, and the e would be one of them.
  struct { const char* name; std::string bytes; bool utf8; } cases[] = {
      {"empty", "", true},
      {"ASCII", "JOHN SMITH,02 SEP 1990\r\n\x1A", true},
      {"two-byte", "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", true},
      {"three- and four-byte", "\xE2\x80\x93 \xF0\x9F\x98\x80", true},
      {"CP437 name", "Jos\x82 N\xA3\xA4" "ez", false},
      {"CP437 box line", "\xC9\xCD\xCD\xBB", false},  // lead bytes without their continuation
      {"cut at the end", "ab\xC3", false},
      {"overlong", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lone continuation", "a\x80", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.name;
    EXPECT_EQ(DetectEncoding(c.bytes), c.utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437) << c.name;
  }
}

TEST(TextEncoding, TheScreenShowsEachCharacterInOneCell) {
  struct { const char* utf8; const char* screen; } cases[] = {
      {"JOHN SMITH", "JOHN SMITH"},
      {"Jos\u00E9 N\u00FA\u00F1ez", "Jos\x82 N\xA3\xA4" "ez"},                 // in CP437
      {"Zo\u00EB \u00C5ngstr\u00F6m", "Zo\x89 \x8Fngstr\x94m"},
      {"\u0141\u00F3d\u017A \u0150r\u0219", "L\xA2" "dz Ors"},                // nearest: without marks
      {"\u00C0\u00C3\u00D8 \u1EA0\u1EF9", "AAO Ay"},
      {"\u201CQuoted\u201D \u2013 it\u2019s", "\"Quoted\" - it's"},
      {"\u65E5\u672C \U0001F600", "?? ?"},                                    // none: '?'
      {"bad \xFF byte", "bad ? byte"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenText(c.utf8), c.screen) << c.utf8;
    EXPECT_EQ(CharacterCount(c.utf8), std::string(c.screen).size()) << c.utf8;
  }
}

TEST(TextEncoding, FilesKeepTheirEncodingBothWays) {
  const std::string cp437 = "Jos\x82 N\xA3\xA4" "ez \xC9\xCD\xBB";
  const std::string utf8 = DecodeText(cp437, TextEncoding::Cp437);
  EXPECT_EQ(utf8, "Jos\u00E9 N\u00FA\u00F1ez \u2554\u2550\u2557");
  EXPECT_EQ(EncodeText(utf8, TextEncoding::Cp437), cp437);
  EXPECT_EQ(DecodeText(utf8, TextEncoding::Utf8), utf8);
  EXPECT_EQ(EncodeText(utf8, TextEncoding::Utf8), utf8);
}

// A file's bytes decide its encoding, whole or as they come in pieces (the blocks of a file read
// as it is searched): a sequence cut by a piece's end is whole in the file.
TEST(TextEncoding, TheEncodingOfAFileIsDecidedByAllOfIt) {
  // In the split row 65535 letters leave one byte of the first 65536-byte piece for the start of
  // the three-byte sequence; its other two bytes open the next piece. The late rows put the
  // deciding byte in the fourth such piece, so an answer taken from the start of the file would be
  // wrong.
  struct { const char* name; std::string content; TextEncoding encoding; } cases[] = {
      {"ascii", "SUN.TXT\r\n", TextEncoding::Utf8},
      {"empty", "", TextEncoding::Utf8},
      {"utf8", std::string(200000, 'a') + "\xC3\xA9" + std::string(100, 'b'), TextEncoding::Utf8},
      {"split", std::string(65535, 'a') + "\xE2\x80\x93", TextEncoding::Utf8},
      {"late cp437", std::string(200000, 'a') + "\x82", TextEncoding::Cp437},
      {"cut at the end", "abc\xE2\x80", TextEncoding::Cp437},
      {"cp437 after a whole sequence", "\xC3\xA9\x82", TextEncoding::Cp437},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectEncoding(c.content), c.encoding) << c.name;
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{65536}}) {
      EncodingDetector detector;
      // Pieces of one byte cut every multi-byte sequence. For empty content the loop adds nothing,
      // so a fresh detector must already answer UTF-8.
      for (std::size_t at = 0; at < c.content.size(); at += piece) {
        detector.Add(std::string_view(c.content).substr(at, piece));
      }
      // The answer is asked for after the last piece, because an unfinished sequence counts
      // against UTF-8 only once no more bytes can follow.
      EXPECT_EQ(detector.Encoding(), c.encoding) << c.name << ", pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace miradone

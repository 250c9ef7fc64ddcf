/*
 * Checks a text screen of 25 rows and 80 columns, counted from 1, whose cells hold a code page 437
 * character and an attribute. Printing moves the cursor and scrolls inside the active area, while
 * WriteAt goes to a given place outside that flow. The tests drive the screen through these calls
 * and read it back as rows, cells and cursor position. The conversions between the code page and
 * Unicode are checked on their own and through the UTF-8 output.
 */
#include <gtest/gtest.h>

#include "platform/text_screen.h"

namespace miradone {
namespace {

TEST(TextScreen, PrintingScrollsOnlyTheActiveArea) {
  TextScreen text;
  text.WriteAt(1, 1, "ABOVE", 0x07);
  text.WriteAt(10, 1, "BELOW", 0x07);
  text.SetActiveArea(3, 5);
  text.SetColor(14, 1);
  text.Clear();
  EXPECT_EQ(text.CursorRow(), 3);
  for (const char* line : {"one", "two", "three", "four"}) text.PrintLine(line);
  // Four ended lines in a three-row area: the last line end scrolled twice, the cursor waits
  // on the blank bottom row.
  EXPECT_EQ(text.RowCp437(3).substr(0, 5), "three");
  // The space after the word shows that the longer "three" was cleared from this row when it
  // scrolled up.
  EXPECT_EQ(text.RowCp437(4).substr(0, 5), "four ");
  EXPECT_EQ(text.RowCp437(5), std::string(80, ' '));
  EXPECT_EQ(text.CursorRow(), 5);
  text.Print("five");
  EXPECT_EQ(text.RowCp437(5).substr(0, 4), "five");
  EXPECT_EQ(text.CursorColumn(), 5);
  EXPECT_EQ(text.RowCp437(1).substr(0, 5), "ABOVE");
  EXPECT_EQ(text.RowCp437(10).substr(0, 5), "BELOW");
  EXPECT_EQ(text.CellAt(4, 1).attribute, MakeAttribute(14, 1));
}

TEST(TextScreen, ClearTouchesOnlyTheAreaAndPrintWrapsAtColumn80) {
  TextScreen text;
  text.WriteAt(24, 1, "HINT", 0x09);
  text.SetActiveArea(12, 23);
  text.Clear();
  EXPECT_EQ(text.RowCp437(24).substr(0, 4), "HINT");
  // Columns 78 to 80 take "abc"; "de" continues in row 13 and leaves the cursor at column 3.
  text.Locate(12, 78);
  text.Print("abcde");
  EXPECT_EQ(text.RowCp437(12).substr(77), "abc");
  EXPECT_EQ(text.RowCp437(13).substr(0, 2), "de");
  EXPECT_EQ(text.CursorRow(), 13);
  EXPECT_EQ(text.CursorColumn(), 3);
}

TEST(TextScreen, WriteAtClipsAndKeepsTheCursor) {
  TextScreen text;
  text.Locate(5, 5);
  text.WriteAt(2, 78, "XYZW", 0x1E);
  EXPECT_EQ(text.RowCp437(2).substr(77), "XYZ");
  EXPECT_EQ(text.CellAt(2, 80).attribute, 0x1E);
  EXPECT_EQ(text.CursorRow(), 5);
  EXPECT_EQ(text.CursorColumn(), 5);
  text.WriteAt(30, 1, "nothing", 0x07);  // off the screen: ignored
}

TEST(TextScreen, BlinkingForegroundSetsTheBlinkBit) {
  EXPECT_EQ(MakeAttribute(15, 4), 0x4F);
  // A foreground of 16 or more asks for blinking: 30 becomes colour 14 with bit 7 set, 0x9E in
  // all.
  EXPECT_EQ(MakeAttribute(16 + 14, 1), 0x80 | 0x1E);
  TextScreen text;
  text.SetColor(11, 1);
  text.SetForeground(12);
  EXPECT_EQ(text.CurrentAttribute(), 0x1C);
}

TEST(Cp437, KnownCharactersBothWays) {
  // Code page 437 chart.
  struct { uint8_t byte; char32_t unicode; } cases[] = {
      {0x41, U'A'}, {0x01, U'\u263A'}, {0x82, U'\u00E9'}, {0x9B, U'\u00A2'}, {0xB0, U'\u2591'},
      {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xF8, U'\u00B0'}, {0xFB, U'\u221A'}, {0x7F, U'\u2302'}};
  for (auto c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte) << int(c.byte);
  }
  // The single-character conversion reports a missing character as 0; the string conversion below
  // puts '?' in its place.
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), 0);  // euro sign: not in the code page
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
  EXPECT_EQ(Utf8ToCp437("caf\u00E9 \u20AC"), "caf\x82 ?");
}

TEST(TextScreen, ToUtf8Is25LinesOf80Characters) {
  TextScreen text;
  text.WriteAt(1, 1, "\xDA\xC4", 0x07);
  std::string all = text.ToUtf8();
  size_t lines = std::count(all.begin(), all.end(), '\n');
  EXPECT_EQ(lines, 25u);
  // Each line-drawing character takes three bytes in UTF-8, so two of them are six.
  EXPECT_EQ(text.RowUtf8(1).substr(0, 6), "\u250C\u2500");
  EXPECT_EQ(text.RowUtf8(2), std::string(80, ' '));
}

}  // namespace
}  // namespace miradone

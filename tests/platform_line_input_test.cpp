#include <gtest/gtest.h>

#include "platform/line_input.h"
#include "test_pc.h"

namespace miradone {
namespace {

TEST(LineInput, PromptEchoAndCursorToTheNextLine) {
  TestPc t("  Jane Doe  \n");
  t.pc.text.Locate(3, 1);
  t.pc.text.Print("NAME: ");
  EXPECT_EQ(InputText(t.pc), "Jane Doe");
  EXPECT_EQ(t.pc.text.RowCp437(3).substr(0, 20), "NAME: ?   Jane Doe  ");
  EXPECT_EQ(t.pc.text.CursorRow(), 4);
  EXPECT_EQ(t.pc.text.CursorColumn(), 1);
}

TEST(LineInput, TextRefusals) {
  struct { const char* keys; const char* answer; int redos; } cases[] = {
      {"SMITH, JOHN\nJOHN SMITH\n", "JOHN SMITH", 1},
      {",\n,,\nok\n", "ok", 2},
      {"\"SMITH, JOHN\"\n", "SMITH, JOHN", 0},     // in quotes a comma is allowed
      {"\"  padded \"\n", "  padded ", 0},
      {"\"A\" B\nC\n", "C", 1},                    // text after the closing quote
      {"\n", "", 0},
  };
  for (auto c : cases) {
    TestPc t(c.keys);
    EXPECT_EQ(InputText(t.pc), c.answer) << c.keys;
    std::string screen = t.pc.text.ToUtf8();
    int redos = 0;
    for (size_t at = 0; (at = screen.find("Redo from start", at)) != std::string::npos; ++at) ++redos;
    EXPECT_EQ(redos, c.redos) << c.keys;
  }
}

TEST(LineInput, NumberRefusals) {
  struct { const char* keys; float value; int redos; } cases[] = {
      {"5\n", 5.0f, 0},
      {"-1.5\n", -1.5f, 0},
      {" 12 \n", 12.0f, 0},
      {"\n", 0.0f, 0},                // empty: 0
      {".5\n", 0.5f, 0},
      {"1E2\n", 100.0f, 0},
      {"+3\n", 3.0f, 0},
      {"five\n7\n", 7.0f, 1},
      {"5,3\n8\n", 8.0f, 1},
      {"1.2.3\n-\n.\n2\n", 2.0f, 3},
      {"12abc\n1e\n4\n", 4.0f, 2},
      {"1e99\n6\n", 6.0f, 1},         // beyond single precision
  };
  for (auto c : cases) {
    TestPc t(c.keys);
    EXPECT_EQ(InputNumber(t.pc), c.value) << c.keys;
    std::string screen = t.pc.text.ToUtf8();
    int redos = 0;
    for (size_t at = 0; (at = screen.find("Redo from start", at)) != std::string::npos; ++at) ++redos;
    EXPECT_EQ(redos, c.redos) << c.keys;
  }
}

TEST(LineInput, RedoFromStartStandsOnItsOwnLineAndAsksAgain) {
  TestPc t("a,b\nab\n");
  t.pc.text.Locate(1, 1);
  EXPECT_EQ(InputText(t.pc, "Name"), "ab");
  EXPECT_EQ(t.pc.text.RowCp437(1).substr(0, 9), "Name? a,b");
  EXPECT_EQ(t.pc.text.RowCp437(2).substr(0, 16), "Redo from start ");
  EXPECT_EQ(t.pc.text.RowCp437(3).substr(0, 8), "Name? ab");
}

TEST(LineInput, BackspaceAndEscEdit) {
  TestPc t("abx{Backspace}c\nzz{Esc}ok\n");
  t.pc.text.Locate(1, 1);
  EXPECT_EQ(InputLine(t.pc), "abc");
  EXPECT_EQ(t.pc.text.RowCp437(1).substr(0, 7), "? abc  ");
  EXPECT_EQ(InputLine(t.pc), "ok");
  EXPECT_EQ(t.pc.text.RowCp437(2).substr(0, 6), "? ok  ");
}

TEST(LineInput, BackspaceAcrossARowEndAndTheLengthCap) {
  TestPc t(std::string(78, 'x') + "y{Backspace}{Backspace}\n" + std::string(300, 'q') + "\n");
  t.pc.text.Locate(1, 1);
  EXPECT_EQ(InputLine(t.pc), std::string(77, 'x'));
  EXPECT_EQ(t.pc.text.RowCp437(1).back(), ' ');
  EXPECT_EQ(t.pc.text.RowCp437(2)[0], ' ');
  EXPECT_EQ(InputLine(t.pc).size(), 255u);
  EXPECT_GT(t.fe.Bells(), 0);
}

TEST(LineInput, CursorKeysEditInsideTheLine) {
  struct { const char* keys; const char* answer; const char* row; int column; } cases[] = {
      // row: the line as the screen shows it; column: the cursor's after the keys
      {"18 MAR 2024{Left}{Left}{Left}{Left}{Left}X", "18 MARX 2024", "? 18 MARX 2024 ", 10},
      {"abc{Home}X", "Xabc", "? Xabc ", 4},
      {"abc{Home}{Right}{Del}", "ac", "? ac  ", 4},
      {"abc{Left}{Backspace}", "ac", "? ac  ", 4},
      {"abc{Home}{Backspace}{Left}{Del}{Del}{Del}{Del}", "", "?     ", 3},
      {"abc{Left}{Left}{End}d", "abcd", "? abcd ", 7},
      {"abcd{Home}{Right}{Ins}XY{Ins}Z", "aXYZd", "? aXYZd ", 7},
      {"abc{Home}{Ins}WXYZ", "WXYZ", "? WXYZ ", 7},  // overwriting past the end appends
      {"abc{Right}{Right}", "abc", "? abc ", 6},       // Right stops at the end
      {"abc{Left}{Left}{Esc}ok", "ok", "? ok   ", 5},   // Esc clears from anywhere
  };
  for (auto c : cases) {
    TestPc t(std::string(c.keys) + "\n");  // Enter takes the whole line wherever the cursor is
    t.pc.text.Locate(1, 1);
    EXPECT_EQ(InputLine(t.pc), c.answer) << c.keys;
    EXPECT_EQ(t.pc.text.RowCp437(1).substr(0, std::string_view(c.row).size()), c.row) << c.keys;
    EXPECT_EQ(t.pc.text.CursorRow(), 2) << c.keys;
    EXPECT_EQ(t.pc.text.CursorColumn(), 1) << c.keys;
    TestPc during(c.keys);  // the keys run out with the cursor where they left it
    during.pc.text.Locate(1, 1);
    EXPECT_THROW(InputLine(during.pc), CtrlBreak);
    EXPECT_EQ(during.pc.text.CursorRow(), 1) << c.keys;
    EXPECT_EQ(during.pc.text.CursorColumn(), c.column) << c.keys;
  }
}

TEST(LineInput, InsertingThatScrollsTheScreenKeepsTheLineTogether) {
  // 77 characters after the prompt on the bottom row fill it to column 79; one more inserted at
  // the start pushes the last one to column 80, and the cursor onto a new row: the screen scrolls.
  TestPc t(std::string(77, 'x') + "{Home}y{Right}{Del}");
  t.pc.text.Locate(25, 1);
  EXPECT_THROW(InputLine(t.pc), CtrlBreak);
  EXPECT_EQ(t.pc.text.RowCp437(24), "? y" + std::string(76, 'x') + " ");
  EXPECT_EQ(t.pc.text.RowCp437(25), std::string(80, ' '));
  EXPECT_EQ(t.pc.text.CursorRow(), 24);
  EXPECT_EQ(t.pc.text.CursorColumn(), 5);
}

TEST(LineInput, AnswersAreUtf8) {
  TestPc t("Jos\u00E9 N\u00FA\u00F1ez\n");  // typed as the CP437 keys 0x82, 0xA3, 0xA4
  t.pc.text.Locate(1, 1);
  EXPECT_EQ(InputText(t.pc), "Jos\u00E9 N\u00FA\u00F1ez");
  EXPECT_EQ(t.pc.text.RowCp437(1).substr(0, 12), "? Jos\x82 N\xA3\xA4" "ez");
}

TEST(LineInput, CtrlBreakWhileTyping) {
  TestPc t("abc{Ctrl-Break}");
  EXPECT_THROW(InputLine(t.pc), CtrlBreak);
  TestPc empty("abc");  // keys run out: Ctrl-Break
  EXPECT_THROW(InputLine(empty.pc), CtrlBreak);
}

TEST(LineInput, StopKeysAndAShorterLine) {
  constexpr Key F2 = KEY_F1 + 1;
  {
    TestPc t("74.0{F2}");  // typed in part, then the key
    EXPECT_EQ(InputTextOr(t.pc, F2), std::nullopt);
    EXPECT_EQ(t.fe.KeysLeft(), 0u);
  }
  {
    TestPc t("5,{F2}");  // no "Redo from start" for a line the key ended
    EXPECT_EQ(InputNumberOr(t.pc, F2), std::nullopt);
    EXPECT_EQ(t.pc.text.ToUtf8().find("Redo from start"), std::string::npos);
  }
  {
    TestPc t("a,b\nok\n");  // without the key the readers refuse and answer as before
    EXPECT_EQ(InputTextOr(t.pc, F2), "ok");
  }
  {
    TestPc t("{F2}7\n");  // the plain readers ignore the key
    EXPECT_EQ(InputNumber(t.pc), 7.0f);
  }
  {
    TestPc t("ab{Esc}{F3}");
    constexpr Key STOPS[] = {KEY_ESC, KEY_F1 + 2};
    Key pressed = 0;
    EXPECT_EQ(InputLineOr(t.pc, STOPS, pressed), std::nullopt);
    EXPECT_EQ(pressed, KEY_ESC);
    EXPECT_EQ(t.fe.KeysLeft(), 1u);
  }
  {
    TestPc t("abcde\n");  // a shorter line: the keys beyond it beep and are not shown
    Key pressed = 0;
    EXPECT_EQ(InputLineOr(t.pc, {}, pressed, "", 3), "abc");
    EXPECT_EQ(t.fe.Bells(), 2);
    EXPECT_EQ(t.pc.text.RowCp437(1).substr(0, 6), "? abc ");
  }
}

}  // namespace
}  // namespace miradone

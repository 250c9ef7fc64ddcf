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

TEST(LineInput, CtrlBreakWhileTyping) {
  TestPc t("abc{Ctrl-Break}");
  EXPECT_THROW(InputLine(t.pc), CtrlBreak);
  TestPc empty("abc");  // keys run out: Ctrl-Break
  EXPECT_THROW(InputLine(empty.pc), CtrlBreak);
}

}  // namespace
}  // namespace miradone

/*
 * Feeds scripted keys to a VirtualPc that has no display and checks what it saves. ParseKeyScript
 * turns the text into keys, the front end hands them out one by one, and a read after the last one
 * throws CtrlBreak, which is how the scripted runs here end. When a screens directory is set,
 * every wait for a key writes the current screen to a numbered file, as text or as PNG depending
 * on which screen is showing. The tests that write files work in their own temporary directory and
 * remove it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_pc.h"

namespace miradone {
namespace {

TEST(KeyScript, Parses) {
  // A CR LF pair counts as one Enter, key names ignore case, and a doubled opening brace stands
  // for a literal one, while a closing brace on its own needs no escape.
  struct { const char* script; std::vector<Key> keys; } cases[] = {
      {"ab", {'a', 'b'}},
      {"1\n", {'1', KEY_ENTER}},
      {"x\r\ny", {'x', KEY_ENTER, 'y'}},
      {"{Enter}{Esc}{Backspace}{Tab}", {KEY_ENTER, KEY_ESC, KEY_BACKSPACE, KEY_TAB}},
      {"{Up}{Down}{Left}{Right}", {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", {KEY_HOME, KEY_END, KEY_PGUP, KEY_PGDN, KEY_INS, KEY_DEL}},
      {"{F1}{F10}{F12}{f5}", {KEY_F1, KEY_F1 + 9, KEY_F1 + 11, KEY_F1 + 4}},
      {"{Ctrl-Break}", {KEY_CTRL_BREAK}},
      {"{{x}", {'{', 'x', '}'}},
      {"\u00E9\u2591", {0x82, 0xB0}},  // UTF-8 to code page 437
      {"", {}},
  };
  for (auto& c : cases) EXPECT_EQ(ParseKeyScript(c.script), c.keys) << c.script;
}

TEST(KeyScript, Refuses) {
  // Refused are unknown names, function keys outside F1 to F12, braces that are not closed
  // properly, a character that code page 437 lacks, and a raw control byte.
  for (const char* bad : {"{Foo}", "{F13}", "{F0}", "{Enter", "a{b\n}", "\u20AC", "\x01"})
    EXPECT_THROW(ParseKeyScript(bad), KeyScriptError) << bad;
}

TEST(Headless, KeysRunOutAsCtrlBreak) {
  TestPc t("a{F1}");
  EXPECT_EQ(t.pc.keyboard.ReadKey(), 'a');
  EXPECT_EQ(t.pc.keyboard.PollKey(), std::optional<Key>(KEY_F1));
  EXPECT_THROW(t.pc.keyboard.ReadKey(), CtrlBreak);
  EXPECT_THROW(t.pc.keyboard.PollKey(), CtrlBreak);
  // Pushed keys are served before the script, so z comes out ahead of y although y is also
  // waiting.
  t.pc.keyboard.Push('z');  // typed ahead comes first
  t.fe.AddKeys("y");
  EXPECT_EQ(t.pc.keyboard.ReadKey(), 'z');
  WaitForKey(t.pc);
  // Zero here means that WaitForKey has taken the y.
  EXPECT_EQ(t.fe.KeysLeft(), 0u);
}

TEST(Headless, SavesEveryWaitedScreen) {
  auto dir = std::filesystem::temp_directory_path() / ("miradone-screens-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left behind, which would upset
  // the checks on files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TestPc t("12");
  t.fe.SetScreensDirectory(dir.string());
  t.pc.text.WriteAt(1, 1, "\xC9\xCD Hello", 0x07);
  t.pc.keyboard.ReadKey();
  t.pc.ShowGraphicsScreen();
  t.pc.graphics.PSet(1, 1, 15);
  t.pc.keyboard.ReadKey();
  // The script has two keys, but this third read still counts as a wait, so its screen is saved as
  // 0003.png before the exception.
  EXPECT_THROW(t.pc.keyboard.ReadKey(), CtrlBreak);  // the last wait is saved too
  ASSERT_TRUE(std::filesystem::exists(dir / "0001.txt"));
  ASSERT_TRUE(std::filesystem::exists(dir / "0002.png"));
  ASSERT_TRUE(std::filesystem::exists(dir / "0003.png"));
  std::ifstream in(dir / "0001.txt", std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two box characters and six more make 8 columns, and 72 spaces fill the row to 80.
  std::string first = "\u2554\u2550 Hello" + std::string(72, ' ') + "\n";
  EXPECT_EQ(content.substr(0, first.size()), first);
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 25);
  std::ifstream png(dir / "0002.png", std::ios::binary);
  char magic[8];
  png.read(magic, 8);
  // A PNG signature has one non-text byte before the letters, so they are compared from the second
  // byte on.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_TRUE(t.fe.SaveError().empty());
  std::filesystem::remove_all(dir);
}

// A long script keeps nothing for each wait, with or without screens saved, unless the screens
// are asked for; every screen saved replaces its file whole, leaving no temporary file.
TEST(Headless, NothingIsKeptForEachWait) {
  auto dir = std::filesystem::temp_directory_path() / ("miradone-flat-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const bool screens : {false, true}) {
    HeadlessFrontEnd fe(std::string(2000, 'k'));
    FixedClock clock;
    RecordingPrinter printer;
    VirtualPc pc(fe, clock, printer);
    if (screens) fe.SetScreensDirectory(dir.string());
    for (int k = 0; k < 2000; ++k) pc.keyboard.ReadKey();
    EXPECT_TRUE(fe.TextScreens().empty()) << fe.TextScreens().size() << " screens kept";
  }
  // Only the second pass saves screens, so 2000 entries mean one file per wait; any temporary file
  // left over would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2000);
  TestPc kept("kk");
  kept.pc.keyboard.ReadKey();
  kept.pc.keyboard.ReadKey();
  EXPECT_EQ(kept.fe.TextScreens().size(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(Headless, F12SavesTheScreenAndIsNoKeyOfTheProgram) {
  auto dir = std::filesystem::temp_directory_path() / ("miradone-shot-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto previous = std::filesystem::current_path();
  // The screenshots go to the current directory, which is shared by the whole process, so it is
  // changed for this test and put back before the directory is removed.
  std::filesystem::current_path(dir);
  TestPc t("{F12}a{F12}{F12}");
  t.pc.ShowGraphicsScreen();
  t.pc.graphics.PSet(3, 4, 14);
  EXPECT_EQ(t.pc.keyboard.ReadKey(), 'a');
  EXPECT_THROW(t.pc.keyboard.ReadKey(), CtrlBreak);  // both F12 taken, then the script ends
  // An F12 is handled inside the wait that meets it, so three of them and one letter still make
  // two waits, one for each ReadKey.
  EXPECT_EQ(t.fe.Waits(), 2);
  std::filesystem::current_path(previous);
  for (const char* name : {"miradone-screen-01.png", "miradone-screen-02.png", "miradone-screen-03.png"})
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dir / "miradone-screen-04.png"));
  EXPECT_TRUE(t.fe.ScreenshotError().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace miradone

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "program/menu.h"
#include "reports/interpretation_file.h"
#include "test_pc.h"
#include "wheels/chart_screens.h"

namespace miradone {
namespace {

// Keeps a copy of the text screen, cells and attributes, at every wait for a key, and of the
// graphics screen's pixels at a wait while it is shown.
class CapturingFrontEnd : public HeadlessFrontEnd {
 public:
  using HeadlessFrontEnd::HeadlessFrontEnd;
  Key WaitKey(VirtualPc& pc) override {
    shots.push_back(pc.text);
    if (pc.mode == ScreenMode::Graphics) graphics.push_back(pc.graphics.Pixels());
    return HeadlessFrontEnd::WaitKey(pc);
  }
  std::vector<TextScreen> shots;
  std::vector<std::vector<uint8_t>> graphics;
};

struct MenuPc {
  explicit MenuPc(std::string_view keys) : fe(keys), pc(fe, clock, printer) {
    if (const PcFonts* fonts = SharedPcFonts()) pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
  }
  CapturingFrontEnd fe;
  FixedClock clock;
  RecordingPrinter printer;
  VirtualPc pc;
};

std::string Cells(const TextScreen& s, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) out += static_cast<char>(s.CellAt(row, c).character);
  return out;
}

// The menu while it waits for the key: windows, frames, shadows, texts and colours.
TEST(MainMenu, LayoutWhileWaitingForTheKey) {
  MenuPc t("5");
  ProgramState state;
  ShowMainMenu(state, t.pc);
  ASSERT_EQ(t.fe.shots.size(), 1u);
  const TextScreen& s = t.fe.shots[0];

  // Title window rows 1-3 (height 2 is taken as 3), columns 25-56; frame 3 uses double
  // horizontal and single vertical lines.
  EXPECT_EQ(s.CellAt(1, 25).character, 0xD5);
  EXPECT_EQ(s.CellAt(1, 56).character, 0xB8);
  EXPECT_EQ(s.CellAt(3, 25).character, 0xD4);
  EXPECT_EQ(s.CellAt(3, 56).character, 0xBE);
  EXPECT_EQ(s.CellAt(2, 25).character, 0xB3);
  EXPECT_EQ(s.CellAt(1, 25).attribute, 0x3E);
  EXPECT_EQ(Cells(s, 2, 27, 24), "QUENTHAL'S MIRADONE MENU");
  EXPECT_EQ(s.CellAt(2, 27).attribute, 0x31);

  // Prompt window rows 5-7, columns 16-65, double frame.
  EXPECT_EQ(s.CellAt(5, 16).character, 0xC9);
  EXPECT_EQ(s.CellAt(7, 65).character, 0xBC);
  EXPECT_EQ(s.CellAt(5, 16).attribute, 0x4F);
  EXPECT_EQ(Cells(s, 6, 18, 46), "Please select from the following item numbers:");
  EXPECT_EQ(s.CellAt(6, 18).attribute, 0x4B);

  // Item window rows 9-21, columns 1-71.
  EXPECT_EQ(s.CellAt(9, 1).character, 0xD5);
  EXPECT_EQ(s.CellAt(21, 71).character, 0xBE);
  EXPECT_EQ(s.CellAt(9, 1).attribute, 0x79);

  struct Item {
    int row;
    std::string text;
    uint8_t attribute;
  };
  const Item items[] = {
      {10, "0. Display natal chartwheel.", 0x70},
      {11, "1. Display transit chartwheel.", 0x70},
      {12, "2. Dual chartwheels.", 0x70},
      {13, "3. ", 0x70},
      {14, "4. ", 0x70},
      {15, "5. Display natal data on screen.", 0x70},
      {16, "6. Transit interpretations by Dovrenne.", 0x70},
      {18, "7. ", 0x78},
      {19, "8. ", 0x78},
      {20, "9. Exit Miradone.", 0x71},
  };
  for (const Item& item : items) {
    EXPECT_EQ(Cells(s, item.row, 4, static_cast<int>(item.text.size())), item.text) << "row " << item.row;
    EXPECT_EQ(s.CellAt(item.row, 4).attribute, item.attribute) << "row " << item.row;
    EXPECT_EQ(s.CellAt(item.row, 3).character, ' ');
  }
  EXPECT_EQ(Cells(s, 17, 2, 69), std::string(69, ' '));
  EXPECT_EQ(s.CellAt(17, 2).attribute, 0x79);

  // Shadow style 2: black along the right side and below each window.
  EXPECT_EQ(s.CellAt(2, 57).attribute, 0x00);
  EXPECT_EQ(s.CellAt(4, 30).attribute, 0x00);
  EXPECT_EQ(s.CellAt(8, 66).attribute, 0x00);
  EXPECT_EQ(s.CellAt(15, 72).attribute, 0x00);
  EXPECT_EQ(s.CellAt(22, 40).attribute, 0x00);

  // The rest of the screen is light cyan on blue.
  EXPECT_EQ(s.CellAt(25, 80).attribute, 0x1B);
  EXPECT_EQ(s.CellAt(1, 1).attribute, 0x1B);
  EXPECT_EQ(s.CellAt(12, 75).attribute, 0x1B);
}

TEST(MainMenu, EveryItemTextStartsWithItsNumberAndFitsTheWindow) {
  for (int k = 0; k < 10; ++k) {
    std::string prefix = std::to_string(k) + ". ";
    EXPECT_EQ(MENU_ITEMS[k].substr(0, 3), prefix);
    EXPECT_LE(MENU_ITEMS[k].size(), 67u);  // columns 4 to 70, inside the frame
  }
}

// One key, no echo: a digit selects its item, every other key item 0; the menu is removed.
TEST(MainMenu, KeyMapping) {
  struct Case {
    Key key;
    int choice;
  };
  const Case cases[] = {{'0', 0}, {'1', 1}, {'5', 5}, {'9', 9}, {'a', 0}, {'M', 0}, {' ', 0},
                        {'-', 0}, {KEY_ENTER, 0}, {KEY_ESC, 0}, {KEY_F1, 0}, {KEY_UP, 0}};
  for (const Case& c : cases) {
    MenuPc t("");
    t.fe.AddKey(c.key);
    ProgramState state;
    state.menuChoice = 7;
    ShowMainMenu(state, t.pc);
    EXPECT_EQ(state.menuChoice, c.choice) << "key " << c.key;
    EXPECT_EQ(t.pc.windows.OpenCount(), 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.pc.text.RowUtf8(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(t.pc.text.CellAt(10, 4).attribute, 0x1B);
    EXPECT_EQ(t.pc.text.CurrentAttribute(), 0x0A);
  }
}

TEST(MainMenu, ClosesEveryFileChannel) {
  MenuPc t("1");
  std::string path = testing::TempDir() + "menu_channel.txt";
  ASSERT_TRUE(t.pc.channels.Open(1, path, ChannelMode::Output));
  ASSERT_TRUE(t.pc.channels.Open(2, path + "2", ChannelMode::Output));
  ProgramState state;
  ShowMainMenu(state, t.pc);
  EXPECT_FALSE(t.pc.channels.IsOpen(1));
  EXPECT_FALSE(t.pc.channels.IsOpen(2));
  std::remove(path.c_str());
  std::remove((path + "2").c_str());
}

TEST(MainMenu, ValuesOutsideTheItemsRingTheBell) {
  for (int choice : {-1, 10, 42}) {
    MenuPc t("");
    InterpretationTexts texts;
    ProgramState state;
    state.menuChoice = static_cast<int16_t>(choice);
    EXPECT_EQ(DispatchChoice(state, t.pc, texts), MenuOutcome::ShowMenuAgain);
    EXPECT_EQ(t.fe.Bells(), 1) << choice;
  }
}

// The loop starts with the action of menuChoice, then shows the menu and goes on with the chosen
// item.
TEST(MainMenu, LoopRunsTheShellThenEndsOrStartsOver) {
  struct Case {
    const char* keys;
    MenuOutcome outcome;
    int shellRuns;
    int menus;
  };
  const Case cases[] = {
      {"9", MenuOutcome::EndProgram, 1, 1},
      {"8", MenuOutcome::StartOver, 1, 1},
      {"79", MenuOutcome::EndProgram, 2, 2},
  };
  for (const Case& c : cases) {
    MenuPc t(c.keys);
    InterpretationTexts texts;
    ProgramState state;
    state.menuChoice = 7;
    EXPECT_EQ(RunMenuLoop(state, t.pc, texts), c.outcome) << c.keys;
    EXPECT_EQ(t.fe.ShellRuns(), c.shellRuns) << c.keys;
    EXPECT_EQ(static_cast<int>(t.fe.shots.size()), c.menus) << c.keys;
    EXPECT_EQ(t.fe.KeysLeft(), 0u);
  }
}

TEST(MainMenu, ExitLeavesYellowOnBlackTextScreen) {
  MenuPc t("");
  InterpretationTexts texts;
  ProgramState state;
  state.menuChoice = 9;
  t.pc.ShowGraphicsScreen();
  EXPECT_EQ(DispatchChoice(state, t.pc, texts), MenuOutcome::EndProgram);
  EXPECT_EQ(t.pc.mode, ScreenMode::Text);
  EXPECT_EQ(t.pc.text.CurrentAttribute(), 0x0E);
}

// A chart whose every number tells which chart it is.
Chart MarkedChart(double base, int retrograde) {
  Chart c;
  for (int k = 1; k <= BODY_COUNT; ++k) {
    c.longitude[k] = base + 30 * k;
    c.longitudeNextDay[k] = base + 30 * k + 1;
  }
  for (int k = 1; k <= 12; ++k) c.cusp[k] = base + 30 * (k - 1);
  for (int k = 1; k <= BODY_COUNT; ++k) c.house[k] = k % 2 ? 1 : 7;
  c.retrograde[retrograde] = true;
  c.angles.siderealHours = base / 5;
  c.angles.siderealMinutes = 12;
  return c;
}

// Items 0 to 2 show their chart with the options of the item: the wheel on the screen at its
// key is the one drawn from that chart with those options.
TEST(MainMenu, WheelItemsShowTheirChartWithTheirOptions) {
  ProgramState state;
  state.natalChart = MarkedChart(5, MERCURY);
  state.transitChart = MarkedChart(10, VENUS);
  state.birthData.birthDateText = "07 MAR 1961";
  state.birthData.personName = "TEST";
  state.birthData.geoLongitude = -122.07f;
  state.birthData.geoLatitude = -37.5f;
  state.settingsTable[WHEEL_ASPECT_ORB] = 8;
  state.time.interestJulianDay = 2451545;  // 01/01/00
  state.wheel.glyphsReady = true;
  const BirthData& b = state.birthData;
  const struct {
    int choice;
    std::function<void(VirtualPc&)> draw;
  } cases[] = {
      {0, [&](VirtualPc& pc) { DrawChartWheel(pc, b, state.natalChart, {"TEST", "07 MAR 1961", 8}); }},
      {1, [&](VirtualPc& pc) { DrawChartWheel(pc, b, state.transitChart, {"TRANSITS", "  01/01/00", 8}); }},
      {2, [&](VirtualPc& pc) {
         DrawDualWheel(pc, state.natalChart, state.transitChart, {"TEST", "Natal", "Transits", "for 01/01/00", true, 1});
       }},
  };
  for (const auto& c : cases) {
    MenuPc t("x");  // the key for the wheel screen
    InterpretationTexts texts;
    ProgramState run = state;
    run.menuChoice = static_cast<int16_t>(c.choice);
    EXPECT_EQ(DispatchChoice(run, t.pc, texts), MenuOutcome::ShowMenuAgain);
    ASSERT_EQ(t.fe.graphics.size(), 1u) << "item " << c.choice;
    MenuPc expected("");
    c.draw(expected.pc);
    EXPECT_TRUE(t.fe.graphics[0] == expected.pc.graphics.Pixels()) << "item " << c.choice;
    EXPECT_EQ(t.pc.mode, ScreenMode::Text) << "item " << c.choice;
  }
}

}  // namespace
}  // namespace miradone

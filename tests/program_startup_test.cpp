#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "program/startup.h"
#include "platform/headless/headless.h"
#include "test_pc.h"

namespace miradone {
namespace {

namespace fs = std::filesystem;

// A user at the keyboard: a key other than M at every interpretation of the transit list, the
// next of the menu keys at the main menu, and the next typed key anywhere else (title, entry
// form). Every screen shown (at a wait, a poll or a pause) is kept.
class UserFrontEnd : public FrontEnd {
 public:
  struct Shot {
    ScreenMode mode;
    TextScreen text;
    bool wait;  // the program waited for a key here
  };

  UserFrontEnd(std::string_view typed, std::string_view menuKeys) {
    for (Key k : ParseKeyScript(typed)) typed_.push_back(k);
    for (Key k : ParseKeyScript(menuKeys)) menuKeys_.push_back(k);
  }

  Key WaitKey(VirtualPc& pc) override {
    shots.push_back({pc.mode, pc.text, true});
    std::string screen = pc.text.ToUtf8();
    bool text = pc.mode == ScreenMode::Text;
    if (text && screen.find("Hit 'M' for more dates") != std::string::npos) return 'x';
    std::deque<Key>& keys =
        text && screen.find("QUENTHAL'S MIRADONE MENU") != std::string::npos ? menuKeys_ : typed_;
    if (!keys.empty()) {
      Key k = keys.front();
      keys.pop_front();
      return k;
    }
    unexpected = screen;
    return KEY_CTRL_BREAK;
  }
  std::optional<Key> PollKey(VirtualPc& pc) override { return WaitKey(pc); }
  void Delay(VirtualPc& pc, int) override { shots.push_back({pc.mode, pc.text, false}); }
  void Bell(VirtualPc&) override {}
  void RunShell(VirtualPc&) override {}
  bool PacesAnimation() const override { return false; }

  std::vector<Shot> shots;
  std::string unexpected;  // the screen at which the user did not know what to press

 private:
  std::deque<Key> typed_, menuKeys_;
};

// Runs in a fresh directory holding the persons file and the interpretation texts.
class StartUpTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::path(testing::TempDir()) / ("miradone_startup_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(fs::path(MIRADONE_SOURCE_DIR) / "data"))
      fs::copy_file(entry.path(), dir_ / entry.path().filename(), fs::copy_options::overwrite_existing);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }

  void Run(UserFrontEnd& fe) {
    VirtualPc pc(fe, clock, printer);
    if (const PcFonts* fonts = SharedPcFonts()) pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
    pc.random.Seed(1);
    try {
      RunProgram(state, pc);
    } catch (const CtrlBreak&) {
      FAIL() << "the run stopped at this screen:\n" << fe.unexpected;
    }
    firstRandomAfterRun = pc.random.Next();
  }

  static bool Shows(const TextScreen& s, int row, int column, std::string_view text) {
    return s.RowCp437(row).substr(column - 1, text.size()) == text;
  }

  ProgramState state;
  FixedClock clock;
  RecordingPrinter printer;
  double firstRandomAfterRun = 0;

 private:
  fs::path saved_, dir_;
};

// Title, entry form (the first person of the file, the date of interest typed), the computing
// screen with its two stages, then the transit list before the menu.
TEST_F(StartUpTest, ComputingScreenIsFollowedByTheTransitList) {
  UserFrontEnd fe("x14 JUL 1972\r\r", "9");  // the first person was born on 14 JUL 1972
  Run(fe);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(fe.shots.empty());
  EXPECT_EQ(fe.shots.front().mode, ScreenMode::Graphics);

  int lastComputing = -1;
  for (int i = 0; i < static_cast<int>(fe.shots.size()); ++i)
    if (fe.shots[i].mode == ScreenMode::Text && Shows(fe.shots[i].text, 13, 30, "I am computing your:"))
      lastComputing = i;
  ASSERT_GE(lastComputing, 0) << "no computing screen was shown";

  // Both stages: the natal line blinks while the natal chart is computed, then stands steady
  // while "Transits" blinks.
  bool sawNatalStage = false;
  for (int i = 0; i <= lastComputing; ++i) {
    const TextScreen& s = fe.shots[i].text;
    if (!Shows(s, 13, 30, "I am computing your:")) continue;
    EXPECT_EQ(s.CellAt(13, 30).attribute, 0x0C);
    ASSERT_TRUE(Shows(s, 15, 32, "Natal  horoscope"));
    if (!Shows(s, 16, 36, "Transits")) {
      sawNatalStage = true;
      EXPECT_EQ(s.CellAt(15, 32).attribute, 0x8A);
    }
  }
  EXPECT_TRUE(sawNatalStage);
  const TextScreen& computing = fe.shots[lastComputing].text;
  EXPECT_TRUE(Shows(computing, 16, 36, "Transits"));
  EXPECT_EQ(computing.CellAt(15, 32).attribute, 0x0A);
  EXPECT_EQ(computing.CellAt(16, 36).attribute, 0x8D);

  int next = lastComputing + 1;
  while (next < static_cast<int>(fe.shots.size()) && !fe.shots[next].wait) ++next;
  ASSERT_LT(next, static_cast<int>(fe.shots.size()));
  std::string first = fe.shots[next].text.ToUtf8();
  EXPECT_NE(first.find("TRANSITING PLANET ASPECTS TO NATAL PLANETS"), std::string::npos) << first;
  EXPECT_EQ(first.find("QUENTHAL'S MIRADONE MENU"), std::string::npos) << first;

  // A date of interest equal to the birth date casts the same chart twice: the chart of the
  // entered birth data.
  EXPECT_EQ(state.birthData.personName, "ELENA VARGAS");
  EXPECT_EQ(state.natalChart, state.transitChart);
  EXPECT_EQ(state.natalChart, ComputeChart(BirthInstantOf(state.birthData), BirthJulianDay(state.birthData)));
  EXPECT_EQ(state.natalChart.cusp[13], 0);
  EXPECT_EQ(state.settingsTable[PRINTED_TRANSIT_DAYS], 7);

  // The generator was seeded from the time of day; no star was drawn before the key.
  RandomSource seeded;
  seeded.Seed(static_cast<uint32_t>(clock.seconds));
  EXPECT_EQ(firstRandomAfterRun, seeded.Next());
}

// Item 8 runs title, form and both computations again; the second date of interest is today's.
TEST_F(StartUpTest, StartOverAsksAgainAndComputesBothCharts) {
  clock.date = "01-02-2003";
  UserFrontEnd fe("x14 JUL 1972\r\r" "x\r\r", "89");
  Run(fe);
  ASSERT_FALSE(HasFatalFailure());

  int titles = 0, transitLists = 0;
  bool previousWasTitle = false;
  for (const UserFrontEnd::Shot& shot : fe.shots) {
    bool title = shot.mode == ScreenMode::Graphics;
    if (title && !previousWasTitle) ++titles;
    previousWasTitle = title;
    if (shot.wait && Shows(shot.text, 2, 19, "TRANSITING PLANET ASPECTS TO NATAL PLANETS")) ++transitLists;
  }
  EXPECT_EQ(titles, 2);
  EXPECT_GE(transitLists, 2);
  // 2 January 2003 at noon.
  EXPECT_EQ(state.time.interestJulianDay, 2452642);
  EXPECT_EQ(state.birthData.interestDateText, "02 JAN 2003");
  EXPECT_NE(state.natalChart, state.transitChart);
}

}  // namespace
}  // namespace miradone

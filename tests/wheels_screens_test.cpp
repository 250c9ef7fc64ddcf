// The chart screens: headers, name prompt, dual wheel texts, the key that ends a screen, the
// whole natal and dual wheels of a fixed chart against golden images, and the drawing functions
// the export calls giving the screens' pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/screen_image.h"
#include "test_pc.h"
#include "tests/wheels_test_support.h"
#include "wheels/chart_screens.h"
#include "wheels/glyphs.h"

namespace miradone {
namespace {

using wheels_test::TextDiff;

// Starts each test from the fixed charts and its own headless PC. Without the console fonts there
// is nothing to compare texts with, so the test is skipped before the charts are loaded. `pc` and
// `g` are references into `test` and must stay declared after it, since members are initialised in
// order of declaration.
struct Screens : ::testing::Test {
  void SetUp() override {
    if (SharedPcFonts() == nullptr) GTEST_SKIP() << "console fonts not installed";
    wheels_test::LoadFixedCharts(state);
  }
  // The keys are queued before the screen runs, because the headless front end throws CtrlBreak
  // once it has none left. The default "x" is the key that ends the wheel; a test that meets the
  // name prompt passes the answer, a newline and then the ending key.
  void Show(int choice, std::string_view keys = "x") {
    test.fe.AddKeys(keys);
    wheels_test::ShowMenuWheel(state, pc, choice);
  }
  ProgramState state;
  TestPc test;
  VirtualPc& pc = test.pc;
  GraphicsScreen& g = pc.graphics;
};

TEST_F(Screens, NatalHeaderInTheMiddleOfTheWheel) {
  Show(0);
  EXPECT_EQ(TextDiff(g, 25, 35, "Jane Example", 11), "");  // 41 - INT(6 + 0.5)
  EXPECT_EQ(TextDiff(g, 28, 35, "14 FEB 1961", 14), "");
  // The digits after the point in the birth data are minutes, not decimal fractions: 9.05 shows as
  // 9:05, and 122.25 and 47.36 below as 122W25 and 47N36. The time zone stays decimal.
  EXPECT_EQ(TextDiff(g, 30, 33, " 9:05 a.m.", 12), "");
  EXPECT_EQ(TextDiff(g, 30, 43, "( 8.0)", 12), "");
  EXPECT_EQ(TextDiff(g, 32, 34, "17H  42M  09S ", 10), "");
  EXPECT_EQ(TextDiff(g, 34, 35, "122W25,47N36", 13), "");
  EXPECT_EQ(TextDiff(g, 36, 32, "Tropical  Placidus", 11), "");
  EXPECT_TRUE(state.wheel.glyphsReady);
  EXPECT_EQ(pc.mode, ScreenMode::Text);
  // The one queued key was used up, so the wheel waited for it and asked for no name.
  EXPECT_EQ(test.fe.KeysLeft(), 0u);
  EXPECT_EQ(state.birthData.personName, "Jane Example");
}

TEST_F(Screens, ApproximateHousesAreNotedOnTheWheels) {
  for (int choice : {0, 2}) {
    // Cleared on each pass, since the pass before leaves the flag set.
    state.natalChart.housesApproximate = false;
    Show(choice);
    EXPECT_NE(TextDiff(g, 60, 7, APPROXIMATE_HOUSES_NOTE, 12), "") << choice;
    state.natalChart.housesApproximate = true;
    Show(choice);
    EXPECT_EQ(TextDiff(g, 60, 7, APPROXIMATE_HOUSES_NOTE, 12), "") << choice;
  }
}

TEST_F(Screens, TheApproximateHousesNoteCoversNothingElseDrawn) {
  // Every wheel screen of the fixed charts and of charts whose bodies all stand together, so
  // that every pair is conjunct and the aspect list fills its left column: the note's 8 x 8
  // cells were dark before it was written, and nothing else changes with it.
  ProgramState fixed = state;
  ProgramState crowded = state;
  // Only the longitudes change; the house numbers stay those of the fixed charts.
  for (int p = 1; p <= BODY_COUNT; ++p) {
    crowded.natalChart.longitude[p] = 100;
    crowded.transitChart.longitude[p] = 100;
  }
  for (const ProgramState* charts : {&fixed, &crowded}) {
    for (int choice : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << (charts == &fixed ? "fixed" : "crowded") << " charts, choice " << choice);
      std::vector<uint8_t> screens[2];
      for (const bool approximate : {false, true}) {
        // Restoring the whole state makes the two screens of a pair differ in the flag alone. It
        // is set on both charts because choice 1 draws the transit chart and choice 0 the natal
        // one.
        state = *charts;
        state.natalChart.housesApproximate = approximate;
        state.transitChart.housesApproximate = approximate;
        Show(choice);
        // Index 0 holds the screen without the note, index 1 the one with it. The pixels are
        // copied because the next Show draws on the same screen.
        screens[approximate] = g.Pixels();
      }
      const std::vector<uint8_t>& without = screens[0];
      const std::vector<uint8_t>& with = screens[1];
      // The text cells of the note: the 8 x 8 cells that hold a pixel it changed.
      int top = GraphicsScreen::HEIGHT, bottom = -1, left = GraphicsScreen::WIDTH, right = -1;
      for (int y = 0; y < GraphicsScreen::HEIGHT; ++y) {
        for (int x = 0; x < GraphicsScreen::WIDTH; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * GraphicsScreen::WIDTH + static_cast<std::size_t>(x);
          if (with[i] == without[i]) continue;
          // Widens each changed pixel to its text cell: y = 475 gives 472 to 479, which is text
          // row 60.
          top = std::min(top, y / 8 * 8), bottom = std::max(bottom, y / 8 * 8 + 7);
          left = std::min(left, x / 8 * 8), right = std::max(right, x / 8 * 8 + 7);
        }
      }
      ASSERT_GE(bottom, 0) << "no note";
      EXPECT_EQ(bottom - top, 7) << "the note is one text row";
      // Blank cells in the note change no pixel, so the box may be narrower than the text. A wider
      // one means that something else in this row changed too.
      EXPECT_LE(right - left + 1, 8 * static_cast<int>(std::string_view(APPROXIMATE_HOUSES_NOTE).size()));
      int lit = 0, firstX = -1, firstY = -1;
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          // Looks at the screen without the note: a pixel lit there would be one the note is
          // written over.
          if (without[static_cast<std::size_t>(y) * GraphicsScreen::WIDTH + static_cast<std::size_t>(x)] == 0) continue;
          if (lit++ == 0) firstX = x, firstY = y;
        }
      }
      EXPECT_EQ(lit, 0) << "lit pixels under the note, the first at (" << firstX << "," << firstY << ")";
    }
  }
}

TEST_F(Screens, TransitHeaderShowsTransitsAndTheTransitDate) {
  Show(1);
  // The heading is centred like a name: 8 characters give 41 - INT(4 + 0.5) = 37.
  EXPECT_EQ(TextDiff(g, 25, 37, "TRANSITS", 11), "");
  EXPECT_EQ(TextDiff(g, 28, 35, "  01/01/00", 14), "");
  EXPECT_EQ(TextDiff(g, 32, 34, "08H  05M  51S ", 10), "");
  EXPECT_EQ(TextDiff(g, 30, 33, " 9:05 a.m.", 12), "");  // the birth data on both wheels
}

TEST_F(Screens, EasternPlaceAndSouthernLatitudeBelowTen) {
  state.birthData.geoLongitudeSide = "EAST";
  state.birthData.geoLatitudeSide = "SOUTH";
  // A single digit after the point counts as tens of minutes: 9.5 shows as 9S50 and 12.3 as 12:30.
  state.birthData.geoLongitude = -87.39f;  // the place's numbers are shown without their signs
  state.birthData.geoLatitude = -9.5f;
  state.birthData.timeZone = -5.5f;
  state.birthData.birthTime = 12.3f;
  state.birthData.birthAmPm = "P.M.";
  Show(0);
  EXPECT_EQ(TextDiff(g, 34, 35, "87E39,  9S50", 13), "");
  EXPECT_EQ(TextDiff(g, 30, 33, "12:30 p.m.", 12), "");
  EXPECT_EQ(TextDiff(g, 30, 43, "(-5.5)", 12), "");
  state.birthData.timeZone = -10;
  Show(0);
  EXPECT_EQ(TextDiff(g, 30, 43, "(-10.0)", 12), "");
}

TEST_F(Screens, NameCentredOnColumn41) {
  struct Case { std::string name; int column; };
  // The column is 41 - INT(length / 2 + 0.5): 5 letters give 41 - 3 = 38, 2 give 41 - INT(1.5) =
  // 40, 8 give 41 - INT(4.5) = 37.
  const Case cases[] = {{"Abcde", 38}, {"Al", 40}, {"Jo Smith", 37}};
  for (const Case& c : cases) {
    state.birthData.personName = c.name;
    Show(0);
    EXPECT_EQ(TextDiff(g, 25, c.column, c.name, 11), "") << c.name;
    // Columns count from 1, so 8 * (column - 2) is the left edge of the cell just before the name,
    // and 8 * 24 the top of row 25.
    EXPECT_TRUE(wheels_test::Dark(g, 8 * (c.column - 2), 8 * 24, 8, 8)) << c.name;
  }
  // 26 characters from column 28: the ends lie under the red double circle drawn afterwards.
  state.birthData.personName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The front end has already counted the waits of the cases above, so only the difference tells:
  // one wait for the ending key.
  const int waits = test.fe.Waits();
  Show(0);
  EXPECT_EQ(TextDiff(g, 25, 29, "BCDEFGHIJKLMNOPQRSTUVWXY", 11), "");
  EXPECT_EQ(test.fe.Waits(), waits + 1) << "no name prompt for 26 characters";
}

TEST_F(Screens, NamePromptForAMissingOrLongName) {
  // `waits` counts one wait per key, with {Backspace} as a single key: "Ann Lee", the newline and
  // the ending x make 7 + 1 + 1 = 9. `shown` is the name that reaches the wheel.
  struct Case { std::string personName; std::string keys; std::string shown; int waits; };
  // Outer spaces are dropped, and an empty answer is accepted and leaves the wheel without a name.
  // An answer of 27 characters or one with a comma is asked for again, so those cases carry a
  // second answer.
  const Case cases[] = {
      {"", "Ann Lee\nx", "Ann Lee", 9},
      {std::string(27, 'a'), "  Bob  \nx", "Bob", 9},
      {std::string(27, 'a'), std::string(27, 'b') + "\nBob\nx", "Bob", 28 + 4 + 1},
      {"", "\nx", "", 2},
      {"", "Mia{Backspace}x\nx", "Mix", 7},
      {"", "Lee, Ann\nAnn Lee\nx", "Ann Lee", 9 + 8 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A PC for each case lets the waits and the remaining keys be checked as absolute numbers.
    TestPc local;
    ProgramState s;
    wheels_test::LoadFixedCharts(s);
    s.birthData.personName = c.personName;
    local.fe.AddKeys(c.keys);
    wheels_test::ShowMenuWheel(s, local.pc, 0);
    // The wheel is the one drawn with the answer for the name.
    TestPc drawn;
    DrawChartWheel(drawn.pc, s.birthData, s.natalChart,
                   {c.shown, s.birthData.birthDateText, s.settingsTable[WHEEL_ASPECT_ORB]});
    EXPECT_EQ(local.pc.graphics.Pixels(), drawn.pc.graphics.Pixels());
    EXPECT_EQ(local.fe.KeysLeft(), 0u);
    EXPECT_EQ(local.fe.Waits(), c.waits);
    // The typed name serves this wheel only; the stored birth data keeps the old one.
    EXPECT_EQ(s.birthData.personName, c.personName);
    // With no name there is no text to look for; the pixel comparison above covers that case.
    if (!c.shown.empty()) {
      EXPECT_EQ(TextDiff(local.pc.graphics, 25, 41 - static_cast<int>(c.shown.size() / 2.0 + 0.5), c.shown, 11), "");
    }
  }
}

TEST_F(Screens, PromptTextAndAnswerLine) {
  state.birthData.personName = "";
  test.fe.AddKeys("Zo");
  // The headless front end breaks off when the keys run out: the prompt is then on the screen.
  EXPECT_THROW(wheels_test::ShowMenuWheel(state, pc, 0), CtrlBreak);
  EXPECT_EQ(TextDiff(g, 25, 10, "Enter person's NAME using 26 letters or less", 14), "");
  EXPECT_EQ(TextDiff(g, 27, 1, "? Zo", 12), "");

  // A comma refuses the answer, as the standard line reader does.
  TestPc again("a,b\nZo");
  EXPECT_THROW(wheels_test::ShowMenuWheel(state, again.pc, 0), CtrlBreak);
  EXPECT_EQ(TextDiff(again.pc.graphics, 27, 1, "? a,b", 12), "");
  EXPECT_EQ(TextDiff(again.pc.graphics, 28, 1, "Redo from start", 12), "");
  EXPECT_EQ(TextDiff(again.pc.graphics, 29, 1, "? Zo", 12), "");
}

TEST_F(Screens, TransitWheelShowsTransitsAlsoAfterATypedName) {
  state.birthData.personName = "";
  Show(1, "Someone\nx");
  EXPECT_EQ(TextDiff(g, 25, 37, "TRANSITS", 11), "");
  // The prompt took "Someone" and the newline, and x ended the wheel. Without a prompt the S would
  // have ended it and left keys over.
  EXPECT_EQ(test.fe.KeysLeft(), 0u);
}

TEST_F(Screens, AnyKeyEndsTheScreen) {
  for (const char* key : {"{F1}", "{Up}", "{Esc}", " "}) {
    // A wheel that ignored the key would run out of keys and throw CtrlBreak here.
    Show(0, key);
    EXPECT_EQ(test.fe.KeysLeft(), 0u) << key;
    EXPECT_EQ(pc.mode, ScreenMode::Text) << key;
  }
}

// The glyph message comes on the first wheel a run shows; a wheel left at its name prompt does
// not count.
TEST_F(Screens, GlyphsAreReadyAfterTheFirstWheel) {
  for (int choice : {0, 1, 2}) {
    // A copy for each choice, so that `glyphsReady` set by one wheel does not carry over to the
    // next.
    ProgramState s = state;
    TestPc local("x");
    wheels_test::ShowMenuWheel(s, local.pc, choice);
    EXPECT_TRUE(s.wheel.glyphsReady) << choice;
  }
  state.birthData.personName = "";
  TestPc broken("Zo");
  EXPECT_THROW(wheels_test::ShowMenuWheel(state, broken.pc, 0), CtrlBreak);
  EXPECT_FALSE(state.wheel.glyphsReady);
}

TEST_F(Screens, DualWheelTexts) {
  Show(2);
  EXPECT_EQ(TextDiff(g, 1, 20, "Outer = Natal", 15), "");
  EXPECT_EQ(TextDiff(g, 1, 50, "Inner = Transits", 15), "");
  EXPECT_EQ(TextDiff(g, 3, 55, "for 01/01/00", 15), "");
  EXPECT_EQ(TextDiff(g, 59, 52, "Jane Example", 15), "");
  EXPECT_EQ(TextDiff(g, 1, 1, "T. ASPECTS TO N.", 13), "");
  EXPECT_NE(TextDiff(g, 36, 32, "Tropical  Placidus", 11), "");  // no birth-data header
}

TEST_F(Screens, DualWheelLabelsAndTitleFromItsOptions) {
  DrawDualWheel(pc, state.natalChart, state.transitChart, {"Someone", "Person A", "Person B", "", false, 1.0});
  EXPECT_EQ(TextDiff(g, 1, 20, "Outer = Person A", 15), "");
  EXPECT_EQ(TextDiff(g, 1, 50, "Inner = Person B", 15), "");
  EXPECT_NE(TextDiff(g, 1, 1, "T. ASPECTS TO N.", 13), "");
  // The title has 16 characters. The check before it only shows that this text is absent; this one
  // shows that its cells are empty.
  EXPECT_TRUE(wheels_test::Dark(g, 0, 0, 8 * 16, 8));
}

TEST_F(Screens, DualWheelNameRunsToTheScreenEdge) {
  state.birthData.personName = std::string(40, 'W');
  // The single x is enough although the name is longer than 26 characters: the dual wheel does not
  // prompt for one.
  Show(2);
  // From column 52 to column 80 there is room for 80 - 52 + 1 = 29 of the 40 letters.
  EXPECT_EQ(TextDiff(g, 59, 52, std::string(29, 'W'), 15), "");
  EXPECT_EQ(TextDiff(g, 1, 20, "Outer = Natal", 15), "");  // nothing scrolled
}

// Golden images: regenerate on purpose with MIRADONE_UPDATE_GOLDEN=1.
void ExpectGolden(const GraphicsScreen& g, const std::string& name) {
  // The path lies in the source tree, so an update replaces the images there whatever the working
  // directory is. A change to LoadFixedCharts that alters the wheels needs new images as well.
  const std::string golden = std::string(MIRADONE_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  const IndexedImage actual{GraphicsScreen::WIDTH, GraphicsScreen::HEIGHT, g.Pixels()};
  std::string error;
  if (const char* update = std::getenv("MIRADONE_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    ASSERT_TRUE(WritePng(golden, actual, error)) << error;
    return;
  }
  std::vector<uint8_t> expected;
  int width = 0, height = 0;
  ASSERT_TRUE(wheels_test::ReadPng(golden, expected, width, height)) << "cannot read " << golden;
  // The loop below indexes both images with one running number, so the sizes must agree first. A
  // failed ASSERT leaves this function only, not the test that called it.
  ASSERT_EQ(width, GraphicsScreen::WIDTH);
  ASSERT_EQ(height, GraphicsScreen::HEIGHT);
  int differing = 0, firstX = -1, firstY = -1;
  for (int i = 0; i < width * height; ++i) {
    // Both sides hold palette indexes, so the comparison is of colour numbers and not of RGB
    // values.
    if (expected[static_cast<std::size_t>(i)] != actual.pixels[static_cast<std::size_t>(i)]) {
      if (differing++ == 0) {
        firstX = i % width;
        firstY = i / width;
      }
    }
  }
  // Written to the working directory, and only on a difference, to be set beside the golden image.
  if (differing > 0) WritePng(name + ".actual.png", actual, error);
  EXPECT_EQ(differing, 0) << name << ": first difference at (" << firstX << "," << firstY << "); the screen is in "
                          << name << ".actual.png";
}

TEST_F(Screens, NatalWheelMatchesItsGoldenImage) {
  Show(0);
  ExpectGolden(g, "wheels_natal");
}

TEST_F(Screens, DualWheelMatchesItsGoldenImage) {
  Show(2);
  ExpectGolden(g, "wheels_dual");
}

// The export draws the wheels without the screens around them: the same pixels on a fresh PC.
TEST_F(Screens, DrawingFunctionsGiveTheScreensPixels) {
  const double orb = state.settingsTable[WHEEL_ASPECT_ORB];
  for (int choice : {0, 1, 2}) {
    SCOPED_TRACE(choice);
    Show(choice);
    TestPc fresh;
    // The names, dates and orb repeat what ShowMenuWheel passes for the fixed charts, down to the
    // two spaces before the transit date. A change there has to be made here too.
    if (choice == 0) DrawChartWheel(fresh.pc, state.birthData, state.natalChart, {"Jane Example", "14 FEB 1961", orb});
    if (choice == 1) DrawChartWheel(fresh.pc, state.birthData, state.transitChart, {"TRANSITS", "  01/01/00", orb});
    if (choice == 2) {
      DrawDualWheel(fresh.pc, state.natalChart, state.transitChart,
                    {"Jane Example", "Natal", "Transits", "for 01/01/00", true, 1.0});
    }
    EXPECT_EQ(fresh.pc.graphics.Pixels(), g.Pixels());
    EXPECT_EQ(fresh.pc.mode, ScreenMode::Text) << "the screen mode is left as it was";
  }
}

}  // namespace
}  // namespace miradone

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "program/title.h"
#include "test_pc.h"

namespace miradone {
namespace {

TEST(StarFreeArea, RectangleBoundsAreExclusive) {
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {165, 33, true},   {467, 110, true},  {164, 50, false}, {468, 50, false}, {300, 32, false},
      {300, 111, false}, {69, 289, true},   {563, 302, true}, {68, 295, false}, {300, 303, false},
      {213, 321, true},  {418, 334, true},  {212, 330, false}, {419, 330, false}, {77, 353, true},
      {554, 366, true},  {76, 360, false},  {300, 367, false}, {0, 0, false},    {638, 478, false},
      {300, 200, false},  // between the name and the credit row
  };
  for (const Case& c : cases) EXPECT_EQ(InStarFreeArea(c.x, c.y), c.inside) << c.x << "," << c.y;
}

// Many stars from a seeded generator: every invariant of the field holds at every step.
TEST(StarField, InvariantsHoldOverALongRun) {
  RandomSource random;
  random.Seed(4711);
  StarField field;
  int previous = 0;
  int maxBalance = 0;
  int erasedWhileFull = 0, litWhileFull = 0;
  constexpr int STARS = 200000;
  for (int n = 1; n <= STARS; ++n) {
    const bool full = field.balance > 1000;
    Star star = NextStar(field, random);

    ASSERT_GE(star.frameColor, 1);
    ASSERT_LE(star.frameColor, 9);
    ASSERT_NE(star.frameColor, 5);
    ASSERT_NE(star.frameColor, 8);
    ASSERT_NE(star.frameColor, previous) << "star " << n;
    ASSERT_NE(std::abs(star.frameColor - previous), 8) << "star " << n;
    previous = star.frameColor;

    ASSERT_GE(star.x, 0);
    ASSERT_LE(star.x, 638);
    ASSERT_GE(star.y, 0);
    ASSERT_LE(star.y, 478);
    ASSERT_FALSE(InStarFreeArea(star.x, star.y)) << star.x << "," << star.y;
    ASSERT_GE(star.color, 0);
    ASSERT_LE(star.color, 7);

    ASSERT_GE(field.eraseDivisor, 1);
    ASSERT_LE(field.eraseDivisor, 8);
    // Above 1000 the divisor drops by one a star and at 1 every star erases: from 1001 at most
    // six more stars (divisors 7 down to 2) can still light.
    ASSERT_LE(field.balance, 1007);
    maxBalance = std::max<int>(maxBalance, field.balance);

    if (full) (star.color == 0 ? erasedWhileFull : litWhileFull)++;

    // The asterisk lines flash on the star after every 2000th.
    ASSERT_EQ(star.flashAsterisks, n > 1 && (n - 1) % 2000 == 0) << "star " << n;
  }
  EXPECT_GT(maxBalance, 1000);  // the field fills up ...
  EXPECT_GT(erasedWhileFull, litWhileFull);  // ... and is then thinned out
}

TEST(StarField, ColoursEraseOneInEightWhileTheFieldFills) {
  RandomSource random;
  random.Seed(1);
  StarField field;
  int erased = 0;
  constexpr int STARS = 800;  // the balance cannot pass 1000 this early
  for (int n = 0; n < STARS; ++n) erased += NextStar(field, random).color == 0;
  EXPECT_NEAR(erased, STARS / 8, 40);
  EXPECT_EQ(field.balance, STARS - 2 * erased);
  EXPECT_EQ(field.eraseDivisor, 8);
}

TEST(StarField, SameSeedSameStars) {
  RandomSource a, b;
  a.Seed(99);
  b.Seed(99);
  StarField fa, fb;
  for (int n = 0; n < 1000; ++n) {
    Star sa = NextStar(fa, a), sb = NextStar(fb, b);
    ASSERT_EQ(sa.x, sb.x);
    ASSERT_EQ(sa.y, sb.y);
    ASSERT_EQ(sa.color, sb.color);
    ASSERT_EQ(sa.frameColor, sb.frameColor);
  }
}

// Bounding box of the pixels of one colour.
struct Box {
  int left = 640, top = 480, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};
Box PixelsOfColour(const GraphicsScreen& g, int colour) {
  Box b;
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y)
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x)
      if (g.Pixel(x, y) == colour) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// A key already waiting ends the star loop at its first test: only the texts are drawn, each
// in its colour on its rows of the 8 x 16 grid, and the text screen comes back cleared.
TEST(TitleScreen, KeyWaitingShowsTextsOnlyAndReturnsToTextScreen) {
  TestPc t("x");
  if (!t.pc.graphics.Font16()) GTEST_SKIP() << "no 8 x 16 font installed";
  ProgramState state;
  t.pc.text.WriteAt(5, 5, "old", 0x07);
  ShowTitleScreen(t.pc);

  EXPECT_EQ(t.fe.KeysLeft(), 0u);
  EXPECT_EQ(t.pc.mode, ScreenMode::Text);
  EXPECT_EQ(t.pc.text.RowUtf8(5), std::string(80, ' '));

  const GraphicsScreen& g = t.pc.graphics;
  Box yellow = PixelsOfColour(g, 14);  // the name, row 4 from column 37
  ASSERT_FALSE(yellow.Empty());
  EXPECT_GE(yellow.left, 36 * 8);
  EXPECT_LT(yellow.right, 44 * 8);
  EXPECT_GE(yellow.top, 3 * 16);
  EXPECT_LT(yellow.bottom, 4 * 16);

  Box green = PixelsOfColour(g, 10);  // the key prompt, row 21 from column 28
  ASSERT_FALSE(green.Empty());
  EXPECT_GE(green.left, 27 * 8);
  EXPECT_GE(green.top, 20 * 16);
  EXPECT_LT(green.bottom, 21 * 16);

  Box red = PixelsOfColour(g, 12);  // asterisk lines (rows 3 and 7) and the Ctrl-Break line (row 23)
  ASSERT_FALSE(red.Empty());
  EXPECT_GE(red.top, 2 * 16);
  EXPECT_LT(red.bottom, 23 * 16);
  EXPECT_GE(red.left, 10 * 8);

  // Every lit pixel lies inside the rectangles kept free of stars.
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y)
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x)
      if (g.Pixel(x, y) != 0) {
        ASSERT_TRUE(InStarFreeArea(x, y)) << x << "," << y;
      }
}

// Finds no key for a number of polls, then one.
class LateKeyFrontEnd : public HeadlessFrontEnd {
 public:
  explicit LateKeyFrontEnd(int emptyPolls) : emptyPolls_(emptyPolls) {}
  std::optional<Key> PollKey(VirtualPc& pc) override {
    if (emptyPolls_ > 0) {
      --emptyPolls_;
      return std::nullopt;
    }
    return HeadlessFrontEnd::PollKey(pc);
  }

 private:
  int emptyPolls_;
};

GraphicsScreen TitleAfterPolls(int emptyPolls) {
  LateKeyFrontEnd fe(emptyPolls);
  fe.AddKeys("x");
  FixedClock clock;
  RecordingPrinter printer;
  VirtualPc pc(fe, clock, printer);
  if (const PcFonts* fonts = SharedPcFonts()) pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
  pc.random.Seed(12345);
  ProgramState state;
  ShowTitleScreen(pc);
  EXPECT_EQ(fe.KeysLeft(), 0u);
  EXPECT_EQ(pc.mode, ScreenMode::Text);
  return pc.graphics;
}

// Unpaced, one star per look at the keyboard: the stars light the screen outside the texts and
// never touch the texts, whose pixels only change colour when the asterisk lines flash.
TEST(TitleScreen, StarsNeverOverwriteTheTexts) {
  GraphicsScreen textsOnly = TitleAfterPolls(0);
  GraphicsScreen withStars = TitleAfterPolls(5000);
  int stars = 0;
  for (int y = 0; y < GraphicsScreen::HEIGHT; ++y)
    for (int x = 0; x < GraphicsScreen::WIDTH; ++x) {
      int before = textsOnly.Pixel(x, y), after = withStars.Pixel(x, y);
      if (InStarFreeArea(x, y)) {
        ASSERT_EQ(before != 0, after != 0) << x << "," << y;
        if (after != before) {
          ASSERT_LT(y, 7 * 16) << "only the asterisk lines flash";
        }
      } else {
        ASSERT_LE(after, 7);
        stars += after != 0;
      }
    }
  // Of 5000 stars about 3000 light (the balance settles near 1000); a few share a pixel.
  EXPECT_GT(stars, 2500);
  EXPECT_LE(stars, 5000);
}

}  // namespace
}  // namespace miradone

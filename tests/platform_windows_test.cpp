#include <gtest/gtest.h>

#include "test_pc.h"

namespace miradone {
namespace {

class WindowKitTest : public ::testing::Test {
 protected:
  TestPc t;
  TextScreen& text = t.pc.text;
  WindowKit& kit = t.pc.windows;
  void SetUp() override {
    // A recognisable background: every cell its own character and attribute.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        text.CellAt(r, c) = TextScreen::Cell{static_cast<uint8_t>('a' + (r + c) % 26), static_cast<uint8_t>(0x17 + r)};
  }
  uint8_t Ch(int r, int c) { return text.CellAt(r, c).character; }
  uint8_t At(int r, int c) { return text.CellAt(r, c).attribute; }
};

TEST_F(WindowKitTest, AttributeIsBackgroundTimes16PlusForeground) {
  EXPECT_EQ(WindowKit::WindowAttribute(14, 3), 3 * 16 + 14);
  EXPECT_EQ(WindowKit::WindowAttribute(9, 7), 7 * 16 + 9);
}

TEST_F(WindowKitTest, CloseRestoresEverythingBeneathInOrder) {
  std::string before = text.ToUtf8();
  std::vector<TextScreen::Cell> cells;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) cells.push_back(text.CellAt(r, c));
  ASSERT_TRUE(kit.OpenWindow(1, 25, 2, 32, 0x3E, 3, 2, 25));
  ASSERT_TRUE(kit.OpenWindow(5, 16, 3, 50, 0x4F, 2, 2, 25));
  std::string withFirst;
  ASSERT_TRUE(kit.OpenWindow(9, 1, 13, 71, 0x79, 3, 2, 25));
  EXPECT_EQ(kit.OpenCount(), 3);
  kit.WriteAt(10, 4, "0. Display natal chartwheel.", 0x70);
  for (int k = 0; k < 3; ++k) kit.CloseWindow(-1);
  EXPECT_EQ(kit.OpenCount(), 0);
  size_t i = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(text.CellAt(r, c), cells[i++]) << r << "," << c;
  kit.CloseWindow(-1);  // none open: nothing happens
  EXPECT_EQ(text.ToUtf8(), before);
}

TEST_F(WindowKitTest, WindowIsFilledAndFramedAndSizesBelowThreeAreThree) {
  ASSERT_TRUE(kit.OpenWindow(1, 25, 2, 32, 0x3E, 3, 0, 25));
  // Height 2 is taken as 3: rows 1..3, columns 25..56.
  EXPECT_EQ(Ch(1, 25), 0xD5);
  EXPECT_EQ(Ch(1, 56), 0xB8);
  EXPECT_EQ(Ch(3, 25), 0xD4);
  EXPECT_EQ(Ch(3, 56), 0xBE);
  EXPECT_EQ(Ch(1, 40), 0xCD);
  EXPECT_EQ(Ch(2, 25), 0xB3);
  EXPECT_EQ(Ch(2, 40), ' ');
  EXPECT_EQ(At(2, 40), 0x3E);
  EXPECT_NE(Ch(4, 40), ' ');  // below the window: untouched
  EXPECT_NE(Ch(2, 57), ' ');
}

TEST_F(WindowKitTest, FrameStyles) {
  struct { int frame; uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical; } cases[] = {
      {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // single
      {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // double
      {3, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},  // double horizontal, single vertical
      {4, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},  // single horizontal, double vertical
      {9, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // above 8: single
  };
  for (auto f : cases) {
    ASSERT_TRUE(kit.OpenWindow(3, 10, 5, 20, 0x1F, f.frame, 0, 0));
    EXPECT_EQ(Ch(3, 10), f.topLeft) << f.frame;
    EXPECT_EQ(Ch(3, 29), f.topRight) << f.frame;
    EXPECT_EQ(Ch(7, 10), f.bottomLeft) << f.frame;
    EXPECT_EQ(Ch(7, 29), f.bottomRight) << f.frame;
    EXPECT_EQ(Ch(3, 15), f.horizontal) << f.frame;
    EXPECT_EQ(Ch(7, 15), f.horizontal) << f.frame;
    EXPECT_EQ(Ch(5, 10), f.vertical) << f.frame;
    EXPECT_EQ(Ch(5, 29), f.vertical) << f.frame;
    kit.CloseWindow(0);
  }
  // Styles 5..8: the same lines with T-pieces at the top corners.
  for (int frame = 5; frame <= 8; ++frame) {
    ASSERT_TRUE(kit.OpenWindow(3, 10, 5, 20, 0x1F, frame, 0, 0));
    uint8_t tl = Ch(3, 10), bl = Ch(7, 10);
    kit.CloseWindow(0);
    ASSERT_TRUE(kit.OpenWindow(3, 10, 5, 20, 0x1F, frame - 4, 0, 0));
    EXPECT_NE(tl, Ch(3, 10)) << frame;
    EXPECT_EQ(bl, Ch(7, 10)) << frame;
    kit.CloseWindow(0);
  }
  ASSERT_TRUE(kit.OpenWindow(3, 10, 5, 20, 0x1F, 0, 0, 0));
  EXPECT_EQ(Ch(3, 10), ' ');  // frame 0: blanks only
}

TEST_F(WindowKitTest, ShadowStyles) {
  // Window rows 5..9, columns 10..29.
  uint8_t under = Ch(10, 20), underAttr = At(10, 20);
  ASSERT_TRUE(kit.OpenWindow(5, 10, 5, 20, 0x1F, 1, 2, 0));
  EXPECT_EQ(Ch(6, 30), ' ');  // black band on the right, from the second row
  EXPECT_EQ(At(6, 30) & 0x70, 0);
  EXPECT_EQ(Ch(10, 20), ' ');  // and one row below
  EXPECT_EQ(At(10, 30) & 0x70, 0);
  EXPECT_NE(Ch(5, 30), ' ');  // first row of the right side untouched
  EXPECT_NE(Ch(10, 10), ' ');  // below-left corner untouched
  kit.CloseWindow(0);

  ASSERT_TRUE(kit.OpenWindow(5, 10, 5, 20, 0x1F, 1, 1, 0));
  EXPECT_EQ(Ch(6, 9), ' ');
  EXPECT_EQ(Ch(10, 9), ' ');
  EXPECT_NE(Ch(6, 30), ' ');
  kit.CloseWindow(0);

  ASSERT_TRUE(kit.OpenWindow(5, 10, 5, 20, 0x1F, 1, 4, 0));
  EXPECT_EQ(Ch(10, 20), under);  // darkened: the character stays
  EXPECT_NE(At(10, 20), underAttr);
  EXPECT_EQ(At(10, 20) & 0x70, 0);
  kit.CloseWindow(0);

  ASSERT_TRUE(kit.OpenWindow(5, 10, 5, 20, 0x1F, 1, 3, 0));
  EXPECT_EQ(Ch(7, 9), text.CellAt(7, 9).character);
  EXPECT_EQ(At(7, 9) & 0x70, 0);
  EXPECT_EQ(At(7, 30), 0x17 + 7);
  kit.CloseWindow(0);
}

TEST_F(WindowKitTest, WindowThatDoesNotFitIsNotOpened) {
  std::string before = text.ToUtf8();
  struct { int top, left, height, width, shadow; } cases[] = {
      {24, 1, 3, 10, 0},   // past the bottom
      {1, 75, 3, 10, 0},   // past the right edge
      {0, 1, 3, 10, 0},    // row 0
      {1, 0, 3, 10, 0},    // column 0
      {23, 1, 3, 10, 2},   // fits, its shadow row does not
      {1, 71, 3, 10, 2},   // fits, its right shadow does not
      {1, 1, 3, 10, 1},    // left shadow off the screen
      {1, 1, 26, 10, 0},   // too tall
  };
  for (auto c : cases) {
    EXPECT_FALSE(kit.OpenWindow(c.top, c.left, c.height, c.width, 0x1F, 1, c.shadow, 0))
        << c.top << "," << c.left;
  }
  EXPECT_EQ(kit.OpenCount(), 0);
  EXPECT_EQ(text.ToUtf8(), before);
  EXPECT_TRUE(kit.OpenWindow(23, 1, 3, 80, 0x1F, 1, 0, 0));  // exactly fits
  EXPECT_TRUE(kit.OpenWindow(22, 2, 3, 79, 0x1F, 1, 1, 0));  // left shadow in column 1, row 25
}

// A front end that counts the animation's delays and looks at the screen at each.
class CountingFrontEnd : public HeadlessFrontEnd {
 public:
  bool PacesAnimation() const override { return true; }
  void Delay(VirtualPc& pc, int ms) override {
    delays.push_back(ms);
    centre.push_back(pc.text.CellAt(10, 30).attribute);
    corner.push_back(pc.text.CellAt(5, 10).attribute);
  }
  std::vector<int> delays;
  std::vector<uint8_t> centre, corner;
};

TEST(WindowAnimation, GrowsFromTheCentreWithTheGivenDelay) {
  CountingFrontEnd fe;
  FixedClock clock;
  RecordingPrinter printer;
  VirtualPc pc(fe, clock, printer);
  // Window rows 5..15, columns 10..50: centre row 10, column 30.
  ASSERT_TRUE(pc.windows.OpenWindow(5, 10, 11, 41, 0x1F, 2, 2, 25));
  ASSERT_GE(fe.delays.size(), 3u);
  for (int d : fe.delays) EXPECT_EQ(d, 25);
  EXPECT_EQ(fe.centre.front(), 0x1F);  // the centre is there from the first step
  EXPECT_EQ(fe.corner.front(), 0x07);  // the corner only at the end
  EXPECT_EQ(fe.corner.back(), 0x1F);
  EXPECT_EQ(pc.text.CellAt(5, 10).character, 0xC9);
  fe.delays.clear();
  pc.windows.CloseWindow(-5);
  EXPECT_FALSE(fe.delays.empty());
  for (int d : fe.delays) EXPECT_EQ(d, 20);  // a negative speed means 20
  EXPECT_EQ(pc.text.CellAt(10, 30).attribute, 0x07);
}

}  // namespace
}  // namespace miradone

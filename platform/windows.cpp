/*
 * Opens and closes framed windows on the text screen, with an optional shadow and a growing or
 * shrinking animation. Opening puts the cells beneath the window and its shadow on a stack;
 * closing takes the newest entry and writes them back, so windows close in the reverse order of
 * opening. Boxes and shadows go straight into the cells and leave the cursor, current colour and
 * active area alone.
 */
#include "platform/windows.h"

#include <algorithm>
#include <utility>

#include "platform/virtual_pc.h"

namespace miradone {

namespace {

struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Styles 1..8 in code page 437 box-drawing characters.
constexpr FrameChars FRAMES[9] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},  // 1 single
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},  // 2 double
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},  // 3 double horizontal, single vertical
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},  // 4 single horizontal, double vertical
    {0xC3, 0xB4, 0xC0, 0xD9, 0xC4, 0xB3},  // 5..8: T-pieces at the top corners
    {0xCC, 0xB9, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xC6, 0xB5, 0xD4, 0xBE, 0xCD, 0xB3},
    {0xC7, 0xB6, 0xD3, 0xBD, 0xC4, 0xBA},
};

// Shadows 1 and 2 blank the cell; 3 and 4 keep its character and only darken it.
constexpr uint8_t SHADOW_BLACK = 0x00;
constexpr uint8_t SHADOW_DARK = 0x08;  // dark grey on black

// Draws a filled rectangle with its frame (frame 0: blanks only).
void DrawBox(TextScreen& text, int top, int left, int bottom, int right, uint8_t attribute, int frame) {
  // CellAt clamps positions, so a rectangle beyond the screen would pile up on its edge;
  // OpenWindow checks the size first.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) text.CellAt(r, c) = TextScreen::Cell{' ', attribute};
  if (frame == 0) return;
  const FrameChars& f = FRAMES[frame];
  // Only the characters change; the frame keeps the attribute of the fill.
  for (int c = left + 1; c < right; ++c) {
    text.CellAt(top, c).character = f.horizontal;
    text.CellAt(bottom, c).character = f.horizontal;
  }
  for (int r = top + 1; r < bottom; ++r) {
    text.CellAt(r, left).character = f.vertical;
    text.CellAt(r, right).character = f.vertical;
  }
  if (top == bottom || left == right) return;  // animation steps too small for corners
  text.CellAt(top, left).character = f.topLeft;
  text.CellAt(top, right).character = f.topRight;
  text.CellAt(bottom, left).character = f.bottomLeft;
  text.CellAt(bottom, right).character = f.bottomRight;
}

void ShadowCell(TextScreen& text, int row, int column, int shadow) {
  TextScreen::Cell& cell = text.CellAt(row, column);
  if (shadow <= 2) {
    cell = TextScreen::Cell{' ', SHADOW_BLACK};
  } else {
    cell.attribute = SHADOW_DARK;
  }
}

// Opening steps: the window grows from its centre in this many steps.
int StepCount(int height, int width) { return std::max(2, std::min((height + 1) / 2, (width + 1) / 2) + 1); }

// The rectangle of step k of n, centred on the window.
void StepRect(int top, int left, int height, int width, int k, int n, int& t, int& l, int& b, int& r) {
  // Sizes are rounded up. For 5 x 20 cells there are 4 steps, and step 1 is 2 x 5, placed 1 row
  // down and 7 columns in.
  int h = std::max(1, (height * k + n - 1) / n);
  int w = std::max(1, (width * k + n - 1) / n);
  t = top + (height - h) / 2;
  l = left + (width - w) / 2;
  b = t + h - 1;
  r = l + w - 1;
}

}  // namespace

uint8_t WindowKit::WindowAttribute(int foreground, int background) { return MakeAttribute(foreground, background); }

bool WindowKit::OpenWindow(int top, int left, int height, int width, uint8_t attribute, int frame, int shadow,
                           int speed) {
  CheckBreak();
  // Three rows and columns leave at least one cell inside the frame.
  height = std::max(height, 3);
  width = std::max(width, 3);
  if (frame < 0) frame = 0;
  if (frame > 8) frame = 1;
  if (shadow < 0 || shadow > 4) shadow = 0;
  // A negative speed means the usual 20 ms per step; 0 opens the window without animation.
  if (speed < 0) speed = 20;
  const int rows = TextScreen::ROWS, columns = TextScreen::COLUMNS;
  // On false nothing has been saved or drawn. The caller must not close the window then, as that
  // would close the one opened before it.
  if (top < 1 || left < 1 || height > rows || width > columns) return false;
  int bottom = top + height - 1, right = left + width - 1;
  int saveTop = top, saveLeft = left, saveBottom = bottom, saveRight = right;
  if (shadow != 0) {
    // The shadow takes one more row below and one column at the side: right for 2 and 4, left for
    // 1 and 3.
    saveBottom = bottom + 1;
    if (shadow == 2 || shadow == 4) saveRight = right + 1;
    else saveLeft = left - 1;
  }
  // The shadow must fit too: a window 25 rows high opens only without one.
  if (saveBottom > rows || saveRight > columns || saveLeft < 1) return false;

  TextScreen& text = pc_.text;
  Saved saved{saveTop, saveLeft, saveBottom, saveRight, {}, top, left, bottom, right, attribute, frame};
  // The const read leaves the screen's version alone. CloseWindow relies on this row by row order.
  for (int r = saveTop; r <= saveBottom; ++r)
    for (int c = saveLeft; c <= saveRight; ++c) saved.cells.push_back(std::as_const(text).CellAt(r, c));
  saved_.push_back(std::move(saved));

  bool animate = pc_.frontEnd.PacesAnimation() && speed > 0;
  if (animate) {
    int n = StepCount(height, width);
    // Each rectangle covers the one before, so nothing is restored between steps. The full size is
    // drawn after the loop, animated or not.
    for (int k = 1; k < n; ++k) {
      int t, l, b, r;
      StepRect(top, left, height, width, k, n, t, l, b, r);
      DrawBox(text, t, l, b, r, attribute, frame);
      pc_.Delay(speed);
    }
  }
  DrawBox(text, top, left, bottom, right, attribute, frame);
  if (shadow != 0) {
    bool onRight = shadow == 2 || shadow == 4;
    int side = onRight ? right + 1 : left - 1;
    for (int r = top + 1; r <= bottom + 1; ++r) ShadowCell(text, r, side, shadow);
    // The shadow is shifted sideways with its side column: under columns 10 to 20 it covers 11 to
    // 21 on the right, or 9 to 19 on the left.
    int from = onRight ? left + 1 : left - 1, to = onRight ? right + 1 : right - 1;
    for (int c = from; c <= to; ++c) ShadowCell(text, bottom + 1, c, shadow);
  }
  if (animate) pc_.Delay(speed);
  return true;
}

// Row and column count from the screen's corner, not the window's, and the frame does not clip the
// text.
void WindowKit::WriteAt(int row, int column, std::string_view cp437, uint8_t attribute) {
  pc_.text.WriteAt(row, column, cp437, attribute);
}

void WindowKit::CloseWindow(int speed) {
  CheckBreak();
  if (saved_.empty()) return;
  if (speed < 0) speed = 20;
  Saved saved = std::move(saved_.back());
  saved_.pop_back();
  TextScreen& text = pc_.text;
  // Puts back the cells as they were at opening; whatever was written there since is lost.
  auto restore = [&] {
    size_t i = 0;
    for (int r = saved.top; r <= saved.bottom; ++r)
      for (int c = saved.left; c <= saved.right; ++c) text.CellAt(r, c) = saved.cells[i++];
  };
  if (pc_.frontEnd.PacesAnimation() && speed > 0) {
    // Shrink towards the centre: what lies beneath shows again around a closing frame.
    int height = saved.windowBottom - saved.windowTop + 1, width = saved.windowRight - saved.windowLeft + 1;
    int n = StepCount(height, width);
    for (int k = n - 1; k >= 1; --k) {
      // The box of the step before is larger, so without this its frame would remain around the
      // new one.
      restore();
      int t, l, b, r;
      StepRect(saved.windowTop, saved.windowLeft, height, width, k, n, t, l, b, r);
      DrawBox(text, t, l, b, r, saved.attribute, saved.frame);
      pc_.Delay(speed);
    }
  }
  // Removes the last small box, or the whole window when there is no animation.
  restore();
}

}  // namespace miradone

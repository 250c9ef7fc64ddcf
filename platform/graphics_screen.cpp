/*
 * Keeps a 640 x 480 picture as one colour number per pixel and draws points, lines, circles, block
 * images and text into it. Public drawing calls round their coordinates, resolve a colour of -1 to
 * the current one, write the pixels, append the finished operation to the recording if one is set,
 * and raise the version so that a change can be noticed. Apply feeds such operations back to the
 * same private drawing routines without recording them again. Text8 and Text16 also keep their
 * characters in row buffers, from which RecentText serves front ends that cannot show the glyphs.
 */
#include "platform/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/ctrl_break.h"
#include "platform/psf_font.h"

namespace miradone {

// Indexed by the pixel values, which drawing keeps within 0 to 15.
const std::array<uint32_t, 16> PC_PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Halves go to the even neighbour: 2.5 stays 2, 3.5 becomes 4, -0.5 becomes 0. NaN gives 0, since
// no comparison below could place it.
int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  // Far outside the screen every coordinate clips alike; keep the value inside int.
  v = std::clamp(v, -1.0e9, 1.0e9);
  double r = std::floor(v);
  double diff = v - r;
  // Comparing with 0 rather than 1 also covers negative odd floors, for which fmod gives -1.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return static_cast<int>(r);
}

namespace {
// Fills the fields the kinds share; callers add the rest. The colour must be resolved before,
// because -1 & 15 would come out as 15 and not as the current colour.
GraphicsOperation Operation(GraphicsOperation::Kind kind, int x, int y, int color) {
  GraphicsOperation op;
  op.kind = kind;
  op.x = x;
  op.y = y;
  op.color = color & 15;
  return op;
}

// Adds without overflow; both stay within the clamp range of RoundHalfEven.
int AddClamped(int a, int b) {
  // Repeated relative moves therefore stop at the limit instead of growing past int.
  long long s = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(s, -1000000000LL, 1000000000LL));
}
}  // namespace

// Reserves 307200 pixels and 90 rows of 80 blanks; the buffers keep these sizes, which the index
// arithmetic below relies on.
GraphicsScreen::GraphicsScreen() : pixels_(WIDTH * HEIGHT, 0), textRows_(TEXT_ROWS * 80, ' ') {}

// The current colour, the fonts and the recording pointer survive. Operations recorded so far are
// dropped because their pixels are gone. The version goes on rising rather than restarting, so a
// cleared screen also counts as changed.
void GraphicsScreen::Clear() {
  CheckBreak();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  if (recording_ != nullptr) recording_->operations.clear();
  textRows_.assign(TEXT_ROWS * 80, ' ');
  recentRows_.clear();
  description_.clear();
  onlyText_ = true;
  penX_ = WIDTH / 2;
  penY_ = HEIGHT / 2;
  ++version_;
}

// Clips silently, so the shape routines may run past the edges. Pixels lie row by row: (10, 2) is
// index 2 * 640 + 10 = 1290.
void GraphicsScreen::Plot(int x, int y, int color) {
  if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return;
  pixels_[y * WIDTH + x] = static_cast<uint8_t>(color & 15);
}

// The pen takes the rounded point even when it lies off the screen, so a following LineTo starts
// there. A point leaves onlyText_ alone.
void GraphicsScreen::PSet(double x, double y, int color) {
  CheckBreak();
  penX_ = RoundHalfEven(x);
  penY_ = RoundHalfEven(y);
  const int c = color < 0 ? color_ : color;
  Plot(penX_, penY_, c);
  if (recording_ != nullptr) Record(Operation(GraphicsOperation::Kind::Point, penX_, penY_, c));
  ++version_;
}

// The offset is rounded before it is added, so fractions do not build up: two steps of 0.4 leave
// the pen where it was.
void GraphicsScreen::PSetRelative(double dx, double dy, int color) {
  CheckBreak();
  MovePenRelative(dx, dy);
  const int c = color < 0 ? color_ : color;
  Plot(penX_, penY_, c);
  if (recording_ != nullptr) Record(Operation(GraphicsOperation::Kind::Point, penX_, penY_, c));
  ++version_;
}

// Changes no pixel, hence no new version and nothing recorded; recorded operations hold absolute
// coordinates and need no pen.
void GraphicsScreen::MovePen(double x, double y) {
  penX_ = RoundHalfEven(x);
  penY_ = RoundHalfEven(y);
}

void GraphicsScreen::MovePenRelative(double dx, double dy) {
  penX_ = AddClamped(penX_, RoundHalfEven(dx));
  penY_ = AddClamped(penY_, RoundHalfEven(dy));
}

void GraphicsScreen::Circle(double cx, double cy, double radius, int color) {
  CheckBreak();
  int x0 = RoundHalfEven(cx), y0 = RoundHalfEven(cy);
  penX_ = x0;
  penY_ = y0;
  int c = color < 0 ? color_ : color;
  // A negative radius draws the same circle as its positive value. The limit is 4 * (640 + 480) =
  // 4480, which keeps centre plus radius inside int; the limited radius is the one recorded.
  int r = std::abs(RoundHalfEven(radius));
  // A circle larger than the screen's diagonal around a far centre draws nothing visible.
  r = std::min(r, 4 * (WIDTH + HEIGHT));
  DrawCircle(x0, y0, r, c);
  onlyText_ = false;
  if (recording_ != nullptr) {
    GraphicsOperation op = Operation(GraphicsOperation::Kind::Circle, x0, y0, c);
    op.radius = r;
    Record(std::move(op));
  }
  ++version_;
}

// Walks one octant and mirrors it; err tells whether the next step must also move x inwards.
// Radius 3 visits (3,0), (3,1) and (2,2). Radius 0 plots the centre alone. Points on the octant
// borders are plotted twice, harmless because Plot overwrites.
void GraphicsScreen::DrawCircle(int x0, int y0, int r, int c) {
  // Midpoint circle: eight symmetric octants.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    Plot(x0 + x, y0 + y, c); Plot(x0 - x, y0 + y, c);
    Plot(x0 + x, y0 - y, c); Plot(x0 - x, y0 - y, c);
    Plot(x0 + y, y0 + x, c); Plot(x0 - y, y0 + x, c);
    Plot(x0 + y, y0 - x, c); Plot(x0 - y, y0 - x, c);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void GraphicsScreen::Line(double x1, double y1, double x2, double y2, int color) {
  CheckBreak();
  int ax = RoundHalfEven(x1), ay = RoundHalfEven(y1);
  int bx = RoundHalfEven(x2), by = RoundHalfEven(y2);
  int c = color < 0 ? color_ : color;
  // Clip the long coordinates to a generous box so the walk stays short.
  auto outside = [](int x, int y) { return x < -4 * WIDTH || x > 5 * WIDTH || y < -4 * HEIGHT || y > 5 * HEIGHT; };
  // Both ends must lie within x -2560 to 3200 and y -1920 to 2400 for the line to be drawn and
  // recorded. The pen moves to the second end either way.
  if (!outside(ax, ay) && !outside(bx, by)) {
    DrawLine(ax, ay, bx, by, c);
    if (recording_ != nullptr) {
      GraphicsOperation op = Operation(GraphicsOperation::Kind::Line, ax, ay, c);
      op.x2 = bx;
      op.y2 = by;
      Record(std::move(op));
    }
  }
  penX_ = bx;
  penY_ = by;
  onlyText_ = false;
  ++version_;
}

// Bresenham's line for all directions, with dy held negative so that one error term serves both
// axes. From (0,0) to (3,1) it plots (0,0), (1,0), (2,1), (3,1). Equal ends plot one point.
void GraphicsScreen::DrawLine(int ax, int ay, int bx, int by, int c) {
  long long dx = std::llabs(static_cast<long long>(bx) - ax), sx = ax < bx ? 1 : -1;
  long long dy = -std::llabs(static_cast<long long>(by) - ay), sy = ay < by ? 1 : -1;
  long long err = dx + dy;
  long long x = ax, y = ay;
  for (;;) {
    Plot(static_cast<int>(x), static_cast<int>(y), c);
    if (x == bx && y == by) break;
    long long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

// The pen is passed by value before Line moves it to the new end, so calls chain into a polyline.
void GraphicsScreen::LineTo(double x2, double y2, int color) { Line(penX_, penY_, x2, y2, color); }

// Putting the same image at the same place twice restores the pixels beneath. An image with no
// width or height moves the pen and does nothing else.
void GraphicsScreen::PutXor(double x, double y, const BlockImage& image) {
  CheckBreak();
  int left = RoundHalfEven(x), top = RoundHalfEven(y);
  penX_ = left;
  penY_ = top;
  if (image[0] <= 0 || image[1] <= 0) return;
  DrawBlock(left, top, image);
  onlyText_ = false;
  if (recording_ != nullptr) {
    GraphicsOperation op = Operation(GraphicsOperation::Kind::Block, left, top, 0);
    op.image = image;
    Record(std::move(op));
  }
  ++version_;
}

// Each pixel gathers one bit from each of four planes. For a width of 9 a plane row takes 2 bytes,
// so row 1, plane 2, pixel 8 is byte (1 * 4 + 2) * 2 + 1 = 13, the high byte of word 8.
void GraphicsScreen::DrawBlock(int left, int top, const BlockImage& image) {
  int width = image[0], height = image[1];
  int bytesPerPlaneRow = (width + 7) / 8;
  // The image bytes in memory order: each word low byte first.
  auto byteAt = [&](size_t index) -> int {
    size_t word = 2 + index / 2;
    // Sizes in the image's header may ask for more than its 39 words hold; -1 then ends the
    // drawing at that pixel.
    if (word >= image.size()) return -1;
    // Unsigned, so that a word with its top bit set does not give a negative high byte, which
    // would read as the end of the data.
    auto w = static_cast<uint16_t>(image[word]);
    return index % 2 == 0 ? (w & 0xFF) : (w >> 8);
  };
  for (int row = 0; row < height; ++row) {
    for (int px = 0; px < width; ++px) {
      int colour = 0;
      bool inside = true;
      for (int plane = 0; plane < 4; ++plane) {
        size_t index = static_cast<size_t>((row * 4 + plane) * bytesPerPlaneRow + px / 8);
        int b = byteAt(index);
        if (b < 0) { inside = false; break; }
        if (b & (0x80 >> (px % 8))) colour |= 1 << plane;
      }
      if (!inside) return;
      int sx = left + px, sy = top + row;
      if (colour != 0 && sx >= 0 && sy >= 0 && sx < WIDTH && sy < HEIGHT) pixels_[sy * WIDTH + sx] ^= colour;
    }
  }
}

// Cells are opaque: pixels off in the glyph become 0 and erase what was there. Without a font, or
// below the font's height, the cell is blank.
void GraphicsScreen::DrawText(int top, int left, int cellHeight, const PsfFont* font, std::string_view cp437,
                              int color) {
  CheckBreak();
  int c = color < 0 ? color_ : color;
  for (size_t i = 0; i < cp437.size(); ++i) {
    int x0 = left + static_cast<int>(i) * 8;
    if (x0 >= WIDTH) break;
    auto ch = static_cast<uint8_t>(cp437[i]);
    for (int y = 0; y < cellHeight; ++y) {
      uint32_t bits = 0;
      int fontWidth = 8;
      if (font != nullptr) {
        fontWidth = font->Width();
        if (y < font->Height()) bits = font->Row(ch, y);
      }
      for (int x = 0; x < 8; ++x) {
        // The leftmost glyph pixel is the highest of fontWidth bits. Testing x first keeps the
        // shift from going negative for fonts narrower than 8.
        bool on = x < fontWidth && (bits >> (fontWidth - 1 - x)) & 1;
        Plot(x0 + x, top + y, on ? c : 0);
      }
    }
  }
  if (recording_ != nullptr) {
    GraphicsOperation op = Operation(GraphicsOperation::Kind::Text, left, top, c);
    op.text = std::string(cp437);
    op.cellHeight = cellHeight;
    op.font = font;
    Record(std::move(op));
  }
  ++version_;
}

// Row 3, column 5 starts at pixel x 32, y 16. The wide limits on row and column keep the products
// small while text partly off the screen is still clipped.
void GraphicsScreen::Text8(int row, int column, std::string_view cp437, int color) {
  if (font8_ == nullptr || row < -100 || row > 1000 || column < -1000 || column > 1000) return;
  DrawText(8 * (row - 1), 8 * (column - 1), 8, font8_, cp437, color);
  RecordText(0, row, column, cp437, color);
}

// Rows of the two grids share one buffer: grid 0 uses indices 0 to 59, grid 1 uses 60 to 89.
// Characters left or right of the 80 columns are skipped.
void GraphicsScreen::RecordText(int grid, int row, int column, std::string_view cp437, int color) {
  if (row < 1 || row > (grid == 0 ? 60 : 30)) return;
  const int index = (grid == 0 ? 0 : 60) + row - 1;
  bool changed = false;
  for (size_t i = 0; i < cp437.size(); ++i) {
    long c = column - 1 + static_cast<long>(i);
    if (c < 0 || c >= 80) continue;
    changed |= textRows_[index * 80 + c] != cp437[i];
    textRows_[index * 80 + c] = cp437[i];
  }
  textColors_[index] = static_cast<uint8_t>(color < 0 ? color_ : color & 15);
  // The same text again (a frame drawn in another colour) is no news.
  if (changed && (recentRows_.empty() || recentRows_.back() != index)) {
    // A row already listed moves to the end instead of appearing twice: after 7 and 9, a change in
    // 7 gives 9, 7, and then one in 12 gives 7, 12.
    std::erase(recentRows_, index);
    recentRows_.push_back(index);
    if (recentRows_.size() > 2) recentRows_.erase(recentRows_.begin());
  }
}

std::vector<GraphicsScreen::TextLine> GraphicsScreen::RecentText() const {
  std::vector<TextLine> lines;
  for (int index : recentRows_) lines.push_back({textRows_.substr(index * 80, 80), textColors_[index]});
  return lines;
}

void GraphicsScreen::Text16(int row, int column, std::string_view cp437, int color) {
  if (font16_ == nullptr || row < -100 || row > 1000 || column < -1000 || column > 1000) return;
  DrawText(16 * (row - 1), 8 * (column - 1), 16, font16_, cp437, color);
  RecordText(1, row, column, cp437, color);
}

void GraphicsScreen::Apply(const GraphicsOperation& op) {
  switch (op.kind) {
    case GraphicsOperation::Kind::Point: Plot(op.x, op.y, op.color); break;
    case GraphicsOperation::Kind::Circle: DrawCircle(op.x, op.y, op.radius, op.color); break;
    case GraphicsOperation::Kind::Line: DrawLine(op.x, op.y, op.x2, op.y2, op.color); break;
    case GraphicsOperation::Kind::Block: DrawBlock(op.x, op.y, op.image); break;
    case GraphicsOperation::Kind::Text: {
      // DrawText records by itself, unlike the other routines called here, so the recording is set
      // aside meanwhile. It also raises the version, hence the early return.
      GraphicsRecording* recording = std::exchange(recording_, nullptr);
      DrawText(op.y, op.x, op.cellHeight, op.font, op.text, op.color);
      recording_ = recording;
      return;
    }
  }
  if (op.kind != GraphicsOperation::Kind::Point) onlyText_ = false;
  ++version_;
}

uint8_t GraphicsScreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return 0;
  return pixels_[y * WIDTH + x];
}

}  // namespace miradone

// The 640 x 480 16-colour graphics screen with its pen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace miradone {

class PsfFont;

// A 9 x 9 block image in the planar layout: word 0 width, word 1 height, then per row four
// plane words (planes 0..3); low byte = pixels 0..7 (bit 7 leftmost), bit 7 of the high byte = pixel 8.
using BlockImage = std::array<int16_t, 39>;

// The standard 16-colour palette as 0xRRGGBB.
extern const std::array<uint32_t, 16> PC_PALETTE;

// One drawing operation as the screen performed it: coordinates rounded, colour resolved.
struct GraphicsOperation {
  enum class Kind { Point, Circle, Line, Block, Text };
  Kind kind = Kind::Point;
  int x = 0, y = 0;    // the point, the circle's centre, the line's start, the block's or text's top left
  int x2 = 0, y2 = 0;  // the line's end
  int radius = 0;
  int color = 0;       // not used by Block, whose image holds its colours
  BlockImage image{};  // Block
  std::string text;    // Text: CP437 characters in cells of 8 x cellHeight pixels
  int cellHeight = 0;
  const PsfFont* font = nullptr;
};

// The operations since the screen was last cleared, in order.
struct GraphicsRecording {
  std::vector<GraphicsOperation> operations;
};

class GraphicsScreen {
 public:
  static constexpr int WIDTH = 640;
  static constexpr int HEIGHT = 480;

  GraphicsScreen();

  void Clear();  // all pixels 0; pen to the centre; no description
  // What the picture shows in words, for those who cannot see it (a screen reader in the web page).
  void SetDescription(std::string text) { description_ = std::move(text); }
  const std::string& Description() const { return description_; }
  void SetColor(int color) { color_ = color & 15; }
  int Color() const { return color_; }

  // Every positioned operation leaves the pen at its point. Fractional coordinates round to the
  // nearest integer, a half to the even neighbour; a relative offset is rounded on its own and
  // added to the pen. Drawing outside the screen is clipped.
  // A colour of -1 means the current colour.
  void PSet(double x, double y, int color = -1);
  void PSetRelative(double dx, double dy, int color = -1);
  void MovePen(double x, double y);
  void MovePenRelative(double dx, double dy);
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }
  void Circle(double cx, double cy, double radius, int color = -1);  // pen to the centre
  void Line(double x1, double y1, double x2, double y2, int color = -1);  // pen to (x2, y2)
  void LineTo(double x2, double y2, int color = -1);  // from the pen
  // Exclusive-or of a block image with its top-left corner at (x, y); pen to (x, y).
  void PutXor(double x, double y, const BlockImage& image);

  // Text in the current colour on black, at a row and column (from 1) of the 8 x 8 grid
  // (80 x 60) or the 8 x 16 grid (80 x 30). Does not move the pen.
  void Text8(int row, int column, std::string_view cp437, int color = -1);
  void Text16(int row, int column, std::string_view cp437, int color = -1);

  // What Text8 and Text16 wrote, for front ends whose picture is too coarse for the glyphs: the
  // rows whose characters changed last (at most two, oldest first, one entry a row), each as the 80 code page 437
  // characters of its grid row (blanks where nothing was written since Clear) in the colour of
  // its last text.
  struct TextLine {
    std::string cp437;
    int color = 15;
  };
  std::vector<TextLine> RecentText() const;
  // True while nothing but text and single points was drawn since the last Clear (no line,
  // circle or block image): a screen of prompts and answers (a wheel's name question, the title
  // among its stars), whose text rows a coarse picture may show as text.
  bool HoldsOnlyTextAndPoints() const { return onlyText_; }

  uint8_t Pixel(int x, int y) const;  // 0 outside the screen
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // Fonts for the text grids; set once at start-up (see platform/psf_font.h).
  void SetFonts(const PsfFont* font8, const PsfFont* font16) { font8_ = font8; font16_ = font16; }
  const PsfFont* Font8() const { return font8_; }
  const PsfFont* Font16() const { return font16_; }

  uint64_t Version() const { return version_; }

  // While a recording is set, every drawing operation is appended to it and Clear empties it;
  // nullptr stops recording. The recording must outlive its use here.
  void SetRecording(GraphicsRecording* recording) { recording_ = recording; }
  // Performs a recorded operation again, unrecorded: applied in order to a cleared screen, a recording
  // draws the pixels it was recorded from. The pen does not move.
  void Apply(const GraphicsOperation& op);

 private:
  std::string description_;
  void Plot(int x, int y, int color);
  void DrawText(int top, int left, int cellHeight, const PsfFont* font, std::string_view cp437, int color);
  void DrawCircle(int x0, int y0, int r, int color);
  void DrawLine(int ax, int ay, int bx, int by, int color);
  void DrawBlock(int left, int top, const BlockImage& image);
  void Record(GraphicsOperation op) {
    if (recording_ != nullptr) recording_->operations.push_back(std::move(op));
  }
  std::vector<uint8_t> pixels_;
  int color_ = 15;
  int penX_ = WIDTH / 2, penY_ = HEIGHT / 2;
  const PsfFont* font8_ = nullptr;
  const PsfFont* font16_ = nullptr;
  uint64_t version_ = 0;
  GraphicsRecording* recording_ = nullptr;
  void RecordText(int grid, int row, int column, std::string_view cp437, int color);
  // The text grids' rows: 60 of the 8 x 8 grid, then 30 of the 8 x 16 grid, 80 characters each.
  static constexpr int TEXT_ROWS = 60 + 30;
  std::string textRows_;
  std::array<uint8_t, TEXT_ROWS> textColors_{};
  std::vector<int> recentRows_;  // indices of textRows_' rows
  bool onlyText_ = true;
};

// Rounds half to even, as the pen does.
int RoundHalfEven(double v);

}  // namespace miradone

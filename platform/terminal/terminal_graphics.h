// The graphics screen in a terminal, drawn with libchafa: the kitty graphics protocol, iTerm2
// inline images, sixel, or Unicode block symbols in colour where the terminal shows no images.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_image.h"

namespace miradone {

enum class GraphicsMode { Kitty, Iterm2, Sixel, Symbols };

const char* GraphicsModeName(GraphicsMode mode);

// What is known about the terminal when the mode is chosen.
struct TerminalFacts {
  std::string graphicsVariable;  // MIRADONE_GRAPHICS; empty when unset
  std::string sixelVariable;     // MIRADONE_SIXEL (1 or 0); empty when unset
  bool databaseKitty = false, databaseIterm2 = false, databaseSixel = false;  // chafa's terminal database
  bool trueColor = false;  // 24-bit colour: the database or COLORTERM says so
  bool insideTmux = false;  // or another multiplexer (TMUX is set, TERM is tmux* or screen*)
  std::string replies;  // what the terminal answered to the kitty graphics query and DA1
};

// kitty, iterm2, sixel or symbols (any case); nothing for another text.
std::optional<GraphicsMode> ParseGraphicsMode(std::string_view name);

// MIRADONE_GRAPHICS decides when it names a mode, then MIRADONE_SIXEL (1 sixel, 0 symbols).
// Otherwise: a terminal that answers the kitty query with OK, or that chafa's database knows as
// such, gets kitty images; then iTerm2 images; then sixel when its DA1 answer lists feature 4 or
// the database says so; else symbols. Inside tmux only what tmux itself draws is used: sixel
// when tmux answers DA1 with it, else symbols.
GraphicsMode ChooseGraphicsMode(const TerminalFacts& facts);

// The facts of the terminal on standard input and output: the environment, chafa's database and
// the answers to the kitty graphics query and DA1 (asked only when no variable decides; waits
// for the DA1 answer at most timeoutMs).
TerminalFacts QueryTerminal(int timeoutMs);

// The terminal's size in cells and, when it reports them, in pixels (0 otherwise).
struct TerminalSize {
  int columns = 80, rows = 25;
  int pixelWidth = 0, pixelHeight = 0;
};

// Where and how large the picture is: `columns` x `rows` cells from the cell `left`, `top`
// (counted from 0), each cell `cellWidth` x `cellHeight` pixels. kitty and iTerm2 scale the
// screen image to fill those cells; sixel and symbols are sent as a canvas of (columns *
// cellWidth) x (rows * cellHeight) pixels (symbols: the 8 x 8 samples chafa matches a symbol
// against) into which the screen is scaled, keeping its shape, the rest black.
struct PictureLayout {
  int columns = 80, rows = 30;
  int cellWidth = 8, cellHeight = 16;
  int pictureWidth = 640, pictureHeight = 480;  // the scaled screen
  int left = 0, top = 0;
  bool operator==(const PictureLayout&) const = default;
};

// True for the modes whose terminal scales the image to the cells it is given.
bool TerminalScalesImages(GraphicsMode mode);

// The layout for a mode in a terminal, leaving `reservedRows` text rows free at the bottom.
// Images fill the largest 4:3 area of the rest, in the middle of the terminal: measured in
// pixels when the terminal reports its pixel size, else in cells of 8 x 16 pixels (kitty and
// iTerm2 in whole cells). Symbols fill the rows and columns left from the top left corner with
// the screen's shape, a cell being twice as high as wide unless the pixel size says otherwise.
PictureLayout LayOutPicture(GraphicsMode mode, const TerminalSize& size, int reservedRows);

// The screen (palette indices: the 640 x 480 graphics screen, or the 640 x 400 text screen that
// the monitor showed as 4:3) on the layout's canvas. Reducing keeps thin lines: a canvas pixel
// takes the highest colour number of the screen pixels it covers.
IndexedImage ScaleToCanvas(const IndexedImage& screen, const PictureLayout& layout);

// The cell rows [rowFrom, rowTo) of a sixel or symbols canvas as escape text that draws them,
// each part starting with a cursor position. Symbols use 24-bit colour when trueColor, else the
// 256 colours.
std::string EncodeRows(const IndexedImage& canvas, const PictureLayout& layout, GraphicsMode mode, bool trueColor,
                       int rowFrom, int rowTo);

// The screen as a paletted PNG (4 bits a pixel, the 16 PC colours), compressed for speed.
std::string EncodePng(const IndexedImage& screen);

// The screen as a kitty or iTerm2 image that fills the layout's cells, from a cursor position:
// kitty's under `imageId`, leaving the cursor where it is.
std::string EncodeImage(const IndexedImage& screen, const PictureLayout& layout, GraphicsMode mode, int imageId);

// The picture shown in a terminal: each update sends only the cell rows that changed since the
// last (kitty and iTerm2: the whole screen image, kitty's replacing the one shown, as its
// images are layers).
class TerminalPicture {
 public:
  TerminalPicture(GraphicsMode mode, bool trueColor) : mode_(mode), trueColor_(trueColor) {}
  GraphicsMode Mode() const { return mode_; }
  bool TrueColor() const { return trueColor_; }
  // Escape text that brings the terminal from what it shows to `screen`; empty when nothing
  // changed. Each drawn part starts with a cursor position (row and column from 1).
  std::string Update(const IndexedImage& screen, const PictureLayout& layout);
  // The terminal no longer shows the picture (it was cleared): the next update draws it whole.
  void Forget() { shown_.pixels.clear(); }
  // Escape text that removes the picture where clearing the text does not (kitty's images).
  std::string Remove() const;

 private:
  GraphicsMode mode_;
  bool trueColor_;
  PictureLayout layout_;
  IndexedImage shown_;  // the canvas last sent (kitty and iTerm2: the screen)
  int imageId_ = 1;     // kitty's image shown
};

}  // namespace miradone

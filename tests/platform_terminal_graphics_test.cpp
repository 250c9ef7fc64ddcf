// The terminal's graphics: which mode a terminal gets, where the picture goes, and the escape
// text of each mode decoded back to pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <png.h>

#include "platform/graphics_screen.h"
#include "platform/terminal/terminal_graphics.h"

namespace miradone {
namespace {

// Device attribute answers: the first number is the terminal class, the rest are features. The
// VT340 answer lists feature 4, sixel, and the plain xterm answer does not, so these two strings
// decide the sixel rows of the table below.
constexpr char XTERM_VT340_DA1[] = "\033[?63;1;2;4;6;9;15;22c";
constexpr char XTERM_DA1[] = "\033[?64;1;2;6;9;15;16;17;18;21;22;28c";
// The answer to the graphics query comes first and the device attributes follow in the same
// string, so the mode has to be found in several replies run together.
constexpr char KITTY_REPLIES[] = "\033_Gi=31;OK\033\\\033[?62;c";

// Each case sets only the facts it is about and leaves the others at their defaults. Together they
// fix the order of precedence: the new variable, the old variable, then the replies and the
// database, with Kitty ahead of Sixel and tmux ruling out a Kitty result that comes from the
// database.
TEST(GraphicsMode, ChosenFromVariablesAnswersAndDatabase) {
  struct Case {
    const char* what;
    TerminalFacts facts;
    GraphicsMode mode;
  };
  auto facts = [](std::string graphics, std::string sixel, std::string replies) {
    TerminalFacts f;
    f.graphicsVariable = graphics;
    f.sixelVariable = sixel;
    f.replies = replies;
    return f;
  };
  // Takes the facts by value and returns the changed copy, so a case can set database or tmux
  // flags inside the initializer list.
  auto with = [](TerminalFacts f, auto change) {
    change(f);
    return f;
  };
  const Case cases[] = {
      {"nothing known", facts("", "", ""), GraphicsMode::Symbols},
      {"xterm without sixel", facts("", "", XTERM_DA1), GraphicsMode::Symbols},
      {"xterm -ti vt340", facts("", "", XTERM_VT340_DA1), GraphicsMode::Sixel},
      {"feature 4 of a VT100 (class 1) is not sixel", facts("", "", "\033[?1;4c"), GraphicsMode::Symbols},
      {"kitty answers its query", facts("", "", KITTY_REPLIES), GraphicsMode::Kitty},
      {"kitty before sixel", facts("", "", std::string("\033_Gi=31;OK\033\\") + XTERM_VT340_DA1), GraphicsMode::Kitty},
      {"a refused kitty query", facts("", "", std::string("\033_Gi=31;ENOTSUP\033\\") + XTERM_DA1),
       GraphicsMode::Symbols},
      {"kitty by the database", with(facts("", "", XTERM_DA1), [](auto& f) { f.databaseKitty = true; }),
       GraphicsMode::Kitty},
      {"iTerm2 by the database", with(facts("", "", XTERM_DA1), [](auto& f) { f.databaseIterm2 = true; }),
       GraphicsMode::Iterm2},
      {"sixel by the database", with(facts("", "", ""), [](auto& f) { f.databaseSixel = true; }), GraphicsMode::Sixel},
      {"the variable wins", facts("kitty", "", XTERM_VT340_DA1), GraphicsMode::Kitty},
      {"any case", facts("SYMBOLS", "", KITTY_REPLIES), GraphicsMode::Symbols},
      {"iterm2 named", facts("iTerm2", "", ""), GraphicsMode::Iterm2},
      {"an unknown name is ignored", facts("png", "", XTERM_VT340_DA1), GraphicsMode::Sixel},
      {"the old variable: 1", facts("", "1", ""), GraphicsMode::Sixel},
      {"the old variable: 0", facts("", "0", XTERM_VT340_DA1), GraphicsMode::Symbols},
      {"the new variable before the old", facts("kitty", "0", ""), GraphicsMode::Kitty},
      {"tmux in kitty: tmux shows no kitty images",
       with(facts("", "", "\033[?1;2c"), [](auto& f) { f.insideTmux = f.databaseKitty = true; }), GraphicsMode::Symbols},
      {"tmux drawing sixel itself", with(facts("", "", XTERM_VT340_DA1), [](auto& f) { f.insideTmux = true; }),
       GraphicsMode::Sixel},
      {"tmux, told", with(facts("sixel", "", ""), [](auto& f) { f.insideTmux = true; }), GraphicsMode::Sixel},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure; the text names the row
  // that failed.
  for (const Case& c : cases) EXPECT_EQ(ChooseGraphicsMode(c.facts), c.mode) << c.what;
}

// Checks exact layouts. The numbers of an expected layout are columns, rows, cell width, cell
// height, picture width, picture height, left and top, with left and top counted in cells from 0.
TEST(PictureLayout, FitsTheTerminal) {
  struct Case {
    const char* what;
    GraphicsMode mode;
    TerminalSize size;
    int reserved;
    PictureLayout expected;
  };
  // First case: 2000 / 200 and 1200 / 60 give cells of 10 x 20. One reserved row leaves 59 rows,
  // 1180 pixels; 1180 * 4 / 3 = 1573 pixels across touch 158 columns, and (200 - 158) / 2 = 21 are
  // free on the left. Kitty rounds to whole cells instead: 1000 pixels across want 750 down, 37.5
  // rows, taken as 38 rows or 760 pixels. Symbols count 8 x 8 canvas pixels to a cell, but the
  // real cell shape still decides the columns and rows.
  const Case cases[] = {
      {"sixel at the scaled size, in the middle", GraphicsMode::Sixel, {200, 60, 2000, 1200}, 1,
       {158, 59, 10, 20, 1573, 1180, 21, 0}},
      {"sixel reduced to fit the rows", GraphicsMode::Sixel, {80, 24, 640, 384}, 1, {62, 23, 8, 16, 490, 368, 9, 0}},
      {"sixel, the columns decide", GraphicsMode::Sixel, {100, 60, 700, 900}, 1, {100, 35, 7, 15, 700, 525, 0, 12}},
      {"kitty fills whole cells", GraphicsMode::Kitty, {200, 60, 2000, 1200}, 0, {160, 60, 10, 20, 1600, 1200, 20, 0}},
      {"kitty, the nearest whole rows", GraphicsMode::Kitty, {100, 40, 1000, 800}, 0, {100, 38, 10, 20, 1000, 760, 0, 1}},
      {"no pixel size: 8 x 16 cells", GraphicsMode::Iterm2, {80, 25, 0, 0}, 1, {64, 24, 8, 16, 512, 384, 8, 0}},
      {"80 x 24 without pixel size", GraphicsMode::Kitty, {80, 24, 0, 0}, 0, {64, 24, 8, 16, 512, 384, 8, 0}},
      {"symbols, rows decide", GraphicsMode::Symbols, {80, 25, 0, 0}, 3, {59, 22, 8, 8, 472, 176, 0, 0}},
      {"symbols, columns decide", GraphicsMode::Symbols, {40, 50, 0, 0}, 3, {40, 15, 8, 8, 320, 120, 0, 0}},
      {"symbols, square cells", GraphicsMode::Symbols, {100, 40, 1000, 400}, 1, {52, 39, 8, 8, 416, 312, 0, 0}},
      {"symbols, cells 2.5 times as high", GraphicsMode::Symbols, {100, 40, 1000, 1000}, 1,
       {100, 30, 8, 8, 800, 240, 0, 0}},
  };
  for (const Case& c : cases) {
    PictureLayout l = LayOutPicture(c.mode, c.size, c.reserved);
    const PictureLayout& e = c.expected;
    // Comparing the eight numbers as one vector makes a failure print both whole layouts, not just
    // the first field that differs.
    EXPECT_EQ(std::vector<int>({l.columns, l.rows, l.cellWidth, l.cellHeight, l.pictureWidth, l.pictureHeight, l.left, l.top}),
              std::vector<int>({e.columns, e.rows, e.cellWidth, e.cellHeight, e.pictureWidth, e.pictureHeight, e.left, e.top}))
        << c.what;
  }
}

// In every size of terminal, an image is as large as a 4:3 picture can be in it, and centred.
TEST(PictureLayout, ImagesFillTheLargest4To3AreaInTheMiddle) {
  // Symbols are left out because their canvas cells are 8 x 8 whatever the terminal's cells
  // measure, and the table above expects them at left 0 and top 0.
  for (GraphicsMode mode : {GraphicsMode::Kitty, GraphicsMode::Iterm2, GraphicsMode::Sixel})
    for (int columns = 10; columns <= 240; columns += 13)
      for (int rows = 3; rows <= 80; rows += 7)
        for (int cell : {0, 7, 10}) {  // 0: no pixel size
          // The same reservations as in the table above: none for Kitty, one row for the other
          // two.
          const int reserved = mode == GraphicsMode::Kitty ? 0 : 1;
          // With cell 0 both pixel sizes become 0, which must lead to the assumed cells of 8 x 16.
          // Otherwise cells are twice as high as wide.
          const TerminalSize size{columns, rows, columns * cell, rows * cell * 2};
          const PictureLayout l = LayOutPicture(mode, size, reserved);
          const std::string what = std::string(GraphicsModeName(mode)) + " " + std::to_string(columns) + " x " +
                                   std::to_string(rows) + ", cells " + std::to_string(cell);
          const int cw = cell ? cell : 8, ch = cell ? 2 * cell : 16, room = rows - reserved;
          // Stops at the first wrong cell size, since the checks that follow measure in these
          // cells.
          ASSERT_EQ(std::vector<int>({l.cellWidth, l.cellHeight}), std::vector<int>({cw, ch})) << what;
          // Within the room left, the free columns and rows split evenly (the rows within the
          // whole terminal, the reserved rows below the picture).
          EXPECT_LE(l.left + l.columns, columns) << what;
          EXPECT_LE(l.top + l.rows, room) << what;
          // An odd number of free columns cannot be split evenly, so one may be left over.
          EXPECT_LE(std::abs(columns - l.columns - 2 * l.left), 1) << what;
          // The second alternative admits a picture that ends directly above the reserved rows.
          EXPECT_TRUE(std::abs(rows - l.rows - 2 * l.top) <= 1 || l.top + l.rows == room) << what;
          // 4:3 to within a cell, and as large as that allows: it reaches two sides.
          const double width = l.pictureWidth, height = l.pictureHeight;
          // An exact 4:3 picture gives 0 here. Kitty's 1000 x 760 gives 3000 - 3040, a difference
          // of 40, within the 3 * 20 + 4 = 64 allowed for cells 20 pixels high.
          EXPECT_LE(std::abs(width * 3 - height * 4), 3.0 * std::max(cw, ch) + 4) << what;
          // Less than one cell may stay free across or down; if both had a whole cell free, a
          // larger picture would have fitted.
          EXPECT_TRUE(width + cw > columns * cw || height + ch > room * ch) << what;
          // The cells set aside must cover the picture, or its edge would run into cells the
          // layout does not count as its own.
          EXPECT_LE(l.pictureWidth, l.columns * cw) << what;
          EXPECT_LE(l.pictureHeight, l.rows * ch) << what;
        }
}

IndexedImage BlankScreen() {
  return IndexedImage{GraphicsScreen::WIDTH, GraphicsScreen::HEIGHT,
                      std::vector<uint8_t>(GraphicsScreen::WIDTH * GraphicsScreen::HEIGHT, 0)};
}

// Pixels are stored row by row without padding. There is no range check, so x and y must lie
// inside the image.
uint8_t At(const IndexedImage& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; }

// Halving puts 2 x 2 screen pixels into one canvas pixel and doubling turns one into a 2 x 2
// block, so the expected positions follow from dividing or multiplying by 2.
TEST(ScaleToCanvas, ThinLinesSurviveAReductionAndPixelsGrowWhole) {
  IndexedImage screen = BlankScreen();
  // Column 101 is odd on purpose: taking just the even columns would lose this line. Halved, it
  // must appear in canvas column 50 and leave 49 and 51 black.
  for (int y = 0; y < screen.height; ++y) screen.pixels[y * screen.width + 101] = 14;  // one pixel wide
  // Columns 300 and 301 of row 200 both fall on canvas pixel (150, 100).
  screen.pixels[200 * screen.width + 300] = 2;
  screen.pixels[200 * screen.width + 301] = 9;  // the higher number wins the shared canvas pixel
  PictureLayout half{40, 15, 8, 16, 320, 240};
  IndexedImage small = ScaleToCanvas(screen, half);
  ASSERT_EQ(small.width, 320);
  ASSERT_EQ(small.height, 240);
  for (int y = 0; y < 240; ++y) ASSERT_EQ(At(small, 50, y), 14) << y;
  EXPECT_EQ(At(small, 49, 10), 0);
  EXPECT_EQ(At(small, 51, 10), 0);
  EXPECT_EQ(At(small, 150, 100), 9);

  PictureLayout twice{130, 64, 10, 16, 1280, 960};  // the canvas is larger than the picture
  IndexedImage large = ScaleToCanvas(screen, twice);
  // The canvas covers whole cells, 130 * 10 by 64 * 16, and not just the 1280 x 960 of the
  // picture.
  ASSERT_EQ(large.width, 1300);
  ASSERT_EQ(large.height, 1024);
  // Screen pixel (300, 200) becomes columns 600 and 601 of rows 400 and 401. Column 602 already
  // belongs to screen column 301, and 599 to the black column 299.
  EXPECT_EQ(At(large, 600, 400), 2);
  EXPECT_EQ(At(large, 601, 401), 2);
  EXPECT_EQ(At(large, 602, 400), 9);
  EXPECT_EQ(At(large, 599, 400), 0);
  // The line at screen column 101 starts at canvas column 202, and 959 is the last row of the
  // picture.
  EXPECT_EQ(At(large, 202, 959), 14);
  EXPECT_EQ(At(large, 202, 960), 0);  // below the picture: black
}

std::string Base64Decode(const std::string& text) {
  static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The variable bits counts the low bits of value that have not been written out yet.
  int bits = 0, value = 0;
  for (char c : text) {
    size_t v = ALPHABET.find(c);
    if (v == std::string::npos) continue;  // padding
    value = value << 6 | static_cast<int>(v);
    bits += 6;
    // A byte is ready once eight bits have gathered. For "TW", 19 and 22 make 1238 in twelve bits;
    // shifted right by the four left over, that is 77, the letter M.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// A canvas of 10 x 2 cells of 8 x 16 pixels: 16 stripes of 5 pixels, one per colour, and a
// pixel of colour 14 at (3, 20).
PictureLayout SmallLayout() { return PictureLayout{10, 2, 8, 16, 80, 32}; }
IndexedImage Stripes() {
  IndexedImage canvas{80, 32, std::vector<uint8_t>(80 * 32)};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 80; ++x) canvas.pixels[y * 80 + x] = static_cast<uint8_t>(x / 5);
  // Row 20 lies in the second cell row and in the fourth sixel band, so this pixel shows whether
  // rows past the first cell and band land in the right place. Its surroundings are colour 0.
  canvas.pixels[20 * 80 + 3] = 14;
  return canvas;
}

uint32_t Rgb(const std::string& bytes, size_t at) {
  // char may be signed, so each byte passes through uint8_t before it is widened; otherwise 0xAA
  // could turn into a negative number.
  return uint32_t{static_cast<uint8_t>(bytes[at])} << 16 | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8 |
         static_cast<uint8_t>(bytes[at + 2]);
}

// The RGB pixels of a PNG file's bytes.
std::vector<uint32_t> DecodePng(const std::string& bytes, int& width, int& height) {
  // Uses libpng's simplified interface, which needs a zeroed structure with the version set before
  // the first call. On failure the result is empty and width and height keep the caller's values.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return {};
  // Set after the header is read, because reading it fills in the file's own format. This asks for
  // three bytes a pixel however the file stores its colours.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  // No background colour and no colour map are passed; a row stride of 0 means rows without
  // padding.
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(png.width);
  height = static_cast<int>(png.height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Rgb(std::string(rgb.begin() + 3 * i, rgb.begin() + 3 * i + 3), 0);
  return pixels;
}

// A screen of random colours: its PNG does not compress to one kitty chunk.
IndexedImage Noise(int width, int height) {
  IndexedImage screen{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  // A fixed seed and unsigned arithmetic that wraps give the same pixels on each run, so a failure
  // can be repeated.
  uint32_t state = 12345;
  for (uint8_t& p : screen.pixels) {
    state = state * 1103515245 + 12345;
    // The top five bits give values from 0 to 31. Those above 15 lie outside the 16 colours, so
    // the PNG test also covers that an encoder uses the low four bits.
    p = static_cast<uint8_t>(state >> 27);
  }
  return screen;
}

TEST(Encoders, PngHoldsTheScreenInThePcColours) {
  // Besides the stripes, an odd width with few rows and a single pixel, where mistakes in row
  // length or bit packing would show.
  for (const IndexedImage& screen : {Stripes(), Noise(641, 3), Noise(1, 1)}) {
    // Zeros, so that a PNG that cannot be decoded fails the size check below instead of passing
    // with no pixels to compare.
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = DecodePng(EncodePng(screen), width, height);
    ASSERT_EQ(std::vector<int>({width, height}), std::vector<int>({screen.width, screen.height}));
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], PC_PALETTE[screen.pixels[i] & 15]) << i;
  }
  // An image without pixels gives empty text, not a PNG file of size 0 x 0.
  EXPECT_EQ(EncodePng(IndexedImage{}), "");
}

TEST(Encoders, KittyImageIsThePngInChunksScaledToTheCells) {
  const IndexedImage screen = Noise(640, 480);
  // The 640 x 480 screen goes out unscaled although the layout's canvas is 80 x 32; the terminal
  // is told to fit it into 10 columns and 2 rows.
  const std::string out = EncodeImage(screen, SmallLayout(), GraphicsMode::Kitty, 7);
  // rfind with position 0 can match at the start alone, so this is a prefix test. The id 7 passed
  // in must come back as i=7.
  ASSERT_EQ(out.rfind("\033_Ga=T,f=100,i=7,q=2,C=1,c=10,r=2,m=1;", 0), 0u) << out.substr(0, 60);
  // The payload: the chunks between ';' and ESC '\', each at most 4096 characters, all but the
  // last marked m=1.
  std::string base64;
  std::vector<std::string> marks;
  // Searching from at + 1 steps past the current chunk's start and finds the next one.
  for (size_t at = out.find("\033_G"); at != std::string::npos; at = out.find("\033_G", at + 1)) {
    const size_t semicolon = out.find(';', at), end = out.find("\033\\", at);
    ASSERT_LT(semicolon, end);
    ASSERT_LE(end - semicolon - 1, 4096u);
    base64 += out.substr(semicolon + 1, end - semicolon - 1);
    // Takes the three characters before the semicolon, so m has to be the last key of each chunk's
    // header.
    marks.push_back(out.substr(semicolon - 3, 3));
  }
  // More than two chunks, so that there is at least one in the middle as well as a first and a
  // last.
  ASSERT_GT(marks.size(), 2u);
  EXPECT_EQ(marks.back(), "m=0");
  marks.pop_back();
  for (const std::string& m : marks) EXPECT_EQ(m, "m=1");
  // The chunks are pieces of a single base64 text: they are joined first and decoded once.
  EXPECT_EQ(Base64Decode(base64), EncodePng(screen));
}

TEST(Encoders, Iterm2ImageIsThePngScaledToTheCells) {
  // The size in the header is that of the PNG before base64, while width and height count cells.
  const std::string out = EncodeImage(Stripes(), SmallLayout(), GraphicsMode::Iterm2, 1);
  const std::string png = EncodePng(Stripes());
  const std::string head =
      "\033]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=10;height=2;preserveAspectRatio=0:";
  ASSERT_EQ(out.rfind(head, 0), 0u) << out.substr(0, 80);
  ASSERT_EQ(out.back(), '\a');
  // Leaves out the header in front and the one closing BEL character.
  EXPECT_EQ(Base64Decode(out.substr(head.size(), out.size() - head.size() - 1)), png);
}

// Decodes sixel data to colours: "#n;2;r;g;b" defines a register in percent, "#n" selects it,
// '?'..'~' are six pixels one above the other, "!N" repeats, '$' goes back to the left, '-'
// down six rows.
std::vector<uint32_t> DecodeSixel(const std::string& data, int width, int height) {
  // Pixels that no sixel sets stay 0xFFFFFFFF, whose low 24 bits read as white, so a black area
  // that was left out does not pass for black.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFFFF);
  std::map<int, uint32_t> registers;
  // Skips the cursor position and the parameters up to 'q', then the raster size, and starts at
  // the first colour command. If there is none, i is past the end and the loop does not run.
  size_t q = data.find('q');
  size_t i = data.find('#', q);
  int x = 0, band = 0, reg = 0;
  // Reads digits from i and leaves i on the first character after them; without digits it returns
  // 0.
  auto number = [&]() {
    int v = 0;
    while (i < data.size() && std::isdigit(static_cast<unsigned char>(data[i]))) v = v * 10 + (data[i++] - '0');
    return v;
  };
  // The ESC that begins the closing sequence ends the data.
  while (i < data.size() && data[i] != '\033') {
    char c = data[i];
    if (c == '#') {
      ++i;
      reg = number();
      // A semicolon after the number marks a definition. In both forms reg is already set, so a
      // definition selects its register too.
      if (data[i] == ';') {
        ++i;
        number();  // 2: RGB
        uint32_t rgb = 0;
        for (int k = 0; k < 3; ++k) {
          ++i;
          // Percent to 0..255 with rounding: 67 gives (17085 + 50) / 100 = 171, or 0xAB.
          rgb = rgb << 8 | static_cast<uint32_t>((number() * 255 + 50) / 100);
        }
        registers[reg] = rgb;
      }
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = number();
      // The character after the count is the one to repeat: "!5~" paints five columns, each six
      // pixels high.
      c = data[i];
    }
    ++i;
    // Returning to the left within a band lets the next colour be laid over the same six rows.
    if (c == '$') x = 0;
    else if (c == '-') x = 0, ++band;
    else if (c >= '?' && c <= '~') {
      // The lowest bit is the top pixel: '@' is 1 and sets just that one, while '?' is 0 and moves
      // x without painting.
      for (int r = 0; r < repeat; ++r, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if (((c - '?') >> bit) & 1) {
            // Band 3, bit 2 is row 20, for instance.
            int y = band * 6 + bit;
            // The last band may reach below the picture: 32 rows need six bands, which cover 36. A
            // register used before its definition makes at() throw, which fails the test.
            if (x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = registers.at(reg);
          }
    }
  }
  return pixels;
}

TEST(Encoders, SixelInThePcColours) {
  // The last two arguments are the first cell row and the one after the last, counted from 0;
  // cursor positions in the output count from 1.
  const std::string out = EncodeRows(Stripes(), SmallLayout(), GraphicsMode::Sixel, true, 0, 2);
  ASSERT_EQ(out.rfind("\033[1;1H\033P", 0), 0u);
  ASSERT_EQ(out.substr(out.size() - 2), "\033\\");
  const std::vector<uint32_t> pixels = DecodeSixel(out, 80, 32);
  // Sixel colours are percentages: 0xAA comes back as 0xAB.
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 2) return false;
    return true;
  };
  // The first and last rows of band 0, and row 31 in the last band, which the picture fills only
  // in part.
  for (int y : {0, 5, 31})
    for (int x = 0; x < 80; ++x)
      EXPECT_TRUE(near(pixels[y * 80 + x], PC_PALETTE[x / 5])) << x << "," << y << ": " << std::hex << pixels[y * 80 + x];
  EXPECT_TRUE(near(pixels[20 * 80 + 3], PC_PALETTE[14]));

  // Cells 15 pixels high: one row is two and a half sixel bands, and its last rows are drawn too.
  IndexedImage tall{16, 45, std::vector<uint8_t>(16 * 45, 12)};
  // Row 2 alone covers canvas rows 30 to 44 and is placed at terminal row 3. Its sixels start
  // again at band 0, so it is decoded as a picture 15 pixels high.
  const std::string row = EncodeRows(tall, PictureLayout{2, 3, 8, 15, 16, 45}, GraphicsMode::Sixel, true, 2, 3);
  ASSERT_EQ(row.rfind("\033[3;1H", 0), 0u);
  const std::vector<uint32_t> drawn = DecodeSixel(row, 16, 15);
  for (int y = 0; y < 15; ++y) EXPECT_TRUE(near(drawn[y * 16 + 7], PC_PALETTE[12])) << y;

  // Cells 6 pixels wide: the canvas is 642 pixels wide, the image only the picture's 640 (xterm
  // wraps the rows of a wider one).
  IndexedImage wide{642, 13, std::vector<uint8_t>(642 * 13, 2)};
  // The declared height is 18 because 13 rows take up three bands of six.
  EXPECT_NE(EncodeRows(wide, PictureLayout{107, 1, 6, 13, 640, 13}, GraphicsMode::Sixel, true, 0, 1).find("\"1;1;640;18#"),
            std::string::npos);

  // Pictures of any width keep their colours (chafa blends those of some widths it is given).
  for (int width : {657, 658, 659, 660}) {
    IndexedImage lines{660, 13, std::vector<uint8_t>(660 * 13, 0)};
    // One white dot in each row, three columns further right each time, on black: any blending
    // with neighbours would change both colours.
    for (int y = 0; y < 13; ++y) lines.pixels[y * 660 + 3 * y] = 15;
    const std::vector<uint32_t> decoded =
        DecodeSixel(EncodeRows(lines, PictureLayout{110, 1, 6, 13, width, 13}, GraphicsMode::Sixel, true, 0, 1), 660, 13);
    // Compares just the picture's width. The decoded rows are still 660 pixels apart, as on the
    // canvas.
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_TRUE(near(decoded[y * 660 + x], PC_PALETTE[lines.pixels[y * 660 + x]])) << width << ": " << x << "," << y;
  }

  // A picture in the middle of the terminal: each band from its own row, at the picture's column.
  PictureLayout middle = SmallLayout();
  middle.left = 5;
  middle.top = 3;
  // Top 3 and cell row 1 give terminal row 3 + 1 + 1 = 5; left 5 gives column 6.
  EXPECT_EQ(EncodeRows(Stripes(), middle, GraphicsMode::Sixel, true, 1, 2).rfind("\033[5;6H\033P", 0), 0u);
}

// The text of symbol output without its colours, one string for each cursor position.
std::vector<std::string> SymbolRows(const std::string& out) {
  std::vector<std::string> rows;
  // Colours go first, so that what remains is cursor positions and the characters themselves.
  const std::string plain = std::regex_replace(out, std::regex("\033\\[[0-9;]*m"), "");
  std::regex position("\033\\[\\d+;1H");
  // The -1 asks for the text between the matches. The piece before the first position is empty and
  // is dropped.
  for (std::sregex_token_iterator row(plain.begin(), plain.end(), position, -1), end; row != end; ++row)
    if (row->length() > 0) rows.push_back(row->str());
  return rows;
}

TEST(Encoders, SymbolsOneTextRowPerCellRowInTheChosenColours) {
  IndexedImage canvas{80, 16, std::vector<uint8_t>(80 * 16, 0)};
  PictureLayout layout{10, 2, 8, 8, 80, 16};
  std::vector<std::string> blank = SymbolRows(EncodeRows(canvas, layout, GraphicsMode::Symbols, true, 0, 2));
  ASSERT_EQ(blank.size(), 2u);
  for (const std::string& row : blank) EXPECT_EQ(row, std::string(10, ' '));

  for (int y = 8; y < 16; ++y)
    for (int x = 0; x < 8; ++x) canvas.pixels[y * 80 + x] = 14;  // the first cell of row 2: yellow
  const std::string direct = EncodeRows(canvas, layout, GraphicsMode::Symbols, true, 1, 2);
  ASSERT_EQ(direct.rfind("\033[2;1H", 0), 0u);
  EXPECT_EQ(direct.find("\033[1;1H"), std::string::npos);
  // Without the leading 38 or 48 the search accepts yellow as foreground or background, since a
  // full cell can be drawn either way.
  EXPECT_NE(direct.find("2;255;255;85m"), std::string::npos) << direct;
  const std::string indexed = EncodeRows(canvas, layout, GraphicsMode::Symbols, false, 1, 2);
  EXPECT_EQ(indexed.find(";2;"), std::string::npos) << indexed;
  // In xterm's colour cube 227 is 16 + 36 * 5 + 6 * 5 + 1: full red, full green and blue level 1,
  // which is 95 and so close to 85.
  EXPECT_NE(indexed.find(";5;227m"), std::string::npos) << indexed;  // xterm's nearest to FFFF55
}

// The cursor positions (rows) at which an update draws.
std::vector<int> DrawnRows(const std::string& out) {
  std::vector<int> rows;
  // Matches positions in column 1 alone, so the layouts used with it must start at the left edge.
  std::regex position("\033\\[(\\d+);1H");
  for (std::sregex_iterator m(out.begin(), out.end(), position), end; m != end; ++m) rows.push_back(std::stoi((*m)[1]));
  return rows;
}

TEST(TerminalPicture, SendsOnlyTheRowsThatChanged) {
  // Cells are 8 x 16 and the picture is 640 x 480, so screen pixels map one to one and pixel row y
  // lies in cell row y / 16 + 1.
  const PictureLayout layout = LayOutPicture(GraphicsMode::Sixel, {80, 31, 640, 496}, 1);  // 80 x 30 cells
  TerminalPicture picture(GraphicsMode::Sixel, true);
  IndexedImage screen = BlankScreen();
  EXPECT_EQ(DrawnRows(picture.Update(screen, layout)), std::vector<int>{1});  // all of it, from the top
  EXPECT_EQ(picture.Update(screen, layout), "");
  // 100 / 16 and 101 / 16 are both 6, so this change and the next share row 7 and must cause one
  // drawing, not two.
  screen.pixels[100 * 640 + 5] = 3;  // cell row 7
  screen.pixels[101 * 640 + 600] = 3;
  screen.pixels[479 * 640 + 0] = 3;  // the last row
  EXPECT_EQ(DrawnRows(picture.Update(screen, layout)), (std::vector<int>{7, 30}));
  EXPECT_EQ(picture.Update(screen, layout), "");
  // After Forget the unchanged screen is sent whole again, as needed once something else has
  // written over the terminal.
  picture.Forget();
  EXPECT_EQ(DrawnRows(picture.Update(screen, layout)), std::vector<int>{1});

  TerminalPicture symbols(GraphicsMode::Symbols, false);
  const PictureLayout small = LayOutPicture(GraphicsMode::Symbols, {80, 25, 0, 0}, 3);
  // Symbols set the cursor for each text row, where sixel sent the whole picture from one
  // position.
  EXPECT_EQ(DrawnRows(symbols.Update(screen, small)).size(), static_cast<size_t>(small.rows));
  screen.pixels[0] = 9;
  EXPECT_EQ(DrawnRows(symbols.Update(screen, small)), std::vector<int>{1});
}

TEST(TerminalPicture, KittyReplacesTheWholeImage) {
  const PictureLayout layout = LayOutPicture(GraphicsMode::Kitty, {200, 60, 2000, 1200}, 0);  // from cell 21, 1
  TerminalPicture picture(GraphicsMode::Kitty, true);
  IndexedImage screen = BlankScreen();
  // Compared in full below, which also fixes the order: delete, place the cursor, then the image
  // under id 1.
  const std::string first = picture.Update(screen, layout);
  // What an earlier picture left is deleted first; the screen goes as it is, the terminal scales it.
  EXPECT_EQ(first, picture.Remove() + "\033[1;21H" + EncodeImage(screen, layout, GraphicsMode::Kitty, 1));
  EXPECT_EQ(picture.Update(screen, layout), "");
  // A change: the new image under the other id, then the old one deleted, so that the picture
  // never goes blank.
  int changed = 0;
  // The first image had id 1, so the ids now alternate from 2, and 3 - id is the one being
  // replaced.
  for (int id : {2, 1, 2}) {
    // A different pixel each time, so that each update really differs from the screen before it.
    screen.pixels[479 * 640 + changed++] = 12;
    EXPECT_EQ(picture.Update(screen, layout), "\033[1;21H" + EncodeImage(screen, layout, GraphicsMode::Kitty, id) +
                                                  "\033_Ga=d,d=I,i=" + std::to_string(3 - id) + ",q=2\033\\");
  }
  // A text screen, 640 x 400, in the same cells.
  const IndexedImage text{640, 400, std::vector<uint8_t>(640 * 400, 1)};
  // Id 1 again, because the loop ended on 2. A new screen size with an unchanged layout must also
  // count as a change.
  EXPECT_NE(picture.Update(text, layout).find(EncodeImage(text, layout, GraphicsMode::Kitty, 1)), std::string::npos);
  picture.Forget();
  EXPECT_EQ(picture.Update(text, layout).rfind(picture.Remove(), 0), 0u);
  EXPECT_EQ(picture.Remove(), "\033_Ga=d,d=A\033\\");
  // A sixel picture is not an object the terminal keeps under an id, so there is nothing to
  // delete.
  EXPECT_EQ(TerminalPicture(GraphicsMode::Sixel, true).Remove(), "");

  TerminalPicture iterm2(GraphicsMode::Iterm2, true);
  const PictureLayout cells = LayOutPicture(GraphicsMode::Iterm2, {80, 25, 0, 0}, 1);
  // Columns 64 of 80 leave 8 free on the left, hence column 9. Unlike Kitty, no deletion comes
  // first.
  EXPECT_EQ(iterm2.Update(screen, cells), "\033[1;9H" + EncodeImage(screen, cells, GraphicsMode::Iterm2, 1));
  EXPECT_EQ(iterm2.Update(screen, cells), "");
}

}  // namespace
}  // namespace miradone

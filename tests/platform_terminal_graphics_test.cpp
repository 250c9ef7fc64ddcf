// The terminal's graphics: which mode a terminal gets, where the picture goes, and the escape
// text of each mode decoded back to pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"
#include "platform/terminal/terminal_graphics.h"

namespace miradone {
namespace {

constexpr char XTERM_VT340_DA1[] = "\033[?63;1;2;4;6;9;15;22c";
constexpr char XTERM_DA1[] = "\033[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr char KITTY_REPLIES[] = "\033_Gi=31;OK\033\\\033[?62;c";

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
  for (const Case& c : cases) EXPECT_EQ(ChooseGraphicsMode(c.facts), c.mode) << c.what;
}

TEST(PictureLayout, FitsTheTerminal) {
  struct Case {
    const char* what;
    GraphicsMode mode;
    TerminalSize size;
    int reserved;
    PictureLayout expected;
  };
  const Case cases[] = {
      {"room for the screen as it is", GraphicsMode::Sixel, {100, 34, 700, 510}, 1, {92, 32, 7, 15, 640, 480}},
      {"enlarged by a whole number", GraphicsMode::Kitty, {200, 60, 2000, 1200}, 1, {128, 48, 10, 20, 1280, 960}},
      {"reduced to fit the rows", GraphicsMode::Sixel, {80, 24, 640, 384}, 1, {62, 23, 8, 16, 490, 368}},
      {"no pixel size: 8 x 16 cells", GraphicsMode::Iterm2, {80, 25, 0, 0}, 1, {64, 24, 8, 16, 512, 384}},
      {"symbols, rows decide", GraphicsMode::Symbols, {80, 25, 0, 0}, 3, {59, 22, 8, 8, 472, 176}},
      {"symbols, columns decide", GraphicsMode::Symbols, {40, 50, 0, 0}, 3, {40, 15, 8, 8, 320, 120}},
      {"symbols, square cells", GraphicsMode::Symbols, {100, 40, 1000, 400}, 1, {52, 39, 8, 8, 416, 312}},
      {"symbols, cells 2.5 times as high", GraphicsMode::Symbols, {100, 40, 1000, 1000}, 1, {100, 30, 8, 8, 800, 240}},
  };
  for (const Case& c : cases) {
    PictureLayout l = LayOutPicture(c.mode, c.size, c.reserved);
    const PictureLayout& e = c.expected;
    EXPECT_EQ(std::vector<int>({l.columns, l.rows, l.cellWidth, l.cellHeight, l.pictureWidth, l.pictureHeight}),
              std::vector<int>({e.columns, e.rows, e.cellWidth, e.cellHeight, e.pictureWidth, e.pictureHeight}))
        << c.what;
  }
}

IndexedImage BlankScreen() {
  return IndexedImage{GraphicsScreen::WIDTH, GraphicsScreen::HEIGHT,
                      std::vector<uint8_t>(GraphicsScreen::WIDTH * GraphicsScreen::HEIGHT, 0)};
}

uint8_t At(const IndexedImage& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; }

TEST(ScaleToCanvas, ThinLinesSurviveAReductionAndPixelsGrowWhole) {
  IndexedImage screen = BlankScreen();
  for (int y = 0; y < screen.height; ++y) screen.pixels[y * screen.width + 101] = 14;  // one pixel wide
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
  ASSERT_EQ(large.width, 1300);
  ASSERT_EQ(large.height, 1024);
  EXPECT_EQ(At(large, 600, 400), 2);
  EXPECT_EQ(At(large, 601, 401), 2);
  EXPECT_EQ(At(large, 602, 400), 9);
  EXPECT_EQ(At(large, 599, 400), 0);
  EXPECT_EQ(At(large, 202, 959), 14);
  EXPECT_EQ(At(large, 202, 960), 0);  // below the picture: black
}

std::string Base64Decode(const std::string& text) {
  static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0, value = 0;
  for (char c : text) {
    size_t v = ALPHABET.find(c);
    if (v == std::string::npos) continue;  // padding
    value = value << 6 | static_cast<int>(v);
    bits += 6;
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
  canvas.pixels[20 * 80 + 3] = 14;
  return canvas;
}

uint32_t Rgb(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes[at])} << 16 | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8 |
         static_cast<uint8_t>(bytes[at + 2]);
}

TEST(Encoders, KittyImageHoldsTheScreenColours) {
  const std::string out = EncodeRows(Stripes(), SmallLayout(), GraphicsMode::Kitty, true, 0, 2);
  ASSERT_EQ(out.rfind("\033[1;1H\033_Ga=T,f=32,s=80,v=32,c=10,r=2", 0), 0u) << out.substr(0, 60);
  // The payload: the chunks between ';' and ESC '\', each in base64 of its own.
  std::string rgba;
  for (size_t at = out.find("\033_G"); at != std::string::npos; at = out.find("\033_G", at + 1)) {
    size_t semicolon = out.find(';', at), end = out.find("\033\\", at);
    if (semicolon != std::string::npos && semicolon < end) rgba += Base64Decode(out.substr(semicolon + 1, end - semicolon - 1));
  }
  ASSERT_EQ(rgba.size(), 80u * 32 * 4);
  for (int x = 0; x < 80; ++x) EXPECT_EQ(Rgb(rgba, (5 * 80 + x) * 4), PC_PALETTE[x / 5]) << x;
  EXPECT_EQ(Rgb(rgba, (20 * 80 + 3) * 4), PC_PALETTE[14]);
  EXPECT_EQ(static_cast<uint8_t>(rgba[3]), 255);  // opaque
}

TEST(Encoders, Iterm2ImageIsATiffOfTheScreenColours) {
  const std::string out = EncodeRows(Stripes(), SmallLayout(), GraphicsMode::Iterm2, true, 0, 2);
  const std::string head = "\033[1;1H\033]1337;File=inline=1;width=10;height=2;preserveAspectRatio=0:";
  ASSERT_EQ(out.rfind(head, 0), 0u) << out.substr(0, 80);
  ASSERT_EQ(out.back(), '\a');
  const std::string tiff = Base64Decode(out.substr(head.size(), out.size() - head.size() - 1));
  ASSERT_GE(tiff.size(), 8u + 80 * 32 * 4);
  ASSERT_EQ(tiff.substr(0, 4), std::string("II*\0", 4));
  auto u16 = [&](size_t at) { return static_cast<uint8_t>(tiff[at]) | static_cast<uint8_t>(tiff[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  std::map<int, uint32_t> tags;  // tag -> value of one SHORT or LONG
  size_t ifd = u32(4);
  ASSERT_LT(ifd + 2, tiff.size());
  for (int i = 0, n = u16(ifd); i < n; ++i) {
    size_t entry = ifd + 2 + 12 * i;
    tags[u16(entry)] = u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
  }
  EXPECT_EQ(tags[256], 80u);  // width
  EXPECT_EQ(tags[257], 32u);  // height
  ASSERT_LE(tags[259], 1u);   // no compression (1, or no tag)
  const size_t pixels = tags[273];  // the one strip
  ASSERT_LE(pixels + 80 * 32 * 4, tiff.size());
  for (int x = 0; x < 80; ++x) EXPECT_EQ(Rgb(tiff, pixels + (5 * 80 + x) * 4), PC_PALETTE[x / 5]) << x;
  EXPECT_EQ(Rgb(tiff, pixels + (20 * 80 + 3) * 4), PC_PALETTE[14]);
}

// Decodes sixel data to colours: "#n;2;r;g;b" defines a register in percent, "#n" selects it,
// '?'..'~' are six pixels one above the other, "!N" repeats, '$' goes back to the left, '-'
// down six rows.
std::vector<uint32_t> DecodeSixel(const std::string& data, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFFFF);
  std::map<int, uint32_t> registers;
  size_t q = data.find('q');
  size_t i = data.find('#', q);
  int x = 0, band = 0, reg = 0;
  auto number = [&]() {
    int v = 0;
    while (i < data.size() && std::isdigit(static_cast<unsigned char>(data[i]))) v = v * 10 + (data[i++] - '0');
    return v;
  };
  while (i < data.size() && data[i] != '\033') {
    char c = data[i];
    if (c == '#') {
      ++i;
      reg = number();
      if (data[i] == ';') {
        ++i;
        number();  // 2: RGB
        uint32_t rgb = 0;
        for (int k = 0; k < 3; ++k) {
          ++i;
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
      c = data[i];
    }
    ++i;
    if (c == '$') x = 0;
    else if (c == '-') x = 0, ++band;
    else if (c >= '?' && c <= '~') {
      for (int r = 0; r < repeat; ++r, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if (((c - '?') >> bit) & 1) {
            int y = band * 6 + bit;
            if (x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = registers.at(reg);
          }
    }
  }
  return pixels;
}

TEST(Encoders, SixelInThePcColours) {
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
  for (int y : {0, 5, 31})
    for (int x = 0; x < 80; ++x)
      EXPECT_TRUE(near(pixels[y * 80 + x], PC_PALETTE[x / 5])) << x << "," << y << ": " << std::hex << pixels[y * 80 + x];
  EXPECT_TRUE(near(pixels[20 * 80 + 3], PC_PALETTE[14]));

  // Cells 15 pixels high: one row is two and a half sixel bands, and its last rows are drawn too.
  IndexedImage tall{16, 45, std::vector<uint8_t>(16 * 45, 12)};
  const std::string row = EncodeRows(tall, PictureLayout{2, 3, 8, 15, 16, 45}, GraphicsMode::Sixel, true, 2, 3);
  ASSERT_EQ(row.rfind("\033[3;1H", 0), 0u);
  const std::vector<uint32_t> drawn = DecodeSixel(row, 16, 15);
  for (int y = 0; y < 15; ++y) EXPECT_TRUE(near(drawn[y * 16 + 7], PC_PALETTE[12])) << y;

  // Cells 6 pixels wide: the canvas is 642 pixels wide, the image only the picture's 640 (xterm
  // wraps the rows of a wider one).
  IndexedImage wide{642, 13, std::vector<uint8_t>(642 * 13, 2)};
  EXPECT_NE(EncodeRows(wide, PictureLayout{107, 1, 6, 13, 640, 13}, GraphicsMode::Sixel, true, 0, 1).find("\"1;1;640;18#"),
            std::string::npos);
}

// The text of symbol output without its colours, one string for each cursor position.
std::vector<std::string> SymbolRows(const std::string& out) {
  std::vector<std::string> rows;
  const std::string plain = std::regex_replace(out, std::regex("\033\\[[0-9;]*m"), "");
  std::regex position("\033\\[\\d+;1H");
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
  EXPECT_NE(direct.find("2;255;255;85m"), std::string::npos) << direct;
  const std::string indexed = EncodeRows(canvas, layout, GraphicsMode::Symbols, false, 1, 2);
  EXPECT_EQ(indexed.find(";2;"), std::string::npos) << indexed;
  EXPECT_NE(indexed.find(";5;227m"), std::string::npos) << indexed;  // xterm's nearest to FFFF55
}

// The cursor positions (rows) at which an update draws.
std::vector<int> DrawnRows(const std::string& out) {
  std::vector<int> rows;
  std::regex position("\033\\[(\\d+);1H");
  for (std::sregex_iterator m(out.begin(), out.end(), position), end; m != end; ++m) rows.push_back(std::stoi((*m)[1]));
  return rows;
}

TEST(TerminalPicture, SendsOnlyTheRowsThatChanged) {
  const PictureLayout layout = LayOutPicture(GraphicsMode::Sixel, {80, 31, 640, 496}, 1);  // 80 x 30 cells
  TerminalPicture picture(GraphicsMode::Sixel, true);
  IndexedImage screen = BlankScreen();
  EXPECT_EQ(DrawnRows(picture.Update(screen, layout)), std::vector<int>{1});  // all of it, from the top
  EXPECT_EQ(picture.Update(screen, layout), "");
  screen.pixels[100 * 640 + 5] = 3;  // cell row 7
  screen.pixels[101 * 640 + 600] = 3;
  screen.pixels[479 * 640 + 0] = 3;  // the last row
  EXPECT_EQ(DrawnRows(picture.Update(screen, layout)), (std::vector<int>{7, 30}));
  EXPECT_EQ(picture.Update(screen, layout), "");
  picture.Forget();
  EXPECT_EQ(DrawnRows(picture.Update(screen, layout)), std::vector<int>{1});

  TerminalPicture symbols(GraphicsMode::Symbols, false);
  const PictureLayout small = LayOutPicture(GraphicsMode::Symbols, {80, 25, 0, 0}, 3);
  EXPECT_EQ(DrawnRows(symbols.Update(screen, small)).size(), static_cast<size_t>(small.rows));
  screen.pixels[0] = 9;
  EXPECT_EQ(DrawnRows(symbols.Update(screen, small)), std::vector<int>{1});
}

TEST(TerminalPicture, KittyReplacesTheWholeImage) {
  const PictureLayout layout = LayOutPicture(GraphicsMode::Kitty, {80, 31, 640, 496}, 1);
  TerminalPicture picture(GraphicsMode::Kitty, true);
  IndexedImage screen = BlankScreen();
  const std::string first = picture.Update(screen, layout);
  EXPECT_EQ(first.find("\033_Ga=d"), 0u);  // what an earlier picture left is deleted first
  EXPECT_EQ(picture.Update(screen, layout), "");
  screen.pixels[479 * 640] = 12;
  const std::string second = picture.Update(screen, layout);
  EXPECT_EQ(second.find("\033_Ga=d"), 0u);
  EXPECT_NE(second.find("\033[1;1H\033_Ga=T,f=32,s=640,v=480"), std::string::npos);
  EXPECT_EQ(picture.Remove(), "\033_Ga=d,d=A\033\\");
  EXPECT_EQ(TerminalPicture(GraphicsMode::Sixel, true).Remove(), "");
}

}  // namespace
}  // namespace miradone

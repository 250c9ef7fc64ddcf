/*
 * Turns a 16-colour picture of the PC screen into the bytes that show it on a terminal: a kitty or
 * iTerm2 image, a sixel image, or block characters. QueryTerminal gathers facts,
 * ChooseGraphicsMode settles the mode from them, LayOutPicture fits the picture into the
 * terminal's cells, and TerminalPicture::Update encodes it. Kitty and iTerm2 get a PNG of the
 * screen and scale it themselves; for sixel and symbols the screen is scaled here and chafa
 * encodes the cell rows that changed. Update compares with the picture it kept from its last call,
 * so the text it returns has to reach the terminal. QueryTerminal alone talks to the terminal
 * here; the encoders just return text.
 */
#include "platform/terminal/terminal_graphics.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include <chafa.h>
#include <png.h>

#include "platform/graphics_screen.h"

// POSIX leaves this declaration to the program; chafa's terminal detection reads the environment
// through it.
extern char** environ;

namespace miradone {

namespace {

// The kitty graphics query (a 1 x 1 image that is not kept) and DA1 after it: every terminal
// answers DA1, so its answer ends the wait.
constexpr char KITTY_QUERY[] = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
// The start of the answer to KITTY_QUERY; the id 31 must be the same in both.
constexpr char KITTY_OK[] = "\033_Gi=31;OK";
constexpr char DA1_QUERY[] = "\033[c";
// zlib's level for the pictures sent to the terminal.
constexpr int PNG_COMPRESSION_LEVEL = 1;

// The steady clock keeps QueryTerminal's deadline where it is when the system time is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// tolower is undefined for negative values other than EOF, hence the cast to unsigned char first.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An unset variable and an empty one both read as "".
std::string Variable(const char* name) {
  const char* v = getenv(name);
  return v == nullptr ? "" : v;
}

// The DA1 answer ESC [ ? class ; features c: feature 4 after class 62..65 is sixel.
bool Da1HasSixel(std::string_view replies) {
  // Whatever stands before the answer, such as kitty's reply, is skipped.
  size_t start = replies.find("\033[?");
  if (start == std::string_view::npos) return false;
  std::vector<int> params;
  int value = 0;
  bool any = false;
  // ESC [ ? 62 ; 4 ; 6 c gives the parameters 62, 4 and 6. A number is stored when its ; or c
  // arrives, so an answer cut off before the c loses its last one.
  for (size_t i = start + 3; i < replies.size(); ++i) {
    char c = replies[i];
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == 'c') {
      if (any) params.push_back(value);
      value = 0;
      any = false;
      if (c == 'c') break;
    } else {
      return false;
    }
  }
  // The search starts after the class, so that only a feature can count as the 4.
  if (params.size() < 2 || params[0] < 62 || params[0] > 65) return false;
  return std::find(params.begin() + 1, params.end(), 4) != params.end();
}

// Sixel: chafa draws with its fixed 16 colours, and the colour registers are then set to the
// PC's. Each PC colour is fed to chafa as the chafa colour of its register (chafa's palette in
// its sixel percentages, to the nearest 8-bit value), so that no pixel can change register.
constexpr uint32_t CHAFA_16[16] = {0x000000, 0x800000, 0x006E00, 0x6E6E00, 0x00006E, 0x6E006E, 0x006E6E, 0xBFBFBF,
                                   0x404040, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// The register of each PC colour (the chafa colour nearest to it).
constexpr int SIXEL_REGISTER[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Rounds to the nearest percent: 170 gives (17000 + 127) / 255 = 67, and 255 gives 100.
int Percent(uint32_t channel) { return static_cast<int>((channel * 100 + 127) / 255); }

// Replaces every colour register definition "#n;2;r;g;b" by the PC colour given that register.
std::string WithPcColours(const std::string& sixel) {
  // The inverse of SIXEL_REGISTER: PC colour 1 has register 4, so colourOf[4] is 1. The table must
  // hold each of 0 to 15 once, or an entry here would stay unset.
  int colourOf[16];
  for (int i = 0; i < 16; ++i) colourOf[SIXEL_REGISTER[i]] = i;
  std::string out;
  out.reserve(sixel.size());
  size_t i = 0;
  while (i < sixel.size()) {
    if (sixel[i] == '#') {
      size_t j = i + 1;
      int reg = 0;
      while (j < sixel.size() && std::isdigit(static_cast<unsigned char>(sixel[j]))) reg = reg * 10 + (sixel[j++] - '0');
      // A # and number without ";2;" after it selects a register for the pixels that follow and is
      // copied unchanged, since the register numbers stay as chafa assigned them.
      if (j > i + 1 && sixel.compare(j, 3, ";2;") == 0 && reg < 16) {
        size_t k = j + 3;
        int fields = 1;
        while (k < sixel.size() && (std::isdigit(static_cast<unsigned char>(sixel[k])) || sixel[k] == ';')) {
          // Stops before a third semicolon, so that no more than the three colour values are
          // replaced.
          if (sixel[k] == ';' && ++fields > 3) break;
          ++k;
        }
        const uint32_t rgb = PC_PALETTE[colourOf[reg]];
        out += "#" + std::to_string(reg) + ";2;" + std::to_string(Percent(rgb >> 16)) + ";" +
               std::to_string(Percent((rgb >> 8) & 255)) + ";" + std::to_string(Percent(rgb & 255));
        i = k;
        continue;
      }
    }
    out += sixel[i++];
  }
  return out;
}

bool DatabaseHas(ChafaTermInfo* info, ChafaTermSeq seq) { return chafa_term_info_have_seq(info, seq) != FALSE; }

}  // namespace

// These names are also the words ParseGraphicsMode accepts, so changing one changes what
// MIRADONE_GRAPHICS understands.
const char* GraphicsModeName(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::Kitty: return "kitty";
    case GraphicsMode::Iterm2: return "iterm2";
    case GraphicsMode::Sixel: return "sixel";
    case GraphicsMode::Symbols: return "symbols";
  }
  return "symbols";
}

// Case does not matter. An empty or unknown name gives nothing, and ChooseGraphicsMode then goes
// on to its next fact.
std::optional<GraphicsMode> ParseGraphicsMode(std::string_view name) {
  std::string lower = Lower(name);
  for (GraphicsMode m : {GraphicsMode::Kitty, GraphicsMode::Iterm2, GraphicsMode::Sixel, GraphicsMode::Symbols})
    if (lower == GraphicsModeName(m)) return m;
  return std::nullopt;
}

// The first fact that decides wins: MIRADONE_GRAPHICS, then MIRADONE_SIXEL, then what the terminal
// answered or chafa's database says, with kitty before iTerm2 before sixel. Symbols remain when
// nothing better is found.
GraphicsMode ChooseGraphicsMode(const TerminalFacts& facts) {
  if (std::optional<GraphicsMode> m = ParseGraphicsMode(facts.graphicsVariable)) return *m;
  if (facts.sixelVariable == "1") return GraphicsMode::Sixel;
  if (facts.sixelVariable == "0") return GraphicsMode::Symbols;
  const bool sixel = Da1HasSixel(facts.replies);
  // tmux answers DA1 itself, so its reply tells what can be shown through it; the database entries
  // are not consulted here.
  if (facts.insideTmux) return sixel ? GraphicsMode::Sixel : GraphicsMode::Symbols;
  if (facts.replies.find(KITTY_OK) != std::string::npos || facts.databaseKitty) return GraphicsMode::Kitty;
  if (facts.databaseIterm2) return GraphicsMode::Iterm2;
  if (sixel || facts.databaseSixel) return GraphicsMode::Sixel;
  return GraphicsMode::Symbols;
}

// Needs the terminal in raw mode without echo, as the front end has set it: otherwise the answers
// would be held back until a line end and appear on the screen. Waits at most about timeoutMs, and
// a terminal that stays silent still yields the facts from the environment and the database.
TerminalFacts QueryTerminal(int timeoutMs) {
  TerminalFacts facts;
  facts.graphicsVariable = Variable("MIRADONE_GRAPHICS");
  facts.sixelVariable = Variable("MIRADONE_SIXEL");
  const std::string term = Variable("TERM");
  // Prefixes, so that names such as tmux-256color and screen-256color count too.
  facts.insideTmux = !Variable("TMUX").empty() || term.rfind("tmux", 0) == 0 || term.rfind("screen", 0) == 0;
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
  if (info != nullptr) {
    facts.databaseKitty = DatabaseHas(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
    facts.databaseIterm2 = DatabaseHas(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
    facts.databaseSixel = DatabaseHas(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
    facts.trueColor = DatabaseHas(info, CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT);
    chafa_term_info_unref(info);
  }
  const std::string colorTerm = Lower(Variable("COLORTERM"));
  // COLORTERM can add true colour to what the database says but not take it away.
  if (colorTerm == "truecolor" || colorTerm == "24bit") facts.trueColor = true;
  // These are the settings ChooseGraphicsMode obeys before it looks at the replies, so asking
  // would only cost time. The two conditions must be kept in step.
  if (ParseGraphicsMode(facts.graphicsVariable) || facts.sixelVariable == "1" || facts.sixelVariable == "0")
    return facts;
  std::string query = facts.insideTmux ? std::string(DA1_QUERY) : std::string(KITTY_QUERY) + DA1_QUERY;
  if (write(1, query.data(), query.size()) < 0) return facts;
  long long deadline = NowMs() + timeoutMs;
  for (;;) {
    // Answers may arrive in pieces, so the whole text is searched again after every read until the
    // c that closes the DA1 answer is there.
    size_t da1 = facts.replies.find("\033[?");
    if (da1 != std::string::npos && facts.replies.find('c', da1) != std::string::npos) break;
    // Bounds what is collected when input keeps coming without a DA1 answer in it.
    if (facts.replies.size() > 1024) break;
    // The time left is worked out anew each round, so several short reads together do not extend
    // the wait.
    long long left = deadline - NowMs();
    if (left <= 0) break;
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[256];
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    facts.replies.append(buffer, static_cast<size_t>(n));
  }
  return facts;
}

bool TerminalScalesImages(GraphicsMode mode) { return mode == GraphicsMode::Kitty || mode == GraphicsMode::Iterm2; }

// At least one column and one row remain, even when the reserved rows would take the whole
// terminal.
PictureLayout LayOutPicture(GraphicsMode mode, const TerminalSize& size, int reservedRows) {
  const int columns = std::max(1, size.columns), rows = std::max(1, size.rows - reservedRows);
  // Some terminals report no pixel size. A cell then counts as 8 x 16, or as twice as high as wide
  // for symbols.
  const bool pixels = size.pixelWidth > 0 && size.pixelHeight > 0 && size.columns > 0 && size.rows > 0;
  const int W = GraphicsScreen::WIDTH, H = GraphicsScreen::HEIGHT;
  PictureLayout layout;
  if (mode == GraphicsMode::Symbols) {
    const double aspect =
        pixels ? (static_cast<double>(size.pixelHeight) / size.rows) / (static_cast<double>(size.pixelWidth) / size.columns)
               : 2.0;  // a cell's height over its width
    int height = rows;
    // Height first, then width if that is too wide. With 23 free rows and cells twice as high as
    // wide, 23 * 2 * 640 / 480 gives 61 columns; with only 40 columns there, the width becomes 40
    // and the height 15.
    int width = static_cast<int>(height * aspect * W / H + 0.5);
    if (width > columns) {
      width = columns;
      height = std::max(1, std::min(rows, static_cast<int>(width * H / (aspect * W) + 0.5)));
    }
    layout.columns = std::max(1, width);
    layout.rows = height;
    // The canvas has 8 x 8 pixels per cell whatever the cell's real shape; the aspect has already
    // gone into the number of columns, so the picture looks right once shown.
    layout.cellWidth = layout.cellHeight = 8;
    layout.pictureWidth = layout.columns * 8;
    layout.pictureHeight = layout.rows * 8;
    return layout;
  }
  layout.cellWidth = pixels ? std::max(1, size.pixelWidth / size.columns) : 8;
  layout.cellHeight = pixels ? std::max(1, size.pixelHeight / size.rows) : 16;
  // The largest 4:3 area in pixels.
  long long width = static_cast<long long>(columns) * layout.cellWidth;
  long long height = static_cast<long long>(rows) * layout.cellHeight;
  // Cross-multiplied to compare the two shapes without fractions. An area of 640 x 400 is too wide
  // (307200 against 256000), so the width becomes 400 * 640 / 480 = 533.
  if (width * H > height * W) width = height * W / H;
  else height = width * H / W;
  if (TerminalScalesImages(mode)) {
    // Whole cells, the nearest to that area.
    auto cells = [](long long length, int cell, int most) {
      // Adding half a cell rounds to the nearest: 533 pixels in cells of 8 give 67 columns.
      return static_cast<int>(std::clamp<long long>((length + cell / 2) / cell, 1, most));
    };
    layout.columns = cells(width, layout.cellWidth, columns);
    layout.rows = cells(height, layout.cellHeight, rows);
    layout.pictureWidth = layout.columns * layout.cellWidth;
    layout.pictureHeight = layout.rows * layout.cellHeight;
  } else {
    // Sixel keeps the exact pixel size, and the cells are rounded up to cover it: 490 pixels in
    // cells of 8 take 62 columns.
    layout.pictureWidth = static_cast<int>(std::max(1LL, width));
    layout.pictureHeight = static_cast<int>(std::max(1LL, height));
    layout.columns = std::min(columns, (layout.pictureWidth + layout.cellWidth - 1) / layout.cellWidth);
    layout.rows = std::min(rows, (layout.pictureHeight + layout.cellHeight - 1) / layout.cellHeight);
  }
  layout.left = std::max(0, (size.columns - layout.columns) / 2);
  // Centred in the whole terminal, but moved up where that would reach into the reserved rows: 23
  // rows of 25 with two reserved start at row 0, not 1.
  layout.top = std::max(0, std::min((size.rows - layout.rows) / 2, rows - layout.rows));
  return layout;
}

// Each canvas pixel takes the highest colour number among the screen pixels it covers. Colour
// numbers cannot be averaged, and as black is 0, a thin line on black survives shrinking.
IndexedImage ScaleToCanvas(const IndexedImage& screen, const PictureLayout& layout) {
  IndexedImage canvas;
  canvas.width = layout.columns * layout.cellWidth;
  canvas.height = layout.rows * layout.cellHeight;
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, 0);
  const int w = screen.width, h = screen.height;
  const int outW = std::min(layout.pictureWidth, canvas.width), outH = std::min(layout.pictureHeight, canvas.height);
  if (w <= 0 || h <= 0) return canvas;
  for (int y = 0; y < outH; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * h / layout.pictureHeight);
    // When shrinking 480 rows to 184, row 1 covers screen rows 2 to 4. When enlarging, the + 1
    // keeps the range from being empty, so a screen row is repeated.
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * h / layout.pictureHeight));
    for (int x = 0; x < outW; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * w / layout.pictureWidth);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * w / layout.pictureWidth));
      uint8_t v = 0;
      for (int yy = y0; yy < y1 && yy < h; ++yy)
        for (int xx = x0; xx < x1 && xx < w; ++xx) v = std::max(v, screen.pixels[static_cast<size_t>(yy) * w + xx]);
      canvas.pixels[static_cast<size_t>(y) * canvas.width + x] = v;
    }
  }
  return canvas;
}

// Encodes the cell rows from rowFrom up to but not including rowTo, with the cursor movements that
// place them. The range is cut to the layout, and an empty one gives "".
std::string EncodeRows(const IndexedImage& canvas, const PictureLayout& layout, GraphicsMode mode, bool trueColor,
                       int rowFrom, int rowTo) {
  rowFrom = std::max(0, rowFrom);
  rowTo = std::min(layout.rows, rowTo);
  if (rowFrom >= rowTo || canvas.width <= 0) return "";
  const int top = rowFrom * layout.cellHeight;
  // Sixel images are bands of six pixel rows, and chafa drops a band left incomplete: the image
  // goes on with the rows below it (black past the canvas) to the next whole band.
  const bool sixel = mode == GraphicsMode::Sixel;
  const int height = (rowTo - rowFrom) * layout.cellHeight;
  // Two rows of 16 pixels are 32 high and are encoded as 36.
  const int encoded = sixel ? (height + 5) / 6 * 6 : height;
  // Sixel images are as wide as the picture (xterm wraps the rows of some wider ones); symbols
  // fill whole cells.
  int width = sixel ? std::min(canvas.width, layout.pictureWidth) : canvas.width;
  // chafa resamples, blending colours, a sixel image whose width leaves 2 or 3 over a multiple of
  // 4: the image is widened with black to the next multiple.
  if (sixel) width = (width + 3) / 4 * 4;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * encoded * 3);
  for (int y = 0; y < encoded; ++y)
    for (int x = 0; x < width; ++x) {
      const int index = top + y < canvas.height && x < canvas.width
                            ? canvas.pixels[static_cast<size_t>(top + y) * canvas.width + x] & 15
                            : 0;
      const uint32_t c = sixel ? CHAFA_16[SIXEL_REGISTER[index]] : PC_PALETTE[index];
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
    }
  // One thread: a picture is small, and threads started for every picture cost more than they save.
  static const bool oneThread = (chafa_set_n_threads(1), true);
  (void)oneThread;
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  // Sixel: chafa's cells are one pixel wide and a band high, so that the image is exactly this.
  chafa_canvas_config_set_geometry(config, sixel ? width : layout.columns, sixel ? encoded / 6 : rowTo - rowFrom);
  chafa_canvas_config_set_cell_geometry(config, sixel ? 1 : layout.cellWidth, sixel ? 6 : layout.cellHeight);
  // Dithering would mix in pixels of other colours, and for sixel of other registers.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaSymbolMap* symbols = nullptr;
  if (sixel) {
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
  } else {
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, symbols);
    // Every row stands alone: rows are drawn one by one where they changed.
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_NONE);
  }
  chafa_canvas_config_set_canvas_mode(config, sixel       ? CHAFA_CANVAS_MODE_INDEXED_16
                                              : trueColor ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                          : CHAFA_CANVAS_MODE_INDEXED_256);
  ChafaCanvas* chafa = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(chafa, CHAFA_PIXEL_RGB8, rgb.data(), width, encoded, width * 3);
  // The fallback description has every sequence: what is sent depends on the mode alone.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(chafa, info);
  chafa_term_info_unref(info);
  std::string body(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(chafa);
  if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);

  // Layouts count from 0, the terminal's cursor addresses from 1.
  auto position = [&](int row) {
    return "\033[" + std::to_string(layout.top + row + 1) + ";" + std::to_string(layout.left + 1) + "H";
  };
  if (sixel) return position(rowFrom) + WithPcColours(body);
  std::string out;
  int row = rowFrom;
  size_t start = 0;
  // chafa separates rows by line ends. Each row gets its own cursor address instead, which keeps
  // the left margin, and a colour reset, so that no colour runs on into the next.
  while (start <= body.size() && row < rowTo) {
    size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    out += position(row) + body.substr(start, end - start) + "\033[0m";
    ++row;
    start = end + 1;
  }
  return out;
}

// Writes a 4-bit palette PNG at the screen's own size. A pixel count that does not match the
// dimensions, or a libpng error, gives "".
std::string EncodePng(const IndexedImage& screen) {
  std::string png;
  if (screen.width <= 0 || screen.height <= 0 ||
      screen.pixels.size() != static_cast<size_t>(screen.width) * screen.height)
    return png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = writer ? png_create_info_struct(writer) : nullptr;
  if (writer == nullptr || info == nullptr) {
    png_destroy_write_struct(&writer, nullptr);
    return png;
  }
  // Two pixels a byte, the high nibble first.
  const int stride = (screen.width + 1) / 2;
  // Neighbouring pixels 5 and 3 become the byte 0x53; with an odd width the last low nibble stays
  // 0.
  std::vector<uint8_t> packed(static_cast<size_t>(stride) * screen.height, 0);
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x)
      packed[static_cast<size_t>(y) * stride + x / 2] |=
          static_cast<uint8_t>((screen.pixels[static_cast<size_t>(y) * screen.width + x] & 15) << (x % 2 ? 0 : 4));
  // libpng reports errors by jumping back here. The strings and vectors are built before this line
  // because such a jump runs no destructors; a half-written PNG is dropped.
  if (setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    return "";
  }
  png_set_write_fn(
      writer, &png,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(writer, info, screen.width, screen.height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i)
    palette[i] = {static_cast<png_byte>(PC_PALETTE[i] >> 16), static_cast<png_byte>(PC_PALETTE[i] >> 8),
                  static_cast<png_byte>(PC_PALETTE[i])};
  png_set_PLTE(writer, info, palette, 16);
  // No filter and zlib's fastest level: the screens are mostly large areas of one colour, and a
  // frame's time counts more than its last bytes.
  png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(writer, PNG_COMPRESSION_LEVEL);
  png_write_info(writer, info);
  for (int y = 0; y < screen.height; ++y) png_write_row(writer, &packed[static_cast<size_t>(y) * stride]);
  png_write_end(writer, nullptr);
  png_destroy_write_struct(&writer, &info);
  return png;
}

std::string EncodeImage(const IndexedImage& screen, const PictureLayout& layout, GraphicsMode mode, int imageId) {
  const std::string png = EncodePng(screen);
  if (png.empty()) return "";
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  const std::string base64(encoded);
  g_free(encoded);
  // The size is given in cells and the terminal scales to it, so the same PNG serves every window
  // size.
  const std::string cells = "c=" + std::to_string(layout.columns) + ",r=" + std::to_string(layout.rows);
  if (mode == GraphicsMode::Iterm2)
    return "\033]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(layout.columns) +
           ";height=" + std::to_string(layout.rows) + ";preserveAspectRatio=0:" + base64 + "\a";
  // kitty takes the data in chunks of at most 4096 bytes; q=2: no answers, C=1: the cursor stays.
  constexpr size_t CHUNK = 4096;
  std::string out;
  // 9000 characters go out as 4096, 4096 and 808. Only the first chunk carries the image's keys;
  // m=1 announces another and m=0 ends the image. 4096 is a multiple of 4, so no base64 group is
  // split.
  for (size_t at = 0; at < base64.size() || at == 0; at += CHUNK) {
    const bool more = at + CHUNK < base64.size();
    out += "\033_G";
    if (at == 0) out += "a=T,f=100,i=" + std::to_string(imageId) + ",q=2,C=1," + cells + ",";
    out += std::string("m=") + (more ? "1" : "0") + ";" + base64.substr(at, CHUNK) + "\033\\";
  }
  return out;
}

// Returns what has to be written to turn the picture last returned into this one, or "" when
// nothing changed.
std::string TerminalPicture::Update(const IndexedImage& screen, const PictureLayout& layout) {
  if (TerminalScalesImages(mode_)) {
    // An empty shown_ means that nothing on the terminal can be relied on, so the picture is sent
    // whole.
    const bool first = shown_.pixels.empty();
    if (!first && layout == layout_ && screen.width == shown_.width && screen.pixels == shown_.pixels) return "";
    const int previous = imageId_;
    if (!first) imageId_ = 3 - imageId_;  // 1 and 2 in turn: the new image is shown before the old goes
    std::string out = first ? Remove() : "";
    out += "\033[" + std::to_string(layout.top + 1) + ";" + std::to_string(layout.left + 1) + "H" +
           EncodeImage(screen, layout, mode_, imageId_);
    if (!first && mode_ == GraphicsMode::Kitty) out += "\033_Ga=d,d=I,i=" + std::to_string(previous) + ",q=2\033\\";
    layout_ = layout;
    // In this branch shown_ holds the unscaled screen; in the one below it holds the scaled
    // canvas.
    shown_ = screen;
    return out;
  }
  IndexedImage canvas = ScaleToCanvas(screen, layout);
  // Equal layouts also mean canvases of equal size, which the row comparison below relies on.
  const bool whole = shown_.pixels.empty() || layout != layout_;
  std::string out;
  if (whole) {
    out = EncodeRows(canvas, layout, mode_, trueColor_, 0, layout.rows);
  } else {
    const size_t band = static_cast<size_t>(canvas.width) * layout.cellHeight;
    auto changed = [&](int row) {
      return !std::equal(canvas.pixels.begin() + row * band, canvas.pixels.begin() + (row + 1) * band,
                         shown_.pixels.begin() + row * band);
    };
    for (int row = 0; row < layout.rows;) {
      if (!changed(row)) {
        ++row;
        continue;
      }
      // Changed rows that touch are encoded together: rows 4, 5 and 6 become one call with 4 and
      // 7.
      int end = row + 1;
      while (end < layout.rows && changed(end)) ++end;
      out += EncodeRows(canvas, layout, mode_, trueColor_, row, end);
      row = end;
    }
  }
  layout_ = layout;
  shown_ = std::move(canvas);
  return out;
}

// Leaves shown_ as it is, so a caller that removes the picture must also call Forget, or an
// unchanged screen would not be sent again. The other modes have no stored images to delete.
std::string TerminalPicture::Remove() const {
  // Deletes every kitty image with its data.
  return mode_ == GraphicsMode::Kitty ? "\033_Ga=d,d=A\033\\" : "";
}

}  // namespace miradone

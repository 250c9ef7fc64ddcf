/*
 * Converts text between code page 437, Unicode and UTF-8, and keeps the grid of cells that
 * printing, clearing and scrolling change. The forward table is built at compile time, its reverse
 * on first use, and whole strings are converted through them one character at a time. Printing
 * shares one cursor and one attribute with the other calls, and each row end goes through NewLine,
 * which moves down or scrolls the active area. Changes to cells, cursor or area raise the version;
 * a change of colour does not, since it alters nothing already on the screen.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ctrl_break.h"

namespace miradone {

namespace {

// Codes 0 to 31 get the pictures the PC's screen shows for them, so no entry is a control
// character. Code 0 shows as a space.
constexpr std::array<char16_t, 256> CP437_TO_UNICODE = [] {
  std::array<char16_t, 256> t{};
  constexpr char16_t low[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char16_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
      0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
      0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
      0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
      0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
      0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
      0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
      0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
      0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
      0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
      0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  for (int i = 0; i < 32; ++i) t[i] = low[i];
  for (int i = 32; i < 127; ++i) t[i] = static_cast<char16_t>(i);
  t[127] = 0x2302;
  for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
  return t;
}();

// The look-alikes added at the end work in one direction only: beta becomes 0xE1, which reads back
// as U+00DF.
const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> m;
    // Code 0 is left out: the loop counts down, so its space would replace the entry of code 32.
    for (int i = 255; i >= 1; --i) m[CP437_TO_UNICODE[i]] = static_cast<uint8_t>(i);
    // Look-alike code points that text editors produce for the same characters.
    m[0x03B2] = 0xE1;  // beta
    m[0x03BC] = 0xE6;  // micro
    m[0x2126] = 0xEA;  // ohm
    m[0x2208] = 0xEE;  // element of
    m[0x2211] = 0xE4;  // n-ary sum
    m[0x2205] = 0xED;  // empty set
    m[0x00F8] = 0xED;
    m[0x2713] = 0xFB;  // check mark
    return m;
  }();
  return table;
}

// The lead byte holds the top bits and each further byte six more: U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t c) { return CP437_TO_UNICODE[c]; }

uint8_t UnicodeToCp437(char32_t u) {
  if (u < 0x20) return static_cast<uint8_t>(u);  // control characters pass through
  // U+007F is not passed on. Code 127 stands for U+2302, so U+007F finds no entry and gives 0.
  if (u < 0x7F) return static_cast<uint8_t>(u);
  auto& table = ReverseTable();
  auto it = table.find(u);
  return it == table.end() ? 0 : it->second;
}

// Bytes below 32 become pictures too: a line feed turns into U+25D9, so text with line ends must
// be split first.
std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Malformed bytes decode as U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // The index moves on before anything is checked, so a loop over malformed text still ends. The
  // caller must pass an index inside the text.
  auto b0 = static_cast<uint8_t>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t u;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; u = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; u = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; u = b0 & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence stays unread and starts the next one: 0xC3 followed by 'A'
    // gives U+FFFD, then 'A'.
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    // For C3 A9, u starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    u = (u << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  return u;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t u = DecodeUtf8(utf8, i);
    uint8_t c = UnicodeToCp437(u);
    // Zero covers unmapped characters, malformed sequences and U+0000 alike, so the result holds
    // no zero byte.
    out += static_cast<char>(c == 0 ? '?' : c);
  }
  return out;
}

TextScreen::TextScreen() = default;

// Even a read through this overload raises the version; readers should take the const one.
TextScreen::Cell& TextScreen::CellAt(int row, int column) {
  row = std::clamp(row, 1, ROWS);
  column = std::clamp(column, 1, COLUMNS);
  ++version_;  // a mutable reference may change the cell
  // Rows lie one after another: row 2, column 1 is cell 80.
  return cells_[(row - 1) * COLUMNS + (column - 1)];
}

const TextScreen::Cell& TextScreen::CellAt(int row, int column) const {
  row = std::clamp(row, 1, ROWS);
  column = std::clamp(column, 1, COLUMNS);
  return cells_[(row - 1) * COLUMNS + (column - 1)];
}

void TextScreen::SetColor(int foreground, int background) { attribute_ = MakeAttribute(foreground, background); }

void TextScreen::SetForeground(int foreground) {
  // The background is kept, but blinking is set anew from the foreground: 0x1E with foreground 7
  // becomes 0x17.
  attribute_ = MakeAttribute(foreground, (attribute_ >> 4) & 7);
}

// The limits are those of the screen, not of the active area, so the cursor may stand outside the
// area.
void TextScreen::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, ROWS);
  cursorColumn_ = std::clamp(column, 1, COLUMNS);
  ++version_;
}

void TextScreen::SetActiveArea(int top, int bottom) {
  top = std::clamp(top, 1, ROWS);
  bottom = std::clamp(bottom, 1, ROWS);
  if (top > bottom) std::swap(top, bottom);
  areaTop_ = top;
  areaBottom_ = bottom;
  // A cursor already inside the new area keeps its place.
  if (cursorRow_ < areaTop_ || cursorRow_ > areaBottom_) {
    cursorRow_ = areaTop_;
    cursorColumn_ = 1;
  }
  ++version_;
}

void TextScreen::ResetActiveArea() { SetActiveArea(1, ROWS); }

void TextScreen::Clear() {
  CheckBreak();
  for (int r = areaTop_; r <= areaBottom_; ++r)
    for (int c = 1; c <= COLUMNS; ++c) cells_[(r - 1) * COLUMNS + (c - 1)] = Cell{' ', attribute_};
  cursorRow_ = areaTop_;
  cursorColumn_ = 1;
  ++version_;
}

void TextScreen::ScrollArea() {
  // Since r counts from 1, offset r * COLUMNS is the row below r. Going from the top down, each
  // row is copied before it is overwritten. A one-row area is only blanked.
  for (int r = areaTop_; r < areaBottom_; ++r)
    std::copy_n(cells_.begin() + r * COLUMNS, COLUMNS, cells_.begin() + (r - 1) * COLUMNS);
  for (int c = 1; c <= COLUMNS; ++c) cells_[(areaBottom_ - 1) * COLUMNS + (c - 1)] = Cell{' ', attribute_};
  ++version_;
}

void TextScreen::NewLine() {
  CheckBreak();
  cursorColumn_ = 1;
  // Only the area's bottom row scrolls, and the cursor stays on it. A cursor below the area moves
  // down without scrolling and stops at row 25.
  if (cursorRow_ == areaBottom_) {
    ScrollArea();
  } else if (cursorRow_ < ROWS) {
    ++cursorRow_;
  }
  ++version_;
}

void TextScreen::Print(std::string_view cp437) {
  CheckBreak();
  for (size_t i = 0; i < cp437.size(); ++i) {
    char ch = cp437[i];
    if (ch == '\n') {
      NewLine();
      continue;
    }
    if (ch == '\r') {
      // CR LF counts as one line end only within one call; split between two calls it ends two
      // lines.
      if (i + 1 < cp437.size() && cp437[i + 1] == '\n') ++i;
      NewLine();
      continue;
    }
    // Control codes other than CR and LF are stored as characters.
    cells_[(cursorRow_ - 1) * COLUMNS + (cursorColumn_ - 1)] = Cell{static_cast<uint8_t>(ch), attribute_};
    // The wrap comes as soon as column 80 is filled, so PrintLine with 80 characters from column 1
    // leaves an empty row after them.
    if (cursorColumn_ == COLUMNS) {
      NewLine();
    } else {
      ++cursorColumn_;
    }
  }
  ++version_;
}

void TextScreen::WriteAt(int row, int column, std::string_view cp437, uint8_t attribute) {
  CheckBreak();
  if (row < 1 || row > ROWS) return;
  for (size_t i = 0; i < cp437.size(); ++i) {
    long c = column + static_cast<long>(i);
    // Text may start left of the screen: from column -1 the first two characters are dropped and
    // the third lands in column 1.
    if (c < 1) continue;
    if (c > COLUMNS) break;
    cells_[(row - 1) * COLUMNS + (c - 1)] = Cell{static_cast<uint8_t>(cp437[i]), attribute};
  }
  ++version_;
}

std::string TextScreen::RowUtf8(int row) const { return Cp437ToUtf8(RowCp437(row)); }

std::string TextScreen::ToUtf8() const {
  std::string out;
  for (int r = 1; r <= ROWS; ++r) {
    out += RowUtf8(r);
    out += '\n';
  }
  return out;
}

// A row off the screen gives 80 blanks, where CellAt would take the nearest row.
std::string TextScreen::RowCp437(int row) const {
  std::string out(COLUMNS, ' ');
  if (row < 1 || row > ROWS) return out;
  for (int c = 0; c < COLUMNS; ++c) out[c] = static_cast<char>(cells_[(row - 1) * COLUMNS + c].character);
  return out;
}

}  // namespace miradone

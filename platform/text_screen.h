// The 80 x 25 colour text screen: cells of a code page 437 character and an attribute.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace miradone {

// The sixteen colours of the PC's screens, by their numbers. A text background takes only the
// first eight; a text foreground of BLINK + colour blinks.
inline constexpr int BLACK = 0;
inline constexpr int BLUE = 1;
inline constexpr int GREEN = 2;
inline constexpr int CYAN = 3;
inline constexpr int RED = 4;
inline constexpr int MAGENTA = 5;
inline constexpr int BROWN = 6;
inline constexpr int LIGHT_GRAY = 7;
inline constexpr int DARK_GRAY = 8;
inline constexpr int LIGHT_BLUE = 9;
inline constexpr int LIGHT_GREEN = 10;
inline constexpr int LIGHT_CYAN = 11;
inline constexpr int LIGHT_RED = 12;
inline constexpr int LIGHT_MAGENTA = 13;
inline constexpr int YELLOW = 14;
inline constexpr int WHITE = 15;
inline constexpr int BLINK = 16;

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
inline constexpr uint8_t MakeAttribute(int foreground, int background) {
  int blink = foreground >= BLINK ? 0x80 : 0;
  return static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

class TextScreen {
 public:
  static constexpr int ROWS = 25;
  static constexpr int COLUMNS = 80;
  struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
  };

  TextScreen();

  // Rows and columns count from 1. Out-of-range positions are clamped to the screen.
  Cell& CellAt(int row, int column);
  const Cell& CellAt(int row, int column) const;

  // Current colour for Print and Clear; a foreground of 16 or more blinks (foreground - 16).
  void SetColor(int foreground, int background);
  void SetForeground(int foreground);
  uint8_t CurrentAttribute() const { return attribute_; }

  void Locate(int row, int column);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }

  // The active area: rows top..bottom in which Print scrolls and which Clear clears.
  void SetActiveArea(int top, int bottom);
  void ResetActiveArea();  // the whole screen, rows 1..25
  int AreaTop() const { return areaTop_; }
  int AreaBottom() const { return areaBottom_; }

  // Clears the active area in the current attribute and puts the cursor at its top-left.
  void Clear();
  // Writes CP437 bytes at the cursor in the current attribute, wrapping at column 80 and
  // scrolling the active area; does not end the line.
  void Print(std::string_view cp437);
  // Cursor to column 1 of the next row, scrolling the active area at its bottom.
  void NewLine();
  void PrintLine(std::string_view cp437) { Print(cp437); NewLine(); }
  // Writes straight into the cells, without moving the cursor; clipped at the screen edge.
  void WriteAt(int row, int column, std::string_view cp437, uint8_t attribute);

  // Row text as UTF-8 (80 characters), and the whole screen as 25 such lines ending in '\n'.
  std::string RowUtf8(int row) const;
  std::string ToUtf8() const;
  // Row text as CP437 bytes (80 bytes).
  std::string RowCp437(int row) const;

  // Incremented on every change; front ends redraw when it moved.
  uint64_t Version() const { return version_; }

 private:
  void ScrollArea();
  std::array<Cell, ROWS * COLUMNS> cells_{};
  uint8_t attribute_ = 0x07;
  int cursorRow_ = 1, cursorColumn_ = 1;
  int areaTop_ = 1, areaBottom_ = 25;
  bool cursorVisible_ = false;
  uint64_t version_ = 0;
};

// Code page 437 <-> Unicode.
char32_t Cp437ToUnicode(uint8_t c);
// Returns 0 when the code point has no CP437 character.
uint8_t UnicodeToCp437(char32_t u);
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8);  // unmapped characters become '?'
// Decodes the UTF-8 sequence at utf8[i] and advances i; a malformed sequence gives U+FFFD.
char32_t DecodeUtf8(std::string_view utf8, size_t& i);

}  // namespace miradone

// The text-window kit: framed windows that save and restore what lies beneath.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace miradone {

struct VirtualPc;

class WindowKit {
 public:
  explicit WindowKit(VirtualPc& pc) : pc_(pc) {}
  // background * 16 + foreground.
  static uint8_t WindowAttribute(int foreground, int background);
  // Rows and columns include the frame; sizes below 3 are taken as 3; frame 0 none, 1..8 styles
  // (above 8 taken as 1); shadow 0..4; speed is the delay per opening step (negative means 20).
  // A window that does not fit on the screen (with its shadow) is not opened: returns false.
  bool OpenWindow(int top, int left, int height, int width, uint8_t attribute, int frame, int shadow,
                  int speed);
  // Writes straight into the screen without moving the cursor.
  void WriteAt(int row, int column, std::string_view cp437, uint8_t attribute);
  // Restores what lay under the most recent window; nothing when none is open.
  void CloseWindow(int speed);
  int OpenCount() const { return static_cast<int>(saved_.size()); }

 private:
  struct Saved {
    int top, left, bottom, right;  // saved rectangle, including the shadow
    std::vector<TextScreen::Cell> cells;
    int windowTop = 0, windowLeft = 0, windowBottom = 0, windowRight = 0;
    uint8_t attribute = 0;
    int frame = 0;
  };
  VirtualPc& pc_;
  std::vector<Saved> saved_;
};

}  // namespace miradone

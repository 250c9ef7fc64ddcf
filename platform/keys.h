// Keys delivered by the keyboard: 1..255 are code page 437 characters (Enter 13, Esc 27,
// Backspace 8, Tab 9); special keys are 0x100 and above.
#pragma once

namespace miradone {

using Key = int;

inline constexpr Key KEY_BACKSPACE = 8;
inline constexpr Key KEY_TAB = 9;
inline constexpr Key KEY_ENTER = 13;
inline constexpr Key KEY_ESC = 27;
inline constexpr Key KEY_UP = 0x100, KEY_DOWN = 0x101, KEY_LEFT = 0x102, KEY_RIGHT = 0x103;
inline constexpr Key KEY_HOME = 0x104, KEY_END = 0x105, KEY_PGUP = 0x106, KEY_PGDN = 0x107;
inline constexpr Key KEY_INS = 0x108, KEY_DEL = 0x109;
inline constexpr Key KEY_F1 = 0x110;  // KEY_F1 + n - 1 is Fn, n = 1..12
inline constexpr Key KEY_CTRL_BREAK = 0x1FF;
// F12 (and Print Screen where there is one) is the front end's own key: it saves the screen
// shown as a PNG file and never reaches the program.
inline constexpr Key SCREENSHOT_KEY = KEY_F1 + 11;

// Thrown by the keyboard when the user presses Ctrl-Break (Ctrl-C in a terminal), and by every
// operation of the virtual PC once a break was requested from outside (platform/ctrl_break.h);
// the program's main catches it, restores the terminal and ends at once.
struct CtrlBreak {};

}  // namespace miradone

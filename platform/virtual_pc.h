// The virtual PC that the program talks to: text screen, graphics screen, keyboard, text windows,
// file channels, printer, clock and random generator. A front end shows it and feeds keys.
#pragma once

#include <memory>

#include "platform/channels.h"
#include "platform/clock.h"
#include "platform/ctrl_break.h"
#include "platform/front_end.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/text_screen.h"
#include "platform/windows.h"

namespace miradone {

enum class ScreenMode { Text, Graphics };

struct VirtualPc {
  // The front end, clock and printer are owned by the caller and must outlive the PC.
  VirtualPc(FrontEnd& frontEnd, Clock& clock, Printer& printer)
      : frontEnd(frontEnd), clock(clock), printer(printer), keyboard(*this), windows(*this), channels(*this) {}
  // Its parts keep a reference to it, and its channels own open files.
  VirtualPc(const VirtualPc&) = delete;
  VirtualPc& operator=(const VirtualPc&) = delete;

  FrontEnd& frontEnd;
  Clock& clock;
  Printer& printer;
  TextScreen text;
  GraphicsScreen graphics;
  Keyboard keyboard;
  WindowKit windows;
  FileChannels channels;
  RandomSource random;
  ScreenMode mode = ScreenMode::Text;

  void ShowTextScreen() { mode = ScreenMode::Text; }
  void ShowGraphicsScreen() { mode = ScreenMode::Graphics; }
  void Delay(int milliseconds) {
    CheckBreak();
    frontEnd.Delay(*this, milliseconds);
  }
  void Bell() { frontEnd.Bell(*this); }
  void ShowTitleText(std::string_view utf8) { frontEnd.ShowTitleText(utf8); }
};

}  // namespace miradone

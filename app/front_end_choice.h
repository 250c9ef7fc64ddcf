// Which front end shows the PC: a window, the terminal, or none (keys from a script).
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/headless/headless.h"
#include "platform/sdl/window_front_end.h"

namespace miradone {

enum class FrontEndMode { Automatic, Window, Terminal, Headless };

struct FrontEndRequest {
  FrontEndMode mode = FrontEndMode::Automatic;
  std::string keysFile;    // headless: the key script
  std::string screensDir;  // headless: where screens are saved; empty for none
  WindowScaling scaling = WindowScaling::Fill;
};

struct ChosenFrontEnd {
  std::unique_ptr<FrontEnd> frontEnd;  // nothing when none could start
  HeadlessFrontEnd* headless = nullptr;  // the same front end when it is the headless one
  std::string error;  // why none started
  int exitCode = 0;   // for the error: 2 a wrong key script or directory, 1 no screen
};

// A graphical display is available (DISPLAY or WAYLAND_DISPLAY is set).
bool GraphicalDisplayAvailable();

// Automatic takes the window when there is a graphical display and it opens, else the
// terminal when standard input and output are one; an explicit window or terminal is that one
// or none (a window refused says "cannot open a window: ...; use --terminal").
ChosenFrontEnd ChooseFrontEnd(const FrontEndRequest& request);

}  // namespace miradone

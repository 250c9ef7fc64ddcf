// The interactive front ends: a window (SDL2) and a terminal (ncursesw).
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"

namespace miradone {

// Each returns nothing with `error` saying why when the front end cannot start. Destroying the
// front end restores the terminal / closes the window.
// The window fills its space in the PC monitor's 4:3 shape, or scales by whole numbers only.
enum class WindowScaling { Fill, Integer };
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(std::string& error, WindowScaling scaling = WindowScaling::Fill);
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error);

}  // namespace miradone

// The interactive front ends: a window (SDL2) and a terminal (ncursesw).
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"

namespace miradone {

// Each returns nothing with `error` saying why when the front end cannot start. Destroying the
// front end restores the terminal / closes the window.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(std::string& error);
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error);

}  // namespace miradone

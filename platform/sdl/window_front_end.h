// The window front end: the PC screen in an SDL2 window.
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"

namespace miradone {

// The window fills its space in the PC monitor's 4:3 shape, or scales by whole numbers only.
enum class WindowScaling { Fill, Integer };

// Returns nothing with `error` saying why when no window can be opened. Destroying the front end
// closes the window.
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(std::string& error, WindowScaling scaling = WindowScaling::Fill);

}  // namespace miradone

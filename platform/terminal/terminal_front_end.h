// The terminal front end: the PC screen in the terminal on standard input and output (ncursesw),
// the graphics screen drawn through platform/terminal/terminal_graphics.h.
#pragma once

#include <memory>
#include <string>

#include "platform/front_end.h"

namespace miradone {

// Returns nothing with `error` saying why when the terminal cannot be used. Destroying the front
// end restores the terminal.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error);

}  // namespace miradone

// The window front end as a module of its own (miradone-window.so, linked with SDL2), which the
// program loads when it opens a window: a terminal, headless or export run maps neither SDL2 nor
// the libraries SDL2 needs. The module resolves the virtual PC's functions from the program.
#pragma once

#include <string>

#include "platform/front_end.h"
#include "platform/sdl/window_front_end.h"

namespace miradone {

// The module's one entry point, looked up by this name: MakeWindowFrontEnd, the front end owned
// by the caller (nothing, with `error` saying why, when no window opens). The name carries the
// interface's version, so a module of another build is refused rather than called.
inline constexpr const char* WINDOW_MODULE_ENTRY = "miradone_make_window_front_end_1";
using MakeWindowFrontEndEntry = FrontEnd* (*)(std::string& error, WindowScaling scaling);

}  // namespace miradone

/*
 * Exports the window front end's factory under an unmangled name, so it can be looked up at run
 * time.
 */
#include "platform/sdl/window_module.h"

#include <type_traits>

extern "C" miradone::FrontEnd* miradone_make_window_front_end_1(std::string& error, miradone::WindowScaling scaling) {
  // The raw pointer passes ownership to the caller; a failed creation gives null.
  return miradone::MakeWindowFrontEnd(error, scaling).release();
}

static_assert(std::is_same_v<decltype(&miradone_make_window_front_end_1), miradone::MakeWindowFrontEndEntry>,
              "the entry point has the type the program looks up");

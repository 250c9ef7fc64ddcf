/*
 * Asks the X server for a window's size through a function fetched from the X library at run time,
 * and returns false where that cannot be done.
 */
#include "platform/sdl/server_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace miradone {

bool ServerWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks this version before filling info, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // From the X library SDL itself has loaded: the program does not link it.
  using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  // Looked up on the first call that gets here; a failure stays null, so later calls return false
  // too.
  static const GetAttributes getAttributes = [] {
    void* x11 = SDL_LoadObject("libX11.so.6");
    return x11 == nullptr ? nullptr : reinterpret_cast<GetAttributes>(SDL_LoadFunction(x11, "XGetWindowAttributes"));
  }();
  XWindowAttributes attributes;
  if (getAttributes == nullptr || getAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
    return false;
  width = attributes.width;
  height = attributes.height;
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}

}  // namespace miradone

// The window's size as the X server has it, apart from the rest of the window front end: the X
// headers define macros (None, Status) that clash with the program's names.
#pragma once

struct SDL_Window;

namespace miradone {

// Where SDL's idea of the size may differ: without a window manager, a full-screen request
// changes only SDL's size. False where the window is no X window.
bool ServerWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace miradone

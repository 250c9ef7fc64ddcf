// The window front end: the PC screen in an SDL2 window. It fills the window in the 4:3 shape of
// the PC's monitor (the 640 x 400 text screen stretched as the monitor showed it), each window
// pixel taking the nearest screen pixel; or, scaled by whole numbers only, with square pixels.
#include "platform/sdl/window_front_end.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ctrl_break.h"
#include "platform/presenting_front_end.h"
#include "platform/process.h"
#include "platform/screen_image.h"
#include "platform/sdl/server_window_size.h"
#include "platform/virtual_pc.h"

namespace miradone {

namespace {

bool IsBreakEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return true;
  if (event.type != SDL_KEYDOWN || !(event.key.keysym.mod & KMOD_CTRL)) return false;
  SDL_Keycode sym = event.key.keysym.sym;
  return sym == SDLK_c || sym == SDLK_PAUSE || sym == SDLK_SCROLLLOCK || sym == SDLK_CANCEL;
}

// SDL's video drivers that show a display, in SDL's order, separated by commas: all but those
// that draw into memory only.
std::string DisplayDrivers() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

// The display settings, for a window that cannot be opened.
std::string DisplayNote() {
  std::string note;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = getenv(variable);
    if (value != nullptr && *value != '\0') note += std::string(note.empty() ? "" : ", ") + variable + "=" + value;
  }
  return " (" + (note.empty() ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set") : note) + ")";
}

// Where the screen image goes in a window of the given size: its size and the offset of its
// top-left corner.
struct Placement {
  int left, top, width, height;
};
Placement PlaceImage(WindowScaling scaling, int windowWidth, int windowHeight, int imageWidth, int imageHeight) {
  int width, height;
  if (scaling == WindowScaling::Integer) {
    const int scale = std::max(1, std::min(windowWidth / imageWidth, windowHeight / imageHeight));
    width = imageWidth * scale;
    height = imageHeight * scale;
  } else if (windowWidth * 3 <= windowHeight * 4) {
    width = windowWidth;
    height = windowWidth * 3 / 4;
  } else {
    height = windowHeight;
    width = windowHeight * 4 / 3;
  }
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

// The first image pixel (row or column) at `source` of `sourceSize` lands on: ceil(source *
// shownSize / sourceSize); the window pixel d shows source pixel d * sourceSize / shownSize.
int FirstShown(int source, int shownSize, int sourceSize) {
  return static_cast<int>((static_cast<long long>(source) * shownSize + sourceSize - 1) / sourceSize);
}

class WindowFrontEnd : public PresentingFrontEnd {
 public:
  static std::unique_ptr<FrontEnd> Create(std::string& error, WindowScaling scaling);
  ~WindowFrontEnd() override;
  void Bell(VirtualPc&) override;
  void RunShell(VirtualPc& pc) override;
  void ShowTitleText(std::string_view text) override {
    SDL_SetWindowTitle(window_, ("Miradone - " + std::string(text)).c_str());
  }

 protected:
  double NowMs() const override { return SDL_GetTicks(); }
  bool Draw(VirtualPc& pc, IndexedImage image, bool whole) override;
  std::optional<Key> NextKey(VirtualPc&) override;
  void PollEvents(VirtualPc& pc) override { Pump(pc, 0); }
  // A signal does not wake SDL's wait; the waits of at most BREAK_WAIT_MS look at the break flag.
  void AwaitEvents(VirtualPc& pc, int timeoutMs) override { Pump(pc, timeoutMs); }
  bool BreakKeyWaiting() override { return std::find(keys_.begin(), keys_.end(), KEY_CTRL_BREAK) != keys_.end(); }

 private:
  explicit WindowFrontEnd(WindowScaling scaling) : scaling_(scaling) {}
  bool Start(std::string& error);
  void Handle(const SDL_Event& event, VirtualPc& pc);
  void Pump(VirtualPc& pc, int timeoutMs);
  // The break poll while the program is busy: Ctrl-Break requests the break, the other events
  // wait for the next Pump.
  static void PollWhileBusy(void* self);
  void SaveScreenshot(VirtualPc& pc);
  // The window's size changes: the next drawing asks the window for it.
  void SizeChanges() {
    sizeKnown_ = false;
    RedrawAll();
  }

  WindowScaling scaling_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window surface last drawn into
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  bool sizeKnown_ = false;
  int windowWidth_ = 0, windowHeight_ = 0;  // the window's own size, drawn in (at most the surface's)
  std::vector<uint8_t> shown_;  // the image on the window
  int shownHeight_ = 0;
  std::deque<Key> keys_;
  std::deque<SDL_Event> deferred_;  // events fetched while busy
  int shots_ = 0;
  bool inShell_ = false;
};

std::unique_ptr<FrontEnd> WindowFrontEnd::Create(std::string& error, WindowScaling scaling) {
  std::unique_ptr<WindowFrontEnd> fe(new WindowFrontEnd(scaling));
  if (!fe->Start(error)) return nullptr;
  return fe;
}

bool WindowFrontEnd::Start(std::string& error) {
  // Signals are the program's (they request a break), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface is drawn directly and updated only where it changed; no GL context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Unless SDL_VIDEODRIVER names one, only drivers that show a display are tried: SDL would
  // otherwise fall back to its off-screen driver and run on invisibly.
  const char* named = getenv("SDL_VIDEODRIVER");
  if (named == nullptr || *named == '\0') {
    const std::string drivers = DisplayDrivers();
    if (drivers.empty()) {
      error = "cannot open a window: this SDL has no video driver for a display";
      return false;
    }
    // Over an empty SDL_VIDEODRIVER too, which SDL would take as "any driver".
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  }
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    error = std::string("cannot open a window: ") + SDL_GetError() + DisplayNote();
    return false;
  }
  // The first window takes most of the desktop: 4:3 within nine tenths of it (whole steps of
  // 640 x 480 for integer scaling, at most four).
  int width = 640, height = 480;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int roomWidth = usable.w * 9 / 10, roomHeight = usable.h * 9 / 10;
    if (scaling_ == WindowScaling::Integer) {
      int scale = 1;
      while (640 * (scale + 1) <= roomWidth && 480 * (scale + 1) <= roomHeight && scale < 4) ++scale;
      width = 640 * scale;
      height = 480 * scale;
    } else {
      const Placement room = PlaceImage(scaling_, roomWidth, roomHeight, 640, 480);
      width = std::max(640, room.width);
      height = std::max(480, room.height);
    }
  }
  window_ = SDL_CreateWindow("Miradone", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 640, 480);
  SDL_StartTextInput();
  SetBreakPollHook(&WindowFrontEnd::PollWhileBusy, this);
  return true;
}

WindowFrontEnd::~WindowFrontEnd() {
  SetBreakPollHook(nullptr, nullptr);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool WindowFrontEnd::Draw(VirtualPc&, IndexedImage image, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  if (!sizeKnown_) {
    if (!ServerWindowSize(window_, windowWidth_, windowHeight_)) windowWidth_ = surface->w, windowHeight_ = surface->h;
    sizeKnown_ = true;
  }
  const int width = std::clamp(windowWidth_, 1, surface->w), height = std::clamp(windowHeight_, 1, surface->h);
  const Placement place = PlaceImage(scaling_, width, height, image.width, image.height);
  const int left = place.left, top = place.top;
  // The image column each window column shows.
  std::vector<int> sourceColumn(static_cast<size_t>(place.width));
  for (int d = 0; d < place.width; ++d)
    sourceColumn[static_cast<size_t>(d)] = static_cast<int>(static_cast<long long>(d) * image.width / place.width);
  bool full = whole || surface != surface_ || width != surfaceWidth_ || height != surfaceHeight_ ||
              shown_.size() != image.pixels.size() || shownHeight_ != image.height;
  Uint32 mapped[16];
  for (int i = 0; i < 16; ++i)
    mapped[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(PC_PALETTE[i] >> 16),
                           static_cast<Uint8>(PC_PALETTE[i] >> 8), static_cast<Uint8>(PC_PALETTE[i]));
  // The changed part of each band of 16 rows is copied, scaled, into the window.
  std::vector<SDL_Rect> areas;
  constexpr int BAND = 16;
  for (int y0 = 0; y0 < image.height; y0 += BAND) {
    int y1 = std::min(image.height, y0 + BAND);
    int x0 = 0, x1 = image.width;
    if (!full) {
      x0 = image.width;
      x1 = -1;
      for (int y = y0; y < y1; ++y) {
        const uint8_t* a = &image.pixels[static_cast<size_t>(y) * image.width];
        const uint8_t* b = &shown_[static_cast<size_t>(y) * image.width];
        for (int x = 0; x < image.width; ++x)
          if (a[x] != b[x]) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
          }
      }
      if (x1 < 0) continue;
    }
    areas.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (full) SDL_FillRect(surface, nullptr, mapped[BLACK]);
  for (SDL_Rect& a : areas) {
    // The window pixels that show the image area a.
    const int x0 = FirstShown(a.x, place.width, image.width), x1 = FirstShown(a.x + a.w, place.width, image.width);
    const int y0 = FirstShown(a.y, place.height, image.height), y1 = FirstShown(a.y + a.h, place.height, image.height);
    for (int dy = y0; dy < y1; ++dy) {
      const int sy = top + dy;
      if (sy < 0 || sy >= surface->h) continue;  // a window smaller than the screen is cut
      const int y = static_cast<int>(static_cast<long long>(dy) * image.height / place.height);
      const uint8_t* src = &image.pixels[static_cast<size_t>(y) * image.width];
      if (surface->format->BytesPerPixel == 4) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + sy * surface->pitch);
        for (int dx = std::max(x0, -left); dx < x1 && left + dx < surface->w; ++dx)
          row[left + dx] = mapped[src[sourceColumn[static_cast<size_t>(dx)]] & 15];
      } else {
        for (int dx = x0; dx < x1; ++dx) {
          SDL_Rect cell{left + dx, sy, 1, 1};
          SDL_FillRect(surface, &cell, mapped[src[sourceColumn[static_cast<size_t>(dx)]] & 15]);
        }
      }
    }
    SDL_Rect scaled{left + x0, top + y0, x1 - x0, y1 - y0};
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&scaled, &bounds, &a)) a = SDL_Rect{0, 0, 0, 0};
  }
  areas.erase(std::remove_if(areas.begin(), areas.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
              areas.end());
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (full) SDL_UpdateWindowSurface(window_);
  else if (!areas.empty()) SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
  shown_ = std::move(image.pixels);
  shownHeight_ = image.height;
  surface_ = surface;
  surfaceWidth_ = width;
  surfaceHeight_ = height;
  return true;
}

void WindowFrontEnd::SaveScreenshot(VirtualPc& pc) {
  std::string error;
  const std::string title = "Miradone - " + miradone::SaveScreenshot(pc, shots_, error);
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowFrontEnd::Handle(const SDL_Event& event, VirtualPc& pc) {
  if (IsBreakEvent(event)) {
    if (event.type != SDL_QUIT) NoteBreakKey();
    keys_.push_back(KEY_CTRL_BREAK);
    return;
  }
  switch (event.type) {
    case SDL_WINDOWEVENT:
      SizeChanges();
      return;
    case SDL_TEXTINPUT: {
      if (inShell_) return;
      std::string_view text(event.text.text);
      for (size_t i = 0; i < text.size();) {
        uint8_t b = UnicodeToCp437(DecodeUtf8(text, i));
        if (b >= 32) keys_.push_back(b);
      }
      return;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode sym = event.key.keysym.sym;
      Uint16 mod = event.key.keysym.mod;
      bool alt = mod & KMOD_ALT;
      if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SizeChanges();
        return;
      }
      if (sym == SDLK_PRINTSCREEN || sym == SDLK_F12) {
        SaveScreenshot(pc);
        return;
      }
      if (inShell_) return;
      Key key = 0;
      switch (sym) {
        case SDLK_RETURN: case SDLK_KP_ENTER: key = KEY_ENTER; break;
        case SDLK_ESCAPE: key = KEY_ESC; break;
        case SDLK_BACKSPACE: key = KEY_BACKSPACE; break;
        case SDLK_TAB: key = KEY_TAB; break;
        case SDLK_UP: key = KEY_UP; break;
        case SDLK_DOWN: key = KEY_DOWN; break;
        case SDLK_LEFT: key = KEY_LEFT; break;
        case SDLK_RIGHT: key = KEY_RIGHT; break;
        case SDLK_HOME: key = KEY_HOME; break;
        case SDLK_END: key = KEY_END; break;
        case SDLK_PAGEUP: key = KEY_PGUP; break;
        case SDLK_PAGEDOWN: key = KEY_PGDN; break;
        case SDLK_INSERT: key = KEY_INS; break;
        case SDLK_DELETE: key = KEY_DEL; break;
        default:
          if (sym >= SDLK_F1 && sym <= SDLK_F11) key = KEY_F1 + (sym - SDLK_F1);
          break;
      }
      if (key == 0 && !(mod & KMOD_NUM)) {
        // The numeric keypad without Num Lock: cursor keys, as on the PC.
        switch (sym) {
          case SDLK_KP_8: key = KEY_UP; break;
          case SDLK_KP_2: key = KEY_DOWN; break;
          case SDLK_KP_4: key = KEY_LEFT; break;
          case SDLK_KP_6: key = KEY_RIGHT; break;
          case SDLK_KP_7: key = KEY_HOME; break;
          case SDLK_KP_1: key = KEY_END; break;
          case SDLK_KP_9: key = KEY_PGUP; break;
          case SDLK_KP_3: key = KEY_PGDN; break;
          case SDLK_KP_0: key = KEY_INS; break;
          case SDLK_KP_PERIOD: key = KEY_DEL; break;
          default: break;
        }
      }
      if (key != 0) keys_.push_back(key);
      return;
    }
    default:
      return;
  }
}

// Handles events for up to timeoutMs (0: only those waiting), sleeping in between.
void WindowFrontEnd::Pump(VirtualPc& pc, int timeoutMs) {
  if (!deferred_.empty()) timeoutMs = 0;  // they may hold the key waited for
  while (!deferred_.empty()) {
    SDL_Event event = deferred_.front();
    deferred_.pop_front();
    Handle(event, pc);
  }
  SDL_Event event;
  if (timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) : SDL_PollEvent(&event)) {
    Handle(event, pc);
    while (SDL_PollEvent(&event)) Handle(event, pc);
  }
}

void WindowFrontEnd::PollWhileBusy(void* self) {
  auto* fe = static_cast<WindowFrontEnd*>(self);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (IsBreakEvent(event)) {
      if (event.type != SDL_QUIT) NoteBreakKey();
      RequestBreak();
    } else if (event.type == SDL_WINDOWEVENT) {
      fe->SizeChanges();
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) {
      fe->deferred_.push_back(event);
    }
  }
}

std::optional<Key> WindowFrontEnd::NextKey(VirtualPc&) {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void WindowFrontEnd::Bell(VirtualPc&) {
  // No sound device is used: the window flashes its title instead, and keeps what it said.
  const std::string title = SDL_GetWindowTitle(window_);
  SDL_SetWindowTitle(window_, (title + " *").c_str());
  SDL_Delay(60);
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowFrontEnd::RunShell(VirtualPc& pc) {
  const char* shell = getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  // The shell runs in a terminal window of its own; without one, in the terminal Miradone was
  // started from.
  std::vector<std::vector<std::string>> commands;
  if (const char* t = getenv("TERMINAL"); t != nullptr && *t != '\0') commands.push_back({t, "-e", shell});
  commands.push_back({"x-terminal-emulator", "-e", shell});
  commands.push_back({"xterm", "-e", shell});
  std::string error;
  std::optional<ShellProcess> shellProcess;
  for (auto& cmd : commands) {
    shellProcess.emplace(cmd, false, error);
    if (shellProcess->Started()) break;
    shellProcess.reset();
  }
  bool inTerminal = false;
  if (!shellProcess && isatty(0)) {
    shellProcess.emplace(std::vector<std::string>{shell}, true, error);
    inTerminal = shellProcess->Started();
    if (!inTerminal) shellProcess.reset();
  }
  if (!shellProcess) {
    SDL_SetWindowTitle(window_, "Miradone - no terminal window for the command shell was found");
    return;
  }
  SDL_SetWindowTitle(window_, inTerminal ? "Miradone - the command shell runs in the terminal; type exit there"
                                         : "Miradone - the command shell runs in its own window; type exit there");
  // The screen says so too until the shell ends; the rows it takes come back as they were.
  const std::string lines[] = {inTerminal ? "The command shell is open in the terminal Miradone was started from."
                                          : "The command shell is open in its own window.",
                               "Type exit there to come back."};
  const int rows[] = {12, 14};
  std::vector<TextScreen::Cell> saved;
  for (int row : rows)
    for (int column = 1; column <= TextScreen::COLUMNS; ++column) saved.push_back(pc.text.CellAt(row, column));
  for (int k = 0; k < 2; ++k) {
    const int column = (TextScreen::COLUMNS - static_cast<int>(lines[k].size())) / 2 + 1;
    pc.text.WriteAt(rows[k], column, lines[k], MakeAttribute(WHITE, BLUE));
  }
  inShell_ = true;
  for (;;) {
    if (shellProcess->Ended()) break;
    if (BreakRequested()) {
      shellProcess->End();
      break;
    }
    Pump(pc, 100);
    Present(pc, true);
    bool quit = false;
    for (Key k : keys_) quit |= k == KEY_CTRL_BREAK;
    keys_.clear();
    if (quit) {
      keys_.push_back(KEY_CTRL_BREAK);  // the program ends after the shell
    }
  }
  inShell_ = false;
  size_t cell = 0;
  for (int row : rows)
    for (int column = 1; column <= TextScreen::COLUMNS; ++column) pc.text.CellAt(row, column) = saved[cell++];
  SDL_SetWindowTitle(window_, "Miradone");
  RedrawAll();
  shellProcess.reset();
  CheckBreak();
}

}  // namespace

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(std::string& error, WindowScaling scaling) {
  return WindowFrontEnd::Create(error, scaling);
}

}  // namespace miradone

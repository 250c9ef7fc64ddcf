/*
 * Starts the front end that a request asks for, or gives back an error text with an exit status.
 * Headless mode is settled first, from a key script. Otherwise a window may be opened from a
 * module loaded at run time, and the terminal comes next when no window was made. An explicit
 * request for a window does not fall back to the terminal, while automatic mode does.
 */
#include "app/front_end_choice.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/sdl/window_module.h"
#include "platform/terminal/terminal_front_end.h"

namespace miradone {

bool GraphicalDisplayAvailable() {
  // A variable that is set but empty counts as unset, so DISPLAY= alone does not make automatic
  // mode try a window.
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
}

namespace {

// The window's module: the build tree's when the program runs from there; else the one beside
// the program (a package unpacked anywhere: BIN/../LIBDIR/miradone/), else the installed one.
std::string WindowModulePath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return MIRADONE_INSTALLED_WINDOW_MODULE;
  // The closing slash keeps a sibling directory out: with a build tree /src/build, a program in
  // /src/build2 does not match.
  const std::string buildTree = std::string(MIRADONE_BUILD_TREE) + "/";
  if (executable.string().compare(0, buildTree.size(), buildTree) == 0) return MIRADONE_BUILD_WINDOW_MODULE;
  const std::filesystem::path beside = (executable.parent_path() / MIRADONE_WINDOW_MODULE_BESIDE).lexically_normal();
  if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  return MIRADONE_INSTALLED_WINDOW_MODULE;
}

// Loads the window's module (once; it stays loaded) and opens the window with it.
std::unique_ptr<FrontEnd> OpenWindowFrontEnd(std::string& error, WindowScaling scaling) {
  const std::string path = WindowModulePath();
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not in the
  // middle of a run. There is no dlclose, since the front end handed out runs code of the module.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    error = std::string("cannot load the window front end: ") + dlerror();
    return nullptr;
  }
  auto make = reinterpret_cast<MakeWindowFrontEndEntry>(dlsym(module, WINDOW_MODULE_ENTRY));
  if (make == nullptr) {
    error = "cannot load the window front end: " + path + " is of another version";
    return nullptr;
  }
  return std::unique_ptr<FrontEnd>(make(error, scaling));
}

ChosenFrontEnd Refused(std::string error, int code) {
  ChosenFrontEnd chosen;
  chosen.error = std::move(error);
  chosen.exitCode = code;
  return chosen;
}

}  // namespace

ChosenFrontEnd ChooseFrontEnd(const FrontEndRequest& request) {
  if (request.mode == FrontEndMode::Headless) {
    const FileResult<std::string> script = ReadFileOrPipe(request.keysFile, KEY_SCRIPT_LIMIT);
    if (!script) return Refused("cannot read the key script " + request.keysFile + ": " + script.Error().reason, 2);
    ChosenFrontEnd chosen;
    try {
      auto headless = std::make_unique<HeadlessFrontEnd>(*script);
      if (!request.screensDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(request.screensDir, ec);
        if (!std::filesystem::is_directory(request.screensDir))
          return Refused("cannot create the directory " + request.screensDir, 2);
        headless->SetScreensDirectory(request.screensDir);
      }
      // A plain pointer beside the owner, taken before the move empties `headless`. It is valid as
      // long as chosen.frontEnd holds the object.
      chosen.headless = headless.get();
      chosen.frontEnd = std::move(headless);
    } catch (const KeyScriptError& e) {
      return Refused(request.keysFile + ": " + e.what(), 2);
    }
    return chosen;
  }
  ChosenFrontEnd chosen;
  std::string error;
  if (request.mode == FrontEndMode::Window ||
      (request.mode == FrontEndMode::Automatic && GraphicalDisplayAvailable())) {
    chosen.frontEnd = OpenWindowFrontEnd(error, request.scaling);
    if (!chosen.frontEnd && request.mode == FrontEndMode::Window) return Refused(error + "; use --terminal", 1);
  }
  if (!chosen.frontEnd) {
    // MakeTerminalFrontEnd reports through the same string, so the window's reason is set aside
    // first and both can be shown.
    std::string windowError = error;
    chosen.frontEnd = MakeTerminalFrontEnd(error);
    if (!chosen.frontEnd) return Refused(windowError.empty() ? error : windowError + "; " + error, 1);
  }
  return chosen;
}

}  // namespace miradone

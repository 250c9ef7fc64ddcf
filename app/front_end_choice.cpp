#include "app/front_end_choice.h"

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/sdl/window_front_end.h"
#include "platform/terminal/terminal_front_end.h"

namespace miradone {

bool GraphicalDisplayAvailable() {
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
}

namespace {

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
    chosen.frontEnd = MakeWindowFrontEnd(error, request.scaling);
    if (!chosen.frontEnd && request.mode == FrontEndMode::Window) return Refused(error, 1);
  }
  if (!chosen.frontEnd) {
    std::string windowError = error;
    chosen.frontEnd = MakeTerminalFrontEnd(error);
    if (!chosen.frontEnd) return Refused(windowError.empty() ? error : windowError + "; " + error, 1);
  }
  return chosen;
}

}  // namespace miradone

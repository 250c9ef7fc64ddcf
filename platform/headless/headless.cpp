/*
 * Stores the screen at each wait of the scripted front end, as a numbered file, in memory, or
 * both.
 */
#include "platform/headless/headless.h"

#include <cstdio>

#include "platform/ctrl_break.h"
#include "platform/files.h"
#include "platform/screen_image.h"
#include "platform/text_screen.h"
#include "platform/virtual_pc.h"

namespace miradone {

void HeadlessFrontEnd::OnWait(VirtualPc& pc) {
  const bool text = pc.mode == ScreenMode::Text;
  // Without a directory only text screens can be kept; pictures are not rendered at all.
  if (screensDirectory_.empty()) {
    if (text && keepTextScreens_) textScreens_.push_back(pc.text.ToUtf8());
    return;
  }
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.%s", Waits(), text ? "txt" : "png");
  std::string path = screensDirectory_ + name;
  if (text) {
    std::string screen = pc.text.ToUtf8();
    if (FileOutcome written = ReplaceFile(path, screen); !written)
      saveError_ = "cannot write " + path + ": " + written.Error().reason;
    // Moved only after the file is written, and kept even if writing failed.
    if (keepTextScreens_) textScreens_.push_back(std::move(screen));
  } else {
    std::string error;
    if (!WritePng(path, RenderCurrentScreen(pc), error)) saveError_ = error;
  }
}

}  // namespace miradone

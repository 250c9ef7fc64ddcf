#include "platform/headless/headless.h"

#include <cstdio>
#include <fstream>

#include "platform/ctrl_break.h"
#include "platform/screen_image.h"
#include "platform/text_screen.h"
#include "platform/virtual_pc.h"

namespace miradone {

void HeadlessFrontEnd::OnWait(VirtualPc& pc) {
  if (pc.mode == ScreenMode::Text) textScreens_.push_back(pc.text.ToUtf8());
  if (screensDirectory_.empty()) return;
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.%s", Waits(), pc.mode == ScreenMode::Text ? "txt" : "png");
  std::string path = screensDirectory_ + name;
  if (pc.mode == ScreenMode::Text) {
    std::ofstream out(path, std::ios::binary);
    out << textScreens_.back();
    if (!out) saveError_ = "cannot write " + path;
  } else {
    std::string error;
    if (!WritePng(path, RenderCurrentScreen(pc), error)) saveError_ = error;
  }
}

}  // namespace miradone

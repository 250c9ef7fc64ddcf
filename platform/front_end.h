// A front end presents the virtual PC's current screen and delivers keys.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace miradone {

struct VirtualPc;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the current screen and blocks (sleeping, never spinning) until a key arrives; a break
  // requested meanwhile (platform/ctrl_break.h) ends the wait with KEY_CTRL_BREAK.
  virtual Key WaitKey(VirtualPc& pc) = 0;
  // Shows the current screen if it changed and returns a key if one is waiting.
  virtual std::optional<Key> PollKey(VirtualPc& pc) = 0;
  // Shows the current screen and sleeps; the headless front end does not sleep. A break
  // requested meanwhile ends the sleep with CtrlBreak.
  virtual void Delay(VirtualPc& pc, int milliseconds) = 0;
  virtual void Bell(VirtualPc& pc) = 0;
  // Runs the user's command shell and returns when it ends (menu item 7).
  virtual void RunShell(VirtualPc& pc) = 0;
  // Feedback outside the PC's screen (UTF-8): the window's title bar, the terminal's title.
  virtual void ShowTitleText(std::string_view) {}
  // True when the screen is watched as it changes: the title's star field and the opening and
  // closing of text windows are then paced by delays; false when only the screens at waits count
  // (keys from a script), which then see every star and no window steps.
  virtual bool PacesAnimation() const { return true; }
};

}  // namespace miradone

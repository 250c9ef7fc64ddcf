// A front end presents the virtual PC's current screen and delivers keys. Each host has one
// (platform/<host>/): the window (sdl/), the terminal (terminal/), the web page (web/) and the
// scripted keys without a screen (headless/). Their duties:
// - Showing: a wait for a key shows the current screen at once. While the program animates
//   (delays and polls) a changed screen is drawn at a paced rate: the window and the web page at
//   most 25 frames a second, the terminal a text screen at once and a picture of the graphics
//   screen at most every 250 ms (symbols) or 500 ms (images).
// - Blink: while the program waits for a key or polls, blinking characters and the text cursor
//   change every 267 ms, the PC's half period; the terminal leaves both to the terminal.
// - Keys: translated to the PC's (platform/keys.h); a typed character the PC lacks is dropped (a
//   key script holding one is refused). Keys typed during a delay wait for the program.
// - F12 (and Print Screen where there is one) saves the current screen as the next
//   miradone-screen-NN.png (the web page offers it as a download; the scripted keys save it in
//   their screenshot directory) and shows the outcome in the title text; the key never reaches
//   the program.
// - Break polling: Ctrl-Break ends a wait with KEY_CTRL_BREAK and a delay with CtrlBreak, and
//   reaches the break flag (platform/ctrl_break.h) while the program is busy and reads no keys:
//   in the terminal as the SIGINT of Ctrl-C, in the window and the web page through the break
//   poll hook. NoteBreakKey records a pressed key (not a closed window or input that ended) for
//   the exit status. A closed window or terminal, and a script run out of keys, count as
//   Ctrl-Break.
// - Title text: "Miradone - " and the text in the window's title bar, the terminal's title or the
//   page's; the terminal gives back the title it found when the front end is destroyed, as it
//   gives back its modes; the window closes.
// - Bell: the terminal beeps; the window flashes its title, the web page its screen.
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
  // Shows the current screen if it changed (paced) and returns a key if one is waiting.
  virtual std::optional<Key> PollKey(VirtualPc& pc) = 0;
  // Shows the current screen (paced) and sleeps; the headless front end does not sleep. A break
  // requested meanwhile ends the sleep with CtrlBreak.
  virtual void Delay(VirtualPc& pc, int milliseconds) = 0;
  virtual void Bell(VirtualPc& pc) = 0;
  // Runs the user's command shell and returns when it ends (menu item 7); the web page, which
  // has none, says so and waits for a key.
  virtual void RunShell(VirtualPc& pc) = 0;
  // Feedback outside the PC's screen (UTF-8): the window's title bar, the terminal's title.
  virtual void ShowTitleText(std::string_view) {}
  // True when the screen is watched as it changes: the title's star field and the opening and
  // closing of text windows are then paced by delays; false when only the screens at waits count
  // (keys from a script), which then see every star and no window steps.
  virtual bool PacesAnimation() const { return true; }
  // Whether the program waits for a key where any key will do (the web page then takes a tap on
  // the picture for a key).
  virtual void OfferAnyKey(bool) {}
};

}  // namespace miradone

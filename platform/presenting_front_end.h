// What the window and the web page share: the PC screen drawn as a pixel image whenever it
// changed, paced while the program animates, with the PC's blink, and the waits and delays that
// sleep in the host's event source. A host adds its drawing and its keys.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/front_end.h"
#include "platform/screen_image.h"
#include "platform/virtual_pc.h"

namespace miradone {

class PresentingFrontEnd : public FrontEnd {
 public:
  // Presents at once, then sleeps in AwaitEvents (at most BREAK_WAIT_MS at a time, and on a
  // blinking screen no later than its next phase) until NextKey has a key; a break requested
  // meanwhile returns KEY_CTRL_BREAK.
  Key WaitKey(VirtualPc& pc) override;
  // PollEvents, a paced Present, then NextKey.
  std::optional<Key> PollKey(VirtualPc& pc) override;
  // A paced Present, then AwaitEvents for the time in steps of at most BREAK_WAIT_MS, presenting
  // at once when a redraw was asked for meanwhile. A break requested or a Ctrl-Break key waiting
  // (BreakKeyWaiting) ends it with CtrlBreak; other keys wait for the program.
  void Delay(VirtualPc& pc, int milliseconds) override;

 protected:
  static constexpr int BLINK_MS = 267;      // half period of the PC's blink
  static constexpr int FRAME_MS = 40;       // animations: at most 25 frames a second
  static constexpr int BREAK_WAIT_MS = 50;  // the longest sleep between looks at the break flag

  // Draws the current screen when it changed since it was last drawn (its contents, the text or
  // graphics screen shown, the blink phase of a blinking screen, or a redraw asked for): at once
  // with `now`, else only when the last drawing is FRAME_MS old.
  void Present(VirtualPc& pc, bool now);
  // The next Present draws the whole screen, changed or not (the window was exposed or resized).
  void RedrawAll() { redrawAll_ = true; }

  // The host's side.
  // Milliseconds of a monotonic clock.
  virtual double NowMs() const = 0;
  // Shows `screen` (the current screen with the cursor, in the blink phase now); `whole` when a
  // redraw was asked for. False when it could not be shown: the next Present tries again.
  virtual bool Draw(VirtualPc& pc, IndexedImage screen, bool whole) = 0;
  // The next key that has arrived, handling the host's own keys (F12) on the way; nothing when
  // none waits.
  virtual std::optional<Key> NextKey(VirtualPc& pc) = 0;
  // Fetches the events already waiting, without sleeping (PollKey).
  virtual void PollEvents(VirtualPc&) {}
  // Handles events for up to timeoutMs, sleeping meanwhile (WaitKey and Delay).
  virtual void AwaitEvents(VirtualPc& pc, int timeoutMs) = 0;
  // True when Ctrl-Break is among the keys that arrived and wait for the program.
  virtual bool BreakKeyWaiting() = 0;
  // WaitKey tells the host when it starts to sleep for a key (true) and when it has one (false).
  virtual void ShowWaiting(bool) {}

 private:
  bool redrawAll_ = true;
  double lastPresent_ = -1e9;
  bool drawnBlink_ = true;
  uint64_t drawnText_ = ~0ull, drawnGraphics_ = ~0ull;
  ScreenMode drawnMode_ = ScreenMode::Text;
};

}  // namespace miradone

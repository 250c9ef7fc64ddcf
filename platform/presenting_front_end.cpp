/*
 * Runs the waits, polls and delays of a front end around one drawing step, Present, which compares
 * the screen's mode, versions and blink phase with those last drawn. These are recorded only after
 * Draw succeeds, so a failed drawing still counts as a change.
 */
#include "platform/presenting_front_end.h"

#include <algorithm>
#include <cmath>

#include "platform/ctrl_break.h"

namespace miradone {

void PresentingFrontEnd::Present(VirtualPc& pc, bool now) {
  const double ticks = NowMs();
  // Animations redraw at most 25 times a second; a wait for a key always shows the screen.
  if (!now && ticks - lastPresent_ < FRAME_MS) return;
  // The phase comes from the clock alone: at 300 ms, 300 / 267 is 1, odd, so blinking parts are
  // off.
  const bool blink = static_cast<long long>(ticks / BLINK_MS) % 2 == 0;
  const bool changed =
      redrawAll_ || pc.mode != drawnMode_ ||
      (pc.mode == ScreenMode::Text ? pc.text.Version() != drawnText_ : pc.graphics.Version() != drawnGraphics_) ||
      (blink != drawnBlink_ && ScreenBlinks(pc));
  if (!changed) return;
  if (!Draw(pc, RenderCurrentScreen(pc, blink, true), redrawAll_)) return;
  lastPresent_ = ticks;
  redrawAll_ = false;
  drawnBlink_ = blink;
  drawnMode_ = pc.mode;
  drawnText_ = pc.text.Version();
  drawnGraphics_ = pc.graphics.Version();
}

Key PresentingFrontEnd::WaitKey(VirtualPc& pc) {
  for (;;) {
    Present(pc, true);
    if (BreakRequested()) return KEY_CTRL_BREAK;
    if (std::optional<Key> key = NextKey(pc)) {
      ShowWaiting(false);
      return *key;
    }
    ShowWaiting(true);
    int timeout = BREAK_WAIT_MS;
    // At 500 ms the phase has 34 ms left, so the sleep is 35; the added 1 makes up for the
    // fraction cut off and carries the wake-up past the change.
    if (ScreenBlinks(pc)) timeout = std::min(timeout, static_cast<int>(BLINK_MS - std::fmod(NowMs(), BLINK_MS)) + 1);
    AwaitEvents(pc, timeout);
  }
}

std::optional<Key> PresentingFrontEnd::PollKey(VirtualPc& pc) {
  PollEvents(pc);
  Present(pc, false);
  return NextKey(pc);
}

void PresentingFrontEnd::Delay(VirtualPc& pc, int milliseconds) {
  const double end = NowMs() + std::max(0, milliseconds);
  Present(pc, false);
  for (;;) {
    CheckBreak();
    if (BreakKeyWaiting()) throw CtrlBreak{};
    const double left = end - NowMs();
    if (left <= 0) return;
    AwaitEvents(pc, static_cast<int>(std::min<double>(left, BREAK_WAIT_MS)));
    // Only an asked-for redraw is presented here, since the program cannot change the screen while
    // it is delayed.
    if (redrawAll_) Present(pc, true);
  }
}

}  // namespace miradone

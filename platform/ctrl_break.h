// Ctrl-Break from outside the program's flow. A terminating signal, or a front end's event source
// looking at its events while the program is busy, sets a flag; every screen, keyboard and file
// operation of the virtual PC checks it (CheckBreak) and throws CtrlBreak, so that the program
// unwinds from wherever it is busy, removing its unfinished files on the way.
#pragma once

#include <atomic>

#include "platform/keys.h"

namespace miradone {

namespace break_detail {
extern std::atomic<bool> requested;
using PollHook = void (*)(void* context);
extern std::atomic<PollHook> pollHook;
void RunPollHook();
}  // namespace break_detail

// Sets the flag. Safe in a signal handler.
void RequestBreak() noexcept;
inline bool BreakRequested() noexcept { return break_detail::requested.load(std::memory_order_relaxed); }
// Clears the flag and the recorded signal (tests; a new program run in the same process).
void ResetBreak() noexcept;

// Throws CtrlBreak when a break was requested; first gives the poll hook its turn when it is due.
inline void CheckBreak() {
  if (break_detail::pollHook.load(std::memory_order_relaxed) != nullptr) break_detail::RunPollHook();
  if (BreakRequested()) throw CtrlBreak{};
}

// A front end whose events can only be fetched on the main thread (the window) sets a hook that
// fetches them, keeps ordinary keys for later and calls RequestBreak on Ctrl-Break. CheckBreak
// calls it at most once every BREAK_POLL_INTERVAL_MS (monotonic clock). nullptr removes it.
inline constexpr int BREAK_POLL_INTERVAL_MS = 25;
void SetBreakPollHook(break_detail::PollHook hook, void* context) noexcept;

// Handlers for SIGINT, SIGTERM and SIGHUP that request a break, installed for the object's
// lifetime (the previous handlers come back afterwards). A signal that was ignored when the
// object was made stays ignored, except SIGINT with `interruptKey` (the terminal, whose Ctrl-C
// raises it). A further signal more than a second after the first, when the program has not
// ended by then, ends it at once (restoring the terminal saved with SaveTerminalForEmergency).
class BreakSignals {
 public:
  explicit BreakSignals(bool interruptKey = false);
  ~BreakSignals();
  BreakSignals(const BreakSignals&) = delete;
  BreakSignals& operator=(const BreakSignals&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

// The first signal that requested the break, or 0.
int BreakSignal() noexcept;
// True when that signal was SIGINT sent by the terminal (its Ctrl-C), not by a process.
bool BreakSignalTyped() noexcept;
// Front ends call NoteBreakKey when the user presses the Ctrl-Break key (not when their input
// ends or the window is closed); the program then ends with the status of an interrupt.
void NoteBreakKey() noexcept;
bool BreakKeyPressed() noexcept;
// Becomes readable when a signal requests a break, for front ends that sleep in poll(); -1 before
// a BreakSignals exists.
int BreakWakeFd() noexcept;

// The process group (of a command shell) to kill when a signal must end the program at once; 0
// for none.
void SetEmergencyProcessGroup(int group) noexcept;

// The terminal settings (of standard input) to put back when a signal must end the program at once.
void SaveTerminalForEmergency() noexcept;
void ForgetTerminalForEmergency() noexcept;

}  // namespace miradone

// A front end without a screen: keys from a script, no delays, no pacing of animations.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/front_end.h"

namespace miradone {

// Parses a key script: every UTF-8 character is one key (code page 437), a newline is Enter,
// `{Name}` a special key (Enter, Esc, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, F1..F12, Ctrl-Break; names are not case-sensitive), `{{` a literal `{`.
// Throws KeyScriptError for an unknown name, an unclosed `{` or a character the PC lacks.
std::vector<Key> ParseKeyScript(std::string_view utf8);

// The largest key script read from a file or a pipe, in bytes.
inline constexpr std::size_t KEY_SCRIPT_LIMIT = 16 << 20;

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptedFrontEnd : public FrontEnd {
 public:
  explicit ScriptedFrontEnd(std::string_view keyScript = "") { AddKeys(keyScript); }

  void AddKeys(std::string_view keyScript);
  void AddKey(Key key) { keys_.push_back(key); }
  void ClearKeys() { keys_.clear(); }
  size_t KeysLeft() const { return keys_.size(); }

  // Every wait takes the next key of the script; a poll that finds a key ends a wait as well.
  // F12, the screenshot key of every front end, saves the screen as the next
  // miradone-screen-NN.png in the working directory and does not reach the program.
  Key WaitKey(VirtualPc& pc) override;
  std::optional<Key> PollKey(VirtualPc& pc) override { return WaitKey(pc); }
  void Delay(VirtualPc&, int) override {}
  void Bell(VirtualPc&) override { ++bells_; }
  void RunShell(VirtualPc&) override { ++shellRuns_; }
  void ShowTitleText(std::string_view text) override { titles_.emplace_back(text); }
  bool PacesAnimation() const override { return false; }

  int Bells() const { return bells_; }
  int ShellRuns() const { return shellRuns_; }
  int Waits() const { return waits_; }
  // The title texts shown, in order.
  const std::vector<std::string>& Titles() const { return titles_; }
  // Where F12 saves its screenshots; empty for the working directory.
  void SetScreenshotDirectory(std::string directory) { shotDirectory_ = std::move(directory); }
  // Why the last screenshot could not be saved; empty when all were.
  const std::string& ScreenshotError() const { return shotError_; }

 protected:
  // Called at every wait (Waits() counts it already), before the key is taken.
  virtual void OnWait(VirtualPc&) {}
  // The key when the script has run out: Ctrl-Break, which ends the program.
  virtual Key OutOfKeys() { return KEY_CTRL_BREAK; }

 private:
  std::deque<Key> keys_;
  int waits_ = 0, bells_ = 0, shellRuns_ = 0, shots_ = 0;
  std::string shotError_, shotDirectory_;
  std::vector<std::string> titles_;
};

}  // namespace miradone

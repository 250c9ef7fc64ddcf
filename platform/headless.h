// The headless front end: keys from a script, screens saved to files, no delays.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/front_end.h"

namespace miradone {

// Parses a key script: every UTF-8 character is one key (code page 437), a newline is Enter,
// `{Name}` a special key (Enter, Esc, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, F1..F12, Ctrl-Break; names are not case-sensitive), `{{` a literal `{`.
// Throws KeyScriptError for an unknown name, an unclosed `{` or a character the PC lacks.
std::vector<Key> ParseKeyScript(std::string_view utf8);

struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HeadlessFrontEnd : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(std::string_view keyScript = "");
  // Saves the screen shown at every wait for a key as DIR/NNNN.txt or DIR/NNNN.png.
  void SetScreensDirectory(std::string directory) { screensDirectory_ = std::move(directory); }

  void AddKeys(std::string_view keyScript);
  void AddKey(Key key) { keys_.push_back(key); }
  size_t KeysLeft() const { return keys_.size(); }

  Key WaitKey(VirtualPc& pc) override;
  std::optional<Key> PollKey(VirtualPc& pc) override;
  void Delay(VirtualPc&, int) override {}
  void Bell(VirtualPc&) override { ++bells_; }
  void RunShell(VirtualPc&) override { ++shellRuns_; }
  void ShowTitleText(std::string_view text) override { titles_.emplace_back(text); }
  bool Headless() const override { return true; }

  int Bells() const { return bells_; }
  int ShellRuns() const { return shellRuns_; }
  // The title texts shown, in order.
  const std::vector<std::string>& Titles() const { return titles_; }
  int Waits() const { return waits_; }
  // The text screen at every wait, kept in memory (UTF-8, as in the .txt files).
  const std::vector<std::string>& TextScreens() const { return textScreens_; }
  // Errors while saving screens (the run goes on).
  const std::string& SaveError() const { return saveError_; }

 private:
  void RecordScreen(VirtualPc& pc);
  std::deque<Key> keys_;
  std::string screensDirectory_;
  std::vector<std::string> textScreens_;
  std::vector<std::string> titles_;
  std::string saveError_;
  int waits_ = 0, bells_ = 0, shellRuns_ = 0;
};

}  // namespace miradone

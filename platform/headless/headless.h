// The headless front end: keys from a script, screens saved to files, no delays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/scripted_front_end.h"

namespace miradone {

class HeadlessFrontEnd : public ScriptedFrontEnd {
 public:
  using ScriptedFrontEnd::ScriptedFrontEnd;
  // Saves the screen shown at every wait for a key as DIR/NNNN.txt or DIR/NNNN.png.
  void SetScreensDirectory(std::string directory) { screensDirectory_ = std::move(directory); }

  // The text screen at every wait, kept in memory (UTF-8, as in the .txt files).
  const std::vector<std::string>& TextScreens() const { return textScreens_; }
  // Errors while saving screens (the run goes on).
  const std::string& SaveError() const { return saveError_; }

 protected:
  void OnWait(VirtualPc& pc) override;

 private:
  std::string screensDirectory_;
  std::vector<std::string> textScreens_;
  std::string saveError_;
};

}  // namespace miradone

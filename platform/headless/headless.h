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

  // Keeps the text screen of every wait in memory for TextScreens (tests); off by default, so
  // that a long script runs in memory that does not grow with its keys.
  void KeepTextScreens(bool keep) { keepTextScreens_ = keep; }
  // The text screen at every wait while KeepTextScreens is on (UTF-8, as in the .txt files).
  const std::vector<std::string>& TextScreens() const { return textScreens_; }
  // Errors while saving screens (the run goes on).
  const std::string& SaveError() const { return saveError_; }

 protected:
  void OnWait(VirtualPc& pc) override;

 private:
  std::string screensDirectory_;
  bool keepTextScreens_ = false;
  std::vector<std::string> textScreens_;
  std::string saveError_;
};

}  // namespace miradone

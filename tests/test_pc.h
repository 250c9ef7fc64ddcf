// A complete virtual PC for tests: scripted keys, a fixed clock and a printer that records jobs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/psf_font.h"
#include "platform/virtual_pc.h"

namespace miradone {

class RecordingPrinter : public Printer {
 public:
  std::vector<std::string> jobs;
  std::string refusal;  // when not empty, every job is refused with this reason
  std::string notReady;  // when not empty, the printer is known to be unusable before a job
  bool Ready(std::string& error) override {
    if (notReady.empty()) return true;
    error = notReady;
    return false;
  }
  bool Submit(const std::string& text, std::string& error) override {
    if (!refusal.empty()) {
      error = refusal;
      return false;
    }
    jobs.push_back(text);
    return true;
  }
};

struct TestPc {
  explicit TestPc(std::string_view keys = "") : fe(keys), pc(fe, clock, printer) {
    if (const PcFonts* fonts = SharedPcFonts()) pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
    fe.KeepTextScreens(true);
  }
  HeadlessFrontEnd fe;
  FixedClock clock;
  RecordingPrinter printer;
  VirtualPc pc;
};

}  // namespace miradone

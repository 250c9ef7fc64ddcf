// The printer: a finished print job handed to the system's default printer.
#pragma once

#include <string>

namespace miradone {

class Printer {
 public:
  virtual ~Printer() = default;
  // Submits one job of plain text; false with a user-readable reason in `error` when there is
  // no printer or it refuses the job.
  virtual bool Submit(const std::string& text, std::string& error) = 0;
  // Asked before a report is written: false with the reason in `error` when it is already known
  // that no job can be printed (no default printer, the printing system not running).
  virtual bool Ready(std::string& error) {
    (void)error;
    return true;
  }
};

}  // namespace miradone

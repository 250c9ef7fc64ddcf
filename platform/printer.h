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
};

}  // namespace miradone

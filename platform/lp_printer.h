// The printer: jobs go to the system's default CUPS printer through the `lp` command.
#pragma once

#include <string>

#include "platform/printer.h"

namespace miradone {

class LpPrinter : public Printer {
 public:
  // `command` is the lp client to run and `statusCommand` lpstat (found on PATH when they have
  // no slash).
  explicit LpPrinter(std::string command = "lp", std::string statusCommand = "lpstat")
      : command_(std::move(command)), statusCommand_(std::move(statusCommand)) {}
  // The text (code page 437, CR LF line ends) is printed as UTF-8 with LF line ends.
  bool Submit(const std::string& text, std::string& error) override;
  // Asks lpstat whether the scheduler runs and a default printer is set; when lpstat cannot
  // tell, the printer counts as ready and Submit reports any failure.
  bool Ready(std::string& error) override;

 private:
  std::string command_, statusCommand_;
};

// Report text (UTF-8) for the printer: CR LF to LF.
std::string PrinterText(const std::string& utf8);

}  // namespace miradone

/*
 * Sends report text to the lp command and turns the replies of lp and lpstat into messages for the
 * user. Ready asks lpstat before a job exists, while Submit sends the job and explains a failure
 * afterwards. Both recognise the cause by phrases in the output.
 */
#include "platform/lp_printer.h"

#include <signal.h>

#include "platform/process.h"
#include "platform/text_screen.h"

namespace miradone {

std::string PrinterText(const std::string& utf8) {
  std::string lf;
  lf.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Drops a CR only directly before an LF; a lone CR stays in the text.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    lf += utf8[i];
  }
  return lf;
}

bool LpPrinter::Submit(const std::string& text, std::string& error) {
  // Writing to a pipe whose reader died must not end the program.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::string output;
  int status = RunCommand({command_, "-s", "-t", "Miradone report"}, PrinterText(text), output);
  // A signal action holds for the whole process, so the former one is put back as soon as the
  // command is done.
  sigaction(SIGPIPE, &previous, nullptr);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  if (status == 0) return true;
  // A negative status is taken to mean that the command could not be run, unlike a positive one,
  // where lp itself reported a failure.
  if (status < 0) {
    error = "The printer cannot be reached: the command " + command_ +
            " is missing (install the Debian package cups-client)";
    return false;
  }
  if (output.find("No default destination") != std::string::npos ||
      output.find("no default destination") != std::string::npos) {
    // lp says the same when the scheduler is down; lpstat tells the two apart.
    std::string scheduler;
    RunCommand({statusCommand_, "-r"}, "", scheduler);
    if (scheduler.find("not running") != std::string::npos)
      error = "The printing system (CUPS) is not running.";
    else
      error = "No default printer is set up (set one with: lpoptions -d PRINTER).";
  } else if (output.find("Scheduler not responding") != std::string::npos ||
             output.find("scheduler not responding") != std::string::npos) {
    error = "The printing system (CUPS) is not running.";
  } else {
    size_t nl = output.find('\n');
    // Without a line break nl is npos, and substr then takes the whole output.
    std::string first = output.substr(0, nl);
    error = first.empty() ? "The printer refused the report" : "The printer refused the report: " + first;
  }
  return false;
}

bool LpPrinter::Ready(std::string& error) {
  std::string scheduler;
  if (RunCommand({statusCommand_, "-r"}, "", scheduler) < 0) return true;
  if (scheduler.find("not running") != std::string::npos) {
    error = "The printing system (CUPS) is not running.";
    return false;
  }
  std::string destination;
  RunCommand({statusCommand_, "-d"}, "", destination);
  if (destination.find("no system default destination") != std::string::npos) {
    error = "No default printer is set up (set one with: lpoptions -d PRINTER).";
    return false;
  }
  // Only the two phrases above say no; any other reply, even an empty one, counts as ready.
  return true;
}

}  // namespace miradone

// Child processes: the printer's lp and lpstat, the user's command shell.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace miradone {

// The standard streams of a child: a descriptor of this process each, or -1 for the one it has.
struct ChildStreams {
  int input = -1, output = -1, error = -1;
};

// Starts argv[0] (looked up on PATH when it has no slash) with argv, no shell in between. The
// child starts with no signal blocked and with the signals this program ignores or catches (Ctrl-C,
// quit, hang-up, termination, a broken pipe) at their defaults. Returns the process id, or -1
// with `error` saying why it could not start.
// With `ownGroup` the child leads a new process group (its process id).
pid_t SpawnProcess(const std::vector<std::string>& argv, const ChildStreams& streams, std::string& error,
                   bool ownGroup = false);

// Waits for the child to end: its exit status, or 128 + the signal that ended it.
int WaitProcess(pid_t pid);
// The child's status as for WaitProcess once it has ended; nothing while it runs.
std::optional<int> ProcessEnded(pid_t pid);

// The user's command shell (or a terminal window that runs one), started in a process group of
// its own, so that it can be ended with everything it started. With `onTerminal` (and a terminal
// on standard input) its group is the terminal's foreground group while it runs, so that the keys
// typed and Ctrl-C reach it, and this program's group gets the terminal back afterwards. While it
// runs, a signal that ends this program at once ends the group too (SetEmergencyProcessGroup).
class ShellProcess {
 public:
  ShellProcess(const std::vector<std::string>& argv, bool onTerminal, std::string& error);
  // Ends the shell when it still runs (End), then gives the terminal back.
  ~ShellProcess();
  ShellProcess(const ShellProcess&) = delete;
  ShellProcess& operator=(const ShellProcess&) = delete;

  bool Started() const { return pid_ >= 0; }
  // True once the shell has ended (its status collected).
  bool Ended();
  // Ends the shell's group: SIGHUP (an interactive shell ignores SIGTERM), then SIGKILL when the
  // shell has not ended after `graceMs`; waits for the shell.
  void End(int graceMs = SHELL_GRACE_MS);
  static constexpr int SHELL_GRACE_MS = 2000;

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  bool foreground_ = false;  // the shell's group was made the terminal's foreground group
};

// Runs argv with `input` on its standard input; collects standard output and error.
// Returns the exit status, or -1 with `output` saying why when the program could not be started.
int RunCommand(const std::vector<std::string>& argv, const std::string& input, std::string& output);

}  // namespace miradone

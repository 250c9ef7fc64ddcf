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
pid_t SpawnProcess(const std::vector<std::string>& argv, const ChildStreams& streams, std::string& error);

// Waits for the child to end: its exit status, or 128 + the signal that ended it.
int WaitProcess(pid_t pid);
// The child's status as for WaitProcess once it has ended; nothing while it runs.
std::optional<int> ProcessEnded(pid_t pid);

// Runs argv with `input` on its standard input; collects standard output and error.
// Returns the exit status, or -1 with `output` saying why when the program could not be started.
int RunCommand(const std::vector<std::string>& argv, const std::string& input, std::string& output);

}  // namespace miradone

#include "platform/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


extern char** environ;

namespace miradone {

std::string PrinterText(const std::string& utf8) {
  std::string lf;
  lf.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    lf += utf8[i];
  }
  return lf;
}

int RunCommand(const std::vector<std::string>& argv, const std::string& input, std::string& output) {
  output.clear();
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    output = std::strerror(errno);
    return -1;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    output = std::strerror(errno);
    close(in[0]);
    close(in[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    output = rc == ENOENT ? "command not found: " + argv[0] : argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  // Feed the input and collect the output together, so neither pipe can fill up and block.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  bool inOpen = true;
  if (input.empty()) {
    close(in[1]);
    inOpen = false;
  }
  for (;;) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {inOpen ? in[1] : -1, POLLOUT, 0}};
    int n = poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (inOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = write(in[1], input.data() + written, input.size() - written);
      if (w > 0) written += static_cast<size_t>(w);
      if (w < 0 && errno != EAGAIN && errno != EINTR) written = input.size();  // reader gone (EPIPE)
      if (written >= input.size()) {
        close(in[1]);
        inOpen = false;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      ssize_t r = read(out[0], buffer, sizeof buffer);
      if (r > 0) {
        if (output.size() < 65536) output.append(buffer, static_cast<size_t>(r));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        break;
      }
    }
  }
  if (inOpen) close(in[1]);
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool LpPrinter::Submit(const std::string& text, std::string& error) {
  // Writing to a pipe whose reader died must not end the program.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::string output;
  int status = RunCommand({command_, "-s", "-t", "Miradone report"}, PrinterText(text), output);
  sigaction(SIGPIPE, &previous, nullptr);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  if (status == 0) return true;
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
  return true;
}

}  // namespace miradone

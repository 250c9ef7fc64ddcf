/*
 * Starts child processes and collects their exit status. SpawnProcess does the starting for both
 * users: ShellProcess, which gives the shell its own process group and perhaps the terminal, and
 * RunCommand, which talks to the child through two pipes until its output ends. Each started child
 * has to be waited for once, by WaitProcess or ProcessEnded, or it stays behind as a zombie.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ctrl_break.h"

extern char** environ;

namespace miradone {

namespace {

// A child ended by SIGINT, signal 2, gives 130, as shells report it.
int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

pid_t SpawnProcess(const std::vector<std::string>& argv, const ChildStreams& streams, std::string& error,
                   bool ownGroup) {
  if (argv.empty()) {
    error = "no command";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.input >= 0) posix_spawn_file_actions_adddup2(&actions, streams.input, 0);
  if (streams.output >= 0) posix_spawn_file_actions_adddup2(&actions, streams.output, 1);
  if (streams.error >= 0) posix_spawn_file_actions_adddup2(&actions, streams.error, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across an exec, so they have to be reset by name for the child.
  for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) {
    // Group 0 stands for the child's own process id, which is what lets ShellProcess signal the
    // group as -pid_.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlive the spawn call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so errno is not consulted.
    error = rc == ENOENT ? "command not found: " + argv[0] : argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

int WaitProcess(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return StatusOf(status);
}

std::optional<int> ProcessEnded(pid_t pid) {
  int status = 0;
  pid_t done = waitpid(pid, &status, WNOHANG);
  if (done == pid) return StatusOf(status);
  // The -1 is a value, not an empty result, so callers take such a child as ended and do not wait
  // for it forever.
  if (done < 0 && errno != EINTR) return -1;  // not our child (any more)
  return std::nullopt;
}

namespace {

// Makes `group` the terminal's foreground group; SIGTTOU, which a background process gets for
// it, is held off meanwhile.
bool GiveTerminalTo(pid_t group) {
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  const bool given = tcsetpgrp(0, group) == 0;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  return given;
}

}  // namespace

ShellProcess::ShellProcess(const std::vector<std::string>& argv, bool onTerminal, std::string& error) {
  pid_ = SpawnProcess(argv, ChildStreams{}, error, true);
  if (pid_ < 0) return;
  SetEmergencyProcessGroup(pid_);
  // The flag is set only when the terminal really changed hands, so the destructor takes back only
  // what was given.
  foreground_ = onTerminal && isatty(0) && GiveTerminalTo(pid_);
}

ShellProcess::~ShellProcess() {
  if (pid_ < 0) return;
  if (!Ended()) End();
  SetEmergencyProcessGroup(0);
  if (foreground_) GiveTerminalTo(getpgrp());
}

bool ShellProcess::Ended() {
  if (pid_ < 0 || ended_) return true;
  // ProcessEnded collects the status, which can be done only once; ended_ remembers it, so the
  // process id is not waited for again.
  ended_ = ProcessEnded(pid_).has_value();
  return ended_;
}

void ShellProcess::End(int graceMs) {
  if (Ended()) return;
  // The negative id signals the whole group, so jobs running in the shell's group get the hang-up
  // as well.
  kill(-pid_, SIGHUP);
  kill(-pid_, SIGCONT);  // a stopped shell takes its hang-up only when it runs
  for (int waited = 0; waited < graceMs && !Ended(); waited += 10) usleep(10'000);
  if (!Ended()) {
    kill(-pid_, SIGKILL);
    WaitProcess(pid_);
    ended_ = true;
  }
  // What the shell started in its group goes with it.
  kill(-pid_, SIGKILL);
}

int RunCommand(const std::vector<std::string>& argv, const std::string& input, std::string& output) {
  output.clear();
  int in[2], out[2];
  // With O_CLOEXEC the child keeps only the copies made onto its standard streams. If it inherited
  // in[1], it would hold its own input open and never read the end of it.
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
  pid_t pid = SpawnProcess(argv, ChildStreams{in[0], out[1], out[1]}, output);
  // The child has its copies now. If out[1] stayed open here, the read below would never see the
  // end of the output.
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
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
    // poll skips an entry whose descriptor is -1, so once the input is sent only the output is
    // watched.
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
        // Past 65536 bytes the output is still read but dropped, so the child is not blocked by a
        // full pipe. The last append may overshoot by less than one buffer.
        if (output.size() < 65536) output.append(buffer, static_cast<size_t>(r));
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        break;
      }
    }
  }
  if (inOpen) close(in[1]);
  close(out[0]);
  return WaitProcess(pid);
}

}  // namespace miradone

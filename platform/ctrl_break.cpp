/*
 * Turns termination signals and break requests into one flag that the main flow picks up at its
 * next CheckBreak. The signal handler records the first signal, sets the flag and writes to a pipe
 * so that a sleeping poll() wakes. A further signal at least a second after the first ends the
 * process directly. ResetBreak clears the flag and empties the pipe for another run.
 */
#include "platform/ctrl_break.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace miradone {

namespace break_detail {
std::atomic<bool> requested{false};
std::atomic<PollHook> pollHook{nullptr};
}  // namespace break_detail

namespace {

constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr long long NS_PER_MS = 1000000;
constexpr long long EMERGENCY_AFTER_NS = 1000 * NS_PER_MS;

std::atomic<void*> g_pollContext{nullptr};
long long g_lastPollNs = 0;
bool g_inPoll = false;

// Read and written by the signal handler.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<long long>::is_always_lock_free);
std::atomic<int> g_signal{0};
std::atomic<bool> g_typed{false};
std::atomic<bool> g_breakKey{false};
std::atomic<long long> g_firstSignalNs{0};
int g_wakePipe[2] = {-1, -1};
volatile sig_atomic_t g_haveTerminal = 0;
std::atomic<int> g_processGroup{0};
termios g_terminal{};

long long MonotonicNs() noexcept {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs inside the signal handler and skips unwinding, so temporary files, the process group and
// the terminal are dealt with here by hand.
[[noreturn]] void EndAtOnce(int sig) noexcept {
  RemovePendingTemporaryFiles();
  // A negative pid addresses the whole process group; 0 is excluded because kill would then hit
  // the program's own group.
  if (const int group = g_processGroup.load(); group > 0) kill(-group, SIGKILL);
  if (g_haveTerminal) {
    tcsetattr(0, TCSANOW, &g_terminal);
    const char reset[] = "\033[0m\033[?25h\033[?1049l\r\n";
    ssize_t ignored = write(1, reset, sizeof reset - 1);
    (void)ignored;
  }
  _exit(128 + sig);
}

void OnSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const long long now = MonotonicNs();
  int none = 0;
  // Only the first signal since the last ResetBreak finds 0 here, so its number and time are kept
  // and later ones fall to the branch below.
  if (g_signal.compare_exchange_strong(none, sig)) {
    g_typed = sig == SIGINT && info != nullptr && info->si_code == SI_KERNEL;
    g_firstSignalNs = now;
    RequestBreak();
  } else if (now - g_firstSignalNs >= EMERGENCY_AFTER_NS) {
    // The break was not taken (a blocking call that does not return): end without unwinding.
    EndAtOnce(sig);
  }
  // The interrupted code may be about to read errno, which the write to the pipe may have changed.
  errno = savedErrno;
}

}  // namespace

namespace break_detail {

void RunPollHook() {
  // The hook may itself reach CheckBreak; without this test it would be entered again from within.
  if (g_inPoll) return;
  PollHook hook = pollHook.load(std::memory_order_relaxed);
  if (hook == nullptr) return;
  const long long now = MonotonicNs();
  if (g_lastPollNs != 0 && now - g_lastPollNs < BREAK_POLL_INTERVAL_MS * NS_PER_MS) return;
  g_lastPollNs = now;
  g_inPoll = true;
  hook(g_pollContext.load(std::memory_order_relaxed));
  g_inPoll = false;
}

}  // namespace break_detail

void RequestBreak() noexcept {
  break_detail::requested.store(true, std::memory_order_relaxed);
  if (g_wakePipe[1] >= 0) {
    const char c = 1;
    ssize_t ignored = write(g_wakePipe[1], &c, 1);
    (void)ignored;
  }
}

void ResetBreak() noexcept {
  break_detail::requested.store(false, std::memory_order_relaxed);
  g_signal = 0;
  g_typed = false;
  g_breakKey = false;
  if (g_wakePipe[0] >= 0) {
    char buffer[64];
    // The read end is non-blocking, so the loop stops once the pipe is empty.
    while (read(g_wakePipe[0], buffer, sizeof buffer) > 0) {
    }
  }
}

void SetBreakPollHook(break_detail::PollHook hook, void* context) noexcept {
  g_pollContext.store(context, std::memory_order_relaxed);
  // Zero means no poll yet, so a new hook is due at the very next CheckBreak.
  g_lastPollNs = 0;
  break_detail::pollHook.store(hook, std::memory_order_relaxed);
}

struct BreakSignals::Saved {
  struct sigaction old[3];
  bool installed[3];
};

BreakSignals::BreakSignals(bool interruptKey) : saved_(new Saved{}) {
  // Made once and kept for later objects. The non-blocking write end keeps the handler from
  // hanging on a full pipe.
  if (g_wakePipe[0] < 0 && pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
  struct sigaction action{};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int sig : SIGNALS) sigaddset(&action.sa_mask, sig);
  for (int k = 0; k < 3; ++k) {
    struct sigaction current{};
    sigaction(SIGNALS[k], nullptr, &current);
    const bool ignored = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
    // Under nohup, for example, SIGHUP arrives ignored and stays so; its installed entry remains
    // false and the destructor leaves that signal alone.
    if (ignored && !(interruptKey && SIGNALS[k] == SIGINT)) continue;
    saved_->installed[k] = sigaction(SIGNALS[k], &action, &saved_->old[k]) == 0;
  }
}

BreakSignals::~BreakSignals() {
  for (int k = 0; k < 3; ++k)
    if (saved_->installed[k]) sigaction(SIGNALS[k], &saved_->old[k], nullptr);
  delete saved_;
}

int BreakSignal() noexcept { return g_signal; }

bool BreakSignalTyped() noexcept { return g_typed; }

void NoteBreakKey() noexcept { g_breakKey = true; }
bool BreakKeyPressed() noexcept { return g_breakKey; }

int BreakWakeFd() noexcept { return g_wakePipe[0]; }

void SaveTerminalForEmergency() noexcept {
  g_haveTerminal = 0;
  // The flag is raised only after the settings are filled in, since the handler may read them at
  // any moment.
  if (tcgetattr(0, &g_terminal) == 0) g_haveTerminal = 1;
}

void ForgetTerminalForEmergency() noexcept { g_haveTerminal = 0; }

void SetEmergencyProcessGroup(int group) noexcept { g_processGroup.store(group); }

}  // namespace miradone

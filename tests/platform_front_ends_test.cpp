// Smoke tests of the three front ends: headless through the program binary, the terminal under
// a pseudo-terminal, the window with SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ctrl_break.h"
#include "platform/sdl/window_front_end.h"
#include "platform/terminal/terminal_front_end.h"
#include "test_pc.h"

namespace miradone {
namespace {

// Takes the path of the running test binary from /proc/self/exe, goes up two directories and down
// to app/miradone, so the result does not depend on the working directory: X/tests/t gives
// X/app/miradone. If the link cannot be read, `ec` absorbs the error and the result is the
// relative path app/miradone.
std::string ProgramPath() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "app" / "miradone").string();
}

// Runs the command through the shell with stderr folded into stdout, so a message is found
// whichever stream carries it. `status` receives the raw wait status, which callers must unpack
// with WEXITSTATUS; if popen fails it keeps its old value and the text is empty.
std::string RunAndCapture(const std::string& command, int& status) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  status = pclose(p);
  return out;
}

TEST(HeadlessProgram, OptionsAndAScriptedRun) {
  std::string program = ProgramPath();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "program not built";
  int status = 0;
  EXPECT_NE(RunAndCapture(program + " --help", status).find("--headless --keys FILE"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the output begins with the name.
  EXPECT_EQ(RunAndCapture(program + " --version", status).rfind("miradone ", 0), 0u);
  EXPECT_NE(RunAndCapture(program + " --bogus", status).find("unknown option"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(RunAndCapture(program + " --headless", status).find("--keys"), std::string::npos);
  auto dir = std::filesystem::temp_directory_path() / ("miradone-fe-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // program opens the file.
  std::ofstream(dir / "bad.keys") << "{Nope}";
  EXPECT_NE(RunAndCapture(program + " --headless --keys " + (dir / "bad.keys").string(), status).find("{Nope}"),
            std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // An empty script: the program stops at its first wait, as on Ctrl-Break, and ends cleanly.
  std::ofstream(dir / "empty.keys") << "";
  // The script and the screens directory are given as relative names, so the shell first changes
  // into `dir`.
  RunAndCapture("cd " + dir.string() + " && " + program + " --headless --keys empty.keys --screens shots", status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
  std::filesystem::remove_all(dir);
}

// Runs `child` in a pseudo-terminal of the given size; returns what it wrote and its exit code.
struct PtyRun {
  pid_t pid = -1;
  int master = -1;
  // Everything read so far, never trimmed. ReadUntil searches it from the start, so text that has
  // already arrived matches at once, without another read.
  std::string output;
  // Reads from the terminal until `needle` is somewhere in `output`. Searching the whole collected
  // text also finds a needle split over two reads. Returns false on a timeout, a poll error, or
  // when the terminal yields nothing more because the child has closed its side.
  bool ReadUntil(const std::string& needle, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output.find(needle) == std::string::npos) {
      // The time left is worked out anew for each poll, so a child that keeps trickling output
      // cannot push the deadline back.
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (left <= 0) return false;
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return false;
      char buffer[4096];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return false;
      output.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  // A failed ASSERT here leaves Send but not the calling test, which goes on to its next
  // statement.
  void Send(const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  // Waits up to ten seconds for the child and returns its exit code, 200 if a signal ended it, or
  // -1 if it had to be killed. The child is reaped on each of these paths, so call this once per
  // run.
  int Wait() {
    // Keep draining so the child never blocks on a full terminal.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        // What the child wrote just before it ended may still be on its way: read it all.
        while (ReadUntil("\x01never", 200)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
      }
      // The needle is text that no child here prints, so the call simply collects output for 20
      // ms. The sleep keeps the loop from spinning when ReadUntil returns early because the
      // terminal is already closed.
      if (!ReadUntil("\x01never", 20)) usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
};

// Forks a child whose standard streams are a new pseudo-terminal. The parent returns at once with
// the pid and the master descriptor. The child runs the callback on a VirtualPc and exits with its
// result, with 99 if no front end could be made, or with 42 if CtrlBreak escaped; the callbacks
// use other numbers, so the code tells the outcomes apart.
template <typename F>
PtyRun StartInPty(int columns, int rows, F child) {
  PtyRun run;
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  run.pid = forkpty(&run.master, nullptr, nullptr, &ws);
  if (run.pid == 0) {
    // Set before the front end is made, so that the child does not depend on the terminal type of
    // whoever runs the tests.
    setenv("TERM", "xterm-256color", 1);
    setenv("MIRADONE_SIXEL", "0", 1);
    std::string error;
    std::unique_ptr<FrontEnd> fe = MakeTerminalFrontEnd(error);
    if (!fe) _exit(99);
    FixedClock clock;
    RecordingPrinter printer;
    int code = 0;
    {
      // The inner block destroys `pc` before the front end it was built on is reset below.
      VirtualPc pc(*fe, clock, printer);
      try {
        code = child(pc);
      } catch (const CtrlBreak&) {
        code = 42;
      }
    }
    // _exit runs no destructors, so the front end has to be destroyed by hand; the tests look for
    // the sequence that restores the normal screen in what is written by then.
    fe.reset();
    // Returning instead would let the forked copy carry on with the rest of the test program.
    _exit(code);
  }
  return run;
}

TEST(TerminalFrontEnd, ShowsTheScreenTakesKeysAndRestores) {
  PtyRun run = StartInPty(80, 25, [](VirtualPc& pc) {
    pc.text.SetColor(14, 1);
    pc.text.Print("HELLO \xC9\xCD\xBB");
    Key a = pc.keyboard.ReadKey();
    Key b = pc.keyboard.ReadKey();
    Key c = pc.keyboard.ReadKey();
    return (a == 'q' && b == KEY_UP && c == KEY_F1) ? 7 : 1;
  });
  ASSERT_GT(run.pid, 0);
  ASSERT_TRUE(run.ReadUntil("HELLO", 3000)) << run.output;
  EXPECT_TRUE(run.ReadUntil("\u2554\u2550\u2557", 1000));  // CP437 box characters as Unicode
  // After the plain q come ESC O A and ESC O P, which xterm-like terminals send for Up in
  // application cursor mode and for F1. The child returns 7 only if all three arrive in order as
  // single keys.
  run.Send("q\033OA\033OP");
  EXPECT_EQ(run.Wait(), 7);
  EXPECT_NE(run.output.find("\033[?1049l"), std::string::npos);  // the normal screen is back
}

TEST(TerminalFrontEnd, CtrlCAndEndOfInputStopTheProgram) {
  PtyRun run = StartInPty(80, 25, [](VirtualPc& pc) {
    pc.text.Print("READY");
    pc.keyboard.ReadKey();
    return 1;
  });
  ASSERT_TRUE(run.ReadUntil("READY", 3000));
  // Byte 3 is what Ctrl-C types. Code 42 shows that ReadKey was left by CtrlBreak and that the
  // child still went through its normal cleanup.
  run.Send("\x03");
  EXPECT_EQ(run.Wait(), 42);

  PtyRun term = StartInPty(80, 25, [](VirtualPc& pc) {
    pc.text.Print("READY");
    pc.keyboard.ReadKey();
    return 1;
  });
  ASSERT_TRUE(term.ReadUntil("READY", 3000));
  kill(term.pid, SIGTERM);
  EXPECT_EQ(term.Wait(), 42);
  EXPECT_NE(term.output.find("\033[?1049l"), std::string::npos);

  PtyRun gone = StartInPty(80, 25, [](VirtualPc& pc) {
    pc.text.Print("READY");
    pc.keyboard.ReadKey();
    return 1;
  });
  ASSERT_TRUE(gone.ReadUntil("READY", 3000));
  close(gone.master);  // the terminal goes away
  int status = 0;
  // Polls for at most 100 times 30 ms, about three seconds. Wait is not used because its reads
  // need the master descriptor, which is now closed.
  for (int i = 0; i < 100 && waitpid(gone.pid, &status, WNOHANG) == 0; ++i) usleep(30000);
  EXPECT_TRUE(WIFEXITED(status) || WIFSIGNALED(status));
  // If the loop has already reaped the child, waitpid returns -1 here; 0 means that it is still
  // running.
  if (waitpid(gone.pid, &status, WNOHANG) == 0) {
    kill(gone.pid, SIGKILL);
    ADD_FAILURE() << "still running after its terminal went away";
  }
}

TEST(TerminalFrontEnd, CtrlCStopsABusyProgram) {
  PtyRun run = StartInPty(80, 25, [](VirtualPc& pc) {
    pc.keyboard.PollKey();  // shows the screen
    try {
      // Past the key poll: from here on nothing reads a key.
      [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, "BUSY", 4);
      // The loop has no exit of its own, so it ends only when Print itself throws CtrlBreak.
      for (;;) pc.text.Print("x");
    } catch (const CtrlBreak&) {
      return BreakSignal() == SIGINT && BreakSignalTyped() ? 6 : 1;  // typed, not sent by a process
    }
  });
  ASSERT_TRUE(run.ReadUntil("BUSY", 3000));
  run.Send("\x03");
  EXPECT_EQ(run.Wait(), 6);
  EXPECT_NE(run.output.find("\033[?1049l"), std::string::npos);
}

TEST(TerminalFrontEnd, SmallTerminalGetsAMessageUntilEnlarged) {
  PtyRun run = StartInPty(60, 20, [](VirtualPc& pc) {
    pc.text.Print("BIGENOUGH");
    return pc.keyboard.ReadKey() == 'k' ? 5 : 1;
  });
  ASSERT_TRUE(run.ReadUntil("at least 80 x 25", 3000)) << run.output;
  EXPECT_EQ(run.output.find("BIGENOUGH"), std::string::npos);
  // Were this key kept for later, ReadKey would return x instead of k and the child would exit
  // with 1, not 5.
  run.Send("x");  // ignored while too small
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  // Resizing through the master makes the kernel send SIGWINCH to the terminal's foreground
  // processes, which tells the child to look at the size again.
  ioctl(run.master, TIOCSWINSZ, &ws);
  EXPECT_TRUE(run.ReadUntil("BIGENOUGH", 3000));
  run.Send("k");
  EXPECT_EQ(run.Wait(), 5) << run.output;
}

// Without SDL_VIDEODRIVER a display that cannot be reached refuses the window instead of SDL
// falling back to a driver that shows nothing; a driver named there is used as it is.
TEST(WindowFrontEnd, OpensOnlyOnADisplayUnlessADriverIsNamed) {
  struct Case {
    const char* videoDriver;  // nullptr: not set
    bool opens;
  };
  // An empty SDL_VIDEODRIVER is a case of its own: it is set but names no driver, and must behave
  // as if it were unset.
  const Case cases[] = {{nullptr, false}, {"", false}, {"offscreen", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.videoDriver ? c.videoDriver : "(not set)");
    setenv("DISPLAY", ":999", 1);
    unsetenv("WAYLAND_DISPLAY");
    if (c.videoDriver) setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    else unsetenv("SDL_VIDEODRIVER");
    std::string error;
    std::unique_ptr<FrontEnd> fe = MakeWindowFrontEnd(error);
    EXPECT_EQ(fe != nullptr, c.opens) << error;
    if (!c.opens) {
      EXPECT_TRUE(error.starts_with("cannot open a window: ")) << error;
      EXPECT_NE(error.find("DISPLAY=:999"), std::string::npos) << error;
    }
  }
  // The environment belongs to the whole process, so a driver left set here would carry over into
  // later tests.
  unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowFrontEnd, RunsWithTheDummyVideoDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<FrontEnd> fe = MakeWindowFrontEnd(error);
  if (!fe) GTEST_SKIP() << error;
  FixedClock clock;
  RecordingPrinter printer;
  VirtualPc pc(*fe, clock, printer);
  if (const PcFonts* fonts = SharedPcFonts()) pc.graphics.SetFonts(&fonts->font8, &fonts->font16);
  pc.text.SetColor(16 + 14, 1);
  pc.text.Print("blinking");
  EXPECT_FALSE(pc.keyboard.PollKey().has_value());
  ASSERT_TRUE(pc.windows.OpenWindow(5, 5, 5, 20, 0x1F, 2, 2, 1));  // animated with real delays
  pc.ShowGraphicsScreen();
  pc.graphics.Circle(320, 240, 100, 14);
  pc.Delay(5);
  EXPECT_FALSE(pc.keyboard.PollKey().has_value());
  EXPECT_TRUE(fe->PacesAnimation());
}

}  // namespace
}  // namespace miradone

namespace miradone {
namespace {

// Holds a front end on the dummy driver and a VirtualPc on top of it. When the window cannot be
// made, `fe` and `pc` both stay null and `error` has the reason, so a test must check `fe` before
// it touches `pc`.
struct DummyWindow {
  DummyWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ResetBreak();
    fe = MakeWindowFrontEnd(error);
    if (fe) pc = std::make_unique<VirtualPc>(*fe, clock, printer);
  }
  ~DummyWindow() {
    // `pc` goes first because it was built on the front end. The break request is shared by the
    // process, so it is cleared here as well as in the constructor, and one test's break cannot
    // end the next.
    pc.reset();
    fe.reset();
    ResetBreak();
  }
  std::string error;
  std::unique_ptr<FrontEnd> fe;
  FixedClock clock;
  RecordingPrinter printer;
  std::unique_ptr<VirtualPc> pc;
};

TEST(WindowFrontEnd, CtrlBreakStopsABusyProgramAndKeysTypedMeanwhileWait) {
  DummyWindow w;
  if (!w.fe) GTEST_SKIP() << w.error;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  std::strcpy(typed.text.text, "a");
  SDL_Event ctrlC{};
  ctrlC.type = SDL_KEYDOWN;
  ctrlC.key.keysym.sym = SDLK_c;
  ctrlC.key.keysym.mod = KMOD_LCTRL;
  ASSERT_EQ(SDL_PushEvent(&typed), 1);
  ASSERT_EQ(SDL_PushEvent(&ctrlC), 1);
  // The letter lies ahead of Ctrl-C in the event queue, so Print has to take it out to reach the
  // break. The ReadKey below shows that it was kept and not dropped.
  EXPECT_THROW(for (;;) w.pc->text.Print("x"), CtrlBreak);  // reads no key
  ResetBreak();
  EXPECT_EQ(w.pc->keyboard.ReadKey(), 'a');

  SDL_Event close{};
  close.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  // Closing the window counts as a break too, and here a drawing call has to notice it rather than
  // a text call.
  EXPECT_THROW(for (;;) w.pc->graphics.PSet(1, 1), CtrlBreak);
}

TEST(WindowFrontEnd, WaitsAndDelaysEndOnABreak) {
  DummyWindow w;
  if (!w.fe) GTEST_SKIP() << w.error;
  // As a signal would: from outside the program's flow, while it sleeps.
  auto later = [] {
    return std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      RequestBreak();
    });
  };
  std::thread first = later();
  // The delay is 30 seconds and the request comes after about 50 ms, so the exception must cut the
  // sleep short; a delay that ran to its end would throw nothing and fail.
  EXPECT_THROW(w.pc->Delay(30000), CtrlBreak);
  // Joined before the request is cleared, so that the thread cannot set it again afterwards; a
  // std::thread destroyed while joinable would also end the process.
  first.join();
  ResetBreak();
  std::thread second = later();
  EXPECT_THROW(w.pc->keyboard.ReadKey(), CtrlBreak);
  second.join();
}

}  // namespace
}  // namespace miradone

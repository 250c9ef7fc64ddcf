// The break flag: set by a signal or a front end's poll hook, it stops every operation of the
// virtual PC, however busy the program is.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ctrl_break.h"
#include "test_pc.h"

namespace miradone {
namespace {

// These tests raise the break flag and check that the next operation throws CtrlBreak instead of
// doing its work. The flag goes up by one of three routes: RequestBreak directly, a signal caught
// while a BreakSignals object lives, or a poll hook that CheckBreak calls. Flag, hook and signal
// handlers belong to the whole process, so the fixture clears the first two around every test, and
// the tests that change signal handling put it back themselves. Files go into a directory named
// after the process id, which keeps test processes running side by side apart.
class CtrlBreakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBreak();
    dir_ = std::filesystem::temp_directory_path() / ("miradone-break-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The hook goes before the flag is cleared: one that requests a break, as in the last test,
    // could otherwise raise it again at the next check.
    SetBreakPollHook(nullptr, nullptr);
    ResetBreak();
    std::filesystem::remove_all(dir_);
  }
  std::string File(const std::string& name, const std::string& content) {
    std::string path = (dir_ / name).string();
    // The unnamed stream is flushed and closed at the end of this statement, so the caller can
    // open the path at once.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(CtrlBreakTest, EveryScreenKeyboardAndFileOperationStops) {
  TestPc t("abcdefgh");
  VirtualPc& pc = t.pc;
  ASSERT_TRUE(pc.channels.Open(2, File("in.txt", "one,two\r\nthree\r\n"), ChannelMode::Input));
  ASSERT_TRUE(pc.channels.Open(1, File("out.txt", ""), ChannelMode::Output));
  pc.keyboard.Push('k');  // a key typed ahead does not get past a break either
  const std::string whole = File("whole.txt", "one\r\ntwo\r\n");
  FileResult<InputFile> file = InputFile::Open(whole);
  ASSERT_TRUE(file);
  TextReader fromMemory("one,two\r\nthree\r\n");
  BlockImage block{};
  block[0] = block[1] = 9;
  // The order matters, as all entries share one machine: a window is opened before one is closed,
  // and the input suffices for one ReadLine ("one,two") and one ReadField ("three") before AtEnd.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"text Print", [&] { pc.text.Print("x"); }},
      {"text Clear", [&] { pc.text.Clear(); }},
      {"text NewLine", [&] { pc.text.NewLine(); }},
      {"text WriteAt", [&] { pc.text.WriteAt(3, 3, "x", 0x07); }},
      {"graphics Clear", [&] { pc.graphics.Clear(); }},
      {"graphics PSet", [&] { pc.graphics.PSet(1, 1); }},
      {"graphics PSetRelative", [&] { pc.graphics.PSetRelative(1, 1); }},
      {"graphics Line", [&] { pc.graphics.Line(0, 0, 9, 9); }},
      {"graphics Circle", [&] { pc.graphics.Circle(50, 50, 20); }},
      {"graphics PutXor", [&] { pc.graphics.PutXor(5, 5, block); }},
      {"graphics Text8", [&] { pc.graphics.Text8(2, 2, "x"); }},
      {"graphics Text16", [&] { pc.graphics.Text16(2, 2, "x"); }},
      {"keyboard ReadKey", [&] { pc.keyboard.ReadKey(); }},
      {"keyboard PollKey", [&] { pc.keyboard.PollKey(); }},
      {"window open", [&] { pc.windows.OpenWindow(2, 2, 4, 10, 0x1F, 1, 0, 0); }},
      {"window close", [&] { pc.windows.CloseWindow(0); }},
      {"channel ReadLine", [&] { pc.channels.ReadLine(2); }},
      {"channel ReadField", [&] { pc.channels.ReadField(2); }},
      {"channel AtEnd", [&] { pc.channels.AtEnd(2); }},
      {"channel Write", [&] { pc.channels.Write(1, "x"); }},
      {"file Read", [&] { char byte; (void)file->Read(&byte, 1); }},
      {"ReadWholeFile", [&] { (void)ReadWholeFile(whole); }},
      {"text reader ReadLine", [&] { std::string line; fromMemory.ReadLine(line); }},
      {"text reader ReadField", [&] { fromMemory.ReadField(); }},
      {"delay", [&] { pc.Delay(10); }},
  };
  // Throwing does not clear the flag, hence the reset between the two runs. The second run shows
  // that the flag alone caused the exception and that the interrupted operation can be repeated.
  for (const auto& [name, operation] : operations) {
    RequestBreak();
    EXPECT_THROW(operation(), CtrlBreak) << name;
    ResetBreak();
    EXPECT_NO_THROW(operation()) << name << " after the flag was cleared";
  }
}

TEST_F(CtrlBreakTest, AnInterruptedReportLeavesTheEarlierFileWhole) {
  const std::string report = File("report.txt", "earlier\r\n");
  {
    // The scope destroys the machine with channel 1 still open, so the checks below see what
    // unwinding after a break leaves on disk.
    TestPc t;
    ASSERT_TRUE(t.pc.channels.Open(1, report, ChannelMode::Output));
    t.pc.channels.Write(1, "the new report, cut short");
    RequestBreak();
    EXPECT_THROW(t.pc.channels.Write(1, "more"), CtrlBreak);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"report.txt"});
  std::ifstream in(report, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier\r\n");
}

TEST_F(CtrlBreakTest, ASignalRequestsTheBreakAndWakesSleepers) {
  struct sigaction before{};
  sigaction(SIGTERM, nullptr, &before);
  {
    // Handlers are in place only during this object's life; without it, SIGTERM would by default
    // end the test process.
    BreakSignals signals;
    ASSERT_GE(BreakWakeFd(), 0);
    raise(SIGTERM);
    EXPECT_TRUE(BreakRequested());
    EXPECT_EQ(BreakSignal(), SIGTERM);
    EXPECT_FALSE(BreakSignalTyped());  // sent by a process, not typed at a terminal
    // With a zero timeout poll only reports the present state: 1 while the break is pending, 0
    // once ResetBreak has made the descriptor unreadable again.
    pollfd p{BreakWakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    TestPc t;
    EXPECT_THROW(t.pc.text.Print("x"), CtrlBreak);
    raise(SIGHUP);  // a second signal at once changes nothing
    EXPECT_EQ(BreakSignal(), SIGTERM);
    ResetBreak();
    EXPECT_FALSE(BreakRequested());
    EXPECT_EQ(BreakSignal(), 0);
    EXPECT_EQ(poll(&p, 1, 0), 0);
  }
  struct sigaction after{};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);  // the old handler is back
}

TEST_F(CtrlBreakTest, ASignalLongAfterTheFirstEndsAProgramThatDidNotStop) {
  // A program stuck where no operation checks the flag still ends on a later signal; signals
  // in quick succession (a hang-up reaching the program twice) leave it time to unwind.
  // The report it was writing leaves no temporary file behind.
  const std::string report = File("report.txt", "earlier report");
  // The statement runs in a child process, which the last SIGHUP must end with 128 + 1 = 129.
  // Reaching _exit(0) would mean that signal was survived, and fails the test. No destructor runs
  // on that exit, so the temporary file has to be removed on the signal's own path.
  EXPECT_EXIT(
      {
        TestPc t("");
        t.pc.channels.Open(1, report, ChannelMode::Output);
        t.pc.channels.Write(1, "part of a new report");
        BreakSignals signals;
        raise(SIGTERM);
        raise(SIGHUP);
        const auto first = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - first < std::chrono::milliseconds(1050)) usleep(10000);
        raise(SIGHUP);
        _exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGHUP), "");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"report.txt"});
  std::ifstream in(report);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier report");
}

TEST_F(CtrlBreakTest, IgnoredSignalsStayIgnoredButTheTerminalTakesCtrlC) {
  struct sigaction ignore{}, oldInt{}, oldHup{}, now{};
  // An ignored signal is inherited from the parent process, as under nohup. Both old actions are
  // kept for the end of the test.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGHUP, &ignore, &oldHup);
  {
    BreakSignals signals;
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
  }
  {
    // The true argument overrides only the ignored SIGINT; SIGHUP stays ignored.
    BreakSignals signals(true);
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    raise(SIGINT);
    EXPECT_EQ(BreakSignal(), SIGINT);
  }
  sigaction(SIGINT, nullptr, &now);
  // What returns is the action found at construction, here SIG_IGN, not the system default.
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
}

TEST_F(CtrlBreakTest, ThePollHookIsRateLimitedAndCanRequestTheBreak) {
  int calls = 0;
  SetBreakPollHook([](void* count) { ++*static_cast<int*>(count); }, &calls);
  using Clock = std::chrono::steady_clock;
  // Taken before the first check, so that the elapsed time covers every hook call and the upper
  // bound below holds.
  const auto start = Clock::now();
  CheckBreak();  // the first check calls the hook
  const auto first = Clock::now();
  while (Clock::now() - first < std::chrono::milliseconds(120)) CheckBreak();
  CheckBreak();  // far enough after the first call for another one, unless one came just before
  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(calls, 2);
  // The added 1 is the call at the very start: were the interval 50 ms, 121 ms would allow 121 /
  // 50 + 1 = 3 calls, at 0, 50 and 100.
  EXPECT_LE(calls, elapsedMs / BREAK_POLL_INTERVAL_MS + 1);

  // A hook that finds Ctrl-Break stops the very check that called it.
  SetBreakPollHook([](void*) { RequestBreak(); }, nullptr);
  // One check must suffice although the previous hook may have run a moment ago, so installing a
  // hook has to restart the rate limit.
  EXPECT_THROW(CheckBreak(), CtrlBreak);
}

}  // namespace
}  // namespace miradone

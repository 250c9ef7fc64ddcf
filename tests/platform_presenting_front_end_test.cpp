// The drawing, pacing, blink, waits and delays that the window and the web page share, on a host
// whose clock moves only while it sleeps.
#include "platform/presenting_front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/ctrl_break.h"
#include "test_pc.h"

namespace miradone {
namespace {

class SleepingHost : public PresentingFrontEnd {
 public:
  struct Drawing {
    double at;
    bool whole;
    bool cursorLit;  // the underline of the cursor in row 1, column 1
    bool operator==(const Drawing&) const = default;
  };
  double now = 1000;
  std::vector<Drawing> drawings;
  std::vector<int> sleeps;
  std::deque<Key> keys;
  std::vector<std::pair<double, Key>> arriving;  // keys that arrive at a time
  double exposedAt = -1;                         // the host asks for a redraw at this time
  int refusals = 0;                              // Draw fails this many times first

  using PresentingFrontEnd::Present;
  void Bell(VirtualPc&) override {}
  void RunShell(VirtualPc&) override {}

 protected:
  double NowMs() const override { return now; }
  bool Draw(VirtualPc&, IndexedImage screen, bool whole) override {
    if (refusals > 0) {
      --refusals;
      return false;
    }
    drawings.push_back({now, whole, screen.pixels[15 * static_cast<size_t>(screen.width)] != 0});
    return true;
  }
  std::optional<Key> NextKey(VirtualPc&) override {
    if (keys.empty()) return std::nullopt;
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
  void PollEvents(VirtualPc&) override { Deliver(); }
  void AwaitEvents(VirtualPc&, int timeoutMs) override {
    sleeps.push_back(timeoutMs);
    now += timeoutMs;
    Deliver();
  }
  bool BreakKeyWaiting() override { return std::find(keys.begin(), keys.end(), KEY_CTRL_BREAK) != keys.end(); }

 private:
  void Deliver() {
    for (auto it = arriving.begin(); it != arriving.end();) {
      if (it->first > now) {
        ++it;
        continue;
      }
      keys.push_back(it->second);
      it = arriving.erase(it);
    }
    if (exposedAt >= 0 && exposedAt <= now) {
      exposedAt = -1;
      RedrawAll();
    }
  }
};

struct PresentingPc {
  PresentingPc() { ResetBreak(); }
  ~PresentingPc() { ResetBreak(); }
  SleepingHost host;
  FixedClock clock;
  RecordingPrinter printer;
  VirtualPc pc{host, clock, printer};
};

TEST(PresentingFrontEnd, AChangedScreenIsDrawnAtOnceForAWaitAndPacedOtherwise) {
  PresentingPc t;
  SleepingHost& host = t.host;
  t.pc.text.SetColor(WHITE, BLACK);
  // The first drawing is whole; a poll draws a change only when the last drawing is 40 ms old.
  t.pc.text.Print("a");
  EXPECT_FALSE(host.PollKey(t.pc).has_value());
  t.pc.text.Print("b");
  host.now += 39;
  host.PollKey(t.pc);
  host.now += 1;
  host.PollKey(t.pc);
  // Unchanged: nothing to draw, however long ago.
  host.now += 500;
  host.PollKey(t.pc);
  // A wait draws a change at once.
  t.pc.text.Print("c");
  host.keys.push_back('k');
  EXPECT_EQ(host.WaitKey(t.pc), 'k');
  // A drawing the host could not make counts for nothing: the next chance makes it.
  t.pc.text.Print("d");
  host.now += 100;
  host.refusals = 1;
  host.Present(t.pc, false);
  host.now += 10;
  host.Present(t.pc, false);
  const std::vector<SleepingHost::Drawing> expected = {
      {1000, true, false}, {1040, false, false}, {1540, false, false}, {1650, false, false}};
  EXPECT_EQ(host.drawings, expected);
  EXPECT_TRUE(host.sleeps.empty());
}

TEST(PresentingFrontEnd, AWaitSleepsInStepsUntilTheKeyAndWakesForTheBlink) {
  {
    PresentingPc t;
    t.host.arriving = {{1120, 'k'}};
    EXPECT_EQ(t.host.WaitKey(t.pc), 'k');
    EXPECT_EQ(t.host.sleeps, (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(t.host.drawings.size(), 1u);
  }
  {
    // The cursor blinks: the half periods of 267 ms end at 1068 and 1335.
    PresentingPc t;
    t.pc.text.SetColor(WHITE, BLACK);
    t.pc.text.SetCursorVisible(true);
    t.host.now = 1058;
    t.host.arriving = {{1100, 'k'}};
    EXPECT_EQ(t.host.WaitKey(t.pc), 'k');
    EXPECT_EQ(t.host.sleeps, (std::vector<int>{11, 50}));
    const std::vector<SleepingHost::Drawing> expected = {{1058, true, false}, {1069, false, true}};
    EXPECT_EQ(t.host.drawings, expected);
  }
  {
    PresentingPc t;
    t.host.keys.push_back('k');
    RequestBreak();
    EXPECT_EQ(t.host.WaitKey(t.pc), KEY_CTRL_BREAK);
  }
}

TEST(PresentingFrontEnd, ADelaySleepsItsTimeAndEndsOnABreak) {
  {
    PresentingPc t;
    t.host.exposedAt = 1060;
    t.host.arriving = {{1010, 'x'}};
    t.pc.Delay(120);
    EXPECT_EQ(t.host.sleeps, (std::vector<int>{50, 50, 20}));
    EXPECT_EQ(t.host.now, 1120);
    // A redraw asked for meanwhile is made at once.
    const std::vector<SleepingHost::Drawing> expected = {{1000, true, false}, {1100, true, false}};
    EXPECT_EQ(t.host.drawings, expected);
    EXPECT_EQ(t.host.keys, std::deque<Key>{'x'});
  }
  {
    // Ctrl-Break among the keys ends it; the keys before it stay for the program.
    PresentingPc t;
    t.host.arriving = {{1010, 'x'}, {1060, KEY_CTRL_BREAK}};
    EXPECT_THROW(t.host.Delay(t.pc, 1000), CtrlBreak);
    EXPECT_EQ(t.host.now, 1100);
    EXPECT_EQ(t.host.keys.front(), 'x');
  }
  {
    PresentingPc t;
    RequestBreak();
    EXPECT_THROW(t.host.Delay(t.pc, 1000), CtrlBreak);
    EXPECT_TRUE(t.host.sleeps.empty());
  }
}

}  // namespace
}  // namespace miradone

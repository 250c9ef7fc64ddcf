// The keyboard: blocking read without echo, non-blocking poll. Ctrl-Break throws CtrlBreak.
#pragma once

#include <deque>
#include <optional>

#include "platform/keys.h"

namespace miradone {

struct VirtualPc;

class Keyboard {
 public:
  explicit Keyboard(VirtualPc& pc) : pc_(pc) {}
  Key ReadKey();                  // blocks until a key; no echo
  std::optional<Key> PollKey();   // a key if one is waiting, else nothing
  // The same where any key will do ("press any key"); the front end is told, so that the web
  // page can take a tap on the picture for a key.
  Key ReadAnyKey();
  void Push(Key key) { pending_.push_back(key); }  // keys typed ahead (tests, front ends)
  void ClearTypeAhead() { pending_.clear(); }

 private:
  VirtualPc& pc_;
  std::deque<Key> pending_;
};

// Tells the front end that any key will do while it lives (a loop that polls for any key).
class AnyKeyOffer {
 public:
  explicit AnyKeyOffer(VirtualPc& pc);
  ~AnyKeyOffer();
  AnyKeyOffer(const AnyKeyOffer&) = delete;
  AnyKeyOffer& operator=(const AnyKeyOffer&) = delete;

 private:
  VirtualPc& pc_;
};

// Reads one key and discards it ("press any key").
void WaitForKey(VirtualPc& pc);

}  // namespace miradone

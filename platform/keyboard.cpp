#include "platform/keyboard.h"

#include "platform/virtual_pc.h"

namespace miradone {

Key Keyboard::ReadKey() {
  CheckBreak();
  Key key;
  if (!pending_.empty()) {
    key = pending_.front();
    pending_.pop_front();
  } else {
    key = pc_.frontEnd.WaitKey(pc_);
  }
  if (key == KEY_CTRL_BREAK) throw CtrlBreak{};
  return key;
}

std::optional<Key> Keyboard::PollKey() {
  CheckBreak();
  std::optional<Key> key;
  if (!pending_.empty()) {
    key = pending_.front();
    pending_.pop_front();
  } else {
    key = pc_.frontEnd.PollKey(pc_);
  }
  if (key && *key == KEY_CTRL_BREAK) throw CtrlBreak{};
  return key;
}

namespace {

// Tells the front end that any key will do for as long as it lives.
class AnyKeyOffer {
 public:
  explicit AnyKeyOffer(FrontEnd& frontEnd) : frontEnd_(frontEnd) { frontEnd_.OfferAnyKey(true); }
  ~AnyKeyOffer() { frontEnd_.OfferAnyKey(false); }
  AnyKeyOffer(const AnyKeyOffer&) = delete;
  AnyKeyOffer& operator=(const AnyKeyOffer&) = delete;

 private:
  FrontEnd& frontEnd_;
};

}  // namespace

Key Keyboard::ReadAnyKey() {
  AnyKeyOffer offer(pc_.frontEnd);
  return ReadKey();
}

std::optional<Key> Keyboard::PollAnyKey() {
  AnyKeyOffer offer(pc_.frontEnd);
  return PollKey();
}

void WaitForKey(VirtualPc& pc) { pc.keyboard.ReadAnyKey(); }

}  // namespace miradone

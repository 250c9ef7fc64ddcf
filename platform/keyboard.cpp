/*
 * Takes keys typed ahead before asking the front end for one, and throws CtrlBreak when Ctrl-Break
 * comes from either source, so callers never receive it as a key.
 */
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

AnyKeyOffer::AnyKeyOffer(VirtualPc& pc) : pc_(pc) { pc_.frontEnd.OfferAnyKey(true); }
AnyKeyOffer::~AnyKeyOffer() { pc_.frontEnd.OfferAnyKey(false); }

Key Keyboard::ReadAnyKey() {
  // Lives to the end of this function, so the offer is withdrawn also when ReadKey throws.
  AnyKeyOffer offer(pc_);
  return ReadKey();
}

void WaitForKey(VirtualPc& pc) { pc.keyboard.ReadAnyKey(); }

}  // namespace miradone

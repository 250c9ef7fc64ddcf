// Small text-screen steps shared by the entry form and the persons list.
#pragma once

#include <string_view>

#include "platform/virtual_pc.h"

namespace miradone::persons_detail {

// Foreground colour on background 0; a foreground of 16 or more blinks.
inline void Colour(VirtualPc& pc, int foreground) { pc.text.SetColor(foreground, 0); }
inline void Line(VirtualPc& pc, std::string_view text = {}) { pc.text.PrintLine(text); }
inline void Text(VirtualPc& pc, std::string_view text) { pc.text.Print(text); }
// PRINT TAB(column): to the column on this line, or on the next line when already past it.
inline void Tab(VirtualPc& pc, int column) {
  if (pc.text.CursorColumn() > column) pc.text.NewLine();
  while (pc.text.CursorColumn() < column) pc.text.Print(" ");
}

}  // namespace miradone::persons_detail

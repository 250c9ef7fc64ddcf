// The line reader: prints "? " at the cursor, echoes and edits the typed line and ends it with
// Enter, moving the cursor to the next line. Left and Right move the cursor, Home and End jump to
// the line's ends, Backspace and Delete delete, typing inserts (Insert toggles overwrite) and Esc
// clears the line. Answers are UTF-8 (the keys are CP437 characters).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace miradone {

struct VirtualPc;

// Reads a text answer: leading and trailing blanks dropped; an answer holding a comma is refused
// with "Redo from start" on its own line and the question is asked again.
std::string InputText(VirtualPc& pc, std::string_view prompt = "");
// Reads a numeric answer as single precision; an empty answer is 0; a non-numeric answer is
// refused with "Redo from start" and asked again.
float InputNumber(VirtualPc& pc, std::string_view prompt = "");
// Reads one raw line with the "? " prompt, no refusals (the building block of the two above).
std::string InputLine(VirtualPc& pc, std::string_view prompt = "");

// The readers above with keys that end the reading at once, the line typed so far dropped and
// left on the screen: nothing is returned then, and `pressed` holds the key. A line longer than
// `maxLength` (at most 255) is not taken: the key beeps.
std::optional<std::string> InputLineOr(VirtualPc& pc, std::span<const Key> stopKeys, Key& pressed,
                                       std::string_view prompt = "", size_t maxLength = 255);
// Nothing when `stopKey` was pressed.
std::optional<std::string> InputTextOr(VirtualPc& pc, Key stopKey);
std::optional<float> InputNumberOr(VirtualPc& pc, Key stopKey);

// The numeric value of an answer, or nothing when it is not a number (blanks around it allowed;
// an empty answer is 0; sign, decimal point and an E or D exponent as the PC accepts them).
std::optional<float> ParseNumberAnswer(std::string_view answer);

}  // namespace miradone

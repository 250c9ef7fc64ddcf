// The title screen: the program's name, instructions and a field of twinkling stars on the
// graphics screen until a key is pressed.
#pragma once

#include <cstdint>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;
class RandomSource;

// State of the star field between stars.
struct StarField {
  int16_t previousColor = 0;  // frame colour of the previous star
  int16_t starCounter = 0;    // stars since the asterisk lines were last redrawn
  int16_t balance = 0;        // lit minus erased stars
  int16_t eraseDivisor = 8;   // 1..8; one in this many new stars erases once the field is full
};

// One step of the star field: the frame colour chosen for it, whether the asterisk lines are to
// be redrawn in that colour first, and the pixel to plot (colour 0 erases).
struct Star {
  int frameColor = 0;
  bool flashAsterisks = false;
  int x = 0, y = 0;
  int color = 0;
};

// True when the pixel lies in one of the four rectangles that the texts occupy.
bool InStarFreeArea(int x, int y);

// Draws the next star from the random source and advances the field's state.
Star NextStar(StarField& field, RandomSource& random);

// The title screen; returns on a key (consumed) with the text screen shown and cleared.
void ShowTitleScreen(VirtualPc& pc);

}  // namespace miradone

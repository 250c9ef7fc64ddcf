// The chart wheel screens: the single wheel (natal or transit chart) and the dual wheel.
//
// The main menu calls:
//   item 0: ShowChartWheel(state, pc, state.natalChart, {personName, birthDateText, settings' wheel orb});
//   item 1: ShowChartWheel(state, pc, state.transitChart, {personName, "  " + date of interest,
//           settings' wheel orb}, "TRANSITS");
//   item 2: ShowDualWheel(state, pc, state.natalChart, state.transitChart,
//           {personName, "Natal", "Transits", "for " + date of interest, true, 1.0}).
// The export calls DrawChartWheel and DrawDualWheel directly and renders the graphics screen.
#pragma once

#include <cstddef>
#include <string>

#include "ground/chart_data.h"
#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;

// Written at the bottom left of a wheel whose house cusps could only be approximated, beside
// the aspect list.
inline constexpr const char* APPROXIMATE_HOUSES_NOTE = "Houses approximate";

// The longest name a wheel shows; a longer one (or none) is asked for on the single wheel.
inline constexpr std::size_t WHEEL_NAME_LIMIT = 26;

struct WheelOptions {
  std::string name;      // text row 25, centred
  std::string dateText;  // text row 28 from column 35 (a natal birth date, or "  MM/DD/YY")
  double orb = 1;        // the aspect list's orb, degrees
};

struct DualWheelOptions {
  std::string name;                     // text row 59 from column 52, cut at the screen edge
  std::string outerLabel = "Natal";     // "Outer = ..." at text row 1
  std::string innerLabel = "Transits";  // "Inner = ..." at text row 1
  std::string dateText;                 // text row 3 from column 55 ("for MM/DD/YY")
  bool transitAspectsTitle = true;      // "T. ASPECTS TO N." above the aspect list
  double orb = 1;                       // the aspect list's orb, degrees
};

// Clears the graphics screen and draws the single wheel of `chart`: header (name, date, birth
// time, zone, sidereal time, place), frame, cusp labels, the bodies in the chart's houses and
// the aspect list. Waits for nothing and does not change the screen mode.
void DrawChartWheel(VirtualPc& pc, const BirthData& birth, const Chart& chart, const WheelOptions& options);
// Clears the graphics screen and draws the dual wheel: outer's bodies on the outer ring, inner's
// on the inner ring, both in outer's houses and cusps, and the aspects of inner's bodies to
// outer's. Waits for nothing and does not change the screen mode.
void DrawDualWheel(VirtualPc& pc, const Chart& outer, const Chart& inner, const DualWheelOptions& options);

// The program's screens. Each enters the graphics screen, writes the glyph message the first
// time in a run (then sets state.wheel.glyphsReady), draws, waits for one key and returns to the
// cleared text screen.
// The single wheel first asks for a name when options.name is empty or longer than
// WHEEL_NAME_LIMIT characters and shows the answer; a non-empty fixedName is shown instead of
// the name whatever was answered.
void ShowChartWheel(ProgramState& state, VirtualPc& pc, const Chart& chart, WheelOptions options,
                    const std::string& fixedName = "");
void ShowDualWheel(ProgramState& state, VirtualPc& pc, const Chart& outer, const Chart& inner,
                   const DualWheelOptions& options);
// Waits for one key (any key, consumed) and returns to the cleared text screen.
void WaitAndLeaveGraphics(VirtualPc& pc);

}  // namespace miradone

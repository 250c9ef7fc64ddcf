// The main menu: three framed windows offering ten items, one key selects, the dispatcher runs
// the item with the charts it shows.
#pragma once

#include <array>
#include <string_view>

#include "ground/program_state.h"
#include "wheels/chart_screens.h"

namespace miradone {

struct VirtualPc;
class InterpretationTexts;

// The item lines, by menuChoice.
inline constexpr std::array<std::string_view, 10> MENU_ITEMS = {
    "0. Display natal chartwheel.",
    "1. Display transit chartwheel.",
    "2. Dual chartwheels.",
    "3. Print natal data and transits on the printer.",
    "4. Save natal data and transits to a disk file.",
    "5. Display natal data on screen.",
    "6. Transit interpretations by Dovrenne.",
    "7. Go to the command shell for a while (type exit to come back).",
    "8. Start the program over from the beginning.",
    "9. Exit Miradone.",
};

// The options of the wheels of items 0, 1 and 2 for the state's charts: the natal wheel under
// the person's name, the transit wheel showing TRANSIT_WHEEL_NAME (after asking for a name as
// the natal wheel does), both with the settings' orb; the dual wheel of the natal and transit
// charts with an orb of 1 degree.
inline constexpr const char* TRANSIT_WHEEL_NAME = "TRANSITS";
WheelOptions NatalWheelOptions(const ProgramState& state);
WheelOptions TransitWheelOptions(const ProgramState& state);
DualWheelOptions TransitDualWheelOptions(const ProgramState& state);

// What the menu loop does after an action.
enum class MenuOutcome { ShowMenuAgain, StartOver, EndProgram };

// Draws the menu, reads menuChoice from one key (a digit gives its value, any other key 0) and
// removes the menu again.
void ShowMainMenu(ProgramState& state, VirtualPc& pc);

// Runs the action of menuChoice with the charts and options it shows; the transit list and the
// reports read their interpretations through `texts`.
MenuOutcome DispatchChoice(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts);

// The menu loop entered at its dispatch step: the action of the current menuChoice, then the
// menu, until item 8 or 9 is chosen.
MenuOutcome RunMenuLoop(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts);

}  // namespace miradone

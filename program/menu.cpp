/*
 * Draws the main menu, turns one key into a choice and runs the action for it, over and over until
 * the user starts again or ends the program. The choice travels in state.menuChoice, which
 * ShowMainMenu sets and DispatchChoice reads. RunMenuLoop dispatches before it draws, so
 * menuChoice must hold a value when it is called; StartProgram leaves 6 there.
 */
#include "program/menu.h"

#include <string>

#include "compute/civil_time.h"
#include "platform/virtual_pc.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "wheels/chart_screens.h"

namespace miradone {

namespace {

constexpr int MENU_WINDOW_SPEED = 25;

// The numeric value of the key as a one-character answer: a digit gives its value, anything
// else 0.
int16_t KeyValue(Key key) { return (key >= '0' && key <= '9') ? static_cast<int16_t>(key - '0') : 0; }

}  // namespace

WheelOptions NatalWheelOptions(const ProgramState& state) {
  return {state.birthData.personName, state.birthData.birthDateText,
          static_cast<double>(state.settingsTable[WHEEL_ASPECT_ORB])};
}

WheelOptions TransitWheelOptions(const ProgramState& state) {
  return {state.birthData.personName, "  " + JulianDayToDateText(state.time.interestJulianDay),
          static_cast<double>(state.settingsTable[WHEEL_ASPECT_ORB])};
}

DualWheelOptions TransitDualWheelOptions(const ProgramState& state) {
  return {state.birthData.personName, "Natal", "Transits", "for " + JulianDayToDateText(state.time.interestJulianDay),
          true, 1.0};
}

void ShowMainMenu(ProgramState& state, VirtualPc& pc) {
  TextScreen& text = pc.text;
  WindowKit& windows = pc.windows;

  pc.ShowTextScreen();
  text.ResetActiveArea();
  text.Clear();
  text.SetColor(LIGHT_CYAN, BLUE);
  text.Clear();

  // The height of 2 is taken as 3 by the window kit, so the frame covers rows 1 to 3 and the
  // heading on row 2 is its one inner line.
  windows.OpenWindow(1, 25, 2, 32, WindowKit::WindowAttribute(YELLOW, CYAN), 3, 2, MENU_WINDOW_SPEED);
  windows.WriteAt(2, 27, "QUENTHAL'S MIRADONE MENU", WindowKit::WindowAttribute(BLUE, CYAN));

  windows.OpenWindow(5, 16, 3, 50, WindowKit::WindowAttribute(WHITE, RED), 2, 2, MENU_WINDOW_SPEED);
  windows.WriteAt(6, 18, "Please select from the following item numbers:", WindowKit::WindowAttribute(LIGHT_CYAN, RED));

  windows.OpenWindow(9, 1, 13, 71, WindowKit::WindowAttribute(LIGHT_BLUE, LIGHT_GRAY), 3, 2, MENU_WINDOW_SPEED);
  // The window covers rows 9 to 21. Items 0 to 6 go on rows 10 to 16, row 17 stays blank, and
  // items 7 to 9 fill rows 18 to 20, just above the frame.
  for (int item = 0; item <= 6; ++item) {
    windows.WriteAt(10 + item, 4, MENU_ITEMS[item], WindowKit::WindowAttribute(BLACK, LIGHT_GRAY));
  }
  windows.WriteAt(18, 4, MENU_ITEMS[7], WindowKit::WindowAttribute(DARK_GRAY, LIGHT_GRAY));
  windows.WriteAt(19, 4, MENU_ITEMS[8], WindowKit::WindowAttribute(DARK_GRAY, LIGHT_GRAY));
  windows.WriteAt(20, 4, MENU_ITEMS[9], WindowKit::WindowAttribute(BLUE, LIGHT_GRAY));

  text.SetColor(LIGHT_GREEN, BLACK);
  pc.channels.CloseAll();

  state.menuChoice = KeyValue(pc.keyboard.ReadKey());

  // One close for each window opened above, the latest first; change both counts together, or a
  // window stays on the kit's stack.
  for (int k = 0; k < 3; ++k) windows.CloseWindow(-1);
}

MenuOutcome DispatchChoice(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts) {
  switch (state.menuChoice) {
    case 0:
      ShowChartWheel(state, pc, state.natalChart, NatalWheelOptions(state));
      break;
    case 1:
      ShowChartWheel(state, pc, state.transitChart, TransitWheelOptions(state), TRANSIT_WHEEL_NAME);
      break;
    case 2:
      ShowDualWheel(state, pc, state.natalChart, state.transitChart, TransitDualWheelOptions(state));
      break;
    case 3:
      // When the report cannot be opened nothing is printed and the menu comes back.
      if (OpenPrinterReport(state, pc)) PrintAllReports(state, pc, texts);
      break;
    case 4:
      if (OpenFileReport(state, pc)) PrintAllReports(state, pc, texts);
      break;
    case 5:
      OpenScreenReport(state, pc);
      PrintNatalHeader(state, pc);
      PrintPositionTables(state, pc);
      break;
    case 6:
      OpenScreenReport(state, pc);
      ListTransitAspects(state, pc, texts);
      break;
    case 7:
      pc.frontEnd.RunShell(pc);
      break;
    case 8:
      return MenuOutcome::StartOver;
    case 9:
      pc.text.SetColor(YELLOW, BLACK);
      pc.ShowTextScreen();
      pc.text.SetColor(YELLOW, BLACK);
      return MenuOutcome::EndProgram;
    // KeyValue gives 0 to 9, each handled above, so a key press does not lead here; a menuChoice
    // set in another way can.
    default:
      pc.Bell();
      break;
  }
  return MenuOutcome::ShowMenuAgain;
}

MenuOutcome RunMenuLoop(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts) {
  for (;;) {
    MenuOutcome outcome = DispatchChoice(state, pc, texts);
    if (outcome != MenuOutcome::ShowMenuAgain) return outcome;
    pc.channels.CloseAll();
    ShowMainMenu(state, pc);
  }
}

}  // namespace miradone

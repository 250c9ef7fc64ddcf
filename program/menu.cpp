#include "program/menu.h"

#include <cmath>

#include "chart/chart.h"
#include "platform/virtual_pc.h"
#include "reports/reports.h"
#include "wheels/chart_screens.h"

namespace miradone {

namespace {

constexpr int MENU_WINDOW_SPEED = 25;

// The numeric value of the key as a one-character answer: a digit gives its value, anything
// else 0.
int16_t KeyValue(Key key) { return (key >= '0' && key <= '9') ? static_cast<int16_t>(key - '0') : 0; }

void SetWheelPlace(ProgramState& state) {
  state.absLongitude = std::fabs(static_cast<double>(state.birthData.geoLongitude));
  state.absLatitude = std::fabs(static_cast<double>(state.birthData.geoLatitude));
}

}  // namespace

void ShowMainMenu(ProgramState& state, VirtualPc& pc) {
  TextScreen& text = pc.text;
  WindowKit& windows = pc.windows;

  pc.ShowTextScreen();
  text.ResetActiveArea();
  text.Clear();
  text.SetColor(11, 1);
  text.Clear();

  windows.OpenWindow(1, 25, 2, 32, WindowKit::WindowAttribute(14, 3), 3, 2, MENU_WINDOW_SPEED);
  windows.WriteAt(2, 27, "QUENTHAL'S MIRADONE MENU", WindowKit::WindowAttribute(1, 3));

  windows.OpenWindow(5, 16, 3, 50, WindowKit::WindowAttribute(15, 4), 2, 2, MENU_WINDOW_SPEED);
  windows.WriteAt(6, 18, "Please select from the following item numbers:", WindowKit::WindowAttribute(11, 4));

  windows.OpenWindow(9, 1, 13, 71, WindowKit::WindowAttribute(9, 7), 3, 2, MENU_WINDOW_SPEED);
  for (int item = 0; item <= 6; ++item) windows.WriteAt(10 + item, 4, MENU_ITEMS[item], WindowKit::WindowAttribute(0, 7));
  windows.WriteAt(18, 4, MENU_ITEMS[7], WindowKit::WindowAttribute(8, 7));
  windows.WriteAt(19, 4, MENU_ITEMS[8], WindowKit::WindowAttribute(8, 7));
  windows.WriteAt(20, 4, MENU_ITEMS[9], WindowKit::WindowAttribute(1, 7));

  text.SetColor(10, 0);
  pc.channels.CloseAll();

  state.menuChoice = KeyValue(pc.keyboard.ReadKey());

  for (int k = 0; k < 3; ++k) windows.CloseWindow(-1);
}

MenuOutcome DispatchChoice(ProgramState& state, VirtualPc& pc) {
  switch (state.menuChoice) {
    case 0:
      LoadChartForWheel(state, state.natalChart);
      state.wheelDateText = state.birthData.birthDateText;
      SetWheelPlace(state);
      state.chartKind = CHART_NATAL;
      ShowChartWheel(state, pc);
      break;
    case 1:
      LoadChartForWheel(state, state.transitChart);
      SetWheelPlace(state);
      state.chartKind = CHART_TRANSIT;
      ShowChartWheel(state, pc);
      break;
    case 2:
      LoadChartForWheel(state, state.natalChart);
      SetWheelPlace(state);
      state.wheelMode = 1;
      state.ringSelector = 1;
      ShowDualWheel(state, pc);
      break;
    case 3:
      if (OpenPrinterReport(state, pc)) PrintAllReports(state, pc);
      break;
    case 4:
      if (OpenFileReport(state, pc)) PrintAllReports(state, pc);
      break;
    case 5:
      OpenScreenReport(state, pc);
      PrintNatalHeader(state, pc);
      PrintPositionTables(state, pc);
      break;
    case 6:
      OpenScreenReport(state, pc);
      ListTransitAspects(state, pc);
      break;
    case 7:
      pc.frontEnd.RunShell(pc);
      break;
    case 8:
      return MenuOutcome::StartOver;
    case 9:
      pc.text.SetColor(14, 0);
      pc.ShowTextScreen();
      pc.text.SetColor(14, 0);
      return MenuOutcome::EndProgram;
    default:
      pc.Bell();
      break;
  }
  return MenuOutcome::ShowMenuAgain;
}

MenuOutcome RunMenuLoop(ProgramState& state, VirtualPc& pc) {
  for (;;) {
    MenuOutcome outcome = DispatchChoice(state, pc);
    if (outcome != MenuOutcome::ShowMenuAgain) return outcome;
    pc.channels.CloseAll();
    ShowMainMenu(state, pc);
    state.personsFileError = 0;
  }
}

}  // namespace miradone

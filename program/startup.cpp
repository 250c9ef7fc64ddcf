#include "program/startup.h"

#include "chart/chart.h"
#include "program/menu.h"
#include "program/title.h"
#include "persons/entry_form.h"
#include "platform/virtual_pc.h"
#include "reports/interpretation_file.h"

namespace miradone {

namespace {

// Shown while both charts are computed; it stays until the transit list clears the screen.
// The pauses keep it readable; the computation alone takes a few milliseconds.
constexpr int COMPUTING_PAUSE_MS = 300;

void ComputeBothCharts(ProgramState& state, VirtualPc& pc) {
  TextScreen& text = pc.text;
  text.SetColor(LIGHT_RED, BLACK);
  text.SetActiveArea(1, 25);
  text.Clear();
  text.Locate(13, 30);
  text.SetColor(LIGHT_RED, BLACK);
  text.Print("I am computing your:");
  text.Locate(15, 32);
  text.SetColor(BLINK + LIGHT_GREEN, BLACK);
  text.Print("Natal  horoscope");
  pc.Delay(COMPUTING_PAUSE_MS);

  ComputeNatalChart(state, pc);

  text.Locate(15, 32);
  text.SetColor(LIGHT_GREEN, BLACK);
  text.Print("Natal  horoscope");
  text.Locate(16, 36);
  text.SetColor(BLINK + LIGHT_MAGENTA, BLACK);
  text.Print("Transits");
  pc.Delay(COMPUTING_PAUSE_MS);

  ComputeTransitChart(state, TransitStep::FromInterestDate, pc);
}

}  // namespace

void StartProgram(ProgramState& state, VirtualPc& pc) {
  pc.ShowTextScreen();
  pc.text.Clear();
  pc.random.Seed(static_cast<uint32_t>(pc.clock.SecondsSinceMidnight()));
  InitializeState(state);  // the settings

  ShowTitleScreen(pc);
  EnterBirthData(state, pc);
  ComputeBothCharts(state, pc);

  pc.text.SetActiveArea(1, 25);
  state.menuChoice = 6;
}

void RunProgram(ProgramState& state, VirtualPc& pc) {
  // Starting over puts everything back as it was when the program was started.
  const ProgramState initial = state;
  InterpretationTexts texts;
  for (;;) {
    StartProgram(state, pc);
    if (RunMenuLoop(state, pc, texts) == MenuOutcome::EndProgram) return;
    state = initial;
  }
}

}  // namespace miradone

// libFuzzer target: any bytes as NAMES.FIL, whose first record the entry form takes unchecked on
// its first pass; the natal and transit charts are computed from it and shown as the natal data
// report and the natal, transit and dual wheels. Beyond "no crash, no leak, no undefined
// behaviour" every screen must end on exactly the keys a user would press, every computed
// longitude must lie in [0, 360) and every cusp within one turn, and no window or channel may be
// left open.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "program/menu.h"
#include "chart/chart.h"
#include "fuzz_support.h"
#include "persons/entry_form.h"
#include "reports/interpretation_file.h"

namespace {

using namespace miradone;
using fuzz_support::Require;

// Longitudes lie in [0, 360) as the chart promises; the cusps are reduced to one turn as well,
// where a value just below 0 may round to 360. An unchecked record far out of range (a zone of
// 1e11 hours puts the instant beyond any orbit's reach) may give positions that are not numbers,
// which the reports and wheels show with the overflow mark; a record within the form's own ranges
// may not.
bool Plausible(const BirthData& b) {
  return std::fabs(b.timeZone) <= 24 && std::fabs(b.geoLongitude) <= 360 && std::fabs(b.geoLatitude) <= 90 &&
         b.birthTime >= 0 && b.birthTime <= 24;
}

void CheckChart(const Chart& chart, bool plausible, const char* which) {
  const auto inTurn = [plausible](double x, double end, bool endIncluded) {
    if (std::isnan(x)) return !plausible;
    return x >= 0 && (x < end || (endIncluded && x == end));
  };
  for (int k = 1; k <= BODY_COUNT; ++k) Require(inTurn(chart.longitude[k], 360, false), which);
  for (int k = 1; k <= 12; ++k) Require(inTurn(chart.cusp[k], 360, true), which);
}

// One menu item, answered as a user would: `keys` must be used up by the screen and nothing may
// be left open behind it.
void RunItem(ProgramState& state, fuzz_support::FuzzPc& t, InterpretationTexts& texts, int choice,
             const std::string& keys, const char* what) {
  t.fe.Type(keys);
  state.menuChoice = static_cast<int16_t>(choice);
  Require(DispatchChoice(state, t.pc, texts) == MenuOutcome::ShowMenuAgain, what);
  Require(t.fe.KeysLeft() == 0, what);
  Require(t.pc.mode == ScreenMode::Text, what);
  Require(t.pc.windows.OpenCount() == 0, what);
  t.pc.channels.CloseAll();  // as the menu does before it is shown again
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string persons = fuzz_support::WriteScratchFile("NAMES.FIL", data, size);

  fuzz_support::FuzzPc t;
  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = persons;
  const std::size_t descriptors = fuzz_support::OpenDescriptorCount();
  // First pass: the list takes record 1 at once. Enter takes today's date of interest and Enter
  // ends the review; a file without a usable first record asks for a typed name instead.
  t.fe.Type("\n\n");
  try {
    EnterBirthData(state, t.pc);
  } catch (const CtrlBreak&) {
    return 0;  // no record was taken: the form waits for a typed name
  }
  if (t.fe.KeysLeft() != 0) return 0;
  Require(fuzz_support::OpenDescriptorCount() == descriptors, "persons file closed after the form");

  ComputeNatalChart(state, t.pc);
  ComputeTransitChart(state, TransitStep::FromInterestDate, t.pc);
  const bool plausible = Plausible(state.birthData);
  CheckChart(state.natalChart, plausible, "natal chart within one turn");
  CheckChart(state.transitChart, plausible, "transit chart within one turn");

  InterpretationTexts texts;
  RunItem(state, t, texts, 5, "x", "natal data report");
  // A wheel asks for a name that is empty or longer than 26 characters (not bytes: the name is
  // UTF-8).
  const std::size_t nameLength = CharacterCount(state.birthData.personName);
  const std::string wheelKeys = nameLength == 0 || nameLength > 26 ? "NAME\nx" : "x";
  RunItem(state, t, texts, 0, wheelKeys, "natal wheel");
  RunItem(state, t, texts, 1, wheelKeys, "transit wheel");
  RunItem(state, t, texts, 2, "x", "dual wheel");
  return 0;
}

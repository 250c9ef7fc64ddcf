/*
 * Zeroes the whole settings table before storing the four start-up values, so a second call
 * discards any settings changed since.
 */
#include "ground/program_state.h"

namespace miradone {

void LoadSettings(ProgramState& state) {
  state.settingsTable.fill(0);
  state.settingsTable[WHEEL_ASPECT_ORB] = 8;
  state.settingsTable[DEFAULT_PERSON_RECORD] = 1;
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 7;
  state.settingsTable[TRANSIT_JUPITER] = 1;
}

void InitializeState(ProgramState& state) {
  LoadSettings(state);
}

}  // namespace miradone

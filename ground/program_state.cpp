#include "ground/program_state.h"

namespace miradone {

std::string_view ChartSet::HouseSlot(int point) const {
  if (point < 1 || point > POINT_COUNT || housePlacement.size() < HOUSE_PLACEMENT_LENGTH) return {};
  return std::string_view(housePlacement).substr(static_cast<std::size_t>((point - 1) * HOUSE_SLOT_WIDTH),
                                                 HOUSE_SLOT_WIDTH);
}

void LoadSettings(ProgramState& state) {
  state.settingsTable.fill(0);
  state.settingsTable[WHEEL_ASPECT_ORB] = 8;
  state.settingsTable[DEFAULT_PERSON_RECORD] = 1;
  state.settingsTable[PRINTED_TRANSIT_DAYS] = 7;
  state.settingsTable[TRANSIT_JUPITER] = 1;
}

void InitializeState(ProgramState& state) {
  state.currentChart.retrogradeMarks = std::string(BODY_COUNT, ' ');
  state.currentChart.housePlacement = std::string(130, ' ') + "---- --------- -----";
  LoadSettings(state);
}

}  // namespace miradone

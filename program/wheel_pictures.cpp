#include "program/wheel_pictures.h"

#include "ground/text_encoding.h"
#include "platform/graphics_screen.h"
#include "platform/virtual_pc.h"
#include "program/menu.h"
#include "wheels/chart_screens.h"

namespace miradone {

bool DrawMenuWheels(const ProgramState& state, VirtualPc& pc,
                    const std::function<bool(std::string_view name, const GraphicsRecording& recording)>& keep) {
  GraphicsRecording recording;
  pc.graphics.SetRecording(&recording);
  const BirthData& b = state.birthData;
  WheelOptions natal = NatalWheelOptions(state);
  if (b.personName.empty() || CharacterCount(b.personName) > WHEEL_NAME_LIMIT) natal.name.clear();
  WheelOptions transit = TransitWheelOptions(state);
  transit.name = TRANSIT_WHEEL_NAME;
  pc.ShowGraphicsScreen();
  bool kept = false;
  DrawChartWheel(pc, b, state.natalChart, natal);
  if (keep("natal", recording)) {
    DrawChartWheel(pc, b, state.transitChart, transit);
    if (keep("transit", recording)) {
      DrawDualWheel(pc, state.natalChart, state.transitChart, TransitDualWheelOptions(state));
      kept = keep("dual", recording);
    }
  }
  pc.graphics.SetRecording(nullptr);
  return kept;
}

}  // namespace miradone

/*
 * Draws three chart wheels in turn on one graphics screen and hands control to the caller's `keep`
 * after each, before the next is drawn. The recording is attached first, so that it is in place
 * for the first wheel.
 */
#include "program/wheel_pictures.h"

#include "ground/text_encoding.h"
#include "platform/graphics_screen.h"
#include "platform/virtual_pc.h"
#include "program/menu.h"
#include "wheels/chart_screens.h"

namespace miradone {

bool DrawMenuWheels(const ProgramState& state, VirtualPc& pc, GraphicsRecording* recording,
                    const std::function<bool(std::string_view name)>& keep) {
  pc.graphics.SetRecording(recording);
  const BirthData& b = state.birthData;
  WheelOptions natal = NatalWheelOptions(state);
  // Only the wheel's options lose the name, the state keeps it; the limit counts characters, not
  // bytes.
  if (b.personName.empty() || CharacterCount(b.personName) > WHEEL_NAME_LIMIT) natal.name.clear();
  WheelOptions transit = TransitWheelOptions(state);
  transit.name = TRANSIT_WHEEL_NAME;
  pc.ShowGraphicsScreen();
  DrawChartWheel(pc, b, state.natalChart, natal);
  if (!keep("natal")) return false;
  DrawChartWheel(pc, b, state.transitChart, transit);
  if (!keep("transit")) return false;
  DrawDualWheel(pc, state.natalChart, state.transitChart, TransitDualWheelOptions(state));
  return keep("dual");
}

}  // namespace miradone

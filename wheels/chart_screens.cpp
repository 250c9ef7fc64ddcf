#include "wheels/chart_screens.h"

namespace miradone {

// The screens are filled in as the frame, rings and aspect list land.
void ShowChartWheel(ProgramState&, VirtualPc&) {}
void ShowDualWheel(ProgramState&, VirtualPc&) {}
void WaitAndLeaveGraphics(ProgramState&, VirtualPc&) {}

}  // namespace miradone

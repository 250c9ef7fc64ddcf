// The three wheels of the menu as pictures of their own, drawn as the export writes them.
#pragma once

#include <functional>
#include <string_view>

#include "ground/program_state.h"

namespace miradone {

struct VirtualPc;
struct GraphicsRecording;

// Draws the natal, transit and dual wheels of the current charts on `pc`'s graphics screen, one
// after the other, each recorded in `recording` when there is one; `keep` is called after each
// with the picture's name ("natal", "transit", "dual"), and a false answer stops. A name the wheel
// would ask for is left empty. Returns whether every `keep` answered true; the recording is
// left set.
bool DrawMenuWheels(const ProgramState& state, VirtualPc& pc, GraphicsRecording* recording,
                    const std::function<bool(std::string_view name)>& keep);

}  // namespace miradone

// Where the program's data files are read from.
#pragma once

#include <string>

#include "core/chart_state.h"

namespace miradone {

// The path to open for an interpretation file such as "SUN.TXT": the file in the current
// directory when it is there, else the one in interpretationDirectory (or, when that is empty,
// the installed data directory, or the source tree's data/ when the program runs from the build
// tree). When no copy exists the name itself is returned, so opening it reports the missing file.
std::string InterpretationFilePath(const ProgramState& state, const std::string& fileName);

}  // namespace miradone

#include "engine/planets.h"

namespace miradone {

// Placeholder until the engine lands.
void ComputeBodyPositions(ProgramState&) {}

}  // namespace miradone

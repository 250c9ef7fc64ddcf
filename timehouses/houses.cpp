#include "timehouses/houses.h"

namespace miradone {

// Placeholder until the house computation lands.
void ComputeAngles(ProgramState&) {}
void ComputeHouseCusps(ProgramState&) {}

}  // namespace miradone

#include "timehouses/placement.h"

namespace miradone {

// Placeholder until the placement lands.
void PlaceBodiesInHouses(ProgramState&) {}

}  // namespace miradone

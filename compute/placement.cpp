#include "compute/placement.h"

#include "compute/angles.h"

namespace miradone {

SignPosition SplitLongitude(double longitude) {
  if (longitude < 0 || longitude >= 360) {
    longitude = Normalize360(longitude);
    if (longitude >= 360) longitude = 0;
  }
  SignPosition p;
  const double d = Int(longitude);
  p.signNumber = Int(d / 30) + 1;
  p.signDegree = Int(Round2((d / 30 - Int(d / 30)) * 30));
  p.signMinute = Int((longitude - d) * 60 + 0.5);
  if (p.signMinute >= 60) p.signMinute = 59;
  return p;
}

void PlaceBodiesInHouses(ProgramState& state) {
  ChartSet& chart = state.currentChart;
  std::string& text = chart.housePlacement;
  if (text.size() < HOUSE_PLACEMENT_LENGTH) text.resize(HOUSE_PLACEMENT_LENGTH, ' ');
  for (int j = 1; j <= BODY_COUNT; ++j) {
    const std::size_t slot = static_cast<std::size_t>(HOUSE_SLOT_WIDTH * (j - 1));
    text.replace(slot + 4, 6, " HOUSE");
    // The last house that holds the body names it (a malformed cusp list may give several, or
    // none: then the slot keeps its ordinal).
    const double l = chart.longitude[j];
    for (int i = 12; i >= 1; --i) {
      const int next = i == 12 ? 1 : i + 1;
      const double a = chart.cusp[i];
      const double b = chart.cusp[next];
      const bool inHouse = a > b ? ((l >= a && l < 360) || (l < b && l >= 0)) : (l >= a && l < b);
      if (inHouse) {
        text.replace(slot, 4, HouseOrdinal(i));
        break;
      }
    }
  }
}

}  // namespace miradone

// The text files of the charts of two persons and of moved charts: synastry, secondary
// progressions and the solar and lunar returns. UTF-8 text with the report's CR LF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/moved_charts.h"
#include "ground/chart_data.h"
#include "ground/program_state.h"

namespace miradone {

// An aspect between a body of one fixed chart and a body of another, within the transit list's
// orb of 1 degree. Two fixed charts do not move: there is no applying or separating.
struct PairAspect {
  int first = 0, aspect = NO_ASPECT, second = 0;
  double orb = 0;       // |separation - exact angle|, rounded to a tenth of a degree
  std::string orbText;  // as printed ("0.3")
  bool exact = false;   // the orb rounds to 0.0
};
// Every aspect of first's bodies to second's, all 10 x 10 pairs, a body with its own place in
// the other chart included; in the report's order of the bodies (Sun, Moon, Mercury .. Pluto),
// first's body outside, second's inside.
std::vector<PairAspect> ListPairAspects(const Chart& first, const Chart& second);
// The aspect line without indentation: "SUN Square MOON (0.3 degree)", "SUN Conjunct SUN (0.0
// degree exact)".
std::string PairAspectLineText(const PairAspect& aspect);

// "14 JUL 1972" and "14 JUL 1972 03:20:00".
std::string ClockDateText(const CalendarDate& date);
std::string ClockTimeText(const ClockTime& clock);

// synastry.txt: both persons' birth data and positions, then first's bodies' aspects to second's.
std::string SynastryText(const BirthData& first, const Chart& firstChart, const BirthData& second,
                         const Chart& secondChart);

// progressed.txt: the date of interest and age, the progressed instant, the solar arc, the
// progressed positions and cusps, and the progressed bodies' aspects to the natal ones.
std::string ProgressedText(const BirthData& birth, const Chart& natal, const ProgressedChart& progressed);

// solar-return.txt and lunar-return.txt: the title ("SOLAR RETURN 2024"), the natal longitude
// returned to, the instant in UT and local time, the place, the positions and cusps.
std::string ReturnText(std::string_view title, const BirthData& birth, int point, const Chart& natal,
                       const Chart& chart, const ReturnPlace& where);

}  // namespace miradone

// The natal data report: the birth data and the natal and transit position tables.
#include <cmath>

#include "ground/number_format.h"
#include "platform/virtual_pc.h"
#include "compute/civil_time.h"
#include "reports/report_channel.h"
#include "reports/reports.h"
#include "compute/angles.h"
#include "compute/placement.h"

namespace miradone {

void PrintNatalHeader(const ProgramState& state, VirtualPc& pc) {
  ReportChannel out(state, pc);
  const BirthData& birth = state.birthData;
  out.SetColor(WHITE, BLACK);
  out.ClearScreen();
  out.Write(birth.personName);
  out.AdvanceToColumn(36);
  out.Write(birth.birthDateText);
  out.AdvanceToColumn(69 - static_cast<int>(birth.gmtAmPm.size()));
  out.Write("GMT =");
  out.WriteNumber("##.##", birth.gmtTime);
  out.Write(" ");
  out.Write(birth.gmtAmPm);
  out.EndLine();

  out.SetColor(LIGHT_CYAN, BLACK);
  out.WriteNumber("##.##", birth.birthTime);
  out.Write(" ");
  out.Write(birth.birthAmPm);
  out.AdvanceToColumn(35);
  out.WriteNumber("###.##", birth.geoLatitude);
  out.Write(" ");
  out.Write(birth.geoLatitudeSide);
  // A longitude of 100 degrees or more east needs one place more than "###.##" holds. It is
  // written without the overflow mark and one column earlier, so that the line still ends by
  // column 79 and does not wrap on the screen.
  std::string longitude = FormatFixed("###.##", birth.geoLongitude);
  int longitudeColumn = 69;
  if (!longitude.empty() && longitude.front() == '%') {
    longitude.erase(0, 1);
    longitudeColumn -= static_cast<int>(longitude.size()) - 6;
  }
  out.AdvanceToColumn(longitudeColumn);
  out.Write(longitude);
  out.Write(" ");
  out.Write(birth.geoLongitudeSide);
  out.EndLine();
}

void PrintPositionTables(const ProgramState& state, VirtualPc& pc) {
  ReportChannel out(state, pc);

  out.EndLine();
  out.SetColor(LIGHT_GREEN, BLACK);
  out.Write("Natal positions");
  out.EndLine();
  PrintPositionColumn(state, pc, state.natalChart);

  if (!out.OnScreen()) out.EndLine();
  out.Locate(4, 36);
  out.SetColor(LIGHT_GREEN, BLACK);
  out.Write("Transit Positions");
  out.Write(" (");
  out.Write(JulianDayToDateText(state.time.interestJulianDay));
  out.Write(")");
  out.EndLine();

  out.SetColor(YELLOW, BLACK);
  out.EndLine();
  for (int row = 0; row < BODY_COUNT; ++row) {
    out.Locate(6 + row, 36);
    PrintPositionLine(state, pc, state.transitChart, REPORT_ORDER[row]);
  }
  if (state.natalChart.housesApproximate || state.transitChart.housesApproximate) {
    // Above the polar circle some ecliptic degrees never rise or set: say so instead of showing
    // approximate houses as if they were exact.
    if (!out.OnScreen()) out.EndLine();
    out.Locate(17, 1);
    out.SetColor(LIGHT_RED, BLACK);
    for (std::string_view line : HIGH_LATITUDE_NOTE) {
      out.Write(line);
      out.EndLine();
    }
  }

  if (out.OnScreen()) {
    WaitForKey(pc);
    out.ClearScreen();
  }
}

void PrintPositionColumn(const ProgramState& state, VirtualPc& pc, const Chart& chart) {
  ReportChannel out(state, pc);
  out.SetColor(YELLOW, BLACK);
  out.EndLine();
  for (const int point : REPORT_ORDER) PrintPositionLine(state, pc, chart, point);
}

void PrintPositionLine(const ProgramState& state, VirtualPc& pc, const Chart& chart, int point) {
  ReportChannel out(state, pc);
  PrintSignPosition(state, pc, chart.longitude[static_cast<std::size_t>(point)]);
  out.Write("   ");
  out.Write(PointLabel(point));
  out.Write(chart.retrograde[static_cast<std::size_t>(point)] ? "R" : " ");
  out.EndLine();
}

void PrintSignPosition(const ProgramState& state, VirtualPc& pc, double longitude) {
  ReportChannel(state, pc).Write(SignPositionText(longitude));
}

std::string SignPositionText(double longitude) {
  const SignPosition position = SplitLongitude(longitude);
  // A longitude that is not a number has no sign; its degrees and minutes show the overflow mark.
  const std::string_view sign =
      std::isfinite(position.signNumber) ? SignAbbreviation(static_cast<int>(position.signNumber)) : "";
  return FormatFixed("##", position.signDegree) + " " + std::string(sign) + " " + FormatFixed("##", position.signMinute);
}

}  // namespace miradone

#include "wheels/chart_screens.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "ground/blanks.h"
#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "platform/virtual_pc.h"
#include "compute/houses.h"
#include "wheels/aspect_list.h"
#include "wheels/frame.h"
#include "wheels/glyphs.h"
#include "wheels/rings.h"
#include "wheels/wheel_description.h"

namespace miradone {

namespace {

constexpr int TEXT_ROWS = 60, TEXT_COLUMNS = 80;

// A number in a fixed format such as "##.##"; a number too wide for the field (a zone of -10
// in "##.#") is written whole, one column wider, without the overflow mark.
std::string Fixed(std::string_view format, double value) {
  std::string text = FormatFixed(format, value);
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return text;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view FirstLetter(const std::string& s) { return std::string_view(s).substr(0, 1); }

void EnterGraphics(VirtualPc& pc) {
  pc.text.ResetActiveArea();
  pc.text.Clear();
  pc.ShowGraphicsScreen();
  pc.graphics.Clear();
}

void PrepareGlyphsOnce(const ProgramState& state, VirtualPc& pc) {
  if (state.wheel.glyphsReady) return;
  pc.graphics.SetColor(YELLOW);
  PrepareGlyphs(pc);
}

// One line typed on the graphics screen after "? " at text row `row`: echoed in the current
// colour, Backspace edits, Enter ends. The line stops growing at the screen's right edge.
std::string ReadGraphicsLine(VirtualPc& pc, int row) {
  const std::size_t room = TEXT_COLUMNS - 2;
  pc.graphics.Text8(row, 1, "? " + std::string(room, ' '));
  std::string line;
  for (;;) {
    const Key key = pc.keyboard.ReadKey();
    if (key == KEY_ENTER) break;
    if (key == KEY_BACKSPACE) {
      if (!line.empty()) {
        line.pop_back();
        pc.graphics.Text8(row, static_cast<int>(line.size()) + 3, " ");
      }
      continue;
    }
    if (key >= 32 && key <= 255 && line.size() < room) {
      line.push_back(static_cast<char>(key));
      pc.graphics.Text8(row, static_cast<int>(line.size()) + 2, std::string(1, static_cast<char>(key)));
    }
  }
  return line;
}

// Asks for the name until an answer of 26 characters or fewer; an answer with a comma is
// refused with "Redo from start" as the standard line reader does.
std::string AskWheelName(VirtualPc& pc) {
  for (;;) {
    pc.graphics.SetColor(YELLOW);
    pc.graphics.Text8(25, 10, "Enter person's NAME using 26 letters or less");
    pc.graphics.SetColor(LIGHT_RED);
    int row = 27;
    std::string answer;
    for (;;) {
      answer = std::string(TrimBlanks(ReadGraphicsLine(pc, row)));
      if (answer.find(',') == std::string::npos) break;
      row = row + 1 < TEXT_ROWS ? row + 1 : 27;
      pc.graphics.Text8(row, 1, "Redo from start");
      row = row + 1 < TEXT_ROWS ? row + 1 : 27;
    }
    if (answer.size() <= WHEEL_NAME_LIMIT) return Cp437ToUtf8(answer);
    pc.graphics.Clear();
  }
}

void WriteSingleWheelHeader(VirtualPc& pc, const BirthData& birth, const Chart& chart, const WheelOptions& options) {
  GraphicsScreen& g = pc.graphics;

  g.SetColor(LIGHT_CYAN);
  const std::string name = ScreenText(options.name);
  const int length = static_cast<int>(name.size());
  g.Text8(25, 41 - static_cast<int>(length / 2.0 + 0.5), name);

  g.SetColor(YELLOW);
  g.Text8(28, 35, options.dateText);

  g.SetColor(LIGHT_RED);
  g.Text8(30, 33, Fixed("##.##", birth.birthTime) + " " + Lower(birth.birthAmPm));
  g.Text8(30, 35, ":");
  g.Text8(30, 43, "(" + Fixed("##.#", birth.timeZone) + ")");

  g.SetColor(LIGHT_GREEN);
  g.Text8(32, 34, SiderealTimeText(chart.angles));

  g.SetColor(LIGHT_MAGENTA);
  const double absLongitude = std::fabs(static_cast<double>(birth.geoLongitude));
  const double absLatitude = std::fabs(static_cast<double>(birth.geoLatitude));
  const bool wide = absLongitude >= 100;
  const std::string longitude = wide ? Fixed("###.##", absLongitude) + "," : Fixed("##.##", absLongitude) + ", ";
  g.Text8(34, 35, longitude + Fixed("##.##", absLatitude));
  g.Text8(34, wide ? 38 : 37, FirstLetter(birth.geoLongitudeSide));
  g.Text8(34, 44, FirstLetter(birth.geoLatitudeSide));

  g.SetColor(LIGHT_CYAN);
  g.Text8(36, 32, "Tropical  Placidus");
}

void WriteDualWheelTexts(VirtualPc& pc, const DualWheelOptions& options) {
  GraphicsScreen& g = pc.graphics;
  g.SetColor(WHITE);
  g.Text8(1, 20, "Outer = " + options.outerLabel);
  g.Text8(1, 50, "Inner = " + options.innerLabel);
  g.Text8(3, 55, options.dateText);
  // The name ends at the screen edge: the row holds 29 characters from column 52.
  g.Text8(59, 52, ScreenText(options.name).substr(0, TEXT_COLUMNS - 52 + 1));
}

// Approximate Placidus cusps (a latitude above the polar circle) are said in the bottom-left
// corner, on the last text row beside the aspect list's left column (pixels 14 to 40 across,
// its 46th line reaching row 472) and below the outer circle.
void NoteApproximateHouses(VirtualPc& pc, const Chart& chart) {
  if (chart.housesApproximate) pc.graphics.Text8(60, 7, APPROXIMATE_HOUSES_NOTE, LIGHT_RED);
}

}  // namespace

void DrawChartWheel(VirtualPc& pc, const BirthData& birth, const Chart& chart, const WheelOptions& options) {
  pc.graphics.Clear();
  WriteSingleWheelHeader(pc, birth, chart, options);
  pc.graphics.SetColor(WHITE);
  DrawSingleFrame(pc);
  const WheelGeometry geometry = ComputeWheelGeometry(chart);
  DrawCuspLabels(pc, geometry);
  PlaceRing(pc, OUTER_RING, ChartRingEntries(chart), geometry);
  DrawAspectList(pc, ListWheelAspects(chart, options.orb), AspectPairs::WithinChart, AspectListTitle::Aspects);
  NoteApproximateHouses(pc, chart);
  pc.graphics.SetDescription("Chart wheel" + (options.name.empty() ? std::string() : " of " + options.name) + ", " +
                             options.dateText + ": " + DescribeChart(chart));
}

void DrawDualWheel(VirtualPc& pc, const Chart& outer, const Chart& inner, const DualWheelOptions& options) {
  pc.graphics.Clear();
  pc.graphics.SetColor(WHITE);
  DrawDualFrame(pc);
  const WheelGeometry geometry = ComputeWheelGeometry(outer);
  DrawCuspLabels(pc, geometry);
  PlaceRing(pc, OUTER_RING, ChartRingEntries(outer), geometry);
  PlaceRing(pc, INNER_RING, InnerRingEntries(inner, outer), geometry);
  WriteDualWheelTexts(pc, options);
  DrawAspectList(pc, ListDualWheelAspects(outer, inner, options.orb), AspectPairs::BetweenRings,
                 options.transitAspectsTitle ? AspectListTitle::TransitAspectsToNatal : AspectListTitle::None);
  NoteApproximateHouses(pc, outer);
  pc.graphics.SetDescription("Dual chart wheel" + (options.name.empty() ? std::string() : " of " + options.name) + " " +
                             options.dateText + ". Outer ring, " + options.outerLabel + ": " + DescribeChart(outer) +
                             " Inner ring, " + options.innerLabel + ": " + DescribeChart(inner));
}

void ShowChartWheel(ProgramState& state, VirtualPc& pc, const Chart& chart, WheelOptions options,
                    const std::string& fixedName) {
  EnterGraphics(pc);
  PrepareGlyphsOnce(state, pc);
  pc.graphics.Clear();
  if (options.name.empty() || CharacterCount(options.name) > WHEEL_NAME_LIMIT) options.name = AskWheelName(pc);
  state.wheel.glyphsReady = true;
  if (!fixedName.empty()) options.name = fixedName;
  DrawChartWheel(pc, state.birthData, chart, options);
  WaitAndLeaveGraphics(pc);
}

void ShowDualWheel(ProgramState& state, VirtualPc& pc, const Chart& outer, const Chart& inner,
                   const DualWheelOptions& options) {
  EnterGraphics(pc);
  PrepareGlyphsOnce(state, pc);
  state.wheel.glyphsReady = true;
  DrawDualWheel(pc, outer, inner, options);
  WaitAndLeaveGraphics(pc);
}

void WaitAndLeaveGraphics(VirtualPc& pc) {
  pc.keyboard.ReadAnyKey();
  pc.ShowTextScreen();
  pc.text.ResetActiveArea();
  pc.text.Clear();
}

}  // namespace miradone

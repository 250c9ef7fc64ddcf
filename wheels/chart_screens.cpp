#include "wheels/chart_screens.h"

#include <cctype>
#include <string>
#include <string_view>

#include "ground/blanks.h"
#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "platform/virtual_pc.h"
#include "compute/civil_time.h"
#include "wheels/aspect_list.h"
#include "wheels/frame.h"
#include "wheels/glyphs.h"
#include "wheels/rings.h"

namespace miradone {

namespace {

constexpr std::size_t WHEEL_NAME_LIMIT = 26;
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

void PrepareGlyphsOnce(ProgramState& state, VirtualPc& pc) {
  if (state.wheel.glyphsReady != 0) return;
  pc.graphics.SetColor(YELLOW);
  PrepareGlyphs(state, pc);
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
void AskWheelName(ProgramState& state, VirtualPc& pc) {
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
    if (answer.size() <= WHEEL_NAME_LIMIT) {
      state.wheel.wheelName = Cp437ToUtf8(answer);
      return;
    }
    pc.graphics.Clear();
  }
}

void WriteSingleWheelHeader(ProgramState& state, VirtualPc& pc) {
  GraphicsScreen& g = pc.graphics;
  const BirthData& birth = state.birthData;

  g.SetColor(LIGHT_CYAN);
  const std::string name = ScreenText(state.wheel.wheelName);
  const int length = static_cast<int>(name.size());
  g.Text8(25, 41 - static_cast<int>(length / 2.0 + 0.5), name);

  g.SetColor(YELLOW);
  if (state.chartKind == CHART_TRANSIT) {
    state.time.transitDateText = JulianDayToDateText(state.time.interestJulianDay);
    g.Text8(28, 35, "  " + state.time.transitDateText);
  } else {
    g.Text8(28, 35, state.wheel.wheelDateText);
  }

  g.SetColor(LIGHT_RED);
  g.Text8(30, 33, Fixed("##.##", birth.birthTime) + " " + Lower(birth.birthAmPm));
  g.Text8(30, 35, ":");
  g.Text8(30, 43, "(" + Fixed("##.#", birth.timeZone) + ")");

  g.SetColor(LIGHT_GREEN);
  g.Text8(32, 34, state.currentChart.siderealTimeText);

  g.SetColor(LIGHT_MAGENTA);
  const bool wide = state.houses.absLongitude >= 100;
  const std::string longitude =
      wide ? Fixed("###.##", state.houses.absLongitude) + "," : Fixed("##.##", state.houses.absLongitude) + ", ";
  g.Text8(34, 35, longitude + Fixed("##.##", state.houses.absLatitude));
  g.Text8(34, wide ? 38 : 37, FirstLetter(birth.geoLongitudeSide));
  g.Text8(34, 44, FirstLetter(birth.geoLatitudeSide));

  g.SetColor(LIGHT_CYAN);
  g.Text8(36, 32, "Tropical  Placidus");
}

void WriteDualWheelTexts(ProgramState& state, VirtualPc& pc) {
  GraphicsScreen& g = pc.graphics;
  g.SetColor(WHITE);
  g.Text8(1, 20, "Outer = " + state.wheel.outerRingLabel);
  g.Text8(1, 50, "Inner = " + state.wheel.innerRingLabel);
  state.time.transitDateText = JulianDayToDateText(state.time.interestJulianDay);
  g.Text8(3, 55, "for " + state.time.transitDateText);
  // The name ends at the screen edge: the row holds 29 characters from column 52.
  g.Text8(59, 52, ScreenText(state.wheel.wheelName).substr(0, TEXT_COLUMNS - 52 + 1));
}

// Approximate Placidus cusps (a latitude above the polar circle) are said in the bottom-left
// corner, on the last text row beside the aspect list's left column (pixels 14 to 40 across,
// its 46th line reaching row 472) and below the outer circle.
void NoteApproximateHouses(const ProgramState& state, VirtualPc& pc) {
  if (state.currentChart.cuspsUndefined) pc.graphics.Text8(60, 7, APPROXIMATE_HOUSES_NOTE, 12);
}

}  // namespace

void ShowChartWheel(ProgramState& state, VirtualPc& pc) {
  EnterGraphics(pc);
  state.wheel.wheelMode = 0;
  PrepareGlyphsOnce(state, pc);
  pc.graphics.Clear();
  state.wheel.wheelName = state.birthData.personName;
  if (state.wheel.wheelName.empty() || CharacterCount(state.wheel.wheelName) > WHEEL_NAME_LIMIT) AskWheelName(state, pc);
  pc.graphics.Clear();
  state.wheel.glyphsReady = 1;
  if (state.menuChoice == 1 && state.chartKind == CHART_TRANSIT) state.wheel.wheelName = "TRANSITS";
  WriteSingleWheelHeader(state, pc);
  pc.graphics.SetColor(WHITE);
  DrawSingleFrame(state, pc);
  ComputeHouseWidths(state);
  DrawCuspLabels(state, pc);
  PlaceRing(state, pc);
  DrawAspectList(state, pc);
  NoteApproximateHouses(state, pc);
  WaitAndLeaveGraphics(state, pc);
}

void ShowDualWheel(ProgramState& state, VirtualPc& pc) {
  EnterGraphics(pc);
  PrepareGlyphsOnce(state, pc);
  pc.graphics.Clear();
  state.wheel.wheelName = state.birthData.personName;
  pc.graphics.SetColor(WHITE);
  state.wheel.glyphsReady = 1;
  PrepareDualWheel(state, pc);
  PlaceRing(state, pc);
  state.wheel.ringSelector = 0;
  PlaceRing(state, pc);
  WriteDualWheelTexts(state, pc);
  DrawAspectList(state, pc);
  NoteApproximateHouses(state, pc);
  WaitAndLeaveGraphics(state, pc);
}

void WaitAndLeaveGraphics(ProgramState&, VirtualPc& pc) {
  pc.keyboard.ReadKey();
  pc.ShowTextScreen();
  pc.text.ResetActiveArea();
  pc.text.Clear();
}

}  // namespace miradone

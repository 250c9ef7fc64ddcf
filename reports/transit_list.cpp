// The transit list: aspects of the transiting Sun to Jupiter with the natal bodies, day by day,
// each with its interpretation from the transiting planet's file.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "compute/civil_time.h"
#include "platform/virtual_pc.h"
#include "ground/blanks.h"
#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "reports/interpretation_file.h"
#include "reports/report_channel.h"
#include "reports/reports.h"

namespace miradone {

namespace {

// Interpretation file of each transiting point.
constexpr std::string_view INTERPRETATION_FILES[] = {"", "SUN.TXT", "MERCURY.TXT", "VENUS.TXT", "MARS.TXT",
                                                     "JUPITER.TXT"};

constexpr std::string_view HEADING = "TRANSITING PLANET ASPECTS TO NATAL PLANETS";
constexpr std::string_view PROMPT = "Hit 'M' for more dates OR any key to continue";
constexpr std::string_view PAGE_PROMPT = "Hit any key for the rest of the text";

// The text window (frame from row 7, n lines end it at row n + 8; text from column 6 to the
// frame at column 78) holds this many lines with its frame above the prompt window on rows 22
// to 24, which is opened over the text window's shadow row; longer texts are shown in pages.
constexpr std::size_t WINDOW_TEXT_LINES = 13;
constexpr std::size_t WINDOW_TEXT_WIDTH = 72;

// Lines as the window shows them: leading blanks removed, lines wider than the window broken at
// the last blank that fits (or cut when there is none).
std::vector<std::string> WrapForWindow(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    std::string_view rest = TrimLeadingBlanks(line);
    while (rest.size() > WINDOW_TEXT_WIDTH) {
      std::size_t cut = rest.substr(0, WINDOW_TEXT_WIDTH + 1).find_last_of(' ');
      if (cut == std::string_view::npos || cut == 0) cut = WINDOW_TEXT_WIDTH;
      shown.emplace_back(TrimTrailingBlanks(rest.substr(0, cut)));
      rest = TrimLeadingBlanks(rest.substr(cut));
    }
    shown.emplace_back(rest);
  }
  return shown;
}

// The heading window and the day's date above the aspect line.
void ShowHeading(VirtualPc& pc, ReportChannel& out, const std::string& dateText) {
  pc.windows.OpenWindow(1, 17, 2, 46, WindowKit::WindowAttribute(YELLOW, GREEN), 2, 2, 10);
  pc.windows.WriteAt(2, 19, HEADING, WindowKit::WindowAttribute(BLACK, GREEN));
  out.SetColor(WHITE, BLUE);
  out.Locate(4, 6);
  out.Write(dateText);
  out.EndLine();
  out.EndLine();
  out.SetColor(LIGHT_CYAN, BLUE);
  out.Locate(6, 6);
}

// The text window and the prompt; returns the key pressed at the last page and closes the
// text, prompt and heading windows.
Key ShowTextWindows(VirtualPc& pc, const std::vector<std::string>& lines) {
  std::vector<std::string> onScreen;
  for (const std::string& line : lines) onScreen.push_back(ScreenText(line));
  const std::vector<std::string> shown = WrapForWindow(onScreen);
  std::size_t first = 0;
  for (;;) {
    const std::size_t count = std::min(WINDOW_TEXT_LINES, shown.size() - first);
    const bool lastPage = first + count >= shown.size();
    pc.windows.OpenWindow(7, 3, static_cast<int>(count) + 2, 76, WindowKit::WindowAttribute(MAGENTA, LIGHT_GRAY),
                          2, 2, 10);
    for (std::size_t k = 1; k <= count; ++k) {
      pc.windows.WriteAt(7 + static_cast<int>(k), 6, shown[first + k - 1],
                         WindowKit::WindowAttribute(BLACK, LIGHT_GRAY));
    }
    pc.windows.OpenWindow(22, 16, 2, 49, WindowKit::WindowAttribute(LIGHT_GRAY, RED), 2, 2, 10);
    pc.windows.WriteAt(23, 18, lastPage ? PROMPT : PAGE_PROMPT, WindowKit::WindowAttribute(WHITE, RED));
    const Key key = pc.keyboard.ReadAnyKey();  // M for more dates, any other key goes on
    pc.windows.CloseWindow(-1);
    pc.windows.CloseWindow(-1);
    if (lastPage) {
      pc.windows.CloseWindow(-1);
      return key;
    }
    first += count;
  }
}

// The aspect line: label, aspect, label, the orb and the motion word padded to a fixed width.
void WriteAspectLine(ReportChannel& out, const TransitListAspect& aspect) {
  out.SetColor(LIGHT_CYAN, BLUE);
  out.Locate(6, 1);
  out.AdvanceToColumn(6);
  out.Write(AspectLineText(aspect));
  out.Write(std::string(20 - aspect.motion.size(), ' '));
  out.EndLine();
}

// Shows the interpretation of one aspect; on the screen waits for a key and records it in lastKey.
void ShowInterpretation(VirtualPc& pc, ReportChannel& out, const TransitListDay& day, const TransitListAspect& aspect,
                        Key& lastKey) {
  const AspectInterpretation& text = aspect.interpretation;
  // An empty file: the disk or printer report passes the pair by; the screen says so and stops
  // for a key as for any other text it cannot show.
  if (text.emptyFile && !out.OnScreen()) return;

  if (out.OnScreen()) {
    ShowHeading(pc, out, day.dateText);
  } else if (text.found) {
    for (const std::string& line : text.lines) {
      out.Write(line);
      out.EndLine();
    }
  } else {
    out.Write(text.notice);
    out.EndLine();
  }
  out.EndLine();

  if (out.OnScreen()) lastKey = ShowTextWindows(pc, text.found ? text.lines : std::vector<std::string>{text.notice});
}

constexpr int MAX_DAYS_WITHOUT_ASPECT = 366;

void ShowNoAspectFound(VirtualPc& pc, const std::string& dateText) {
  pc.windows.OpenWindow(10, 16, 3, 49, WindowKit::WindowAttribute(LIGHT_GRAY, RED), 2, 2, 10);
  pc.windows.WriteAt(11, 18, "No aspect found for a year up to " + dateText,
                     WindowKit::WindowAttribute(WHITE, RED));
  WaitForKey(pc);
  pc.windows.CloseWindow(-1);
}

bool IsMoreKey(Key key) { return key == 'M' || key == 'm'; }

}  // namespace

AspectInterpretation InterpretAspect(InterpretationTexts& texts, const std::string& directory, int transitingPoint,
                                     int aspect, int natalPoint) {
  const std::string fileName(INTERPRETATION_FILES[transitingPoint]);
  AspectInterpretation text;
  text.key = InterpretationKey(transitingPoint, aspect, natalPoint);
  const std::string& key = text.key;
  InterpretationLookup lookup = texts.LookUp(fileName, directory, key);
  using Outcome = InterpretationLookup::Outcome;
  switch (lookup.outcome) {
    case Outcome::Text:
      text.found = true;
      text.lines = std::move(lookup.text);
      break;
    case Outcome::EmptyFile:
      text.emptyFile = true;
      text.notice = "No interpretation: the file " + fileName + " is empty.";
      break;
    case Outcome::NoKey:
      text.notice = "No interpretation of " + key + " in " + fileName + ".";
      break;
    case Outcome::NotFound:
      text.notice = "No interpretation: the file " + fileName + " was not found.";
      break;
    case Outcome::Unreadable:
      text.notice = "No interpretation: " + lookup.error;
      break;
  }
  return text;
}

TransitListOptions TransitListOptionsOf(const ProgramState& state) {
  return {state.settingsTable[TRANSIT_JUPITER] != 0, state.reports.interpretationDirectory};
}

int ReportTransitDays(const ProgramState& state) {
  return std::max(1, static_cast<int>(std::nearbyint(state.settingsTable[PRINTED_TRANSIT_DAYS])));
}

namespace {
// The last transiting planet of the list.
int LastTransiting(const TransitListOptions& options) { return options.withJupiter ? JUPITER : MARS; }

TransitListDay ListDay(const Chart& natal, const Chart& transit, const TransitListOptions& options,
                       InterpretationTexts& texts) {
  TransitListDay day;
  day.transit = transit;
  day.dateText = JulianDayToDateText(transit.julianDayNumber);
  for (int t = SUN; t <= LastTransiting(options); ++t) {
    for (int n = 1; n <= BODY_COUNT; ++n) {
      const double transiting = transit.longitude[static_cast<std::size_t>(t)];
      const double natalLongitude = natal.longitude[static_cast<std::size_t>(n)];
      const TransitAspect found =
          ClassifyTransitAspect(std::fabs(transiting - natalLongitude), transiting - natalLongitude);
      if (found.aspect == NO_ASPECT) continue;
      TransitListAspect& a = day.aspects.emplace_back();
      a.transiting = t;
      a.natal = n;
      a.aspect = found.aspect;
      a.orb = found.orb;
      a.orbText = FormatFixed("#.#", std::fabs(found.orb));
      a.motion = AspectMotion(found.orb);
      a.interpretation = InterpretAspect(texts, options.interpretationDirectory, t, found.aspect, n);
    }
  }
  return day;
}
}  // namespace

std::vector<TransitListDay> ListTransitDays(const BirthInstant& birth, const Chart& natal, const Chart& firstTransit,
                                            int days, const TransitListOptions& options, InterpretationTexts& texts) {
  std::vector<TransitListDay> list;
  Chart transit = firstTransit;
  for (int day = 1;; ++day) {
    list.push_back(ListDay(natal, transit, options, texts));
    if (day >= days) break;
    // The next day by adding one, as the list steps its current day.
    transit = ComputeChart(birth, transit.julianDayNumber + 1);
  }
  return list;
}

void ListTransitAspects(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts) {
  ReportChannel out(state, pc);
  out.ClearScreen();
  out.SetColor(LIGHT_CYAN, BLUE);
  Key lastKey = 'M';
  const int printedTransitDays = ReportTransitDays(state);
  int daysLeft = printedTransitDays;
  int daysWithoutAspect = 0;
  const BirthInstant birth = BirthInstantOf(state.birthData);
  const TransitListOptions options = TransitListOptionsOf(state);

  for (;;) {
    out.EndLine();
    out.ClearScreen();
    if (!out.OnScreen() && daysLeft == printedTransitDays) {
      out.AdvanceToColumn(20);
      out.Write(HEADING);
      out.EndLine();
      out.EndLine();
    }
    out.SetColor(WHITE, BLUE);
    const TransitListDay day = ListTransitDays(birth, state.natalChart, state.transitChart, 1, options, texts).front();
    if (out.OnScreen()) {
      out.EndLine();
    } else {
      out.Write("     ");
      out.Write(day.dateText);
      out.EndLine();
    }
    out.EndLine();

    for (const TransitListAspect& aspect : day.aspects) {
      WriteAspectLine(out, aspect);
      ShowInterpretation(pc, out, day, aspect, lastKey);
    }
    // The aspect line's colours stay set after the last pair tested, unless its aspect was shown.
    if (day.aspects.empty() || day.aspects.back().transiting != LastTransiting(options) ||
        day.aspects.back().natal != BODY_COUNT)
      out.SetColor(LIGHT_CYAN, BLUE);

    if (!IsMoreKey(lastKey)) break;
    // The transiting Sun alone meets an aspect to every natal point within a few months; a
    // search that finds nothing for a year has charts it cannot use, and gives up.
    daysWithoutAspect = day.aspects.empty() ? daysWithoutAspect + 1 : 0;
    if (out.OnScreen() && daysWithoutAspect >= MAX_DAYS_WITHOUT_ASPECT) {
      ShowNoAspectFound(pc, day.dateText);
      break;
    }
    ComputeTransitChart(state, TransitStep::NextDay, pc);
    --daysLeft;
    if (!out.OnScreen() && daysLeft <= 0) break;
  }

  if (!out.OnScreen()) {
    out.EndLine();
  } else {
    out.ClearScreen();
  }
}

}  // namespace miradone

// Text reports: the report channel, the natal data report, aspects, the transit list with its
// interpretations and the complete report for the printer or a disk file.
//
// Every report writes through reportChannel (file channel 1), opened by one of the three opens
// below and closed when the main menu is shown again. On the screen the reports position the
// cursor, set colours, clear, wait for keys and open windows; on the printer and in a file those
// have no effect and the items follow one another line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ground/chart_data.h"
#include "ground/program_state.h"
#include "reports/interpretation_file.h"

namespace miradone {

struct VirtualPc;
class InterpretationTexts;

// The report channel.
inline constexpr int REPORT_CHANNEL = 1;

// ReportTarget::Screen: opens reportChannel on the text screen.
void OpenScreenReport(ProgramState& state, VirtualPc& pc);
// ReportTarget::Printer: opens reportChannel on the printer; the job is handed to the printer when
// PrintAllReports has written it. Returns false (after telling the user and waiting for a key)
// when the channel cannot be opened; the menu then comes back.
bool OpenPrinterReport(ProgramState& state, VirtualPc& pc);
// ReportTarget::Disk: asks the user for the file name (reportFileName) and opens reportChannel on
// that file, replacing an existing file. Returns false (after telling the user and waiting for a
// key) when no name is given or the file cannot be created; the menu then comes back.
bool OpenFileReport(ProgramState& state, VirtualPc& pc);

// Natal data: the two header lines with the birth data.
void PrintNatalHeader(const ProgramState& state, VirtualPc& pc);
// Shown with the position tables when a chart's Placidus cusps could only be approximated.
inline constexpr std::string_view HIGH_LATITUDE_NOTE[] = {
    "Note: at this latitude some degrees of the zodiac never rise or set, so the",
    "Placidus house cusps and the houses shown are only approximate.",
};

// Both position tables, natal and transit; on the screen it then waits for a key and clears.
void PrintPositionTables(const ProgramState& state, VirtualPc& pc);
// An empty line, then the ten position lines of `chart`: Sun, Moon, Mercury .. Pluto.
void PrintPositionColumn(const ProgramState& state, VirtualPc& pc, const Chart& chart);
// One 23-character line for point 1..10 of `chart`: sign position, label, retrograde mark.
void PrintPositionLine(const ProgramState& state, VirtualPc& pc, const Chart& chart, int point);
// "dd SGN mm" for a longitude, without a line end.
void PrintSignPosition(const ProgramState& state, VirtualPc& pc, double longitude);
// The same text: degrees, sign, minutes (the overflow mark for a longitude that is not a number).
std::string SignPositionText(double longitude);

// The report's order of the ten bodies: Sun, Moon, then Mercury to Pluto.
inline constexpr int REPORT_ORDER[BODY_COUNT] = {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO};

// The aspect of a pair (transiting point, natal point) from the unfolded separation |T - N| and
// the signed difference T - N: the aspect number (NO_ASPECT when none) and the orb rounded to a
// tenth of a degree, signed: > 0 applying, < 0 separating.
struct TransitAspect {
  int aspect = NO_ASPECT;
  double orb = 0;
};
TransitAspect ClassifyTransitAspect(double separation, double difference);
// The aspect line's word for a rounded signed orb: "exact", "applying" or "separating".
std::string_view AspectMotion(double orb);

// The interpretation of an aspect as the reports find it in the transiting planet's file, looked
// up in `texts` (files missing from the current directory are read from `directory`, see
// DataFilePath): its text lines, or else the notice shown instead of them. For an empty file the
// disk and printer reports pass the pair by; the screen shows the notice.
struct AspectInterpretation {
  std::string key;  // the interpretation key of the aspect
  bool found = false;
  bool emptyFile = false;
  std::vector<std::string> lines;
  std::string notice;
};
AspectInterpretation InterpretAspect(InterpretationTexts& texts, const std::string& directory, int transitingPoint,
                                     int aspect, int natalPoint);

// One aspect of the transit list.
struct TransitListAspect {
  int transiting = 0, natal = 0, aspect = NO_ASPECT;
  double orb = 0;            // rounded to a tenth of a degree, signed: > 0 applying, < 0 separating
  std::string orbText;       // the orb as printed ("0.3")
  std::string_view motion;   // "exact", "applying" or "separating"
  AspectInterpretation interpretation;
};
// The report's aspect line without its indentation and trailing blanks:
// "SUN Square MOON (0.3 degree applying)".
std::string AspectLineText(const TransitListAspect& aspect);

// One day of the transit list: its chart, its date and its aspects in the list's order
// (transiting Sun .. Mars, or .. Jupiter, each to the natal Sun .. Moon).
struct TransitListDay {
  Chart transit;
  std::string dateText;  // "MM/DD/YY"
  std::vector<TransitListAspect> aspects;
};
struct TransitListOptions {
  bool withJupiter = true;               // Jupiter is a transiting planet too
  std::string interpretationDirectory;   // as ReportState's
};
// The settings' and the state's choices for the program's transit list.
TransitListOptions TransitListOptionsOf(const ProgramState& state);
// The days the printed report's transit list holds (the settings' count, at least one).
int ReportTransitDays(const ProgramState& state);
// The transit list of `days` days (at least one) from the day of `firstTransit` (the transit chart
// of that day), each later day's chart at the birth clock time of the next Julian day number.
std::vector<TransitListDay> ListTransitDays(const BirthInstant& birth, const Chart& natal, const Chart& firstTransit,
                                            int days, const TransitListOptions& options, InterpretationTexts& texts);

// The transit list with interpretations, day by day from the transit date held in transitChart
// and interestJulianDay; steps both for every further day. Each interpretation file is read once
// for the list (and again when it changes). On the screen the user asks for more
// days with M; off the screen it writes printedTransitDays days.
void ListTransitAspects(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts);

// The complete report (natal data, both position tables, the transit list) to the printer or
// the disk file opened by OpenPrinterReport / OpenFileReport, with a blinking message on the
// screen. A printer that refuses the job is reported to the user before the menu comes back.
void PrintAllReports(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts);
// What the complete report writes to the open report channel: natal data, both position tables,
// the transit list (which moves the transit date on) and an empty line.
void WriteCompleteReport(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts);

}  // namespace miradone

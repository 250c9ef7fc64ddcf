// Opening the report channel, and the complete report for the printer or a disk file.
#include <filesystem>
#include <string>

#include "ground/blanks.h"
#include "ground/data_files.h"
#include "ground/text_encoding.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/virtual_pc.h"
#include "reports/report_channel.h"
#include "reports/reports.h"

namespace miradone {

namespace {

constexpr std::size_t PROBLEM_WIDTH = 66;

// The text screen cleared white on blue, the cursor where a question or a problem begins.
TextScreen& ClearForMessage(VirtualPc& pc) {
  TextScreen& text = pc.text;
  pc.ShowTextScreen();
  text.ResetActiveArea();
  text.SetColor(WHITE, BLUE);
  text.Clear();
  text.Locate(5, 10);
  return text;
}

// A problem with the printer or the file, on a cleared screen, until a key is pressed.
void ShowReportProblem(VirtualPc& pc, const std::string& what, const std::string& why) {
  TextScreen& text = ClearForMessage(pc);
  text.SetColor(YELLOW, BLUE);
  text.Print(ScreenText(what));
  // The reason, broken into lines at blanks; control characters shown as blanks.
  std::string reason = ScreenText(why);
  for (char& c : reason)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  text.SetColor(WHITE, BLUE);
  int row = 7;
  std::string_view rest = TrimLeadingBlanks(reason);
  while (!rest.empty() && row <= 12) {
    std::size_t cut = rest.size();
    if (cut > PROBLEM_WIDTH) {
      cut = rest.substr(0, PROBLEM_WIDTH + 1).find_last_of(' ');
      if (cut == std::string_view::npos || cut == 0) cut = PROBLEM_WIDTH;
    }
    text.Locate(row++, 10);
    text.Print(TrimTrailingBlanks(rest.substr(0, cut)));
    rest = TrimLeadingBlanks(rest.substr(cut));
  }
  text.Locate(row + 1, 10);
  text.SetColor(LIGHT_CYAN, BLUE);
  text.Print("Press any key to return to the menu.");
  WaitForKey(pc);
}

// Every open starts so: the target chosen, the channel's earlier report closed.
void ChooseReportTarget(ProgramState& state, VirtualPc& pc, ReportTarget target) {
  state.reports.reportTarget = target;
  pc.channels.Close(REPORT_CHANNEL);
}

}  // namespace

void OpenScreenReport(ProgramState& state, VirtualPc& pc) {
  ChooseReportTarget(state, pc, ReportTarget::Screen);
  pc.channels.OpenScreen(REPORT_CHANNEL);
}

bool OpenPrinterReport(ProgramState& state, VirtualPc& pc) {
  ChooseReportTarget(state, pc, ReportTarget::Printer);
  // A printer that cannot print is told before the report is written, so that the transit date
  // does not move on for nothing.
  std::string why;
  if (!pc.printer.Ready(why)) {
    ShowReportProblem(pc, "The report could not be printed.", why);
    return false;
  }
  if (!pc.channels.OpenPrinter(REPORT_CHANNEL)) {
    ShowReportProblem(pc, "The printer cannot be used.", pc.channels.LastError());
    return false;
  }
  return true;
}

bool OpenFileReport(ProgramState& state, VirtualPc& pc) {
  ChooseReportTarget(state, pc, ReportTarget::Disk);
  TextScreen& text = ClearForMessage(pc);
  text.Print("Name of the disk file for the report");
  text.SetColor(LIGHT_CYAN, BLUE);
  text.Locate(6, 10);
  text.Print("An existing file of that name is replaced.");
  text.Locate(7, 10);
  text.Print("Press Enter alone to return to the menu.");
  text.SetColor(YELLOW, BLUE);
  text.Locate(9, 10);
  state.reports.reportFileName = InputText(pc);
  if (state.reports.reportFileName.empty()) return false;
  // The persons file and the interpretation files must not be overwritten by a report.
  if (IsOwnDataFile(state.reports.reportFileName, state.persons.personsFileName,
                    state.reports.interpretationDirectory)) {
    ShowReportProblem(pc, "The file '" + state.reports.reportFileName + "' is one of Miradone's own data files.",
                      "Choose another name for the report.");
    return false;
  }
  if (!pc.channels.Open(REPORT_CHANNEL, state.reports.reportFileName, ChannelMode::Output)) {
    ShowReportProblem(pc, "The file '" + state.reports.reportFileName + "' cannot be created.", pc.channels.LastError());
    return false;
  }
  return true;
}

void WriteCompleteReport(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts) {
  PrintNatalHeader(state, pc);
  PrintPositionTables(state, pc);
  ListTransitAspects(state, pc, texts);
  ReportChannel(state, pc).EndLine();
}

void PrintAllReports(ProgramState& state, VirtualPc& pc, InterpretationTexts& texts) {
  if (!pc.channels.IsOpen(REPORT_CHANNEL) || state.reports.reportTarget == ReportTarget::Screen) return;
  TextScreen& text = pc.text;
  text.Clear();
  pc.ShowTextScreen();
  text.Clear();
  text.SetColor(LIGHT_CYAN, BLACK);
  text.SetColor(BLINK + LIGHT_GREEN, BLACK);
  if (state.reports.reportTarget == ReportTarget::Disk) {
    text.Locate(5, 21);
    text.Print(ScreenText("I am printing to disk file '" + UpperCaseAscii(state.reports.reportFileName) + "'"));
  } else {
    text.Locate(5, 26);
    text.Print("I am printing to your printer");
  }

  WriteCompleteReport(state, pc, texts);

  // The job goes to the printer (and the file is complete) when the channel is closed.
  const bool written = pc.channels.Good(REPORT_CHANNEL);
  const std::string writeError = pc.channels.LastError();
  const bool closed = pc.channels.Close(REPORT_CHANNEL);
  if (written && closed) {
    if (state.reports.reportTarget == ReportTarget::Disk) {
      std::error_code error;
      const std::filesystem::path path = std::filesystem::absolute(state.reports.reportFileName, error).lexically_normal();
      pc.ShowTitleText("Report written to " + (error ? state.reports.reportFileName : path.string()));
    }
    return;
  }
  const std::string why = written ? pc.channels.LastError() : writeError;
  if (state.reports.reportTarget == ReportTarget::Printer) {
    ShowReportProblem(pc, "The report could not be printed.", why);
  } else {
    ShowReportProblem(pc, "The file '" + state.reports.reportFileName + "' could not be written completely.", why);
  }
}

}  // namespace miradone

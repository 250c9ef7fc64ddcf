#include "app/export.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "program/chart_json.h"
#include "program/menu.h"
#include "chart/chart.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"
#include "platform/clock.h"
#include "platform/psf_font.h"
#include "platform/screen_image.h"
#include "platform/printer.h"
#include "platform/scripted_front_end.h"
#include "platform/svg_image.h"
#include "platform/virtual_pc.h"
#include "reports/reports.h"

namespace miradone {

namespace {

// Raised when the program waits for a key that the export did not plan for: the input was not
// what the program accepts.
struct UnexpectedWait {};

// Answers the program's key waits from a queue and saves the graphics screen at every wait on it,
// so that the file holds the last graphics screen shown before the key that ended it.
class ExportFrontEnd : public ScriptedFrontEnd {
 public:
  void Queue(std::string_view script) { AddKeys(script); }
  void SaveGraphicsTo(std::string path) { pngPath_ = std::move(path); }
  const std::string& Error() const { return error_; }

 protected:
  void OnWait(VirtualPc& pc) override {
    if (pc.mode == ScreenMode::Graphics && !pngPath_.empty()) {
      std::string error;
      if (!WritePng(pngPath_, RenderCurrentScreen(pc), error) && error_.empty()) error_ = error;
    }
  }
  Key OutOfKeys() override { throw UnexpectedWait{}; }

 private:
  std::string pngPath_;
  std::string error_;
};

// The export prints nothing: a job would be dropped.
class NoPrinter : public Printer {
 public:
  bool Ready(std::string&) override { return true; }
  bool Submit(const std::string&, std::string&) override { return true; }
};

int Usage(const std::string& message) {
  std::fprintf(stderr, "miradone export: %s\n\n%s", message.c_str(), EXPORT_USAGE);
  return 2;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "miradone export: %s\n", message.c_str());
  return 1;
}

// Counts the records of the persons file the way the persons list reads them; nothing when the
// file cannot be read or a record of it is damaged.
std::optional<int> CountPersons(const ProgramState& state) {
  const FileResult<PersonsFile> file = ReadPersonsFile(state.persons);
  if (!file || file->damagedRecords > 0) return std::nullopt;
  return static_cast<int>(file->records.size());
}

}  // namespace

int RunExport(int argc, char** argv, const PcFonts& fonts) {
  std::optional<long> person;
  std::string date, outDir;
  std::set<std::string> given;
  bool svg = false, json = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(EXPORT_USAGE, stdout);
      return 0;
    }
    if (arg == "--svg" || arg == "--json") {
      (arg == "--svg" ? svg : json) = true;
      continue;
    }
    if (arg != "--person" && arg != "--date" && arg != "--out") return Usage("unknown argument " + arg);
    if (!given.insert(arg).second) return Usage(arg + " is given more than once");
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    std::string value = argv[++i];
    if (arg == "--person") {
      char* end = nullptr;
      long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n < 1 || n > PERSONS_FILE_LIMIT)
        return Usage("--person takes a record number from 1 to " + std::to_string(PERSONS_FILE_LIMIT));
      person = n;
    } else if (arg == "--date") {
      date = value;
    } else {
      outDir = value;
    }
  }
  if (!person) return Usage("--person N is missing");
  if (date.empty()) return Usage("--date \"DD MON YYYY\" is missing");
  if (outDir.empty()) return Usage("--out DIR is missing");
  std::optional<DateAnswer> interest = CheckDateAnswer(UpperCaseAscii(date));
  if (!interest) return Usage("the date \"" + date + "\" is not a date such as 02 SEP 1990");

  ExportFrontEnd fe;
  FixedClock clock;
  NoPrinter printer;
  VirtualPc pc(fe, clock, printer);
  pc.graphics.SetFonts(&fonts.font8, &fonts.font16);
  ProgramState state;
  InitializeState(state);
  state.persons.personsSampleFallback = true;  // as in the interactive program

  std::optional<int> count = CountPersons(state);
  if (!count) return Failure("cannot read the persons file " + state.persons.personsFileName + " in the current directory");
  if (*person > *count)
    return Failure(state.persons.personsFileName + " holds " + std::to_string(*count) + " persons; there is no record " +
                   std::to_string(*person));

  try {
    // The entry form takes the record without showing the list; then the date of interest and
    // Enter at the review menu.
    state.persons.givenPersonRecord = static_cast<int16_t>(*person);
    fe.Queue(interest->text + "\n\n");
    EnterBirthData(state, pc);
    fe.ClearKeys();
  } catch (const UnexpectedWait&) {
    return Failure("record " + std::to_string(*person) + " of " + state.persons.personsFileName +
                   " or the date was not accepted by the entry form");
  }

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (!std::filesystem::is_directory(outDir)) return Failure("cannot create the directory " + outDir);
  const std::filesystem::path out(outDir);

  GraphicsRecording recording;
  if (svg) pc.graphics.SetRecording(&recording);

  state.chartKind = CHART_NATAL;
  ComputeChart(state, pc);
  SaveNatalChart(state);
  state.chartKind = CHART_TRANSIT;
  ComputeChart(state, pc);
  SaveTransitChart(state);

  // The wheels first: the report's transit list moves the transit date on.
  struct Wheel { int16_t choice; const char* file; const char* svgFile; };
  for (Wheel wheel : {Wheel{0, "natal.png", "natal.svg"}, Wheel{1, "transit.png", "transit.svg"},
                      Wheel{2, "dual.png", "dual.svg"}}) {
    state.menuChoice = wheel.choice;
    fe.SaveGraphicsTo((out / wheel.file).string());
    fe.Queue("\n\n");  // Enter at a name prompt (an empty name is accepted), then the key that ends the screen
    try {
      DispatchChoice(state, pc);
    } catch (const UnexpectedWait&) {
      return Failure(std::string("the ") + wheel.file + " wheel waited for more input than planned");
    }
    fe.ClearKeys();
    if (!fe.Error().empty()) return Failure("cannot write " + (out / wheel.file).string() + ": " + fe.Error());
    // The screen and its recording stay as the wheel left them when it ended.
    std::string error;
    if (svg && !WriteSvg((out / wheel.svgFile).string(), recording, error)) return Failure(error);
  }
  pc.graphics.SetRecording(nullptr);
  fe.SaveGraphicsTo("");

  const std::string reportPath = (out / "report.txt").string();
  state.menuChoice = 4;
  state.reports.reportTarget = "D";
  state.reports.reportFileName = reportPath;
  if (!pc.channels.Open(REPORT_CHANNEL, reportPath, ChannelMode::Output))
    return Failure("cannot create " + reportPath + ": " + pc.channels.LastError());
  try {
    PrintAllReports(state, pc);
  } catch (const UnexpectedWait&) {
    return Failure("the report waited for a key");
  }
  bool good = pc.channels.Good(REPORT_CHANNEL);
  bool closed = pc.channels.Close(REPORT_CHANNEL);
  if (!good || !closed) return Failure("cannot write " + reportPath + ": " + pc.channels.LastError());

  if (json) {
    std::string error;
    if (!WriteChartJson((out / "chart.json").string(), state, pc, error)) return Failure(error);
  }

  std::vector<std::string> written = {"report.txt", "natal.png", "transit.png", "dual.png"};
  if (svg) written.insert(written.end(), {"natal.svg", "transit.svg", "dual.svg"});
  if (json) written.emplace_back("chart.json");
  for (const std::string& file : written) std::printf("%s\n", (out / file).string().c_str());
  return 0;
}

}  // namespace miradone

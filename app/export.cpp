#include "app/export.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ground/data_files.h"
#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "program/chart_json.h"
#include "program/menu.h"
#include "chart/chart.h"
#include "persons/command_line.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"
#include "platform/clock.h"
#include "platform/psf_font.h"
#include "platform/screen_image.h"
#include "platform/printer.h"
#include "platform/headless/scripted_front_end.h"
#include "platform/svg_image.h"
#include "platform/virtual_pc.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "wheels/chart_screens.h"

namespace miradone {

namespace {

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

// The records of the persons file as the persons list reads them; nothing when the file cannot
// be read or a record of it is damaged.
std::optional<std::vector<PersonRecord>> ReadPersonsList(const ProgramState& state) {
  FileResult<PersonsFile> file = ReadPersonsFile(state.persons);
  if (!file || file->damagedRecords > 0) return std::nullopt;
  return std::move(file->records);
}

// Writes the graphics screen as PNG and, when recorded, as SVG.
bool SaveWheel(VirtualPc& pc, const GraphicsRecording* recording, const std::filesystem::path& png,
               const std::filesystem::path& svg, std::string& error) {
  std::string why;
  if (!WritePng(png.string(), RenderCurrentScreen(pc), why)) {
    error = "cannot write " + png.string() + ": " + why;
    return false;
  }
  return recording == nullptr || WriteSvg(svg.string(), *recording, error);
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
      try {
        person = ParseRecordNumber(value, arg);
      } catch (const CommandLineError& e) {
        return Usage(e.what());
      }
    } else if (arg == "--date") {
      date = value;
    } else {
      outDir = value;
    }
  }
  if (!person) return Usage("--person N is missing");
  if (date.empty()) return Usage("--date \"DD MON YYYY\" is missing");
  if (outDir.empty()) return Usage("--out DIR is missing");
  std::optional<DateAnswer> interest;
  try {
    interest = ParseCommandLineDate(date, "--date");
  } catch (const CommandLineError& e) {
    return Usage(e.what());
  }

  // Nothing here waits for a key; a wait would be answered as Ctrl-Break.
  ScriptedFrontEnd fe;
  FixedClock clock;
  NoPrinter printer;
  VirtualPc pc(fe, clock, printer);
  pc.graphics.SetFonts(&fonts.font8, &fonts.font16);
  ProgramState state;
  InitializeState(state);
  state.persons.personsSampleFallback = true;  // as in the interactive program

  const std::optional<std::vector<PersonRecord>> records = ReadPersonsList(state);
  if (!records) return Failure("cannot read the persons file " + state.persons.personsFileName + " in the current directory");
  const int count = static_cast<int>(records->size());
  if (*person > count)
    return Failure(state.persons.personsFileName + " holds " + std::to_string(count) + " persons; there is no record " +
                   std::to_string(*person));
  // The record as the entry form takes it from the list, unchecked, with the date of interest.
  const std::optional<BirthData> birth = BirthDataOfRecord((*records)[static_cast<std::size_t>(*person - 1)], *interest);
  if (!birth)
    return Failure("record " + std::to_string(*person) + " of " + state.persons.personsFileName +
                   " or the date was not accepted by the entry form");
  state.birthData = *birth;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (!std::filesystem::is_directory(outDir)) return Failure("cannot create the directory " + outDir);
  const std::filesystem::path out(outDir);

  std::vector<std::string> written = {"report.txt", "natal.png", "transit.png", "dual.png"};
  if (svg) written.insert(written.end(), {"natal.svg", "transit.svg", "dual.svg"});
  if (json) written.emplace_back("chart.json");
  // No file written may reach the persons file or an interpretation file, through a link or not.
  for (const std::string& file : written) {
    const std::string path = (out / file).string();
    if (IsOwnDataFile(path, state.persons.personsFileName, state.reports.interpretationDirectory))
      return Failure("cannot write " + path + ": it is one of Miradone's own data files");
  }

  ComputeNatalChart(state);
  ComputeTransitChart(state, TransitStep::FromInterestDate);

  // The wheels as the menu shows them; a name the wheel would ask for is left empty.
  GraphicsRecording recording;
  GraphicsRecording* record = svg ? &recording : nullptr;
  pc.graphics.SetRecording(record);
  const BirthData& b = state.birthData;
  WheelOptions natal = NatalWheelOptions(state);
  if (b.personName.empty() || CharacterCount(b.personName) > WHEEL_NAME_LIMIT) natal.name.clear();
  WheelOptions transit = TransitWheelOptions(state);
  transit.name = TRANSIT_WHEEL_NAME;
  std::string error;
  pc.ShowGraphicsScreen();
  DrawChartWheel(pc, b, state.natalChart, natal);
  if (!SaveWheel(pc, record, out / "natal.png", out / "natal.svg", error)) return Failure(error);
  DrawChartWheel(pc, b, state.transitChart, transit);
  if (!SaveWheel(pc, record, out / "transit.png", out / "transit.svg", error)) return Failure(error);
  DrawDualWheel(pc, state.natalChart, state.transitChart, TransitDualWheelOptions(state));
  if (!SaveWheel(pc, record, out / "dual.png", out / "dual.svg", error)) return Failure(error);
  pc.graphics.SetRecording(nullptr);

  // The report of menu item 4 to report.txt; its transit list moves the transit date on.
  InterpretationTexts texts;
  const std::string reportPath = (out / "report.txt").string();
  state.reports.reportTarget = ReportTarget::Disk;
  state.reports.reportFileName = reportPath;
  if (!pc.channels.Open(REPORT_CHANNEL, reportPath, ChannelMode::Output))
    return Failure("cannot create " + reportPath + ": " + pc.channels.LastError());
  WriteCompleteReport(state, pc, texts);
  bool good = pc.channels.Good(REPORT_CHANNEL);
  bool closed = pc.channels.Close(REPORT_CHANNEL);
  if (!good || !closed) return Failure("cannot write " + reportPath + ": " + pc.channels.LastError());

  if (json) {
    if (!WriteChartJson((out / "chart.json").string(), state, texts, error)) return Failure(error);
  }
  for (const std::string& file : written) std::printf("%s\n", (out / file).string().c_str());
  return 0;
}

}  // namespace miradone

#include "app/export.h"
#include "app/export_charts.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "program/wheel_pictures.h"
#include "chart/chart.h"
#include "persons/command_line.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"
#include "persons/record_selection.h"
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
  std::fprintf(stderr, "miradone export: %s\n\n%s%s", message.c_str(), EXPORT_USAGE, ExportChartsHelp().c_str());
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

// What the command line asks for.
struct ExportRequest {
  std::vector<int> persons;  // record numbers; empty with --all or typed birth data
  bool all = false;
  bool batch = false;  // DIR/N/ per person: --all, or --person with a list or a range
  DateAnswer interest;
  std::filesystem::path out;
  bool svg = false, json = false;
};

// The files an export of one person writes, in the order it names them.
std::vector<std::string> ExportedFiles(const ExportRequest& request, const FurtherChartsJson& further) {
  std::vector<std::string> files = {"report.txt", "natal.png", "transit.png", "dual.png"};
  if (request.svg) files.insert(files.end(), {"natal.svg", "transit.svg", "dual.svg"});
  if (request.json) files.emplace_back("chart.json");
  for (const auto& [present, name] :
       {std::pair{further.synastry.has_value(), "synastry"}, std::pair{further.progressed.has_value(), "progressed"},
        std::pair{further.solarReturn.has_value(), "solar-return"},
        std::pair{further.lunarReturn.has_value(), "lunar-return"}}) {
    if (!present) continue;
    files.push_back(std::string(name) + ".png");
    if (request.svg) files.push_back(std::string(name) + ".svg");
    files.push_back(std::string(name) + ".txt");
  }
  return files;
}

// Writes one person's files into `out` (created when missing) and prints their names; returns
// why it stopped, or nothing. Each person gets a virtual PC and a program state of its own, as
// a run of the program does; the fonts and the interpretation texts are shared.
std::optional<std::string> ExportPerson(const ExportRequest& request, const BirthData& birth,
                                        const FurtherChartsJson& further, const PcFonts& fonts,
                                        InterpretationTexts& texts, const std::filesystem::path& out,
                                        ReplacementBatch* batch) {
  // Nothing here waits for a key; a wait would be answered as Ctrl-Break.
  ScriptedFrontEnd fe;
  FixedClock clock;
  NoPrinter printer;
  VirtualPc pc(fe, clock, printer);
  pc.graphics.SetFonts(&fonts.font8, &fonts.font16);
  ProgramState state;
  InitializeState(state);
  state.persons.personsSampleFallback = true;  // as in the interactive program
  state.birthData = birth;

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out)) return "cannot create the directory " + out.string();

  // No file written may reach the persons file or an interpretation file, through a link or not.
  const std::vector<std::string> written = ExportedFiles(request, further);
  for (const std::string& file : written) {
    const std::string path = (out / file).string();
    if (IsOwnDataFile(path, state.persons.personsFileName, state.reports.interpretationDirectory))
      return "cannot write " + path + ": it is one of Miradone's own data files";
  }

  ComputeNatalChart(state);
  ComputeTransitChart(state, TransitStep::FromInterestDate);

  // The wheels as the menu shows them; a name the wheel would ask for is left empty.
  GraphicsRecording recording;
  GraphicsRecording* record = request.svg ? &recording : nullptr;
  std::string error;
  if (!DrawMenuWheels(state, pc, record, [&](std::string_view name) {
        return SaveScreen(pc, record, out, std::string(name), error, batch);
      })) {
    pc.graphics.SetRecording(nullptr);
    return error;
  }
  if (!WriteExportCharts(pc, record, state, further, out, error, batch)) return error;
  pc.graphics.SetRecording(nullptr);

  // The report of menu item 4 to report.txt; its transit list moves the transit date on.
  const std::string reportPath = (out / "report.txt").string();
  state.reports.reportTarget = ReportTarget::Disk;
  state.reports.reportFileName = reportPath;
  if (!pc.channels.Open(REPORT_CHANNEL, reportPath, ChannelMode::Output))
    return "cannot create " + reportPath + ": " + pc.channels.LastError();
  WriteCompleteReport(state, pc, texts);
  bool good = pc.channels.Good(REPORT_CHANNEL);
  bool closed = pc.channels.Close(REPORT_CHANNEL);
  if (!good || !closed) return "cannot write " + reportPath + ": " + pc.channels.LastError();

  if (request.json) {
    if (!WriteChartJson((out / "chart.json").string(), state, texts, further, error, batch)) return error;
  }
  for (const std::string& file : written) std::printf("%s\n", (out / file).string().c_str());
  return std::nullopt;
}

}  // namespace

int RunExport(int argc, char** argv, const PcFonts& fonts) {
  ExportRequest request;
  std::string date, outDir;
  std::set<std::string> given;
  BirthOptions personBirth("--");
  ExportChartOptions charts;
  bool secondPerson = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--all") == 0) request.all = true;
    if (std::strcmp(argv[i], "--with") == 0) secondPerson = true;
  }
  if (request.all && secondPerson) return Usage("--with does not go with --all, which exports each person alone");
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(EXPORT_USAGE, stdout);
      std::fputs(ExportChartsHelp().c_str(), stdout);
      return 0;
    }
    try {
      if (personBirth.Take(argc, argv, i) || charts.Take(argc, argv, i)) continue;
    } catch (const CommandLineError& e) {
      return Usage(e.what());
    }
    if (arg == "--svg" || arg == "--json") {
      (arg == "--svg" ? request.svg : request.json) = true;
      continue;
    }
    if (arg != "--person" && arg != "--date" && arg != "--out" && arg != "--all") return Usage("unknown argument " + arg);
    if (!given.insert(arg).second) return Usage(arg + " is given more than once");
    if (arg == "--all") continue;
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    std::string value = argv[++i];
    if (arg == "--person") {
      try {
        request.persons = ParseRecordSelection(value, arg);
      } catch (const CommandLineError& e) {
        return Usage(e.what());
      }
      request.batch = value.find_first_of(",-") != std::string::npos;
    } else if (arg == "--date") {
      date = value;
    } else {
      outDir = value;
    }
  }
  const bool fromFile = request.all || !request.persons.empty();
  if (request.all && !request.persons.empty()) return Usage("choose one of --person and --all");
  if (request.all) request.batch = true;
  if (fromFile && personBirth.Given()) return Usage("--person N and the birth data exclude each other");
  if (!fromFile && !personBirth.Given()) return Usage("--person N (or --all) is missing");
  if (date.empty()) return Usage("--date DATE is missing");
  if (outDir.empty()) return Usage("--out DIR is missing");
  PersonRecord typed;
  try {
    request.interest = ParseCommandLineDate(date, "--date");
    if (!fromFile) typed = personBirth.Record();
    charts.Check();
  } catch (const CommandLineError& e) {
    return Usage(e.what());
  }
  request.out = outDir;

  ProgramState state;
  InitializeState(state);
  state.persons.personsSampleFallback = true;  // as in the interactive program

  // The persons file is read when a record of it is asked for.
  std::optional<std::vector<PersonRecord>> records;
  if (fromFile || charts.NeedsPersonsFile()) {
    records = ReadPersonsList(state);
    if (!records) return Failure("cannot read the persons file " + state.persons.personsFileName + " in the current directory");
  }
  const int count = records ? static_cast<int>(records->size()) : 0;
  if (request.all) {
    if (count == 0) return Failure(state.persons.personsFileName + " holds no persons");
    for (int n = 1; n <= count; ++n) request.persons.push_back(n);
  }
  for (int n : request.persons) {
    if (n > count)
      return Failure(state.persons.personsFileName + " holds " + std::to_string(count) + " persons; there is no record " +
                     std::to_string(n));
  }

  // The interpretation texts are read once for the whole batch. The screen images and the PNG
  // coder's buffers of one person are taken again by the next: they stay with the process
  // instead of going back to the system and coming again as new pages.
  if (request.batch) {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  }
  InterpretationTexts texts;
  // A batch's files are put in place together after the last person, with one sync of each file
  // system instead of one for each file.
  ReplacementBatch batch;
  int refused = 0, exported = 0;
  // The typed person is the one person of the run: record 0.
  const std::vector<int> persons = fromFile ? request.persons : std::vector<int>{0};
  for (int n : persons) {
    // The record as the entry form takes it from the list, unchecked, with the date of interest.
    const std::optional<BirthData> birth =
        BirthDataOfRecord(n > 0 ? (*records)[static_cast<std::size_t>(n - 1)] : typed, request.interest);
    if (!birth) {
      const std::string message = n > 0 ? "record " + std::to_string(n) + " of " + state.persons.personsFileName +
                                              " or the date was not accepted by the entry form"
                                        : "the birth data or the date were not accepted by the entry form";
      if (!request.batch) return Failure(message);
      Failure(message);  // the others are still exported
      ++refused;
      continue;
    }
    std::string error;
    std::optional<FurtherChartsJson> further;
    try {
      further = charts.Compute(*birth, records ? &*records : nullptr, state.persons.personsFileName, error);
    } catch (const CommandLineError& e) {
      return Usage(e.what());
    }
    if (!further) return Failure(error);
    const std::filesystem::path out = request.batch ? request.out / std::to_string(n) : request.out;
    if (std::optional<std::string> failed =
            ExportPerson(request, *birth, *further, fonts, texts, out, request.batch ? &batch : nullptr))
      return Failure(*failed);
    ++exported;
  }
  if (FileOutcome committed = batch.Commit(); !committed) return Failure(committed.Error().reason);
  return refused == 0 ? 0 : 1;
}

}  // namespace miradone

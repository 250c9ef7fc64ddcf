// The further charts of `miradone export`: synastry with a second person, secondary
// progressions and the solar and lunar returns, from their options to their files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ground/program_state.h"
#include "persons/command_line.h"
#include "program/chart_json.h"

namespace miradone {

struct VirtualPc;
struct GraphicsRecording;
class ReplacementBatch;

class ExportChartOptions {
 public:
  // When argv[i] is one of the options below, takes it and its value (moving i on) and returns
  // true; a refused value or an option given twice throws CommandLineError.
  //   --with M, or the second person's birth data as --with-name, --with-born ...
  //   --progressed, --solar-return YEAR, --lunar-return, --at PLACE
  bool Take(int argc, char** argv, int& i);
  // Throws CommandLineError for options that do not go together (--with and --with-born, --at
  // without a return).
  void Check() const;
  // A second person is asked for by record number: the persons file is needed.
  bool NeedsPersonsFile() const { return withRecord_.has_value(); }

  // The charts asked for, of the person and date of interest of `birth`; `records` is the persons
  // file when it was read. A record that does not exist, a place the atlas does not know or a
  // return that is not found give nothing, with the reason in `error`; the second person's
  // birth data may throw CommandLineError.
  std::optional<FurtherChartsJson> Compute(const BirthData& birth, const std::vector<PersonRecord>* records,
                                           const std::string& personsFileName, std::string& error) const;

 private:
  std::optional<int> withRecord_;
  BirthOptions withBirth_{"--with-"};
  bool progressed_ = false, lunarReturn_ = false;
  std::optional<int> solarReturnYear_;
  std::optional<std::string> at_;
};

// Writes the graphics screen as out/NAME.png and, when `recording` records it, out/NAME.svg;
// false with the reason in `error`.
bool SaveScreen(VirtualPc& pc, const GraphicsRecording* recording, const std::filesystem::path& out,
                const std::string& name, std::string& error, ReplacementBatch* batch = nullptr);

// Writes the wheels (PNG, and SVG when `recording` records the graphics screen) and the text
// files of `charts` into `out`. `state` holds the person and the natal chart. False with the
// reason in `error`.
bool WriteExportCharts(VirtualPc& pc, GraphicsRecording* recording, const ProgramState& state,
                       const FurtherChartsJson& charts, const std::filesystem::path& out,
                       std::string& error, ReplacementBatch* batch = nullptr);

// The options' lines of the export's --help.
std::string ExportChartsHelp();

}  // namespace miradone

// chart.json: one person's birth data, natal and transit chart, the wheels' aspect lists and the
// report's transit list as data for other programs (the format is described in docs/chart-json.md).
#pragma once

#include <optional>
#include <string>

#include "chart/moved_charts.h"
#include "ground/chart_data.h"
#include "ground/program_state.h"

namespace miradone {

class InterpretationTexts;
class ReplacementBatch;

inline constexpr int CHART_JSON_FORMAT_VERSION = 1;

// The JSON text (UTF-8) for the person and date of interest of `state`'s birth data, with its
// settings: both charts and the transit list are computed afresh, so any state after the entry
// form will do (the transit list of a report run has moved transitChart on).
std::string ChartJson(const ProgramState& state, InterpretationTexts& texts);

// Writes ChartJson to `path`, replacing the file whole (ReplaceFile; with a batch, put in place by
// its Commit); false with a reason in `error`.
bool WriteChartJson(const std::string& path, const ProgramState& state, InterpretationTexts& texts, std::string& error,
                    ReplacementBatch* batch = nullptr);

// The further charts of the export, each written as a member when it is there.
struct SynastryJson {
  BirthData person;  // the second person, on the inner ring
  Chart chart;       // the second person's natal chart
};
struct ReturnJson {
  Chart chart;
  ReturnPlace where;
  int year = 0;  // the solar return's year
};
struct FurtherChartsJson {
  std::optional<SynastryJson> synastry;
  std::optional<ProgressedChart> progressed;
  std::optional<ReturnJson> solarReturn, lunarReturn;
};
// ChartJson with the members synastry, progressed, solar_return and lunar_return of `further`.
std::string ChartJson(const ProgramState& state, InterpretationTexts& texts, const FurtherChartsJson& further);
bool WriteChartJson(const std::string& path, const ProgramState& state, InterpretationTexts& texts,
                    const FurtherChartsJson& further, std::string& error, ReplacementBatch* batch = nullptr);

}  // namespace miradone

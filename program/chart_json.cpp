#include "program/chart_json.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "compute/civil_time.h"
#include "compute/placement.h"
#include "ground/blanks.h"
#include "ground/number_format.h"
#include "platform/text_screen.h"
#include "platform/virtual_pc.h"
#include "reports/report_channel.h"
#include "reports/reports.h"
#include "wheels/aspect_list.h"

namespace miradone {

namespace {

// Pretty-printed JSON, written as it goes: members and elements each on a line of their own.
class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  JsonWriter& Key(std::string_view key) {
    Separate();
    Quoted(key);
    text_ += ": ";
    keyed_ = true;
    return *this;
  }
  void String(std::string_view utf8) {
    Separate();
    Quoted(utf8);
  }
  // Text of the PC's code page.
  // Full precision: the shortest text that reads back as the same double.
  void Number(double value) { Shortest(value); }
  // A single-precision value as typed: the shortest text that reads back as the same float.
  void Single(float value) { Shortest(value); }
  void Integer(long value) {
    Separate();
    text_ += std::to_string(value);
  }
  void Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
  }
  void Null() {
    Separate();
    text_ += "null";
  }
  std::string Text() const { return text_ + "\n"; }

 private:
  template <typename T>
  void Shortest(T value) {
    Separate();
    if (!std::isfinite(value)) {
      text_ += "null";
      return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
  }
  void Open(char bracket) {
    Separate();
    text_ += bracket;
    first_.push_back(true);
  }
  void Close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) NewLine();
    text_ += bracket;
  }
  void Separate() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (first_.empty()) return;
    if (!first_.back()) text_ += ",";
    first_.back() = false;
    NewLine();
  }
  void NewLine() {
    text_ += "\n";
    text_.append(2 * first_.size(), ' ');
  }
  void Quoted(std::string_view s) {
    text_ += '"';
    for (char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '"' || c == '\\') {
        text_ += '\\';
        text_ += ch;
      } else if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        text_ += escape;
      } else {
        text_ += ch;
      }
    }
    text_ += '"';
  }
  std::string text_;
  std::vector<bool> first_;
  bool keyed_ = false;
};

void Position(JsonWriter& json, double longitude) {
  const SignPosition p = SplitLongitude(longitude);
  json.Key("longitude").Number(longitude);
  json.Key("sign").String(std::isfinite(p.signNumber) ? SignAbbreviation(static_cast<int>(p.signNumber)) : "");
  json.Key("sign_number").Number(p.signNumber);
  json.Key("degree").Number(p.signDegree);
  json.Key("minute").Number(p.signMinute);
  json.Key("printed").String(SignPositionText(longitude));
}

// The house number (1..12) of a house placement slot such as " 1ST HOUSE"; 0 when it names none.
int HouseOfSlot(std::string_view slot) {
  for (int k = 1; k <= 12; ++k) {
    if (slot.substr(0, HOUSE_ORDINAL_WIDTH) == HouseOrdinal(k)) return (k + 8) % 12 + 1;
  }
  return 0;
}

// A chart as computed, with the time quantities and angles of its computation.
struct ComputedChart {
  ChartSet chart;
  std::string dateText;
  double julianDayNumber = 0, dayFraction = 0, centuries = 0, midheaven = 0, ascendant = 0;
};

ComputedChart Compute(ProgramState& state, int kind) {
  state.chartKind = static_cast<int16_t>(kind);
  ComputeChart(state);
  ComputedChart c;
  c.chart = state.currentChart;
  c.dateText = kind == CHART_NATAL ? state.birthData.birthDateText : JulianDayToDateText(state.time.interestJulianDay);
  c.julianDayNumber = state.time.julianDayNumber;
  c.dayFraction = state.time.dayFraction;
  c.centuries = state.time.centuriesSince1900;
  c.midheaven = state.houses.midheaven;
  c.ascendant = state.houses.ascendant;
  return c;
}

void WriteChart(JsonWriter& json, const ComputedChart& c) {
  const ChartSet& chart = c.chart;
  json.BeginObject();
  json.Key("date").String(c.dateText);
  json.Key("julian_day_number").Number(c.julianDayNumber);
  json.Key("day_fraction").Number(c.dayFraction);
  json.Key("julian_date").Number(c.julianDayNumber + c.dayFraction - 0.5);
  json.Key("centuries_since_1900").Number(c.centuries);
  json.Key("sidereal_time").String(TrimBlanks(chart.siderealTimeText));
  json.Key("midheaven").Number(c.midheaven);
  json.Key("ascendant").Number(c.ascendant);
  json.Key("houses_approximate").Bool(chart.cuspsUndefined);
  json.Key("cusps").BeginArray();
  for (int house = 1; house <= 12; ++house) {
    const int index = (house + 2) % 12 + 1;  // cusp index 4 is the 1st house, 1 the 10th
    json.BeginObject();
    json.Key("house").Integer(house);
    Position(json, chart.cusp[static_cast<std::size_t>(index)]);
    json.EndObject();
  }
  json.EndArray();
  json.Key("bodies").BeginArray();
  for (const int point : REPORT_ORDER) {
    const auto k = static_cast<std::size_t>(point);
    json.BeginObject();
    json.Key("name").String(BODY_NAMES[k]);
    json.Key("label").String(TrimBlanks(PointLabel(point)));
    Position(json, chart.longitude[k]);
    json.Key("longitude_next_day").Number(chart.longitudeNextDay[k]);
    json.Key("retrograde").Bool(k - 1 < chart.retrogradeMarks.size() && chart.retrogradeMarks[k - 1] == 'R');
    const int house = HouseOfSlot(chart.HouseSlot(point));
    if (house == 0) {
      json.Key("house").Null();
    } else {
      json.Key("house").Integer(house);
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteWheelAspects(JsonWriter& json, ProgramState& state, int choice, const ChartSet& shown) {
  state.menuChoice = static_cast<int16_t>(choice);
  state.wheel.wheelMode = choice == 2 ? 1 : 0;
  state.currentChart = shown;
  json.BeginObject();
  json.Key("orb").Number(WheelAspectOrb(state));
  json.Key("aspects").BeginArray();
  for (const WheelAspect& a : ListWheelAspects(state)) {
    json.BeginObject();
    json.Key("first").String(BODY_NAMES[static_cast<std::size_t>(a.first)]);
    json.Key("aspect").String(TrimBlanks(AspectName(a.aspect)));
    json.Key("second").String(BODY_NAMES[static_cast<std::size_t>(a.second)]);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// The days of the report's transit list from the transit chart in `state`, stepping it on.
void WriteTransitList(JsonWriter& json, ProgramState& state, VirtualPc&) {
  state.menuChoice = 4;  // the report's transit dates go on day by day
  const int days = std::max(1, static_cast<int>(std::nearbyint(state.settingsTable[PRINTED_TRANSIT_DAYS])));
  const int transitingPlanets = state.settingsTable[TRANSIT_JUPITER] != 0 ? JUPITER : MARS;
  InterpretationTexts texts;
  json.BeginArray();
  for (int day = 1; day <= days; ++day) {
    json.BeginObject();
    json.Key("date").String(JulianDayToDateText(state.time.interestJulianDay));
    json.Key("julian_day_number").Number(state.time.interestJulianDay);
    json.Key("aspects").BeginArray();
    for (int t = SUN; t <= transitingPlanets; ++t) {
      for (int n = 1; n <= BODY_COUNT; ++n) {
        const double transiting = state.transitChart.longitude[static_cast<std::size_t>(t)];
        const double natal = state.natalChart.longitude[static_cast<std::size_t>(n)];
        const TransitAspect found = ClassifyTransitAspect(std::fabs(transiting - natal), transiting - natal);
        if (found.aspect == NO_ASPECT) continue;
        const std::string orb = FormatFixed("#.#", std::fabs(found.orb));
        const std::string_view motion = AspectMotion(found.orb);
        json.BeginObject();
        json.Key("transiting").String(BODY_NAMES[static_cast<std::size_t>(t)]);
        json.Key("aspect").String(TrimBlanks(AspectName(found.aspect)));
        json.Key("natal").String(BODY_NAMES[static_cast<std::size_t>(n)]);
        json.Key("orb").String(orb);
        json.Key("orb_degrees").Number(std::fabs(found.orb));
        json.Key("motion").String(motion);
        json.Key("printed").String(
            std::string(TrimBlanks(PointLabel(t))) + " " + std::string(TrimBlanks(AspectName(found.aspect))) + " " +
            std::string(TrimBlanks(PointLabel(n))) + " (" + orb + " degree " + std::string(motion) + ")");
        const AspectInterpretation text =
            InterpretAspect(texts, state.reports.interpretationDirectory, t, found.aspect, n);
        json.Key("interpretation_found").Bool(text.found);
        json.Key("interpretation").BeginArray();
        if (text.found) {
          for (const std::string& line : text.lines) json.String(line);
        } else if (!text.emptyFile) {
          json.String(text.notice);
        }
        json.EndArray();
        json.EndObject();
      }
    }
    json.EndArray();
    json.EndObject();
    if (day < days) {
      state.chartKind = CHART_TRANSIT;
      ComputeChart(state);
      SaveTransitChart(state);
    }
  }
  json.EndArray();
}

}  // namespace

std::string ChartJson(const ProgramState& given, VirtualPc& pc) {
  auto copy = std::make_unique<ProgramState>(given);
  ProgramState& state = *copy;
  const BirthData& birth = state.birthData;

  // Both charts as the program computes them after the entry form.
  state.menuChoice = 0;
  const ComputedChart natal = Compute(state, CHART_NATAL);
  SaveNatalChart(state);
  const ComputedChart transit = Compute(state, CHART_TRANSIT);
  SaveTransitChart(state);

  JsonWriter json;
  json.BeginObject();
  json.Key("format_version").Integer(CHART_JSON_FORMAT_VERSION);

  json.Key("birth_data").BeginObject();
  json.Key("name").String(birth.personName);
  json.Key("birth_date").String(birth.birthDateText);
  json.Key("day").Integer(birth.birthDay);
  json.Key("month").Integer(birth.birthMonth);
  json.Key("year").Integer(birth.birthYear);
  json.Key("birth_time").Single(birth.birthTime);
  json.Key("am_pm").String(birth.birthAmPm);
  json.Key("time_zone").Single(birth.timeZone);
  json.Key("longitude").Single(birth.geoLongitude);
  json.Key("longitude_entry").String(birth.longitudeEntry);
  json.Key("longitude_side").String(birth.geoLongitudeSide);
  json.Key("latitude").Single(birth.geoLatitude);
  json.Key("latitude_entry").String(birth.latitudeEntry);
  json.Key("latitude_side").String(birth.geoLatitudeSide);
  json.Key("date_of_interest").String(birth.interestDateText);
  // The numbers as the report's header prints them.
  std::string longitude = FormatFixed("###.##", birth.geoLongitude);
  if (!longitude.empty() && longitude.front() == '%') longitude.erase(0, 1);
  json.Key("printed").BeginObject();
  json.Key("birth_time").String(FormatFixed("##.##", birth.birthTime));
  json.Key("latitude").String(FormatFixed("###.##", birth.geoLatitude));
  json.Key("longitude").String(longitude);
  json.EndObject();
  json.EndObject();

  json.Key("greenwich_time").BeginObject();
  json.Key("time").Single(birth.gmtTime);
  json.Key("day_word").String(birth.gmtAmPm);
  json.Key("printed").String(FormatFixed("##.##", birth.gmtTime));
  json.EndObject();

  json.Key("natal");
  WriteChart(json, natal);
  json.Key("transit");
  WriteChart(json, transit);

  json.Key("wheel_aspects").BeginObject();
  json.Key("natal");
  WriteWheelAspects(json, state, 0, natal.chart);
  json.Key("transit");
  WriteWheelAspects(json, state, 1, transit.chart);
  json.Key("dual");  // the transiting bodies first, the natal second
  WriteWheelAspects(json, state, 2, natal.chart);
  json.EndObject();

  json.Key("transit_list");
  WriteTransitList(json, state, pc);
  json.EndObject();
  return json.Text();
}

bool WriteChartJson(const std::string& path, const ProgramState& state, VirtualPc& pc, std::string& error) {
  const std::string text = ChartJson(state, pc);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace miradone

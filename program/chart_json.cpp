/*
 * Computes the natal and transit charts from a state's birth data and assembles them, with the
 * aspect lists, the transit list and the further charts asked for, into one JSON document. Small
 * builders turn positions, charts, aspects and clock times into JSON values, and ChartJson joins
 * their results; WriteChartJson adds the replacing of a file. Number and Single settle how
 * floating-point values are written. The JSON type keeps members in the order they are added, so
 * moving an assignment changes the layout of the output.
 */
#include "program/chart_json.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "chart/chart.h"
#include "compute/civil_time.h"
#include "compute/houses.h"
#include "compute/placement.h"
#include "ground/blanks.h"
#include "ground/number_format.h"
#include "reports/chart_texts.h"
#include "platform/files.h"
#include "reports/reports.h"
#include "wheels/aspect_list.h"

namespace miradone {

namespace {

using Json = nlohmann::ordered_json;

// Full precision, the shortest text that reads back as the same double; a whole number without a
// fraction (2451545, not 2451545.0); a value that is not a number is null.
Json Number(double value) {
  if (!std::isfinite(value)) return nullptr;
  constexpr double EXACT_INTEGERS = 9007199254740992.0;  // 2^53
  // Below 2^53 a whole double converts to an integer without loss, so 2451545.0 is written
  // 2451545. Negative zero stays a double, since an integer would lose its sign.
  if (value == std::trunc(value) && std::fabs(value) < EXACT_INTEGERS && !(value == 0 && std::signbit(value))) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

// A single-precision value as typed: the number of the shortest text that reads back as the same
// float, so that 3.2f is written 3.2.
Json Single(float value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  // Nine significant digits are enough to tell any two floats apart, so the loop ends with a text
  // that reads back. For 3.2f one digit gives 3, which differs, and two give 3.2, which matches;
  // for 100 one digit gives 1e+02, which matches at once and is then written as 100.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  // Reading the text as a double gives 3.2 itself, where widening the float would give
  // 3.2000000477.
  return Number(std::strtod(text, nullptr));
}

Json Position(double longitude) {
  const SignPosition p = SplitLongitude(longitude);
  // Converting a value that is not finite to int is undefined, so signNumber is tested before the
  // cast; the sign is then an empty text and sign_number null.
  return {{"longitude", Number(longitude)},
          {"sign", std::isfinite(p.signNumber) ? SignAbbreviation(static_cast<int>(p.signNumber)) : ""},
          {"sign_number", Number(p.signNumber)},
          {"degree", Number(p.signDegree)},
          {"minute", Number(p.signMinute)},
          {"printed", SignPositionText(longitude)}};
}

// A position with one member before it.
Json Labelled(Json first, const Json& position) {
  // The members already in first stay ahead of the position's. A key present in both would keep
  // its place but take the position's value.
  for (const auto& [key, value] : position.items()) first[key] = value;
  return first;
}

Json ChartObject(const Chart& chart, const std::string& dateText) {
  Json cusps = Json::array();
  for (int house = 1; house <= 12; ++house) {
    // The inner braces make an object with the single member house, because a list of pairs that
    // each begin with a string becomes an object. CuspOfHouse gives the index into the cusp array,
    // which need not be the house number.
    cusps.push_back(Labelled({{"house", house}}, Position(chart.cusp[static_cast<std::size_t>(CuspOfHouse(house))])));
  }
  Json bodies = Json::array();
  // The array follows the report's order of points, while k indexes the chart's arrays and
  // BODY_NAMES, so readers should find a body by its name and not by its place.
  for (const int point : REPORT_ORDER) {
    const auto k = static_cast<std::size_t>(point);
    Json body = Labelled({{"name", BODY_NAMES[k]}, {"label", TrimBlanks(PointLabel(point))}}, Position(chart.longitude[k]));
    body["longitude_next_day"] = Number(chart.longitudeNextDay[k]);
    body["retrograde"] = chart.retrograde[k];
    // House 0 means that no house is known for the body and is written as null.
    body["house"] = chart.house[k] == 0 ? Json(nullptr) : Json(chart.house[k]);
    bodies.push_back(std::move(body));
  }
  // A Julian date begins at noon but day_fraction counts from midnight, hence the half day taken
  // off: day 2451545 with fraction 0.25, six in the morning, gives 2451544.75.
  return {{"date", dateText},
          {"julian_day_number", Number(chart.julianDayNumber)},
          {"day_fraction", Number(chart.dayFraction)},
          {"julian_date", Number(chart.julianDayNumber + chart.dayFraction - 0.5)},
          {"centuries_since_1900", Number(chart.centuriesSince1900)},
          {"sidereal_time", TrimBlanks(SiderealTimeText(chart.angles))},
          {"midheaven", Number(chart.angles.midheaven)},
          {"ascendant", Number(chart.angles.ascendant)},
          {"houses_approximate", chart.housesApproximate},
          {"cusps", std::move(cusps)},
          {"bodies", std::move(bodies)}};
}

// The orb is only recorded beside the list; the caller must pass the same value that it used to
// make the list, or the two will disagree.
Json WheelAspects(double orb, const std::vector<WheelAspect>& list) {
  Json aspects = Json::array();
  for (const WheelAspect& a : list) {
    aspects.push_back({{"first", BODY_NAMES[static_cast<std::size_t>(a.first)]},
                       {"aspect", TrimBlanks(AspectName(a.aspect))},
                       {"second", BODY_NAMES[static_cast<std::size_t>(a.second)]}});
  }
  return {{"orb", Number(orb)}, {"aspects", std::move(aspects)}};
}

Json TransitList(const std::vector<TransitListDay>& days) {
  Json list = Json::array();
  for (const TransitListDay& day : days) {
    Json aspects = Json::array();
    for (const TransitListAspect& a : day.aspects) {
      Json lines = Json::array();
      // There are three cases: a text that was found gives its lines, an empty file gives an empty
      // array, and otherwise the notice stands as the single line. Readers need
      // interpretation_found to tell a notice from a real text.
      if (a.interpretation.found) {
        for (const std::string& line : a.interpretation.lines) lines.push_back(line);
      } else if (!a.interpretation.emptyFile) {
        lines.push_back(a.interpretation.notice);
      }
      // The sign of the orb is dropped in orb_degrees, so -0.5 is written 0.5.
      aspects.push_back({{"transiting", BODY_NAMES[static_cast<std::size_t>(a.transiting)]},
                         {"aspect", TrimBlanks(AspectName(a.aspect))},
                         {"natal", BODY_NAMES[static_cast<std::size_t>(a.natal)]},
                         {"orb", a.orbText},
                         {"orb_degrees", Number(std::fabs(a.orb))},
                         {"motion", a.motion},
                         {"printed", AspectLineText(a)},
                         {"interpretation_found", a.interpretation.found},
                         {"interpretation", std::move(lines)}});
    }
    list.push_back({{"date", day.dateText},
                    {"julian_day_number", Number(day.transit.julianDayNumber)},
                    {"aspects", std::move(aspects)}});
  }
  return list;
}

Json BirthDataObject(const BirthData& birth) {
  // The numbers as the report's header prints them.
  std::string longitude = FormatFixed("###.##", birth.geoLongitude);
  // A percent sign in front is a mark of the formatter and not part of the number, so it is cut
  // off; the emptiness test must come first because front() needs a character.
  if (!longitude.empty() && longitude.front() == '%') longitude.erase(0, 1);
  return {{"name", birth.personName},
          {"birth_date", birth.birthDateText},
          {"day", birth.birthDay},
          {"month", birth.birthMonth},
          {"year", birth.birthYear},
          {"birth_time", Single(birth.birthTime)},
          {"am_pm", birth.birthAmPm},
          {"time_zone", Single(birth.timeZone)},
          {"longitude", Single(birth.geoLongitude)},
          {"longitude_entry", birth.longitudeEntry},
          {"longitude_side", birth.geoLongitudeSide},
          {"latitude", Single(birth.geoLatitude)},
          {"latitude_entry", birth.latitudeEntry},
          {"latitude_side", birth.geoLatitudeSide},
          {"date_of_interest", birth.interestDateText},
          {"printed",
           {{"birth_time", FormatFixed("##.##", birth.birthTime)},
            {"latitude", FormatFixed("###.##", birth.geoLatitude)},
            {"longitude", longitude}}}};
}

Json PairAspects(const Chart& first, const Chart& second) {
  Json aspects = Json::array();
  for (const PairAspect& a : ListPairAspects(first, second)) {
    aspects.push_back({{"first", BODY_NAMES[static_cast<std::size_t>(a.first)]},
                       {"aspect", TrimBlanks(AspectName(a.aspect))},
                       {"second", BODY_NAMES[static_cast<std::size_t>(a.second)]},
                       {"orb", a.orbText},
                       {"orb_degrees", Number(a.orb)},
                       {"exact", a.exact},
                       {"printed", PairAspectLineText(a)}});
  }
  return aspects;
}

// The zone is applied before the date is split up, so the local date can differ from the universal
// one for the same instant: 23:00 universal time with a zone two hours ahead falls on the next
// day.
Json ClockObject(double julianDate, double zoneHours) {
  const ClockTime clock = ClockTimeAt(julianDate, zoneHours);
  return {{"date", ClockDateText(clock.date)},
          {"day", clock.date.day},
          {"month", clock.date.month},
          {"year", clock.date.year},
          {"hour", clock.hour},
          {"minute", clock.minute},
          {"second", clock.second},
          {"printed", ClockTimeText(clock)}};
}

// Both clock objects are made from one instant and differ just in the zone passed, 0 for universal
// time.
Json ReturnObject(const ReturnJson& r) {
  const double instant = JulianDateOf(r.chart);
  Json place = {{"name", r.where.name},
                {"longitude", Single(r.where.place.geoLongitude)},
                {"latitude", Single(r.where.place.geoLatitude)}};
  Json object;
  // Year 0 stands for no year, and the member is then left out rather than written as 0. The
  // object starts as null and becomes an object at the first assignment.
  if (r.year != 0) object["year"] = r.year;
  object["julian_date"] = Number(instant);
  object["universal_time"] = ClockObject(instant, 0);
  object["local_time"] = ClockObject(instant, r.where.zoneHours);
  object["time_zone"] = Number(r.where.zoneHours);
  object["time_zone_from_atlas"] = r.where.zoneFromAtlas;
  object["place"] = std::move(place);
  object["chart"] = ChartObject(r.chart, JulianDayToDateText(r.chart.julianDayNumber));
  return object;
}

// The members of the further charts, each when it was asked for.
void AddFurtherCharts(Json& json, const BirthData& birth, const Chart& natal, const FurtherChartsJson& further) {
  if (further.synastry) {
    const SynastryJson& s = *further.synastry;
    json["synastry"] = {{"person", BirthDataObject(s.person)},
                        {"natal", ChartObject(s.chart, s.person.birthDateText)},
                        {"aspects", PairAspects(natal, s.chart)},
                        {"wheel_aspects", WheelAspects(1.0, ListDualWheelAspects(natal, s.chart, 1.0))}};
  }
  if (further.progressed) {
    const ProgressedChart& p = *further.progressed;
    const double instant = JulianDateOf(p.chart);
    // The progressed chart is the first argument of PairAspects here and the natal chart the
    // second, whereas synastry puts the natal chart first. The dual wheel call takes the natal
    // chart first in both.
    json["progressed"] = {{"date_of_interest", birth.interestDateText},
                          {"age_years", Number(p.ageYears)},
                          {"julian_date", Number(instant)},
                          {"universal_time", ClockObject(instant, 0)},
                          {"solar_arc", Number(p.solarArc)},
                          {"chart", ChartObject(p.chart, JulianDayToDateText(p.chart.julianDayNumber))},
                          {"aspects", PairAspects(p.chart, natal)},
                          {"wheel_aspects", WheelAspects(1.0, ListDualWheelAspects(natal, p.chart, 1.0))}};
  }
  if (further.solarReturn) json["solar_return"] = ReturnObject(*further.solarReturn);
  if (further.lunarReturn) json["lunar_return"] = ReturnObject(*further.lunarReturn);
}

}  // namespace

std::string ChartJson(const ProgramState& state, InterpretationTexts& texts) {
  // With nothing in FurtherChartsJson no member is added, so this gives the same text as the long
  // form with no further charts.
  return ChartJson(state, texts, FurtherChartsJson{});
}

std::string ChartJson(const ProgramState& state, InterpretationTexts& texts, const FurtherChartsJson& further) {
  const BirthData& birth = state.birthData;
  const BirthInstant instant = BirthInstantOf(birth);
  const Chart natal = ComputeChart(instant, BirthJulianDay(birth));
  // Both charts share the same BirthInstant; the Julian day is the one input that differs.
  const Chart transit = ComputeChart(instant, InterestJulianDay(birth));
  // This orb serves the two single wheels; the dual wheel is listed with a fixed orb of 1 degree,
  // the value TransitDualWheelOptions also uses.
  const double wheelOrb = static_cast<double>(state.settingsTable[WHEEL_ASPECT_ORB]);

  Json json;
  json["format_version"] = CHART_JSON_FORMAT_VERSION;
  json["birth_data"] = BirthDataObject(birth);
  json["greenwich_time"] = {{"time", Single(birth.gmtTime)},
                            {"day_word", birth.gmtAmPm},
                            {"printed", FormatFixed("##.##", birth.gmtTime)}};
  json["natal"] = ChartObject(natal, birth.birthDateText);
  json["transit"] = ChartObject(transit, JulianDayToDateText(transit.julianDayNumber));
  // The dual wheel lists the transiting bodies first, the natal second.
  json["wheel_aspects"] = {{"natal", WheelAspects(wheelOrb, ListWheelAspects(natal, wheelOrb))},
                           {"transit", WheelAspects(wheelOrb, ListWheelAspects(transit, wheelOrb))},
                           {"dual", WheelAspects(1.0, ListDualWheelAspects(natal, transit, 1.0))}};
  json["transit_list"] = TransitList(ListTransitDays(instant, natal, transit, ReportTransitDays(state), TransitListOptionsOf(state), texts));
  AddFurtherCharts(json, birth, natal, further);
  // The output is indented by two blanks and keeps non-ASCII characters as UTF-8. With the replace
  // handler an invalid byte sequence becomes U+FFFD, where the default handler would throw and the
  // whole export would be lost.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteChartJson(const std::string& path, const ProgramState& state, InterpretationTexts& texts, std::string& error,
                    ReplacementBatch* batch) {
  return WriteChartJson(path, state, texts, FurtherChartsJson{}, error, batch);
}

bool WriteChartJson(const std::string& path, const ProgramState& state, InterpretationTexts& texts,
                    const FurtherChartsJson& further, std::string& error, ReplacementBatch* batch) {
  // The text is complete before ReplaceFile is called, so an exception while computing leaves the
  // file at path as it was. The error text is set on failure alone and is otherwise left
  // unchanged.
  if (FileOutcome written = ReplaceFile(path, ChartJson(state, texts, further), batch); !written) {
    error = "cannot write " + path + ": " + written.Error().reason;
    return false;
  }
  return true;
}

}  // namespace miradone

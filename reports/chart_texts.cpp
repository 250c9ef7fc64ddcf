/*
 * Builds whole reports in memory as text, one line at a time, and returns them as strings. Each
 * report function writes its own heading lines into a `Lines` object and passes it to the shared
 * writers of positions, cusps and aspects, so these sections look alike in every report. The
 * aspect section comes from a list that compares each body of one chart with each of the other,
 * using the transit list's classification without its direction of motion.
 */
#include "reports/chart_texts.h"

#include <cmath>
#include <cstdio>

#include "compute/houses.h"
#include "ground/blanks.h"
#include "ground/number_format.h"
#include "reports/reports.h"

namespace miradone {

namespace {

constexpr const char* LINE_END = "\r\n";
constexpr const char* ASPECT_INDENT = "     ";  // the report's aspect lines begin in column 6

// Each `<<` adds one complete line, so an empty string gives a blank line and a line of several
// parts must be joined with `+` first; `+` binds tighter than `<<`, which lets the callers do so
// without parentheses.
class Lines {
 public:
  Lines& operator<<(std::string_view line) {
    text_.append(line);
    text_.append(LINE_END);
    return *this;
  }
  std::string Text() const { return text_; }

 private:
  std::string text_;
};

std::string Trimmed(std::string_view s) { return std::string(TrimBlanks(s)); }

// A number in a fixed format without its fill and without the overflow mark of a wide one.
std::string Number(std::string_view format, double value) {
  std::string text = Trimmed(FormatFixed(format, value));
  // The blanks are already gone here, so an overflow mark can only be the first character.
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return text;
}

// "58.27 WEST  34.36 SOUTH": the DD.MM values without sign, with their sides.
std::string PlaceText(float longitude, float latitude) {
  // The side comes from the sign and the digits from the absolute value, so no minus sign takes up
  // a place in the format: -58.27 gives "58.27 EAST". Zero counts as WEST and NORTH.
  return Number("###.##", std::fabs(longitude)) + (longitude < 0 ? " EAST  " : " WEST  ") +
         Number("##.##", std::fabs(latitude)) + (latitude < 0 ? " SOUTH" : " NORTH");
}

// The report header's numbers: "3.20 P.M.  zone  3.0  58.27 WEST  34.36 SOUTH".
std::string BirthLine(const BirthData& b) {
  return b.personName + "  " + b.birthDateText + "  " + Number("##.##", b.birthTime) + " " + b.birthAmPm + "  zone " +
         Number("###.##", b.timeZone) + "  " + PlaceText(b.geoLongitude, b.geoLatitude);
}

// The report's position line, then the house the body stands in: "10 CPR 40   SUN          5TH".
std::string PositionLine(const Chart& chart, int point, bool withHouse) {
  const auto k = static_cast<std::size_t>(point);
  // A direct body gets a blank where a retrograde one gets its R, so the house column stays
  // aligned; without a house the final trim removes that blank.
  std::string line = SignPositionText(chart.longitude[k]) + "   " + std::string(PointLabel(point)) +
                     (chart.retrograde[k] ? "R" : " ");
  if (withHouse) line += "  " + std::string(HouseOrdinal(CuspOfHouse(chart.house[k])));
  return std::string(TrimTrailingBlanks(line));
}

void WritePositions(Lines& out, std::string_view title, const Chart& chart, bool withHouses) {
  out << title << "";
  for (const int point : REPORT_ORDER) out << PositionLine(chart, point, withHouses);
}

void WriteCusps(Lines& out, std::string_view title, const Chart& chart) {
  out << title << "";
  for (int house = 1; house <= 12; ++house) {
    const int cusp = CuspOfHouse(house);
    // The mapped number gives both the ordinal and the longitude, so the two stay matched, and
    // positions name their houses through the same mapping.
    out << std::string(HouseOrdinal(cusp)) + "   " + SignPositionText(chart.cusp[static_cast<std::size_t>(cusp)]);
  }
  if (chart.housesApproximate) {
    out << "";
    for (std::string_view line : HIGH_LATITUDE_NOTE) out << line;
  }
}

// The order of the charts matters: bodies of `first` open the lines, so the title must name them
// first too.
void WriteAspects(Lines& out, std::string_view title, const Chart& first, const Chart& second) {
  out << title << "";
  const std::vector<PairAspect> aspects = ListPairAspects(first, second);
  for (const PairAspect& a : aspects) out << ASPECT_INDENT + PairAspectLineText(a);
  if (aspects.empty()) out << std::string(ASPECT_INDENT) + "none";
}

std::string Degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

std::string Possessive(const std::string& name) { return name.empty() ? "the first person's" : name + "'s"; }

}  // namespace

std::vector<PairAspect> ListPairAspects(const Chart& first, const Chart& second) {
  std::vector<PairAspect> list;
  for (const int a : REPORT_ORDER) {
    for (const int b : REPORT_ORDER) {
      const double difference =
          first.longitude[static_cast<std::size_t>(a)] - second.longitude[static_cast<std::size_t>(b)];
      // The signed difference serves as both arguments: its absolute value, folded at 180, selects
      // the aspect, and its sign only decides the sign of the orb. Longitudes 100.3 and 10.0
      // differ by 90.3, a square with orb -0.3, stored below as 0.3. Across 0 degrees, 359.5 and
      // 0.2 differ by 359.3, which folds to 0.7, a conjunction.
      const TransitAspect found = ClassifyTransitAspect(difference, difference);
      if (found.aspect == NO_ASPECT) continue;
      PairAspect aspect;
      aspect.first = a;
      aspect.second = b;
      aspect.aspect = found.aspect;
      aspect.orb = std::fabs(found.orb);
      aspect.orbText = FormatFixed("#.#", aspect.orb);
      // Of the three answers only "exact" is used; the orb is already in tenths, so nothing but
      // zero falls within its limits of .05.
      aspect.exact = AspectMotion(found.orb) == "exact";
      list.push_back(std::move(aspect));
    }
  }
  return list;
}

std::string PairAspectLineText(const PairAspect& a) {
  return std::string(TrimTrailingBlanks(PointLabel(a.first))) + " " + std::string(TrimTrailingBlanks(AspectName(a.aspect))) +
         " " + std::string(TrimTrailingBlanks(PointLabel(a.second))) + " (" + a.orbText + " degree" +
         (a.exact ? " exact)" : ")");
}

std::string ClockDateText(const CalendarDate& date) {
  char text[32];
  // The precision stops the copy after three characters, so the month's text needs no terminator
  // behind them.
  std::snprintf(text, sizeof text, "%02d %.3s %04d", date.day, MonthAbbreviation(date.month).data(), date.year);
  return text;
}

std::string ClockTimeText(const ClockTime& clock) {
  char text[16];
  // The leading blank in the format separates the time from the date put before it.
  std::snprintf(text, sizeof text, " %02d:%02d:%02d", clock.hour, clock.minute, clock.second);
  return ClockDateText(clock.date) + text;
}

std::string SynastryText(const BirthData& first, const Chart& firstChart, const BirthData& second,
                         const Chart& secondChart) {
  Lines out;
  out << "SYNASTRY" << "";
  out << "Outer ring: " + BirthLine(first);
  out << "Inner ring: " + BirthLine(second) << "";
  WritePositions(out, "Positions of " + first.personName, firstChart, false);
  out << "";
  WritePositions(out, "Positions of " + second.personName, secondChart, false);
  out << "";
  // The charts go in as outer, then inner, the same order as the names in this title.
  WriteAspects(out, "Aspects of " + Possessive(first.personName) + " bodies to " + Possessive(second.personName) +
                        " (orb 1 degree)", firstChart, secondChart);
  return out.Text();
}

std::string ProgressedText(const BirthData& birth, const Chart& natal, const ProgressedChart& p) {
  Lines out;
  out << "SECONDARY PROGRESSIONS" << "";
  out << "Natal: " + BirthLine(birth);
  out << "Date of interest: " + birth.interestDateText + ", age " + Degrees(p.ageYears) +
             " tropical years at the birth clock time";
  // The instant is taken back from the chart itself, so the printed times belong to the positions
  // below; zone 0 gives UT.
  const double instant = JulianDateOf(p.chart);
  out << "Progressed instant: " + ClockTimeText(ClockTimeAt(instant, 0)) + " UT, " +
             ClockTimeText(ClockTimeAt(instant, birth.timeZone)) + " at the birth zone";
  out << "Solar arc: " + Degrees(p.solarArc) + " degrees (progressed Sun minus natal Sun)";
  out << "Midheaven: natal " + SignPositionText(natal.angles.midheaven) + " moved by the solar arc to " +
             SignPositionText(p.chart.angles.midheaven);
  out << "";
  WritePositions(out, "Progressed positions", p.chart, true);
  out << "";
  WriteCusps(out, "Progressed house cusps (from the progressed Midheaven at the birth latitude)", p.chart);
  out << "";
  // The progressed chart goes first, so each line reads from a progressed body to a natal one.
  WriteAspects(out, "Aspects of the progressed bodies to the natal bodies (orb 1 degree)", p.chart, natal);
  return out.Text();
}

// `point` selects both the name and the natal longitude and is not checked here, so it must be a
// valid body index; the title is printed as given and has to agree with it.
std::string ReturnText(std::string_view title, const BirthData& birth, int point, const Chart& natal,
                       const Chart& chart, const ReturnPlace& where) {
  Lines out;
  out << title << "";
  out << "Natal: " + BirthLine(birth);
  const auto k = static_cast<std::size_t>(point);
  out << "Returns to the natal " + std::string(BODY_NAMES[k]) + " at " + SignPositionText(natal.longitude[k]) + " (" +
             Degrees(natal.longitude[k]) + " degrees)";
  const double instant = JulianDateOf(chart);
  out << "Instant: " + ClockTimeText(ClockTimeAt(instant, 0)) + " UT";
  // Zones count hours behind Greenwich: with zone 3, 06:20 UT is 03:20 local time.
  out << "Local time: " + ClockTimeText(ClockTimeAt(instant, where.zoneHours)) + ", zone " +
             Number("###.##", where.zoneHours) + " hours behind Greenwich (" +
             (where.zoneFromAtlas ? "the place's time zone at the instant" : "the birth zone") + ")";
  std::string place = PlaceText(where.place.geoLongitude, where.place.geoLatitude);
  // A place without a name is shown by its coordinates alone, with no empty parentheses.
  place += where.name.empty() ? "" : " (" + where.name + ")";
  out << "Place: " + place;
  out << "";
  WritePositions(out, "Positions", chart, true);
  out << "";
  WriteCusps(out, "House cusps", chart);
  return out.Text();
}

}  // namespace miradone

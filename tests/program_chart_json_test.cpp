// chart.json against the report and the wheels of the same run: for every sample person the JSON
// parses, holds every field, and each value the report prints is the report's text; positions,
// houses and Julian days agree with each other and with the calendar. And chart.json against the
// golden files the writer before nlohmann::ordered_json wrote, value by value.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/moved_charts.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "program/chart_json.h"
#include "program/menu.h"
#include "reports/interpretation_file.h"
#include "reports/reports.h"
#include "reports_test_support.h"
#include "tests/sample_person_support.h"
#include "wheels/aspect_list.h"

namespace miradone {
namespace {

using nlohmann::json;
using testing_support::FindLine;
using testing_support::ReportLines;
using testing_support::ReportTransitList;
using testing_support::ScratchDirectory;
using testing_support::TransitDay;

std::string Text(const json& object, const char* member) { return object.at(member).get<std::string>(); }

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Julian day number of a civil date, counted from 1 January 2000 (2451545) by the calendar.
double CalendarJulianDayNumber(int day, int month, int year) {
  using namespace std::chrono;
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
  const sys_days epoch = year_month_day{std::chrono::year{2000}, January, std::chrono::day{1}};
  return 2451545.0 + (date - epoch).count();
}

// The ten position lines from `first` against the JSON bodies: the printed position, the label
// and the retrograde mark.
void ExpectPositions(const std::vector<std::string>& lines, size_t first, const json& chart) {
  ASSERT_EQ(chart.at("bodies").size(), 10u);
  for (size_t k = 0; k < 10; ++k) {
    ASSERT_LT(first + k, lines.size());
    const std::string& line = lines[first + k];
    const json& body = chart.at("bodies")[k];
    ASSERT_EQ(line.size(), 23u) << line;
    EXPECT_EQ(line.substr(0, 9), Text(body, "printed"));
    EXPECT_EQ(line.substr(12, 10).substr(0, Text(body, "label").size()), Text(body, "label"));
    EXPECT_EQ(line[22] == 'R', body.at("retrograde").get<bool>()) << line;
  }
}

// Positions and houses that hold together: a sign, degree and minute that round the longitude,
// cusps in house order with the Ascendant and Midheaven, each body in the house it names.
void ExpectConsistentChart(const json& chart) {
  for (const char* key : {"date", "julian_day_number", "day_fraction", "julian_date", "centuries_since_1900",
                          "sidereal_time", "midheaven", "ascendant", "houses_approximate", "cusps", "bodies"}) {
    EXPECT_TRUE(chart.contains(key)) << key;
  }
  EXPECT_DOUBLE_EQ(chart.at("julian_date").get<double>(),
                   chart.at("julian_day_number").get<double>() + chart.at("day_fraction").get<double>() - 0.5);
  const json& cusps = chart.at("cusps");
  ASSERT_EQ(cusps.size(), 12u);
  EXPECT_NEAR(cusps[0].at("longitude").get<double>(), chart.at("ascendant").get<double>(), 1e-9);
  EXPECT_NEAR(cusps[9].at("longitude").get<double>(), chart.at("midheaven").get<double>(), 1e-9);
  auto positionHolds = [](const json& p) {
    const double l = p.at("longitude").get<double>();
    const int sign = p.at("sign_number").get<int>(), degree = p.at("degree").get<int>(),
              minute = p.at("minute").get<int>();
    const double back = (sign - 1) * 30 + degree + minute / 60.0;
    EXPECT_TRUE(l >= 0 && l < 360) << l;
    // Minutes are rounded, but a degree's last half minute stays at its minute 59.
    EXPECT_TRUE(back <= l + 1 / 120.0 + 1e-9 && back > l - 1 / 60.0) << p.dump();
    const std::string signs = "ARITAUGEMCANLEOVIRLIBSCOSAGCPRAQUPIS";
    EXPECT_EQ(Text(p, "sign"), signs.substr(static_cast<size_t>(3 * (sign - 1)), 3));
    char printed[16];
    std::snprintf(printed, sizeof printed, "%2d %s %2d", degree, Text(p, "sign").c_str(), minute);
    EXPECT_EQ(Text(p, "printed"), printed);
  };
  for (size_t h = 0; h < 12; ++h) {
    EXPECT_EQ(cusps[h].at("house").get<int>(), static_cast<int>(h) + 1);
    positionHolds(cusps[h]);
  }
  for (const json& body : chart.at("bodies")) {
    positionHolds(body);
    const int house = body.at("house").get<int>();
    ASSERT_TRUE(house >= 1 && house <= 12) << body.dump();
    const double from = cusps[static_cast<size_t>(house - 1)].at("longitude").get<double>();
    const double to = cusps[static_cast<size_t>(house % 12)].at("longitude").get<double>();
    const double l = body.at("longitude").get<double>();
    EXPECT_TRUE(from <= to ? (l >= from && l < to) : (l >= from || l < to)) << body.dump();
  }
}

// The export's run for one sample person: the three wheels of the menu (the lists they draw
// kept), then the report to report.txt; the JSON from the state after it.
struct ExportRun {
  ExportRun(int record, const std::string& interpretations, const std::string& personsFile) {
    sample_test::LoadSamplePerson(state, test, record, sample_test::SAMPLE_DATE, personsFile);
    state.reports.interpretationDirectory = interpretations;
    for (int choice : {0, 1, 2}) {
      state.menuChoice = static_cast<int16_t>(choice);
      test.fe.AddKeys("\n\n");
      DispatchChoice(state, test.pc, texts);
    }
    const double orb = state.settingsTable[WHEEL_ASPECT_ORB];
    wheelAspects = {{orb, ListWheelAspects(state.natalChart, orb)},
                    {orb, ListWheelAspects(state.transitChart, orb)},
                    {1.0, ListDualWheelAspects(state.natalChart, state.transitChart, 1.0)}};
    state.menuChoice = 4;
    state.reports.reportTarget = ReportTarget::Disk;
    state.reports.reportFileName = "report.txt";
    EXPECT_TRUE(test.pc.channels.Open(REPORT_CHANNEL, "report.txt", ChannelMode::Output));
    PrintAllReports(state, test.pc, texts);
    test.pc.channels.Close(REPORT_CHANNEL);
    text = ChartJson(state, texts);
  }
  ProgramState state;
  TestPc test;
  InterpretationTexts texts;
  std::vector<std::pair<double, std::vector<WheelAspect>>> wheelAspects;  // natal, transit, dual
  std::string text;
};

void ExpectJsonIsTheReport(int record, const std::string& interpretations,
                           const std::string& personsFile = sample_test::SampleDataDirectory() + "/NAMES.FIL") {
  SCOPED_TRACE("person " + std::to_string(record));
  ExportRun run(record, interpretations, personsFile);
  const json j = json::parse(run.text);  // throws on malformed JSON
  const std::vector<std::string> lines = ReportLines(testing_support::ReadFile("report.txt"));
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(j.at("format_version"), 1);

  const json& birth = j.at("birth_data");
  for (const char* key : {"name", "birth_date", "day", "month", "year", "birth_time", "am_pm", "time_zone", "longitude",
                          "longitude_entry", "longitude_side", "latitude", "latitude_entry", "latitude_side",
                          "date_of_interest", "printed"}) {
    EXPECT_TRUE(birth.contains(key)) << key;
  }
  const json& gmt = j.at("greenwich_time");
  EXPECT_EQ(lines[0].substr(0, Text(birth, "name").size()), Text(birth, "name"));
  // The report's columns count characters: the byte where character 36 begins.
  size_t dateByte = 0;
  for (int characters = 0; dateByte < lines[0].size() && characters < 35; ++dateByte) {
    if ((static_cast<unsigned char>(lines[0][dateByte + 1]) & 0xC0) != 0x80) ++characters;
  }
  EXPECT_EQ(lines[0].substr(dateByte, 11), Text(birth, "birth_date"));
  EXPECT_TRUE(EndsWith(lines[0], "GMT =" + Text(gmt, "printed") + " " + Text(gmt, "day_word"))) << lines[0];
  const json& printed = birth.at("printed");
  EXPECT_EQ(lines[1].rfind(Text(printed, "birth_time") + " " + Text(birth, "am_pm"), 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" " + Text(printed, "latitude") + " " + Text(birth, "latitude_side")), std::string::npos)
      << lines[1];
  EXPECT_TRUE(EndsWith(lines[1], Text(printed, "longitude") + " " + Text(birth, "longitude_side"))) << lines[1];

  // Natal and transit positions, both at the dates the report names.
  EXPECT_EQ(j.at("natal").at("date"), birth.at("birth_date"));
  ExpectPositions(lines, FindLine(lines, "Natal positions") + 2, j.at("natal"));
  const size_t transitHeading = FindLine(lines, "Transit Positions (");
  ASSERT_LT(transitHeading, lines.size());
  EXPECT_EQ(lines[transitHeading], "Transit Positions (" + Text(j.at("transit"), "date") + ")");
  ExpectPositions(lines, transitHeading + 2, j.at("transit"));
  const bool approximate =
      j.at("natal").at("houses_approximate").get<bool>() || j.at("transit").at("houses_approximate").get<bool>();
  EXPECT_EQ(FindLine(lines, std::string(HIGH_LATITUDE_NOTE[0])) < lines.size(), approximate);
  ExpectConsistentChart(j.at("natal"));
  ExpectConsistentChart(j.at("transit"));

  // Julian day numbers by the calendar: the birth date, the date of interest and the days after.
  EXPECT_EQ(j.at("natal").at("julian_day_number").get<double>(),
            CalendarJulianDayNumber(birth.at("day"), birth.at("month"), birth.at("year")));
  const double interest = CalendarJulianDayNumber(run.state.birthData.interestDay, run.state.birthData.interestMonth,
                                                  run.state.birthData.interestYear);
  EXPECT_EQ(j.at("transit").at("julian_day_number").get<double>(), interest);

  // The wheels' aspect lists: the orbs and the triples each wheel of the menu drew.
  for (size_t w = 0; w < 3; ++w) {
    const char* wheel = w == 0 ? "natal" : w == 1 ? "transit" : "dual";
    const json& listed = j.at("wheel_aspects")[wheel];
    const auto& [orb, drawn] = run.wheelAspects[w];
    EXPECT_EQ(listed.at("orb").get<double>(), orb) << wheel;
    ASSERT_EQ(listed.at("aspects").size(), drawn.size()) << wheel;
    for (size_t k = 0; k < drawn.size(); ++k) {
      const json& triple = listed.at("aspects")[k];
      EXPECT_EQ(Text(triple, "first"), BODY_NAMES[static_cast<size_t>(drawn[k].first)]) << wheel << " " << k;
      EXPECT_EQ(Text(triple, "aspect") + " ", std::string(AspectName(drawn[k].aspect)).substr(0, Text(triple, "aspect").size() + 1))
          << wheel << " " << k;
      EXPECT_EQ(Text(triple, "second"), BODY_NAMES[static_cast<size_t>(drawn[k].second)]) << wheel << " " << k;
    }
  }

  // The transit list, day by day and line by line.
  const std::vector<TransitDay> days = ReportTransitList(lines);
  const json& list = j.at("transit_list");
  ASSERT_EQ(days.size(), 7u);
  ASSERT_EQ(list.size(), days.size());
  for (size_t d = 0; d < days.size(); ++d) {
    EXPECT_EQ(Text(list[d], "date"), days[d].date);
    EXPECT_EQ(list[d].at("julian_day_number").get<double>(), interest + static_cast<double>(d));
    ASSERT_EQ(list[d].at("aspects").size(), days[d].aspects.size()) << days[d].date;
    for (size_t a = 0; a < days[d].aspects.size(); ++a) {
      const json& aspect = list[d].at("aspects")[a];
      const TransitDay::Aspect& reported = days[d].aspects[a];
      EXPECT_EQ(Text(aspect, "printed"), reported.line);
      auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
      };
      EXPECT_EQ(reported.line, upper(aspect.at("transiting")) + " " + Text(aspect, "aspect") + " " +
                                   upper(aspect.at("natal")) + " (" + Text(aspect, "orb") + " degree " +
                                   Text(aspect, "motion") + ")");
      EXPECT_EQ(aspect.at("interpretation").get<std::vector<std::string>>(), reported.text) << reported.line;
      EXPECT_EQ(aspect.at("interpretation_found").get<bool>(),
                !reported.text.empty() && reported.text[0].rfind("No interpretation", 0) != 0);
    }
  }
}

TEST(ChartJson, EveryPrintedValueIsTheReportsForEverySamplePerson) {
  ScratchDirectory dir;
  for (int record = 1; record <= sample_test::SAMPLE_PERSONS; ++record)
    ExpectJsonIsTheReport(record, sample_test::SampleDataDirectory());
}

// Texts the report cannot show: a file that is empty (the pair passes by without text), files
// that do not exist, and keys a file lacks.
TEST(ChartJson, MissingTextsAreTheReportsNotices) {
  ScratchDirectory dir;
  testing_support::WriteFile("SUN.TXT", "");
  testing_support::WriteFile("MERCURY.TXT", "Mercury Conjunct Nothing\r\nNo such pair.\r\n\r\n");
  for (int record : {1, 2, 3}) ExpectJsonIsTheReport(record, dir.Path().string());
}

// Above the polar circle the houses are approximate: the JSON says so where the report does.
TEST(ChartJson, ApproximateHousesAreSaidAsTheReportSaysThem) {
  ScratchDirectory dir;
  testing_support::WriteFile("NAMES.FIL", "NORTH CAPE,21 JUN 1990,12.0,P,-1,-25.47,71.10\r\n");
  ExpectJsonIsTheReport(1, sample_test::SampleDataDirectory(), dir.File("NAMES.FIL"));
  ExportRun run(1, sample_test::SampleDataDirectory(), dir.File("NAMES.FIL"));
  EXPECT_TRUE(json::parse(run.text).at("natal").at("houses_approximate").get<bool>());
}

// Texts are kept as UTF-8: a name written so in NAMES.FIL reaches the JSON as the report has it.
TEST(ChartJson, NamesOutsideAsciiAreTheReportsUtf8) {
  ScratchDirectory dir;
  testing_support::WriteFile("NAMES.FIL", "JOS\u00c9 N\u00da\u00d1EZ,14 JUL 1972,3.2,P,3,58.27,-34.36\r\n");
  ExpectJsonIsTheReport(1, sample_test::SampleDataDirectory(), dir.File("NAMES.FIL"));
  ExportRun run(1, sample_test::SampleDataDirectory(), dir.File("NAMES.FIL"));
  EXPECT_EQ(json::parse(run.text).at("birth_data").at("name"), "JOS\u00c9 N\u00da\u00d1EZ");
}

// chart.json of an export's record with the date of interest 24 DEC 2026, as the writer before
// nlohmann::ordered_json wrote it: a polar record with a name beyond ASCII, and a record whose
// time zone leaves most numbers no number, both with an empty SUN.TXT and a MERCURY.TXT without
// the keys; a sample person with the delivered texts. Every member stands in its order and every value is equal
// once parsed (a whole double may be written 2451545 or 2451545.0).
TEST(ChartJson, ValuesAreThoseOfTheGoldenFiles) {
  using ordered = nlohmann::ordered_json;
  const struct {
    const char* golden;
    const char* record;
    bool ownTexts;  // SUN.TXT empty and MERCURY.TXT without the keys, in the working directory
  } cases[] = {
      {"chart_polar_notices.json", "JOS\u00c9 N\u00da\u00d1EZ,21 JUN 1990,12.0,P,-1,-25.47,71.10", true},
      {"chart_not_numbers.json", "BIG ZONE,21 JUN 1990,12.0,P,1e30,-25.47,50.10", true},
      {"chart_sample_person_1.json", "ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    ScratchDirectory dir;
    if (c.ownTexts) {
      testing_support::WriteFile("SUN.TXT", "");
      testing_support::WriteFile("MERCURY.TXT", "Mercury Conjunct Nothing\r\nNo such pair.\r\n\r\n");
    }
    std::vector<std::string> fields;
    std::stringstream record(c.record);
    for (std::string field; std::getline(record, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 7u);
    const PersonRecord person{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
    ProgramState state;
    InitializeState(state);
    const std::optional<BirthData> birth = BirthDataOfRecord(person, *CheckDateAnswer(sample_test::SAMPLE_DATE));
    ASSERT_TRUE(birth.has_value());
    state.birthData = *birth;
    InterpretationTexts texts;
    const std::string text = ChartJson(state, texts);

    const std::string golden = std::string(MIRADONE_SOURCE_DIR) + "/tests/golden/" + c.golden;
    if (std::getenv("MIRADONE_UPDATE_GOLDEN") != nullptr) {
      testing_support::WriteFile(golden, text);
      continue;
    }
    const ordered expected = ordered::parse(testing_support::ReadFile(golden));
    const ordered written = ordered::parse(text);
    // The patch from the golden file to the JSON written (empty when only the order differs).
    EXPECT_TRUE(written == expected) << ordered::diff(expected, written).dump().substr(0, 2000);
  }
}

}  // namespace
}  // namespace miradone

namespace miradone {
namespace {

// The members of the further charts: each a chart that holds together, the rest of the file
// as without them.
TEST(ChartJson, FurtherChartsAreAddedMembers) {
  ProgramState state;
  InitializeState(state);
  const std::optional<BirthData> birth = BirthDataOfRecord(
      {"ELENA VARGAS", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"}, *CheckDateAnswer("18 MAR 2024"));
  ASSERT_TRUE(birth.has_value());
  state.birthData = *birth;
  const BirthInstant instant = BirthInstantOf(*birth);
  const Chart natal = ComputeChart(instant, BirthJulianDay(*birth));

  FurtherChartsJson further;
  further.synastry = SynastryJson{*birth, natal};
  further.progressed = ComputeProgressedChart(instant, natal, InterestJulianDay(*birth));
  const ReturnPlace home{"", instant, 3, false};
  further.solarReturn = ReturnJson{*ComputeSolarReturn(instant, natal, 14, 7, 2024), home, 2024};
  further.lunarReturn = ReturnJson{*ComputeLunarReturn(instant, natal, InterestJulianDay(*birth) - 0.5), home, 0};

  InterpretationTexts texts;
  json plain = json::parse(ChartJson(state, texts));
  json more = json::parse(ChartJson(state, texts, further));
  EXPECT_EQ(more.at("format_version"), 1);
  for (const char* member : {"synastry", "progressed", "solar_return", "lunar_return"}) {
    ASSERT_TRUE(more.contains(member)) << member;
    EXPECT_FALSE(plain.contains(member)) << member;
  }

  const json& synastry = more.at("synastry");
  EXPECT_EQ(synastry.at("person").at("name"), "ELENA VARGAS");
  ExpectConsistentChart(synastry.at("natal"));
  int own = 0;
  for (const json& a : synastry.at("aspects")) {
    if (a.at("first") != a.at("second")) continue;
    ++own;
    EXPECT_EQ(a.at("aspect"), "Conjunct");
    EXPECT_EQ(a.at("orb"), "0.0");
    EXPECT_TRUE(a.at("exact").get<bool>());
  }
  EXPECT_EQ(own, BODY_COUNT);
  EXPECT_EQ(synastry.at("wheel_aspects").at("orb"), 1);

  const json& progressed = more.at("progressed");
  ExpectConsistentChart(progressed.at("chart"));
  EXPECT_DOUBLE_EQ(progressed.at("julian_date").get<double>(), progressed.at("chart").at("julian_date").get<double>());
  EXPECT_NEAR(progressed.at("age_years").get<double>(), 51.68, 0.01);

  for (const char* member : {"solar_return", "lunar_return"}) {
    SCOPED_TRACE(member);
    const json& r = more.at(member);
    ExpectConsistentChart(r.at("chart"));
    const bool solar = std::string(member) == "solar_return";
    const json& body = r.at("chart").at("bodies")[solar ? 0 : 1];  // the report's order: Sun, Moon
    const json& natalBody = more.at("natal").at("bodies")[solar ? 0 : 1];
    EXPECT_NEAR(body.at("longitude").get<double>(), natalBody.at("longitude").get<double>(), 1e-6);
    // The local clock is the Universal time less the zone's three hours.
    const json& ut = r.at("universal_time");
    const json& local = r.at("local_time");
    EXPECT_EQ((ut.at("hour").get<int>() - local.at("hour").get<int>() + 24) % 24, 3);
    EXPECT_EQ(r.at("time_zone"), 3);
    EXPECT_FALSE(r.at("time_zone_from_atlas").get<bool>());
  }
  EXPECT_EQ(more.at("solar_return").at("year"), 2024);
  EXPECT_FALSE(more.at("lunar_return").contains("year"));

  for (const char* member : {"synastry", "progressed", "solar_return", "lunar_return"}) more.erase(member);
  EXPECT_EQ(more, plain);
}

}  // namespace
}  // namespace miradone

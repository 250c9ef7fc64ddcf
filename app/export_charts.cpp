/*
 * Turns the options for further charts into computed charts, and those into pictures and texts
 * beside the standard export. Take collects the options and Check tests their combination once all
 * arguments are read; Compute then works out the charts for one person, and WriteExportCharts
 * draws each one present on the virtual PC's screen and saves it before the next replaces it.
 * Malformed options are thrown as CommandLineError, which RunExport answers with the usage text,
 * while a missing record, place or return and a failed write come back through the error string.
 * Geographic longitudes count west as positive throughout.
 */
#include "app/export_charts.h"

#include <cstdio>
#include <tuple>

#include "chart/chart.h"
#include "chart/moved_charts.h"
#include "compute/civil_time.h"
#include "ground/text_encoding.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "persons/place_finder.h"
#include "platform/files.h"
#include "platform/place_search.h"
#include "platform/screen_image.h"
#include "platform/svg_image.h"
#include "platform/virtual_pc.h"
#include "reports/chart_texts.h"
#include "wheels/chart_screens.h"

namespace miradone {

namespace {

constexpr int FIRST_YEAR = 1, LAST_YEAR = 9999;  // the years a DD MON YYYY date holds
constexpr std::size_t RING_LABEL_LIMIT = 20;     // characters of a name after "Outer = " or "Inner = "

// An empty text is refused too, so a text that passes can go to std::stoi without finding no
// digits.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The first `limit` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& utf8, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are skipped; count advances on first
    // bytes alone, since && stops before it otherwise. The cut thus falls before a whole
    // character: with limit 2, "aéb" (4 bytes) is cut at index 3 and gives "aé".
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == limit) return utf8.substr(0, i);
  }
  return utf8;
}

// The date of interest as the entry form took it.
DateAnswer InterestAnswer(const BirthData& b) { return {b.interestDateText, b.interestDay, b.interestMonth, b.interestYear}; }

// The place of a return: the birthplace, "LONGITUDE,LATITUDE" in the form's DDD.MM and DD.MM
// (west and north positive), or the first place of the atlas whose name begins so.
struct ReturnSite {
  // Starts as the birthplace in the birth zone; SetReturnZone later rewrites zoneHours when the
  // site came from the atlas.
  ReturnPlace where;
  std::string zoneName;  // the atlas place's tz zone; empty for the birth zone
};

// Bad coordinates throw, as a mistake in the command line; an unknown or unusable place sets the
// error and returns nothing.
std::optional<ReturnSite> FindReturnSite(const BirthData& birth, const std::optional<std::string>& at, std::string& error) {
  ReturnSite site;
  // The whole birth instant is taken over, and a place given with --at replaces just its
  // coordinates below. Typed coordinates carry no zone, so for them the birth zone stays in force.
  site.where.place = BirthInstantOf(birth);
  site.where.zoneHours = birth.timeZone;
  if (!at) return site;
  // Any comma makes the text coordinates, so a place name must be given without its region or
  // country. The split is at the first comma; a second one stays in the latitude part and is
  // judged there.
  const std::size_t comma = at->find(',');
  std::optional<float> longitude, latitude;
  if (comma != std::string::npos) {
    longitude = CheckLongitudeAnswer(at->substr(0, comma));
    latitude = CheckLatitudeAnswer(at->substr(comma + 1));
    if (!longitude || !latitude)
      throw CommandLineError("--at takes a place name or LONGITUDE,LATITUDE as the form's DDD.MM,DD.MM "
                             "(west and north positive), not \"" + *at + "\"");
  } else {
    const std::vector<Place> places = FindPlaces(*at, 1);
    if (places.empty()) {
      error = "no place of the atlas is named \"" + *at + "\"";
      return std::nullopt;
    }
    const Place& p = places.front();
    // The atlas coordinates go through the form's answer text and back to a number, so they reach
    // the chart in the same DDD.MM and DD.MM notation as typed ones. No text means that the form
    // could not hold the value.
    const std::optional<std::string> longitudeText = LongitudeAnswerText(p.longitude);
    const std::optional<std::string> latitudeText = LatitudeAnswerText(p.latitude);
    if (!longitudeText || !latitudeText) {
      error = "the place " + p.name + " lies beyond the longitudes and latitudes the form takes";
      return std::nullopt;
    }
    longitude = SingleValue(*longitudeText);
    latitude = SingleValue(*latitudeText);
    site.where.name = p.name;
    // Empty parts are left out so that the name gets no stray comma: a place without a region
    // reads "Name, Country".
    for (const std::string* part : {&p.region, &p.country})
      if (!part->empty()) site.where.name += ", " + *part;
    site.zoneName = p.zone;
    site.where.zoneFromAtlas = true;
  }
  // Both values are set here: each branch above has thrown or returned if one was missing.
  site.where.place.geoLongitude = *longitude;
  site.where.place.geoLatitude = *latitude;
  site.where.place.south = *latitude < 0;
  return site;
}

// The return's clock: the birth zone, or the atlas zone's offset at the instant.
bool SetReturnZone(ReturnSite& site, double julianDate, std::string& error) {
  // An empty zone name keeps the birth zone's hours already in the site.
  if (site.zoneName.empty()) return true;
  // The offset depends on the instant, because of summer time and changes of zone, so this is
  // called again for each return once its Julian date is known.
  const std::optional<float> zone = ZoneHoursAt(site.zoneName, julianDate);
  if (!zone) {
    error = "the time zone " + site.zoneName + " of " + site.where.name + " is not in the system's tz database";
    return false;
  }
  site.where.zoneHours = *zone;
  return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error,
               ReplacementBatch* batch) {
  FileResult<OutputFile> file = OutputFile::Replace(path.string(), batch);
  if (!file) {
    error = "cannot create " + path.string() + ": " + file.Error().reason;
    return false;
  }
  // Commit is called even after a failed Write, and the error then names the write's reason, which
  // came first. With a batch, the file is put in place when RunExport commits the batch.
  FileOutcome written = file->Write(text);
  FileOutcome committed = file->Commit();
  if (!written || !committed) {
    error = "cannot write " + path.string() + ": " + (!written ? written : committed).Error().reason;
    return false;
  }
  return true;
}


// The birth data a return wheel's header shows: the return's local date and time on the 12-hour
// clock, its zone and place.
BirthData ReturnWheelBirth(const BirthData& birth, const ReturnJson& r, std::string& dateText) {
  // The birth fields not set below, the name and the birth date among them, stay those of the
  // person; the return's date goes out through dateText, which the wheel takes as an option.
  const ClockTime clock = ClockTimeAt(JulianDateOf(r.chart), r.where.zoneHours, 60);
  BirthData b = birth;
  char time[16];
  // The time is written as H.MM and read back as a number, the form in which birthTime holds it.
  // Hours 0 and 12 both show as 12: 14:05 gives 2.05 P.M. and 0:30 gives 12.30 A.M.
  std::snprintf(time, sizeof time, "%d.%02d", clock.hour % 12 == 0 ? 12 : clock.hour % 12, clock.minute);
  b.birthTime = SingleValue(time);
  b.birthAmPm = clock.hour < 12 ? "A.M." : "P.M.";
  b.timeZone = static_cast<float>(r.where.zoneHours);
  b.geoLongitude = r.where.place.geoLongitude;
  // A longitude of exactly 0 is labelled WEST, and a latitude of 0 NORTH.
  b.geoLongitudeSide = b.geoLongitude < 0 ? "EAST" : "WEST";
  b.geoLatitude = r.where.place.geoLatitude;
  b.geoLatitudeSide = b.geoLatitude < 0 ? "SOUTH" : "NORTH";
  dateText = ClockDateText(clock.date);
  return b;
}

}  // namespace

// Returns false with i unmoved for an argument that is not one of these options, so RunExport can
// try its own. When an option takes a value, i is left on that value and the caller's loop steps
// past it.
bool ExportChartOptions::Take(int argc, char** argv, int& i) {
  const std::string arg = argv[i];
  if (withBirth_.Take(argc, argv, i)) return true;
  if (arg == "--progressed" || arg == "--lunar-return") {
    bool& flag = arg == "--progressed" ? progressed_ : lunarReturn_;
    if (flag) throw CommandLineError(arg + " is given more than once");
    flag = true;
    return true;
  }
  if (arg != "--with" && arg != "--solar-return" && arg != "--at") return false;
  const bool given = arg == "--with" ? withRecord_.has_value() : arg == "--at" ? at_.has_value() : solarReturnYear_.has_value();
  if (given) throw CommandLineError(arg + " is given more than once");
  if (i + 1 >= argc) throw CommandLineError(arg + " needs a value");
  const std::string value = argv[++i];
  if (arg == "--with") {
    withRecord_ = ParseRecordNumber(value, arg);
  } else if (arg == "--at") {
    if (value.empty()) throw CommandLineError("--at needs a place");
    at_ = value;
  } else {
    // At most four digits reach std::stoi, so it cannot overflow. Anything else becomes 0, which
    // lies below FIRST_YEAR and is refused by the same test as a year out of range: "12345" and
    // "19x0" both end there, while "0987" is year 987.
    const int year = AllDigits(value) && value.size() <= 4 ? std::stoi(value) : 0;
    if (year < FIRST_YEAR || year > LAST_YEAR)
      throw CommandLineError("--solar-return takes a year from " + std::to_string(FIRST_YEAR) + " to " +
                             std::to_string(LAST_YEAR) + ", not \"" + value + "\"");
    solarReturnYear_ = year;
  }
  return true;
}

// These rules span several options, which may come in any order, so they can be tested only after
// the last argument.
void ExportChartOptions::Check() const {
  if (withRecord_ && withBirth_.Given())
    throw CommandLineError("--with M and the --with- birth data exclude each other");
  if (at_ && !solarReturnYear_ && !lunarReturn_) throw CommandLineError("--at goes with --solar-return or --lunar-return");
  // The record is built and dropped for the sake of what it throws: bad data of the second person
  // then show up before the persons file is read or a directory created.
  if (withBirth_.Given()) (void)withBirth_.Record();
}

// Called once for each exported person. The first chart that fails ends the whole computation, so
// a result holds every chart asked for. FindReturnSite may throw from here, and the caller must
// catch it.
std::optional<FurtherChartsJson> ExportChartOptions::Compute(const BirthData& birth,
                                                             const std::vector<PersonRecord>* records,
                                                             const std::string& personsFileName,
                                                             std::string& error) const {
  FurtherChartsJson charts;
  const BirthInstant instant = BirthInstantOf(birth);
  const Chart natal = ComputeChart(instant, BirthJulianDay(birth));

  if (withRecord_ || withBirth_.Given()) {
    PersonRecord record;
    if (withRecord_) {
      // A missing list counts as 0 records, so any M from 1 up is refused before records is
      // dereferenced. Records are numbered from 1: M = 3 reads index 2.
      const int count = records == nullptr ? 0 : static_cast<int>(records->size());
      if (*withRecord_ > count) {
        error = personsFileName + " holds " + std::to_string(count) + " persons; there is no record " +
                std::to_string(*withRecord_) + " for --with";
        return std::nullopt;
      }
      record = (*records)[static_cast<std::size_t>(*withRecord_ - 1)];
    } else {
      record = withBirth_.Record();
    }
    // The second person gets the first one's date of interest, since the entry form's record needs
    // one and the command line gives a single date.
    const std::optional<BirthData> second = BirthDataOfRecord(record, InterestAnswer(birth));
    if (!second) {
      error = "the second person's birth data were not accepted by the entry form";
      return std::nullopt;
    }
    charts.synastry = SynastryJson{*second, ComputeChart(BirthInstantOf(*second), BirthJulianDay(*second))};
  }

  if (progressed_) charts.progressed = ComputeProgressedChart(instant, natal, InterestJulianDay(birth));

  if (solarReturnYear_ || lunarReturn_) {
    // One site serves both returns; its zoneHours is overwritten as each return is worked out.
    std::optional<ReturnSite> site = FindReturnSite(birth, at_, error);
    if (!site) return std::nullopt;
    if (solarReturnYear_) {
      const std::optional<Chart> chart =
          ComputeSolarReturn(site->where.place, natal, birth.birthDay, birth.birthMonth, *solarReturnYear_);
      if (!chart) {
        error = "no solar return was found near the birthday in " + std::to_string(*solarReturnYear_);
        return std::nullopt;
      }
      // The offset must wait for the chart, because it is the one in force at the moment of the
      // return. The same holds for the lunar return below.
      if (!SetReturnZone(*site, JulianDateOf(*chart), error)) return std::nullopt;
      charts.solarReturn = ReturnJson{*chart, site->where, *solarReturnYear_};
    }
    if (lunarReturn_) {
      // From the start of the date of interest on the place's clock.
      const double noon = InterestJulianDay(birth);
      // Needed before the search, as the site may still hold the offset of the solar return.
      if (!SetReturnZone(*site, noon, error)) return std::nullopt;
      // A Julian day begins at noon, so half a day less is midnight in universal time. Zone hours
      // count west as positive: with 5 the search starts at noon - 0.5 + 5/24, which is 05:00
      // universal time and midnight on a clock five hours behind.
      const double from = noon - 0.5 + site->where.zoneHours / 24;
      const std::optional<Chart> chart = ComputeLunarReturn(site->where.place, natal, from);
      if (!chart) {
        error = "no lunar return was found within " + std::to_string(static_cast<int>(LUNAR_RETURN_SPAN_DAYS)) +
                " days of " + birth.interestDateText;
        return std::nullopt;
      }
      if (!SetReturnZone(*site, JulianDateOf(*chart), error)) return std::nullopt;
      // The year is 0 because a lunar return's title is made from the date of interest instead.
      charts.lunarReturn = ReturnJson{*chart, site->where, 0};
    }
  }
  return charts;
}

// Saves what the screen shows now, so it must follow the drawing directly. The menu's wheels are
// saved through it as well. Without a recording just the PNG is written.
bool SaveScreen(VirtualPc& pc, const GraphicsRecording* recording, const std::filesystem::path& out,
                const std::string& name, std::string& error,
                ReplacementBatch* batch) {
  const std::filesystem::path png = out / (name + ".png");
  std::string why;
  if (!WritePng(png.string(), RenderCurrentScreen(pc), why, batch)) {
    error = "cannot write " + png.string() + ": " + why;
    return false;
  }
  if (recording == nullptr) return true;
  return WriteSvg((out / (name + ".svg")).string(), *recording, error, batch);
}

// Expects state to hold the computed natal chart. The file names used here must agree with
// ExportedFiles in export.cpp, which checks them against the program's own data files before
// anything is written and prints them at the end; a name added here alone would miss both.
bool WriteExportCharts(VirtualPc& pc, GraphicsRecording* recording, const ProgramState& state,
                       const FurtherChartsJson& charts, const std::filesystem::path& out,
                       std::string& error, ReplacementBatch* batch) {
  const BirthData& birth = state.birthData;
  const Chart& natal = state.natalChart;
  if (charts.synastry) {
    const SynastryJson& s = *charts.synastry;
    DualWheelOptions options{"", FirstCharacters(birth.personName, RING_LABEL_LIMIT),
                             FirstCharacters(s.person.personName, RING_LABEL_LIMIT), "", false, 1.0};
    DrawDualWheel(pc, natal, s.chart, options);
    if (!SaveScreen(pc, recording, out, "synastry", error, batch)) return false;
    if (!WriteText(out / "synastry.txt", SynastryText(birth, natal, s.person, s.chart), error, batch)) return false;
  }
  if (charts.progressed) {
    DualWheelOptions options{birth.personName, "Natal", "Progressed",
                             "for " + JulianDayToDateText(InterestJulianDay(birth)), false, 1.0};
    DrawDualWheel(pc, natal, charts.progressed->chart, options);
    if (!SaveScreen(pc, recording, out, "progressed", error, batch)) return false;
    if (!WriteText(out / "progressed.txt", ProgressedText(birth, natal, *charts.progressed), error, batch)) return false;
  }
  const double wheelOrb = static_cast<double>(state.settingsTable[WHEEL_ASPECT_ORB]);
  // Pointers to the optionals spare copying the charts: *r is the optional and **r the return in
  // it. The point chooses the title and is the body whose return the text describes.
  for (const auto& [r, name, point] : {std::tuple{&charts.solarReturn, "solar-return", SUN},
                                       std::tuple{&charts.lunarReturn, "lunar-return", MOON}}) {
    if (!*r) continue;
    WheelOptions options{birth.personName, "", wheelOrb};
    // A name too long for the wheel is dropped whole, not shortened as the ring labels of the
    // synastry are.
    if (CharacterCount(options.name) > WHEEL_NAME_LIMIT) options.name.clear();
    // Must come before the drawing, as it also fills options.dateText.
    const BirthData wheelBirth = ReturnWheelBirth(birth, **r, options.dateText);
    DrawChartWheel(pc, wheelBirth, (*r)->chart, options);
    if (!SaveScreen(pc, recording, out, name, error, batch)) return false;
    const std::string title =
        point == SUN ? "SOLAR RETURN " + std::to_string((*r)->year) : "LUNAR RETURN AFTER " + birth.interestDateText;
    if (!WriteText(out / (std::string(name) + ".txt"), ReturnText(title, birth, point, natal, (*r)->chart, (*r)->where),
                   error, batch))
      return false;
  }
  return true;
}

// Printed directly after EXPORT_USAGE, whose text it continues. The birth options appear twice,
// under the prefix of each person.
std::string ExportChartsHelp() {
  return "Instead of --person N, the person's birth data (the same options behind --with- give\n"
         "the second person of --with):\n" +
         BirthOptionsHelp("--") +
         "Further charts (each adds its files, with --svg also NAME.svg, with --json a member\n"
         "of chart.json):\n"
         "  --with M           synastry with record M (or the birth data below):\n"
         "                     DIR/synastry.png, DIR/synastry.txt\n" +
         BirthOptionsHelp("--with-") +
         "  --progressed       secondary progressions to the date of interest:\n"
         "                     DIR/progressed.png, DIR/progressed.txt\n"
         "  --solar-return YEAR  the Sun's return in YEAR: DIR/solar-return.png, .txt\n"
         "  --lunar-return     the Moon's first return from the date of interest:\n"
         "                     DIR/lunar-return.png, .txt\n"
         "  --at PLACE         the returns at a place of the atlas (its first match) or at\n"
         "                     LONGITUDE,LATITUDE (DDD.MM,DD.MM, west and north positive)\n"
         "                     instead of the birthplace\n";
}

}  // namespace miradone

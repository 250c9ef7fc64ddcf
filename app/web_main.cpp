// Miradone in a web page: the program on the web front end, in the browser's stored files.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <emscripten/emscripten.h>

#include "compute/zone_offset.h"
#include "ground/data_files.h"
#include "ground/program_state.h"
#include "persons/command_line.h"
#include "platform/ctrl_break.h"
#include "platform/files.h"
#include "platform/graphics_screen.h"
#include "platform/place_search.h"
#include "platform/psf_font.h"
#include "platform/svg_image.h"
#include "platform/virtual_pc.h"
#include "platform/web/web_front_end.h"
#include "program/calendar.h"
#include "program/chart_json.h"
#include "program/startup.h"
#include "program/wheel_pictures.h"
#include "reports/interpretation_file.h"

namespace {

using namespace miradone;

// The screen the download pictures are drawn on: it shows nothing and takes no key.
class UnseenFrontEnd : public FrontEnd {
 public:
  // Code that waits for a key gets a break at once; with nobody at this screen, a real wait would
  // not end.
  Key WaitKey(VirtualPc&) override { return KEY_CTRL_BREAK; }
  std::optional<Key> PollKey(VirtualPc&) override { return std::nullopt; }
  void Delay(VirtualPc&, int) override {}
  void Bell(VirtualPc&) override {}
  void RunShell(VirtualPc&) override {}
  // With Delay empty as well, drawing runs through without pauses.
  bool PacesAnimation() const override { return false; }
};

// The page's downloads of the current person's charts, as `miradone export` writes them.
class Downloads {
 public:
  // Keeps references to the state, clock and printer and pointers to the fonts, so the caller's
  // objects must outlive this one.
  Downloads(const ProgramState& state, const PcFonts& fonts, Clock& clock, Printer& printer)
      : state_(state), pc_(frontEnd_, clock, printer) {
    pc_.graphics.SetFonts(&fonts.font8, &fonts.font16);
  }

  // Carries out one request from the page. The branches leave a message in error when they fail,
  // and it is shown once at the end; an empty error means nothing went wrong.
  void operator()(WebDownload what) {
    // A Julian day number of 0 marks a state in which no natal chart has been computed.
    if (state_.natalChart.julianDayNumber == 0) {
      ShowWebStatus("There is no chart yet: choose or enter a person first.");
      return;
    }
    std::string error;
    if (what == WebDownload::ChartJson) {
      const std::string path = "/tmp/chart.json";
      if (WriteChartJson(path, state_, texts_, error)) OfferWebDownload(path, "chart.json", "application/json");
    } else if (what == WebDownload::Wheels) {
      GraphicsRecording recording;
      // The callback runs for each finished picture, writes the recording as an SVG and offers it.
      // It returns false when the file cannot be written, with the reason in error.
      DrawMenuWheels(state_, pc_, &recording, [&](std::string_view name) {
        const std::string file = std::string(name) + ".svg", path = "/tmp/" + file;
        if (!WriteSvg(path, recording, error)) return false;
        OfferWebDownload(path, file, "image/svg+xml");
        return true;
      });
      // The recording is a local of this branch while pc_ lives on, so the screen must let go of
      // it before it is destroyed.
      pc_.graphics.SetRecording(nullptr);
    } else if (what == WebDownload::Calendar) {
      Calendar(error);
    }
    if (!error.empty()) ShowWebStatus("Not downloaded: " + error);
  }

 private:
  // The calendar of the span the page's fields give (written beside the request: from, to,
  // "outer" or nothing, "ics" or "csv"), as `miradone transits` writes it.
  void Calendar(std::string& error) {
    std::vector<std::string> lines;
    if (FileResult<FileContent> request = ReadWholeFile(WEB_REQUEST_FILE); request) {
      std::string line;
      // The added newline closes a last line that has none. If the file already ends in one, an
      // extra empty line results, which the resize below cuts off.
      for (char c : request->bytes + "\n") {
        if (c != '\n') {
          line += c;
          continue;
        }
        lines.push_back(line);
        line.clear();
      }
    }
    // Makes indexes 0 to 3 valid even when the request is missing or short; absent lines become
    // empty. An empty third line leaves the outer planets out, and a fourth line other than "csv"
    // gives iCalendar.
    lines.resize(4);
    try {
      // The second argument names the field, in the place where the command line passes "--from"
      // or "--to".
      const DateAnswer from = ParseCommandLineDate(lines[0], "From"), to = ParseCommandLineDate(lines[1], "To");
      const std::unique_ptr<TransitCalendar> calendar =
          ComputeTransitCalendar(RecordOfBirthData(state_.birthData), from, to, lines[2] == "outer");
      if (!calendar) {
        error = "the birth data was not accepted";
        return;
      }
      const bool csv = lines[3] == "csv";
      const std::string text = csv ? TransitCsvText(calendar->events, calendar->zoneMinutes)
                                   : TransitCalendarIcs(*calendar, static_cast<std::int64_t>(std::time(nullptr)), texts_);
      const std::string name = csv ? "transits.csv" : "transits.ics", path = "/tmp/" + name;
      FileResult<OutputFile> file = OutputFile::Replace(path);
      // The order of the tests matters: the commit is reached just when the file was opened and
      // the write succeeded.
      if (!file || !file->Write(text) || !file->Commit()) {
        error = "cannot write " + name;
        return;
      }
      OfferWebDownload(path, name, csv ? "text/csv" : "text/calendar");
      ShowWebStatus(std::to_string(calendar->events.size()) + " events from " + from.text + " to " + to.text);
    } catch (const CommandLineError& e) {
      error = e.what();
    }
  }

  // A reference, so each download shows the person and chart current at that moment.
  const ProgramState& state_;
  // Must stay declared before pc_, which is built on it: members are initialised in the order of
  // declaration.
  UnseenFrontEnd frontEnd_;
  VirtualPc pc_;
  InterpretationTexts texts_;
};

// A string as JSON text, quoted.
std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      // The unsigned cast in the next test matters where char is signed: UTF-8 bytes would count
      // as negative and be escaped as control characters.
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Seventeen significant digits let a double be read back exactly; 0.1 comes out as
// 0.10000000000000001. The value must be finite, as JSON has no infinity or NaN.
std::string JsonNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

// The atlas as the place finder uses it, for the page's tests: JSON text, valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* miradone_find_places(const char* query, int limit) {
  // Static, so that the returned pointer outlives the call; each call overwrites the text of the
  // one before.
  static std::string json;
  json = "[";
  for (const Place& place : FindPlaces(query, static_cast<size_t>(limit))) {
    // Anything beyond the opening bracket means an entry is already there, so a comma is due.
    if (json.size() > 1) json += ',';
    json += "{\"name\":" + JsonText(place.name) + ",\"region\":" + JsonText(place.region) +
            ",\"country\":" + JsonText(place.country) + ",\"zone\":" + JsonText(place.zone) +
            ",\"latitude\":" + JsonNumber(place.latitude) + ",\"longitude\":" + JsonNumber(place.longitude) +
            ",\"population\":" + std::to_string(place.population) + "}";
  }
  json += "]";
  return json.c_str();
}

// The place's text for the screen, as the code page's bytes 0..255.
EMSCRIPTEN_KEEPALIVE const char* miradone_place_text(const char* utf8) {
  static std::string json;
  json = "[";
  for (char c : PlaceTextCp437(utf8)) {
    if (json.size() > 1) json += ',';
    // The unsigned cast keeps the upper half of the code page positive: byte 0x82 is written as
    // 130, not -126.
    json += std::to_string(static_cast<unsigned char>(c));
  }
  json += "]";
  return json.c_str();
}

// Gives the offset in force at a local time as a JSON object, or the JSON word null when none is
// found. The kind tells whether clocks skipped that time, passed it twice or showed it once.
EMSCRIPTEN_KEEPALIVE const char* miradone_zone_offset(const char* zone, int year, int month, int day, int hour,
                                                      int minute) {
  static std::string json;
  std::optional<ZoneOffset> offset = LocalZoneOffset(zone, year, month, day, hour, minute);
  // The comma expression stores the text in the static string first, then returns its pointer.
  if (!offset) return json = "null", json.c_str();
  const char* kind = offset->kind == LocalTimeKind::Skipped    ? "skipped"
                     : offset->kind == LocalTimeKind::Repeated ? "repeated"
                                                               : "unique";
  json = "{\"secondsEast\":" + std::to_string(offset->secondsEast) + ",\"kind\":\"" + kind +
         "\",\"abbreviation\":" + JsonText(offset->abbreviation) +
         ",\"hoursBehind\":" + JsonNumber(HoursBehindGreenwich(offset->secondsEast)) + "}";
  return json.c_str();
}

}  // extern "C"

int main() {
  std::string failure;
  try {
    PcFonts fonts = LoadPcFonts();
    // Comes before the program starts, since the program works on the stored files from its first
    // step.
    StartWebFiles(DataFilePath("NAMES.FIL"));
    std::unique_ptr<FrontEnd> frontEnd = MakeWebFrontEnd();
    Clock clock;
    WebPrinter printer;
    auto state = std::make_unique<ProgramState>();
    state->persons.personsSampleFallback = true;
    VirtualPc pc(*frontEnd, clock, printer);
    pc.graphics.SetFonts(&fonts.font8, &fonts.font16);
    Downloads downloads(*state, fonts, clock, printer);
    // The handler captures downloads by reference, so it may be called just while downloads
    // exists.
    SetWebDownloadHandler([&downloads](WebDownload what) { downloads(what); });
    try {
      RunProgram(*state, pc);
    } catch (const CtrlBreak&) {
      // Ctrl-Break: end at once.
    }
    // After a normal end or a break, the handler is dropped before downloads is destroyed at the
    // end of this block.
    SetWebDownloadHandler(nullptr);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected error";
  }
  // Reached after success and failure alike; an empty text stands for a normal end, here and in
  // the exit status.
  ShowWebEndScreen(failure);
  return failure.empty() ? 0 : 1;
}

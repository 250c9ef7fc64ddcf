/*
 * Turns a typed part of a place name into the longitude, latitude and zone answers for a birth.
 * FindBirthPlace runs one PlaceFinder, whose Search asks for text and pages through the places
 * found until Choose accepts one or the user goes back. Choose looks up the zone offset in force
 * at the birth's local date and time, so the birth data must be filled in before the call. Typed
 * and displayed text is in code page 437, while the search takes UTF-8. The birth data are only
 * read: the answers are returned, and an empty result means that nothing was chosen.
 */
#include "persons/place_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "compute/zone_offset.h"
#include "ground/blanks.h"
#include "ground/text_encoding.h"
#include "persons/form_checks.h"
#include "platform/line_input.h"
#include "platform/place_search.h"
#include "platform/text_screen.h"
#include "platform/virtual_pc.h"

namespace miradone {

namespace {

// The window and its rows; the interior is columns 4..76.
constexpr int TOP = 2, LEFT = 3, HEIGHT = 21, WIDTH = 75;
constexpr int FIRST_COLUMN = LEFT + 2;
// Text takes columns 5 to 75, which leaves one blank column inside the frame on each side.
constexpr int TEXT_WIDTH = WIDTH - 4;
constexpr int HEAD_ROW = 3, QUERY_ROW = 5, LIST_ROW = 6, STATUS_ROW = 18, CHOICE_ROW = 19, BACK_ROW = 20,
              ANSWER_ROW = 21;
// Rows 6 to 17, twelve places; the status row follows directly, so moving either row changes the
// page size.
constexpr size_t PAGE = STATUS_ROW - LIST_ROW;  // places listed at once
constexpr size_t MOST_PLACES = 500;

constexpr int FRAME = 2, SHADOW = 2;
const uint8_t BODY = WindowKit::WindowAttribute(WHITE, BLUE);
const uint8_t HEAD = WindowKit::WindowAttribute(YELLOW, BLUE);
const uint8_t NOTE = WindowKit::WindowAttribute(LIGHT_CYAN, BLUE);

// The atlas's source, named as its licence asks, at the right of the heading row.
constexpr std::string_view SOURCE_NOTICE = "Places: GeoNames, CC BY 4.0";
constexpr std::string_view QUERY_HELP = "Type part of the name of the birthplace, then <ENTER>.";
constexpr std::string_view BACK_HELP = "<ENTER> alone or <ESC> goes back and changes nothing.";
constexpr std::string_view CHOICE_HELP = "A number chooses, M shows more, other text finds again; then <ENTER>.";

// Whole minutes of an angle, rounded to the nearest (half away from zero).
long RoundedMinutes(double degrees) { return std::lround(degrees * 60.0); }

// |minutes| as D..D.MM with `degreeDigits` digits at least, a minus sign when negative.
std::string DmText(long minutes, int degreeDigits) {
  char text[32];
  // The sign is written apart from the digits because whole degrees can be zero: -30 minutes gives
  // "-00.30". Splitting minutes that are already rounded also keeps the minutes part below 60.
  long whole = std::labs(minutes);
  std::snprintf(text, sizeof text, "%s%0*ld.%02ld", minutes < 0 ? "-" : "", degreeDigits, whole / 60, whole % 60);
  return text;
}

// Keeps references to the screen and the birth data, so both must outlive it.
class PlaceFinder {
 public:
  PlaceFinder(VirtualPc& pc, const BirthData& birth) : pc_(pc), birth_(birth) {}

  std::optional<PlaceAnswers> Run() {
    // Drawing and asking change the active area and the colours; they are saved here and put back
    // once the window is closed, whichever way Search ends.
    int savedTop = pc_.text.AreaTop(), savedBottom = pc_.text.AreaBottom();
    uint8_t savedAttribute = pc_.text.CurrentAttribute();
    pc_.windows.OpenWindow(TOP, LEFT, HEIGHT, WIDTH, BODY, FRAME, SHADOW, 10);
    std::optional<PlaceAnswers> answers = Search();
    pc_.windows.CloseWindow(-1);
    pc_.text.SetActiveArea(savedTop, savedBottom);
    // The low four bits are the foreground and the next three the background: 0x1E gives 14 and 1.
    pc_.text.SetColor(savedAttribute & 15, (savedAttribute >> 4) & 7);
    return answers;
  }

 private:
  // The outer loop runs once for each search text, the inner one once for each answer given at the
  // list.
  std::optional<PlaceAnswers> Search() {
    std::optional<std::string> query = Ask(QUERY_ROW, [&] { ShowQueryHelp(); });
    while (query && !query->empty()) {
      places_ = FindPlaces(Cp437ToUtf8(*query), MOST_PLACES);
      // The text is kept as typed, in code page 437, for the list's heading; only the search gets
      // it in UTF-8.
      query_ = *query;
      first_ = 0;
      for (;;) {
        std::optional<std::string> answer = Ask(ANSWER_ROW, [&] { ShowList(); });
        if (!answer || answer->empty()) return std::nullopt;
        if (UpperCaseAscii(*answer) == "M") {
          // After the last page the list starts over: with 30 places first_ goes 0, 12, 24 and
          // back to 0.
          if (first_ + PAGE < places_.size()) first_ += PAGE;
          else first_ = 0;
          continue;
        }
        if (answer->find_first_not_of("0123456789") != std::string::npos) {
          query = answer;  // any other text is a new search
          break;
        }
        std::optional<size_t> number = ListNumber(*answer);
        if (!number) {
          // The bell is the only sign of a number not in the list; the same page is then drawn
          // again.
          pc_.Bell();
          continue;
        }
        // A place that Choose turns down leaves the list on its page, so another can be picked.
        if (auto answers = Choose(places_[*number - 1])) return answers;
      }
    }
    return std::nullopt;
  }

  // The number of a listed place given as digits, or nothing when no place has it.
  std::optional<size_t> ListNumber(std::string_view answer) const {
    while (answer.size() > 1 && answer.front() == '0') answer.remove_prefix(1);
    // With leading zeros gone, five digits or more are past MOST_PLACES, and refusing them here
    // keeps std::stoi from throwing on a huge number. The caller must pass digits only, and at
    // least one.
    if (answer.size() > 4) return std::nullopt;
    size_t number = static_cast<size_t>(std::stoi(std::string(answer)));
    // The number is held against all places found, not just the page shown, so a place on another
    // page can be chosen too.
    if (number < 1 || number > places_.size()) return std::nullopt;
    return number;
  }

  // The window drawn anew, with the heading.
  void ShowFrame() {
    pc_.windows.CloseWindow(0);
    pc_.windows.OpenWindow(TOP, LEFT, HEIGHT, WIDTH, BODY, FRAME, SHADOW, 0);
    Put(HEAD_ROW, FIRST_COLUMN, "ATLAS: FIND THE BIRTHPLACE", HEAD);
    // Ends the notice at the last text column: 27 characters start at column 49 and end at 75.
    Put(HEAD_ROW, FIRST_COLUMN + TEXT_WIDTH - static_cast<int>(SOURCE_NOTICE.size()), SOURCE_NOTICE, NOTE);
  }

  void ShowQueryHelp() {
    ShowFrame();
    Put(HEAD_ROW + 1, FIRST_COLUMN, QUERY_HELP, NOTE);
    Put(BACK_ROW, FIRST_COLUMN, BACK_HELP, NOTE);
  }

  void ShowList() {
    ShowFrame();
    // The 40 columns held back cover the 35 characters of fixed text around the query.
    Put(HEAD_ROW + 1, FIRST_COLUMN, "Places found for \"" + Clip(query_, TEXT_WIDTH - 40) + "\", largest first:", NOTE);
    for (size_t k = 0; k < PAGE && first_ + k < places_.size(); ++k) {
      const Place& place = places_[first_ + k];
      std::string line = std::to_string(first_ + k + 1) + ". " + place.name;
      if (!place.region.empty()) line += ", " + place.region;
      line += ", " + place.country;
      // Pads numbers to three columns so that the names line up; MOST_PLACES has three digits.
      std::string number(first_ + k + 1 < 10 ? 2 : first_ + k + 1 < 100 ? 1 : 0, ' ');
      Put(LIST_ROW + static_cast<int>(k), FIRST_COLUMN, Clip(number + PlaceTextCp437(line), TEXT_WIDTH), BODY);
    }
    std::string status;
    if (places_.empty()) {
      status = "No place found.";
    } else {
      size_t last = std::min(first_ + PAGE, places_.size());
      // A result of exactly MOST_PLACES means that the limit was reached, so smaller places may
      // have been left out.
      status = "Places " + std::to_string(first_ + 1) + " to " + std::to_string(last) + " of " +
               std::to_string(places_.size()) + (places_.size() == MOST_PLACES ? " (the largest)." : ".");
    }
    Put(STATUS_ROW, FIRST_COLUMN, status, NOTE);
    Put(CHOICE_ROW, FIRST_COLUMN, places_.empty() ? "Other text and <ENTER> finds again." : CHOICE_HELP, NOTE);
    Put(BACK_ROW, FIRST_COLUMN, BACK_HELP, NOTE);
  }

  // Draws the window with `show` and reads an answer at `row`, blanks at its ends dropped;
  // nothing for Esc.
  template <class Show>
  std::optional<std::string> Ask(int row, Show show) {
    static constexpr Key STOP_KEYS[] = {KEY_ESC};
    show();
    pc_.text.ResetActiveArea();
    pc_.text.SetColor(WHITE, BLUE);
    pc_.text.Locate(row, FIRST_COLUMN);
    Key pressed = 0;
    // The answer stays inside the window: "? " and the typed line up to the frame.
    std::optional<std::string> line = InputLineOr(pc_, STOP_KEYS, pressed, "", TEXT_WIDTH - 1);
    if (!line) return std::nullopt;
    // An answer of blanks alone becomes empty here, which the callers take as going back.
    return std::string(TrimBlanks(*line));
  }

  // The answers for a place; a message and nothing when the place's data do not fit the form.
  std::optional<PlaceAnswers> Choose(const Place& place) {
    std::optional<std::string> longitude = LongitudeAnswerText(place.longitude);
    std::optional<std::string> latitude = LatitudeAnswerText(place.latitude);
    if (!longitude || !latitude) {
      Message({"The coordinates of " + PlaceTextCp437(place.name) + " do not fit the form's fields."});
      return std::nullopt;
    }
    // A record's unchecked time or year may lie off the clock and the calendar.
    if (!(birth_.birthTime >= 0 && birth_.birthTime < 24) || std::abs(birth_.birthYear) > 9999) {
      Message({"The birth date and time cannot be placed on the calendar and the clock:",
               "type them again (review items 2 and 3) before the place is chosen."});
      return std::nullopt;
    }
    LocalTime local = BirthLocalTime();
    std::optional<ZoneOffset> offset =
        LocalZoneOffset(place.zone, local.year, local.month, local.day, local.hour, local.minute);
    if (!offset) {
      Message({"The time zone " + place.zone + " is not in this system's time-zone database."});
      return std::nullopt;
    }
    PlaceAnswers answers{*longitude, *latitude, HoursBehindGreenwich(offset->secondsEast)};
    // A skipped or repeated birth time does not refuse the place: the message tells which offset
    // was taken, and the answers are still returned.
    if (offset->kind != LocalTimeKind::Unique) {
      std::string when = "The birth time " + TimeText() + " on " + birth_.birthDateText;
      Message({when + (offset->kind == LocalTimeKind::Skipped ? " did not exist in " : " occurred twice in ") +
                   PlaceTextCp437(place.name) + ":",
               offset->kind == LocalTimeKind::Skipped ? "the clocks were put forward over it."
                                                      : "the clocks were put back over it.",
               "The offset in force before the change is taken (" + offset->abbreviation + ")."});
    }
    return answers;
  }

  struct LocalTime {
    int year, month, day, hour, minute;
  };
  // The birth date and the 12-hour birth time on the 24-hour clock.
  LocalTime BirthLocalTime() const {
    double hours = std::floor(static_cast<double>(birth_.birthTime));
    // The time holds minutes as hundredths, so 7.45 means 7:45. Rounding is needed because the
    // fraction may come out just under 45.
    long minutes = std::lround((birth_.birthTime - hours) * 100.0);
    int hour = static_cast<int>(hours);
    // Twelve becomes 0 before the afternoon's 12 hours are added: 12.30 A gives 0:30 and 12.30 P
    // gives 12:30.
    if (hour == 12) hour = 0;
    if (birth_.amPmLetter != "A") hour += 12;
    return {birth_.birthYear, birth_.birthMonth, birth_.birthDay, hour, static_cast<int>(minutes)};
  }
  // Splits the time as BirthLocalTime does but stays on the 12-hour clock, so the message shows
  // the time as it was entered.
  std::string TimeText() const {
    char text[24];
    double hours = std::floor(static_cast<double>(birth_.birthTime));
    long minutes = std::lround((birth_.birthTime - hours) * 100.0);
    std::snprintf(text, sizeof text, "%d:%02ld %s", static_cast<int>(hours), minutes, birth_.birthAmPm.c_str());
    return text;
  }

  // Lines of a message in the list's place, then a key.
  void Message(const std::vector<std::string>& lines) {
    ShowFrame();
    for (size_t k = 0; k < lines.size(); ++k) {
      Put(LIST_ROW + 1 + static_cast<int>(k), FIRST_COLUMN, Clip(lines[k], TEXT_WIDTH), BODY);
    }
    Put(BACK_ROW, FIRST_COLUMN, "Press any key.", NOTE);
    // Which key was pressed is not looked at; Search then shows the list again or returns the
    // answers.
    WaitForKey(pc_);
  }

  // Cuts by bytes, which match columns only in code page 437, so UTF-8 text must be converted
  // before it is clipped.
  static std::string Clip(std::string_view text, size_t width) {
    return std::string(text.substr(0, std::min(text.size(), width)));
  }
  void Put(int row, int column, std::string_view cp437, uint8_t attribute) {
    pc_.windows.WriteAt(row, column, cp437, attribute);
  }

  VirtualPc& pc_;
  const BirthData& birth_;
  std::vector<Place> places_;
  std::string query_;
  // Index from 0 of the first place on the page, a multiple of PAGE.
  size_t first_ = 0;
};

}  // namespace

std::optional<std::string> LongitudeAnswerText(double eastDegrees) {
  // The form counts west as positive: 151.2 degrees east becomes -9072 minutes and the text
  // "-151.12".
  long west = -RoundedMinutes(eastDegrees);
  std::string text = DmText(west, std::labs(west) >= 100 * 60 ? 3 : 2);
  if (!CheckLongitudeAnswer(text)) return std::nullopt;
  return text;
}

std::optional<std::string> LatitudeAnswerText(double northDegrees) {
  // North stays positive: 40.7128 degrees rounds to 2443 minutes, written "40.43".
  std::string text = DmText(RoundedMinutes(northDegrees), 2);
  if (!CheckLatitudeAnswer(text)) return std::nullopt;
  return text;
}

std::optional<PlaceAnswers> FindBirthPlace(VirtualPc& pc, const BirthData& birth) {
  return PlaceFinder(pc, birth).Run();
}

}  // namespace miradone

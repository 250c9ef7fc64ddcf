// Program-wide state: the birth record, the natal and transit charts, flags and settings.
//
// Every procedure of the program reaches this state through one `ProgramState&`, so a test can
// build a fresh state. Arrays are indexed from 1 as the point and cusp numbering does; element 0
// of each array is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ground/chart_data.h"
#include "ground/points.h"

namespace miradone {

// The person's record as entered or loaded from the persons file.
struct BirthData {
  std::string personName;
  std::string birthDateText;  // "DD MON YYYY"
  int16_t birthDay = 0, birthMonth = 0, birthYear = 0;
  float birthTime = 0;  // hours.minutes on the 12-hour clock
  std::string birthAmPm;  // "A.M." or "P.M."
  float timeZone = 0;     // decimal hours behind GMT
  float geoLongitude = 0;  // degrees.minutes, west positive
  std::string geoLongitudeSide;
  float geoLatitude = 0;  // degrees.minutes, north positive
  std::string geoLatitudeSide;
  float gmtTime = 0;
  std::string gmtAmPm;
  std::string interestDateText;
  int16_t interestDay = 0, interestMonth = 0, interestYear = 0;
  // Entry form values kept with the record (the persons file stores the entries as typed).
  std::string amPmLetter;        // "A" or "P", as answered (upper-cased)
  std::string longitudeEntry;    // the longitude exactly as typed or loaded
  std::string latitudeEntry;     // the latitude exactly as typed or loaded
  std::string houseSystemLetter; // "P" (Placidus)
  bool operator==(const BirthData&) const = default;
};

// One record of the persons file NAMES.FIL: seven texts as read.
struct PersonRecord {
  std::string nameText, dateText, timeText, amPmText, zoneText, longitudeText, latitudeText;
  bool operator==(const PersonRecord&) const = default;
};
// Records read from the persons file at most; the list tells the user when the file holds more.
inline constexpr int PERSONS_FILE_LIMIT = 10000;

// Settings, single precision, index 1..18; four entries carry meaning.
inline constexpr int SETTINGS_COUNT = 18;
inline constexpr int WHEEL_ASPECT_ORB = 1;
inline constexpr int DEFAULT_PERSON_RECORD = 16;
inline constexpr int PRINTED_TRANSIT_DAYS = 17;
inline constexpr int TRANSIT_JUPITER = 18;

// The transit list's current day: the date of interest at first, then the last day the list
// reached (and the day after a printed report's last day).
struct TimeState {
  double interestJulianDay = 0;
};

// Where a report goes: the text screen, the printer or a disk file.
enum class ReportTarget { Screen, Printer, Disk };

// The report's target and where interpretation files are read.
struct ReportState {
  ReportTarget reportTarget = ReportTarget::Screen;
  std::string reportFileName;
  // Where interpretation files are read when not in the current directory; empty means the
  // installed data directory (the source tree's data/ when run from the build tree).
  std::string interpretationDirectory;
};

// The wheels: the glyph images are prepared once per run, with a message on the first wheel.
struct WheelState {
  bool glyphsReady = false;
};

// The entry form and the persons file.
struct PersonsState {
  std::string personsFileName = "NAMES.FIL";  // in the working directory
  // When the working directory has no persons file, read the installed sample instead (the
  // interactive program; tests leave it off). A save then starts the directory's own file.
  bool personsSampleFallback = false;
  int16_t reviewChoice = 0;       // digit last chosen in the review menu, 0 until the first review
  // How long a save waits for another program writing the persons file before it gives up.
  int lockWaitMilliseconds = 10000;
};

struct ProgramState {
  BirthData birthData;
  Chart natalChart, transitChart;
  int16_t menuChoice = 0;  // last main-menu choice 0..9
  std::array<float, SETTINGS_COUNT + 1> settingsTable{};

  TimeState time;
  ReportState reports;
  WheelState wheel;
  PersonsState persons;
};

// Fills the settings with their start-up values.
void LoadSettings(ProgramState& state);
// Start-up preparation of the state: the settings.
void InitializeState(ProgramState& state);

}  // namespace miradone

// Program-wide state: the birth record, the three chart sets, flags and settings.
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

#include "ground/points.h"

namespace miradone {

inline constexpr int HOUSE_SLOT_WIDTH = 10;
inline constexpr std::size_t RETROGRADE_MARKS_LENGTH = 15;
inline constexpr std::size_t HOUSE_PLACEMENT_LENGTH = 150;

// One computed chart.
struct ChartSet {
  std::array<double, BODY_COUNT + 1> longitude{};         // 1..10, 0 <= x < 360
  std::array<double, BODY_COUNT + 1> longitudeNextDay{};  // 1..10, one day later
  std::array<double, CUSP_COUNT + 1> cusp{};              // 1..13 from the Midheaven on; 13 stays 0
  std::string retrogradeMarks;  // 15 characters, "R" or blank per point
  std::string housePlacement;   // 15 slots of 10 characters
  std::string siderealTimeText;  // "HHH  MMM  SSS "
  // Houses: true when the latitude is so high that a Placidus semi-arc of the chart does not
  // exist (an ecliptic point never rises or never sets); the cusps are then only a limit form.
  bool cuspsUndefined = false;

  // Slot k (1..15) of housePlacement.
  std::string_view HouseSlot(int point) const;
  bool operator==(const ChartSet&) const = default;
};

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

// A 9 x 9 glyph as 39 words of the planar block-image layout (the graphics screen's BlockImage).
using GlyphImage = std::array<int16_t, 39>;
inline constexpr int GLYPH_COUNT = 66;

inline constexpr int CHART_NATAL = 0;
inline constexpr int CHART_TRANSIT = 5;

// Civil time of the chart instant and the date of interest.
struct TimeState {
  double julianDayNumber = 0;
  double dayFraction = 0;
  double centuriesSince1900 = 0;
  double interestJulianDay = 0;
  std::string transitDateText;
};

// Values kept between ComputeAngles and ComputeHouseCusps, and the wheel header's place.
struct HouseState {
  double ramc = 0;           // radians
  double epsilon = 0;        // radians
  double midheaven = 0;      // degrees
  double ascendant = 0;      // degrees
  double siderealHours = 0, siderealMinutes = 0, siderealSeconds = 0;
  double houseLatitude = 0;  // radians, north positive
  double absLongitude = 0, absLatitude = 0;
};

// The report's target and the transit list's interpretation lookup.
struct ReportState {
  std::string reportTarget;  // "S", "P" or "D"
  std::string reportFileName;
  std::string interpretationKey;
  std::vector<std::string> interpretationLines;  // text lines of the last lookup, line 1 first
  double aspectOrb = 0;                          // rounded, signed: > 0 applying, < 0 separating
  // Where interpretation files are read when not in the current directory; empty means the
  // installed data directory (the source tree's data/ when run from the build tree).
  std::string interpretationDirectory;
};

// The wheels: glyph images, the wheel's cusps and house sizes, ring and list flags, texts.
struct WheelState {
  std::string wheelDateText;
  // Copies refreshed whenever transitChart is saved.
  std::array<double, POINT_COUNT + 1> wheelTransitLongitude{};
  std::string innerRingRetrogradeMarks;
  std::string outerRingLabel, innerRingLabel;

  std::array<GlyphImage, GLYPH_COUNT + 1> glyphImages{};  // 1..66 in storage order; empty until prepared
  int16_t glyphsReady = 0;   // 1 once the glyph images are prepared (never back to 0)
  int16_t wheelMode = 0;     // 0 single wheel, 1 dual wheel
  int16_t ringSelector = 0;  // dual wheel: 1 outer ring, 0 inner ring
  std::array<double, 13> wheelCusp{};   // 1..12, copy of currentChart.cusp
  std::array<double, 13> houseWidth{};  // 1..12, size of the house that begins at wheelCusp[k]
  double wheelOrb = 0;      // orb of the wheel's aspect list, degrees
  int aspectCount = 0;      // triples drawn in the aspect list
  int columnLine = 0;       // lines used in the aspect list's current column
  std::string wheelName;    // the name a wheel screen shows
};

// The entry form and the persons file.
struct PersonsState {
  std::string personsFileName = "NAMES.FIL";  // in the working directory
  // When the working directory has no persons file, read the installed sample instead and start
  // a saved person's file as a copy of it (the interactive program; tests leave it off).
  bool personsSampleFallback = false;
  // When not 0, ChoosePerson takes this record without showing the list (the batch export).
  int16_t givenPersonRecord = 0;
  int16_t reviewChoice = 0;       // digit last chosen in the review menu, 0 until the first review
};

struct ProgramState {
  BirthData birthData;
  ChartSet currentChart, natalChart, transitChart;
  int16_t chartKind = 0;   // 0 natal, 5 transit
  int16_t menuChoice = 0;  // last main-menu choice 0..9
  std::array<float, SETTINGS_COUNT + 1> settingsTable{};

  TimeState time;
  HouseState houses;
  ReportState reports;
  WheelState wheel;
  PersonsState persons;
};

// Fills the settings with their start-up values.
void LoadSettings(ProgramState& state);
// Start-up preparation of the state: settings, initial per-point texts.
void InitializeState(ProgramState& state);

}  // namespace miradone

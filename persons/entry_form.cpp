/*
 * Runs the full-screen form that asks for a person's birth data and the date of interest, and also
 * builds the same data straight from a saved record. EntryForm is a state machine: each step draws
 * its field, takes an answer from the keyboard or the chosen record, stores it in the program
 * state and returns the next step. The review choice decides whether a step goes on to the next
 * field or back to the review. Rows 1 to 11 hold the fields and rows 12 to 24 the help, and the
 * two header and hint functions switch the active area between them. The place finder can fill the
 * time zone and both coordinates in one go.
 */
#include "persons/entry_form.h"

#include <span>
#include <string>
#include <string_view>

#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"
#include "persons/place_finder.h"
#include "persons/screen_text.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/virtual_pc.h"

namespace miradone {

using persons_detail::Colour;
using persons_detail::Line;
using persons_detail::Text;

namespace {

// One piece of help text: a colour to set first (KEEP for none), the text, and whether the line ends.
constexpr int KEEP = -1;
// A colour stays in force for the pieces after it, so KEEP means the last colour set, at first the
// one ShowDetailHeader leaves.
struct HelpPiece {
  int colour;
  std::string_view text;
  bool endsLine = true;
};

constexpr HelpPiece NAME_HELP[] = {
    {KEEP, " Type in the name."},
    {KEEP, ""},
    {KEEP, ""},
};
// Kept apart from NAME_HELP because EnterName shows it just when the list is on offer.
constexpr HelpPiece NAME_LIST_HINT = {WHITE, "Hit <ENTER> or '0', then <ENTER> to see a list of names on file."};

// The first piece must remain the prompt line: the date of interest reuses this table without it,
// under a heading of its own.
constexpr HelpPiece BIRTH_DATE_HELP[] = {
    {KEEP, " Type in the birthdate."},
    {KEEP, ""},
    {KEEP, "Enter the date as in this example:  02 SEP 1990"},
    {KEEP, ""},
    {KEEP, "Don't forget the leading zero in the day. Your entry must have exactly 11"},
    {KEEP, "      characters in it, including 2 spaces."},
    {KEEP, ""},
    {LIGHT_MAGENTA, "Alternately: ", false},
    {LIGHT_CYAN, "You may enter your birthdate as in these examples:"},
    {KEEP, ""},
    {KEEP, "              9.26.1936 or 3.4.1957 OR 12.6.1967 or 11.29.1981"},
    {KEEP, "              (Sep 26)     (Mar 4)      (Dec 6)      (Nov 29)"},
};

// The last piece prints nothing; it sets the colour for the shared date help that follows.
constexpr HelpPiece INTEREST_DATE_HEAD[] = {
    {KEEP, " Type in the date of interest", false},
    {WHITE, " OR ", false},
    {LIGHT_GREEN, "hit <ENTER> for today's date."},
    {LIGHT_CYAN, "", false},
};

constexpr HelpPiece TIME_HELP[] = {
    {KEEP, " Type in the birthtime. "},
    {LIGHT_CYAN, ""},
    {KEEP, "Enter the time like this:  2:45, either A.M. or P.M., =  2.45"},
    {KEEP, "                      OR  12:17, either A.M. or P.M., = 12.17"},
    {KEEP, ""},
    {KEEP, "Do not use 24 hour time. Do not enter A.M. or P.M."},
};

constexpr HelpPiece AM_PM_HELP[] = {
    {KEEP, " Type in 'A' for an A.M. birth or 'P' for a P.M. birth"},
};

constexpr HelpPiece TIME_ZONE_HELP[] = {
    {KEEP, " Enter the time zone of the birthtime."},
    {KEEP, ""},
    {KEEP, "Enter the time zone accordingly:"},
    {KEEP, "GMT = '0.00' or '0'     EST = CDT = '5.00' or '5'    CST = MDT = '6.00' or '6'"},
    {KEEP, "MST = PDT = '7.00' or '7'     PST = '8.00' or '8'"},
    {KEEP, ""},
    {KEEP, "In other words, enter the number of hours behind GMT your time is."},
    {KEEP, ""},
    {KEEP, "For a time zone EAST of Greenwich:"},
    {KEEP, "Enter a '-' before the time zone data entry (e.g. '-1.00' or '-1')."},
};

constexpr HelpPiece LONGITUDE_HELP[] = {
    {KEEP, " Type in the geographical longitude."},
    {KEEP, ""},
    {KEEP, "Enter the longitude using this information:"},
    {KEEP, "For WEST longitude, enter such as '122.07' OR '74.20'"},
    {KEEP, "For EAST longitude, enter such as '-14.40' OR '-00.37' OR '-113.45'"},
    {KEEP, ""},
    {KEEP, "Don't forget to enter leading or trailing zeroes."},
    {KEEP, ""},
    {KEEP, "Your entry, if W longitude, must have either 5 OR 6 characters in it."},
    {KEEP, ""},
    {KEEP, "Your entry, if E longitude, must have either 6 OR 7 characters in it."},
};

constexpr HelpPiece LATITUDE_HELP[] = {
    {KEEP, " Type in the geographical latitude."},
    {KEEP, ""},
    {KEEP, "Enter the latitude using this information:"},
    {KEEP, "For NORTH latitude, enter such as '41.52' OR '52.10' or '06.40'"},
    {KEEP, "For SOUTH latitude, enter such as '-26.40' OR '-37.58' OR '-03.42'"},
    {KEEP, ""},
    {KEEP, "Don't forget to enter leading or trailing zeroes."},
    {KEEP, ""},
    {KEEP, "Your entry, if N latitude, must have exactly 5 characters in it."},
    {KEEP, "Your entry, if S latitude, must have exactly 6 characters in it."},
    {KEEP, "Your entry must be no greater than 90 nor less than -90."},
};

// At the fields the place finder fills, on the row above the hint.
constexpr int ATLAS_HINT_ROW = 23;
constexpr std::string_view ATLAS_HINT = "Hit <F2> to find the birthplace in the atlas (longitude, latitude, time zone).";
// Relies on the function keys having consecutive codes.
constexpr Key KEY_F2 = KEY_F1 + 1;

// The digits must agree with the switch in Review and with the markers on the field rows.
constexpr HelpPiece REVIEW_MENU[] = {
    {KEEP, " Type the number of any entry you wish to change", false},
    {LIGHT_MAGENTA, " OR ", false},
    {LIGHT_CYAN, "        <ENTER> if no changes are required."},
    {KEEP, ""},
    {KEEP, "Type (1) if you want to change the name."},
    {KEEP, "Type (2) if you want to change the date."},
    {KEEP, "Type (3) if you want to change the time, a.m. or p.m., or time zone."},
    {KEEP, "Type (6) if you want to change the longitude."},
    {KEEP, "Type (7) if you want to change the latitude."},
    {KEEP, "Type (8) if you want to change the date."},
    {KEEP, "Type (9) if you want to start over with a new name."},
    {WHITE, "Type (5) if you want to SAVE natal data to names file."},
};

constexpr HelpPiece UNCHECKED_WARNING[] = {
    {LIGHT_MAGENTA, "Please double check the data because it was taken exactly as it appears in your"},
    {KEEP, "NAMES.FIL file and it was NOT checked for typing errors.", false},
};

// The field rows: marker and label.
struct FieldRow {
  // Markers are 3 characters and labels 23, so they fill columns 1 to 26. The "? " after them
  // takes columns 27 and 28, and answers line up at column 29.
  int row;
  std::string_view marker;
  std::string_view label;
};
constexpr FieldRow NAME_ROW = {1, "*1*", "  NAME:                "};
constexpr FieldRow BIRTH_DATE_ROW = {2, "*2*", "  DATE: DD MON YEAR=   "};
constexpr FieldRow TIME_ROW = {3, "*3*", "  TIME: HH.MM=         "};
// This row and the next have blank markers because review item 3 asks for time, half of day and
// zone together.
constexpr FieldRow AM_PM_ROW = {4, "   ", "  A.M. (A) OR P.M. (P) "};
constexpr FieldRow TIME_ZONE_ROW = {5, "   ", "  TIME ZONE (IN HOURS) "};
constexpr FieldRow LONGITUDE_ROW = {6, "*6*", "  LONGITUDE: DDD.MM=   "};
constexpr FieldRow LATITUDE_ROW = {7, "*7*", "  LATITUDE: DD.MM=     "};
constexpr FieldRow INTEREST_DATE_ROW = {8, "*8*", "  DATE: DD MON YEAR=   "};

// Time stands for three rows, the time, its half of the day and the zone; End leaves the loop in
// Run.
enum class Step { Name, BirthDate, Time, Longitude, Latitude, InterestDate, Review, End };

void ShowHelp(VirtualPc& pc, std::span<const HelpPiece> pieces) {
  for (const HelpPiece& piece : pieces) {
    if (piece.colour != KEEP) Colour(pc, piece.colour);
    if (piece.endsLine) {
      Line(pc, piece.text);
    } else {
      Text(pc, piece.text);
    }
  }
}

// Clears the field's row and writes its marker and label; the answer follows in white.
void DrawFieldRow(VirtualPc& pc, const FieldRow& field) {
  Colour(pc, LIGHT_GREEN);
  pc.text.Locate(field.row, 1);
  Text(pc, std::string(field.row == 1 ? 80 : 79, ' '));
  // Blanking the row moved the cursor, so it has to go back to column 1 before the marker.
  pc.text.Locate(field.row, 1);
  Text(pc, field.marker);
  Colour(pc, YELLOW);
  Text(pc, field.label);
  Colour(pc, WHITE);
}

// Steps 1 to 3 of every field: help in the detail area, the hint, the field's row.
void BeginField(VirtualPc& pc, const FieldRow& field, std::span<const HelpPiece> help) {
  // The order matters: the header opens rows 12 to 24 for the help, then the hint switches the
  // active area to rows 1 to 11, where the field and its answer belong.
  ShowDetailHeader(pc);
  ShowHelp(pc, help);
  ShowEnterHint(pc);
  DrawFieldRow(pc, field);
}

// The finder's hint under a field's help, in colour 15; the cursor stays.
void ShowAtlasHint(VirtualPc& pc) { pc.text.WriteAt(ATLAS_HINT_ROW, 1, ATLAS_HINT, MakeAttribute(WHITE, BLACK)); }

// A value taken from the chosen record, shown after the prompt.
void ShowLoaded(VirtualPc& pc, std::string_view text) { Line(pc, "? " + ScreenText(text)); }

// A record without a name would show as a blank line in the list.
bool HasName(const BirthData& data) { return data.personName.find_first_not_of(" \t") != std::string::npos; }

// Review item 5 without a name: a notice in the detail area until a key is pressed.
void ShowNamelessNotice(VirtualPc& pc) {
  ShowDetailHeader(pc);
  Colour(pc, BLINK + LIGHT_RED);
  Line(pc, " A person without a name is not saved.");
  Line(pc);
  Colour(pc, YELLOW);
  Line(pc, "Press any key  when you are ready to continue.");
  WaitForKey(pc);
}

// Asks for the fields in order on a first pass and singly when the review sends the user back. The
// flags at the end of the class say where answers come from and where a pass stops; reviewChoice
// in the program state says which kind of pass is running.
class EntryForm {
 public:
  EntryForm(ProgramState& state, VirtualPc& pc) : state_(state), pc_(pc), data_(state.birthData) {}

  void Run() {
    // Zero marks the first pass; a digit left from an earlier run would make the steps return to
    // the review too soon.
    state_.persons.reviewChoice = 0;
    Step step = Step::Name;
    while (step != Step::End) {
      switch (step) {
        case Step::Name: step = EnterName(); break;
        case Step::BirthDate: step = EnterBirthDate(); break;
        case Step::Time: step = EnterTimeGroup(); break;
        case Step::Longitude: step = EnterLongitude(); break;
        case Step::Latitude: step = EnterLatitude(); break;
        case Step::InterestDate: step = EnterInterestDate(); break;
        case Step::Review: step = Review(); break;
        case Step::End: break;
      }
    }
    EndForm();
  }

 private:
  // Choices 0 and 9 run through all the fields; any other digit means a correction that ends back
  // at the review.
  bool PassGoesOn() const { return state_.persons.reviewChoice == 0 || state_.persons.reviewChoice == 9; }
  Step NextOr(Step next) const { return PassGoesOn() ? next : Step::Review; }
  const PersonRecord& Chosen() const { return chosen_; }

  Step EnterName() {
    for (;;) {
      pc_.text.ResetActiveArea();
      pc_.text.Clear();
      ShowDetailHeader(pc_);
      ShowHelp(pc_, NAME_HELP);
      // Once names may be typed, the list is advertised again just for a fresh start through
      // review item 9.
      const bool listOffered = !typedNameAllowed_ || state_.persons.reviewChoice == 9;
      if (listOffered) ShowHelp(pc_, {&NAME_LIST_HINT, 1});
      ShowEnterHint(pc_);
      DrawFieldRow(pc_, NAME_ROW);
      std::string answer;
      // On the first pass nothing is read here, so the empty answer opens the persons list at
      // once. The keyboard is used when typing has been allowed or the review led here.
      if (state_.persons.reviewChoice != 0 || typedNameAllowed_) answer = InputText(pc_);
      const bool wantsList = answer.empty() || answer == "0";
      if (state_.persons.reviewChoice == 1) {
        // The hint on the screen promises the list for an empty answer or "0".
        if (listOffered && wantsList) return ChangePerson();
        data_.personName = answer;
        return Step::Review;
      }
      if (!wantsList) {
        data_.personName = answer;
        return Step::BirthDate;
      }
      PersonChoice choice = ChoosePerson(state_, pc_);
      if (choice.outcome != ListOutcome::Chosen) {
        // Without a record from the list the user must be able to type a name; otherwise the loop
        // would open the list again at once.
        typedNameAllowed_ = true;
        continue;
      }
      TakeChosen(std::move(choice.record));
      return Step::BirthDate;
    }
  }

  // A record chosen in the list: its name on the name row, and a pass that shows the other
  // fields up to the latitude from it.
  void TakeChosen(PersonRecord record) {
    // From here the field steps show the record's values instead of reading the keyboard, until
    // Review clears the flag.
    fromPersonsFile_ = true;
    chosen_ = std::move(record);
    DrawFieldRow(pc_, NAME_ROW);
    ShowLoaded(pc_, Chosen().nameText);
    data_.personName = Chosen().nameText;
    // Zero turns even a correction into a full pass, so the steps that follow load every field of
    // the new record rather than returning to the review after one.
    state_.persons.reviewChoice = 0;
  }

  // Review item 1 opening the persons list: a record chosen replaces the birth data and keeps the
  // date of interest; leaving the list (or a file that cannot be read) keeps the old name.
  Step ChangePerson() {
    PersonChoice choice = ChoosePerson(state_, pc_);
    if (choice.outcome != ListOutcome::Chosen) {
      pc_.text.ResetActiveArea();
      pc_.text.Clear();
      DrawFieldRow(pc_, NAME_ROW);
      ShowLoaded(pc_, data_.personName);
      return Step::Review;
    }
    TakeChosen(std::move(choice.record));
    // TakeChosen has just made this a full pass, which would end by asking for the date of
    // interest; this flag makes AfterLatitude stop at the review instead.
    reviewAfterLatitude_ = true;
    return Step::BirthDate;
  }

  Step EnterBirthDate() {
    // A loaded date without month letters cannot be taken; the user types it instead.
    bool loaded = fromPersonsFile_;
    for (;;) {
      BeginField(pc_, BIRTH_DATE_ROW, BIRTH_DATE_HELP);
      std::optional<DateAnswer> date;
      if (loaded) {
        ShowLoaded(pc_, Chosen().dateText);
        date = SplitDateText(Chosen().dateText);
        if (!date) {
          // Without this the loop would read the same unusable date again without end.
          loaded = false;
          continue;
        }
      } else {
        date = CheckDateAnswer(InputText(pc_));
        if (!date) continue;
      }
      data_.birthDateText = date->text;
      data_.birthDay = date->day;
      data_.birthMonth = date->month;
      data_.birthYear = date->year;
      // A correction of the birth date goes on to the date of interest before it reaches the
      // review.
      return PassGoesOn() ? Step::Time : Step::InterestDate;
    }
  }

  Step EnterTimeGroup() {
    // The order is fixed because the zone step computes Greenwich time from the time and the
    // letter entered before it. A change to any of the three therefore repeats all of them.
    EnterTime();
    EnterAmPm();
    // After the place finder the coordinates are already filled, so their steps are skipped.
    if (EnterTimeZone()) return AfterLatitude();
    return NextOr(Step::Longitude);
  }

  void EnterTime() {
    for (;;) {
      BeginField(pc_, TIME_ROW, TIME_HELP);
      if (fromPersonsFile_) {
        ShowLoaded(pc_, Chosen().timeText);
        // Loaded values bypass the form's check, which is why the review then warns that they were
        // not checked.
        data_.birthTime = SingleValue(Chosen().timeText);
        return;
      }
      if (auto time = CheckTimeAnswer(InputText(pc_))) {
        data_.birthTime = *time;
        return;
      }
    }
  }

  void EnterAmPm() {
    for (;;) {
      BeginField(pc_, AM_PM_ROW, AM_PM_HELP);
      std::optional<std::string> letter;
      if (fromPersonsFile_) {
        ShowLoaded(pc_, Chosen().amPmText);
        letter = UpperCaseAscii(Chosen().amPmText);
      } else {
        letter = CheckAmPmAnswer(InputText(pc_));
      }
      if (!letter) continue;
      data_.amPmLetter = *letter;
      // A loaded letter is upper-cased but not checked, and anything other than "A" counts as
      // P.M., blank text included.
      data_.birthAmPm = *letter == "A" ? "A.M." : "P.M.";
      return;
    }
  }

  // True when the place finder filled the zone and the coordinates.
  bool EnterTimeZone() {
    for (;;) {
      BeginField(pc_, TIME_ZONE_ROW, TIME_ZONE_HELP);
      float zone;
      if (fromPersonsFile_) {
        zone = SingleValue(Chosen().zoneText);
        Line(pc_, "?" + FormatPrintNumber(zone));
      } else {
        ShowAtlasHint(pc_);
        std::optional<float> typed = InputNumberOr(pc_, KEY_F2);
        // No number means F2 ended the input. If the finder is left without a place, the field
        // starts over.
        if (!typed) {
          if (TakeBirthPlace()) return true;
          continue;
        }
        zone = *typed;
        if (!TimeZoneAccepted(zone)) continue;
      }
      SetTimeZone(zone);
      return false;
    }
  }

  // Needs birthTime and amPmLetter already set, since Greenwich time is derived from them here.
  // Typed, loaded and atlas zones all pass through it, which keeps gmtTime in step with timeZone.
  void SetTimeZone(float zone) {
    data_.timeZone = zone;
    GreenwichTime gmt = ComputeGreenwichTime(data_.birthTime, zone, data_.amPmLetter);
    data_.gmtTime = gmt.time;
    data_.gmtAmPm = gmt.amPm;
  }

  // The place finder over the form; a chosen place's answers go through the fields' own steps
  // (the zone unchecked, as a loaded one) and are shown on their rows.
  bool TakeBirthPlace() {
    std::optional<PlaceAnswers> place = FindBirthPlace(pc_, data_);
    if (!place) return false;
    // F2 at any of the three fields replaces the zone and both coordinates, so they describe the
    // same place even when a different zone was typed earlier.
    SetTimeZone(place->timeZone);
    // The dereferences require the finder to deliver texts that the form's own coordinate checks
    // accept.
    SetCoordinate(LONGITUDE, place->longitudeText, *LONGITUDE.check(place->longitudeText));
    SetCoordinate(LATITUDE, place->latitudeText, *LATITUDE.check(place->latitudeText));
    // All three rows are drawn again because the finder may have been opened from any of them,
    // leaving the others blank or showing old values.
    DrawFieldRow(pc_, TIME_ZONE_ROW);
    Line(pc_, "?" + FormatPrintNumber(data_.timeZone));
    DrawFieldRow(pc_, LONGITUDE_ROW);
    ShowLoaded(pc_, data_.longitudeEntry);
    DrawFieldRow(pc_, LATITUDE_ROW);
    ShowLoaded(pc_, data_.latitudeEntry);
    return true;
  }

  // Longitude and latitude: the same steps over their own row, help, check and fields.
  struct CoordinateField {
    // Describes one coordinate through pointers to members, so that a single routine reads the
    // right record field and writes the right birth data fields.
    const FieldRow& row;
    std::span<const HelpPiece> help;
    std::optional<float> (*check)(std::string_view);
    std::string PersonRecord::*loaded;
    float BirthData::*value;
    std::string BirthData::*entry;
    std::string BirthData::*side;
    std::string_view negativeSide, positiveSide;
  };
  // West is positive in this program, so a negative longitude such as -2.20 is EAST.
  static constexpr CoordinateField LONGITUDE = {LONGITUDE_ROW, LONGITUDE_HELP, CheckLongitudeAnswer,
                                                &PersonRecord::longitudeText, &BirthData::geoLongitude,
                                                &BirthData::longitudeEntry, &BirthData::geoLongitudeSide,
                                                "EAST", "WEST"};
  static constexpr CoordinateField LATITUDE = {LATITUDE_ROW, LATITUDE_HELP, CheckLatitudeAnswer,
                                               &PersonRecord::latitudeText, &BirthData::geoLatitude,
                                               &BirthData::latitudeEntry, &BirthData::geoLatitudeSide,
                                               "SOUTH", "NORTH"};

  // True when the place finder filled the zone and the coordinates.
  bool EnterCoordinate(const CoordinateField& field) {
    for (;;) {
      BeginField(pc_, field.row, field.help);
      std::string entry;
      float value;
      // A record's text is converted without field.check, while a typed one must pass it or the
      // field is asked again.
      if (fromPersonsFile_) {
        entry = Chosen().*field.loaded;
        ShowLoaded(pc_, entry);
        value = SingleValue(entry);
      } else {
        ShowAtlasHint(pc_);
        std::optional<std::string> typed = InputTextOr(pc_, KEY_F2);
        if (!typed) {
          // True tells the caller that the finder has supplied the rest, so the longitude step
          // does not go on to ask for the latitude.
          if (TakeBirthPlace()) return true;
          continue;
        }
        entry = *typed;
        auto checked = field.check(entry);
        if (!checked) continue;
        value = *checked;
      }
      SetCoordinate(field, entry, value);
      return false;
    }
  }

  // Sets number, text and side together so that they cannot disagree. Zero counts as WEST or
  // NORTH, while "-00.37" is below zero and gives EAST.
  void SetCoordinate(const CoordinateField& field, const std::string& entry, float value) {
    data_.*field.value = value;
    data_.*field.entry = entry;
    data_.*field.side = value < 0 ? field.negativeSide : field.positiveSide;
  }

  Step EnterLongitude() {
    if (EnterCoordinate(LONGITUDE)) return AfterLatitude();
    return NextOr(Step::Latitude);
  }

  Step EnterLatitude() {
    // The result is not needed: typed or found in the atlas, the latitude leads to the same next
    // step.
    EnterCoordinate(LATITUDE);
    return AfterLatitude();
  }

  Step AfterLatitude() {
    // A single correction ends here; what follows belongs to a pass through all the fields.
    if (!PassGoesOn()) return Step::Review;
    data_.houseSystemLetter = "P";
    if (reviewAfterLatitude_) {
      // The date of interest is kept; its row shows it again.
      reviewAfterLatitude_ = false;
      DrawFieldRow(pc_, INTEREST_DATE_ROW);
      ShowLoaded(pc_, data_.interestDateText);
      return Step::Review;
    }
    return Step::InterestDate;
  }

  Step EnterInterestDate() {
    for (;;) {
      ShowDetailHeader(pc_);
      ShowHelp(pc_, INTEREST_DATE_HEAD);
      // Drops the birth date prompt, as INTEREST_DATE_HEAD has already supplied one.
      ShowHelp(pc_, std::span(BIRTH_DATE_HELP).subspan(1));
      ShowEnterHint(pc_);
      DrawFieldRow(pc_, INTEREST_DATE_ROW);
      std::string answer = InputText(pc_);
      // An answer with the numeric value 0 asks for today, and a bare ENTER is the usual case.
      if (TextValue(answer) == 0) {
        std::string today = pc_.clock.DateText();
        // Column 29 is where a typed answer would begin, after 26 columns of marker and label and
        // the "? " prompt.
        pc_.text.Locate(INTEREST_DATE_ROW.row, 29);
        Line(pc_, today);
        // Today's date is put into the form of a typed answer so that it goes through the same
        // check and storage below.
        answer = TodayDateAnswer(today);
      }
      auto date = CheckDateAnswer(answer);
      if (!date) continue;
      data_.interestDateText = date->text;
      data_.interestDay = date->day;
      data_.interestMonth = date->month;
      data_.interestYear = date->year;
      return Step::Review;
    }
  }

  Step Review() {
    ShowDetailHeader(pc_);
    ShowHelp(pc_, REVIEW_MENU);
    if (fromPersonsFile_) ShowHelp(pc_, UNCHECKED_WARNING);
    // Must be cleared after the warning test and before any correction; otherwise item 2, for
    // example, would show the record's date again instead of asking for a new one. The warning
    // thus appears once for each record taken.
    fromPersonsFile_ = false;
    Key key = pc_.keyboard.ReadKey();
    // Any key that is not a digit becomes 0, so ENTER, other keys and '0' itself all end the form.
    state_.persons.reviewChoice = static_cast<int16_t>(key >= '0' && key <= '9' ? key - '0' : 0);
    switch (state_.persons.reviewChoice) {
      case 0: return Step::End;
      case 1: return Step::Name;
      case 2: return Step::BirthDate;
      case 3: return Step::Time;
      // No field carries the number 4, so the bell sounds and the menu is shown again.
      case 4: pc_.Bell(); return Step::Review;
      case 5:
        if (HasName(data_)) {
          // Saving does not end the form; the review comes back afterwards, so the data can still
          // be changed and saved again.
          SavePerson(state_, pc_);
        } else {
          ShowNamelessNotice(pc_);
        }
        return Step::Review;
      case 6: return Step::Longitude;
      case 7: return Step::Latitude;
      case 8: return Step::InterestDate;
      default:
        // Just 9 reaches this case. EnterName will then take a typed name or offer the list, and
        // because PassGoesOn accepts 9, the remaining fields are asked for again.
        typedNameAllowed_ = true;
        return Step::Name;
    }
  }

  void EndForm() {
    pc_.text.Locate(14, 1);
    // 160 spaces blank two full rows of 80 columns, 14 and 15.
    Line(pc_, std::string(160, ' '));
    // Clearing starts at row 12, so the field rows above keep the entered data on the screen. The
    // active area stays at rows 12 to 25 when the form returns.
    pc_.text.SetActiveArea(12, 25);
    pc_.text.Clear();
  }

  ProgramState& state_;
  VirtualPc& pc_;
  // Refers to the program state's own record, so each accepted answer takes effect at once and
  // nothing has to be copied at the end.
  BirthData& data_;
  PersonRecord chosen_;            // the record last chosen in the persons list
  bool fromPersonsFile_ = false;   // this pass shows the chosen record
  bool typedNameAllowed_ = false;  // the name is asked for on the keyboard
  bool reviewAfterLatitude_ = false;  // the pass of a record chosen at review item 1
};

}  // namespace

// Leaves the cursor right after "DETAIL:" and the colour at light cyan. That is why help tables
// open with a leading space and may start with KEEP.
void ShowDetailHeader(VirtualPc& pc) {
  pc.text.SetActiveArea(12, 24);
  pc.text.Clear();
  pc.text.Locate(12, 1);
  Colour(pc, LIGHT_RED);
  Text(pc, "DETAIL:");
  Colour(pc, LIGHT_CYAN);
}

void ShowEnterHint(VirtualPc& pc) {
  // Row 24 is written while the detail area is still active; only then does the area move to rows
  // 1 to 11, so that clearing or scrolling there leaves the help alone.
  pc.text.Locate(24, 1);
  Colour(pc, LIGHT_BLUE);
  Text(pc, "Hit 'ENTER' when you are finished entering your data.");
  Colour(pc, LIGHT_GREEN);
  pc.text.SetActiveArea(1, 11);
}

// Each call builds a new EntryForm, so no chosen record or typing permission carries over from an
// earlier run.
void EnterBirthData(ProgramState& state, VirtualPc& pc) { EntryForm(state, pc).Run(); }

// Derives without a screen what the form derives from a chosen record, so a change to how the form
// sets a field has to be made here as well. A date that cannot be split is the one cause for
// returning nothing; the other texts are converted unchecked.
std::optional<BirthData> BirthDataOfRecord(const PersonRecord& record, const DateAnswer& interest) {
  const std::optional<DateAnswer> date = SplitDateText(record.dateText);
  if (!date) return std::nullopt;
  BirthData b;
  b.personName = record.nameText;
  b.birthDateText = date->text;
  b.birthDay = date->day;
  b.birthMonth = date->month;
  b.birthYear = date->year;
  b.birthTime = SingleValue(record.timeText);
  b.amPmLetter = UpperCaseAscii(record.amPmText);
  b.birthAmPm = b.amPmLetter == "A" ? "A.M." : "P.M.";
  b.timeZone = SingleValue(record.zoneText);
  // Time, zone and letter must be filled in before this call, as in the form.
  const GreenwichTime gmt = ComputeGreenwichTime(b.birthTime, b.timeZone, b.amPmLetter);
  b.gmtTime = gmt.time;
  b.gmtAmPm = gmt.amPm;
  b.longitudeEntry = record.longitudeText;
  b.geoLongitude = SingleValue(record.longitudeText);
  // The form's sign rule again: below zero is EAST, while zero and above is WEST.
  b.geoLongitudeSide = b.geoLongitude < 0 ? "EAST" : "WEST";
  b.latitudeEntry = record.latitudeText;
  b.geoLatitude = SingleValue(record.latitudeText);
  b.geoLatitudeSide = b.geoLatitude < 0 ? "SOUTH" : "NORTH";
  b.houseSystemLetter = "P";
  b.interestDateText = interest.text;
  b.interestDay = interest.day;
  b.interestMonth = interest.month;
  b.interestYear = interest.year;
  return b;
}

}  // namespace miradone

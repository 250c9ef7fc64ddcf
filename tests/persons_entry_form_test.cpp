// The entry form through the headless PC: scripted keys, screen rows and the birth data it leaves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persons/entry_form.h"
#include "persons_test_support.h"
#include "platform/text_screen.h"

namespace miradone {
namespace {

using persons_test::Placed;
using persons_test::ELENA;
using persons_test::KENJI;
using persons_test::RecordLine;
using persons_test::Row;
using persons_test::ScreenHas;
using persons_test::ScreenRow;


// A typed pass after the missing file's error screen (its key is the leading blank).
const std::string TYPED_PASS = " JOHN SMITH\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\n\n";
// Found in a recorded screen, this text identifies the review menu; the refused and failed saves
// use it to show that the form came back there.
const char* const REVIEW_LAST_CHOICE = "Type (9) if you want to start over with a new name.";

// Each run builds a new PC and a new program state but leaves the persons file alone, so a test
// prepares the file first and may run the form several times on it. Run suits tests of the
// finished data, RunUntilWait tests of a screen that a later key would replace.
class EntryFormTest : public persons_test::PersonsFileTest {
 protected:
  // Runs the whole form; every key must be used and the form must end by itself.
  void Run(const std::string& keys) {
    // A new PC for each run keeps the bells and recorded screens of an earlier run in the same
    // test out of the counts.
    t_ = std::make_unique<TestPc>(keys);
    state_ = FreshState();
    // A failed ASSERT leaves only this helper, not the calling test, whose own checks then still
    // run on whatever the form left behind.
    ASSERT_NO_THROW(EnterBirthData(state_, t_->pc));
    // A key left over means the form ended sooner than the script expects, even when the birth
    // data happen to be right.
    EXPECT_EQ(t_->fe.KeysLeft(), 0u);
  }
  // Runs the form until the keys run out, leaving the screen of the wait that found none.
  void RunUntilWait(const std::string& keys) {
    t_ = std::make_unique<TestPc>(keys);
    state_ = FreshState();
    // A wait that finds no key throws CtrlBreak, so here the exception is the normal way to stop.
    // The PC stays in t_, and its live screen can be read afterwards.
    EXPECT_THROW(EnterBirthData(state_, t_->pc), CtrlBreak);
  }
  // Counts recorded screens, not messages: a text that stays visible over several recorded screens
  // counts once for each of them.
  int ScreensShowing(const std::string& text) const {
    int count = 0;
    for (const std::string& screen : t_->fe.TextScreens()) count += ScreenHas(screen, text);
    return count;
  }
  // The reference points into state_, so it stays valid over a further run but then shows the data
  // of that run.
  const BirthData& Data() const { return state_.birthData; }
  std::unique_ptr<TestPc> t_;
  ProgramState state_;
};

// With a readable file the form takes record 1 without asking for a name, and the date of interest
// is the one question left. Two Enters therefore complete the whole form.
TEST_F(EntryFormTest, FirstRunTakesTheFirstPersonOfTheFile) {
  WritePersons(RecordLine(ELENA) + RecordLine(KENJI));
  Run("\n\n");  // today's date of interest, then Enter at the review
  const BirthData& b = Data();
  EXPECT_EQ(b.personName, "ELENA VARGAS");
  EXPECT_EQ(b.birthDateText, "14 JUL 1972");
  EXPECT_EQ(b.birthDay, 14);
  EXPECT_EQ(b.birthMonth, 7);
  EXPECT_EQ(b.birthYear, 1972);
  // Times are HH.MM numbers, and the record's 3.2 has lost its trailing zero: it means 3:20, not
  // 3:02.
  EXPECT_EQ(b.birthTime, 3.2f);
  EXPECT_EQ(b.amPmLetter, "P");
  EXPECT_EQ(b.birthAmPm, "P.M.");
  EXPECT_EQ(b.timeZone, 3.0f);
  // Zones count hours behind GMT, so 3:20 P.M. plus 3 hours is 6:20 P.M. The value is calculated,
  // hence the tolerance, while the values read from the record are compared exactly.
  EXPECT_NEAR(b.gmtTime, 6.20, 1e-4);
  EXPECT_EQ(b.gmtAmPm, "PM");
  EXPECT_EQ(b.longitudeEntry, "58.27");
  EXPECT_EQ(b.geoLongitude, 58.27f);
  EXPECT_EQ(b.geoLongitudeSide, "WEST");
  EXPECT_EQ(b.latitudeEntry, "-34.36");
  EXPECT_EQ(b.geoLatitude, -34.36f);
  EXPECT_EQ(b.geoLatitudeSide, "SOUTH");
  EXPECT_EQ(b.houseSystemLetter, "P");
  // The clock's date is month first, so 01-02 is 2 January. The data get the form with month
  // letters, while row 8 of the screen keeps the clock's own text.
  EXPECT_EQ(b.interestDateText, "02 JAN 2003");  // the test clock says 01-02-2003
  EXPECT_EQ(b.interestDay, 2);
  EXPECT_EQ(b.interestMonth, 1);
  EXPECT_EQ(b.interestYear, 2003);

  // Rows 4 and 5 have no number of their own because review item 3 covers the time, its A.M. or
  // P.M. and the zone together.
  const char* rows[] = {
      "*1*  NAME:                ? ELENA VARGAS", "*2*  DATE: DD MON YEAR=   ? 14 JUL 1972",
      "*3*  TIME: HH.MM=         ? 3.2",          "     A.M. (A) OR P.M. (P) ? P",
      "     TIME ZONE (IN HOURS) ? 3",            "*6*  LONGITUDE: DDD.MM=   ? 58.27",
      "*7*  LATITUDE: DD.MM=     ? -34.36",       "*8*  DATE: DD MON YEAR=   ? 01-02-2003",
  };
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(Row(t_->pc, r), rows[r - 1]) << r;
  // Offset 26 is column 27, the question mark. A positive number is printed with a blank before
  // and after it; the comparison through Row above does not show the trailing one, so the raw row
  // is read here.
  EXPECT_EQ(t_->pc.text.RowUtf8(5).substr(26, 4), "? 3 ");  // the zone as a number is printed
  // The menu is gone from the live screen once the form has ended, which is why its text is
  // checked on the last recorded screen instead.
  for (int r = 9; r <= 25; ++r) EXPECT_EQ(Row(t_->pc, r), "") << r;

  // The review menu, with the warning about unchecked data.
  const std::string& review = t_->fe.TextScreens().back();
  // Thirteen texts for rows 12 to 24, in screen order: the save choice (5) stands below (9), and
  // the last two rows appear because the person came from the file.
  const char* menu[] = {
      "DETAIL: Type the number of any entry you wish to change OR         <ENTER> if no",
      " changes are required.",
      "",
      "Type (1) if you want to change the name.",
      "Type (2) if you want to change the date.",
      "Type (3) if you want to change the time, a.m. or p.m., or time zone.",
      "Type (6) if you want to change the longitude.",
      "Type (7) if you want to change the latitude.",
      "Type (8) if you want to change the date.",
      "Type (9) if you want to start over with a new name.",
      "Type (5) if you want to SAVE natal data to names file.",
      "Please double check the data because it was taken exactly as it appears in your",
      "NAMES.FIL file and it was NOT checked for typing errors.",
  };
  for (int r = 12; r <= 24; ++r) EXPECT_EQ(ScreenRow(review, r), menu[r - 12]) << r;
}

TEST_F(EntryFormTest, ReviewMenuColours) {
  // The typed pass ends with the Enter for today's date and holds no key for the menu, so the form
  // stops with the menu still on the live screen.
  RunUntilWait(TYPED_PASS);
  const TextScreen& s = t_->pc.text;
  EXPECT_EQ(s.CellAt(12, 1).attribute, MakeAttribute(12, 0));   // DETAIL:
  EXPECT_EQ(s.CellAt(12, 9).attribute, MakeAttribute(11, 0));
  // "DETAIL: " takes 8 columns and the text after it 47, so column 56 is the blank and column 57
  // the O of "OR".
  EXPECT_EQ(s.CellAt(12, 57).attribute, MakeAttribute(13, 0));  // " OR "
  EXPECT_EQ(s.CellAt(13, 2).attribute, MakeAttribute(11, 0));
  EXPECT_EQ(s.CellAt(22, 1).attribute, MakeAttribute(15, 0));   // save
  EXPECT_EQ(Row(t_->pc, 23), "");  // typed data: no warning
}

// The help of each field, row 12 on, reached by typing the fields before it.
struct HelpCase {
  const char* field;
  // These keys answer the fields before the tested one and stop there, so the form is left waiting
  // at the tested field with its help on the screen.
  std::string keys;
  int fieldRow;
  const char* fieldRowText;
  // Expected texts from row 12 on. Rows beyond the end of the list, down to row 23, must be blank.
  std::vector<const char*> help;
};

// Shared by the two date fields; the date of interest replaces the first row. With eleven rows it
// ends at row 22, so row 23 must stay blank for both.
const std::vector<const char*> BIRTH_DATE_HELP_ROWS = {
    "DETAIL: Type in the birthdate.",
    "",
    "Enter the date as in this example:  02 SEP 1990",
    "",
    "Don't forget the leading zero in the day. Your entry must have exactly 11",
    "      characters in it, including 2 spaces.",
    "",
    "Alternately: You may enter your birthdate as in these examples:",
    "",
    "              9.26.1936 or 3.4.1957 OR 12.6.1967 or 11.29.1981",
    "              (Sep 26)     (Mar 4)      (Dec 6)      (Nov 29)",
};

// Row 23 of the fields that the place finder fills.
const char* const ATLAS_HINT = "Hit <F2> to find the birthplace in the atlas (longitude, latitude, time zone).";

// No persons file exists here, so each script begins with the blank that answers the error screen.
// Each case starts the form anew and goes one field further than the case before it.
TEST_F(EntryFormTest, EveryFieldShowsItsHelp) {
  std::vector<const char*> interest = BIRTH_DATE_HELP_ROWS;
  interest[0] = "DETAIL: Type in the date of interest OR hit <ENTER> for today's date.";
  const HelpCase cases[] = {
      {"name", " ", 1, "*1*  NAME:                ?", {"DETAIL: Type in the name.", "", ""}},
      {"birth date", " JOHN\n", 2, "*2*  DATE: DD MON YEAR=   ?", BIRTH_DATE_HELP_ROWS},
      {"time",
       " JOHN\n02 SEP 1990\n",
       3,
       "*3*  TIME: HH.MM=         ?",
       {"DETAIL: Type in the birthtime.", "", "Enter the time like this:  2:45, either A.M. or P.M., =  2.45",
        "                      OR  12:17, either A.M. or P.M., = 12.17", "",
        "Do not use 24 hour time. Do not enter A.M. or P.M."}},
      {"a.m./p.m.",
       " JOHN\n02 SEP 1990\n2.45\n",
       4,
       "     A.M. (A) OR P.M. (P) ?",
       {"DETAIL: Type in 'A' for an A.M. birth or 'P' for a P.M. birth"}},
      {"time zone",
       " JOHN\n02 SEP 1990\n2.45\nP\n",
       5,
       "     TIME ZONE (IN HOURS) ?",
       {"DETAIL: Enter the time zone of the birthtime.", "", "Enter the time zone accordingly:",
        "GMT = '0.00' or '0'     EST = CDT = '5.00' or '5'    CST = MDT = '6.00' or '6'",
        "MST = PDT = '7.00' or '7'     PST = '8.00' or '8'", "",
        "In other words, enter the number of hours behind GMT your time is.", "",
        "For a time zone EAST of Greenwich:", "Enter a '-' before the time zone data entry (e.g. '-1.00' or '-1').", "",
        ATLAS_HINT}},
      {"longitude",
       " JOHN\n02 SEP 1990\n2.45\nP\n5\n",
       6,
       "*6*  LONGITUDE: DDD.MM=   ?",
       {"DETAIL: Type in the geographical longitude.", "", "Enter the longitude using this information:",
        "For WEST longitude, enter such as '122.07' OR '74.20'",
        "For EAST longitude, enter such as '-14.40' OR '-00.37' OR '-113.45'", "",
        "Don't forget to enter leading or trailing zeroes.", "",
        "Your entry, if W longitude, must have either 5 OR 6 characters in it.", "",
        "Your entry, if E longitude, must have either 6 OR 7 characters in it.", ATLAS_HINT}},
      {"latitude",
       " JOHN\n02 SEP 1990\n2.45\nP\n5\n74.00\n",
       7,
       "*7*  LATITUDE: DD.MM=     ?",
       {"DETAIL: Type in the geographical latitude.", "", "Enter the latitude using this information:",
        "For NORTH latitude, enter such as '41.52' OR '52.10' or '06.40'",
        "For SOUTH latitude, enter such as '-26.40' OR '-37.58' OR '-03.42'", "",
        "Don't forget to enter leading or trailing zeroes.", "",
        "Your entry, if N latitude, must have exactly 5 characters in it.",
        "Your entry, if S latitude, must have exactly 6 characters in it.",
        "Your entry must be no greater than 90 nor less than -90.", ATLAS_HINT}},
      {"date of interest", " JOHN\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\n", 8, "*8*  DATE: DD MON YEAR=   ?",
       interest},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.field);
    RunUntilWait(c.keys);
    const TextScreen& s = t_->pc.text;
    // Checking the blank rows too catches help left over from the field before. The time's help
    // reaches row 17 while the A.M. or P.M. help has one row, so rows 13 to 17 must have been
    // cleared.
    for (int r = 12; r <= 23; ++r) {
      std::size_t k = static_cast<std::size_t>(r - 12);
      EXPECT_EQ(Row(t_->pc, r), k < c.help.size() ? c.help[k] : "") << r;
    }
    EXPECT_EQ(Row(t_->pc, 24), "Hit 'ENTER' when you are finished entering your data.");
    EXPECT_EQ(s.CellAt(24, 1).attribute, MakeAttribute(9, 0));
    EXPECT_EQ(s.CellAt(12, 1).attribute, MakeAttribute(12, 0));
    EXPECT_EQ(s.CellAt(12, 9).attribute, MakeAttribute(11, 0));
    // Twelve rows of help occur just for the zone, longitude and latitude, whose last row is the
    // atlas hint in a colour of its own.
    if (c.help.size() == 12) EXPECT_EQ(s.CellAt(23, 1).attribute, MakeAttribute(15, 0));
    EXPECT_EQ(Row(t_->pc, c.fieldRow), c.fieldRowText);
    // On rows 4 and 5 this cell is a blank, but it must still have the marker's colour.
    EXPECT_EQ(s.CellAt(c.fieldRow, 1).attribute, MakeAttribute(10, 0));   // marker
    EXPECT_EQ(s.CellAt(c.fieldRow, 4).attribute, MakeAttribute(14, 0));   // label
    EXPECT_EQ(s.CellAt(c.fieldRow, 27).attribute, MakeAttribute(15, 0));  // the prompt and answer
    EXPECT_EQ(s.CursorRow(), c.fieldRow);
    // The question mark is in column 27 and a blank follows it, so the answer starts in column 29.
    EXPECT_EQ(s.CursorColumn(), 29);
  }
}

TEST_F(EntryFormTest, HelpColoursOfTheDates) {
  RunUntilWait(" JOHN\n");
  EXPECT_EQ(t_->pc.text.CellAt(19, 1).attribute, MakeAttribute(13, 0));   // "Alternately: "
  // "Alternately: " is 13 characters long, so the next colour starts at column 14.
  EXPECT_EQ(t_->pc.text.CellAt(19, 14).attribute, MakeAttribute(11, 0));
  RunUntilWait(" JOHN\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\n");
  // The text before " OR " fills 36 columns. The blank at 37 already has the new colour, and the
  // "hit" after the four characters starts at 41.
  EXPECT_EQ(t_->pc.text.CellAt(12, 37).attribute, MakeAttribute(15, 0));  // " OR "
  EXPECT_EQ(t_->pc.text.CellAt(12, 41).attribute, MakeAttribute(10, 0));  // "hit <ENTER> ..."
  EXPECT_EQ(t_->pc.text.CellAt(14, 1).attribute, MakeAttribute(11, 0));
}

// A wrong answer taken by mistake would push the following answers into the wrong fields, so the
// final data and the used-up keys together show that each one was refused and its field asked
// again.
TEST_F(EntryFormTest, TypedPassRefusesEveryWrongAnswer) {
  // Each string serves one field, and its last answer is the one accepted. "13.1.1990" fails
  // because the month comes first, "-0.37" because an east longitude needs at least 6 characters,
  // "6.40" because a north latitude needs exactly 5, and zones of 12.5 hours are refused on both
  // sides of Greenwich.
  Run(" JOHN, SMITH\nJOHN SMITH\n"
      "02-SEP-1990\n32 JAN 1990\n02 XYZ 1990\n13.1.1990\n9.26.1936\n"
      "13.00\n0.30\n2:45\n"
      "x\nPM\np\n"
      "12.5\nfive\n-12.5\n5\n"
      "74.2\n-0.37\n12.345\n180.00\n74.00\n"
      "6.40\n-3.42\n91.00\n40.43\n"
      "32 JAN 1990\n02 sep 1990\n"
      "\n");
  const BirthData& b = Data();
  EXPECT_EQ(b.personName, "JOHN SMITH");
  // "9.26.1936" is turned into the form with month letters, so later code finds one date form
  // whichever way the user typed it.
  EXPECT_EQ(b.birthDateText, "26 SEP 1936");
  EXPECT_EQ(b.birthDay, 26);
  EXPECT_EQ(b.birthMonth, 9);
  EXPECT_EQ(b.birthYear, 1936);
  // The colon form 2:45 ends up as the same HH.MM number as 2.45.
  EXPECT_EQ(b.birthTime, 2.45f);
  EXPECT_EQ(b.amPmLetter, "P");
  EXPECT_EQ(b.birthAmPm, "P.M.");
  EXPECT_EQ(b.timeZone, 5.0f);
  // 2:45 P.M. plus 5 hours is 7:45 P.M.
  EXPECT_NEAR(b.gmtTime, 7.45, 1e-4);
  EXPECT_EQ(b.gmtAmPm, "PM");
  EXPECT_EQ(b.longitudeEntry, "74.00");
  EXPECT_EQ(b.geoLongitudeSide, "WEST");
  EXPECT_EQ(b.latitudeEntry, "40.43");
  EXPECT_EQ(b.geoLatitudeSide, "NORTH");
  // The month was typed in small letters; the stored text has capitals.
  EXPECT_EQ(b.interestDateText, "02 SEP 1990");
  EXPECT_EQ(b.interestMonth, 9);
  EXPECT_GT(ScreensShowing("Redo from start"), 0);  // the comma and "five", refused by the reader
  EXPECT_EQ(Row(t_->pc, 2), "*2*  DATE: DD MON YEAR=   ? 9.26.1936");  // shown as typed
  EXPECT_EQ(Row(t_->pc, 3), "*3*  TIME: HH.MM=         ? 2:45");
}

struct ReviewCase {
  const char* name;
  std::string keys;  // after the typed pass
  // Gets the birth data after the form has ended, so it sees the result of the last pass through
  // the menu.
  std::function<void(const BirthData&)> check;
  // The defaults suit the choices that end the form with the first key: no bell and one menu.
  int bells = 0;
  int reviews = 1;  // review menus shown
};

// The menu acts on a single key, while a field's answer needs Enter. In "1JANE DOE\n\n" the 1
// picks the name, the first Enter closes it and the second ends the menu, which has then been
// shown twice.
TEST_F(EntryFormTest, ReviewChoices) {
  // "44\n" beeps twice and shows the menu three times, as a refused key brings it back. An empty
  // name is accepted at item 1 here because no person was taken from a file; after a loaded person
  // the same Enter opens the list.
  const ReviewCase cases[] = {
      {"Enter ends", "\n", [](const BirthData& b) { EXPECT_EQ(b.personName, "JOHN SMITH"); }},
      {"0 ends", "0", [](const BirthData& b) { EXPECT_EQ(b.personName, "JOHN SMITH"); }},
      {"a letter ends", "q", [](const BirthData& b) { EXPECT_EQ(b.personName, "JOHN SMITH"); }},
      {"a function key ends", "{F1}", [](const BirthData& b) { EXPECT_EQ(b.personName, "JOHN SMITH"); }},
      {"4 beeps", "44\n", [](const BirthData& b) { EXPECT_EQ(b.personName, "JOHN SMITH"); }, 2, 3},
      {"1 the name", "1JANE DOE\n\n", [](const BirthData& b) { EXPECT_EQ(b.personName, "JANE DOE"); }, 0, 2},
      {"1 takes even an empty name", "1\n\n", [](const BirthData& b) { EXPECT_EQ(b.personName, ""); }, 0, 2},
      {"2 the birth date and the date of interest",
       "203 MAR 1950\n15 AUG 2001\n\n",
       [](const BirthData& b) {
         // Item 2 asks for both dates, the birth date first, so its script needs two answers
         // before the Enter that ends the menu.
         EXPECT_EQ(b.birthDateText, "03 MAR 1950");
         EXPECT_EQ(b.interestDateText, "15 AUG 2001");
         EXPECT_EQ(b.birthTime, 2.45f);
       },
       0, 2},
      {"3 time, a.m./p.m. and zone",
       "311:15\na\n-1\n\n",
       [](const BirthData& b) {
         EXPECT_EQ(b.birthTime, 11.15f);
         EXPECT_EQ(b.birthAmPm, "A.M.");
         EXPECT_EQ(b.timeZone, -1.0f);
         // Zone -1 is one hour ahead of GMT, so 11:15 A.M. becomes 10:15 A.M. The GMT time must be
         // worked out again after item 3, not kept from the typed pass.
         EXPECT_NEAR(b.gmtTime, 10.15, 1e-4);
         EXPECT_EQ(b.gmtAmPm, "AM");
         EXPECT_EQ(b.longitudeEntry, "74.00");
       },
       0, 2},
      {"6 the longitude", "6-14.40\n\n",
       [](const BirthData& b) {
         EXPECT_EQ(b.longitudeEntry, "-14.40");
         EXPECT_EQ(b.geoLongitudeSide, "EAST");
         EXPECT_EQ(b.latitudeEntry, "40.43");
       },
       0, 2},
      {"7 the latitude", "7-26.40\n\n",
       [](const BirthData& b) {
         EXPECT_EQ(b.latitudeEntry, "-26.40");
         EXPECT_EQ(b.geoLatitude, -26.40f);
         EXPECT_EQ(b.geoLatitudeSide, "SOUTH");
         // The date of interest is still the clock's date taken in the typed pass.
         EXPECT_EQ(b.interestDateText, "02 JAN 2003");
       },
       0, 2},
      {"8 the date of interest", "815 AUG 2001\n\n",
       [](const BirthData& b) {
         EXPECT_EQ(b.interestDateText, "15 AUG 2001");
         EXPECT_EQ(b.birthDateText, "02 SEP 1990");
       },
       0, 2},
      {"9 starts over", "9MARY ROE\n01 JAN 2000\n1\nA\n0\n00.00\n00.00\n3.4.1957\n\n",
       [](const BirthData& b) {
         // Starting over asks the eight fields again from the name on. No error screen comes first
         // this time, so the script has no leading blank.
         EXPECT_EQ(b.personName, "MARY ROE");
         EXPECT_EQ(b.birthDateText, "01 JAN 2000");
         EXPECT_EQ(b.amPmLetter, "A");
         // The numeric form is month first here too: 3.4.1957 is 4 March.
         EXPECT_EQ(b.interestDateText, "04 MAR 1957");
       },
       0, 2},
  };
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    Run(TYPED_PASS + c.keys);
    c.check(Data());
    EXPECT_EQ(t_->fe.Bells(), c.bells);
    // The menu waits for one key, so each showing of it is one recorded screen.
    int reviews = 0;
    for (const std::string& screen : t_->fe.TextScreens()) {
      // rfind with position 0 is a starts-with test, and its true adds 1 to the count.
      reviews += ScreenRow(screen, 12).rfind("DETAIL: Type the number", 0) == 0;
    }
    EXPECT_EQ(reviews, c.reviews);
  }
}

TEST_F(EntryFormTest, EndOfTheFormClearsTheDetailArea) {
  Run(TYPED_PASS + "\n");
  // Leaving the form clears the rows of help and menu, while the answers in rows 1 to 8 stay on
  // the screen.
  for (int r = 12; r <= 25; ++r) EXPECT_EQ(Row(t_->pc, r), "") << r;
  EXPECT_EQ(Row(t_->pc, 1), "*1*  NAME:                ? JOHN SMITH");
  EXPECT_EQ(Row(t_->pc, 8), "*8*  DATE: DD MON YEAR=   ? 01-02-2003");
  // The text area is still limited to rows 12 to 25 after the form, so the clearing did not widen
  // it.
  EXPECT_EQ(t_->pc.text.AreaTop(), 12);
  EXPECT_EQ(t_->pc.text.AreaBottom(), 25);
}

TEST_F(EntryFormTest, SaveThenChooseTheSamePersonAgain) {
  WritePersons(RecordLine(ELENA));
  // A successful save needs no key of its own: the "9" straight after the "5" is already read by
  // the menu.
  Run("\n9"                                                             // Elena, then start over
      "PRIYA RAMAN\n16 DEC 1979\n1:30\na\n-5.5\n-80.17\n13.05\n\n5"   // typed, saved
      "9\n2\n\n\n");                                                   // start over, list, record 2
  // The new record is added at the end. The time is written as a number, so the typed 1:30 becomes
  // 1.3, while the coordinates keep their typed digits.
  EXPECT_EQ(ReadPersons(), RecordLine(ELENA) + "PRIYA RAMAN,16 DEC 1979,1.3,A,-5.5,-80.17,13.05\r\n");
  const BirthData& b = Data();
  EXPECT_EQ(b.personName, "PRIYA RAMAN");
  EXPECT_EQ(b.birthDateText, "16 DEC 1979");
  EXPECT_EQ(b.birthTime, 1.30f);
  EXPECT_EQ(b.amPmLetter, "A");
  // Unlike the times, the zone is in decimal hours: -5.5 is 5 hours 30 minutes ahead of GMT.
  EXPECT_EQ(b.timeZone, -5.5f);
  EXPECT_EQ(b.longitudeEntry, "-80.17");
  EXPECT_EQ(b.geoLongitude, -80.17f);
  EXPECT_EQ(b.latitudeEntry, "13.05");
  EXPECT_NEAR(b.gmtTime, 8.00, 1e-4);  // 1:30 A.M. in India: 8 P.M. the evening before
  EXPECT_EQ(b.gmtAmPm, "PM-PREV DAY");
  EXPECT_EQ(Row(t_->pc, 3), "*3*  TIME: HH.MM=         ? 1.3");
  // The minus sign takes the place of the blank that stands before a positive number.
  EXPECT_EQ(Row(t_->pc, 5), "     TIME ZONE (IN HOURS) ?-5.5");
}

TEST_F(EntryFormTest, StartOverShowsTheListHintAndTheListWaits) {
  WritePersons(RecordLine(ELENA) + RecordLine(KENJI));
  RunUntilWait("\n9");
  EXPECT_EQ(Row(t_->pc, 15), "Hit <ENTER> or '0', then <ENTER> to see a list of names on file.");
  EXPECT_EQ(t_->pc.text.CellAt(15, 1).attribute, MakeAttribute(15, 0));
  // One more Enter than the run before: it answers the name question by opening the list, whose
  // own wait then finds no key.
  RunUntilWait("\n9\n");
  EXPECT_EQ(Row(t_->pc, 2), "Choose the number of the name you want to view:");  // waiting in the list
}

// Visible while the list waits for a number, so finding it on a recorded screen proves that the
// list was opened.
const char* const LIST_EXIT_PROMPT = "Enter the number of the name you want to view OR hit <ENTER> to exit.";
const char* const UNCHECKED_NOTE = "NOT checked for typing errors";

// Review item 1 after a person taken from the file: the name's help offers the list, and Enter or
// "0" opens it, waiting for the answer.
struct NameListCase {
  const char* name;
  const char* keys;  // after the review menu's "1", before the last review's Enter
  const char* personName;
  const char* birthDate;
  bool listWaited;
  bool warned;  // the last review menu warns about unchecked data
};

// The warning follows the last name step. Choosing a record brings it back, while leaving the list
// keeps Elena's data without it.
TEST_F(EntryFormTest, ReviewNameOpensTheListWhenItsHelpOffersIt) {
  // The list holds two records, so 7 chooses nobody and a further Enter is needed to leave. The
  // fields not retyped keep Elena's values, as her birth date shows after "JANE DOE".
  const NameListCase cases[] = {
      {"Enter, then a record", "\n2\n", "KENJI NAKAMURA", "03 NOV 1975", true, true},
      {"0, then a record", "0\n2\n", "KENJI NAKAMURA", "03 NOV 1975", true, true},
      {"Enter, then leaving the list", "\n\n", "ELENA VARGAS", "14 JUL 1972", true, false},
      {"Enter, then a number outside the list", "\n7\n\n", "ELENA VARGAS", "14 JUL 1972", true, false},
      {"a typed name", "JANE DOE\n", "JANE DOE", "14 JUL 1972", false, false},
  };
  for (const NameListCase& c : cases) {
    SCOPED_TRACE(c.name);
    WritePersons(RecordLine(ELENA) + RecordLine(KENJI));
    // The first piece is made a std::string because two character pointers cannot be added. The
    // last Enter ends the menu that follows the name step.
    Run(std::string("15 AUG 2001\n1") + c.keys + "\n");
    EXPECT_EQ(Data().personName, c.personName);
    EXPECT_EQ(Data().birthDateText, c.birthDate);
    EXPECT_EQ(Data().interestDateText, "15 AUG 2001");
    EXPECT_EQ(ScreensShowing(LIST_EXIT_PROMPT) > 0, c.listWaited);
    EXPECT_EQ(ScreenHas(t_->fe.TextScreens().back(), UNCHECKED_NOTE), c.warned);
    EXPECT_EQ(Row(t_->pc, 1), std::string("*1*  NAME:                ? ") + c.personName);
  }
}

TEST_F(EntryFormTest, ReviewNameChoosesAnotherPersonAndKeepsTheDateOfInterest) {
  WritePersons(RecordLine(ELENA) + RecordLine(KENJI));
  // No answer for a date of interest follows the record number: choosing a person at the review
  // does not ask for that date again.
  RunUntilWait("15 AUG 2001\n1\n2\n");  // stops at the review menu
  const BirthData& b = Data();
  EXPECT_EQ(b.personName, "KENJI NAKAMURA");
  EXPECT_EQ(b.birthDateText, "03 NOV 1975");
  EXPECT_EQ(b.birthMonth, 11);
  EXPECT_EQ(b.birthTime, 10.05f);
  EXPECT_EQ(b.amPmLetter, "A");
  EXPECT_EQ(b.timeZone, -9.0f);
  // Nine hours back from 10:05 stays on the same day, so the GMT text below has no day suffix.
  EXPECT_NEAR(b.gmtTime, 1.05, 1e-4);  // 10:05 A.M. in Tokyo
  EXPECT_EQ(b.gmtAmPm, "AM");
  EXPECT_EQ(b.longitudeEntry, "-139.46");
  EXPECT_EQ(b.geoLongitudeSide, "EAST");
  EXPECT_EQ(b.latitudeEntry, "35.41");
  EXPECT_EQ(b.geoLatitudeSide, "NORTH");
  EXPECT_EQ(b.interestDateText, "15 AUG 2001");
  EXPECT_EQ(b.interestDay, 15);
  EXPECT_EQ(b.interestMonth, 8);
  EXPECT_EQ(b.interestYear, 2001);
  // The whole form is redrawn with the new person; row 8 alone repeats what was typed for Elena.
  const char* rows[] = {
      "*1*  NAME:                ? KENJI NAKAMURA", "*2*  DATE: DD MON YEAR=   ? 03 NOV 1975",
      "*3*  TIME: HH.MM=         ? 10.05",          "     A.M. (A) OR P.M. (P) ? A",
      "     TIME ZONE (IN HOURS) ?-9",              "*6*  LONGITUDE: DDD.MM=   ? -139.46",
      "*7*  LATITUDE: DD.MM=     ? 35.41",          "*8*  DATE: DD MON YEAR=   ? 15 AUG 2001",
  };
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(Row(t_->pc, r), rows[r - 1]) << r;
  EXPECT_EQ(Row(t_->pc, 12).rfind("DETAIL: Type the number", 0), 0u);
  EXPECT_EQ(Row(t_->pc, 24), "NAMES.FIL file and it was NOT checked for typing errors.");
}

// Review item 5 refuses a person without a name, says so and comes back to the review menu.
struct NamelessCase {
  const char* name;
  std::string persons;  // empty: no persons file
  std::string keys;     // up to the review menu's "5"
};

TEST_F(EntryFormTest, APersonWithoutANameIsNotSaved) {
  // The name can be missing in two ways: deleted at the review with no file present, or empty in
  // the record itself, where the text starts with its comma.
  const NamelessCase cases[] = {
      {"name emptied at review item 1", "", TYPED_PASS + "1\n5"},
      {"a nameless record of the file", RecordLine(",14 JUL 1972,3.2,P,3,58.27,-34.36"), "\n5"},
  };
  for (const NamelessCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case needs the file to be absent, and remove simply returns false when there is
    // none.
    std::filesystem::remove(PersonsPath());
    if (!c.persons.empty()) WritePersons(c.persons);
    RunUntilWait(c.keys);  // stops at the notice's wait
    EXPECT_EQ(Row(t_->pc, 12), "DETAIL: A person without a name is not saved.");
    EXPECT_EQ(t_->pc.text.CellAt(12, 9).attribute, MakeAttribute(28, 0));
    EXPECT_EQ(Row(t_->pc, 14), "Press any key  when you are ready to continue.");
    // The first run stopped at the notice without saving, so the same keys can be played again on
    // an unchanged file, now with an answer to the notice.
    Run(c.keys + " \n");  // a key, then Enter at the review menu
    EXPECT_EQ(Data().personName, "");
    EXPECT_TRUE(ScreenHas(t_->fe.TextScreens().back(), REVIEW_LAST_CHOICE));
    if (c.persons.empty()) {
      // The refusal comes before any writing: not even an empty file may appear.
      EXPECT_FALSE(std::filesystem::exists(PersonsPath()));
    } else {
      EXPECT_EQ(ReadPersons(), c.persons);
    }
  }
}

TEST_F(EntryFormTest, LoadedDateWithoutMonthLettersIsTypedInstead) {
  WritePersons(RecordLine("OLD STYLE,9.26.1936,2.45,P,5,74.00,40.43"));
  // The first answer goes to the birth date, the one field of the record that is asked for. The
  // numeric form is accepted when typed but not when it comes from the file.
  Run("26 SEP 1936\n\n\n");
  const BirthData& b = Data();
  EXPECT_EQ(b.personName, "OLD STYLE");
  EXPECT_EQ(b.birthDateText, "26 SEP 1936");
  EXPECT_EQ(b.birthTime, 2.45f);
  EXPECT_EQ(b.longitudeEntry, "74.00");
  EXPECT_TRUE(ScreenHas(t_->fe.TextScreens().back(), "NOT checked for typing errors"));
}

TEST_F(EntryFormTest, LoadedDataAreTakenUnchecked) {
  // Typed in, the time 14.5, the letter x, zone 13 and both coordinates would be refused; from a
  // file they are taken as they stand.
  WritePersons(RecordLine("ODD ONE,02 sep 1990,14.5,x,13,200.5,-95"));
  Run("\n\n");
  const BirthData& b = Data();
  EXPECT_EQ(b.birthDateText, "02 SEP 1990");
  EXPECT_EQ(b.birthMonth, 9);
  EXPECT_EQ(b.birthTime, 14.5f);
  EXPECT_EQ(b.amPmLetter, "X");
  // The letter is kept as X, and the text built from it comes out as P.M.
  EXPECT_EQ(b.birthAmPm, "P.M.");
  EXPECT_EQ(b.timeZone, 13.0f);
  EXPECT_EQ(b.longitudeEntry, "200.5");
  EXPECT_EQ(b.latitudeEntry, "-95");
  EXPECT_EQ(b.geoLatitudeSide, "SOUTH");
}

TEST_F(EntryFormTest, EmptyFileLetsTheUserTypeTheName) {
  WritePersons("");
  // An empty file opens an empty list instead of the error screen, so the typed pass is used
  // without its leading blank.
  Run("\n" + TYPED_PASS.substr(1) + "\n");  // Enter leaves the empty list
  EXPECT_EQ(Data().personName, "JOHN SMITH");
  EXPECT_EQ(ScreensShowing("ERROR in file called NAMES.FIL"), 0);
}

TEST_F(EntryFormTest, MissingFileThenZeroOpensTheListAgain) {
  // The blank answers the first error screen, "0" asks for the list and meets the missing file
  // again, and the second blank answers that error before the name is typed.
  Run(" 0\n " + TYPED_PASS.substr(1) + "\n");
  EXPECT_EQ(Data().personName, "JOHN SMITH");
  EXPECT_EQ(ScreensShowing("ERROR in file called NAMES.FIL"), 2);
}

TEST_F(EntryFormTest, DamagedFileContinuesWithATypedName) {
  // The second record breaks off after two fields. Elena's record before it is complete, yet she
  // is not taken either.
  WritePersons(RecordLine(ELENA) + "KENJI NAKAMURA,03 NOV");
  Run(TYPED_PASS + "\n");  // the blank answers the error screen; the record chosen is not taken
  EXPECT_EQ(Data().personName, "JOHN SMITH");
  EXPECT_EQ(Data().birthDateText, "02 SEP 1990");
  EXPECT_EQ(ScreensShowing("ERROR in file called NAMES.FIL"), 1);
}

TEST_F(EntryFormTest, QuotedNameWithACommaIsSavedWithoutSplittingTheRecord) {
  Run(" \"SMITH, JOHN\"\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\n\n5\n");
  // The quotes let the comma through the reader, and the name in memory keeps it. In the file a
  // semicolon replaces it, since a comma there would begin the next field.
  EXPECT_EQ(Data().personName, "SMITH, JOHN");
  EXPECT_EQ(ReadPersons(), "SMITH; JOHN,02 SEP 1990,2.45,P,5,74.00,40.43\r\n");
}

TEST_F(EntryFormTest, SaveFailureIsReportedAndTheReviewComesBack) {
  std::filesystem::create_directory(PersonsPath());  // NAMES.FIL is a folder: no list, no saving
  // The folder cannot be read as a list either, so the leading blank still has an error screen to
  // answer. The blank after the 5 answers the failure notice, and Enter ends the menu.
  Run(TYPED_PASS + "5 \n");
  EXPECT_EQ(ScreensShowing("could NOT be saved to NAMES.FIL"), 1);
  EXPECT_TRUE(ScreenHas(t_->fe.TextScreens().back(), REVIEW_LAST_CHOICE));
  EXPECT_EQ(Data().personName, "JOHN SMITH");
}

TEST_F(EntryFormTest, SaveKeepsTheRecordsInTheFile) {
  WritePersons(RecordLine(ELENA) + RecordLine(KENJI));
  Run("\n5\n");  // take Elena, save her again, end
  // Saving adds a record without looking for the same person, so Elena is in the file twice.
  EXPECT_EQ(ReadPersons(), RecordLine(ELENA) + RecordLine(KENJI) + RecordLine(ELENA));
}

TEST_F(EntryFormTest, CtrlBreakEndsTheForm) {
  WritePersons(RecordLine(ELENA));
  t_ = std::make_unique<TestPc>("{Ctrl-Break}");
  state_ = FreshState();
  // The break must pass through the form to its caller instead of counting as an answer to the
  // question being asked.
  EXPECT_THROW(EnterBirthData(state_, t_->pc), CtrlBreak);
  EXPECT_EQ(t_->fe.KeysLeft(), 0u);
}

}  // namespace
}  // namespace miradone

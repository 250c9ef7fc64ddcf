// AAF and CSV: persons read from lines written from the formats' descriptions, refusals with
// their reasons, damaged input with its line, and records that come back whole from an export.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "compute/civil_time.h"
#include "persons/person_exchange.h"

namespace miradone {

// The test library finds this function through the namespace of its argument, so it stands outside
// the unnamed namespace below. The bars between the fields make stray blanks visible in a failure
// message.
void PrintTo(const PersonRecord& r, std::ostream* out) {
  *out << "{" << r.nameText << "|" << r.dateText << "|" << r.timeText << "|" << r.amPmText << "|" << r.zoneText << "|"
       << r.longitudeText << "|" << r.latitudeText << "}";
}

namespace {

struct AafCase {
  const char* name;
  std::string lines;
  // Fields in the order name, date, time, A.M. or P.M., zone, longitude, latitude. The #B93 line
  // gives the latitude first, so the two coordinates change places.
  PersonRecord expected;
  std::string note;  // a part of a note expected, or empty for none
};

// The expected records come from the format's definition: the name is first + last, the zone
// -(east offset) - summer time, the coordinates the form's DD.MM texts, west and north positive.
TEST(ReadAaf, PersonsOfTheFormat) {
  // Zone 3hw30 with summer time is 3.5 - 1 = 2.5, and 1he00 with summer time is -1 - 1 = -2.
  // Seconds go to the nearest minute with halves up: 10:04:30 becomes 10.05, and 23:59:45 on 31
  // December becomes midnight on 1 January. Arc seconds do the same, so 42:51 gives 43 minutes and
  // 00:21 gives 00.
  const AafCase cases[] = {
      {"southern and western", "#A93:Vargas,Elena,f,14.7.1972g,15:20,Montevideo,UY\n#B93:*,34s52,56w10,3hw00,0\n",
       {"Elena Vargas", "14 JUL 1972", "3.2", "P", "3", "56.10", "-34.52"}, ""},
      {"northern and eastern with summer time", "#A93:Brandt,Thomas,m,9.5.1961,23:50,Berlin,DE\n#B93:*,52n31,13e24,1he00,1\n",
       {"Thomas Brandt", "09 MAY 1961", "11.5", "P", "-2", "-13.24", "52.31"}, ""},
      {"half-hour zone east", "#A93:Raman,Priya,f,16.12.1979,21:25,Chennai,IN\n#B93:*,13n05,80e17,5he30,0\n",
       {"Priya Raman", "16 DEC 1979", "9.25", "P", "-5.5", "-80.17", "13.05"}, ""},
      {"three-quarter zone", "#A93:K,N,*,1.3.1990,8:00,*,*\n#B93:*,27n43,85e19,5he45,0\n",
       {"N K", "01 MAR 1990", "8", "A", "-5.75", "-85.19", "27.43"}, ""},
      {"half-hour zone west with summer time", "#A93:Doe,Jo,*,2.7.1980,12:30,*,*\n#B93:*,47n34,52w43,3hw30,1\n",
       {"Jo Doe", "02 JUL 1980", "12.3", "P", "2.5", "52.43", "47.34"}, ""},
      {"midnight", "#A93:M,A,*,5.1.1958,0:00,*,*\n#B93:*,64n09,21w56,1hw00,0\n",
       {"A M", "05 JAN 1958", "12", "A", "1", "21.56", "64.09"}, ""},
      {"half past midnight", "#A93:M,A,*,5.1.1958,0:30,*,*\n#B93:*,64n09,21w56,0hw00,0\n",
       {"A M", "05 JAN 1958", "12.3", "A", "0", "21.56", "64.09"}, ""},
      {"noon", "#A93:N,B,*,5.1.1958,12:00,*,*\n#B93:*,0n00,0e00,0he00,0\n",
       {"B N", "05 JAN 1958", "12", "P", "0", "00.00", "00.00"}, ""},
      {"a 24-hour evening time", "#A93:E,C,*,5.1.1958,18:05,*,*\n#B93:*,0n00,0e00,0he00,0\n",
       {"C E", "05 JAN 1958", "6.05", "P", "0", "00.00", "00.00"}, ""},
      {"seconds rounded up", "#A93:S,D,*,5.1.1958,10:04:30,*,*\n#B93:*,0n00,0e00,0he00,0\n",
       {"D S", "05 JAN 1958", "10.05", "A", "0", "00.00", "00.00"}, "seconds of time rounded"},
      {"seconds rounding into the next day", "#A93:S,D,*,31.12.1999,23:59:45,*,*\n#B93:*,0n00,0e00,0he00,0\n",
       {"D S", "01 JAN 2000", "12", "A", "0", "00.00", "00.00"}, "seconds of time rounded"},
      {"seconds of arc", "#A93:S,D,*,5.1.1958,10:00,*,*\n#B93:*,40n42:51,74w00:21,5hw00,0\n",
       {"D S", "05 JAN 1958", "10", "A", "5", "74.00", "40.43"}, "seconds of arc"},
      {"a Julian date after the reform", "#A93:R,I,*,1.2.1900j,10:00,*,*\n#B93:*,55n45,37e37,2he30,0\n",
       {"I R", "13 FEB 1900", "10", "A", "-2.5", "-37.37", "55.45"}, "Gregorian calendar"},
      {"a Julian date before the reform stays", "#A93:O,J,*,1.1.1500j,10:00,*,*\n#B93:*,0n00,0e00,0he00,0\n",
       {"J O", "01 JAN 1500", "10", "A", "0", "00.00", "00.00"}, ""},
      {"a Gregorian date before the reform", "#A93:O,J,*,10.1.1500g,10:00,*,*\n#B93:*,0n00,0e00,0he00,0\n",
       {"J O", "01 JAN 1500", "10", "A", "0", "00.00", "00.00"}, "Julian calendar"},
      {"the Julian day wins", "#A93:W,J,*,2.1.2000,9:00,*,*\n#B93:2451545.25,0n00,0e00,5hw00,0\n",
       {"J W", "01 JAN 2000", "1", "P", "5", "00.00", "00.00"}, "the Julian day is taken"},
      {"the Julian day without a date", "#A93:W,J,*,*,13:00,*,*\n#B93:2451545.25,0n00,0e00,5hw00,0\n",
       {"J W", "01 JAN 2000", "1", "P", "5", "00.00", "00.00"}, ""},
      {"no first name", "#A93:Madonna,*,f,16.8.1958,7:05,Bay City,US\n#B93:*,43n36,83w53,5hw00,0\n",
       {"Madonna", "16 AUG 1958", "7.05", "A", "5", "83.53", "43.36"}, ""},
      {"comments, other lines and blanks", "#: a comment\r\n\r\n#COM: other\r\n#A93: Smith , John ,m,2.9.1990,14:45,NY,US\r\n#B93: * , 40n43 , 74w00 , 5hw00 , 0\r\n",
       {"John Smith", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"}, ""},
  };
  for (const AafCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ImportedPerson> persons = ReadAaf(c.lines);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0].refused, "");
    // Julian 1 February 1900 is 12 days behind and becomes 13 February; Gregorian 10 January 1500
    // becomes 1 January in the older calendar. Julian days start at noon, so 2451545.25 is 18:00
    // GMT on 1 January 2000, and zone 5 makes that 1 P.M.
    EXPECT_EQ(persons[0].record, c.expected);
    std::string notes;
    // Joined into one string, the notes can be searched at once, whichever of them holds the
    // expected part.
    for (const std::string& note : persons[0].notes) notes += note + "|";
    // An empty expectation is strict: such a person must come back without any note, so a needless
    // remark about an exact conversion fails the test.
    if (c.note.empty()) EXPECT_EQ(notes, "");
    else EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
  }
}

// A refused person stays in the result with a reason instead of being dropped, so six #A93 lines
// give six entries and the caller can report each one.
TEST(ReadAaf, RefusedPersonsSayWhyAndTheOthersAreRead) {
  const std::string text =
      "#A93:Unknown,Time,*,1.1.1990,*,*,*\n#B93:*,0n00,0e00,0he00,0\n"   // line 1
      "#A93:No,Place,*,1.1.1990,10:00,*,*\n"                             // line 3: no #B93
      "#A93:Good,One,*,1.1.1990,10:00,*,*\n#B93:*,0n00,0e00,0he00,0\n"   // line 4
      "#A93:Far,East,*,1.1.1990,10:00,*,*\n#B93:*,0n00,0e00,13he00,0\n"  // line 6: zone -13
      "#A93:No,Zone,*,1.1.1990,10:00,*,*\n#B93:*,0n00,0e00,*,0\n"        // line 8
      "#A93:Last,Line,*,1.1.1990,10:00,*,*\n";                           // line 10: no #B93
  const std::vector<ImportedPerson> persons = ReadAaf(text);
  ASSERT_EQ(persons.size(), 6u);
  // The numbers are those of the #A93 lines, even where the fault lies in the #B93 line below. A
  // missing #B93 has to be noticed in two places: at the next #A93 line and at the end of the
  // text.
  const std::pair<int, const char*> expected[] = {{1, "time is unknown"}, {3, "no #B93"}, {4, ""},
                                                  {6, "zone"},            {8, "zone is unknown"}, {10, "no #B93"}};
  for (std::size_t k = 0; k < persons.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(persons[k].line, expected[k].first);
    if (*expected[k].second == '\0') EXPECT_EQ(persons[k].refused, "");
    else EXPECT_NE(persons[k].refused.find(expected[k].second), std::string::npos) << persons[k].refused;
  }
}

// Damage is stricter than refusal: the exception ends the whole reading and no persons are
// returned. An asterisk for an unknown time refuses one person, but an unreadable time such as
// 25:00 throws.
TEST(ReadAaf, DamagedLinesNameTheirLine) {
  const std::pair<std::string, int> cases[] = {
      {"#A93:Smith,John,m,2.9.1990,14:45,NY\n", 1},
      {"#: fine\n#B93:*,40n43,74w00,5hw00,0\n", 2},
      {"#A93:a,b,*,1.1.1990,10:00,*,*\n#B93:*,40x43,74w00,5hw00,0\n", 2},
      {"#A93:a,b,*,1.1.1990,10:00,*,*\n#B93:*,40n43,74w00,5h00,0\n", 2},
      {"#A93:a,b,*,1.1.1990,10:00,*,*\n#B93:*,40n43,74w00\n", 2},
      {"#A93:a,b,*,1990-01-01,10:00,*,*\n#B93:*,40n43,74w00,5hw00,0\n", 1},
      {"#A93:a,b,*,1.1.1990,25:00,*,*\n#B93:*,40n43,74w00,5hw00,0\n", 1},
      {"\n\nname,date\n", 3},
      {"#A93:a,b,*,1.1.1990,10:00,*,*\r#B93:*,40n43,74w00\r", 2},
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    // Caught by hand rather than with EXPECT_THROW, because the line number carried by the
    // exception is checked as well.
    try {
      ReadAaf(text);
      ADD_FAILURE() << "read without complaint";
    } catch (const ExchangeError& e) {
      EXPECT_EQ(e.line, line);
      // The message must begin with the same number as the line member, so a caller can show it as
      // it is.
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(line) + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(ReadCsv, RowsOfTheFormat) {
  const std::string header = std::string(CSV_HEADER) + "\r\n";
  // Without an A.M. or P.M. entry the time is on the 24-hour clock: 15:20 gives 3.2 P and 00:30
  // gives 12.3 A. Times lose trailing zeros but coordinates keep theirs, as 4.30 and 59.20 show.
  // Commas in a name become semicolons and double quotes become single ones, so the name fits the
  // program's own comma-separated records.
  const std::pair<std::string, PersonRecord> cases[] = {
      {"ELENA VARGAS,14 JUL 1972,3.20,P,3,58.27,-34.36", {"ELENA VARGAS", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"}},
      {"E,1972-07-14,15:20,,3,58.27,-34.36", {"E", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"}},
      {"E,14 jul 1972,3:20,p,3,58.27,-34.36", {"E", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"}},
      {"E,7.14.1972,3.20,P,3,58.27,-34.36", {"E", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"}},
      {"Midnight,1990-01-02,00:30,,0,00.00,00.00", {"Midnight", "02 JAN 1990", "12.3", "A", "0", "00.00", "00.00"}},
      {"Noon,1990-01-02,12:00,,0,00.00,00.00", {"Noon", "02 JAN 1990", "12", "P", "0", "00.00", "00.00"}},
      {"\"Smith, John\",02 SEP 1990,2.45,P,5,74.00,40.43", {"Smith; John", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"}},
      {"\"The \"\"Kid\"\"\",02 SEP 1990,2.45,P,5,74.00,40.43", {"The 'Kid'", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"}},
      {"Priya,16 DEC 1979,9.25,P,-5.5,-80.17,13.05", {"Priya", "16 DEC 1979", "9.25", "P", "-5.5", "-80.17", "13.05"}},
      {"Zo\u00EB \u00C5ngstr\u00F6m,27 JUN 1990,4.30,P,-2,-18.04,59.20",
       {"Zo\u00EB \u00C5ngstr\u00F6m", "27 JUN 1990", "4.3", "P", "-2", "-18.04", "59.20"}},
  };
  for (const auto& [row, expected] : cases) {
    SCOPED_TRACE(row);
    // Each row is read with both kinds of line end and with none, since the last line of a file
    // may lack one.
    for (const char* end : {"\r\n", "\n", ""}) {
      const std::vector<ImportedPerson> persons = ReadCsv(header + row + end);
      ASSERT_EQ(persons.size(), 1u);
      EXPECT_EQ(persons[0].refused, "");
      EXPECT_EQ(persons[0].record, expected);
      EXPECT_EQ(persons[0].line, 2);
    }
  }
}

TEST(ReadCsv, RefusedRowsNameTheField) {
  // Each row has one bad field, so the reason can name no other. 24:00 is past the last minute of
  // the day, 58.2 lacks a digit of its minutes, 6.40 lacks its leading zero, 180.00 itself is
  // already too far, and a name of blanks counts as empty.
  const std::pair<const char*, const char*> cases[] = {
      {"E,32 JAN 1990,3.20,P,3,58.27,-34.36", "date:"},
      {"E,3+ JAN 19y0,3.20,P,3,58.27,-34.36", "date:"},
      {"E,1990-13-01,3.20,P,3,58.27,-34.36", "date:"},
      {"E,14 JUL 1972,13.00,P,3,58.27,-34.36", "time:"},
      {"E,14 JUL 1972,24:00,,3,58.27,-34.36", "time:"},
      {"E,14 JUL 1972,3.20,X,3,58.27,-34.36", "am_pm:"},
      {"E,14 JUL 1972,3.20,P,13,58.27,-34.36", "zone:"},
      {"E,14 JUL 1972,3.20,P,east,58.27,-34.36", "zone:"},
      {"E,14 JUL 1972,3.20,P,3,58.2,-34.36", "longitude:"},
      {"E,14 JUL 1972,3.20,P,3,180.00,-34.36", "longitude:"},
      {"E,14 JUL 1972,3.20,P,3,58.27,6.40", "latitude:"},
      {"E,14 JUL 1972,3.20,P,3,58.27,-91.00", "latitude:"},
      {" ,14 JUL 1972,3.20,P,3,58.27,-34.36", "name:"},
  };
  for (const auto& [row, field] : cases) {
    SCOPED_TRACE(row);
    const std::vector<ImportedPerson> persons = ReadCsv(std::string(CSV_HEADER) + "\n" + row + "\n");
    ASSERT_EQ(persons.size(), 1u);
    // The reason must start with the column's name as the header spells it, not merely contain it.
    EXPECT_EQ(persons[0].refused.rfind(field, 0), 0u) << persons[0].refused;
  }
}

TEST(ReadCsv, DamagedInputNamesItsLine) {
  const std::string header = std::string(CSV_HEADER) + "\n";
  const std::pair<std::string, int> cases[] = {
      {"name,date,time,ampm,zone,longitude,latitude\n", 1},
      {"", 1},
      {header + "E,14 JUL 1972,3.20,P,3,58.27\n", 2},
      {header + "A,14 JUL 1972,3.20,P,3,58.27,-34.36\nB,14 JUL 1972,3.20,P,3,58.27,-34.36,x\n", 3},
      {header + "\"unclosed,14 JUL 1972,3.20,P,3,58.27,-34.36\n", 2},
      {header + "E\"x,14 JUL 1972,3.20,P,3,58.27,-34.36\n", 2},
      {header + "\"E\"x,14 JUL 1972,3.20,P,3,58.27,-34.36\n", 2},
      {header + "Jos\xE9,14 JUL 1972,3.20,P,3,58.27,-34.36\n", 1},
      {std::string(CSV_HEADER) + "\rA,14 JUL 1972,3.20,P,3,58.27,-34.36\rB,14 JUL 1972,3.20,P,3\r", 3},
      {header + "\"two\r\nlines\",14 JUL 1972,3.20,P,3,58.27,-34.36\n\"open\n", 4},
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    try {
      ReadCsv(text);
      ADD_FAILURE() << "read without complaint";
    } catch (const ExchangeError& e) {
      EXPECT_EQ(e.line, line) << e.what();
    }
  }
}

// Records as the program writes them come back unchanged from an export in either format.
TEST(ExchangeFormats, ExportsReadBackAsTheSameRecords) {
  // The records are already in the form the readers produce, with short numbers and replaced
  // commas and quotes; otherwise equality could not hold. They include the outermost zones and
  // coordinates, a single-word name, a double blank, an asterisk as last name, which AAF uses for
  // unknown, and a zone of 4 hours 56 minutes as 4.933333.
  const std::vector<PersonRecord> records = {
      {"ELENA VARGAS", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"},
      {"KENJI NAKAMURA", "03 NOV 1975", "10.05", "A", "-9", "-139.46", "35.41"},
      {"GRACE WHITFIELD", "27 JUN 1990", "4.3", "P", "-10", "-151.12", "-33.52"},
      {"DANIEL MORGAN", "30 DEC 1947", "12.1", "A", "8", "118.15", "34.03"},
      {"PRIYA RAMAN", "16 DEC 1979", "9.25", "P", "-5.5", "-80.17", "13.05"},
      {"NOON", "01 JAN 2000", "12", "P", "0", "00.00", "00.00"},
      {"MIDNIGHT EAST", "01 JAN 2000", "12", "A", "-12", "-179.59", "89.59"},
      {"LATE WEST", "31 DEC 1999", "11.59", "P", "12", "179.59", "-89.59"},
      {"Zo\u00EB \u00C5ngstr\u00F6m", "27 JUN 1990", "4.3", "P", "-2", "-18.04", "59.20"},
      {"MADONNA", "16 AUG 1958", "7.05", "A", "5", "83.53", "43.36"},
      {"BEFORE THE REFORM", "01 JAN 1500", "10", "A", "-1", "-12.30", "41.54"},
      {"SMITH; 'JOHNNY' JOHN", "02 SEP 1990", "2.45", "P", "4.933333", "74.00", "40.43"},
      {"TWO  BLANKS", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"},
      {"LAST IS *", "02 SEP 1990", "2.45", "P", "5", "74.00", "40.43"},
  };
  std::vector<std::string> warnings;
  const std::string aaf = WriteAaf(records, warnings);
  // Each of these records can be expressed in AAF, so a warning here would mean that something was
  // lost.
  EXPECT_TRUE(warnings.empty());
  const std::string csv = WriteCsv(records);
  // Both readers return the same type, so one loop can compare both results with the original
  // records.
  for (const auto& [format, persons] : {std::pair{"AAF", ReadAaf(aaf)}, std::pair{"CSV", ReadCsv(csv)}}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(persons.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
      EXPECT_EQ(persons[k].refused, "") << k;
      EXPECT_EQ(persons[k].record, records[k]) << k;
    }
  }
  // The first row has 46 characters and the line end before it 2. The export writes the time with
  // two decimals, 3.20, and reading it back gives 3.2 again.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2 + 46), std::string(CSV_HEADER) + "\r\nELENA VARGAS,14 JUL 1972,3.20,P,3,58.27,-34.36");
}

TEST(ExchangeFormats, AafExportOfAnUncheckedRecordWarns) {
  std::vector<std::string> warnings;
  // The month-first date, hour 25 and the word "five" cannot be written in AAF, so each becomes an
  // asterisk with its own warning, while the coordinates are still written.
  const std::string aaf = WriteAaf({{"HAND EDITED", "9.26.1936", "25", "X", "five", "74.00", "40.43"}}, warnings);
  EXPECT_EQ(warnings.size(), 3u);  // the date, the time, the zone
  // The last word of the name goes into the last-name field, so HAND EDITED is written as
  // EDITED,HAND.
  EXPECT_NE(aaf.find("#A93:EDITED,HAND,*,*,*,*,*\r\n#B93:*,40n43,74w00,*,0\r\n"), std::string::npos) << aaf;
  const std::vector<ImportedPerson> back = ReadAaf(aaf);
  ASSERT_EQ(back.size(), 1u);
  // The asterisks mean unknown to the reader, so the person comes back refused instead of with
  // invented values.
  EXPECT_NE(back[0].refused, "");
  // Minutes past 59, which the form takes, AAF cannot write.
  warnings.clear();
  // 3.75 would be 75 minutes past 3, and 74.75 has 75 minutes of arc; both become asterisks. The
  // date, the zone and the latitude are unaffected, which leaves two warnings.
  EXPECT_NE(WriteAaf({{"PAST MINUTES", "01 JAN 1990", "3.75", "P", "0", "74.75", "40.43"}}, warnings)
                .find("#A93:MINUTES,PAST,*,1.1.1990g,*,*,*\r\n#B93:*,40n43,*,0he00,0\r\n"),
            std::string::npos);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(ExchangeFormats, FormatFromTheNameOrTheFirstLine) {
  // The extension decides whatever the case of its letters, even with no text to look at.
  EXPECT_EQ(GuessExchangeFormat("people.AAF", ""), ExchangeFormat::Aaf);
  // A known extension wins over the text, although the first line here looks like AAF.
  EXPECT_EQ(GuessExchangeFormat("people.csv", "#A93:"), ExchangeFormat::Csv);
  // With an unknown extension the text decides, and the blank line before the first entry is
  // passed over.
  EXPECT_EQ(GuessExchangeFormat("people.txt", "\n#: from somewhere\n"), ExchangeFormat::Aaf);
  // The three bytes before the header are the UTF-8 byte order mark, which must not keep the
  // header from being recognised.
  EXPECT_EQ(GuessExchangeFormat("people.txt", "\xEF\xBB\xBFname,date,time,am_pm,zone,longitude,latitude\r\n"),
            ExchangeFormat::Csv);
  // A record in the program's own file form has no header and no AAF mark, so no format is
  // guessed.
  EXPECT_EQ(GuessExchangeFormat("people.txt", "ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36\r\n"), std::nullopt);
}

// The calendar of the date routine: every day number comes back from its date.
TEST(CalendarDateOfJulianDay, AgreesWithTheDateRoutine) {
  EXPECT_EQ(CalendarDateOfJulianDay(2451545).year, 2000);
  const CalendarDate lastJulian = CalendarDateOfJulianDay(2299161), firstGregorian = CalendarDateOfJulianDay(2299162);
  // The calendar changes between these two day numbers: 5 October 1582 is followed directly by 16
  // October, and the ten dates between them do not occur.
  EXPECT_EQ((std::tuple{lastJulian.day, lastJulian.month, lastJulian.year}), (std::tuple{5, 10, 1582}));
  EXPECT_EQ((std::tuple{firstGregorian.day, firstGregorian.month, firstGregorian.year}), (std::tuple{16, 10, 1582}));
  // A step of 37 days is longer than any month, so each date tested falls in a later month than
  // the one before and the day of the month keeps shifting. About 29,600 dates cover the range
  // without testing each day.
  for (long day = 1721426; day < 2816788; day += 37) {  // 1 January 1 to 2999
    const CalendarDate date = CalendarDateOfJulianDay(static_cast<double>(day));
    // The two functions must undo each other on both sides of the calendar change. Whole day
    // numbers of this size are exact in a double, so plain equality is enough.
    ASSERT_EQ(CalendarJulianDay(date.day, date.month, date.year), static_cast<double>(day)) << day;
  }
}

}  // namespace
}  // namespace miradone

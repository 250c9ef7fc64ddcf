// Dates, record numbers and birth data on the command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "persons/command_line.h"
#include "persons/entry_form.h"
#include "persons/persons_file.h"

namespace miradone {
namespace {

// A DateAnswer holds the normalised text followed by day, month and year as numbers.
struct DateCase {
  const char* text;
  std::optional<DateAnswer> expected;  // nothing: refused
};

TEST(CommandLineDates, TheThreeSpellingsAndImpossibleDays) {
  // All accepted spellings lead to one text with a two-digit day, a capital month name and a
  // four-digit year. The dotted form puts the month first, so 9.2.1990 is 2 September and
  // 13.1.1990 is refused. It allows single digits, whereas 1990-9-2 is refused. Leap years follow
  // the calendar of their time: 1500 has a 29 February, 1900 has not.
  const DateCase cases[] = {
      {"02 SEP 1990", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"2 sep 1990", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"02 Sep 1990", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"9.2.1990", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"12.31.1999", DateAnswer{"31 DEC 1999", 31, 12, 1999}},
      {"1990-09-02", DateAnswer{"02 SEP 1990", 2, 9, 1990}},
      {"2024-02-29", DateAnswer{"29 FEB 2024", 29, 2, 2024}},
      {"29 FEB 2000", DateAnswer{"29 FEB 2000", 29, 2, 2000}},
      {"29 FEB 1500", DateAnswer{"29 FEB 1500", 29, 2, 1500}},  // a Julian leap year
      {"04 OCT 1582", DateAnswer{"04 OCT 1582", 4, 10, 1582}},
      {"15 OCT 1582", DateAnswer{"15 OCT 1582", 15, 10, 1582}},
      {"01 JAN 0005", DateAnswer{"01 JAN 0005", 1, 1, 5}},
      {"31 FEB 2024", std::nullopt},
      {"29 FEB 1900", std::nullopt},
      {"31 APR 2024", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"05 OCT 1582", std::nullopt},  // 5-14 October 1582 did not exist
      {"1582-10-14", std::nullopt},
      {"00 JAN 1990", std::nullopt},
      {"13.1.1990", std::nullopt},
      {"1990-9-2", std::nullopt},
      {"02 SEPT 1990", std::nullopt},
      {"02 SEP 90", std::nullopt},
      {"02  SEP 1990", std::nullopt},
      {" 02 SEP 1990", std::nullopt},
      {"02 ANF 1990", std::nullopt},  // letters across two month names
      {"2024/03/18", std::nullopt},
      {"+1.2.1990", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.expected) {
      EXPECT_EQ(ParseCommandLineDate(c.text, "--date"), *c.expected);
    } else {
      try {
        ParseCommandLineDate(c.text, "--from");
        // Reached only when the call above did not throw, so an accepted bad date is reported as a
        // failure.
        ADD_FAILURE() << "accepted";
      } catch (const CommandLineError& e) {
        // rfind with position 0 looks at the start of the text alone, so this asks whether the
        // message begins with the option's name.
        EXPECT_EQ(std::string(e.what()).rfind("--from", 0), 0u) << e.what();
      }
    }
  }
}

TEST(CommandLineRecordNumbers, WholeDecimalNumbersOnly) {
  // The limits 1 and 10000 are themselves accepted, and leading zeros do not make a number octal:
  // "0042" is 42.
  EXPECT_EQ(ParseRecordNumber("1", "--person"), 1);
  EXPECT_EQ(ParseRecordNumber("0042", "--person"), 42);
  EXPECT_EQ(ParseRecordNumber("10000", "--person"), PERSONS_FILE_LIMIT);
  // The last entry does not fit a 32-bit int and must be refused, not wrapped round to some valid
  // record number.
  for (const char* bad : {"0", "10001", " 1", "1 ", "+1", "-1", "1.0", "0x1", "1e2", "", "99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseRecordNumber(bad, "--person"), CommandLineError);
  }
}

// Parses the options as a command would; the first argument is the command's name.
BirthOptions Parse(std::vector<std::string> args, const std::string& prefix = "--") {
  // The pointers refer to the strings in `args`, which must not be resized or destroyed while the
  // options are being taken.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("cmd"));
  for (std::string& a : args) argv.push_back(a.data());
  BirthOptions options(prefix);
  const int argc = static_cast<int>(argv.size());
  for (int i = 1; i < argc; ++i) {
    // Take gets the index itself so that it can step over an option's value; otherwise the loop
    // would offer "ELENA VARGAS" as an option next. False means that the argument is not one of
    // these options.
    if (!options.Take(argc, argv.data(), i)) throw CommandLineError("not a birth-data option: " + std::string(argv[i]));
  }
  return options;
}

std::vector<std::string> Person(const std::string& time, std::vector<std::string> extra = {}) {
  // The order matters to the callers: the time's value is at index 5, and option names stand at
  // the even indexes. `extra` goes last and may repeat an option to provoke the duplicate error.
  std::vector<std::string> args = {"--name", "ELENA VARGAS", "--born", "1972-07-14", "--time", time,
                                   "--zone", "3", "--longitude", "58.27", "--latitude", "-34.36"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(CommandLineBirthData, TimesAsTheFormKeepsThem) {
  struct Case {
    std::vector<std::string> args;
    const char* time;
    const char* amPm;
  };
  // A time with a colon and no --am or --pm is on the 24-hour clock: 15:20 becomes 3.2 P and 00:30
  // becomes 12.3 A. The text is kept as a number, so trailing zeros go, 3.20 to 3.2 and 12.00 to
  // 12, but the zero in 9.05 stays.
  const Case cases[] = {
      {Person("3.20", {"--pm"}), "3.2", "P"},
      {Person("3:20", {"--pm"}), "3.2", "P"},
      {Person("15:20"), "3.2", "P"},
      {Person("00:30"), "12.3", "A"},
      {Person("00:00"), "12", "A"},
      {Person("12:00"), "12", "P"},
      {Person("11:59"), "11.59", "A"},
      {Person("23:59"), "11.59", "P"},
      {Person("09:05"), "9.05", "A"},
      {Person("12.45", {"--am"}), "12.45", "A"},
  };
  for (const Case& c : cases) {
    // Index 5 is the time's value in the list built by Person.
    SCOPED_TRACE(c.args[5]);
    const PersonRecord record = Parse(c.args).Record();
    EXPECT_EQ(record.timeText, c.time);
    EXPECT_EQ(record.amPmText, c.amPm);
  }
}

TEST(CommandLineBirthData, TheRecordIsTheOneTheSampleHolds) {
  // The first sample person, given on the command line, is the record the persons file holds.
  const PersonRecord record = Parse(Person("15:20")).Record();
  EXPECT_EQ(record, (PersonRecord{"ELENA VARGAS", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"}));
  // The date passed second differs from the birth date and does not appear in the line below,
  // because the record has a date of its own.
  const std::optional<BirthData> birth = BirthDataOfRecord(record, DateAnswer{"18 MAR 2024", 18, 3, 2024});
  // A fatal check, since the next line dereferences the optional.
  ASSERT_TRUE(birth);
  EXPECT_EQ(PersonRecordLine(*birth), "ELENA VARGAS,14 JUL 1972,3.2,P,3,58.27,-34.36");
}

TEST(CommandLineBirthData, RefusedValuesNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* option;  // what the message starts with
  };
  // Rows with a single bad option leave the others out on purpose: the message must name the bad
  // value and not complain of the missing options first. When values are merely missing, they are
  // listed together in a fixed order, as in the row that gives only name and date.
  const Case cases[] = {
      {Person("24:00"), "--time"},
      {Person("7:5"), "--time"},
      {Person("3.20"), "--time"},            // a 12-hour time without --am or --pm
      {Person("13.20", {"--pm"}), "--time"},  // past the 12-hour clock
      {Person("0.30", {"--am"}), "--time"},
      {Person("3.20", {"--am", "--pm"}), "choose one of --am and --pm"},
      {Person("3.20", {"--pm", "--pm"}), "--pm is given more than once"},
      {Person("15:20", {"--zone", "4"}), "--zone is given more than once"},
      {{"--name", ""}, "--name"},
      {{"--name", "  "}, "--name"},
      {{"--name", "\xC3"}, "--name"},
      {{"--born", "31 FEB 1990"}, "--born"},
      {{"--zone", "13"}, "--zone"},
      {{"--zone", "five"}, "--zone"},
      {{"--zone", ""}, "--zone"},
      {{"--longitude", "180.00"}, "--longitude"},
      {{"--longitude", "7a.00"}, "--longitude"},
      {{"--longitude", "74"}, "--longitude"},
      {{"--latitude", "91.00"}, "--latitude"},
      {{"--latitude", "040.43"}, "--latitude"},
      {{"--latitude"}, "--latitude needs a value"},
      {{"--name", "X", "--born", "1990-01-01"}, "the birth data needs --time, --zone, --longitude, --latitude"},
      {{"--am"}, "the birth data needs --name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    try {
      // Taking the options and building the record share one try block, so a refusal may come from
      // either step.
      Parse(c.args).Record();
      ADD_FAILURE() << "accepted";
    } catch (const CommandLineError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.option, 0), 0u) << e.what();
    }
  }
}

TEST(CommandLineBirthData, APrefixForASecondPersonAndEditsOverARecord) {
  std::vector<std::string> args = Person("15:20");
  // Steps of two touch the option names and leave the values alone; substr(2) drops the leading
  // dashes, turning "--name" into "--with-name".
  for (std::size_t i = 0; i < args.size(); i += 2) args[i] = "--with-" + args[i].substr(2);
  EXPECT_EQ(Parse(args, "--with-").Record().timeText, "3.2");
  EXPECT_THROW(Parse({"--name", "X"}, "--with-"), CommandLineError);  // not an option of this prefix

  const PersonRecord record{"ELENA VARGAS", "14 JUL 1972", "3.2", "P", "3", "58.27", "-34.36"};
  // Over starts from an existing record and replaces just the fields that were given, so no
  // options at all return it unchanged.
  EXPECT_EQ(Parse({}).Over(record), record);
  PersonRecord moved = record;
  moved.latitudeText = "-34.40";
  moved.dateText = "15 JUL 1972";
  // An edit is normalised like a full entry: 7.15.1972 is stored as 15 JUL 1972.
  EXPECT_EQ(Parse({"--latitude", "-34.40", "--born", "7.15.1972"}).Over(record), moved);
  PersonRecord morning = record;
  morning.amPmText = "A";
  // Over an existing record --am alone is enough, as the time 3.2 is already there and only the
  // half of the day changes. Record() has nothing to fall back on and refuses the same option.
  EXPECT_EQ(Parse({"--am"}).Over(record), morning);
  EXPECT_THROW(Parse({"--am"}).Record(), CommandLineError);
}

}  // namespace
}  // namespace miradone

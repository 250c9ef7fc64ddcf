// Birth data, dates and record numbers given on the command line, checked by the entry form's
// own checks, for every command that takes them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ground/program_state.h"
#include "persons/form_checks.h"

namespace miradone {

// A command line that cannot be run; what() names the option and what it expects. Commands end
// with exit status 2 for it.
struct CommandLineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A date on the command line: "DD MON YYYY" in any case (a one-digit day allowed), "M.D.YYYY" or
// "YYYY-MM-DD". A day past the month's end (Julian leap years before 15 October 1582, Gregorian
// from then on) or one of 5-14 October 1582, which did not exist, is refused. The answer is the
// one the entry form gives for the date typed as DD MON YYYY.
DateAnswer ParseCommandLineDate(std::string_view text, std::string_view option);

// A record number: whole decimal digits only, 1 to PERSONS_FILE_LIMIT.
int ParseRecordNumber(std::string_view text, std::string_view option);

// The birth-data options behind one prefix ("--" or, for a second person, "--with-"):
//   NAME  name, born DATE, time TIME, am, pm, zone HOURS, longitude DDD.MM, latitude DD.MM
// --time with --am or --pm is the form's 12-hour time (2.45 or 2:45); without them a 24-hour
// HH:MM (00:00-23:59), kept as the form keeps it (00:30 is 12.30 A, 12:00 is 12.00 P). --zone is
// hours behind Greenwich; --longitude (west positive) and --latitude (south negative) are the
// form's DDD.MM and DD.MM texts.
class BirthOptions {
 public:
  explicit BirthOptions(std::string prefix = "--");

  // When argv[i] is one of the options, takes it and its value (moving i on) and returns true. A
  // missing or refused value, or an option given twice, throws CommandLineError.
  bool Take(int argc, char** argv, int& i);
  // Whether any of the options was taken.
  bool Given() const;
  // The person the options describe, as the persons file would hold it after a save (time and
  // zone written as the save writes them). Every option is required (--am/--pm only with a
  // 12-hour time); a missing one throws CommandLineError naming it.
  PersonRecord Record() const;
  // `record` with the fields the options give put in its place (for editing a record); --am or
  // --pm alone changes the half of the day of the record's time.
  PersonRecord Over(const PersonRecord& record) const;
  // The option names, for error messages ("--born" or "--with-born").
  std::string Option(std::string_view name) const { return prefix_ + std::string(name); }

 private:
  struct Value {
    bool given = false;
    std::string text;
  };
  void Apply(PersonRecord& record, bool letterAlone) const;

  std::string prefix_;
  Value name_, born_, time_, zone_, longitude_, latitude_;
  bool am_ = false, pm_ = false;
};

// The help lines for the birth-data options behind `prefix`, for --help texts.
std::string BirthOptionsHelp(std::string_view prefix = "--");

}  // namespace miradone

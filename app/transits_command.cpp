/*
 * Turns the command line into a transit calendar for one person. RunTransits checks the options,
 * gets a person record from the persons file or from the birth options, and passes it through the
 * entry form's rules to birth data. The natal chart computed from that data and the span of days
 * yield the passes, then an ordered list of events from which the CSV, iCalendar and table texts
 * are made. The requested files are written first and the table last, so a file that cannot be
 * written ends the run with no table. Usage errors return 2, other refusals 1.
 */
#include "app/transits_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/transit_events.h"
#include "compute/civil_time.h"
#include "ground/program_state.h"
#include "persons/command_line.h"
#include "persons/entry_form.h"
#include "persons/persons_file.h"
#include "platform/ctrl_break.h"
#include "platform/files.h"
#include "reports/interpretation_file.h"
#include "reports/transit_calendar.h"

namespace miradone {

namespace {

// The longest span a calendar may cover, in years.
constexpr int SPAN_LIMIT_YEARS = 200;

int Usage(const std::string& message) {
  std::fprintf(stderr, "miradone transits: %s\n\n%s", message.c_str(), TransitsUsage().c_str());
  return 2;
}

// Leaves out the usage text, because the command line was well formed and something else stopped
// the run.
int Failure(const std::string& message) {
  std::fprintf(stderr, "miradone transits: %s\n", message.c_str());
  return 1;
}

// DTSTAMP: SOURCE_DATE_EPOCH when it holds a number of seconds, else now.
std::int64_t StampSeconds() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would spoil
    // the test below.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The whole text must be a number: "1700000000" is used, while "17x" stops at the x and falls
    // through to the current time.
    if (*end == '\0' && errno == 0) return seconds;
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

// Puts bytes in place of the file at path. On failure it returns false with a message naming the
// path in error; on success error is left untouched.
bool WriteReplacing(const std::string& path, const std::string& bytes, std::string& error) {
  FileResult<OutputFile> file = OutputFile::Replace(path);
  if (!file) {
    error = "cannot write " + path + ": " + file.Error().reason;
    return false;
  }
  FileOutcome written = file->Write(bytes);
  CheckBreak();  // a break before the commit keeps the earlier file
  FileOutcome committed = file->Commit();
  if (!written || !committed) {
    // When both steps fail, the write's reason is reported, since it came first.
    error = "cannot write " + path + ": " + (written ? committed.Error().reason : written.Error().reason);
    return false;
  }
  return true;
}

}  // namespace

// The 200 years in this text are typed out, so they must be changed together with
// SPAN_LIMIT_YEARS.
std::string TransitsUsage() {
  return "Usage: miradone transits (--person N | BIRTH DATA) --from DATE --to DATE [--outer]\n"
         "                         [--csv FILE] [--ics FILE]\n"
         "\n"
         "Lists the moments the transiting Sun, Mercury, Venus, Mars and Jupiter (with --outer also\n"
         "Saturn, Uranus, Neptune and Pluto) make an aspect (conjunct, sextile, square, trine,\n"
         "opposite) exact to a natal body, and when each aspect enters and leaves its orb of 1 degree,\n"
         "from 00:00 of --from to 24:00 of --to in the person's zone (at most 200 years). Times are\n"
         "local to the minute (Pluto's to the day); the files give them in UTC too.\n"
         "\n"
         "  --person N       record N (from 1) of NAMES.FIL in the current directory (the installed\n"
         "                   sample when there is none), or the person's birth data:\n" +
         BirthOptionsHelp("--") +
         "  --from DATE      first day: DD MON YYYY, M.D.YYYY or YYYY-MM-DD\n"
         "  --to DATE        last day, the same forms\n"
         "  --outer          also Saturn, Uranus, Neptune and Pluto as transiting planets\n"
         "  --csv FILE       write the events as CSV (UTF-8, RFC 4180)\n"
         "  --ics FILE       write the exact moments as an iCalendar file (RFC 5545) for a calendar\n"
         "                   program; SOURCE_DATE_EPOCH sets its DTSTAMP\n"
         "  --help           show this help\n"
         "\n"
         "A file of the name given is replaced whole, or left as it was when the run fails or is\n"
         "stopped (Ctrl-C, exit status 130).\n";
}

int RunTransits(int argc, char** argv) {
  // Optionals tell an option that was not given from one that was, which the checks after the loop
  // rely on.
  std::optional<int> person;
  std::optional<DateAnswer> from, to;
  std::string csvPath, icsPath;
  bool outer = false;
  std::set<std::string> given;
  BirthOptions birth;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      // Help is answered as soon as the loop reaches it, so a bad argument standing before it
      // still ends as a usage error.
      if (arg == "--help" || arg == "-h") {
        std::fputs(TransitsUsage().c_str(), stdout);
        return 0;
      }
      // The birth options are tried first; an argument taken there skips the duplicate check
      // below, which covers just this command's own options.
      if (birth.Take(argc, argv, i)) continue;
      if (arg != "--person" && arg != "--from" && arg != "--to" && arg != "--outer" && arg != "--csv" && arg != "--ics")
        return Usage("unknown argument " + arg);
      if (!given.insert(arg).second) return Usage(arg + " is given more than once");
      // Handled before the value check, because it is the one option here that takes no value.
      if (arg == "--outer") {
        outer = true;
        continue;
      }
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--person") {
        person = ParseRecordNumber(value, arg);
      } else if (arg == "--from") {
        from = ParseCommandLineDate(value, arg);
      } else if (arg == "--to") {
        to = ParseCommandLineDate(value, arg);
      } else if (value.empty()) {
        // An empty path means further down that the file was not asked for, so an empty name is
        // refused here instead of dropping the output silently.
        return Usage(arg + " needs a file name");
      } else {
        (arg == "--csv" ? csvPath : icsPath) = value;
      }
    }
    if (person && birth.Given()) return Usage("give either --person N or the birth data, not both");
    if (!person && !birth.Given()) return Usage("--person N or the birth data (--name, --born, ...) is missing");
    if (!from) return Usage("--from DATE is missing");
    if (!to) return Usage("--to DATE is missing");
  } catch (const CommandLineError& e) {
    // The parsers called in the loop report a bad value by throwing; it ends here as a usage
    // error.
    return Usage(e.what());
  }
  // Both paths are empty when no file was asked for, hence the first test. With one name for both,
  // the second file would replace the first.
  if (!csvPath.empty() && csvPath == icsPath) return Usage("--csv and --ics name the same file");

  // Day numbers make the span plain arithmetic. From 1 JAN 2000, a last day of 31 DEC 2199 ends at
  // 1 JAN 2200 and just fits; 1 JAN 2200 as the last day is refused.
  const double firstDay = CalendarJulianDay(from->day, from->month, from->year);
  const double lastDay = CalendarJulianDay(to->day, to->month, to->year);
  if (lastDay < firstDay) return Usage("--to " + to->text + " lies before --from " + from->text);
  // The span ends at 24:00 of --to, at most on the day 200 years after --from.
  if (lastDay + 1 > CalendarJulianDay(from->day, from->month, from->year + SPAN_LIMIT_YEARS))
    return Usage("the span from --from to --to is longer than " + std::to_string(SPAN_LIMIT_YEARS) + " years");

  PersonRecord record;
  if (person) {
    ProgramState state;
    InitializeState(state);
    state.persons.personsSampleFallback = true;
    FileResult<PersonsFile> file = ReadPersonsFile(state.persons);
    // One damaged record is enough to refuse the file, whichever record was asked for.
    if (!file || file->damagedRecords > 0)
      return Failure("cannot read the persons file " + state.persons.personsFileName + " in the current directory");
    const int count = static_cast<int>(file->records.size());
    if (*person > count)
      return Failure(state.persons.personsFileName + " holds " + std::to_string(count) + " persons; there is no record " +
                     std::to_string(*person));
    // Record numbers start at 1, so record 3 is records[2]. Just the upper bound is tested here;
    // the index relies on the parsed number being at least 1.
    record = file->records[static_cast<std::size_t>(*person - 1)];
  } else {
    try {
      // Incomplete or bad birth options come to light here, after the parsing block, so they need
      // a catch of their own.
      record = birth.Record();
    } catch (const CommandLineError& e) {
      return Usage(e.what());
    }
  }
  const std::optional<BirthData> data = BirthDataOfRecord(record, *from);
  if (!data) return Failure("the birth data of " + record.nameText + " was not accepted by the entry form");

  ProgramState state;
  InitializeState(state);
  const Chart natal = ComputeChart(BirthInstantOf(*data), BirthJulianDay(*data));
  const int zone = ZoneMinutes(data->timeZone);
  // The span is given in days counted from firstDay, with the zone's minutes added to both ends to
  // shift local midnight. With zone 300 and a span of 1 to 3 March, it runs from 300/1440 = 0.208
  // to 3 + 0.208 = 3.208.
  const TransitSpan span{firstDay, zone / 1440.0, lastDay + 1 - firstDay + zone / 1440.0};
  const std::vector<TransitPass> passes = FindTransitPasses(natal, span, outer);
  const std::vector<TransitListing> events = TransitEventsInOrder(passes);

  std::string error;
  if (!csvPath.empty() && !WriteReplacing(csvPath, TransitCsvText(events, zone), error)) return Failure(error);
  if (!icsPath.empty()) {
    InterpretationTexts texts;
    const IcsOptions options{record, zone, StampSeconds(), state.reports.interpretationDirectory};
    if (!WriteReplacing(icsPath, TransitIcsText(events, options, texts), error)) return Failure(error);
  }
  // The heading names the two days as given, so its second time is the start of the last day and
  // not its end: for 1 to 3 March it lies 2 * 1440 = 2880 minutes after the first.
  const std::int64_t firstMinute = static_cast<std::int64_t>(firstDay) * 1440;
  const TransitCalendarHeading heading{data->personName, MinuteText(firstMinute, true),
                                       MinuteText(firstMinute + static_cast<std::int64_t>(lastDay - firstDay) * 1440, true),
                                       zone};
  const std::string table = TransitTableText(heading, events);
  // Last chance for a break to take effect before the table, already complete, goes out in one
  // piece.
  CheckBreak();
  // Output is buffered, so a full disk or closed pipe may show up at the flush and not at the
  // write.
  if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size() || std::fflush(stdout) != 0)
    return Failure("cannot write the table to standard output");
  return 0;
}

}  // namespace miradone

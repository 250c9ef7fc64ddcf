/*
 * Carries out the persons subcommands on the NAMES.FIL of the current directory. RunPersons picks
 * a handler, and a wrong command line reaches its one catch as CommandLineError and ends with
 * status 2. list, show and export read through ReadListed, which may give the installed sample.
 * add, edit, delete and import work through a PersonsFileChange: they begin it, check the new data
 * against the file, and write once at the end. As the checks come before the write, a command that
 * fails one leaves the file as it was.
 */
#include "app/persons_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ground/program_state.h"
#include "ground/text_encoding.h"
#include "persons/command_line.h"
#include "persons/form_checks.h"
#include "persons/person_exchange.h"
#include "persons/persons_file.h"
#include "persons/persons_store.h"
#include "platform/files.h"

namespace miradone {

namespace {

// A relative name, so the current directory at the time of the call decides which file is meant.
constexpr const char* PERSONS_FILE = "NAMES.FIL";

const std::string USAGE_HEAD =
    "Usage: miradone persons list\n"
    "       miradone persons show N\n"
    "       miradone persons add --name NAME --born DATE --time TIME [--am|--pm] --zone HOURS\n"
    "                            --longitude DDD.MM --latitude DD.MM [--allow-duplicates]\n"
    "       miradone persons edit N [--name ...] [--born ...] [--time ...] [--am|--pm] [...]\n"
    "       miradone persons delete N [N ...]\n"
    "       miradone persons import FILE [--format aaf|csv] [--dry-run] [--allow-duplicates]\n"
    "       miradone persons export [--format aaf|csv] [--out FILE]\n"
    "\n"
    "The persons file NAMES.FIL of the current directory. list, show and export read the installed\n"
    "sample when there is none; add and import then start a NAMES.FIL with just their persons;\n"
    "edit and delete need one. Every value is checked as the entry form checks it. A change takes\n"
    "the lock .NAMES.FIL.lock beside the file (waiting up to 10 s for another Miradone), appends\n"
    "(add) or replaces the file whole (edit, delete, import), and keeps the file's encoding, line\n"
    "ends and the records it does not touch. N counts from 1 as the list shows; edit and delete say\n"
    "the new numbers. add and import refuse a person already in the file (unless\n"
    "--allow-duplicates) and a person past 10000.\n"
    "\n";

std::string Usage() {
  return USAGE_HEAD + "The birth data:\n" + BirthOptionsHelp("--") +
         "\n"
         "AAF: #A93: last name, first name, sex, d.m.yyyy[g|j], h:mm[:ss], place, country, then #B93:\n"
         "Julian day (UT), latitude 48n24, longitude 10e00, zone 1he00 or 8hw00, summer-time hours.\n"
         "CSV (UTF-8): the header name,date,time,am_pm,zone,longitude,latitude, then the form's texts\n"
         "(14 JUL 1972,3.20,P,3,58.27,-34.36); import also takes 1972-07-14 and 15:20 with an empty\n"
         "am_pm. FILE's ending (.aaf, .csv) or its first line tells the format unless --format is given.\n"
         "--dry-run lists what each record would become (rounded, cut or refused, and why) and\n"
         "changes nothing. Exit status: 0 all done, 1 a person refused or a file unusable, 2 usage.\n";
}

// Derived from CommandLineError so that the catch in RunPersons takes these together with the
// errors thrown by the shared option parsing.
struct UsageError : CommandLineError {
  using CommandLineError::CommandLineError;
};

// Status 1 is for a refused person or a file that cannot be used, status 2 for wrong usage; the
// second also gets the pointer to the help.
int Fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "miradone persons: %s\n", message.c_str());
  if (status == 2) std::fprintf(stderr, "(see miradone persons --help)\n");
  return status;
}

// Written by length and not as a format string, so a percent sign in a name comes out unchanged.
void Out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Pads UTF-8 text with blanks to `width` characters.
std::string Padded(const std::string& text, std::size_t width) {
  // Counts characters and not bytes: "Jörg" takes five bytes in UTF-8 but four columns. Text that
  // is already too long stays whole and pushes its line out, and the test also keeps width - count
  // from wrapping below zero.
  const std::size_t count = CharacterCount(text);
  return count >= width ? text : text + std::string(width - count, ' ');
}
std::string RightAligned(const std::string& text, std::size_t width) {
  const std::size_t count = CharacterCount(text);
  return count >= width ? text : std::string(width - count, ' ') + text;
}

// The record's time as the form shows it: hours.minutes with two decimals.
std::string ShownTime(const PersonRecord& r) {
  // A time the form's check does not accept is shown as it is stored, so a faulty record can still
  // be listed. An accepted value of 3.2 is shown as 3.20.
  const std::optional<float> t = CheckTimeAnswer(r.timeText);
  if (!t) return r.timeText;
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(*t));
  return text;
}

std::string OneLine(const PersonRecord& r) {
  return r.nameText + ", " + r.dateText + ", " + ShownTime(r) + " " + r.amPmText + ", zone " + r.zoneText + ", " +
         r.longitudeText + " " + r.latitudeText;
}

// The record as the persons file reads it back once written.
PersonRecord ReadBack(const PersonRecord& r) {
  // The duplicate checks compare in this form. Records from the file have already been through the
  // store, so a new one compared as typed could differ from its own stored copy and slip past.
  return PersonRecord{StoredName(r.nameText), StoredName(r.dateText),      StoredName(r.timeText),
                      StoredName(r.amPmText), StoredName(r.zoneText),      StoredName(r.longitudeText),
                      StoredName(r.latitudeText)};
}

// The persons the list reads (the installed sample when the directory has none).
struct ListedPersons {
  std::vector<PersonRecord> records;
  // Tells callers that the records did not come from the user's own file, so that show can name
  // the right source.
  bool sample = false;
};
std::optional<ListedPersons> ReadListed(std::string& error) {
  PersonsState persons;
  persons.personsFileName = PERSONS_FILE;
  persons.personsSampleFallback = true;
  FileResult<PersonsFile> file = ReadPersonsFile(persons);
  if (!file) {
    error = file.Error().reason;
    return std::nullopt;
  }
  // A damaged end or too many persons does not stop the reading: the records that were read are
  // still returned. These notes go to stderr, so they do not mix with a list or an export on
  // standard output.
  if (file->damagedRecords > 0)
    std::fprintf(stderr, "miradone persons: the last record of %s is damaged (the file ends inside it)\n", PERSONS_FILE);
  if (file->moreRecords)
    std::fprintf(stderr, "miradone persons: %s holds more than %d persons; only the first %d are read\n", PERSONS_FILE,
                 PERSONS_FILE_LIMIT, PERSONS_FILE_LIMIT);
  ListedPersons listed{std::move(file->records), PathMissing(PERSONS_FILE)};
  if (listed.sample)
    std::fprintf(stderr, "miradone persons: no %s here: the installed sample (read only)\n", PERSONS_FILE);
  return listed;
}

// Returns a format or throws, so the result is never empty; it is optional to match the variables
// it is assigned to.
std::optional<ExchangeFormat> FormatOption(const std::string& value) {
  if (value == "aaf") return ExchangeFormat::Aaf;
  if (value == "csv") return ExchangeFormat::Csv;
  throw UsageError("--format takes aaf or csv, not \"" + value + "\"");
}

// ---- list, show, export

int List(int argc, char**) {
  // argv[0] is the subcommand itself, so argc is 1 when nothing follows it.
  if (argc > 1) throw UsageError("list takes no arguments");
  std::string error;
  const std::optional<ListedPersons> listed = ReadListed(error);
  if (!listed) return Fail(error);
  // The headings are spaced by hand to fit the widths used in the loop below; a width changed in
  // one place has to change in the other. ZONE, for example, ends in the same column as the
  // right-aligned zone values.
  std::string out = "    N  " + Padded("NAME", 30) + " BORN         TIME       ZONE  LONGITUDE  LATITUDE\n";
  // A rough 100 bytes per line, to save regrowing the string for a long list. A longer line does
  // no harm.
  out.reserve(out.size() + listed->records.size() * 100);
  int number = 0;
  for (const PersonRecord& r : listed->records) {
    out += RightAligned(std::to_string(++number), 5) + "  " + Padded(r.nameText, 30) + " " + Padded(r.dateText, 11) +
           "  " + RightAligned(ShownTime(r), 5) + " " + Padded(r.amPmText, 1) + "  " + RightAligned(r.zoneText, 6) +
           "  " + RightAligned(r.longitudeText, 9) + "  " + RightAligned(r.latitudeText, 8) + "\n";
  }
  Out(out);
  return 0;
}

int Show(int argc, char** argv) {
  if (argc != 2) throw UsageError("show takes one record number");
  const int n = ParseRecordNumber(argv[1], "show");
  std::string error;
  const std::optional<ListedPersons> listed = ReadListed(error);
  if (!listed) return Fail(error);
  // The upper bound is tested here. The index n - 1 below also needs n to be at least 1, which is
  // left to ParseRecordNumber.
  if (n > static_cast<int>(listed->records.size()))
    return Fail(std::string(PERSONS_FILE) + " holds " + std::to_string(listed->records.size()) +
                " persons; there is no record " + std::to_string(n));
  const PersonRecord& r = listed->records[static_cast<std::size_t>(n - 1)];
  // The file's signs count west and north as positive. A longitude of 58.27 is shown as west and a
  // latitude of -34.36 as south; zero falls to west and north.
  const float longitude = SingleValue(r.longitudeText), latitude = SingleValue(r.latitudeText);
  Out("Person " + std::to_string(n) + " of " + (listed->sample ? "the installed sample" : PERSONS_FILE) + "\n" +
      "Name:       " + r.nameText + "\n" + "Born:       " + r.dateText + "\n" + "Time:       " + ShownTime(r) + " " +
      (r.amPmText == "A" ? "A.M." : r.amPmText == "P" ? "P.M." : r.amPmText) + "\n" + "Zone:       " + r.zoneText +
      " (hours behind Greenwich)\n" + "Longitude:  " + r.longitudeText + (longitude < 0 ? " (east)" : " (west)") + "\n" +
      "Latitude:   " + r.latitudeText + (latitude < 0 ? " (south)" : " (north)") + "\n");
  // A note on stderr only, with status 0: show displays what the file holds, even a record that
  // could not be entered today.
  if (std::string why = RecordRefusal(r); !why.empty()) std::fprintf(stderr, "miradone persons: the entry form would refuse it: %s\n", why.c_str());
  return 0;
}

int Export(int argc, char** argv) {
  std::optional<ExchangeFormat> format;
  std::optional<std::string> outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--format" || arg == "--out") && i + 1 >= argc) throw UsageError(arg + " needs a value");
    // The tests for an empty `format` and `outPath` send a repeated option on to the branch that
    // reports it, in place of letting the last one win.
    if (arg == "--format" && !format) format = FormatOption(argv[++i]);
    else if (arg == "--out" && !outPath) outPath = argv[++i];
    else if (arg == "--format" || arg == "--out") throw UsageError(arg + " is given more than once");
    else throw UsageError("export does not take " + arg);
  }
  // Without --format the ending of the output name decides. The contents are passed as empty
  // because there is no file to look into yet, and CSV is the choice when the name tells nothing.
  if (!format) format = outPath ? GuessExchangeFormat(*outPath, "").value_or(ExchangeFormat::Csv) : ExchangeFormat::Csv;
  std::string error;
  const std::optional<ListedPersons> listed = ReadListed(error);
  if (!listed) return Fail(error);
  std::vector<std::string> warnings;
  const std::string text = *format == ExchangeFormat::Aaf ? WriteAaf(listed->records, warnings) : WriteCsv(listed->records);
  for (const std::string& w : warnings) std::fprintf(stderr, "miradone persons: %s\n", w.c_str());
  if (!outPath) {
    Out(text);
    // Flushed here because the text may still sit in the buffer: a full disk or a closed pipe then
    // gives status 1 and not an unnoticed loss.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the standard output");
  }
  // Never over the persons file itself, whatever name or link reaches it.
  const std::optional<FileStatus> target = StatFile(*outPath), persons = StatFile(PERSONS_FILE);
  // Device and inode together identify a file, so a symbolic link, a hard link or another spelling
  // of the path is caught where comparing names would miss it.
  if (target && persons && target->device == persons->device && target->inode == persons->inode)
    return Fail(*outPath + " is the persons file " + PERSONS_FILE + "; export to another file");
  FileResult<OutputFile> out = OutputFile::Replace(*outPath);
  if (!out) return Fail(out.Error().reason);
  FileOutcome written = out->Write(text);
  // Commit is reached only when the whole text was written. A failure of either step ends up in
  // `written` and is reported once.
  if (written) written = out->Commit();
  if (!written) return Fail(written.Error().reason);
  std::fprintf(stderr, "miradone persons: %zu persons written to %s\n", listed->records.size(), outPath->c_str());
  return 0;
}

// ---- the changes

FileResult<PersonsFileChange> BeginChange() { return PersonsFileChange::Begin(PERSONS_FILE); }

int Add(int argc, char** argv) {
  BirthOptions options;
  bool allowDuplicates = false;
  for (int i = 1; i < argc; ++i) {
    // Take moves `i` past the value it uses, so the loop goes on with the next option.
    if (std::string_view(argv[i]) == "--allow-duplicates") allowDuplicates = true;
    else if (!options.Take(argc, argv, i)) throw UsageError(std::string("add does not take ") + argv[i]);
  }
  const PersonRecord record = options.Record();
  // The entry is checked before the change begins, so a record the form would refuse never opens
  // the file for changing.
  if (std::string why = RecordRefusal(record); !why.empty()) return Fail("refused: " + why);
  FileResult<PersonsFileChange> change = BeginChange();
  if (!change) return Fail(change.Error().reason);
  // Has to wait for the change to begin, because it depends on the encoding of the file that is
  // there.
  if (std::string why = EncodingRefusal(record, change->Encoding()); !why.empty()) return Fail("refused: " + why);
  if (!allowDuplicates) {
    const PersonsFileImage image = change->Image();
    for (std::size_t k = 0; k < image.records.size(); ++k) {
      // All the fields must agree, not just the name, so two persons of one name with different
      // birth data can both be added.
      if (image.records[k].record == ReadBack(record))
        return Fail("refused: the same person is record " + std::to_string(k + 1) + " (--allow-duplicates adds it all the same)");
    }
  }
  // Noted before the append, which is what creates a missing file.
  const bool started = !change->Exists();
  if (FileOutcome added = change->Append({record}); !added) return Fail(added.Error().reason);
  Out("Added " + OneLine(ReadBack(record)) + "\nas person " + std::to_string(change->RecordCount()) + " of " +
      (started ? "a new " : "") + PERSONS_FILE + "\n");
  return 0;
}

// The file to change, refused when the directory has none.
FileResult<PersonsFileChange> ExistingFile() {
  FileResult<PersonsFileChange> change = BeginChange();
  // When the change could not begin at all, its own reason is passed on; this message is for a
  // directory that simply has no file.
  if (change && !change->Exists())
    return FileError{std::string("there is no ") + PERSONS_FILE + " here to change (the installed sample is read only)"};
  return change;
}

int Edit(int argc, char** argv) {
  if (argc < 2) throw UsageError("edit takes a record number and the birth data to change");
  const int n = ParseRecordNumber(argv[1], "edit");
  BirthOptions options;
  for (int i = 2; i < argc; ++i) {
    if (!options.Take(argc, argv, i)) throw UsageError(std::string("edit does not take ") + argv[i]);
  }
  // Without this test a bare "edit 3" would rewrite the file for nothing.
  if (!options.Given()) throw UsageError("edit needs at least one of --name --born --time --am --pm --zone --longitude --latitude");
  FileResult<PersonsFileChange> change = ExistingFile();
  if (!change) return Fail(change.Error().reason);
  const PersonsFileImage image = change->Image();
  if (n > static_cast<int>(image.records.size()))
    return Fail(std::string(PERSONS_FILE) + " holds " + std::to_string(image.records.size()) + " persons; there is no record " + std::to_string(n));
  // The options given are laid over the stored record, and the fields not mentioned keep their old
  // text.
  const PersonRecord edited = options.Over(image.records[static_cast<std::size_t>(n - 1)].record);
  // The whole record is checked, including the fields left alone. An old record with a faulty
  // zone, say, is refused when just its name is edited, until the zone is corrected too.
  if (std::string why = RecordRefusal(edited); !why.empty()) return Fail("refused: the edited record's " + why);
  if (std::string why = EncodingRefusal(edited, image.encoding); !why.empty()) return Fail("refused: " + why);
  // One pointer for each record, in file order. The entry for n is turned to `edited`, so `edited`
  // and `image` must both live until RewrittenBytes has run.
  std::vector<const PersonRecord*> records = Unchanged(image);
  records[static_cast<std::size_t>(n - 1)] = &edited;
  const std::string bytes = RewrittenBytes(image, records, {});
  // This check needs the finished bytes, so it stands between building them and replacing the
  // file.
  if (std::string why = EncodingChange(image, bytes); !why.empty()) return Fail("refused: " + why);
  if (FileOutcome written = change->Replace(bytes); !written) return Fail(written.Error().reason);
  Out("Record " + std::to_string(n) + " of " + PERSONS_FILE + " is now " + OneLine(ReadBack(edited)) +
      "\n(the numbers of the other records are unchanged)\n");
  return 0;
}

int Delete(int argc, char** argv) {
  if (argc < 2) throw UsageError("delete takes the record numbers to delete");
  // The set drops repeated numbers and sorts the rest: "delete 5 2 5" becomes 2 and 5, and record
  // 5 is removed once.
  std::set<int> numbers;
  for (int i = 1; i < argc; ++i) numbers.insert(ParseRecordNumber(argv[i], "delete"));
  FileResult<PersonsFileChange> change = ExistingFile();
  if (!change) return Fail(change.Error().reason);
  const PersonsFileImage image = change->Image();
  const int count = static_cast<int>(image.records.size());
  // Testing the highest number covers the others, so either the whole request can be done or
  // nothing is deleted. The set is not empty, since argc is at least 2 here.
  if (*numbers.rbegin() > count)
    return Fail(std::string(PERSONS_FILE) + " holds " + std::to_string(count) + " persons; there is no record " +
                std::to_string(*numbers.rbegin()) + " (nothing deleted)");
  std::vector<const PersonRecord*> records = Unchanged(image);
  // A null entry leaves the record out of the rewritten file. The numbers stay those of the old
  // file throughout, so removing one does not shift the next.
  for (int n : numbers) records[static_cast<std::size_t>(n - 1)] = nullptr;
  const std::string bytes = RewrittenBytes(image, records, {});
  if (std::string why = EncodingChange(image, bytes); !why.empty()) return Fail("refused: " + why + " (nothing deleted)");
  if (FileOutcome written = change->Replace(bytes); !written) return Fail(written.Error().reason);
  std::string out;
  // The names come from the image, which still holds the records as they were before the change.
  for (int n : numbers) out += "Deleted " + std::to_string(n) + ": " + image.records[static_cast<std::size_t>(n - 1)].record.nameText + "\n";
  // The new numbers, a run of records at a time.
  int removed = 0;
  // Walks the old numbers, counting deletions in `removed`. With 6 records and 2 and 5 deleted,
  // record 1 gives no line, 3 to 4 are now 2 to 3, and 6 is now 4; the file then holds 4 persons.
  for (int k = 1; k <= count;) {
    if (numbers.count(k)) {
      ++removed;
      ++k;
      continue;
    }
    int end = k;
    while (end + 1 <= count && !numbers.count(end + 1)) ++end;
    // Records ahead of the first deleted one keep their numbers and are not mentioned.
    if (removed > 0) {
      out += end == k ? "Record " + std::to_string(k) + " is now " + std::to_string(k - removed) + "\n"
                      : "Records " + std::to_string(k) + " to " + std::to_string(end) + " are now " +
                            std::to_string(k - removed) + " to " + std::to_string(end - removed) + "\n";
    }
    k = end + 1;
  }
  out += std::string(PERSONS_FILE) + " holds " + std::to_string(count - removed) + " persons\n";
  Out(out);
  return 0;
}

int Import(int argc, char** argv) {
  std::optional<std::string> file;
  std::optional<ExchangeFormat> format;
  bool dryRun = false, allowDuplicates = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--format") {
      if (format) throw UsageError("--format is given more than once");
      if (i + 1 >= argc) throw UsageError("--format needs a value");
      format = FormatOption(argv[++i]);
    } else if (arg == "--dry-run") {
      dryRun = true;
    } else if (arg == "--allow-duplicates") {
      allowDuplicates = true;
    } else if (!file && (arg.empty() || arg[0] != '-' || arg == "-")) {
      // An empty argument or a lone "-" is also taken as the FILE. A second file name fails the
      // test on `file` and is refused like an unknown option.
      file = arg;
    } else {
      throw UsageError("import does not take " + arg);
    }
  }
  if (!file) throw UsageError("import needs the FILE to read");
  FileResult<FileContent> input = ReadWholeFile(*file);
  if (!input) return Fail(input.Error().reason);
  // An explicit --format wins; the guess from the name and contents is made only without one.
  if (!format) format = GuessExchangeFormat(*file, input->bytes);
  if (!format)
    return Fail(*file + ": line 1: unknown format: neither AAF (#A93: lines) nor CSV (the header " +
                std::string(CSV_HEADER) + "); --format tells it");
  std::vector<ImportedPerson> persons;
  try {
    // An ExchangeError gives up the whole import. Trouble with a single person is carried in its
    // `refused` text, so the others can still be taken.
    persons = *format == ExchangeFormat::Aaf ? ReadAaf(input->bytes) : ReadCsv(input->bytes);
  } catch (const ExchangeError& e) {
    return Fail(*file + ": " + e.what() + " (nothing imported)");
  }

  // A dry run begins the change as well, so that it judges the persons against the same file a
  // real import would, but it returns before Replace.
  FileResult<PersonsFileChange> change = BeginChange();
  if (!change) return Fail(change.Error().reason);
  const PersonsFileImage image = change->Image();
  std::vector<PersonRecord> taken;
  // Holds the persons of the file and, as the loop goes on, those accepted from FILE. A person who
  // appears twice in FILE is therefore refused the second time, unless duplicates are allowed.
  std::set<std::vector<std::string>> seen;
  const auto key = [](const PersonRecord& r) {
    return std::vector<std::string>{r.nameText, r.dateText, r.timeText, r.amPmText, r.zoneText, r.longitudeText, r.latitudeText};
  };
  for (const StoredRecord& stored : image.records) seen.insert(key(stored.record));
  int refused = 0;
  std::string report;
  for (ImportedPerson& person : persons) {
    // The stored form serves for the comparison and the report, while person.record itself goes
    // into `taken` to be written.
    const PersonRecord stored = ReadBack(person.record);
    // The first reason found is the one reported; the later checks run only while `why` is empty.
    std::string why = person.refused;
    if (why.empty()) why = EncodingRefusal(person.record, image.encoding);
    if (why.empty() && !allowDuplicates && seen.count(key(stored))) why = "the same person is in " + std::string(PERSONS_FILE) + " already";
    // Persons accepted so far count as well: with 9998 records in the file and two taken, the
    // number passed is 10000.
    if (why.empty()) why = PastTheLimit(PERSONS_FILE, static_cast<int>(image.records.size() + taken.size()));
    std::string line = *file + ": line " + std::to_string(person.line) + ": ";
    if (!why.empty()) {
      ++refused;
      line += "refused" + (person.record.nameText.empty() ? "" : " (" + person.record.nameText + ")") + ": " + why;
    } else {
      seen.insert(key(stored));
      taken.push_back(person.record);
      line += (dryRun ? "would add " : "adds ") + OneLine(stored);
      for (const std::string& note : person.notes) line += "; " + note;
    }
    // A dry run collects a line for each person, taken or refused, for standard output. A real
    // import reports just the refused ones, on stderr.
    if (dryRun) report += line + "\n";
    else if (!why.empty()) std::fprintf(stderr, "miradone persons: %s\n", line.c_str());
  }
  const std::string counts = std::to_string(taken.size()) + " of " + std::to_string(persons.size()) + " persons";
  if (dryRun) {
    Out(report + "Would add " + counts + " to " + PERSONS_FILE + "; " + std::to_string(refused) + " refused (nothing changed)\n");
    return refused > 0 ? 1 : 0;
  }
  // With nobody accepted nothing is written, so an import of refused persons does not create an
  // empty NAMES.FIL.
  if (!taken.empty()) {
    // The records already there keep their places and the new persons follow them, in the order of
    // FILE.
    const std::string bytes = RewrittenBytes(image, Unchanged(image), taken);
    // A file that is only now being started has no earlier encoding to hold on to.
    if (change->Exists()) {
      if (std::string why = EncodingChange(image, bytes); !why.empty()) return Fail("refused: " + why + " (nothing imported)");
    }
    // One replacement for the whole batch, so a failure to write is reported as nothing imported.
    if (FileOutcome written = change->Replace(bytes); !written) return Fail(written.Error().reason + " (nothing imported)");
  }
  // With 12 records in the file and 3 persons taken, the new ones are reported as records 13 to
  // 15.
  const int first = static_cast<int>(image.records.size()) + 1;
  Out("Added " + counts + (taken.empty() ? "" : " as records " + std::to_string(first) + " to " +
                                                  std::to_string(first + static_cast<int>(taken.size()) - 1)) +
      " of " + (change->Exists() || taken.empty() ? "" : "a new ") + PERSONS_FILE + "; " + std::to_string(refused) +
      " refused\n");
  // Status 1 does not mean that nothing was added: one refused person is enough, even when the
  // others were written.
  return refused > 0 ? 1 : 0;
}

}  // namespace

int RunPersons(int argc, char** argv) {
  if (argc < 2) return Fail("which persons command? list, show, add, edit, delete, import or export", 2);
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    Out(Usage());
    return 0;
  }
  // Looked for ahead of the handlers, so a --help at the end of an add or delete shows the help
  // and changes nothing. It is matched even where it stands as another option's value.
  for (int i = 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      Out(Usage());
      return 0;
    }
  }
  try {
    // The shift makes the subcommand argv[0], so the handlers find their own arguments from index
    // 1 on.
    if (command == "list") return List(argc - 1, argv + 1);
    if (command == "show") return Show(argc - 1, argv + 1);
    if (command == "add") return Add(argc - 1, argv + 1);
    if (command == "edit") return Edit(argc - 1, argv + 1);
    if (command == "delete") return Delete(argc - 1, argv + 1);
    if (command == "import") return Import(argc - 1, argv + 1);
    if (command == "export") return Export(argc - 1, argv + 1);
    return Fail("unknown persons command " + command, 2);
  } catch (const CommandLineError& e) {
    return Fail(e.what(), 2);
  }
}

}  // namespace miradone

#include "persons/persons_file.h"

#include <cmath>
#include <exception>
#include <chrono>

#include "ground/data_files.h"
#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "persons/form_checks.h"
#include "persons/persons_store.h"
#include "persons/screen_text.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/text_reader.h"
#include "platform/virtual_pc.h"

namespace miradone {

using persons_detail::Colour;
using persons_detail::Line;
using persons_detail::Tab;
using persons_detail::Text;

namespace {

constexpr int PAGE_LINES = 20;
// The PC's list held 20 records; past them the pages go by without a stop when the default
// record is taken.
constexpr std::size_t LIST_CAPACITY = 20;
constexpr float ALWAYS_ASK = -99;

// A record number as FormatPrintNumber shows it, a blank, the digits and a blank, without its
// exact float formatting: the numbers of a large file's pages add up.
static_assert(PERSONS_FILE_LIMIT < 10'000'000, "record numbers past seven digits are printed with an exponent");
std::string ListNumber(std::size_t number) { return " " + std::to_string(number) + " "; }

// One record; false when the file ended inside it.
bool ReadRecord(TextReader& in, PersonRecord& record) {
  std::string* fields[] = {&record.nameText,  &record.dateText,      &record.timeText,    &record.amPmText,
                           &record.zoneText,  &record.longitudeText, &record.latitudeText};
  for (std::string* field : fields) {
    std::optional<std::string> text = in.ReadField();
    if (!text) return false;
    *field = std::move(*text);
  }
  return true;
}

// ReadRecord, with running out of memory on a monstrous field taken as a failed read like any other.
bool ReadNextRecord(TextReader& in, PersonRecord& record) {
  try {
    return ReadRecord(in, record);
  } catch (const std::exception&) {
    return false;
  }
}

std::string ReadPath(const PersonsState& persons) {
  return persons.personsSampleFallback ? DataFilePath(persons.personsFileName) : persons.personsFileName;
}

void ShowListHeading(VirtualPc& pc) {
  Colour(pc, LIGHT_RED);
  pc.text.Locate(2, 1);
  Line(pc, "Choose the number of the name you want to view:");
  Line(pc);
  Colour(pc, YELLOW);
}

// The line above a prompt of the list: empty, or, when the file holds more records than were
// read, the notice that the rest are not listed.
void ShowLineAbovePrompt(VirtualPc& pc, bool cutShort) {
  if (!cutShort) {
    Line(pc);
    return;
  }
  Colour(pc, LIGHT_CYAN);
  Line(pc, "NAMES.FIL holds more than " + std::to_string(PERSONS_FILE_LIMIT) + " names; only the first " +
               std::to_string(PERSONS_FILE_LIMIT) + " are listed.");
}

// The value of a list answer when it names a record 1..count.
bool NamesRecord(std::size_t count, double value) { return !(value > static_cast<double>(count) || value < 1); }

// The error screen of the persons file; waits for a key.
void ShowFileError(VirtualPc& pc) {
  Colour(pc, BLINK + LIGHT_RED);
  pc.text.Locate(12, 26);
  Line(pc, "ERROR in file called NAMES.FIL");
  Colour(pc, LIGHT_CYAN);
  pc.text.Locate(14, 18);
  Line(pc, "Please fix this file before using this option.");
  Colour(pc, YELLOW);
  pc.text.Locate(20, 18);
  Line(pc, "Press any key  when you are ready to continue.");
  WaitForKey(pc);
}

// The record numbered by `value` (1..count).
const PersonRecord& Numbered(const std::vector<PersonRecord>& records, double value) {
  return records[static_cast<std::size_t>(std::nearbyint(value)) - 1];
}

}  // namespace

FileResult<PersonsFile> ReadPersonsFile(const PersonsState& persons) {
  FileResult<InputFile> file = InputFile::Open(ReadPath(persons));
  if (!file) return file.Error();
  // The records are decoded once the rest of the file, read for nothing else, has shown its
  // encoding.
  EncodingDetector encoding;
  TextReader in(std::move(*file), [&encoding](std::string_view block) { encoding.Add(block); });
  PersonsFile read;
  while (!in.AtEnd()) {
    if (read.records.size() == PERSONS_FILE_LIMIT) {
      read.moreRecords = true;
      break;
    }
    PersonRecord& record = read.records.emplace_back();
    if (!ReadNextRecord(in, record)) ++read.damagedRecords;
  }
  in.ReadToEnd();
  if (encoding.Encoding() == TextEncoding::Cp437) {
    for (PersonRecord& record : read.records) {
      for (std::string* field : {&record.nameText, &record.dateText, &record.timeText, &record.amPmText,
                                 &record.zoneText, &record.longitudeText, &record.latitudeText}) {
        *field = DecodeText(*field, TextEncoding::Cp437);
      }
    }
  }
  return read;
}

PersonChoice ChoosePerson(const ProgramState& state, VirtualPc& pc) {
  pc.text.ResetActiveArea();
  pc.text.Clear();
  const FileResult<PersonsFile> file = ReadPersonsFile(state.persons);
  if (!file) {
    ShowFileError(pc);
    return {ListOutcome::FileError, {}};
  }
  for (int k = 0; k < file->damagedRecords; ++k) ShowFileError(pc);
  const std::vector<PersonRecord>& records = file->records;
  const bool cutShort = file->moreRecords;
  // A damaged file shows the list all the same, but the record chosen from it is not taken.
  const auto chosen = [&](const PersonRecord& record) {
    return file->damagedRecords > 0 ? PersonChoice{ListOutcome::FileError, {}}
                                    : PersonChoice{ListOutcome::Chosen, record};
  };
  const PersonChoice nothing{file->damagedRecords > 0 ? ListOutcome::FileError : ListOutcome::NothingChosen, {}};

  float defaultRecord = state.settingsTable[DEFAULT_PERSON_RECORD];
  // The default record is taken only when the file holds it; otherwise the list waits. Taken by
  // itself, it lets the pages of a file larger than the PC's list go by without stopping. After
  // review choices 9 (start over) and 1 (the name) the list always waits.
  const int16_t reviewChoice = state.persons.reviewChoice;
  const bool takeDefault =
      defaultRecord != ALWAYS_ASK && reviewChoice != 9 && reviewChoice != 1 && NamesRecord(records.size(), defaultRecord);
  const bool pagesGoBy = takeDefault && records.size() > LIST_CAPACITY;
  for (;;) {
    // The list, 20 names a page.
    ShowListHeading(pc);
    std::string answer;
    bool answered = false;
    int lineCounter = 0;
    for (std::size_t i = 1; i <= records.size(); ++i) {
      ++lineCounter;
      const PersonRecord& record = records[i - 1];
      Text(pc, ListNumber(i));
      Tab(pc, 7);
      Text(pc, ScreenText(record.nameText));
      Tab(pc, 30);
      Line(pc, record.dateText);
      if (lineCounter == PAGE_LINES) {
        lineCounter = 0;
        if (pagesGoBy) {
          pc.text.Clear();
          ShowListHeading(pc);
          continue;
        }
        ShowLineAbovePrompt(pc, cutShort);
        Colour(pc, LIGHT_CYAN);
        Line(pc, "Enter the number of the name you want to view OR hit <ENTER> to see more names.");
        answer = InputText(pc);
        pc.text.Clear();
        ShowListHeading(pc);
        if (!answer.empty()) {
          answered = true;
          break;
        }
      }
    }
    if (!answered) {
      ShowLineAbovePrompt(pc, cutShort);
      Colour(pc, LIGHT_CYAN);
      Line(pc, "Enter the number of the name you want to view OR hit <ENTER> to exit.");
      answer = takeDefault ? FormatWriteNumber(defaultRecord) : InputText(pc);
      if (answer.empty()) return nothing;
    }
    const double value = TextValue(answer);
    if (!NamesRecord(records.size(), value)) {
      pc.text.Clear();
      continue;
    }
    pc.text.Clear();
    return chosen(Numbered(records, value));
  }
}

std::string PersonRecordLine(const BirthData& birthData) { return PersonsFileLine(RecordOfBirthData(birthData)); }

namespace {

void ShowSaveFailure(VirtualPc& pc, const std::string& reason) {
  pc.text.SetActiveArea(12, 24);
  Colour(pc, LIGHT_CYAN);
  pc.text.Clear();
  pc.text.Locate(12, 1);
  Colour(pc, LIGHT_RED);
  Text(pc, "DETAIL:");
  Colour(pc, BLINK + LIGHT_RED);
  Line(pc, " The natal data could NOT be saved to NAMES.FIL.");
  Line(pc);
  Colour(pc, LIGHT_CYAN);
  Line(pc, reason.substr(0, 79));
  Line(pc);
  Colour(pc, YELLOW);
  Line(pc, "Press any key  when you are ready to continue.");
  WaitForKey(pc);
}

}  // namespace

bool SavePerson(const ProgramState& state, VirtualPc& pc) {
  const std::string& path = state.persons.personsFileName;
  FileResult<PersonsFileChange> change =
      PersonsFileChange::Begin(path, std::chrono::milliseconds(state.persons.lockWaitMilliseconds));
  const bool started = change && !change->Exists();
  FileOutcome saved = change ? change->Append({RecordOfBirthData(state.birthData)}) : FileOutcome(change.Error());
  if (!saved) {
    ShowSaveFailure(pc, saved.Error().reason);
    return false;
  }
  pc.ShowTitleText("Saved as person " + std::to_string(change->RecordCount()) + " of " + (started ? "a new " : "") + path);
  return true;
}

}  // namespace miradone

#include "persons/persons_file.h"

#include "ground/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "ground/number_format.h"
#include "ground/text_encoding.h"
#include "persons/form_checks.h"
#include "persons/screen_text.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/virtual_pc.h"

namespace miradone {

using persons_detail::Colour;
using persons_detail::Line;
using persons_detail::Tab;
using persons_detail::Text;

namespace {

constexpr int PERSONS_CHANNEL = 2;
constexpr int PAGE_LINES = 20;
constexpr float ALWAYS_ASK = -99;

void ClosePersonsChannel(VirtualPc& pc) {
  if (pc.channels.IsOpen(PERSONS_CHANNEL)) pc.channels.Close(PERSONS_CHANNEL);
}

// One record; false when the file ended inside it or reading failed.
bool ReadRecord(VirtualPc& pc, PersonRecord& record) {
  std::string* fields[] = {&record.nameText,  &record.dateText,      &record.timeText,    &record.amPmText,
                           &record.zoneText,  &record.longitudeText, &record.latitudeText};
  for (std::string* field : fields) {
    std::optional<std::string> text = pc.channels.ReadField(PERSONS_CHANNEL);
    if (!text) return false;
    *field = std::move(*text);
  }
  return true;
}

// ReadRecord, with running out of memory on a monstrous field taken as a failed read like any other.
bool ReadNextRecord(VirtualPc& pc, PersonRecord& record) {
  try {
    return ReadRecord(pc, record);
  } catch (const std::exception&) {
    return false;
  }
}

std::string ReadPath(const ProgramState& state) {
  return state.persons.personsSampleFallback ? DataFilePath(state.persons.personsFileName) : state.persons.personsFileName;
}


// The first person saved in a directory without a persons file starts it as a copy of the
// sample, so that the persons the list showed stay in it. True when it made the copy; a copy
// that failed is removed.
bool StartFromSample(const ProgramState& state) {
  if (!state.persons.personsSampleFallback) return false;
  std::error_code error;
  if (std::filesystem::exists(state.persons.personsFileName, error)) return false;
  const std::string sample = DataFilePath(state.persons.personsFileName);
  if (sample == state.persons.personsFileName) return false;
  if (std::filesystem::copy_file(sample, state.persons.personsFileName, error)) return true;
  if (error && error != std::errc::file_exists) std::filesystem::remove(state.persons.personsFileName, error);
  return false;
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

// The value of a list answer when it names a record 1..personsCount.
bool NamesRecord(const ProgramState& state, double value) { return !(value > state.persons.personsCount || value < 1); }

}  // namespace

bool OpenPersonsFile(const ProgramState& state, VirtualPc& pc) {
  return pc.channels.Open(PERSONS_CHANNEL, ReadPath(state), ChannelMode::Input);
}

void ReportPersonsFileError(ProgramState& state, VirtualPc& pc) {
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
  state.persons.personsFileError = 1;
}

bool ReadPersonsRecords(ProgramState& state, VirtualPc& pc) {
  state.persons.personsList.resize(1);
  state.persons.personsCount = 0;
  const TextEncoding encoding = FileEncoding(ReadPath(state));
  while (!pc.channels.AtEnd(PERSONS_CHANNEL)) {
    if (state.persons.personsCount == PERSONS_FILE_LIMIT) return false;
    PersonRecord& record = state.persons.personsList.emplace_back();
    if (!ReadNextRecord(pc, record)) ReportPersonsFileError(state, pc);
    if (encoding == TextEncoding::Cp437) {
      for (std::string* field : {&record.nameText, &record.dateText, &record.timeText, &record.amPmText,
                                 &record.zoneText, &record.longitudeText, &record.latitudeText}) {
        *field = DecodeText(*field, encoding);
      }
    }
    state.persons.personsCount = static_cast<int16_t>(state.persons.personsCount + 1);
  }
  return true;
}

void ChoosePerson(ProgramState& state, VirtualPc& pc) {
  state.persons.personsFileError = 0;
  pc.text.ResetActiveArea();
  pc.text.Clear();
  state.persons.personsList.assign(1, PersonRecord{});
  ClosePersonsChannel(pc);
  if (!OpenPersonsFile(state, pc)) {
    ReportPersonsFileError(state, pc);
  }
  if (state.persons.personsFileError == 1) {
    state.persons.personsCount = 0;
    ClosePersonsChannel(pc);
    return;
  }
  const bool cutShort = !ReadPersonsRecords(state, pc);
  ClosePersonsChannel(pc);

  if (state.persons.givenPersonRecord != 0) {
    if (NamesRecord(state, state.persons.givenPersonRecord)) {
      state.persons.personsList[0] = state.persons.personsList[static_cast<std::size_t>(state.persons.givenPersonRecord)];
    } else {
      state.persons.listAnswer = "REDO";
    }
    return;
  }

  float defaultRecord = state.settingsTable[DEFAULT_PERSON_RECORD];
  // The default record is taken only when the file holds it; otherwise the list waits. Taken by
  // itself, it lets the pages go by without stopping.
  const bool takeDefault =
      defaultRecord != ALWAYS_ASK && state.persons.reviewChoice != 9 && NamesRecord(state, defaultRecord);
  for (;;) {
    // The list, 20 names a page.
    ShowListHeading(pc);
    bool answered = false;
    int lineCounter = 0;
    for (int i = 1; i <= state.persons.personsCount; ++i) {
      ++lineCounter;
      const PersonRecord& record = state.persons.personsList[static_cast<std::size_t>(i)];
      Text(pc, FormatPrintNumber(static_cast<float>(i)));
      Tab(pc, 7);
      Text(pc, ScreenText(record.nameText));
      Tab(pc, 30);
      Line(pc, record.dateText);
      if (lineCounter == PAGE_LINES) {
        lineCounter = 0;
        if (takeDefault) {
          pc.text.Clear();
          ShowListHeading(pc);
          continue;
        }
        ShowLineAbovePrompt(pc, cutShort);
        Colour(pc, LIGHT_CYAN);
        Line(pc, "Enter the number of the name you want to view OR hit <ENTER> to see more names.");
        state.persons.listAnswer = InputText(pc);
        pc.text.Clear();
        ShowListHeading(pc);
        if (!state.persons.listAnswer.empty()) {
          answered = true;
          break;
        }
      }
    }
    if (!answered) {
      ShowLineAbovePrompt(pc, cutShort);
      Colour(pc, LIGHT_CYAN);
      Line(pc, "Enter the number of the name you want to view OR hit <ENTER> to exit.");
      if (takeDefault) {
        state.persons.listAnswer = FormatWriteNumber(defaultRecord);
      } else {
        state.persons.listAnswer = InputText(pc);
      }
      if (state.persons.listAnswer.empty()) {
        state.persons.listAnswer = "REDO";
        break;
      }
    }
    double value = TextValue(state.persons.listAnswer);
    if (!NamesRecord(state, value)) {
      pc.text.Clear();
      continue;
    }
    state.persons.personsList[0] = state.persons.personsList[static_cast<std::size_t>(std::nearbyint(value))];
    pc.text.Clear();
    break;
  }
  ClosePersonsChannel(pc);
}

std::string PersonRecordLine(const BirthData& birthData) {
  // The reader skips line ends before a field, so an empty last field (possible only for data
  // taken from a damaged file) is written as an empty quoted field to keep the record whole.
  std::string latitude = PersonsFileField(birthData.latitudeEntry);
  if (latitude.find_first_not_of(" \t") == std::string::npos) latitude = "\"\"";
  return PersonsFileField(birthData.personName) + "," + PersonsFileField(birthData.birthDateText) + "," +
         FormatWriteNumber(birthData.birthTime) + "," + PersonsFileField(birthData.amPmLetter) + "," +
         FormatWriteNumber(birthData.timeZone) + "," + PersonsFileField(birthData.longitudeEntry) + "," + latitude;
}

namespace {

// True when the file exists, is not empty and its last byte ends no line: a file edited by hand
// whose last record would otherwise run into the one appended.
// Anything but a regular file is left alone (opening does not wait on a FIFO).
bool LastLineOpen(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  char last = '\n';
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      pread(fd, &last, 1, info.st_size - 1) != 1) {
    last = '\n';
  }
  close(fd);
  return last != '\n' && last != '\r';
}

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

namespace {

// Records in the persons file, counted as the list reads them; 0 when it cannot be read.
int CountRecords(const ProgramState& state, VirtualPc& pc) {
  if (!pc.channels.Open(PERSONS_CHANNEL, state.persons.personsFileName, ChannelMode::Input)) return 0;
  int count = 0;
  PersonRecord record;
  while (!pc.channels.AtEnd(PERSONS_CHANNEL)) {
    ++count;
    ReadNextRecord(pc, record);  // as the list: a record that fails is counted, the next follows
  }
  ClosePersonsChannel(pc);
  return count;
}

}  // namespace

bool SavePerson(const ProgramState& state, VirtualPc& pc) {
  ClosePersonsChannel(pc);
  const bool startedFromSample = StartFromSample(state);
  // A save that fails leaves no file where there was none.
  const auto undoStart = [&] {
    std::error_code error;
    if (startedFromSample) std::filesystem::remove(state.persons.personsFileName, error);
  };
  bool endOpenLine = LastLineOpen(state.persons.personsFileName);
  const TextEncoding encoding = FileEncoding(state.persons.personsFileName);
  if (!pc.channels.Open(PERSONS_CHANNEL, state.persons.personsFileName, ChannelMode::Append)) {
    undoStart();
    ShowSaveFailure(pc, pc.channels.LastError());
    return false;
  }
  if (endOpenLine) pc.channels.EndLine(PERSONS_CHANNEL);
  pc.channels.Write(PERSONS_CHANNEL, EncodeText(PersonRecordLine(state.birthData), encoding));
  pc.channels.EndLine(PERSONS_CHANNEL);
  bool good = pc.channels.Good(PERSONS_CHANNEL);
  std::string reason = good ? std::string() : pc.channels.LastError();
  if (!pc.channels.Close(PERSONS_CHANNEL) && good) {
    good = false;
    reason = pc.channels.LastError();
  }
  if (!good) {
    undoStart();
    ShowSaveFailure(pc, reason.empty() ? std::string("The file could not be written.") : reason);
    return false;
  }
  pc.ShowTitleText("Saved as person " + std::to_string(CountRecords(state, pc)) + " of " + state.persons.personsFileName);
  return true;
}

}  // namespace miradone

// libFuzzer target: any bytes typed into the entry form. There is no persons file at first, so
// after its error screen the form asks for every field on the keyboard; the bytes are the keys
// (a line feed is Enter; bytes 0 to 5 the editing keys Left, Right, Home, End, Delete and Insert,
// byte 6 F2, the place finder at the zone and the coordinates), review choices included: 5 saves
// the person, 9 starts over and opens the list of the persons saved so far.
// Properties checked beyond "no crash, no leak, no undefined behaviour, no endless loop":
//   - the form, when it returns, leaves no channel or window open;
//   - the date of interest, always typed and checked, has a day 1 to 31 and a month 1 to 12
//     whose letters its text shows;
//   - the person as the form left it, saved, taken back from the file by the form (which needs
//     no typed answer for it) and saved again, gives the same record line, up to blanks at the
//     ends of a field, which the reader drops.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ground/program_state.h"
#include "fuzz_support.h"
#include "persons/entry_form.h"
#include "persons/form_checks.h"
#include "persons/persons_file.h"

namespace {

using namespace miradone;
using fuzz_support::Require;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool NothingOpen(const VirtualPc& pc) {
  for (int channel = 1; channel < FileChannels::CHANNEL_COUNT; ++channel) {
    if (pc.channels.IsOpen(channel)) return false;
  }
  return pc.windows.OpenCount() == 0;
}

// The fields of a record line.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// Saves the person into a new file and returns the file's content.
std::string SaveAlone(const BirthData& birthData, const std::string& path) {
  std::filesystem::remove(path);
  fuzz_support::FuzzPc t;
  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = path;
  state.birthData = birthData;
  Require(SavePerson(state, t.pc), "the person is saved");
  return ReadAll(path);
}

void CheckSavedRecordRoundTrip(const BirthData& birthData) {
  const std::string first = fuzz_support::ScratchFile("FIRST.FIL");
  const std::string saved = SaveAlone(birthData, first);
  Require(saved == PersonRecordLine(birthData) + "\r\n", "the file holds the record line");

  // The first pass takes record 1; Enter takes today's date of interest, Enter ends the review.
  fuzz_support::FuzzPc t;
  t.fe.Type("\n\n");
  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = first;
  try {
    EnterBirthData(state, t.pc);
  } catch (const CtrlBreak&) {
    Require(false, "the form takes the saved record without typed answers");
  }
  Require(t.fe.KeysLeft() == 0, "the form takes the saved record without typed answers");
  Require(Fields(SaveAlone(state.birthData, fuzz_support::ScratchFile("SECOND.FIL"))) == Fields(saved),
          "the saved record, taken back and saved again, is the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string persons = fuzz_support::ScratchFile("NAMES.FIL");
  std::filesystem::remove(persons);

  fuzz_support::FuzzPc t;
  t.fe.Add(' ');  // the error screen of the missing persons file
  constexpr Key EDITING_KEYS[] = {KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_DEL, KEY_INS};
  for (size_t i = 0; i < size; ++i) {
    const Key key = data[i] == '\n' ? KEY_ENTER : data[i] < std::size(EDITING_KEYS) ? EDITING_KEYS[data[i]] : data[i] == 6 ? KEY_F1 + 1 : data[i];
    t.fe.Add(key);
  }
  ProgramState state;
  InitializeState(state);
  state.persons.personsFileName = persons;
  try {
    EnterBirthData(state, t.pc);
  } catch (const CtrlBreak&) {
    return 0;  // the keys ran out: the program would end here
  }
  Require(NothingOpen(t.pc), "the form leaves no channel or window open");

  const BirthData& b = state.birthData;
  Require(b.interestMonth >= 1 && b.interestMonth <= 12 && b.interestDay >= 1 && b.interestDay <= 31,
          "the date of interest has a month 1 to 12 and a day 1 to 31");
  Require(b.interestDateText.find(MonthAbbreviation(b.interestMonth)) != std::string::npos,
          "the date of interest is written with its month");

  // A date without its month letters in DD MON YYYY places (typed as 1.5.5.1990, for one) is
  // typed again when the record is taken from the file. A field typed in quotes with blanks at its
  // ends (" 12SEP 1990) reads back whole, blanks included.
  if (SplitDateText(b.birthDateText)) CheckSavedRecordRoundTrip(b);
  return 0;
}
